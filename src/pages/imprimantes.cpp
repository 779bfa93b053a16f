/*
 * Asks the system, through Qt's printer info, what printer is available and copies the answers
 * into EtatImpression. LireImprimante sets the name and port, and LireFormatPage sets the
 * printable size in twips and its orientation. Both query through Source, which uses the
 * replacement in e.source when one is set. LireFormatPage does nothing until a printer name has
 * been stored. CreerImprimante builds a QPrinter for the stored name.
 */
#include "pages/imprimantes.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace {

// Un pilote d'affichage que l'ancien système présentait comme imprimante.
const QString FausseImprimante = QStringLiteral("Rendering Subsystem");

InfosImprimante Source(const EtatImpression &e)
{
    return e.source ? e.source(e.ImprimanteChoisie) : InfosImprimanteSysteme(e.ImprimanteChoisie);
}

} // namespace

InfosImprimante InfosImprimanteSysteme(const QString &choisie)
{
    InfosImprimante infos;
    // An empty or unknown choice falls back to the default printer; with no printer at all, existe
    // stays false.
    QPrinterInfo info = choisie.isEmpty() ? QPrinterInfo() : QPrinterInfo::printerInfo(choisie);
    if (info.isNull())
        info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return infos;
    infos.existe = true;
    infos.nom = info.printerName();
    infos.port = info.location().trimmed().isEmpty() ? info.printerName() : info.location().trimmed();
    QPrinter imprimante(info, QPrinter::HighResolution);
    QPageLayout mise = imprimante.pageLayout();
    // Ce que l'imprimante sait marquer : le papier moins ses marges minimales.
    mise.setMargins(mise.minimumMargins());
    const QRectF papier = mise.fullRect(QPageLayout::Millimeter);
    const QRectF marquable = mise.paintRect(QPageLayout::Millimeter);
    infos.largeurMm = marquable.width();
    infos.hauteurMm = marquable.height();
    infos.largeurPapierMm = papier.width();
    infos.hauteurPapierMm = papier.height();
    // Each margin is the gap between the paper edge and the printable area on that side, in mm.
    infos.margesMm = QMarginsF(marquable.left() - papier.left(), marquable.top() - papier.top(),
                               papier.right() - marquable.right(), papier.bottom() - marquable.bottom());
    return infos;
}

void LireImprimante(EtatImpression &e)
{
    const InfosImprimante infos = Source(e);
    // With no usable printer, only the name changes, so the port keeps its previous value.
    if (!infos.existe || infos.nom.isEmpty() || infos.nom == FausseImprimante) {
        e.NomImprimante = PasDImprimante;
        return;
    }
    e.NomImprimante = infos.nom;
    e.PortImprimante = infos.port;
}

void LireFormatPage(EtatImpression &e)
{
    if (!e.aUneImprimante())
        return;
    const InfosImprimante infos = Source(e);
    if (!infos.existe || infos.largeurMm <= 0 || infos.hauteurMm <= 0)
        return;
    // Example: a printable width of 277 mm gives 277 × 56.7 = 15705.9, rounded to 15706 twips.
    e.LargeurPage = int(std::lround(infos.largeurMm * TwipsParMm));
    e.HauteurPage = int(std::lround(infos.hauteurMm * TwipsParMm));
    // A square printable area counts as landscape ("Paysage").
    e.OrientationImprimante = infos.largeurMm < infos.hauteurMm ? QStringLiteral("Portrait") : QStringLiteral("Paysage");
}

std::unique_ptr<QPrinter> CreerImprimante(const EtatImpression &e, const QString &nomDocument)
{
    if (!e.aUneImprimante())
        return nullptr;
    // The printer is looked up by the stored NomImprimante, and the result is null if it is no
    // longer known.
    const QPrinterInfo info = QPrinterInfo::printerInfo(e.NomImprimante);
    if (info.isNull())
        return nullptr;
    auto imprimante = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    // Le papier entier est adressable : la page place elle-même sa zone
    // d'impression à 1 cm des bords.
    imprimante->setFullPage(true);
    imprimante->setPageOrientation(QPageLayout::Landscape);
    imprimante->setDocName(nomDocument);
    // The copy count is set to one here, whatever NbCopies holds.
    imprimante->setCopyCount(1);
    return imprimante;
}
