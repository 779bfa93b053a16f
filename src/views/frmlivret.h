#pragma once

#include "fenetrepages.h"
#include "livret.h"

#include <QList>

#include <array>
#include <memory>

class QLineEdit;
class LogoEtab;

// « Livret / Elève » : le livret de compétences d'un élève (EleveCourant), tel
// qu'il s'imprime ; on passe d'élève en élève dans la classe, on signe, on pose
// des logos, on imprime ou on enregistre en PDF les livrets de la classe.
class frmLivret : public FenetrePages
{
    Q_OBJECT

public:
    frmLivret(Compet &c, Dialogues &dialogues, EtatImpression &etat, QWidget *parent = nullptr);
    ~frmLivret() override;

    // Ouvre la fenêtre, modale, sur EleveCourant de ClasseCourante.
    static void ouvrir(QWidget *parent, Compet &c, Dialogues &dialogues, EtatImpression &etat);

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
    void compterEleve(int eleve);
    void majNavigation();
    void aller(int eleve);
    int chercher(int depuis, int jusqua, int pas) const;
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
    std::array<QString, 4> sauvegardes_;
    bool modifieAvant_ = false;

    QList<LogoEtab *> imgLogoEtab;
    std::unique_ptr<MiseEnPageLivret> miseEnPage_;
    // Ce avec quoi la mise en page a été composée.
    QString policeComposee_;
    GeometriePage geometrieComposee_;
    int dernierImprime_ = 0;
};
