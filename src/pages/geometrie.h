#pragma once

#include "etatimpression.h"

// Géométrie sans imprimante : papier de 16000 × 11000, marges de 360,
// zone d'impression de 15280 × 10280.
GeometriePage GeometrieSansImprimante();

// Géométrie d'une imprimante dont la zone marquable mesure `largeurMm` ×
// `hauteurMm` dans son orientation d'origine, le papier étant mis en paysage
// (`largeurPapier` × `hauteurPapier` twips). Les décalages sont pris sur les
// mesures échangées quand l'imprimante était en portrait. Le contenu commence
// à 1 cm des bords du papier.
GeometriePage CalculerGeometrie(double largeurMm, double hauteurMm, double largeurPapier, double hauteurPapier);

// Remplit la géométrie de l'état d'après son imprimante, toujours en paysage ;
// sans imprimante, la géométrie de repli.
void PreparerPage(EtatImpression &e);
