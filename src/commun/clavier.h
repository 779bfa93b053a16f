#pragma once

// Entrée (et Entrée du pavé numérique) actionne le bouton qui a le focus, dans
// toutes les fenêtres, comme Espace : Qt ne la donne qu'au bouton par défaut
// d'une boîte de dialogue. À appeler une fois, l'application construite.
void InstallerToucheEntree();
