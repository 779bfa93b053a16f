#include "pages/geometrie.h"

#include "pages/imprimantes.h"
#include "pages/operations.h"

#include <algorithm>
#include <cmath>

namespace {

// La zone d'impression commence à 1 cm du papier, ou, quand rien ne peut se
// dessiner si près du bord, un trait plus loin que lui (le cadre de la zone
// déborde d'un demi-trait).
void PlacerZone(GeometriePage &g)
{
    const double gauche = std::max(TwipsParCentimetre, g.BordX + EpaisseurTrait);
    const double haut = std::max(TwipsParCentimetre, g.BordY + EpaisseurTrait);
    g.MargeGauche = g.MargeDroite = gauche - g.DecalageX;
    g.MargeHaut = g.MargeBas = haut - g.DecalageY;
    g.LargeurImpression = g.LargeurPapier - 2.0 * gauche;
    g.HauteurImpression = g.HauteurPapier - 2.0 * haut;
}

} // namespace

QPageSize PapierDeLaLangue(const QLocale &langue)
{
    return QPageSize(langue.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}

GeometriePage GeometrieDuPapier(const QPageSize &papier)
{
    // En millimètres, comme le papier d'une imprimante.
    const QSizeF mm = papier.size(QPageSize::Millimeter);
    GeometriePage g;
    g.LargeurPapier = int(std::lround(std::max(mm.width(), mm.height()) * TwipsParMm));
    g.HauteurPapier = int(std::lround(std::min(mm.width(), mm.height()) * TwipsParMm));
    g.DecalageX = g.DecalageY = 0;
    g.BordX = g.BordY = BordSur;
    PlacerZone(g);
    return g;
}

GeometriePage GeometrieSansImprimante()
{
    return GeometrieDuPapier(PapierDeLaLangue());
}

GeometriePage CalculerGeometrie(double largeurMm, double hauteurMm, double largeurPapier, double hauteurPapier,
                                const QMarginsF &margesMm)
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
    // Les bords du papier tournent avec lui ; le plus large des deux côtés
    // d'un axe vaut pour les deux (le sens du quart de tour importe peu).
    const double margeLargeur = std::max(margesMm.left(), margesMm.right()) * TwipsParMm;
    const double margeHauteur = std::max(margesMm.top(), margesMm.bottom()) * TwipsParMm;
    g.BordX = std::max({BordSur, g.DecalageX, paysage ? margeLargeur : margeHauteur});
    g.BordY = std::max({BordSur, g.DecalageY, paysage ? margeHauteur : margeLargeur});
    PlacerZone(g);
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
    e.Geometrie = CalculerGeometrie(infos.largeurMm, infos.hauteurMm, largeur, hauteur, infos.margesMm);
}

PlacePied PlacerPied(const GeometriePage &g, double hauteurTexte)
{
    PlacePied pied;
    const double H = g.HauteurImpression;
    pied.y = std::min(H + 0.2 * hauteurTexte, g.zoneSure().bottom() - hauteurTexte);
    pied.basContenu = std::min(H, pied.y - 0.2 * hauteurTexte);
    return pied;
}
