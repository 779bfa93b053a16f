#pragma once

#include "model/compet.h"
#include "model/document.h"
#include "model/historique.h"
#include "model/modification.h"
#include "model/sauvegardes.h"
#include "model/verrou.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class ContenuProgressif;
class QTimer;

// Comment le professeur ouvre un fichier global : pour le modifier (il en
// prend le verrou), ou en lecture seule (un autre le tient : on ne peut pas
// l'enregistrer par-dessus).
enum class Acces
{
    Ecriture,
    LectureSeule,
};

// Le propriétaire du document ouvert : il tient l'état du programme (le
// référentiel, le document, le fichier attaché), l'historique des
// modifications, l'état du fichier sur le disque, le verrou du fichier global
// et la copie de récupération.
//
// Lire est libre (c()). Changer le document passe par lui : une opération
// change le document et rend ce qu'elle a changé (une Modification), qu'il
// range dans l'historique ; un document entier se remplace par ses
// fonctions d'ouverture. « Modifié » ne s'écrit jamais à la main : le document
// l'est quand l'historique n'est pas à son état enregistré. Les fenêtres se
// redessinent sur ses signaux.
class DocumentOuvert : public QObject
{
    Q_OBJECT

public:
    explicit DocumentOuvert(Compet c = Compet(), QObject *parent = nullptr);
    ~DocumentOuvert() override;

    // --- Lire.
    const Compet &c() const { return c_; }
    // Ce qui n'est pas le document : répertoires, session, fichier demandé,
    // réglages. Le référentiel se lit par chargerReferentiel().
    Programme &programme() { return c_; }
    Referentiel &referentiel() { return c_; }

    // Le document diffère de ce qui a été enregistré (ou n'a jamais été enregistré
    // depuis un changement qui ne s'annule pas, comme une fusion).
    bool modifie() const { return !historique_.estPropre(); }

    // --- Changer le document, un pas d'historique à la fois.
    // `operation` change le document et rend ce qu'elle a changé ; une
    // modification vide ne compte pas. Rend vrai quand le document a changé.
    bool modifier(const std::function<Modification(Compet &)> &operation);

    bool peutAnnuler() const { return historique_.peutAnnuler(); }
    bool peutRetablir() const { return historique_.peutRetablir(); }
    QString texteAnnuler() const { return historique_.texteAnnuler(); }
    QString texteRetablir() const { return historique_.texteRetablir(); }
    void annuler();
    void retablir();
    const Historique &historique() const { return historique_; }
    // Plus rien à annuler (après un éclatement) ; le document reste modifié s'il l'était.
    void oublierHistorique();

    // --- Remplacer le document : l'historique repart de zéro.
    // Le fichier global `chemin`, qui devient le fichier attaché (ou
    // `attache` quand il est donné : le fichier-élève d'une session s'ouvre,
    // le fichier global reste attaché). En cas de refus, rien ne change.
    // Une version gardée (un fichier du dossier des versions) se restaure
    // (voir restaurerVersion) : ce dossier n'est jamais attaché.
    CompteRendu ouvrir(const QString &chemin, const std::optional<QString> &attache = std::nullopt,
                       Acces acces = Acces::Ecriture);
    // Une version gardée : le document prend son contenu, attaché au fichier
    // d'où elle vient (à aucun quand il n'est pas connu), et reste à enregistrer.
    CompteRendu restaurerVersion(const QString &version, Acces acces = Acces::Ecriture);
    // Une importation réussie (liste, GEP, export) lue dans `chemin`, qui devient
    // le fichier attaché (« Enregistrer sous » propose son nom en .b2i).
    void importer(Importation importation, const QString &chemin);
    // Tout l'état du programme d'un coup (un nouveau départ) : historique vide,
    // document propre, fichier NomFichier de l'état donné.
    void remplacerTout(Compet c);
    // La classe « Nouvelle » de 20 élèves vides, sans fichier.
    void nouveau();
    // Les classes de démonstration, sans fichier.
    void demonstration();
    // Ni classe ni élève : plus de fichier attaché.
    void detacher();
    // Un changement fait autant sur le disque que dans le document (une
    // fusion) : il ne s'annule pas, et le document reste à enregistrer quand
    // `transformation` rend vrai (le document a changé).
    bool transformer(const std::function<bool(Compet &)> &transformation);

    // Le référentiel FichierCompet, ses domaines, et des résultats vidés
    // pour ses compétences (un document se lit ensuite).
    // Un fichier ouvert (ou récupéré) qui nomme un autre référentiel le met
    // en place lui-même avant ses élèves (AdopterReferentiel).
    CompteRendu chargerReferentiel();
    // Date de saisie du jour et année scolaire qui en découle, quand le
    // document n'en a pas (ce que donne une ouverture, pas un changement).
    void completerEnTete();

    // --- Enregistrer.
    // Le document dans le fichier global `chemin`, la version remplacée gardée
    // (dix par fichier) ; `chemin` devient le fichier attaché. Le message dit
    // ce qui a été corrigé en écrivant, ou la version qui n'a pas pu être gardée.
    // Refusé quand une autre instance tient le verrou de `chemin`.
    CompteRendu enregistrer(const QString &chemin);
    // La ligne de l'élève `eleve` dans son fichier-élève `chemin`.
    CompteRendu enregistrerFichierEleve(int eleve, const QString &chemin);
    // Vrai quand `chemin` est le fichier attaché et qu'un autre programme l'a
    // changé depuis qu'on l'a lu ou écrit.
    bool changeSurDisque(const QString &chemin) const;

    // --- Verrou du fichier global, le professeur seulement : une fois
    // demandé, tout fichier du programme attaché (ouvert, enregistré,
    // récupéré, restauré) est verrouillé, l'ancien rendu ; sans fichier
    // (Nouveau), rien n'est tenu. deverrouillerFichiers() rend tout (Quitter).
    void verrouillerFichiers();
    void deverrouillerFichiers();
    // Le fichier attaché est tenu par une autre instance : il ne peut pas être
    // remplacé par un enregistrement.
    bool lectureSeule() const { return lectureSeule_; }
    // Le verrou qu'une autre instance tient sur `chemin`, quand les fichiers
    // se verrouillent ; rien s'il est libre, à nous ou périmé.
    std::optional<Verrou> verrouDAutrui(const QString &chemin) const;
    // Ce document dans ce processus.
    const Instance &instance() const { return moi_; }

    // --- Copie de récupération, écrite toutes les `delai` ms (deux minutes
    // par défaut) tant que le document est modifié ; le professeur seulement.
    void activerRecuperation(int delai = 2 * 60 * 1000);
    // Les copies laissées par des instances arrêtées ; celles qui ne se
    // vérifient pas sont mises de côté (le message le dit).
    Recuperations examinerRecuperations();
    // Rouvre la copie : le document appartient à son fichier d'origine et reste
    // à enregistrer ; la copie devient la nôtre. En cas de refus, elle est mise
    // de côté et le message le dit.
    CompteRendu recuperer(const CopieRecuperation &copie, Acces acces = Acces::Ecriture);
    QString mettreRecuperationDeCote(const CopieRecuperation &copie);
    // Une fin propre, ou un document abandonné : plus de copie (seulement
    // celles que ce document a écrites ou reprises).
    void terminerRecuperation();

    // --- Réglages de l'utilisateur.
    void lireReglages();
    CompteRendu ecrireReglages();

signals:
    // L'état « modifié » a changé.
    void modifieChange(bool modifie);
    // Un pas a été fait, annulé ou rétabli : ce qu'il touche.
    void documentChange(Modification::Parties parties);
    // Le document entier a été remplacé ou transformé.
    void documentRemplace();
    // Ce qu'on peut annuler ou rétablir a changé.
    void historiqueChange();
    // Le fichier attaché a changé (ou il est passé en lecture seule, ou l'a quittée).
    void fichierChange();
    // Un autre référentiel (ou le même, relu) est en place : ses domaines et
    // le programme choisi se montrent à nouveau.
    void referentielChange();
    // La copie de récupération n'a pas pu être écrite (disque plein) : dit une
    // fois, puis seulement après une copie réussie suivie d'un nouvel échec.
    void recuperationImpossible(const QString &message);

private:
    // Après tout changement de l'historique : les signaux qui en découlent.
    void annoncer(bool etaitModifie);
    // Un nouveau document : historique vide, fichier `chemin`. Rend ce qu'il
    // faut dire quand le fichier n'a pu être ouvert qu'en lecture seule.
    QString nouveauDepart(const QString &chemin, bool modifie, Acces acces = Acces::Ecriture);
    // Le verrou suit le fichier attaché `chemin` ; rend la remarque de nouveauDepart.
    QString suivreVerrou(const QString &chemin, Acces acces);
    void rendreVerrou();
    // Le référentiel que nomme un fichier lu ; ce qu'il y a à en dire s'ajoute à `cr`.
    void adopterReferentiel(const QString &nom, CompteRendu &cr);
    void lancerRecuperation();
    void avancerRecuperation();

    Compet c_;
    Historique historique_;
    // Taille et date du fichier attaché à sa lecture ou à son enregistrement.
    EtatFichier etatConnu_;
    QTimer *minuterie_ = nullptr;
    std::unique_ptr<ContenuProgressif> recuperationEnCours_;
    // Ce document dans ce processus : il signe son verrou et ses copies.
    Instance moi_;
    bool verrous_ = false;
    // Le fichier dont on tient le verrou (vide : aucun).
    QString verrouille_;
    bool lectureSeule_ = false;
    // La copie que ce document a écrite, et celle qu'il a rouverte (d'une
    // instance arrêtée), qu'il efface dès que la sienne la remplace.
    QString copieEcrite_;
    QString adoptee_;
    QString jetonAdoptee_;
    bool echecSignale_ = false;
};
