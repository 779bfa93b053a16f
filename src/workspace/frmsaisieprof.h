#pragma once

#include "workspace/frmsaisie.h"

#include <optional>

class QFrame;
struct CompteRendu;
enum class Acces;

// L'espace de travail du professeur : toute une classe face aux compétences
// d'un domaine ; le professeur valide (« Maît. ») par élève ou pour la classe,
// tient ses classes et ses élèves (fiche de l'élève, presse-papier) et mène
// le document de l'ouverture à l'enregistrement.
class frmSaisieProf : public frmSaisie
{
    Q_OBJECT

public:
    frmSaisieProf(DocumentOuvert &document, Dialogues &dialogues, QWidget *parent = nullptr);
    ~frmSaisieProf() override;

    // Enregistrer sous (menu 3) : vrai quand le fichier a été écrit.
    bool enregistrerSous();

    // La fiche de l'élève est-elle ouverte, et sur quelle fiche ?
    bool ficheOuverte() const;
    int eleveDeLaFiche() const;

    static QString TitreFenetre();
    static QString TexteCoin();
    static QString TextePremiereActivation();
    static QString TexteIndiceClasse();
    static QString QuestionSupprimerClasse(const QString &classe);
    // Filtres de la boîte d'ouverture, dans l'ordre : fichier global (de ce
    // programme, puis des `autres` extensions des programmes proposés), texte
    // à tabulations, texte à points-virgules, fichier GEP, export de la base
    // élèves. Ils ne font que trier ce que la boîte montre : le fichier choisi
    // s'ouvre selon ce qu'il est.
    static QStringList FiltresOuverture(const QString &extension, const QStringList &autres = {});

protected:
    QString titreDeBase() const override { return TitreFenetre(); }
    QString entreeProgramme() const override;
    bool proposeTousLesProgrammes() const override { return true; }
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
    void documentChange(Modification::Parties parties) override;
    void documentRemplace() override;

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
    // « Voulez-vous enregistrer ? » avant de remplacer le document (Nouveau,
    // Ouvrir, Quitter) ; faux quand l'utilisateur annule (ou annule ensuite la
    // boîte d'enregistrement). « Non » abandonne les changements.
    bool proposerEnregistrement();
    // La même question quand le document continue (Fusionner, Exploiter) :
    // « Non » veut dire « pas maintenant », le document reste à enregistrer.
    // Faux quand l'utilisateur annule.
    bool proposerEnregistrementAvant();

    // --- Historique.
    void construireHistorique();
    void majBoutonsHistorique();

    // --- Ce qui protège le travail : fichier changé par un autre programme,
    // verrou du fichier global, versions gardées, copie de récupération
    // (sauvegardesprof.cpp).
    // Au lancement : une copie laissée par une session interrompue se propose.
    void proposerRecuperation();
    // La copie de récupération ne s'écrit plus (disque plein) : on le dit.
    void signalerRecuperationImpossible(const QString &message);
    // Le fichier qu'on va remplacer a-t-il changé depuis qu'on l'a lu, ou
    // est-il tenu par une autre instance ? Faux quand le professeur doit (ou
    // préfère) choisir un autre nom.
    bool remplacementAccepte(const QString &chemin);
    // Comment attacher `chemin` : pour le modifier quand personne d'autre ne
    // le tient, sinon en lecture seule si le professeur l'accepte ; rien
    // quand il renonce.
    std::optional<Acces> accesAuFichier(const QString &chemin);
    // Ouvre un fichier global : une version gardée se restaure dans son
    // fichier après une question, un fichier tenu par un autre s'ouvre en
    // lecture seule après une question. Issue Annule quand le professeur renonce.
    CompteRendu ouvrirFichierGlobal(const QString &chemin);

    // --- Classes.
    void construireClasses();
    void classeChoisie(int index);
    void texteClasseModifie(const QString &texte);
    void renommerClasse();
    void ajouterClasse();
    void enleverClasse();
    void majBoutonsClasse();
    // Remet la liste des classes et choisit `classe` (à défaut, celle qui est
    // à la même place).
    void fixerListeClasses(const QStringList &classes, const QString &classe);
    QStringList classesDeLaListe() const;

    // --- Fiche de l'élève et presse-papier.
    void construireFiche();
    void ouvrirFiche(int eleve);
    void cacherFiche();
    // Applique à l'élève de la fiche ce qui est tapé dans ses champs.
    void modifierFiche(const QString &texte, bool nom, bool prenom, const QString *date);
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
    // Choisit dans la grille la ligne de l'élève i.
    void choisirLigne(int eleve);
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
    // L'élève de la fiche ouverte (0 : aucune).
    int eleveFiche_ = 0;
    // La fiche est en train de changer le document.
    bool ficheEnCours_ = false;
    // Une opération de la fenêtre change le document et tient elle-même la
    // liste des classes.
    bool listeTenue_ = false;
    // La classe à montrer après le changement en cours (renommée, créée).
    QString classeVoulue_;
    // Ce que les copies successives ont mis au presse-papier.
    QString tamponCopie_;
    QPushButton *cmdDefaire = nullptr;
    QPushButton *cmdRefaire = nullptr;
};
