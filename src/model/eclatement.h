#pragma once

#include "model/compet.h"

#include <QList>
#include <QStringList>

#include <functional>

// Éclatement du document en fichiers-élèves : un fichier par élève, rangé
// dans le dossier de sa classe, au format d'une ligne du fichier global.

struct EleveNonEcrit
{
    int eleve = 0;   // numéro de la fiche
    QString raison;  // ce qui l'en a empêché, à lire après le nom de l'élève
};

struct RapportEclatement
{
    // Réussi quand tous les élèves ont été écrits. Un échec peut venir avec
    // des fichiers écrits : seuls les élèves de nonEcrits manquent. Le message
    // résume tout, à montrer au professeur.
    CompteRendu compteRendu;
    QStringList fichiers;               // chemins écrits, dans l'ordre des fiches
    QList<EleveNonEcrit> nonEcrits;
    // Deux élèves dont les noms de fichier se confondent encore (après que
    // les caractères interdits sont devenus « _ ») donnent un seul fichier, le
    // second remplaçant le premier : une phrase par fichier remplacé. (Deux
    // homonymes d'une classe ont chacun le leur : voir NomFichierEleve.)
    QStringList remplaces;
};

// Écrit, pour chaque fiche dans l'ordre, dossier / classe / NomFichierEleve.
// ExtFichier (le dossier de la classe est créé s'il manque ; un fichier
// existant est remplacé). Chaque fichier est écrit d'un coup par un fichier
// temporaire ; ceux qu'un éclatement interrompu a laissés sont ôtés. Le
// document n'est pas modifié. Un dossier de classe que le disque refuse, ou
// qui est un lien symbolique, n'empêche pas d'écrire les autres élèves.
// Refus, sans rien écrire, quand `dossier` n'est pas un dossier existant.
// `progression`, s'il est donné, est appelé après chaque élève (élèves
// traités, nombre total) : chaque fichier est écrit sur le disque avant le
// suivant, ce qui demande quelques millisecondes par élève.
RapportEclatement EclaterFichierGlobal(const Compet &c, const QString &dossier,
                                       const std::function<void(int fait, int total)> &progression = {});
