#pragma once

#include "model/compet.h"

#include <QWidget>

struct Compet;
struct Programme;
class Dialogues;
class DocumentOuvert;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Fenêtre de session : l'utilisateur se présente comme élève (classe, nom,
// date de naissance) ou comme professeur (mot de passe). Elle n'ouvre rien
// elle-même : elle annonce le choix accepté par un signal.
class frmDem2 : public QWidget
{
    Q_OBJECT

public:
    frmDem2(DocumentOuvert &document, Dialogues &dialogues, const QString &argumentLigneCommande,
            QWidget *parent = nullptr);

    // Remet la fenêtre à son état d'ouverture ; à rappeler chaque fois
    // qu'elle réapparaît.
    void charger();

signals:
    void sessionProfesseur();
    void sessionEleve();
    // Le programme doit s'arrêter tout de suite.
    void finProgramme();

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void ConstruireFenetre();
    void FixerTailleMinimale();
    void Centrer();
    void PrendreArgument();
    void DispositionProfesseur();
    void DispositionEleve();
    void MontrerConfirmation();
    void ClasseChoisie();
    void NomChoisi();
    void EntreeMotDePasse();
    void EntreeConfirmation();
    void AccepterProfesseur(const QString &saisie);
    void CreerMotDePasse();
    void ConfirmationDifferente();
    void MotDePasseFaux();
    void OterAvisMotDePasse();
    void OKEleve();
    void OKProfesseur();
    void Annuler();
    void DecocherOptions();

    DocumentOuvert &document;
    // Le document, en lecture ; la session et les réglages, qui ne sont pas le document.
    const Compet &c;
    Programme &session;
    Dialogues &dialogues;
    QString argument;

    QGroupBox *fraChoix = nullptr;
    QRadioButton *optEleveProf[2] = {nullptr, nullptr};
    QLabel *lblInfo = nullptr;
    QFrame *cadreConseil = nullptr;
    QLabel *lblConseilEleve = nullptr;
    QLabel *lblConseilProf = nullptr;
    QLabel *lblPasseFaux = nullptr;
    QLabel *lblPasse = nullptr;
    QLineEdit *txtPasse = nullptr;
    QLabel *lblConfirme = nullptr;
    QLineEdit *txtConfirme = nullptr;
    QLabel *lblClasseEleve = nullptr;
    QComboBox *cmbClasse = nullptr;
    QLabel *lblNomEleve = nullptr;
    QComboBox *cmbNomEleve = nullptr;
    QLabel *lblDateNaissance = nullptr;
    QLineEdit *txtDateNaissance = nullptr;
    QLabel *lblProduit = nullptr;
    QPushButton *cmdOKButton = nullptr;
    QPushButton *cmdCancelButton = nullptr;
    QPushButton *cmdQuitter = nullptr;
};
