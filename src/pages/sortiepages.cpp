/*
 * Turns an impression job into output. OrdreImpression lists the page numbers copy after copy.
 * DessinerTravail asks the factory for each page only when that page is drawn, and paints it
 * offset to the print zone. The PDF and printer functions set up their device, call
 * DessinerTravail, and report the outcome as a CompteRendu.
 */
#include "pages/sortiepages.h"

#include "pages/imprimantes.h"
#include "pages/peintre.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>

QList<int> OrdreImpression(int debut, int fin, int copies)
{
    QList<int> ordre;
    if (debut > fin || copies < 1)
        return ordre;
    // Pages 2 to 3 in two copies reserve 4 entries and give 2, 3, 2, 3.
    ordre.reserve(qsizetype(fin - debut + 1) * copies);
    for (int copie = 1; copie <= copies; ++copie)
        for (int p = debut; p <= fin; ++p)
            ordre.append(p);
    return ordre;
}

bool DessinerTravail(QPagedPaintDevice &sortie, const TravailImpression &travail)
{
    // An empty order returns success without starting a painter, so no blank sheet is emitted.
    if (travail.ordre.isEmpty())
        return true;
    QPainter p;
    if (!p.begin(&sortie))
        return false;
    // Device dots per inch over 1440 twips per inch: at 300 dpi, a twip is about 0.208 pixel.
    const double pixelsParTwip = sortie.logicalDpiX() / 1440.0;
    bool premiere = true;
    for (int page : travail.ordre) {
        // The device starts on its first sheet, so a new page is requested only between pages. On
        // refusal the painter is ended before returning false.
        if (!premiere && !sortie.newPage()) {
            p.end();
            return false;
        }
        premiere = false;
        const PageDessin dessin = travail.fabrique(page);
        p.save();
        // DessinerPage expects its origin at the zone's top-left corner. save/restore keeps the
        // translations from piling up across pages.
        p.translate(travail.geometrie.gaucheZone() * pixelsParTwip, travail.geometrie.hautZone() * pixelsParTwip);
        DessinerPage(p, dessin, pixelsParTwip);
        p.restore();
    }
    return p.end();
}

CompteRendu EnregistrerTravailPdf(const QString &chemin, const TravailImpression &travail)
{
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        return CompteRendu::echec(fichier.errorString());
    {
        QPdfWriter pdf(&fichier);
        const GeometriePage &g = travail.geometrie;
        // Le papier de la géométrie, en points : le PDF montre la page de
        // l'écran. Un papier connu (A4, Letter) à quelques points près prend
        // ses mesures exactes et son nom.
        const QSizeF portrait(std::min(g.LargeurPapier, g.HauteurPapier) / TwipsParPoint,
                              std::max(g.LargeurPapier, g.HauteurPapier) / TwipsParPoint);
        // Paysage, sauf une géométrie tournée en portrait (tableau croisé).
        const auto orientation = g.LargeurPapier < g.HauteurPapier ? QPageLayout::Portrait : QPageLayout::Landscape;
        // Zero margins make device coordinates paper coordinates, which the translation to
        // gaucheZone/hautZone assumes.
        pdf.setPageLayout(QPageLayout(QPageSize(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch),
                                      orientation, QMarginsF(0, 0, 0, 0)));
        pdf.setTitle(travail.titre);
        pdf.setCreator(QStringLiteral("Tessera"));
        if (!DessinerTravail(pdf, travail)) {
            // Discards the temporary file, so any existing file at chemin stays as it was.
            fichier.cancelWriting();
            return CompteRendu::echec(QStringLiteral("la mise en page du PDF a échoué"));
        }
    }
    if (!fichier.commit())
        return CompteRendu::echec(fichier.errorString());
    return CompteRendu{};
}

CompteRendu ImprimerTravail(const EtatImpression &etat, const TravailImpression &travail)
{
    std::unique_ptr<QPrinter> imprimante = CreerImprimante(etat, travail.titre);
    if (!imprimante || !imprimante->isValid())
        return CompteRendu::echec(QStringLiteral("imprimante introuvable"));
    // Only portrait is forced; otherwise the orientation the printer was created with is kept.
    if (travail.geometrie.LargeurPapier < travail.geometrie.HauteurPapier)
        imprimante->setPageOrientation(QPageLayout::Portrait);
    // The printer state is checked as well, since the printer can fall into error without refusing
    // a page.
    if (!DessinerTravail(*imprimante, travail) || imprimante->printerState() == QPrinter::Error)
        return CompteRendu::echec(QStringLiteral("l'imprimante a refusé le document"));
    return CompteRendu{};
}
