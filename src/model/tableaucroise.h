#pragma once

#include "model/compet.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// Tableau croisé (« Exploiter les résultats ») : des élèves choisis par classe
// face à des compétences choisies par domaine ou une à une ; dans chaque case,
// la validation du professeur ; par élève, son nombre de validations et son
// taux ; en bas, par compétence, le taux d'élèves qui l'ont validée.
//
// Les compétences choisies sont tenues par leur texte, comme dans les listes
// de la fenêtre : un texte choisi désigne la première compétence du
// référentiel qui le porte.
//
// Quand le référentiel déclare des compétences par niveaux, une compétence
// se choisit entière (« 1.1 Mener une recherche… », pas un de ses niveaux) :
// sa colonne montre le plus haut niveau validé de chaque élève (« niveau 3 »,
// « — »), et les comptes et les taux portent sur les élèves positionnés.

// --- Élèves choisis

// Pour chaque classe cochée, dans l'ordre de la liste, ses élèves dans l'ordre
// des fiches (numéros dans Eleves).
QList<int> ElevesDesClasses(const Document &d, const QStringList &classesCochees);

// --- Compétences choisies (la liste des textes choisis, dans l'ordre des colonnes)

struct CompetenceDuDomaine
{
    QString texte;
    bool cochee = false;
};

// Les compétences du domaine (1..NbDomaines) dans l'ordre du référentiel,
// cochées quand leur texte est choisi.
QList<CompetenceDuDomaine> CompetencesDuDomaine(const Compet &c, int domaine, const QStringList &choisies);

// Cochée : le texte s'ajoute à la fin, sauf s'il y est déjà. Décochée : toutes
// ses entrées partent.
void CocherCompetence(QStringList &choisies, const QString &texte, bool cochee);

// Coché : toutes les compétences du domaine sont choisies. Décoché : toutes
// en partent, même celles choisies une à une.
void CocherDomaine(const Compet &c, QStringList &choisies, int domaine, bool coche);

// La coche du domaine suit ses compétences : cochée quand toutes sont choisies.
bool DomaineCoche(const Compet &c, const QStringList &choisies, int domaine);

// Les compétences des colonnes : pour chaque texte choisi, dans l'ordre, la
// première compétence (1..NbCompet) qui porte ce texte ; au plus 200.
QList<int> CompetencesChoisies(const Compet &c, const QStringList &choisies);

// La légende à côté de la grille : « numéro texte » par compétence.
QStringList LegendeCompetences(const Compet &c, const QList<int> &competences);

// Le texte de la compétence d'une colonne, sans son numéro (la légende imprimée).
QString TexteDeColonne(const Compet &c, int competence);

// L'intitulé de colonne d'un numéro de compétence : « C 12 » pour un numéro
// court (trois caractères au plus) qui commence par un chiffre de 1 à 9 ou
// par « : » ; sinon le numéro tel quel (« 1.2.3 »).
QString IntituleColonne(const QString &numCompet);

// Un taux arrondi au plus proche : « 40 % », « 67 % » ; « 0 % » sans total.
QString FormaterTaux(int nombre, int total);

// --- La grille

// Colonnes : 0 « N° », 1 « Classe », 2 « Nom & Prénom(s) », une par compétence
// choisie, puis « NbMaît. » et « Bilan ». Ligne 0 : les intitulés ; une ligne
// par élève ; la dernière : les taux de réussite par compétence.
class TableauCroise
{
public:
    TableauCroise() = default;
    TableauCroise(int lignes, int colonnes);

    int nbLignes() const { return lignes_; }
    int nbColonnes() const { return colonnes_; }
    const QString &cellule(int ligne, int colonne) const;
    QString &cellule(int ligne, int colonne);
    // Ajoute des lignes vides en bas.
    void ajouterLignes(int n);

    // Ce que la construction y a mis : élèves et compétences, et la place des
    // colonnes et de la ligne calculées (la fenêtre en tire l'alignement).
    int nbEleves() const { return nbEleves_; }
    int nbCompetences() const { return nbCompetences_; }
    int colonneNbMaitrise() const { return 3 + nbCompetences_; }
    int colonneBilan() const { return 4 + nbCompetences_; }
    int ligneTaux() const { return nbEleves_ + 1; }

private:
    friend TableauCroise ConstruireTableau(const Compet &, const QList<int> &, const QList<int> &);

    int lignes_ = 0;
    int colonnes_ = 0;
    int nbEleves_ = 0;
    int nbCompetences_ = 0;
    std::vector<QString> cellules_;
};

// Construit la grille : pour chaque élève, sa validation (« Maitrise » telle
// qu'elle est enregistrée) de chaque compétence ; seul « Oui » compte.
TableauCroise ConstruireTableau(const Compet &c, const QList<int> &eleves, const QList<int> &competences);

// La plus grande grille : tous les élèves du document et la ligne des taux.
inline constexpr int MaxLignesTableau = MaxEleves + 1;

// Le texte de toute la grille pour un tableur : les cases de chaque ligne
// séparées par des tabulations, chaque ligne finie par CR LF. Refusé, avec un
// message, au-delà de MaxLignesTableau lignes sous les intitulés.
CompteRendu CopierTableau(const TableauCroise &t, QString &texte);

// Colle un texte (lignes séparées par CR, LF ou CR LF ; cases par des
// tabulations) à partir de la ligne `ligne` (1 au moins), chaque ligne à
// partir de la colonne 0 comme la copie les écrit ; la grille s'allonge s'il
// le faut. Refusé en entier (grille inchangée) sans texte, ou quand la grille
// dépasserait MaxLignesTableau lignes. Les cases au-delà de la dernière
// colonne ne sont pas collées, et le message le dit.
CompteRendu CollerDansTableau(TableauCroise &t, int ligne, const QString &texte);

// Remplace le texte d'une case sous les intitulés ; faux hors de la grille.
// La grille seule change, jamais le document.
bool ModifierCellule(TableauCroise &t, int ligne, int colonne, const QString &texte);
