#pragma once

#include "model/document.h"

#include <QDate>
#include <QString>

#include <optional>

// Fichier GEP des élèves (F_ELE.DBF) : la table dBase que le logiciel de
// gestion de l'établissement exporte, une ligne par élève.
//
// Construit un document sans résultat : les élèves de l'année scolaire en
// cours (celle du document, à défaut celle de sa date de saisie), dans l'ordre
// de la table, si bien que les classes viennent dans l'ordre de leur première
// ligne ; le code de l'établissement est celui de la première ligne. Les
// autres champs de l'en-tête ne changent pas.
//
// Le chemin doit finir par « .dbf » ou « .DBF », écrit ainsi. Refus (message
// « Importation non réussie » suivi de la raison, document inchangé) : fichier
// absent ou abîmé, champs du fichier GEP absents ou renommés, aucun élève de
// l'année, plus de 2000 élèves de l'année.
// `enCours` donne l'année scolaire des élèves à prendre.
Importation LireGep(const QString &chemin, const Document &enCours);

// Lit puis, en cas de réussite seulement, met en place.
CompteRendu ImporterGep(Compet &c, const QString &chemin);

// Première ligne de tous les refus.
inline const QString ImportationNonReussie = QStringLiteral("Importation non réussie");

// Une date de la table : date dBase (« 20110305 ») ou texte « jj/mm/aaaa » ;
// rien pour un champ vide ou illisible.
std::optional<QDate> LireDateGep(const QString &valeur);
