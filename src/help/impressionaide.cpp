/*
 * Prints the help text in landscape on a paged device. It reads the page layout, removes the
 * margins, cuts the text into pages with PagesAide and draws them in order through
 * DessinerTravail.
 */
#include "help/impressionaide.h"

#include "pages/sortiepages.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPrinter>

bool ImprimerAide(QPagedPaintDevice &sortie, const QString &texte)
{
    sortie.setPageOrientation(QPageLayout::Landscape);
    // Le papier entier est adressable : la page place elle-même sa zone.
    auto *imprimante = dynamic_cast<QPrinter *>(&sortie);
    if (imprimante)
        imprimante->setFullPage(true);
    // The layout is read before the margins are zeroed, so the help geometry keeps the original
    // margins.
    const QPageLayout mise = sortie.pageLayout();
    sortie.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);

    Mesureur m;
    const GeometriePage g = GeometrieAide(mise);
    const QList<PageDessin> pages = PagesAide(texte, g, m);
    TravailImpression travail;
    travail.geometrie = g;
    travail.ordre = OrdreImpression(1, int(pages.size()), 1);
    travail.fabrique = [&pages](int page) { return pages.value(page - 1); };
    if (!DessinerTravail(sortie, travail))
        return false;
    if (imprimante)
        return imprimante->printerState() != QPrinter::Error;
    return true;
}
