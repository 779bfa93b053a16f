#pragma once

#include "model/compet.h"
#include "model/fichierglobal.h"
#include "model/instance.h"

#include <QByteArray>
#include <QDateTime>

#include <optional>

// Ce qui protège le travail d'une année : le fichier global changé par un
// autre programme (un dossier partagé du réseau), les versions précédentes
// gardées à chaque enregistrement, et la copie de récupération écrite pendant
// que le document attend d'être enregistré.

// Taille et date de modification d'un fichier, relevées à l'ouverture et à
// l'enregistrement.
struct EtatFichier
{
    qint64 taille = -1;
    QDateTime modification;

    bool estConnu() const { return taille >= 0; }
    bool operator==(const EtatFichier &autre) const = default;
};

EtatFichier LireEtatFichier(const QString &chemin);

// Vrai quand le fichier existe et n'est plus tel qu'on l'a relevé.
bool FichierChangeDepuis(const EtatFichier &connu, const QString &chemin);

// Le chemin absolu, nettoyé, qui désigne un fichier global dans les noms des
// versions et des copies de récupération.
QString CheminDesigne(const QString &chemin);

// --- Versions précédentes : dossier « sauvegardes » des données de l'utilisateur.
//
// Une version se nomme « nom-aaaa-mm-jj_hh-mm-ss-mmm-empreinte.ext » :
// l'empreinte (12 chiffres hexadécimaux du SHA-256 du chemin entier) sépare
// les versions de deux « notes.b2i » de dossiers différents ; une note cachée
// « .nom-empreinte.chemin » garde le chemin du fichier d'où elles viennent.

QString DossierSauvegardes();

// Copie le fichier qu'un enregistrement va remplacer dans `dossier` (créé
// s'il manque), puis ne garde que les `garder` plus récentes de ce fichier.
// Sans fichier à remplacer, rien à faire.
CompteRendu GarderVersionPrecedente(const QString &chemin, const QString &dossier, const QDateTime &quand,
                                    int garder = 10);

// Les versions gardées de ce fichier, de la plus récente à la plus ancienne.
QStringList VersionsGardees(const QString &chemin, const QString &dossier);

struct VersionGardee
{
    // Le fichier d'où elle vient ; vide quand il n'est pas connu (version
    // gardée par une version précédente de Tessera, note perdue).
    QString original;
    QDateTime quand;
};

// Ce que le nom d'une version et sa note disent d'elle.
VersionGardee LireVersionGardee(const QString &version);

// Vrai quand `chemin` est dans le dossier des versions (`dossier`).
bool DansDossierVersions(const QString &chemin, const QString &dossier);

// --- Copie de récupération, dossier « recuperation » des données de l'utilisateur.
//
// Une copie par fichier global (« recuperation-<empreinte du chemin>.recup »),
// une par document pour un document sans fichier ; chaque copie est un seul
// fichier écrit d'un coup : un en-tête qui la décrit (fichier d'origine,
// heure, nombre d'élèves, taille et SHA-256 du contenu, instance qui l'a
// écrite), une ligne vide, puis le contenu du fichier global.

QString DossierRecuperation();

struct CopieRecuperation
{
    QString copie;     // la copie elle-même
    QString original;  // le fichier global qu'elle remplace (vide : aucun)
    QDateTime quand;   // son écriture
    int eleves = 0;
    Instance ecrivain;
    // « recuperation.b2i » et « recuperation.ini » d'une version précédente.
    bool ancienFormat = false;
};

// L'emplacement de la copie du document de `moi` attaché à `original` :
// celui du fichier, sauf quand il porte déjà la copie d'une autre instance
// (qui n'est jamais écrasée), hormis `adoptee`, la copie que `moi` a rouverte.
QString EmplacementRecuperation(const QString &dossier, const QString &original, const Instance &moi,
                                const QString &adoptee = QString());

// Écrit la copie `description.copie` : son en-tête et `contenu` (les octets
// d'un fichier global) en un seul fichier remplacé d'un coup.
CompteRendu EcrireRecuperation(const CopieRecuperation &description, const QByteArray &contenu);

// Une copie relue et vérifiée : en-tête, taille, somme de contrôle, puis le
// contenu lu comme un fichier global, qui doit compter les élèves annoncés.
struct CopieLue
{
    // Refusée : pourquoi, en quelques mots (« elle est coupée... »).
    CompteRendu compteRendu;
    CopieRecuperation copie;  // ce que dit l'en-tête, quand il se lit
    bool enTeteLu = false;
    QByteArray contenu;
    LectureGlobale lecture;
};

CopieLue LireRecuperation(const QString &chemin);

// Vrai quand l'instance qui a écrit la copie tourne encore : sur cet
// ordinateur, son processus ; sur un autre, elle tient encore le verrou du
// fichier d'origine.
bool EcrivainEnMarche(const CopieRecuperation &copie);

struct Recuperations
{
    // Les copies à proposer, d'abord celle de `prefere`, puis de la plus
    // récente à la plus ancienne.
    QList<CopieRecuperation> aProposer;
    // Les copies qui ne se vérifient pas, mises de côté : ce qu'il faut en dire.
    QString message;
};

// Les copies laissées par des instances arrêtées, quand elles diffèrent de
// leur fichier sur le disque (ou qu'il n'existe plus). Une copie égale à son
// fichier n'a rien à rendre et s'efface ; une copie abîmée est mise de côté.
Recuperations ExaminerRecuperations(const QString &dossier, const QString &prefere);

// Efface la copie, si c'est bien celle de l'instance de jeton `jeton`.
void SupprimerRecuperation(const QString &chemin, const QString &jeton);

// « Non » à la proposition, ou une copie qui ne se vérifie pas : elle est
// renommée sous un nom daté, jamais effacée. Rend son nouveau chemin.
QString MettreRecuperationDeCote(const CopieRecuperation &copie);
