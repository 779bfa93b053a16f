#pragma once

#include <QFont>
#include <QHash>
#include <QList>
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

private:
    const QFontMetricsF &mesures(const Police &police);
    QHash<QString, std::shared_ptr<QFontMetricsF>> cache_;
    Police dernierePolice_;
    const QFontMetricsF *dernieres_ = nullptr;
};
