#pragma once

// Ce que voient les lecteurs d'écran (Orca, par le bus d'accessibilité) :
// les fenêtres du programme sont des fenêtres ou des boîtes de dialogue. À
// appeler une fois, avant d'ouvrir la première fenêtre. (La grille des
// compétences installe elle-même ce qui la présente : src/workspace/grille.cpp.)
void InstallerAccessibilite();
