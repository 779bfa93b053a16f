#pragma once

#include "model/compet.h"

// Les fichiers « à côté du programme » (référentiels, listes d'exemple) se
// cherchent à côté de l'exécutable, puis dans le dossier de données installé.

// Remplit RepProgramme et RepInstallation pour le programme en cours.
void InitialiserRepertoires(Programme &p);

// Chemin du premier fichier `nom` trouvé ; à défaut, le chemin à côté de l'exécutable.
QString CheminFichierProgramme(const Programme &p, const QString &nom);

// Texte de version du programme (« Version 1.0.0 du 12/12/2026 ») : numéro de
// project() dans CMake, date de révision du dernier commit.
QString DescriptionProgramme();
