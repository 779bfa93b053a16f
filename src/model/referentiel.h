#pragma once

#include "model/compet.h"

// Référentiel de compétences : fichier texte à côté du programme (FichierCompet).
//
// Chaque ligne perd ses blancs de fin, puis :
//   'remarque             ignorée
//   [Options]            la ligne suivante : titre|fichier|extension
//   [Commentaire]        la ligne suivante devient la ligne de livret « Commentaire<texte> »
//   [Col2]               début de la seconde colonne du livret
//   (vide)               ligne de livret « Saut »
//   numéro;domaine;libellé[;commentaire]   une compétence (séparateur ; ou tabulation)

// Programme du B2i, entrée 0 de la liste des programmes.
inline const QString FichierB2i = QStringLiteral("RudoZ2u.txt");
inline const QString ExtensionB2i = QStringLiteral("b2i");
inline const QString TitreB2i = QStringLiteral("Brevet informatique et internet");

// Lit le fichier nommé par FichierCompet et remplit toutes les tables du
// référentiel sauf les domaines. Fichier absent : tables vides, FichierCompet
// et ExtFichier vidés. Au-delà des bornes (200 compétences, 200 lignes de
// livret, 100 domaines) le référentiel est refusé avec un message.
CompteRendu ChargerReferentiel(Compet &c);

// Construit Domaines à partir des suites de compétences de même domaine ;
// rend les noms des domaines dans l'ordre (la liste des domaines des fenêtres).
// Sans compétence, il reste un domaine de nom vide.
QStringList ConstruireDomaines(Compet &c);

// Vrai quand la compétence j entre dans les totaux : son numéro ne commence pas
// par « - ». Un groupe au-delà du référentiel (fichier global qui en porte
// davantage) n'y entre pas ; sans référentiel chargé, tous y entrent.
bool EstNumerotee(const Compet &c, int j);
