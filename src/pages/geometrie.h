#pragma once

#include "pages/etatimpression.h"

#include <QLocale>
#include <QPageSize>

// Le papier des pages quand aucune imprimante ne le donne : Letter là où la
// langue mesure en pouces (États-Unis), A4 partout ailleurs.
QPageSize PapierDeLaLangue(const QLocale &langue = QLocale());

// Géométrie d'un papier sans imprimante, en paysage : la zone d'impression
// à 1 cm des bords, comme avec une imprimante.
GeometriePage GeometrieDuPapier(const QPageSize &papier);

// Géométrie sans imprimante : le papier de la langue (A4 : 16840 × 11907
// twips), zone d'impression de 15706 × 10773.
GeometriePage GeometrieSansImprimante();

// Géométrie d'une imprimante dont la zone marquable mesure `largeurMm` ×
// `hauteurMm` dans son orientation d'origine, le papier étant mis en paysage
// (`largeurPapier` × `hauteurPapier` twips). Les décalages sont pris sur les
// mesures échangées quand l'imprimante était en portrait. Le contenu commence
// à 1 cm des bords du papier, ou au bord non imprimable quand il est plus
// large (`margesMm`, dans l'orientation d'origine ; nulles : déduites des tailles).
GeometriePage CalculerGeometrie(double largeurMm, double hauteurMm, double largeurPapier, double hauteurPapier,
                                const QMarginsF &margesMm = {});

// Remplit la géométrie de l'état d'après son imprimante, toujours en paysage ;
// sans imprimante, la géométrie du papier de la langue.
void PreparerPage(EtatImpression &e);

// Le pied de page d'une page : sous la zone d'impression, sa ligne à 0,2
// hauteur de texte du bas de la zone ; remonté quand il sortirait de la zone
// sûre, le contenu de la page s'arrêtant alors au-dessus de lui.
struct PlacePied
{
    double y = 0;           // haut de la ligne du pied
    double basContenu = 0;  // bas du contenu de la page (la zone, ou moins)
};
PlacePied PlacerPied(const GeometriePage &g, double hauteurTexte);
