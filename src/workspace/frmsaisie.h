#pragma once

#include "model/modification.h"
#include "pages/etatimpression.h"

#include <QWidget>

#include <QHash>

#include <array>

struct Compet;
struct Document;
class Dialogues;
class DocumentOuvert;
class GrilleCompetences;
class ModeleGrille;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// Base commune des deux espaces de travail, professeur et élève : en-tête de
// l'établissement, menu, programme, domaine, classe et la grille des
// compétences. Chaque espace n'ajoute que ses différences.
class frmSaisie : public QWidget
{
    Q_OBJECT

public:
    frmSaisie(DocumentOuvert &document, Dialogues &dialogues, QWidget *parent = nullptr);
    ~frmSaisie() override;

    // Chargement de la fenêtre : réglages dans l'en-tête, référentiel, domaines,
    // document, classes et grille.
    void charger();

    GrilleCompetences *grille() const { return MSGrille2; }
    ModeleGrille *modeleGrille() const { return modele_; }

    // Tout le contenu de la fenêtre défile quand l'écran est trop petit pour lui.
    QScrollArea *defilement() const { return defilement_; }

    // Le domaine et la classe affichés.
    int domaineCourant() const { return domaineCourant_; }
    QString classeAffichee() const;

signals:
    // Fenêtre fermée par son cadre sans rien en attente : retour au choix de session.
    void retourSession();
    // Fin du programme.
    void quitter();

protected:
    // --- Ce que chaque espace précise.
    virtual QString titreDeBase() const = 0;
    // Le texte de l'entrée du B2i dans la liste des programmes.
    virtual QString entreeProgramme() const = 0;
    // La liste des programmes propose tous les référentiels trouvés (le
    // professeur) ; sinon, seulement celui du document (l'élève).
    virtual bool proposeTousLesProgrammes() const = 0;
    virtual QString texteCoinGrille() const = 0;
    virtual double facteurHauteurEnTete() const = 0;
    // Lecture du document à l'ouverture.
    virtual void chargerDocument() = 0;
    // La fenêtre est chargée (le document est réputé enregistré).
    virtual void apresChargement() {}
    // Message de la première activation.
    virtual void premiereActivation() = 0;
    // Les élèves que montre la grille.
    virtual QList<int> elevesAffiches() const = 0;
    virtual void clicCellule(int ligne, int colonne) = 0;
    virtual void clicEnTete(int colonne) = 0;
    virtual void doubleClicNom(int ligne) = 0;
    // Ce que la commande Quitter fait avant de fermer ; faux : on reste.
    virtual bool preparerFermeture() = 0;
    // Le fichier que montre le titre de la fenêtre.
    virtual QString fichierAffiche() const;
    // Le document a changé (un pas, une annulation) : ce qui le montre se refait.
    virtual void documentChange(Modification::Parties parties);
    // Le document a été remplacé tout entier.
    virtual void documentRemplace();

    // --- Outils communs.
    void construireGrille();
    virtual void rafraichirClasses();
    void rafraichirEnTete();
    void rafraichirLibelles();
    void fixerTitre();
    // Fin commune des deux sessions : réglages enregistrés, puis la question
    // sur le contenu du presse-papier.
    void terminerSession();
    void choisirDomaine(int index);
    void choisirClasse(int index);
    // Lit le référentiel FichierCompet (ce qui le montre suit, par
    // referentielRemplace) ; un message dit ce qui n'a pas pu être lu.
    void chargerReferentiel();
    // Un autre référentiel est en place : liste des programmes, domaines, libellés.
    void referentielRemplace();
    // La liste des programmes, avec celui du référentiel en place choisi.
    void remplirProgrammes();
    // Date de saisie et année scolaire tapées : une valeur impossible est
    // refusée par un message et la précédente revient ; faux dans ce cas.
    bool validerDate();
    bool validerAnneeScolaire();
    // Les champs de l'en-tête en cours de saisie passent au document.
    void terminerSaisies();
    // Place des contrôles propres à un espace : à droite de la grille, ou dans
    // la grille des choix (programme, classe, domaine).
    void ajouterACoteDeLaGrille(QWidget *widget);
    void ajouterAuxChoix(QLayout *disposition, int ligne, int colonne);
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    DocumentOuvert &document_;
    // Le document, en lecture : tout changement passe par document_.
    const Compet &c_;
    Dialogues &dialogues_;
    // Imprimante, police et logos des pages de résultats, pour toute la session.
    EtatImpression impression_;
    ModeleGrille *modele_ = nullptr;
    bool charge_ = false;
    // L'entrée de la liste des programmes qui montre le référentiel en place.
    int programmeAffiche_ = 0;

    // Contrôles, nommés comme dans tout le programme.
    QGroupBox *fraEnTete = nullptr;
    QLineEdit *txtCollege = nullptr;
    QLineEdit *txtCode = nullptr;
    QLineEdit *txtVille = nullptr;
    QLineEdit *txtAnneeScolaire = nullptr;
    QLineEdit *txtDate = nullptr;
    QGroupBox *fraMenu = nullptr;
    std::array<QPushButton *, 13> cmdMenu{};
    QComboBox *cmbProgramme = nullptr;
    QComboBox *cmbDomaine = nullptr;
    QComboBox *cmbClasse = nullptr;
    QLabel *lblNbCompV = nullptr;
    QLabel *lblCommentDomaine = nullptr;
    GrilleCompetences *MSGrille2 = nullptr;

private:
    void construireFenetre();
    void relierEnTete(QLineEdit *champ, QString Document::*valeur, QWidget *suivant);
    void validerEnTete(QLineEdit *champ, QString Document::*valeur);
    void refuserEnTete(QLineEdit *champ, const QString &texte, const QString &explication);
    void montrerHautGrille();

    QScrollArea *defilement_ = nullptr;
    QHBoxLayout *corps_ = nullptr;
    QGridLayout *choix_ = nullptr;
    // Un message ôte le focus au champ refusé : la validation qui en découle
    // ne doit rien faire.
    bool validationEnCours_ = false;
    // Les champs de l'établissement et ce qu'ils saisissent.
    QList<std::pair<QLineEdit *, QString Document::*>> champs_;

    int domaineCourant_ = 0;
    bool activee_ = false;
    bool quitterDemande_ = false;
};
