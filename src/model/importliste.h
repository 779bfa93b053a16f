#pragma once

#include "model/document.h"

// Liste de classe (.txt séparée par des tabulations, .csv par des « ; ») :
// une ligne par élève, « Classe ; Nom ; Prénom ; Date de naissance ».
// Construit un document sans résultat ; l'en-tête n'est pas touché. Les lignes
// qui n'ont pas quatre champs (un titre « Classe;Nom », par exemple) sont
// ignorées et signalées. Au-delà de 2000 élèves, rien n'est importé.
//
// Export d'un tableur ou d'un logiciel de vie scolaire : quand une ligne
// d'intitulés vient avant la première ligne d'élève (sous d'éventuels titres),
// les colonnes se lisent par leurs intitulés, dans n'importe quel ordre, sans
// casse ni accents : « Classe » ou « Division » (à défaut « Groupe »), « Nom »
// ou « Nom de famille » (le « Nom d'usage » l'emporte quand il est rempli),
// « Prénom », « Date de naissance » ou « Né(e) le » ; les autres colonnes sont
// laissées. Le séparateur est celui des intitulés : « ; », tabulation ou « , ».
// Un champ entre guillemets peut porter le séparateur ("" y vaut un
// guillemet) ; un « ; » qui reste devient « , ». Les lignes sans classe ou
// sans nom sont ignorées et signalées ; des intitulés sans colonne de classe
// font refuser la liste. Une liste à virgules sans intitulés reste refusée.
Importation LireListe(const QString &chemin);

// Lit puis, en cas de réussite seulement, met en place.
CompteRendu ImporterListe(Compet &c, const QString &chemin);
