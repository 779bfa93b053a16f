#pragma once

#include <QDialog>

struct Compet;
class ChoixDossier;
class Dialogues;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Fenêtre « Eclater le fichier » : le professeur choisit (ou crée) le dossier
// où seront écrits les fichiers-élèves. Elle n'écrit rien elle-même : elle rend
// la confirmation et le dossier (voir EclaterFichierGlobal).
class frmEclater : public QDialog
{
    Q_OBJECT

public:
    frmEclater(const Compet &c, Dialogues &dialogues, QWidget *parent = nullptr);

    // Ouvre la fenêtre, modale. Rend vrai quand le professeur a confirmé par
    // cmdOk ; `dossier` reçoit alors le dossier de destination (qui existe).
    static bool choisirDossier(QWidget *parent, const Compet &c, Dialogues &dialogues, QString *dossier);

    bool confirme() const { return confirme_; }
    // Le dossier de destination ; vide quand aucun n'est choisi.
    QString dossier() const { return RepDonnees_; }
    void choisir(const QString &dossier);

private:
    void construireFenetre();
    void dossierChange(const QString &dossier);
    void cmdOk_Click();
    void cmdFermer_Click();
    void cmdAnnuler_Click();
    void cmdNouveauDossier_Click();

    const Compet &c_;
    Dialogues &dialogues_;
    QString depart_;
    QString RepDonnees_;
    bool confirme_ = false;

    QGroupBox *Frame1 = nullptr;
    ChoixDossier *choix_ = nullptr;
    QLineEdit *txtSearchSpec = nullptr;
    QLabel *lblDestination = nullptr;
    QPushButton *cmdNouveauDossier = nullptr;
    QLabel *lblExplication1 = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdFermer = nullptr;
    QPushButton *cmdAnnuler = nullptr;
};
