#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>

#include <memory>

class QFontMetricsF;

// Une police de page : famille, taille en points, graisse et italique.
struct Police
{
    QString famille;
    double taille = 10;
    bool gras = false;
    bool italique = false;

    bool operator==(const Police &) const = default;
    // La police de Qt, mesurée en twips : 20 twips par point, quelle que
    // soit la sortie ; le peintre met ensuite les twips à l'échelle.
    QFont font() const;
};

// Épaisseur des traits, en twips : un demi-point.
inline constexpr double EpaisseurTrait = 10.0;

// Un texte trop large pour sa place se dessine plus petit, jusqu'à cette
// part de sa taille ; au-delà, il est coupé et finit par « … ».
inline constexpr double RapportTailleMin = 0.75;

// Un texte mis à la largeur de sa place (AjusterTexte) : le texte, peut-être
// coupé, sa police, peut-être plus petite, sa largeur, et le décalage vers le
// bas qui garde sa ligne de base sur celle de la police d'origine.
struct TexteAjuste
{
    QString texte;
    Police police;
    double largeur = 0;
    double decalage = 0;
};

// Une opération de dessin, en twips du papier, l'origine au coin haut gauche
// de la zone d'impression.
struct Operation
{
    enum Genre { Texte, Ligne, Rectangle, Case, Image };
    Genre genre = Texte;
    // Texte : coin haut gauche de sa ligne ; ligne : de (x, y) à (x + l, y + h) ;
    // rectangle, case et image : coin haut gauche et taille.
    double x = 0;
    double y = 0;
    double l = 0;
    double h = 0;
    QString texte;  // le texte, ou le chemin de l'image
    Police police;
    bool cochee = false;  // case barrée de ses deux diagonales
};

// Une page : la taille de sa zone d'impression et ses opérations, dans
// l'ordre où elles se dessinent.
struct PageDessin
{
    double largeur = 0;
    double hauteur = 0;
    QList<Operation> operations;

    void texte(double x, double y, const QString &t, const Police &p)
    {
        operations.append({Operation::Texte, x, y, 0, 0, t, p, false});
    }
    void ligne(double x1, double y1, double x2, double y2)
    {
        operations.append({Operation::Ligne, x1, y1, x2 - x1, y2 - y1, {}, {}, false});
    }
    void rectangle(double x, double y, double l, double h)
    {
        operations.append({Operation::Rectangle, x, y, l, h, {}, {}, false});
    }
    void caseACocher(double x, double y, double cote, bool cochee)
    {
        operations.append({Operation::Case, x, y, cote, cote, {}, {}, cochee});
    }
    // Un texte ajusté, le haut de sa ligne d'origine en (x, y).
    void texte(double x, double y, const TexteAjuste &t) { texte(x, y + t.decalage, t.texte, t.police); }
    void image(double x, double y, double l, double h, const QString &chemin)
    {
        operations.append({Operation::Image, x, y, l, h, chemin, {}, false});
    }
    // Les textes de la page, dans l'ordre (tests et recherche).
    QStringList textes() const;
};

// Mesure les textes en twips, d'après la même police que celle du dessin :
// une page mesurée ici se dessine pareil à l'écran, sur papier et en PDF.
class Mesureur
{
public:
    Mesureur();
    ~Mesureur();
    Mesureur(const Mesureur &) = delete;
    Mesureur &operator=(const Mesureur &) = delete;

    double largeur(const QString &texte, const Police &police);
    // Hauteur d'une ligne de texte.
    double hauteur(const Police &police);
    double ascendante(const Police &police);

    // La boîte qu'occupe l'opération une fois dessinée : un texte, sa ligne
    // (avance × hauteur) ; un trait, un cadre ou une case, avec la
    // demi-épaisseur du trait ; une image, son rectangle.
    QRectF boite(const Operation &o);

private:
    const QFontMetricsF &mesures(const Police &police);
    QHash<QString, std::shared_ptr<QFontMetricsF>> cache_;
    Police dernierePolice_;
    const QFontMetricsF *dernieres_ = nullptr;
};

// Le texte coupé au plus long début qui, suivi de « … », tient dans `place`
// (les blancs avant « … » tombent) ; vide quand même « … » ne tient pas.
// Un texte qui tient revient tel quel.
QString Elider(Mesureur &m, const QString &texte, const Police &police, double place);

// Met un texte à la largeur de `place` : tel quel s'il tient ; sinon en plus
// petit, jusqu'à `rapportMin` de sa taille ; sinon, à cette taille, élidé.
TexteAjuste AjusterTexte(Mesureur &m, const QString &texte, const Police &police, double place,
                         double rapportMin = RapportTailleMin);
