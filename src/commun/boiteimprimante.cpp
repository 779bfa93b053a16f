/*
 * Lists the system's printers and lets the user pick one in a dialog. ImprimantesDuSysteme
 * collects each printer's name, description, location, default paper and state from QPrinterInfo,
 * then moves the default printer to the front. BoiteImprimante fills its combo box from that list
 * in the same order and shows the selected entry's properties whenever the index changes. choisie
 * reads the name back by combo index, which relies on the combo and the list keeping the same
 * order.
 */
#include "commun/boiteimprimante.h"

#include "commun/nommer.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPageSize>
#include <QPrinterInfo>
#include <QPushButton>

#include <algorithm>

namespace {

// An unlisted state value gives an empty string, which montrerProprietes then leaves out.
QString EtatDe(QPrinter::PrinterState etat)
{
    switch (etat) {
    case QPrinter::Idle: return QStringLiteral("Prête");
    case QPrinter::Active: return QStringLiteral("Occupée");
    case QPrinter::Aborted: return QStringLiteral("Travail interrompu");
    case QPrinter::Error: return QStringLiteral("En erreur");
    }
    return QString();
}

} // namespace

QList<ImprimanteProposee> ImprimantesDuSysteme()
{
    QList<ImprimanteProposee> liste;
    const QString parDefaut = QPrinterInfo::defaultPrinterName();
    for (const QString &nom : QPrinterInfo::availablePrinterNames()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(nom);
        ImprimanteProposee i;
        i.nom = nom;
        // Make and model are preferred; when they are blank after trimming, the printer's
        // description is used instead.
        i.description = info.makeAndModel().trimmed().isEmpty() ? info.description().trimmed()
                                                                 : info.makeAndModel().trimmed();
        i.emplacement = info.location().trimmed();
        const QPageSize papier = info.defaultPageSize();
        // Paper is shown only for a valid page size, rounded to whole millimetres; a 210 by 297
        // page appears as its name followed by "(210 × 297 mm)".
        if (papier.isValid()) {
            const QSizeF mm = papier.size(QPageSize::Millimeter);
            i.papier = QStringLiteral("%1 (%2 × %3 mm)").arg(papier.name()).arg(qRound(mm.width())).arg(qRound(mm.height()));
        }
        i.etat = EtatDe(info.state());
        i.parDefaut = nom == parDefaut;
        liste.append(i);
    }
    // stable_partition moves the default printer first and keeps the others in the system's order.
    std::stable_partition(liste.begin(), liste.end(), [](const ImprimanteProposee &i) { return i.parDefaut; });
    return liste;
}

BoiteImprimante::BoiteImprimante(const QList<ImprimanteProposee> &imprimantes, const QString &actuelle,
                                 QWidget *parent)
    : QDialog(parent), imprimantes_(imprimantes)
{
    setObjectName(QStringLiteral("frmImprimante"));
    setWindowTitle(QStringLiteral("Imprimante"));

    // The default printer gets a suffix only in the combo text; the stored name, which choisie
    // returns, stays unchanged.
    cmbImprimante = Nommer(new QComboBox(this), QStringLiteral("cmbImprimante"));
    for (const ImprimanteProposee &i : imprimantes_)
        cmbImprimante->addItem(i.parDefaut ? i.nom + QStringLiteral(" (par défaut)") : i.nom);
    auto *lblImprimante = Etiquette(this, QStringLiteral("lblImprimante"), QStringLiteral("&Imprimante :"),
                                    cmbImprimante);

    auto *explication = Etiquette(this, QStringLiteral("lblExplication"),
                                  imprimantes_.isEmpty()
                                      ? QStringLiteral("Aucune imprimante n'est installée sur cet ordinateur.")
                                      : QStringLiteral("L'imprimante choisie reçoit les pages de Tessera, sur son "
                                                       "papier par défaut. Les pages et les copies se choisissent "
                                                       "au moment d'imprimer."));
    explication->setWordWrap(true);

    auto *titreProprietes = Etiquette(this, QStringLiteral("lblTitreProprietes"), QStringLiteral("Propriétés :"));
    // The properties label is selectable and focusable and has an accessible name, so keyboard and
    // screen-reader users can reach its text; the title label is its buddy.
    lblProprietes = Etiquette(this, QStringLiteral("lblProprietes"), QString());
    lblProprietes->setWordWrap(true);
    lblProprietes->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lblProprietes->setFocusPolicy(Qt::StrongFocus);
    lblProprietes->setAccessibleName(QStringLiteral("Propriétés de l'imprimante"));
    titreProprietes->setBuddy(lblProprietes);

    cmdChoisir = Nommer(new QPushButton(QStringLiteral("Choisir"), this), QStringLiteral("cmdChoisir"));
    cmdChoisir->setToolTip(QStringLiteral("Imprimer désormais sur cette imprimante"));
    cmdChoisir->setDefault(true);
    // With no printer, Choisir is disabled and the dialog can only be cancelled.
    cmdChoisir->setEnabled(!imprimantes_.isEmpty());
    auto *cmdAnnuler = Bouton(this, QStringLiteral("cmdAnnuler"), QStringLiteral("Annuler"),
                              QStringLiteral("Garder l'imprimante actuelle"));
    connect(cmdChoisir, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    // This is connected before the initial index is chosen below, so setting the index fills the
    // properties.
    connect(cmbImprimante, &QComboBox::currentIndexChanged, this, &BoiteImprimante::montrerProprietes);

    auto *ligne = new QHBoxLayout;
    ligne->addWidget(lblImprimante);
    ligne->addWidget(cmbImprimante, 1);
    auto *boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(cmdChoisir);
    boutons->addWidget(cmdAnnuler);
    auto *tout = new QVBoxLayout(this);
    tout->addLayout(ligne);
    tout->addWidget(titreProprietes);
    tout->addWidget(lblProprietes);
    tout->addWidget(explication);
    tout->addLayout(boutons);
    setMinimumWidth(420);

    const auto trouvee = std::find_if(imprimantes_.cbegin(), imprimantes_.cend(),
                                      [&actuelle](const ImprimanteProposee &i) { return i.nom == actuelle; });
    // The current printer is looked up by name; if it is absent, the first entry is selected.
    const int index = trouvee == imprimantes_.cend() ? 0 : int(trouvee - imprimantes_.cbegin());
    // montrerProprietes is called directly when no signal will fire. That happens with an empty
    // list, or when the wanted index is already current (index 0 after the first addItem), because
    // currentIndexChanged is emitted only on a change.
    if (imprimantes_.isEmpty())
        montrerProprietes(-1);
    else if (index == cmbImprimante->currentIndex())
        montrerProprietes(index);
    else
        cmbImprimante->setCurrentIndex(index);
    cmbImprimante->setFocus();
}

// Returns an empty string when nothing is selected, as with no printers.
QString BoiteImprimante::choisie() const
{
    const int index = cmbImprimante->currentIndex();
    return index >= 0 && index < imprimantes_.size() ? imprimantes_[index].nom : QString();
}

void BoiteImprimante::montrerProprietes(int index)
{
    // An out-of-range index, including -1 for an empty list, shows a dash.
    if (index < 0 || index >= imprimantes_.size()) {
        lblProprietes->setText(QStringLiteral("—"));
        return;
    }
    const ImprimanteProposee &i = imprimantes_[index];
    QStringList lignes;
    // Empty fields are left out; if every field is empty, the label shows a dash.
    const auto ajouter = [&lignes](const QString &libelle, const QString &valeur) {
        if (!valeur.isEmpty())
            lignes << libelle + valeur;
    };
    ajouter(QStringLiteral("Modèle : "), i.description);
    ajouter(QStringLiteral("Emplacement : "), i.emplacement);
    ajouter(QStringLiteral("Papier : "), i.papier);
    ajouter(QStringLiteral("État : "), i.etat);
    lblProprietes->setText(lignes.isEmpty() ? QStringLiteral("—") : lignes.join(u'\n'));
}
