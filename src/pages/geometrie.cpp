#include "geometrie.h"

#include "imprimantes.h"

#include <algorithm>
#include <cmath>

GeometriePage GeometrieSansImprimante()
{
    return GeometriePage{};
}

GeometriePage CalculerGeometrie(double largeurMm, double hauteurMm, double largeurPapier, double hauteurPapier)
{
    GeometriePage g;
    g.LargeurPapier = int(std::lround(largeurPapier));
    g.HauteurPapier = int(std::lround(hauteurPapier));
    // L'imprimante qui était en portrait a vu sa zone marquable tourner avec le papier.
    const bool paysage = largeurMm >= hauteurMm;
    const double marquableX = (paysage ? largeurMm : hauteurMm) * TwipsParMm;
    const double marquableY = (paysage ? hauteurMm : largeurMm) * TwipsParMm;
    g.DecalageX = (g.LargeurPapier - marquableX) / 2.0;
    g.DecalageY = (g.HauteurPapier - marquableY) / 2.0;
    g.MargeGauche = g.MargeDroite = TwipsParCentimetre - g.DecalageX;
    g.MargeHaut = g.MargeBas = TwipsParCentimetre - g.DecalageY;
    g.LargeurImpression = g.LargeurPapier - 2.0 * (g.MargeGauche + g.DecalageX);
    g.HauteurImpression = g.HauteurPapier - 2.0 * (g.MargeHaut + g.DecalageY);
    return g;
}

void PreparerPage(EtatImpression &e)
{
    if (!e.aUneImprimante()) {
        e.Geometrie = GeometrieSansImprimante();
        return;
    }
    const InfosImprimante infos = e.source ? e.source(e.ImprimanteChoisie) : InfosImprimanteSysteme(e.ImprimanteChoisie);
    if (!infos.existe || infos.largeurMm <= 0 || infos.hauteurMm <= 0 || infos.largeurPapierMm <= 0
        || infos.hauteurPapierMm <= 0) {
        e.Geometrie = GeometrieSansImprimante();
        return;
    }
    // Toujours en paysage : le grand côté du papier en largeur.
    const double largeur = std::max(infos.largeurPapierMm, infos.hauteurPapierMm) * TwipsParMm;
    const double hauteur = std::min(infos.largeurPapierMm, infos.hauteurPapierMm) * TwipsParMm;
    e.Geometrie = CalculerGeometrie(infos.largeurMm, infos.hauteurMm, largeur, hauteur);
}
