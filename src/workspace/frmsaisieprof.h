#pragma once

#include "frmsaisie.h"
#include "sauvegardes.h"

#include <memory>

class Modification;
class ContenuProgressif;
class QFrame;
class QTimer;
class QUndoStack;

// L'espace de travail du professeur : toute une classe face aux compétences
// d'un domaine ; le professeur valide (« Maît. ») par élève ou pour la classe,
// tient ses classes et ses élèves (fiche de l'élève, presse-papier) et mène
// le document de l'ouverture à l'enregistrement.
class frmSaisieProf : public frmSaisie
{
    Q_OBJECT

public:
    frmSaisieProf(Compet &c, Dialogues &dialogues, QWidget *parent = nullptr);
    ~frmSaisieProf() override;

    // Enregistrer sous (menu 3) : vrai quand le fichier a été écrit.
    bool enregistrerSous();

    // L'historique des modifications : annuler, rétablir (200 pas au plus).
    QUndoStack *historique() const { return historique_; }

    // La fiche de l'élève est-elle ouverte, et sur quelle fiche ?
    bool ficheOuverte() const;
    int eleveDeLaFiche() const;

    static QString TitreFenetre();
    static QString TexteCoin();
    static QString TextePremiereActivation();
    static QString TexteIndiceClasse();
    static QString QuestionSupprimerClasse(const QString &classe);
    // Filtres de la boîte d'ouverture, dans l'ordre : fichier global, texte à
    // tabulations, texte à points-virgules, fichier GEP.
    static QStringList FiltresOuverture(const QString &extension);

protected:
    QString titreDeBase() const override { return TitreFenetre(); }
    QString entreeProgramme() const override;
    QString texteCoinGrille() const override { return TexteCoin(); }
    double facteurHauteurEnTete() const override { return 3.5; }
    void chargerDocument() override;
    void premiereActivation() override;
    QList<int> elevesAffiches() const override;
    void clicCellule(int ligne, int colonne) override;
    void clicEnTete(int colonne) override;
    void doubleClicNom(int ligne) override;
    bool preparerFermeture() override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;
    void rafraichirClasses() override;
    void apresChargement() override;
    void enTeteChange(const Modification &m) override;

private:
    // --- Menu et vie du document.
    void nouveau();
    void ouvrir();
    void fusionner();
    void eclater();
    void exploiter();
    void resultats(int index);
    void imprimante();
    void aide();
    void aPropos();
    void choisirProgramme(int index);
    // « Voulez-vous enregistrer ? » ; faux quand l'utilisateur annule (ou
    // annule ensuite la boîte d'enregistrement).
    bool proposerEnregistrement();
    // Le document a été remplacé (nouveau, ouvert, importé) : tout se rafraîchit.
    void documentRemplace();

    // --- Historique.
    void construireHistorique();
    // Range une modification déjà faite dans l'historique.
    void pousser(Modification m);
    // Après annuler ou rétablir : tout ce qui montre le document se refait.
    void apresHistorique();
    // Nouveau, Ouvrir, une fusion, un éclatement, une importation : ce qu'ils
    // font sur le disque ne s'annule pas, l'historique repart de zéro.
    void viderHistorique(bool documentModifie);

    // --- Ce qui protège le travail : fichier changé par un autre programme,
    // copie de récupération (sauvegardesprof.cpp).
    void construireRecuperation();
    // Au lancement : une copie laissée par une session interrompue se propose.
    void proposerRecuperation();
    void lancerRecuperation();
    void avancerRecuperation();
    void terminerRecuperation();
    // Le fichier qu'on va remplacer a-t-il changé depuis qu'on l'a lu ? Faux
    // quand le professeur préfère ne pas le remplacer.
    bool remplacementAccepte(const QString &chemin);

    // --- Classes.
    void construireClasses();
    void classeChoisie(int index);
    void texteClasseModifie(const QString &texte);
    void renommerClasse();
    void ajouterClasse();
    void enleverClasse();
    void majBoutonsClasse();
    // Remet la liste des classes (dans son ordre propre) et choisit `classe`.
    void fixerListeClasses(const QStringList &classes, const QString &classe);

    // --- Fiche de l'élève et presse-papier.
    void construireFiche();
    void ouvrirFiche(int eleve);
    void cacherFiche();
    void remplirFiche();
    void validerNom();
    void validerPrenom();
    void validerDateNaissance();
    void echapFiche(QObject *champ);
    void validerFiche();
    void annulerFiche();
    void ajouterEleve(bool inserer);
    void supprimerEleve();
    void copier();
    void coller();
    // Reconstruit la grille de la classe affichée, la ligne de l'élève i choisie.
    void reconstruire(int eleve = 0);
    bool pressePapierATexte() const;

    QPushButton *cmdAjouterClasse = nullptr;
    QPushButton *cmdEnleverClasse = nullptr;
    QString classePrecedente_;
    bool indiceMontre_ = false;

    QFrame *picEleve = nullptr;
    QGroupBox *fraFiche = nullptr;
    QLineEdit *txtNomEleve = nullptr;
    QLineEdit *txtPrenomEleve = nullptr;
    QLineEdit *txtDateNaissance = nullptr;
    QLineEdit *txtClasse = nullptr;
    QPushButton *cmdValiderEleve = nullptr;
    QPushButton *cmdAnnulerEleve = nullptr;
    QPushButton *cmdAjoutEleve = nullptr;
    QPushButton *cmdInsEleve = nullptr;
    QPushButton *cmdSuppEleve = nullptr;
    QPushButton *cmdCopier = nullptr;
    QPushButton *cmdColler = nullptr;
    // Valeurs enregistrées avant la saisie en cours : Échap et Annuler les remettent.
    QString sauveNom_;
    QString sauvePrenom_;
    QString sauveDate_;
    // Ce que les copies successives ont mis au presse-papier.
    QString tamponCopie_;
    int programmePrecedent_ = 0;
    QUndoStack *historique_ = nullptr;
    // Taille et date du fichier global à sa lecture ou à son enregistrement.
    EtatFichier etatConnu_;
    QTimer *minuterieRecuperation_ = nullptr;
    std::unique_ptr<ContenuProgressif> recuperationEnCours_;
    bool recupere_ = false;
    QPushButton *cmdDefaire = nullptr;
    QPushButton *cmdRefaire = nullptr;
};
