#pragma once

#include "pages/etatimpression.h"
#include "pages/operations.h"

#include <QList>

struct Compet;

// Les résultats d'une classe : une ligne par élève (rang, nom, prénom, date de
// naissance, compétences maîtrisées sur attendues, bilan de l'élève, bilan
// maîtrisé) sous l'en-tête de l'établissement, en autant de pages qu'il faut.

// Le découpage en pages, calculé d'avance pour toute la classe : une page
// jamais montrée s'imprime quand même avec ses lignes.
struct PaginationListe
{
    // Fiches de la classe, dans l'ordre du fichier : le rang r est eleves[r - 1].
    QList<int> eleves;
    // Lignes que tient une page sous l'en-tête (au moins une).
    int rangsParPage = 1;
    int nbPages = 1;

    // Rangs (à partir de 1) de la première et de la dernière ligne de la page ;
    // fin < debut pour une page vide (classe sans élève).
    int debut(int page) const;
    int fin(int page) const;
};

// Ce qu'il faut pour composer une page de la liste.
struct ParametresListe
{
    QString classe;
    GeometriePage geometrie;
    QString police;  // NomPolice
};

PaginationListe PaginerListe(const Compet &c, const ParametresListe &p, Mesureur &mesureur);

// La page `page` (1..nbPages), avec les compteurs tels qu'ils sont dans `c`.
PageDessin PageListe(const Compet &c, const ParametresListe &p, const PaginationListe &pagination, int page,
                     Mesureur &mesureur);

// Les deux lignes de l'établissement, communes aux résultats et au livret, à
// partir de y : « Etablissement : » au retrait, « Ville : » à 0,3 de la
// largeur, l'année scolaire contre le bord droit ; puis « Code : » et la date
// de saisie (derrière `libelleSaisie`) contre le bord droit. Chaque champ
// s'arrête avant le suivant : plus petit, puis abrégé.
void LignesEtablissement(PageDessin &page, Mesureur &m, const Compet &c, double y, double largeur,
                         const Police &police, const QString &libelleSaisie);

// Un taux (0,5) en pourcentage à deux décimales, au séparateur de la langue
// de l'utilisateur : « 50,00% » ou « 50.00% ».
QString FormaterTaux(double taux);

// Un rang sur deux chiffres au moins : « 01 », « 12 », « 123 ».
QString FormaterRang(int rang);
