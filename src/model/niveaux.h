#pragma once

#include "model/compet.h"

// Résultats par niveau : quand le référentiel déclare des compétences par
// niveaux (le CRCN), un élève se positionne sur chacune au plus haut niveau
// que le professeur a validé. Les pages de résultats montrent alors une ligne
// (ou une colonne) par compétence plutôt qu'une par niveau.

// Vrai quand le référentiel déclare au moins une compétence par niveaux.
bool ParNiveaux(const Referentiel &r);

// La chaîne de la compétence j (1..Chaines.size()) et son niveau dans la
// chaîne ; 0 pour une compétence hors de toute chaîne ou hors du référentiel.
int ChaineDe(const Referentiel &r, int j);
int NiveauDe(const Referentiel &r, int j);

// Le plus haut niveau validé de la chaîne `chaine` (1..) pour l'élève ; 0 : aucun.
int NiveauValide(const Referentiel &r, const Eleve &e, int chaine);

// « niveau 3 », ou « — » quand aucun niveau n'est validé.
QString TexteNiveau(int niveau);

// « 1.1 : niveau 3 », « 1.1 : — ».
QString TexteNiveauCompetence(const ChaineNiveaux &chaine, int niveau);

// « 1.1 Mener une recherche et une veille d'information » (le code seul sans titre).
QString IntituleChaine(const ChaineNiveaux &chaine);

// Les compétences par niveaux où l'élève est positionné (un niveau validé au
// moins), et leur part parmi toutes : jamais plus de 1.
int NbPositionnees(const Referentiel &r, const Eleve &e);
double TauxPositionnees(const Referentiel &r, const Eleve &e);
