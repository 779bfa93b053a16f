#pragma once

#include "model/instance.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Un fichier global, un professeur à la fois : tant qu'un fichier est attaché
// à un document du professeur, un fichier caché posé à côté de lui,
// « .~verrou.<nom du fichier># », dit qui le tient (utilisateur, ordinateur,
// processus) et depuis quand. Caché (un point devant), il ne se mêle pas aux
// fichiers du dossier ; le « # » final l'écarte de toute recherche de
// fichiers « .b2i ». Il est posé d'un coup (écrit à part puis renommé sans
// rien remplacer) : on ne lit jamais un verrou à moitié écrit.

struct Verrou
{
    Instance detenteur;
    QDateTime depuis;
};

QString CheminVerrou(const QString &fichier);

// Le verrou posé à côté de `fichier` ; rien s'il n'y en a pas ou s'il est illisible.
std::optional<Verrou> LireVerrou(const QString &fichier);

enum class EtatVerrou
{
    Libre,   // pas de verrou (ou un verrou illisible)
    ANous,   // posé par `moi`
    Perime,  // posé sur cet ordinateur par une instance arrêtée
    Tenu,    // tenu par une autre instance en marche, ou par un autre ordinateur
};

EtatVerrou EtudierVerrou(const QString &fichier, const Instance &moi, Verrou *verrou = nullptr);

enum class PriseVerrou
{
    Pris,        // posé (ou repris d'une instance arrêtée de cet ordinateur)
    Impossible,  // le dossier n'accepte pas de nouveau fichier (lecture seule) : rien n'est posé
    Tenu,        // une autre instance le tient (voir `tenu`)
};

// Pose le verrou de `fichier` pour `moi`. Un verrou périmé de cet ordinateur
// est repris sans rien demander ; celui d'un autre ordinateur ne l'est jamais.
PriseVerrou PrendreVerrou(const QString &fichier, const Instance &moi, Verrou *tenu = nullptr);

// Ôte le verrou de `fichier`, s'il est toujours à `moi`.
void RendreVerrou(const QString &fichier, const Instance &moi);

// « par Marie Durand (mdurand) sur l'ordinateur « salle-3 » depuis le
// 12/12/2026 à 10:05 », ou « par vous, dans une autre fenêtre de Tessera... »
// quand c'est `moi` sur le même ordinateur.
QString DescriptionVerrou(const Verrou &verrou, const Instance &moi);
