#pragma once

#include "pages/etatimpression.h"
#include "pages/operations.h"

#include <QList>
#include <QString>

class TableauCroise;

// Le tableau croisé imprimé : un vrai tableau réglé, la ligne des intitulés
// en haut de chaque page, les colonnes d'identité (N°, Classe, Nom & Prénom(s))
// reprises à gauche de chaque page, les autres colonnes à leur largeur
// mesurée, « Page n / N » en pied de page. Après le tableau, la légende des
// colonnes : l'intitulé de chacune (« C 12 ») et le texte de sa compétence.
//
// Ordre des pages : un tableau trop large se continue sur les pages
// suivantes, de gauche à droite, puis de haut en bas. Les pages 1, 2, 3 d'un
// tableau de trois largeurs montrent les mêmes élèves, colonnes de gauche,
// du milieu et de droite ; la page 4 reprend les élèves suivants à gauche.
// Les feuilles d'un même groupe d'élèves se suivent donc et se posent côte à
// côte. Les pages de la légende viennent en dernier.
//
// « NbMaît. » et « Bilan » ne se séparent jamais ; la dernière page n'a
// jamais une ligne seule ; les colonnes des noms prennent la largeur de leurs
// textes tant qu'aucune page ne s'ajoute, et une page qui garde du blanc le
// leur rend.

enum class Orientation { Paysage, Portrait };

// La géométrie de la page dans l'orientation choisie. Celle du programme est
// toujours en paysage ; le portrait en est le quart de tour : même papier,
// mêmes marges, largeur et hauteur échangées.
GeometriePage GeometrieOrientee(const GeometriePage &paysage, Orientation orientation);

struct ParametresTableauCroise
{
    GeometriePage geometrie;
    // Police des cases ; les intitulés et la ligne des taux en gras.
    Police police;
    // En haut de chaque page, au-dessus du tableau ; vide : aucun titre.
    QString titre;
    // Le texte de la compétence de chaque colonne, dans l'ordre des colonnes
    // (la légende) ; vide : pas de légende.
    QStringList competences;
};

// Une ligne de la légende : l'intitulé de la colonne sur la première ligne
// de sa compétence, vide sur les lignes de suite d'un texte trop long.
struct LigneLegende
{
    QString intitule;
    QString texte;
};

// Le découpage du tableau en pages, calculé d'avance pour tout le tableau.
struct PaginationTableauCroise
{
    // Largeur de chaque colonne du tableau, en twips.
    QList<double> largeurs;
    // Colonnes reprises à gauche de chaque page, et leur largeur avant
    // réduction (une page qui a de la place la leur rend).
    QList<int> colonnesReprises;
    QList<double> reprisesNaturelles;
    // Les autres colonnes, par largeur de page, de gauche à droite.
    QList<QList<int>> tranches;
    // Lignes sous les intitulés : élèves, taux et lignes collées en plus.
    int nbLignes = 0;
    // Lignes que tient une page sous les intitulés (au moins une), et la
    // première ligne de chaque tranche de lignes ; la dernière tranche n'a
    // jamais une ligne seule quand une page en tient plusieurs.
    int lignesParPage = 1;
    QList<int> debutsLignes;
    double hauteurLigne = 0;
    // Haut de la ligne des intitulés (sous le titre).
    double hautTableau = 0;
    // La légende coupée en lignes, et ce qu'en tient une page.
    QList<LigneLegende> legende;
    int lignesLegendeParPage = 1;
    double largeurIntitules = 0;

    int nbTranchesLignes() const;
    int nbPagesTableau() const;
    int nbPagesLegende() const;
    int nbPages() const;
    // Place d'une page du tableau (1..nbPagesTableau) : sa tranche de
    // colonnes (0 à gauche) et sa tranche de lignes (0 en haut).
    int trancheColonnes(int page) const;
    int trancheLignes(int page) const;
    // Lignes du tableau (1..nbLignes) de la page ; fin < debut sans ligne.
    int premiereLigne(int page) const;
    int derniereLigne(int page) const;
};

PaginationTableauCroise PaginerTableauCroise(const TableauCroise &t, const ParametresTableauCroise &p,
                                             Mesureur &mesureur);

// La page `page` (1..nbPages).
PageDessin PageTableauCroise(const TableauCroise &t, const ParametresTableauCroise &p,
                             const PaginationTableauCroise &pagination, int page, Mesureur &mesureur);

// Toutes les pages d'un coup (tests, petits tableaux) ; l'impression compose
// plutôt chaque page au moment de la sortir.
QList<PageDessin> PagesTableauCroise(const TableauCroise &t, const ParametresTableauCroise &p);
