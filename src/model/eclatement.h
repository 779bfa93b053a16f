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
    // Deux élèves de la même classe et du même nom donnent un seul fichier, le
    // second remplaçant le premier : une phrase par fichier remplacé.
    QStringList remplaces;
};

// Écrit, pour chaque fiche dans l'ordre, dossier / classe / « Nom Prénom ».
// ExtFichier (le dossier de la classe est créé s'il manque ; un fichier
// existant est remplacé). Chaque fichier est écrit d'un coup par un fichier
// temporaire. Le document n'est pas modifié. Une classe ou un nom qui ne peut
// pas devenir un nom de dossier ou de fichier (voir CheminFichierEleve), ou
// que le disque refuse, n'empêche pas d'écrire les autres élèves. Refus, sans
// rien écrire, quand `dossier` n'est pas un dossier existant.
// `progression`, s'il est donné, est appelé après chaque élève (élèves
// traités, nombre total) : chaque fichier est écrit sur le disque avant le
// suivant, ce qui demande quelques millisecondes par élève.
RapportEclatement EclaterFichierGlobal(const Compet &c, const QString &dossier,
                                       const std::function<void(int fait, int total)> &progression = {});
