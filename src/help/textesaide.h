#pragma once

#include <QString>

// Les textes de l'aide et de la fenêtre « A propos », sans aucune fenêtre.
// Lignes finies par CR LF ; un titre de section seul sur sa ligne, les lignes
// de la section commencent par une tabulation ; une ligne vide entre deux
// paragraphes ; à la fin, « Fin de l'aide » et la version du programme.

// L'aide d'une session professeur.
QString TexteAideProfesseur();

// L'aide d'une session élève, qui nomme le programme de compétences en cours.
QString TexteAideEleve(const QString &titreProgramme);

// La description de la fenêtre « A propos ».
QString TexteAPropos();
