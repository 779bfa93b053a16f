#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

// Une imprimante telle que la boîte la présente.
struct ImprimanteProposee
{
    QString nom;          // nom de la file d'attente
    QString description;  // modèle ou description donnés par le système
    QString emplacement;
    QString papier;       // papier par défaut, « A4 (210 × 297 mm) »
    QString etat;         // « Prête », « Occupée », « Arrêtée »
    bool parDefaut = false;
};

// Les imprimantes du système, celle par défaut en premier.
QList<ImprimanteProposee> ImprimantesDuSysteme();

// La boîte « Imprimante » : choisir l'imprimante qui recevra les pages, et
// voir ses propriétés (celles que l'impression suivra : son papier par
// défaut). Elle ne montre rien qui serait ensuite ignoré : les pages et les
// copies se choisissent au moment d'imprimer.
class BoiteImprimante : public QDialog
{
    Q_OBJECT

public:
    BoiteImprimante(const QList<ImprimanteProposee> &imprimantes, const QString &actuelle, QWidget *parent = nullptr);

    // L'imprimante choisie (vide : aucune).
    QString choisie() const;

private:
    void montrerProprietes(int index);

    QList<ImprimanteProposee> imprimantes_;
    QComboBox *cmbImprimante = nullptr;
    QLabel *lblProprietes = nullptr;
    QPushButton *cmdChoisir = nullptr;
};
