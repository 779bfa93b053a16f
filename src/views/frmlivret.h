#pragma once

#include "pages/livret.h"
#include "views/fenetrepages.h"

#include <QList>

#include <array>
#include <memory>

class DocumentOuvert;
class QLineEdit;
class LogoEtab;

// « Livret / Elève » : le livret de compétences d'un élève, tel qu'il
// s'imprime ; on passe d'élève en élève dans sa classe, on signe, on pose des
// logos, on imprime ou on enregistre en PDF les livrets de la classe.
class frmLivret : public FenetrePages
{
    Q_OBJECT

public:
    // Sur l'élève `eleve` (fiche 1..NbEleves) de la classe `classe`.
    frmLivret(DocumentOuvert &document, const QString &classe, int eleve, Dialogues &dialogues,
              EtatImpression &etat, QWidget *parent = nullptr);
    ~frmLivret() override;

    // Ouvre la fenêtre, modale.
    static void ouvrir(QWidget *parent, DocumentOuvert &document, const QString &classe, int eleve,
                       Dialogues &dialogues, EtatImpression &etat);

    // L'élève affiché (fiche 1..NbEleves).
    int eleveAffiche() const { return eleve_; }

    // Le compteur « ___3/__25 » : chaque nombre cadré à droite sur quatre
    // caractères complétés par « _ ».
    static QString TexteCompteur(int eleve, int total);

    const MiseEnPageLivret &miseEnPage() const { return *miseEnPage_; }
    bool signaturesOuvertes() const;
    // Ouvre le panneau des signatures (comme un double-clic sous la règle des signatures).
    void ouvrirSignatures();
    // Les fiches de la classe, dans l'ordre du fichier : page n = entrée n.
    QList<int> listeClasse() const;

protected:
    void redessiner() override;
    void recomposer() override;
    void preparerChoix() override;
    TravailImpression travail() override;
    QString nomPdf() const override;
    void apresImpression() override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;

private:
    void construireSignatures();
    void construireNavigation();
    void composerMiseEnPage();
    void afficherEleve(int eleve);
    void majNavigation();
    void aller(int eleve);
    int chercher(int depuis, int jusqua, int pas) const;
    // La fiche imprimée en page `page` (1..taille de la classe), 0 hors de la classe.
    int eleveDeLaPage(int page) const;
    void validerSignatures();
    void annulerSignatures();
    void placerSignatures();
    void ajouterLogo();
    void creerLogo(int index);
    void logoDeplace(int index);
    void choisirImageLogo(int index);
    void retirerLogo(int index);

    QPushButton *cmdDebut = nullptr;
    QPushButton *cmdAR = nullptr;
    QPushButton *cmdPrecedente = nullptr;
    QPushButton *cmdSuivante = nullptr;
    QPushButton *cmdAV = nullptr;
    QPushButton *cmdFin = nullptr;
    QLabel *lblCptEleve = nullptr;
    QPushButton *cmdImage = nullptr;
    QPushButton *cmdSignatures = nullptr;

    QFrame *picProf = nullptr;
    QLineEdit *txtNomProf = nullptr;
    QLineEdit *txtDisciplineProf = nullptr;
    QLineEdit *txtNomPrincipal = nullptr;
    QLineEdit *txtDatePrincipal = nullptr;
    QPushButton *cmdValiderProf = nullptr;
    QPushButton *cmdAnnulerProf = nullptr;

    DocumentOuvert &document_;
    QString classe_;
    int eleve_ = 0;
    QList<LogoEtab *> imgLogoEtab;
    std::unique_ptr<MiseEnPageLivret> miseEnPage_;
    // Ce avec quoi la mise en page a été composée.
    QString policeComposee_;
    GeometriePage geometrieComposee_;
    int dernierImprime_ = 0;
};
