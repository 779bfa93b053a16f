#pragma once

#include "model/compet.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVector>

// Le modèle de la grille des compétences : une classe (ou un seul élève) face
// aux compétences d'un domaine. Il lit Compet directement, sans copie.
//
// La grille se numérote comme à l'écran : ligne 0 et colonne 0 sont les
// en-têtes ; l'élève affiché r est à la ligne r ; la compétence de position k
// du domaine a sa colonne de coche 2k - 1 et sa colonne « Maît. » 2k. La ligne
// r du modèle Qt est la ligne r + 1 de la grille, sa colonne c la colonne c + 1.
class ModeleGrille : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Roles {
        RoleCoche = Qt::UserRole + 1,  // bool : case cochée ; absent : pas de case
    };

    // Les cases que l'utilisateur coche : les validations (« Maît. ») pour le
    // professeur, ses propres coches pour l'élève.
    enum class CasesActives { Maitrise, Acquis };

    explicit ModeleGrille(const Compet &c, QObject *parent = nullptr);

    void fixerCasesActives(CasesActives cases) { casesActives_ = cases; }
    bool estCaseActive(int colonne) const;

    // Reconstruit la grille : domaine (0 : aucun), élèves affichés dans l'ordre.
    // L'état coché des en-têtes « Maît. » repart de vide.
    void construire(int domaine, QList<int> eleves);
    // Signale que les valeurs ont changé (après une validation).
    void rafraichir();

    int domaine() const { return domaine_; }
    int nbCompetences() const;
    const QList<int> &eleves() const { return eleves_; }

    // Numéro de fiche de l'élève de la ligne (1..), 0 pour une ligne vide.
    int eleve(int ligne) const;
    // Numéro dans le référentiel de la compétence de la colonne (1..), 0 hors domaine.
    int competence(int colonne) const;
    static bool estColonneMaitrise(int colonne) { return colonne >= 1 && colonne % 2 == 0; }

    // Ce qu'un lecteur d'écran dit d'une case ou d'un en-tête de colonne
    // (« MARTIN Léa, maîtrise de la compétence 12 : validée »).
    QString TexteAccessibleCase(int ligne, int colonne) const;
    QString TexteAccessibleEnTete(int colonne) const;

    bool enTeteCoche(int colonne) const;
    void fixerEnTeteCoche(int colonne, bool coche);

    void fixerNomsEnGras(bool gras) { nomsEnGras_ = gras; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const Compet &c_;
    int domaine_ = 0;
    QList<int> eleves_;
    QVector<bool> enTetesCoches_;
    bool nomsEnGras_ = false;
    CasesActives casesActives_ = CasesActives::Maitrise;
};
