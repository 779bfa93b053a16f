#pragma once

#include "model/compet.h"

// Les fichiers « à côté du programme » (référentiels, listes d'exemple) se
// cherchent à côté de l'exécutable, puis dans le dossier de données installé.

// Remplit RepProgramme, RepInstallation et RepUtilisateur pour le programme en cours.
void InitialiserRepertoires(Programme &p);

// Chemin du premier fichier `nom` trouvé ; à défaut, le chemin à côté de l'exécutable.
QString CheminFichierProgramme(const Programme &p, const QString &nom);

// Le dossier où l'utilisateur dépose les référentiels qu'il ajoute
// (~/.local/share/tessera) : RepUtilisateur.
QString DossierReferentielsUtilisateur();

// Les dossiers des référentiels, dans l'ordre où l'on y cherche : ceux du
// programme d'abord (un référentiel livré ne se remplace pas par un fichier
// de même nom), puis celui de l'utilisateur. Les dossiers inconnus sont omis.
QStringList DossiersReferentiels(const Programme &p);

// Chemin du référentiel `nom` dans le premier de ces dossiers qui l'a ; à
// défaut, le chemin à côté de l'exécutable.
QString CheminReferentiel(const Programme &p, const QString &nom);

// Texte de version du programme (« Version 1.0.0 du 12/12/2026 ») : numéro de
// project() dans CMake, date de révision du dernier commit.
QString DescriptionProgramme();
