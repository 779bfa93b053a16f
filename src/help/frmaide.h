#pragma once

#include "help/ouvreur.h"

#include <QDialog>

#include <array>

struct Compet;
class Dialogues;
class QGroupBox;
class QTextEdit;
class QPushButton;

// Fenêtre d'aide : le texte composé par la commande qui l'ouvre (aide du
// professeur, de l'élève ou des fenêtres de résultats), son impression, et les
// bulletins officiels installés à côté du programme.
class frmAide : public QDialog
{
    Q_OBJECT

public:
    frmAide(const Compet &c, Dialogues &dialogues, QWidget *parent = nullptr);

    // Ouvre la fenêtre, modale, sur ce texte. Rend QDialog::Accepted quand
    // l'utilisateur la ferme par OK, QDialog::Rejected par son cadre ou Échap.
    static int ouvrir(QWidget *parent, const Compet &c, Dialogues &dialogues, const QString &texte, bool sessionEleve,
                      OuvreurDocuments ouvreur = {});

    // Le texte montré (lignes en CR LF) et le genre de session : un élève n'a
    // ni les bulletins officiels ni l'impression.
    void fixerTexte(const QString &texte, bool sessionEleve);
    QString texte() const { return texte_; }

    // Remplace l'ouverture des documents par le système (tests).
    void fixerOuvreur(OuvreurDocuments ouvreur);

    // Documents ouverts par le bouton de bulletin `index`, dans l'ordre, en
    // chemins relatifs au dossier du programme.
    static QStringList DocumentsBulletin(int index);

    // Le texte imprimé, écrit en PDF dans `chemin` ; faux en cas d'échec,
    // l'ancien fichier restant alors intact.
    bool ecrirePdf(const QString &chemin, QString *erreur = nullptr) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void construireFenetre();
    void dimensionnerSelonEcran();
    void disposer();
    int enPixels(double twips) const;
    int largeurBouton(const QPushButton *bouton) const;
    void ouvrirBulletin(int index);
    void imprimer();
    void enregistrerPdf();

    const Compet &c_;
    Dialogues &dialogues_;
    OuvreurDocuments ouvreur_ = OuvrirParLeSysteme;
    QString texte_;

    QGroupBox *fraAide = nullptr;
    QTextEdit *txtAide = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdImprimer = nullptr;
    QPushButton *cmdPdf = nullptr;
    std::array<QPushButton *, 4> cmdBO{};
};
