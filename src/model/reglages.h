#pragma once

#include "model/compet.h"

#include <QSettings>

// Réglages de l'utilisateur : application « Tessera », groupe « Options »
// (College, Code, Ville, AnneeScolaire, ejsm, FichierCompet, NomFichier),
// et groupe « Version ». Le mot de passe professeur n'y est jamais en clair :
// « ejsm » garde une empreinte salée.

// Le magasin des réglages (~/.config/Tessera/Tessera.conf sous Linux), dans
// notre format : toute valeur s'y relit telle qu'elle a été écrite.
QSettings MagasinReglages();

// Lit les sept clés ; une clé absente vaut le texte vide.
void LireReglages(Compet &c);

// Enregistre les réglages ; le mot de passe seulement hors session élève,
// NomFichier vide quand le fichier attaché n'a pas l'extension du programme,
// inchangé quand aucun fichier n'est attaché ou qu'aucun référentiel n'a pu
// être lu (son extension est alors inconnue).
CompteRendu EcrireReglages(Compet &c);

// Vrai quand `chemin` porte l'extension des fichiers du programme (casse
// ignorée) : seul un tel fichier se rouvre au lancement suivant.
bool EstFichierDuProgramme(const Referentiel &r, const QString &chemin);

// Enregistre tout de suite le fichier attaché (NomFichier), et lui seul,
// quand c'est un fichier du programme : après un arrêt brutal, le lancement
// suivant rouvre le fichier sur lequel on travaillait.
CompteRendu NoterFichierAttache(const Compet &c);

// Le fichier des réglages de l'utilisateur, pour le montrer (tessera --version).
QString FichierReglages();

// Efface le mot de passe enregistré, sans toucher au reste.
void EffacerMotDePasse(Programme &p);

// Empreinte d'un mot de passe (la casse est ignorée).
QString EmpreinteMotDePasse(const QString &motDePasse);

// Vrai quand `saisie` (4 caractères, casse ignorée) correspond à `enregistre`,
// empreinte ou ancien mot de passe en clair.
bool MotDePasseCorrect(const QString &enregistre, const QString &saisie);

// Vrai quand `valeur` est une empreinte et non un ancien mot de passe en clair.
bool EstEmpreinte(const QString &valeur);
