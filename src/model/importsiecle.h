#pragma once

#include "model/document.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>

// Export XML de la base élèves nationale : ElevesSansAdresses.xml, téléchargé
// dans un .zip qui ne contient que lui. On lit le .zip tel quel, ou le .xml seul.
//
// Construit un document sans résultat : les élèves inscrits dans une classe
// (la structure de type « D », sauf la pseudo-classe « Inactifs »), moins ceux
// dont la date de sortie est passée au jour de l'importation (`jour`) ; une
// date de sortie illisible n'écarte personne. Le nom est le nom d'usage quand
// il y en a un, sinon le nom de famille. Les élèves sont rangés par classe
// (dans l'ordre des codes, « 6A2 » avant « 6A10 »), puis par nom et prénom :
// l'export suit l'ordre des identifiants, qui ne dit rien au professeur. Le code
// de l'établissement (UAJ) et l'année scolaire (« 2026 » donne « 2026/2027 »)
// viennent de l'export, quand il les donne lisibles ; les autres champs de
// l'en-tête ne changent pas.
//
// L'export est lu au fil de sa décompression, sans jamais être tenu en entier
// en mémoire, et la lecture s'arrête dès qu'une borne est franchie : 64 Mo
// décompressés, le 2001e élève inscrit dans une classe, 10000 fiches d'élèves
// ou de structures, un million d'éléments, un texte d'un seul tenant de plus
// d'un million de caractères. Au-delà de mille blancs d'affilée, les blancs
// ne comptent plus (ils ne portent rien, et gonflent une archive piégée).
//
// Refus, document inchangé : extension autre que .zip ou .xml (sans casse),
// archive qui n'est pas un seul fichier XML, XML abîmé, encodage inconnu,
// racine autre que BEE_ELEVES, aucun élève dans une classe, une borne franchie.
Importation LireSiecle(const QString &chemin, QDate jour = QDate::currentDate());

// Lit puis, en cas de réussite seulement, met en place.
CompteRendu ImporterSiecle(Compet &c, const QString &chemin, QDate jour = QDate::currentDate());

// Le document que décrivent les octets de l'export XML, selon les règles
// d'ImporterSiecle ; `nom` sert aux messages.
Importation LireXmlSiecle(QByteArrayView xml, const QString &nom, QDate jour = QDate::currentDate());

// Bornes de la lecture.
inline constexpr int MaxFichesSiecle = 5 * MaxEleves;
inline constexpr qint64 MaxElementsSiecle = 1000000;
inline constexpr qsizetype MaxJetonSiecle = 1024 * 1024;
inline constexpr int MaxBlancsSiecle = 1000;
