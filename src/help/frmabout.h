#pragma once

#include "help/ouvreur.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;

// Fenêtre « A propos » : ce qu'est le programme, sa version, et deux liens
// vers l'éditeur (courrier à l'assistance, page web).
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *parent = nullptr);

    // Ouvre la fenêtre, modale. Rend QDialog::Accepted quand l'utilisateur la
    // ferme par OK, QDialog::Rejected par son cadre ou Échap.
    static int ouvrir(QWidget *parent, OuvreurDocuments ouvreur = {});

    // Remplace l'ouverture des liens par le système (tests).
    void fixerOuvreur(OuvreurDocuments ouvreur);

private:
    void construireFenetre();
    void centrer();

    OuvreurDocuments ouvreur_ = OuvrirParLeSysteme;

    QGroupBox *fraAbout = nullptr;
    QToolButton *picCorvane = nullptr;
    QLabel *lblAbout = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *cmdOk = nullptr;
};
