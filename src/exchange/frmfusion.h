#pragma once

#include <QDialog>
#include <QStringList>

struct Compet;
class ChoixDossier;
class Dialogues;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;

// Fenêtre « Fusionner des fichiers » : le professeur cherche les
// fichiers-élèves dans une arborescence, coche ceux à prendre, les ajoute à la
// liste à fusionner et confirme. Elle ne fusionne rien elle-même : elle rend
// la liste (voir FusionnerFichiers).
class frmFusion : public QDialog
{
    Q_OBJECT

public:
    frmFusion(const Compet &c, Dialogues &dialogues, QWidget *parent = nullptr);

    // Ce que le professeur a choisi : les fichiers à fusionner dans l'ordre de
    // la liste (vide quand la fenêtre est fermée sans confirmer), et s'il ne
    // prend que les élèves déjà dans le document.
    struct Choix
    {
        QStringList fichiers;
        bool seulementPresents = false;
    };

    // Ouvre la fenêtre, modale.
    static Choix choisirFichiers(QWidget *parent, const Compet &c, Dialogues &dialogues);

    QStringList fichiersAFusionner() const { return fichiersAFusionner_; }
    bool seulementPresents() const;
    // Le dossier d'où partira la recherche.
    QString dossierDeRecherche() const;
    void choisirDossier(const QString &dossier);
    bool rechercheEnCours() const { return enRecherche_; }

    // Nombre de fichiers au-delà duquel la recherche s'arrête (liste pleine).
    static constexpr int LimiteListe = 10000;
    void fixerLimiteListe(int limite) { limite_ = limite; }

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void construireFenetre();
    void dimensionner();
    void cmdSearch_Click();
    void rechercher();
    void reinitialiser();
    void lstFoundFiles_ItemCheck();
    void cmdAjouter_Click();
    void cmdFusionner_Click();
    void cmdExit_Click();
    void remplirFichiersDuDossier();
    void activerPendantRecherche(bool recherche);

    const Compet &c_;
    Dialogues &dialogues_;
    QString depart_;
    QStringList fichiersAFusionner_;
    int limite_ = LimiteListe;
    bool enRecherche_ = false;
    bool annule_ = false;
    bool fermerApresRecherche_ = false;
    bool rechercheFaite_ = false;

    QGroupBox *Frame1 = nullptr;
    ChoixDossier *choix_ = nullptr;
    QListWidget *filList = nullptr;
    QLineEdit *txtSearchSpec = nullptr;
    QPushButton *cmdSearch = nullptr;
    QProgressBar *picRecherche = nullptr;
    QGroupBox *Frame2 = nullptr;
    QListWidget *lstFoundFiles = nullptr;
    QLabel *lblfound = nullptr;
    QLabel *lblCount = nullptr;
    QLabel *lblSelect = nullptr;
    QLabel *lblCountSelect = nullptr;
    QPushButton *cmdAjouter = nullptr;
    QGroupBox *Frame3 = nullptr;
    QListWidget *lstAddFiles = nullptr;
    QLabel *lblFusionnes = nullptr;
    QLabel *lblCountFusion = nullptr;
    QPushButton *cmdFusionner = nullptr;
    QCheckBox *chkPresents = nullptr;
    QPushButton *cmdExit = nullptr;
    QLabel *lblExplication1 = nullptr;
};
