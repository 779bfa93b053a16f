#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Ce qu'est un fichier que le professeur ouvre : on en juge sur ses premiers
// octets, puis sur son extension, jamais sur le filtre que montrait la boîte
// d'ouverture (un F_ELE.DBF choisi sous « Fichiers Tessera » reste une table
// dBase).
enum class NatureFichier
{
    Global,        // fichier global (ou fichier-élève) de Tessera
    Liste,         // liste de classe .txt ou .csv
    Gep,           // table dBase du fichier GEP
    ExportSiecle,  // export de la base élèves, .zip ou .xml
    Inconnue,
};

// Octets du début d'un fichier qui suffisent à en juger.
inline constexpr qsizetype TailleDebutFichier = 64 * 1024;

// D'après les premiers octets (`debut`, au plus TailleDebutFichier) et
// l'extension (`extension`, sans le point, toute casse) ; `extensionProgramme`
// est celle des fichiers globaux (« b2i »). Par ordre :
// - une archive zip, un en-tête de table dBase, une déclaration XML (ou une
//   balise en tête) disent ce qu'est le fichier, quelle que soit l'extension ;
// - une ligne de fichier global (la 11e valeur « C1 », ou la 10e un nombre
//   de compétences nul suivi des signatures) parmi les premières lignes ;
// - sinon l'extension : celle du programme, .txt ou .csv, .dbf, .zip ou .xml.
NatureFichier ReconnaitreFichier(QStringView extension, QByteArrayView debut, QStringView extensionProgramme);

// La même chose pour un fichier du disque (ses premiers octets lus ; un
// fichier illisible ou absent est jugé sur son extension, et son lecteur dira
// pourquoi il ne le lit pas).
NatureFichier NatureDuFichier(const QString &chemin, QStringView extensionProgramme);
