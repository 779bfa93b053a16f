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
//   '[Niveaux];code;titre;n1;n2;...        une compétence par niveaux : les numéros
//                                          de ses niveaux, du premier au dernier
//
// La déclaration de niveaux commence par l'apostrophe d'une remarque : un
// lecteur qui ne la connaît pas l'ignore, et lit le reste du fichier comme
// avant. Elle vaut où qu'elle soit dans le fichier et désigne les compétences
// par leur numéro, jamais par leur place. Une déclaration qui ne se tient pas
// (numéro inconnu ou porté par deux compétences, niveau déjà pris) est
// ignorée, et le compte rendu le dit (issue Partiel).

// Programme du B2i, entrée 0 de la liste des programmes.
inline const QString FichierB2i = QStringLiteral("RudoZ2u.txt");
inline const QString ExtensionB2i = QStringLiteral("b2i");
inline const QString TitreB2i = QStringLiteral("Brevet informatique et internet");

// Le cadre de référence des compétences numériques, livré à côté du B2i.
inline const QString FichierCRCN = QStringLiteral("CRCN.txt");
inline const QString ExtensionCRCN = QStringLiteral("crn");

// Marque d'une déclaration de niveaux.
inline const QString MarqueNiveaux = QStringLiteral("'[Niveaux]");

// Lit le fichier nommé par FichierCompet et remplit toutes les tables du
// référentiel sauf les domaines. Fichier absent : tables vides, FichierCompet
// et ExtFichier vidés. Au-delà des bornes (200 compétences, 200 lignes de
// livret, 100 domaines) le référentiel est refusé avec un message.
CompteRendu ChargerReferentiel(Compet &c);

// Construit Domaines à partir des suites de compétences de même domaine ;
// rend les noms des domaines dans l'ordre (la liste des domaines des fenêtres).
// Sans compétence, il reste un domaine de nom vide.
QStringList ConstruireDomaines(Compet &c);

// Un référentiel proposé dans la liste des programmes : un fichier .txt d'un
// dossier des référentiels dont le bloc [Options] donne un titre.
struct ReferentielDisponible
{
    QString titre;      // le nom que le fichier se donne (premier champ de [Options])
    QString fichier;    // son nom de fichier, tel qu'on le charge
    QString chemin;
    QString extension;  // celle de ses fichiers globaux (dernier champ de [Options])
};

// Les référentiels des dossiers des référentiels (DossiersReferentiels) : le
// B2i, le CRCN, puis les autres par titre. Un nom de fichier présent dans
// deux dossiers ne compte qu'une fois, dans le premier, comme au chargement.
QList<ReferentielDisponible> ListerReferentiels(const Programme &p);

// Le référentiel que nomme la première ligne d'un fichier global (`nom`), mis
// en place avec ses domaines quand ce n'est pas celui qui est chargé. Rend
// vrai quand le référentiel a changé. Introuvable ou refusé, celui qui est en
// place reste et `remarque` dit pourquoi ; les résultats du fichier, rangés
// par numéro, n'en sont pas touchés.
bool AdopterReferentiel(Compet &c, const QString &nom, QString &remarque);

// Vrai quand la compétence j entre dans les totaux : son numéro ne commence pas
// par « - ». Un groupe au-delà du référentiel (fichier global qui en porte
// davantage) n'y entre pas ; sans référentiel chargé, tous y entrent.
bool EstNumerotee(const Compet &c, int j);
