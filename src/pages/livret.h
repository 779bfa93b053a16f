#pragma once

#include "pages/etatimpression.h"
#include "pages/geometrie.h"
#include "pages/operations.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <functional>

struct Compet;
struct Eleve;

// Le livret d'un élève : en-tête de l'établissement, identité, totaux et
// bilan, les compétences du référentiel sur deux colonnes avec la coche de
// l'élève et la validation du professeur, le bloc des signatures.

// Coupe un libellé plus large que `largeurMax` : on cherche, de la plus
// longue à la plus courte, une coupure après un blanc ou un trait d'union qui
// tienne ; la recherche continue sur la suite à partir de la longueur du
// morceau précédent moins un (un morceau n'est jamais plus long que le
// précédent). Sans coupure possible, le reste s'écrit entier, même trop large.
QStringList CouperLibelle(const QString &texte, double largeurMax,
                          const std::function<double(const QString &)> &largeur);

struct ParametresLivret
{
    GeometriePage geometrie;
    QString police;  // NomPolice
    QDate aujourdhui = QDate::currentDate();
};

// Mise en page des livrets d'un référentiel : la partie des compétences ne
// dépend pas de l'élève, elle est composée une fois (avec son facteur
// d'ajustement) et resservie à chaque livret ; seules les cases changent.
class MiseEnPageLivret
{
public:
    MiseEnPageLivret(const Compet &c, const ParametresLivret &p, Mesureur &mesureur);

    // Le livret de l'élève `eleve` (index dans Eleves), ses compteurs déjà
    // calculés, avec les logos posés par-dessus.
    PageDessin page(const Compet &c, int eleve, const QList<Logo> &logos = {}) const;

    // Haut du bloc des signatures (la règle qui l'ouvre), en twips de la zone.
    double hautSignatures() const { return hautSignatures_; }
    // Haut de la liste des compétences, et le facteur qui l'ajuste à la place.
    double hautListe() const { return hautListe_; }
    double facteur() const { return facteur_; }
    // Début des libellés de la colonne (0 ou 1) : 150 après le plus large des numéros.
    double xLibelle(int colonne) const { return xLibelle_[colonne == 0 ? 0 : 1]; }

    // Largeur permise à un libellé qui commence en x dans la colonne : 0,43·W,
    // sans jamais atteindre la case « Elève » de la colonne.
    static double LargeurLibelle(double largeurZone, double x, int colonne);

private:
    struct CaseLivret
    {
        qsizetype operation;  // rang de la case dans operations_
        int competence;
        bool maitrise;        // case « Maît. » ; sinon celle de l'élève
    };
    // Par niveaux : le texte qui dit le niveau validé d'une compétence.
    struct NiveauLivret
    {
        qsizetype operation;  // rang du texte dans operations_
        int chaine;
    };
    // Un champ d'une ligne : sa position (fraction de la largeur, 0 : le
    // retrait) et son texte ; il s'arrête avant le champ suivant.
    struct Champ
    {
        double x;
        QString texte;
    };
    // Compose la liste des compétences au facteur f ; rend le nombre de lignes
    // de la plus longue colonne. Sans `sortie`, ne fait que compter.
    int composer(const Compet &c, double f, bool dessiner);
    void enTete(PageDessin &page, const Compet &c, const Eleve &e) const;
    // Hauteur d'une ligne de la liste au facteur f (normale ou grasse).
    double hauteurLigne(double f) const;
    Police policeDuPied() const;
    void ligneDeChamps(PageDessin &page, double y, const QList<Champ> &champs, const Police &police) const;

    ParametresLivret p_;
    Mesureur &m_;
    double hautListe_ = 0;
    double hautSignatures_ = 0;
    double facteur_ = 1;
    PlacePied pied_;
    double xLibelle_[2] = {0, 0};
    QList<Operation> operations_;
    QList<CaseLivret> cases_;
    // Le référentiel déclare des compétences par niveaux : une ligne par
    // compétence et son niveau validé, à la place d'une ligne par niveau.
    bool parNiveaux_ = false;
    QList<NiveauLivret> niveaux_;
};

// Le rectangle d'un logo ramené dans la zone sûre du papier (réduit, ses
// proportions gardées, s'il est plus grand qu'elle), en twips de la zone.
QRectF LogoDansLaZone(const QRectF &rect, const GeometriePage &g);

// Texte d'un champ de signature vide.
inline const QString PointsSignature = QString(30, u'.');
