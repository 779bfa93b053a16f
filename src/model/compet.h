#pragma once

#include "model/resultats.h"
#include "model/tableau.h"

#include <QList>
#include <QString>
#include <QStringList>

// Bornes des nombres d'élèves, de compétences et de lignes : au-delà, on
// refuse avec un message, on ne tronque jamais.
inline constexpr int MaxEleves = 2000;
inline constexpr int MaxCompet = 200;
inline constexpr int MaxDomaines = 100;
inline constexpr int MaxLignesLivret = 200;
// Longueur d'une valeur (nom, classe, date, en-tête, signature). Les vraies
// valeurs en sont loin ; une valeur plus longue vient d'un fichier abîmé, et
// des noms d'un million de caractères figeraient chaque fenêtre qui les
// montre : elle est coupée à la lecture, et le compte rendu le dit.
inline constexpr int MaxLongueurValeur = 250;

// Séparateur des fichiers global et élève, et guillemet ôté des champs lus.
inline constexpr QChar Separateur = u';';
inline constexpr QChar Guillemet = u'"';

// Valeur d'un résultat acquis ou validé ; toute autre valeur vaut « non ».
inline const QString Oui = QStringLiteral("Oui");

// Vrai quand un résultat est posé : exactement « Oui ».
inline bool EstOui(const QString &valeur)
{
    // Les valeurs lues partagent la chaîne Oui : la comparaison d'adresses suffit souvent.
    return valeur.size() == 3 && (valeur.constData() == Oui.constData() || valeur == Oui);
}

// Ce que rend une lecture ou une écriture : son issue, et un message en
// français pour l'utilisateur quand quelque chose a été refusé ou ignoré
// (le message peut accompagner une réussite : lignes ignorées, valeurs corrigées).
struct CompteRendu
{
    enum class Issue
    {
        Reussi,       // tout a été lu ou écrit
        Partiel,      // lu, mais des lignes ou des valeurs ont été laissées (le message les dit)
        Annule,       // l'utilisateur a renoncé : rien n'a changé, rien à dire
        Introuvable,  // le fichier n'existe pas : l'appelant peut proposer de le créer
        Refuse,       // illisible, abîmé, hors des bornes : rien n'a changé
    };
    Issue issue = Issue::Reussi;
    QString message;

    static CompteRendu echec(QString texte, Issue issue = Issue::Refuse)
    {
        return CompteRendu{issue, std::move(texte)};
    }
    static CompteRendu partiel(QString texte)
    {
        return CompteRendu{texte.isEmpty() ? Issue::Reussi : Issue::Partiel, std::move(texte)};
    }
    bool reussi() const { return issue == Issue::Reussi || issue == Issue::Partiel; }
    bool introuvable() const { return issue == Issue::Introuvable; }
    explicit operator bool() const { return reussi(); }
};

struct Eleve
{
    QString Classe;
    QString Nom;
    QString Prenom;
    QString DateNaissance;
    // Résultats par compétence 1..MaxCompet.
    Resultats Acquis{MaxCompet};
    Resultats DateAcquis{MaxCompet};
    Resultats Maitrise{MaxCompet};
    // Compteurs dérivés (compétences numérotées seulement), voir CalculerBilan.
    int NbAcquis = 0;
    int NbMaitrise = 0;
    float TauxAcquis = 0.0f;
    float TauxMaitrise = 0.0f;

    // Nom tel qu'il s'affiche partout : nom, un blanc, prénom.
    QString NomComplet() const { return Nom + u' ' + Prenom; }
};

struct Domaine
{
    QString Nom;
    int Numero = 0;
    int NbCompet = 0;
    Tableau1<QString> Compet;   // libellé de chaque compétence du domaine
    QString Comment;
    Tableau1<int> IndexCompet;  // numéro dans le référentiel (1..NbCompet)
};

// Une compétence déclarée par niveaux (« '[Niveaux] » du référentiel) : ses
// niveaux sont des compétences du référentiel, du premier au dernier. Valider
// un niveau valide ceux qui le précèdent ; retirer un niveau retire ceux qui
// le suivent.
struct ChaineNiveaux
{
    QString Code;   // « 1.1 »
    QString Titre;  // « Mener une recherche et une veille d'information »
    QList<int> Niveaux;  // numéros dans le référentiel, niveau 1 en tête
};

// Le référentiel de compétences en cours.
struct Referentiel
{
    QString FichierCompet;
    QString TitreProgramme;
    QString ExtFichier = QStringLiteral("b2i");
    Tableau1<QString> NumCompet;
    Tableau1<QString> DomaineCompet;
    Tableau1<QString> TexteCompet;
    Tableau1<QString> CommentCompet;
    // Nombre de compétences : celles du référentiel, ou le nombre de groupes
    // lu dans le dernier fichier global quand il en porte davantage.
    int NbCompet = 0;
    int NbCompetNum = 0;
    Tableau1<QString> LigneLivret;
    int NbLignesLivret = 0;
    int NbLignesCol1 = 0;
    int NbLignesCol2 = 0;
    int FinCol1 = 0;
    Tableau1<Domaine> Domaines;
    int NbDomaines = 0;
    // Les compétences par niveaux, dans l'ordre du fichier ; vide pour un
    // référentiel qui n'en déclare pas (le B2i).
    QList<ChaineNiveaux> Chaines;
    // Pour chaque compétence du référentiel (1..taille) : sa chaîne (rang dans
    // Chaines à partir de 1, 0 : aucune) et son niveau dans la chaîne.
    Tableau1<int> ChaineCompet;
    Tableau1<int> NiveauCompet;
};

// Le document unique : identification de l'établissement, signatures, élèves.
struct Document
{
    QString College;
    QString Code;
    QString Ville;
    QString AnneeScolaire;
    QString DateSaisie;
    QString NomProf;
    QString DisciplineProf;
    QString NomPrincipal;
    QString DatePrincipal;
    // Eleves.taille() vaut toujours NbEleves.
    Tableau1<Eleve> Eleves;
    int NbEleves = 0;
};

// Ce qui n'est pas le document : où est le programme, le fichier demandé,
// la session ouverte, les réglages.
struct Programme
{
    // Répertoires où chercher les fichiers « à côté du programme » :
    // celui de l'exécutable, puis le dossier de données installé.
    QString RepProgramme;
    QString RepInstallation;
    // Le dossier de données de l'utilisateur (~/.local/share/tessera), où le
    // professeur dépose les référentiels qu'il ajoute.
    QString RepUtilisateur;

    // Le fichier global : celui des réglages ou de la ligne de commande avant
    // toute lecture, puis celui qui est attaché au document (vide : aucun).
    QString NomFichier;
    QString NomFichierCourt;
    // L'en-tête de l'établissement a changé depuis l'écriture des réglages.
    bool ReglagesModifies = false;

    // Session.
    bool SessionEleve = false;
    QString ClasseSession;
    QString NomSession;
    QString DateSession;
    QString FichierEleve;
    // Empreinte salée du mot de passe professeur (vide : aucun mot de passe).
    QString MotDePasse;
};

// L'état de tout le programme : le référentiel, le document, et le reste.
// Le document a un seul propriétaire, DocumentOuvert (documentouvert.h) :
// les fenêtres le lisent ici librement, et le changent par lui.
struct Compet : Referentiel, Document, Programme
{
};
