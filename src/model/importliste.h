#pragma once

#include "compet.h"

// Liste de classe (.txt séparée par des tabulations, .csv par des « ; ») :
// une ligne par élève, « Classe ; Nom ; Prénom ; Date de naissance ».
// Construit un document sans résultat ; l'en-tête n'est pas touché. Les lignes
// qui n'ont pas quatre champs (un titre « Classe;Nom », par exemple) sont
// ignorées et signalées. Au-delà de 2000 élèves, rien n'est importé.
CompteRendu ImporterListe(Compet &c, const QString &chemin);
