/*
 * Builds and runs the print-selection dialog, which works entirely on a shared EtatImpression. The
 * constructor lays out the widgets, fills the three fields from the state and shows either the
 * printer name or a PDF label. Checking a radio button runs choisirOption, which writes PageDebut
 * and PageFin into the state at once. Typed text goes through ChangerChamp on each edit, where a
 * refused value only beeps, and through QuitterChamp on focus loss, which may rewrite the field.
 * valider repeats that correction, settles the range and copies, and sets ImpressionValidee;
 * annuler clears it, and the caller reads the result back from the state.
 */
#include "views/frmimp.h"

#include "commun/dialogues.h"
#include "commun/nommer.h"
#include "pages/etatimpression.h"
#include "pages/imprimantes.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

// bip defaults to the system beep; it is a public std::function, and champModifie tests it before
// calling, so an empty one is simply skipped.
frmImp::frmImp(EtatImpression &etat, Dialogues &dialogues, Sortie sortie, QWidget *parent)
    : QDialog(parent), bip([] { QApplication::beep(); }), e_(etat), dialogues_(dialogues), sortie_(sortie)
{
    // construire must run before remplir, because remplir writes into the line edits that
    // construire creates.
    construire();
    remplir();
    // L'imprimante qui servira, relue : l'utilisateur a pu en changer.
    if (sortie_ == Sortie::Imprimante) {
        // LireImprimante refreshes NomImprimante and PortImprimante in the state before they are
        // shown.
        LireImprimante(e_);
        lblNomImp->setText(e_.NomImprimante + QStringLiteral(" sur ") + e_.PortImprimante);
    } else {
        lblNomImp->setText(QStringLiteral("Fichier PDF"));
    }
    // The new buttons start unchecked, so this emits toggled and runs choisirOption(0): PageDebut
    // and PageFin both become PageCourante, whatever range the fields were just filled with.
    OptImprimer[0]->setChecked(true);
}

bool frmImp::demander(QWidget *parent, EtatImpression &etat, Dialogues &dialogues, Sortie sortie)
{
    // The dialog lives on the stack; exec blocks until it closes, and the answer is read from the
    // state rather than from exec's return code.
    frmImp boite(etat, dialogues, sortie, parent);
    boite.exec();
    return etat.ImpressionValidee;
}

void frmImp::construire()
{
    setObjectName(QStringLiteral("frmImp"));
    setWindowTitle(sortie_ == Sortie::Pdf ? QStringLiteral("Enregistrer en PDF") : QStringLiteral("Imprimer"));

    lblNomImp = Etiquette(this, QStringLiteral("lblNomImp"), QString());
    lblImprimante = Etiquette(this, QStringLiteral("lblImprimante"),
                              sortie_ == Sortie::Pdf ? QStringLiteral("Sortie :") : QStringLiteral("Imprimante :"));
    lblNomImp->setAccessibleName(lblImprimante->text());

    fraImprimer = Nommer(new QGroupBox(QStringLiteral("Sélection"), this), QStringLiteral("fraImprimer"));
    // The three arrays share the index k, which is also the value of option_: 0 current page, 1
    // page range, 2 everything.
    const std::array<const char16_t *, 3> legendes = {u"Page courante", u"&Pages", u"&Tout"};
    const std::array<const char16_t *, 3> bulles = {u"Feuille affichée", u"Sélection de pages", u""};
    for (int k = 0; k < 3; ++k) {
        auto *option = new QRadioButton(QString::fromUtf16(legendes[size_t(k)]), fraImprimer);
        option->setObjectName(QStringLiteral("OptImprimer_%1").arg(k));
        // Testing the first character skips the empty tooltip, so « Tout » gets none.
        if (bulles[size_t(k)][0])
            option->setToolTip(QString::fromUtf16(bulles[size_t(k)]));
        // L'état coché décide, d'où qu'il vienne : souris, clavier, flèches,
        // ou technologies d'assistance qui cochent sans cliquer.
        connect(option, &QRadioButton::toggled, this, [this, k](bool coche) {
            // Unchecking the previously checked button also emits toggled, with false; ignoring it
            // keeps option_ on the newly checked one.
            if (coche)
                choisirOption(k);
        });
        OptImprimer[size_t(k)] = option;
    }

    txtPageDebut = Nommer(new QLineEdit(fraImprimer), QStringLiteral("txtPageDebut"));
    txtPageDebut->setToolTip(QStringLiteral("Page début"));
    lblDebut = Etiquette(fraImprimer, QStringLiteral("lblDebut"), QStringLiteral("&De :"), txtPageDebut);
    txtPageFin = Nommer(new QLineEdit(fraImprimer), QStringLiteral("txtPageFin"));
    txtPageFin->setToolTip(QStringLiteral("Page Fin"));
    lblFin = Etiquette(fraImprimer, QStringLiteral("lblFin"), QStringLiteral("&A :"), txtPageFin);
    txtNbCopies = Nommer(new QLineEdit(this), QStringLiteral("txtNbCopies"));
    txtNbCopies->setToolTip(QStringLiteral("Nombre de copies de la ou des page(s)"));
    lblNbCopies = Etiquette(this, QStringLiteral("lblNbCopies"), QStringLiteral("&Copies :"), txtNbCopies);
    for (QLineEdit *t : {txtPageDebut, txtPageFin, txtNbCopies}) {
        // The same limit of 99 lets the click handler select the whole text with setSelection(0,
        // 99).
        t->setMaxLength(99);
        t->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
        // The filter makes eventFilter see the focus loss and mouse release of these three fields.
        t->installEventFilter(this);
    }
    // textEdited fires only on user edits, not on setText, so the corrections written back by
    // QuitterChamp never come back through champModifie.
    connect(txtNbCopies, &QLineEdit::textEdited, this, [this] { champModifie(ChampImpression::Copies, txtNbCopies); });
    connect(txtPageDebut, &QLineEdit::textEdited, this,
            [this] { champModifie(ChampImpression::PageDebut, txtPageDebut); });
    connect(txtPageFin, &QLineEdit::textEdited, this, [this] { champModifie(ChampImpression::PageFin, txtPageFin); });

    cmdOk = Nommer(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOk"));
    cmdOk->setToolTip(sortie_ == Sortie::Pdf ? QStringLiteral("Valider pour enregistrer")
                                             : QStringLiteral("Valider pour imprimer"));
    // OK is the default button, so Enter in a field runs valider; the other buttons lose
    // autoDefault so that focusing them does not take Enter away from OK.
    cmdOk->setDefault(true);
    cmdAnnuler = Nommer(new QPushButton(QStringLiteral("Annuler"), this), QStringLiteral("cmdAnnuler"));
    cmdAide = Nommer(new QPushButton(QStringLiteral("A&ide"), this), QStringLiteral("cmdAide"));
    cmdAide->setAutoDefault(false);
    cmdAnnuler->setAutoDefault(false);
    connect(cmdOk, &QPushButton::clicked, this, &frmImp::valider);
    connect(cmdAnnuler, &QPushButton::clicked, this, &frmImp::annuler);
    connect(cmdAide, &QPushButton::clicked, this, [this] {
        dialogues_.information(this, QStringLiteral("Imprimer"),
                               QStringLiteral("« Page courante » imprime la feuille affichée, « Pages » les pages "
                                              "de De à A, « Tout » toutes les pages ; « Copies » de 1 à 99."),
                               Icone::Information);
    });

    // Besides disabling the field, valider skips correcting it and forces NbCopies to 1.
    if (sortie_ == Sortie::Pdf) {
        // Un PDF n'a qu'un exemplaire.
        txtNbCopies->setEnabled(false);
        lblNbCopies->setEnabled(false);
    }

    auto *imprimante = new QHBoxLayout;
    imprimante->addWidget(lblImprimante);
    imprimante->addWidget(lblNomImp, 1);

    auto *selection = new QGridLayout(fraImprimer);
    // Row 1 holds the « Pages » option with its De and A fields; rows 0 and 2 hold the other two
    // options.
    selection->addWidget(OptImprimer[0], 0, 0, 1, 4);
    selection->addWidget(OptImprimer[1], 1, 0);
    selection->addWidget(lblDebut, 1, 1);
    selection->addWidget(txtPageDebut, 1, 2);
    selection->addWidget(lblFin, 1, 3);
    selection->addWidget(txtPageFin, 1, 4);
    selection->addWidget(OptImprimer[2], 2, 0, 1, 4);

    auto *copies = new QHBoxLayout;
    copies->addWidget(lblNbCopies);
    copies->addWidget(txtNbCopies);
    copies->addStretch(1);

    auto *boutons = new QHBoxLayout;
    boutons->addWidget(cmdAide);
    boutons->addStretch(1);
    boutons->addWidget(cmdOk);
    boutons->addWidget(cmdAnnuler);

    auto *tout = new QVBoxLayout(this);
    tout->addLayout(imprimante);
    tout->addWidget(fraImprimer);
    tout->addLayout(copies);
    tout->addLayout(boutons);

    // Without an explicit order, tabbing would follow creation order and visit all three options
    // before the range fields.
    setTabOrder(OptImprimer[0], OptImprimer[1]);
    setTabOrder(OptImprimer[1], txtPageDebut);
    setTabOrder(txtPageDebut, txtPageFin);
    setTabOrder(txtPageFin, OptImprimer[2]);
    setTabOrder(OptImprimer[2], txtNbCopies);
    setTabOrder(txtNbCopies, cmdOk);
    setTabOrder(cmdOk, cmdAnnuler);
    setTabOrder(cmdAnnuler, cmdAide);
}

void frmImp::remplir()
{
    // Only the texts change; option_ and the checked button are left as they are.
    txtPageDebut->setText(QString::number(e_.PageDebut));
    txtPageFin->setText(QString::number(e_.PageFin));
    txtNbCopies->setText(QString::number(e_.NbCopies));
}

void frmImp::sansPageCourante()
{
    // Must be called after the constructor has checked option 0; checking « Tout » runs
    // choisirOption(2), so the range becomes 1 to NbPages.
    OptImprimer[0]->setEnabled(false);
    OptImprimer[0]->hide();
    OptImprimer[2]->setChecked(true);
}

void frmImp::showEvent(QShowEvent *evenement)
{
    QDialog::showEvent(evenement);
    // Au milieu de l'écran.
    if (const QScreen *ecran = screen()) {
        const QRect r = ecran->availableGeometry();
        // Centres on the screen's available area, using the size the dialog has once shown.
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    // Le focus sur le choix retenu, pas sur le premier contrôle venu.
    OptImprimer[size_t(option_)]->setFocus();
}

// The nullptr return is reached only for a value outside the three enumerators.
QLineEdit *frmImp::champ(ChampImpression c) const
{
    switch (c) {
    case ChampImpression::Copies: return txtNbCopies;
    case ChampImpression::PageDebut: return txtPageDebut;
    case ChampImpression::PageFin: return txtPageFin;
    }
    return nullptr;
}

void frmImp::choisirOption(int index)
{
    option_ = index;
    // The De and A fields are editable only while « Pages » is chosen.
    const bool plage = index == 1;
    for (QWidget *w : std::initializer_list<QWidget *>{lblDebut, txtPageDebut, lblFin, txtPageFin})
        w->setEnabled(plage);
    switch (index) {
    case 0:
        e_.PageDebut = e_.PageFin = e_.PageCourante;
        break;
    case 1:
        // The value is clamped to -32768..32767 before narrowing to int; for example a value of
        // 99999 becomes 32767.
        e_.PageDebut = int(std::clamp<qint64>(ValeurTexte(txtPageDebut->text()), -32768, 32767));
        e_.PageFin = int(std::clamp<qint64>(ValeurTexte(txtPageFin->text()), -32768, 32767));
        break;
    default:
        // Any other index, here 2 for « Tout », covers page 1 to NbPages as prepared by the
        // caller.
        e_.PageDebut = 1;
        e_.PageFin = e_.NbPages;
        break;
    }
}

void frmImp::champModifie(ChampImpression c, QLineEdit *texte)
{
    // Refusé : le bip seul ; le texte ne se corrige qu'en quittant le champ.
    if (!ChangerChamp(e_, c, texte->text()) && bip)
        bip();
}

bool frmImp::eventFilter(QObject *objet, QEvent *evenement)
{
    // Finds which of the three fields the event belongs to; at most one matches.
    for (ChampImpression c : {ChampImpression::Copies, ChampImpression::PageDebut, ChampImpression::PageFin}) {
        QLineEdit *t = champ(c);
        if (objet != t)
            continue;
        if (evenement->type() == QEvent::FocusOut) {
            // Writing back only when the text differs avoids a needless setText.
            const QString corrige = QuitterChamp(e_, c, t->text());
            if (corrige != t->text())
                t->setText(corrige);
        } else if (evenement->type() == QEvent::MouseButtonRelease) {
            // Un clic choisit tout le texte : ce qu'on tape remplace la valeur.
            QTimer::singleShot(0, t, [t] { t->setSelection(0, 99); });
        }
    }
    // Events are always passed on, so the fields still receive their focus changes and clicks.
    return QDialog::eventFilter(objet, evenement);
}

void frmImp::valider()
{
    // Les champs se corrigent comme en les quittant : Entrée dans un champ
    // ne valide jamais une valeur refusée.
    for (ChampImpression c : {ChampImpression::Copies, ChampImpression::PageDebut, ChampImpression::PageFin}) {
        QLineEdit *t = champ(c);
        // Disabled fields, the range fields outside « Pages » and the copies field for a PDF, are
        // left as they are.
        if (!t->isEnabled())
            continue;
        const QString corrige = QuitterChamp(e_, c, t->text());
        if (corrige != t->text())
            t->setText(corrige);
    }
    switch (option_) {
    case 0:
        e_.PageDebut = e_.PageFin = e_.PageCourante;
        break;
    case 1:
        // The range is read from the texts corrected just above, without the clamp used in
        // choisirOption.
        e_.PageDebut = int(ValeurTexte(txtPageDebut->text()));
        e_.PageFin = int(ValeurTexte(txtPageFin->text()));
        break;
    default:
        e_.PageDebut = 1;
        e_.PageFin = e_.NbPages;
        break;
    }
    e_.NbCopies = sortie_ == Sortie::Pdf ? 1 : int(ValeurTexte(txtNbCopies->text()));
    e_.ImpressionValidee = true;
    option_ = 0;
    accept();
}

void frmImp::annuler()
{
    // Clearing the flag makes demander return false.
    e_.ImpressionValidee = false;
    reject();
}
