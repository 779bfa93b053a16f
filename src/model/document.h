#pragma once

#include "model/compet.h"

// Un élève sans résultat.
Eleve NouvelEleve(const QString &classe, const QString &nom, const QString &prenom,
                  const QString &dateNaissance);

// Ce qu'une importation (liste de classe, fichier GEP, export de la base
// élèves) rend : des élèves sans résultat, et ce que l'export dit de
// l'établissement (vide : il n'en dit rien).
struct Importation
{
    CompteRendu compteRendu;
    Tableau1<Eleve> eleves;
    QString code;
    QString anneeScolaire;
};

// Met en place une importation réussie : ses élèves remplacent ceux du
// document ; l'en-tête garde ce que l'importation ne dit pas.
void AppliquerImportation(Compet &c, Importation importation);

// Met en place l'importation si elle a réussi ; rend son compte rendu.
CompteRendu ImporterSiReussie(Compet &c, Importation importation);

// Remplace les élèves du document (NbEleves suit).
void RemplacerEleves(Document &d, Tableau1<Eleve> eleves);

// Vide Acquis et Maitrise de tous les élèves pour les compétences 1..NbCompet
// et remet leurs compteurs à 0 ; noms, dates de naissance et DateAcquis restent.
void InitCompetences(Compet &c);

// Document de démonstration : Classe_1, Classe_2, Classe_3 de trois élèves
// chacune, Nom_n / Prénom_n pour n = 1..9, date de naissance « jj/mm/aaaa ».
void CreerDocumentDemo(Compet &c);

// Recalcule NbAcquis, NbMaitrise (compétences numérotées de 1..NbCompet dont la
// valeur est exactement « Oui ») et, quand NbCompetNum > 0, les taux de l'élève i.
void CalculerBilan(Compet &c, int i);
void CalculerBilans(Compet &c);
void CalculerBilans(Compet &c, const QList<int> &eleves);

// Après une lecture : chaque élève porte déjà le compte de tous les « Oui »
// de ses `nbLus` premières compétences ; n'en restent que ceux des compétences
// qui comptent, et les taux.
void CompleterBilansLus(Compet &c, int nbLus);

// Les compteurs de l'élève i après le changement d'une seule case (compétence
// j, acquise ou validée) de `avant` à `apres` (vrai : « Oui ») : un de plus ou
// de moins, sans recompter les 200 compétences de l'élève.
void AjusterBilan(Compet &c, int i, int j, bool maitrise, bool avant, bool apres);

// Les noms de classe distincts, dans l'ordre de leur premier élève.
QStringList ListeClasses(const Document &d);

// Nombre d'élèves de la classe.
int NbElevesDeClasse(const Document &d, const QString &classe);

// Un texte tapé, collé ou importé qui deviendra un champ de fichier : un « ; »
// y décalerait tous les champs suivants à la relecture, il devient « , » ; les
// tabulations et les sauts de ligne deviennent un blanc ; un caractère que
// Windows-1252 n'a pas prend sa forme la plus proche (VersWindows1252) ; au-delà
// de MaxLongueurValeur caractères, le texte est coupé.
QString NettoyerSaisie(const QString &texte);

// La même chose sans toucher aux caractères : pour les importations, qui
// ramènent ensuite leurs élèves à Windows-1252 en le disant
// (TranslitererImportation).
QString NettoyerChamp(const QString &texte);

// Coupe la valeur à MaxLongueurValeur caractères ; vrai si elle l'a été.
bool BornerValeur(QString &valeur);

// Ramène les classes, noms, prénoms et dates d'une importation réussie à ce
// que Windows-1252 écrit (VersWindows1252), et dit dans son compte rendu quels
// élèves ont changé (« NGUYỄN Thảo » devient « NGUYEN Thao ») ; coupe à
// MaxLongueurValeur caractères les valeurs plus longues, en le disant aussi.
void TranslitererImportation(Importation &importation);
