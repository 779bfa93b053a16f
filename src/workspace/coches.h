#pragma once

#include <QPixmap>
#include <QSize>

// Les deux images de case de la grille : imgChkT (cochée) et imgChkF (vide).
// Leur taille fixe les unités de la grille (largeur des colonnes « Maît. »,
// hauteur des lignes d'élèves).

// Taille logique des deux images.
QSize TailleCoche();

// L'image, dessinée pour le rapport de pixels de l'écran (nette en 2x).
QPixmap ImageCoche(bool cochee, qreal rapportPixels);
