#pragma once

#include "compet.h"

#include <QByteArray>

// Fichier global : une première ligne portant le nom du référentiel, puis une
// ligne par élève, champs séparés par « ; », en Windows-1252 et CR LF :
//   Collège;Code;Ville;AnnéeScolaire;DateSaisie;Classe;Nom;Prénom;DateNaissance; n
//   ;C1;Acquis;DateAcquis;Maîtrise ... ;Cn;...;NomProf;DisciplineProf;NomPrincipal;DatePrincipal
// Un fichier-élève est la ligne d'un seul élève, sans la première ligne.

// Écrit le document entier. Ne fait rien (échec sans message) tant que
// EcritureAutorisee est baissé ; refuse un nom de fichier commençant par « . ».
// Un « ; », une tabulation ou un saut de ligne dans une valeur décalerait les
// champs à la relecture : ils sont remplacés et le compte rendu le signale.
CompteRendu EcrireFichierGlobal(Compet &c, const QString &chemin);

// Remplace le document par le contenu du fichier et lève FichierCharge.
// En cas d'échec le document n'est pas touché. Les lignes incomplètes sont
// ignorées et comptées dans le message.
CompteRendu ChargerFichierGlobal(Compet &c, const QString &chemin);

// Écrit la ligne de l'élève de la session (ClasseSession, NomSession).
// Sans élève correspondant, n'écrit rien et le signale.
CompteRendu EcrireFichierEleve(Compet &c, const QString &chemin);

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
