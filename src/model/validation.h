#pragma once

#include "model/compet.h"

#include <QList>

#include <utility>

// Validation (« Maît. ») des compétences par le professeur, pour un élève ou
// pour toute la classe affichée. Les deux lignes de niveau du B2i entraînent
// les autres : valider une ligne de niveau valide toutes les compétences qui
// la précèdent ; la retirer retire celles de son niveau. Les positions sont
// fixes : la ligne du niveau 1 est la compétence 22, le niveau 2 commence à 23.
//
// Un référentiel qui déclare des compétences par niveaux (le CRCN) a ses
// propres entraînements, et pas ceux des lignes de niveau : valider un niveau
// valide les niveaux inférieurs de la même compétence ; retirer un niveau
// retire les niveaux supérieurs. Une question les annonce quand ils changent
// autre chose que la case cliquée. Les coches de l'élève n'entraînent rien.

inline constexpr int LigneNiveau1 = 22;
inline constexpr int DebutNiveau2 = 23;

// Compétence du référentiel non numérotée, dans un référentiel sans niveaux
// déclarés : c'est une ligne de niveau du B2i, qui entraîne les autres. Un
// groupe au-delà du référentiel n'entraîne rien.
bool EstLigneCascade(const Compet &c, int j);

// Les élèves d'une classe, dans l'ordre des fiches.
QList<int> ElevesDeClasse(const Document &d, const QString &classe);

// Le rang (1, 2...) de la fiche i parmi les élèves de sa classe, dans l'ordre
// des fiches : le numéro de page de son livret. 0 pour une fiche absente.
int RangDansLaClasse(const Document &d, int i);

// Valide la compétence j de l'élève i (et, pour une ligne de niveau, les
// compétences 1 à j - 1) ; retirer vide j (et, pour une ligne de niveau, les
// compétences de son niveau). Les compteurs de l'élève suivent.
void ValiderMaitrise(Compet &c, int i, int j);
void RetirerMaitrise(Compet &c, int i, int j);

// Les colonnes (première, dernière) que valider ou retirer la compétence j
// peut changer : j, les niveaux de sa chaîne, les compétences d'une ligne de
// niveau.
std::pair<int, int> ColonnesTouchees(const Compet &c, int j);

// Clic sur la case « Maît. » : la question à poser avant de basculer
// (texte vide : aucune question), puis la bascule.
QString QuestionCaseMaitrise(const Compet &c, int i, int j);
void BasculerMaitrise(Compet &c, int i, int j);

// Clic sur l'en-tête d'une colonne « Maît. » : la question selon que l'en-tête
// est coché, puis la validation (ou le retrait) pour tous les élèves donnés.
// La première forme est celle du B2i ; la seconde, celle de la fenêtre, dit
// l'entraînement des niveaux de la compétence j quand le référentiel en déclare.
QString QuestionEnTeteMaitrise(bool enTeteCoche);
QString QuestionEnTeteMaitrise(const Compet &c, int j, bool enTeteCoche);
void AppliquerMaitriseClasse(Compet &c, const QList<int> &eleves, int j, bool valider);
