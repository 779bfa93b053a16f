#pragma once

#include "model/compet.h"

#include <QByteArray>

// Fichier global : une première ligne portant le nom du référentiel, puis une
// ligne par élève, champs séparés par « ; », en Windows-1252 et CR LF :
//   Collège;Code;Ville;AnnéeScolaire;DateSaisie;Classe;Nom;Prénom;DateNaissance; n
//   ;C1;Acquis;DateAcquis;Maîtrise ... ;Cn;...;NomProf;DisciplineProf;NomPrincipal;DatePrincipal
// Un fichier-élève est la ligne d'un seul élève, sans la première ligne.

// Écrit le document entier ; refuse un nom de fichier commençant par « . ».
// Un « ; », une tabulation ou un saut de ligne dans une valeur décalerait les
// champs à la relecture : ils sont remplacés et le compte rendu le signale.
CompteRendu EcrireFichierGlobal(const Compet &c, const QString &chemin);

// Ce qu'une lecture du fichier global rend : un document complet, ou rien
// (compte rendu en échec).
struct LectureGlobale
{
    CompteRendu compteRendu;
    Document document;
    // Le référentiel que nomme la première ligne (vide : elle n'en nomme pas).
    QString fichierCompet;
    // Le plus grand nombre de groupes de compétences d'une ligne.
    int nbCompet = 0;
};

// Lit le fichier, sans rien toucher d'autre. Les lignes incomplètes sont
// ignorées et comptées dans le message (issue Partiel).
LectureGlobale LireFichierGlobal(const QString &chemin);
// La même lecture sur le contenu d'un fichier global déjà en mémoire (une
// copie de récupération) ; `nom` ne sert qu'aux messages.
LectureGlobale LireContenuGlobal(const QString &nom, QByteArray octets);

// Met en place une lecture réussie : le document, le référentiel nommé, le
// nombre de compétences (jamais sous celui du référentiel : aucune ne se
// perd à la prochaine écriture) et les compteurs des élèves. Rend le compte
// rendu de la lecture, qui dit aussi quand le fichier porte plus de groupes
// que le référentiel n'a de compétences (gardés, mais hors des comptes).
CompteRendu AppliquerLecture(Compet &c, LectureGlobale lecture);

// Lit puis, en cas de réussite seulement, met en place.
CompteRendu ChargerFichierGlobal(Compet &c, const QString &chemin);

// Écrit la ligne de l'élève `eleve` (1..NbEleves) : celui que la session
// désigne par sa classe, son nom et sa date de naissance, même quand un
// homonyme le précède.
CompteRendu EcrireFichierEleve(const Compet &c, int eleve, const QString &chemin);

// Le contenu d'un fichier global bâti par morceaux : la copie de récupération
// s'écrit ainsi sans jamais bloquer la fenêtre plus d'une image, quelques
// centaines d'élèves à la fois. Le document ne doit pas changer entre deux
// morceaux (sinon, on recommence).
class ContenuProgressif;

// Construit les lignes d'élèves du format commun aux fichiers global et élève.
class EcrivainLignes
{
public:
    explicit EcrivainLignes(const Compet &c);
    void ajouterLigne(QByteArray &dest, const Eleve &e);
    void ajouterTexte(QByteArray &dest, const QString &valeur);
    // Écrit `valeur` en p (valeur.size() octets) et avance p.
    void ecrireValeur(char *&p, const QString &valeur);
    void ecrireResultat(char *&p, const Resultats &colonne, int j);
    // Message sur les valeurs corrigées ; vide quand tout était propre.
    QString rapport() const;

private:
    QByteArray enTete_;
    QByteArray signature_;
    QByteArray compte_;
    int nbCompet_ = 0;
    int valeursCorrigees_ = 0;
    bool perte_ = false;
};

class ContenuProgressif
{
public:
    explicit ContenuProgressif(const Compet &c);
    // Ajoute au plus `nb` élèves ; vrai quand tout le document est écrit.
    bool avancer(const Compet &c, int nb);
    const QByteArray &contenu() const { return contenu_; }

private:
    EcrivainLignes ecrivain_;
    QByteArray contenu_;
    int suivant_ = 1;
};
