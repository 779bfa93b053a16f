#pragma once

#include "model/compet.h"
#include "model/encodage.h"

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

// Lecture et écriture brutes des fichiers texte du programme, avec les messages
// d'erreur en français. Les formats (référentiel, fichier global, listes) se
// construisent au-dessus.

inline constexpr qint64 TailleMaxFichier = 64LL * 1024 * 1024;
inline constexpr qsizetype LongueurMaxLigne = 1024 * 1024;

// Nom à montrer à l'utilisateur pour un chemin.
QString NomAffiche(const QString &chemin);

// Lit tout le fichier dans `octets`. Refuse, avec un message : fichier absent
// (`introuvable`), dossier, fichier illisible, trop volumineux, binaire.
CompteRendu LireOctets(const QString &chemin, QByteArray &octets);
// Les octets tels quels, sans rien vérifier de leur contenu (pour une copie).
CompteRendu LireOctetsBruts(const QString &chemin, QByteArray &octets);

// Ce que LireOctets vérifie d'octets déjà lus (taille, texte UTF-16 ramené en
// UTF-8, octets nuls) ; `chemin` ne sert qu'aux messages.
CompteRendu VerifierTexte(const QString &chemin, QByteArray &octets);

// Découpe en lignes (CR LF, LF ou CR seul) ; le BOM éventuel est sauté.
// Refuse une ligne de plus de LongueurMaxLigne octets.
CompteRendu DecouperLignes(const QString &chemin, QByteArrayView octets,
                           std::vector<QByteArrayView> &lignes);

// Un fichier texte lu en entier : ses octets, ses lignes (vues sur les octets)
// et son encodage.
struct FichierLu
{
    QByteArray octets;
    std::vector<QByteArrayView> lignes;
    Encodage encodage = Encodage::Windows1252;
};

// LireOctets, puis DecouperLignes, puis DetecterEncodage.
CompteRendu LireLignes(const QString &chemin, FichierLu &lu);
// La même chose sur des octets déjà en mémoire (le contenu d'une copie de
// récupération) ; `nom` ne sert qu'aux messages.
CompteRendu LireLignesDe(const QString &nom, QByteArray octets, FichierLu &lu);

// Ôte les blancs de fin (les blancs seulement, pas les tabulations qui séparent des champs).
QByteArrayView SansBlancsFin(QByteArrayView ligne);
QByteArrayView SansBlancs(QByteArrayView ligne);

// Écrit `contenu` par un fichier temporaire remplacé d'un coup : une erreur
// laisse l'ancien fichier intact.
//
// `Immediate` (QSaveFile) attend que le disque confirme chaque fichier.
// `Differee` fait de même (un temporaire caché dans le dossier, vérifié puis
// renommé) sans attendre le disque à chaque fichier : pour écrire des milliers
// de fichiers d'un coup, à condition d'appeler ensuite SynchroniserDisque,
// qui attend le disque une seule fois pour tous.
// Un fichier qui est un lien symbolique est refusé, avec un message : on
// n'écrit jamais à travers un lien (l'écriture différée, elle, remplace le
// lien lui-même par le fichier).
enum class Synchronisation { Immediate, Differee };
CompteRendu EcrireFichierTexte(const QString &chemin, const QByteArray &contenu,
                               Synchronisation synchronisation = Synchronisation::Immediate);

// Ôte de `dossier` les temporaires d'écritures différées dont le programme
// s'est arrêté sans les finir.
void NettoyerTemporairesAbandonnes(const QString &dossier);

// Attend que le système de fichiers qui porte `dossier` ait écrit sur le
// disque tout ce qu'il garde en mémoire ; un échec (disque retiré, erreur
// d'écriture) est rapporté.
CompteRendu SynchroniserDisque(const QString &dossier);

// Vrai quand la partie nom du chemin commence par « . » : ni lu ni écrit.
bool NomFichierInutilisable(const QString &chemin);
