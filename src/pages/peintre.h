#pragma once

#include "pages/operations.h"

class QPainter;

// Le seul peintre des pages : dessine les opérations d'une page à l'écran,
// sur une imprimante ou dans un PDF. Le peintre reçu a son origine au coin
// haut gauche de la zone d'impression ; `pixelsParTwip` est l'échelle de la
// sortie (l'Echelle de l'écran × ses pixels par twip, ou la résolution de
// l'imprimante / 1440).
void DessinerPage(QPainter &p, const PageDessin &page, double pixelsParTwip);
