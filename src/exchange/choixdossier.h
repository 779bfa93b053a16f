#pragma once

#include <QObject>
#include <QString>

class QComboBox;
class QFileSystemModel;
class QTimer;
class QTreeView;
class QWidget;

// Le choix d'un dossier, commun aux fenêtres de fusion et d'éclatement : la
// liste des volumes montés (drvList) et l'arbre des dossiers (dirList), sans
// fichiers ni dossiers cachés. Choisir un volume place l'arbre sur sa racine.
class ChoixDossier : public QObject
{
    Q_OBJECT

public:
    explicit ChoixDossier(QWidget *parent);

    QComboBox *volumes() const { return drvList_; }
    QTreeView *arbre() const { return dirList_; }

    // Place l'arbre sur `dossier` (un dossier qui existe), déplie ses
    // sous-dossiers et choisit son volume dans la liste.
    void choisir(const QString &dossier);
    // Le dossier choisi ; vide quand aucun ne l'est.
    QString dossier() const { return dossier_; }
    // Plus aucun dossier choisi.
    void effacer();

signals:
    void dossierChange(const QString &dossier);

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void remplirVolumes();
    void volumeChoisi(int index);
    void courantChange();
    void montrerVolume(const QString &dossier);
    void montrerDossier();

    QComboBox *drvList_ = nullptr;
    QTreeView *dirList_ = nullptr;
    QFileSystemModel *modele_ = nullptr;
    QTimer *centrage_ = nullptr;
    bool aCentrer_ = false;
    QString dossier_;
};
