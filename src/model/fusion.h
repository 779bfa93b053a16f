#pragma once

#include "model/compet.h"

#include <QList>
#include <QStringList>

#include <functional>

// Fusion des fichiers-élèves dans le document : chaque élève y retrouve les
// coches qu'il a posées dans sa session, et un élève absent du document y est
// ajouté.

struct OptionsFusion
{
    // Ne prendre que les élèves déjà dans le document : à la rentrée, les
    // fichiers de l'an dernier ne ramènent pas ceux qui sont partis.
    bool seulementPresents = false;
    // Appelé juste après qu'un fichier-élève a été mis de côté (.bak), avant
    // sa lecture : là où un enregistrement de l'élève pourrait arriver.
    std::function<void(const QString &chemin)> apresRenommage;
};

// Ce que la fusion d'un fichier a fait de son élève.
enum class SortFusion { MisAJour, Ajoute, LaisseDeCote };

// Fusionne un fichier-élève. Le fichier est lu à part, par le lecteur du
// fichier global ; sa dernière ligne d'élève compte. L'élève est cherché par
// prénom, nom et date de naissance, exactement, sans regarder la classe.
// Trouvé, il prend les coches et leurs dates du fichier ; sa classe, son
// identité et ses validations (« Maît. ») restent celles du document : un
// élève ne change jamais les validations du professeur. Absent, il est
// ajouté en fin de fiches avec la classe et les coches du fichier, sans
// validation — sauf option `seulementPresents`, qui le laisse de côté. Un
// fichier d'une autre année scolaire que le document (la rentrée) apporte
// aussi ses validations, en plus de celles du document. L'en-tête et les
// signatures du document ne changent pas (à la rentrée, les fichiers de l'an
// dernier y remettraient l'ancienne année scolaire) ; NbCompet prend celle
// du fichier quand elle est plus grande (jamais moins : un fichier plus court
// ferait perdre à la prochaine écriture les dernières compétences de tous les
// élèves). ClasseSession et NomSession désignent l'élève fusionné.
// Refus, avec un message et sans toucher au document : fichier illisible ou
// sans ligne d'élève, nom commençant par « . », élève nouveau alors que le
// document compte déjà MaxEleves élèves.
CompteRendu FusionnerFichierEleve(Compet &c, const QString &chemin, const OptionsFusion &options = {},
                                  SortFusion *sort = nullptr);

struct FichierNonFusionne
{
    QString chemin;
    QString raison;  // phrase complète, qui nomme le fichier
};

struct RapportFusion
{
    // Échec : rien n'a été fait (pas de fichier global, ou sa copie de
    // sauvegarde impossible). Le message résume tout ce qui suit, à montrer
    // au professeur.
    CompteRendu compteRendu;
    QStringList fusionnes;                  // dans l'ordre de la liste
    QList<FichierNonFusionne> nonFusionnes; // le document n'en a rien reçu
    // Parmi les fusionnés : élèves mis à jour, ajoutés, et fichiers laissés
    // de côté (leur élève n'est pas dans le document, option seulementPresents).
    int misAJour = 0;
    int ajoutes = 0;
    QStringList laissesDeCote;
    // Remarques du lecteur sur les fichiers fusionnés.
    QStringList avertissements;
};

// La fusion d'une liste de fichiers-élèves dans le document du fichier global
// `fichierGlobal` : le fichier global est d'abord copié dans sa sauvegarde
// (voir CheminSauvegarde) ; puis, pour chaque fichier dans l'ordre : il
// devient d'abord sa sauvegarde (DeplacerEnSauvegarde), puis il est fusionné
// depuis elle — un enregistrement de l'élève arrivé entre-temps est un nouveau
// fichier, fusionné la fois suivante, jamais perdu. Un fichier qui ne peut
// pas être mis de côté reste en place et n'est pas fusionné ; un fichier
// refusé à la lecture reprend sa place. Les refusés sont nommés dans le
// rapport. Sont refusés aussi sans être lus : le fichier global lui-même, et
// un fichier dont la sauvegarde écraserait le fichier global, la sienne propre
// ou une sauvegarde faite plus tôt dans la même fusion.
// `progression`, s'il est donné, est appelé après chaque fichier (fichiers
// traités, nombre total) : la fenêtre peut montrer l'avancement.
RapportFusion FusionnerFichiers(Compet &c, const QString &fichierGlobal, const QStringList &chemins,
                                const std::function<void(int fait, int total)> &progression = {},
                                const OptionsFusion &options = {});

// Vrai quand l'un des fichiers-élèves lisibles est d'une autre année scolaire
// que le document : la fusion de la rentrée.
bool FichiersDUneAutreAnnee(const Document &d, const QStringList &chemins);

// Fait de `source` sa sauvegarde `cible` (même dossier) : un renommage, qui
// remplace une sauvegarde existante, vérifié (la source n'est plus là, la
// cible a sa taille) ; si le système de fichiers refuse le renommage, une
// copie vérifiée puis la suppression de la source. En cas d'échec, la source
// est encore là (sauf si seule la vérification du renommage a échoué).
CompteRendu DeplacerEnSauvegarde(const QString &source, const QString &cible);

// Copie `source` dans `cible` (par un fichier temporaire remplacé d'un coup,
// une cible existante est remplacée), puis relit la cible et la compare à la
// source, taille et octets.
CompteRendu CopierEtVerifier(const QString &source, const QString &cible);
