#pragma once

// Ce que voient les lecteurs d'écran (Orca, par le bus d'accessibilité) :
// les fenêtres du programme sont des fenêtres ou des boîtes de dialogue, et
// la grille des compétences est un tableau dont chaque case dit son élève, sa
// compétence et son état, et se coche par l'action « basculer » comme par un
// clic. À appeler une fois, avant d'ouvrir la première fenêtre.
void InstallerAccessibilite();
