#pragma once

#include <QString>

#include <functional>

// Recherche des fichiers-élèves dans une arborescence, sans fenêtre : la
// fenêtre de fusion y branche ses listes et son bouton d'annulation.

enum class FinRecherche {
    Terminee,    // tout l'arbre a été parcouru
    Annulee,     // `annuler` a rendu vrai
    Interrompue  // `fichierTrouve` a rendu faux (liste pleine)
};

// Parcourt l'arbre de `racine` en profondeur : pour chaque dossier, d'abord
// chacun de ses sous-dossiers en entier, puis ses fichiers dont le nom répond
// au motif (« *.b2i » ; plusieurs motifs séparés par « ; » ; majuscules et
// minuscules confondues ; motif vide : tous les fichiers). Dossiers et
// fichiers sont pris dans l'ordre de leurs noms, sans distinguer les
// majuscules. `fichierTrouve` reçoit le chemin de chaque fichier.
//
// `annuler` est appelé avant l'ouverture de chaque dossier, racine comprise :
// la fenêtre y traite ses événements et y dit si l'utilisateur a annulé.
//
// Les liens symboliques ne sont pas suivis (un lien vers un dossier parent
// ferait tourner la recherche sans fin), ni les fichiers et dossiers cachés
// (nom commençant par « . »). Un dossier illisible est sauté.
FinRecherche ChercherFichiers(const QString &racine, const QString &motif, const std::function<bool()> &annuler,
                              const std::function<bool(const QString &chemin)> &fichierTrouve);

// Vrai quand le nom de fichier répond au motif (mêmes règles que la recherche).
bool NomRepondAuMotif(const QString &nomFichier, const QString &motif);
