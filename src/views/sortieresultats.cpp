/*
 * Helpers shared by the result windows: they run a print job or a PDF export under a busy cursor
 * and report failures through Dialogues, set the print state's default font, and keep a two-entry
 * font combo in step with that state. Each output function takes a ready TravailImpression, and
 * EtatImpression holds the font and printer choices.
 */
#include "views/sortieresultats.h"

#include "commun/curseur.h"
#include "commun/dialogues.h"
#include "commun/dossiers.h"

#include "pages/geometrie.h"
#include "pages/imprimantes.h"

#include <QComboBox>
#include <QDir>
#include <QFont>

namespace {

const QString Titre = QStringLiteral("Tessera");

} // namespace

void ImprimerTravailSignale(QWidget *parent, Dialogues &dialogues, const EtatImpression &etat,
                            const TravailImpression &travail, const Imprimeur &imprimeur)
{
    CompteRendu cr;
    // A job with no pages is not sent.
    if (!travail.ordre.isEmpty()) {
        CurseurOccupe sablier;
        // A caller-supplied imprimeur replaces ImprimerTravail.
        cr = imprimeur ? imprimeur(etat, travail) : ImprimerTravail(etat, travail);
    }
    if (!cr)
        dialogues.message(parent, Titre, QStringLiteral("Impossible d'imprimer"), Icone::Aucune, Boutons::Ok,
                          Reponse::Ok);
}

bool EnregistrerPdfSignale(QWidget *parent, Dialogues &dialogues, const TravailImpression &travail,
                           const QString &nomPropose)
{
    // Pages run backwards when the first chosen comes after the last; the user is told and no path
    // is asked for.
    if (travail.ordre.isEmpty()) {
        dialogues.information(parent, Titre,
                              QStringLiteral("Aucune page à enregistrer : la première page choisie vient après "
                                             "la dernière."));
        return false;
    }
    const QString chemin =
        dialogues.fichierAEnregistrer(parent, QStringLiteral("Enregistrer en PDF"), DossierPropose(QString()),
                                      nomPropose, QStringLiteral("Document PDF (*.pdf)"), QStringLiteral("pdf"));
    // Cancelling the save dialog returns false with no message.
    if (chemin.isEmpty())
        return false;
    CompteRendu cr;
    {
        CurseurOccupe sablier;
        cr = EnregistrerTravailPdf(chemin, travail);
    }
    if (!cr)
        dialogues.information(parent, Titre,
                              QStringLiteral("Le fichier PDF « %1 » n'a pas pu être écrit : %2. "
                                             "Choisissez un autre dossier ou un autre nom.")
                                  .arg(QDir::toNativeSeparators(chemin), cr.message),
                              Icone::Critique);
    return bool(cr);
}

void PreparerEtatResultats(EtatImpression &etat)
{
    LireImprimante(etat);
    PreparerPage(etat);
    // Arial is used only when no font is set; size and style are always reset to 10 pt plain.
    if (etat.NomPolice.isEmpty())
        etat.NomPolice = QStringLiteral("Arial");
    etat.TaillePolice = 10;
    etat.PoliceGras = false;
    etat.PoliceItalique = false;
}

void RemplirListePolices(QComboBox *liste, const EtatImpression &etat)
{
    liste->clear();
    // The first entry shows the font when a printer exists, otherwise the printer field, and the
    // list is then disabled.
    liste->addItem(u' ' + (etat.aUneImprimante() ? etat.NomPolice : etat.NomImprimante));
    liste->addItem(QStringLiteral(" Autre police"));
    liste->setCurrentIndex(0);
    liste->setEnabled(etat.aUneImprimante());
}

bool ChoisirPoliceResultats(QWidget *parent, Dialogues &dialogues, EtatImpression &etat, QComboBox *liste,
                            const QString &titre)
{
    QFont initiale(etat.NomPolice);
    initiale.setPointSizeF(etat.TaillePolice);
    initiale.setBold(etat.PoliceGras);
    initiale.setItalic(etat.PoliceItalique);
    const std::optional<QFont> choisie = dialogues.choisirPolice(parent, titre, initiale);
    if (choisie) {
        etat.NomPolice = choisie->family();
        etat.PoliceGras = choisie->bold();
        // A font with no point size falls back to 10.
        etat.TaillePolice = choisie->pointSizeF() > 0 ? choisie->pointSizeF() : 10;
        etat.PoliceItalique = choisie->italic();
        liste->clear();
        liste->addItem(u' ' + etat.NomPolice);
        liste->addItem(QStringLiteral(" Autre Police"));
    }
    // Index 0 is restored even on cancel, so "Autre police" never stays selected.
    liste->setCurrentIndex(0);
    return choisie.has_value();
}
