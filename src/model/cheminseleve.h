#pragma once

#include <QString>

#include "model/compet.h"

// Chemins des fichiers-élèves et des copies de sauvegarde.
//
// Un fichier-élève est rangé dans un dossier de classe : dossier choisi /
// classe / « Nom Prénom ».extension. La classe, le nom et le prénom viennent
// des fiches, donc de ce qu'on a tapé ou importé : ce sont des données, jamais
// des chemins. Chacun devient un seul nom, sûr (NomDeFichierSur), de la même
// façon pour la session de l'élève, la fusion et l'éclatement.

struct CheminEleve
{
    QString chemin;         // le fichier-élève
    QString dossierClasse;  // son dossier de classe
    // Vide quand le chemin est utilisable ; sinon la raison, sans majuscule ni
    // point final, à placer dans une phrase (« ... n'a pas été écrit : <refus>. »).
    QString refus;

    bool valide() const { return refus.isEmpty(); }
};

// Un nom lu dans une fiche peut être n'importe quoi : pour un message, il est
// coupé à `longueur` caractères et ses caractères de contrôle deviennent « ? ».
QString NomLisible(const QString &nom, qsizetype longueur = 80);

// Un texte en nom de fichier ou de dossier : chaque caractère qu'un système de
// fichiers refuse (/ \ : * ? " < > | et les caractères de contrôle) devient
// « _ », un point en tête aussi (ce serait un fichier caché) ; les blancs du
// bord sont ôtés ; au-delà de 200 octets le nom est coupé. Vide : « _ ».
QString NomDeFichierSur(const QString &nom);

// Le nom du fichier-élève de la fiche i, sans extension : « NOM Prénom » ;
// quand un autre élève de la même classe porte le même nom (sans regarder la
// casse), sa date de naissance s'y ajoute, « NOM Prénom (jj-mm-aaaa) », pour
// que deux homonymes n'écrivent jamais le même fichier. Rendu sûr.
QString NomFichierEleve(const Document &d, int i);
// Les mêmes noms pour toutes les fiches (rang 0 : la fiche 1), en une passe :
// l'éclatement de 2000 élèves ne compare pas chacun à tous les autres.
QStringList NomsFichiersEleves(const Document &d);

// La fiche que désigne une session d'élève : la première de ce nom et de
// cette date de naissance, sans regarder la classe ; 0 sans elle.
int FicheDeSession(const Document &d, const QString &nomComplet, const QString &dateNaissance);

// Pourquoi `nom` ne peut pas devenir un nom de fichier ou de dossier (vide :
// il le peut). Refusés : un nom vide ou fait de blancs, « . » et « .. », un
// nom commençant par « . » (fichier caché), un « / » ou un « \ », un
// caractère de contrôle (dont le caractère nul), un nom de plus de 255 octets.
// `quoi` nomme la chose dans le message (« le nom de la classe »...).
QString RefusNomDeFichier(const QString &nom, const QString &quoi);

// dossier / classe / nom.extension, sans rien créer, la classe et le nom
// rendus sûrs (NomDeFichierSur). `nom` est le nom du fichier sans extension,
// d'ordinaire NomFichierEleve.
CheminEleve CheminFichierEleve(const QString &dossier, const QString &classe, const QString &nom,
                               const QString &extension);

// Même chemin, et le dossier de la classe est créé s'il manque (un dossier
// existant est repris). Un dossier impossible à créer, ou qui est un lien
// symbolique (on n'écrit jamais à travers un lien), rend un refus.
CheminEleve PreparerFichierEleve(const QString &dossier, const QString &classe, const QString &nomComplet,
                                 const QString &extension);

// Le dossier de ce compte où un fichier-élève s'enregistre quand ni le
// dossier de sa classe ni celui du fichier global ne l'acceptent.
QString DossierSecoursEleves();

// Copie de sauvegarde d'un fichier : dans le même dossier, le nom sans sa
// dernière extension suivi de « .bak » (« notes.b2i » → « notes.bak »,
// « classe.2026.b2i » → « classe.2026.bak », « DUPONT » → « DUPONT.bak »).
// Seul le nom du fichier est coupé, jamais les dossiers au-dessus, même s'ils
// portent un point. On coupe au dernier point et non au premier : « ST. JOHN
// Mary.b2i » et « ST. PIERRE Luc.b2i » auraient tous deux donné « ST.bak »,
// la seconde copie effaçant la première.
QString CheminSauvegarde(const QString &chemin);
