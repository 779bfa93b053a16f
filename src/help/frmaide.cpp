/*
 * Shows a help text in a read-only box inside a group box, above a row of buttons for four
 * official bulletins, printing, PDF export and closing. fixerTexte must be called after
 * construction: it keeps the CR LF text for printing and PDF, shows an LF copy with hanging
 * indents on tab-led lines, and in a student session disables every button but OK. Geometry is set
 * by hand in twips turned into pixels through the logical DPI: dimensionnerSelonEcran fixes the
 * minimum and first size, and disposer places the frame, text and buttons again at every resize.
 */
#include "help/frmaide.h"

#include "commun/curseur.h"
#include "commun/dialogues.h"
#include "commun/nommer.h"
#include "help/impressionaide.h"
#include "model/compet.h"
#include "model/repertoires.h"
#include "pages/geometrie.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace {

const QString Titre = QStringLiteral("Tessera");

// Raw UTF-16 pointers keep the table constexpr. They become QString when the buttons are built,
// where '&' marks the mnemonic letter.
struct Bulletin
{
    const char16_t *legende;
    const char16_t *bulle;
};

// Les boutons des bulletins officiels : légende et bulle d'aide.
constexpr std::array<Bulletin, 4> Bulletins = {{
    {u"BO Techno &6", u"Consulter le B.O. consacré à la Techno 6ème (hors connexion)"},
    {u"BO Techno &5 - &4", u"Consulter le B.O. consacré à la Techno 5ème et 4ème (hors connexion)"},
    {u"BO Techno &3", u"Consulter le B.O. consacré à la Techno 3ème (hors connexion)"},
    {u"BO &B2i", u"Consulter le B.O. consacré au B2i (hors connexion)"},
}};

// Le texte est gardé en CR LF (pour l'impression) ; la boîte le montre en LF.
QString PourAffichage(QString texte)
{
    // CR LF is replaced first, then any lone CR, so "a\r\nb\rc" becomes "a\nb\nc" without doubling
    // any break.
    texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texte.replace(u'\r', u'\n');
    return texte;
}

} // namespace

frmAide::frmAide(const Compet &c, Dialogues &dialogues, QWidget *parent) : QDialog(parent), c_(c), dialogues_(dialogues)
{
    construireFenetre();
    dimensionnerSelonEcran();
}

int frmAide::ouvrir(QWidget *parent, const Compet &c, Dialogues &dialogues, const QString &texte, bool sessionEleve,
                    OuvreurDocuments ouvreur)
{
    frmAide fenetre(c, dialogues, parent);
    if (ouvreur)
        fenetre.fixerOuvreur(std::move(ouvreur));
    fenetre.fixerTexte(texte, sessionEleve);
    return fenetre.exec();
}

void frmAide::construireFenetre()
{
    setObjectName(QStringLiteral("frmAide"));
    setWindowTitle(QStringLiteral("Aide Tessera"));

    fraAide = Nommer(new QGroupBox(this), QStringLiteral("fraAide"));

    txtAide = Nommer(new QTextEdit(fraAide), QStringLiteral("txtAide"));
    // Lecture seule : le texte se sélectionne, se copie et défile, au clavier
    // comme à la souris, mais aucune touche ne le change.
    txtAide->setReadOnly(true);
    txtAide->setAcceptRichText(false);
    txtAide->setLineWrapMode(QTextEdit::WidgetWidth);
    txtAide->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtAide->setFocusPolicy(Qt::StrongFocus);
    txtAide->setTabChangesFocus(true);
    txtAide->setAccessibleName(QStringLiteral("Texte de l'aide"));
    EtiquetteInvisible(txtAide, txtAide->accessibleName());
    // Tab stops are one centimetre apart; fixerTexte reuses this distance as the hanging indent of
    // section lines.
    txtAide->setTabStopDistance(enPixels(TwipsParCm));

    for (int k = 0; k < 4; ++k) {
        auto *bouton = new QPushButton(QString::fromUtf16(Bulletins[size_t(k)].legende), fraAide);
        bouton->setObjectName(QStringLiteral("cmdBO_%1").arg(k));
        bouton->setProperty("index", k);
        bouton->setToolTip(QString::fromUtf16(Bulletins[size_t(k)].bulle));
        bouton->setAutoDefault(false);
        // k is captured by value, so each button opens its own bulletin. The object name and the
        // index property tell the buttons apart.
        connect(bouton, &QPushButton::clicked, this, [this, k] { ouvrirBulletin(k); });
        cmdBO[size_t(k)] = bouton;
    }

    cmdOk = Nommer(new QPushButton(QStringLiteral("OK"), fraAide), QStringLiteral("cmdOk"));
    cmdOk->setToolTip(QStringLiteral("Fermer la fenêtre"));
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    cmdImprimer = Nommer(new QPushButton(QStringLiteral("&Imprimer"), fraAide), QStringLiteral("cmdImprimer"));
    cmdImprimer->setToolTip(QStringLiteral("Imprimer le texte de l'aide"));
    cmdImprimer->setAutoDefault(false);
    connect(cmdImprimer, &QPushButton::clicked, this, &frmAide::imprimer);

    cmdPdf = Nommer(new QPushButton(QStringLiteral("Enregistrer en &PDF..."), fraAide), QStringLiteral("cmdPdf"));
    cmdPdf->setToolTip(QStringLiteral("Enregistrer le texte de l'aide dans un fichier PDF"));
    cmdPdf->setAutoDefault(false);
    connect(cmdPdf, &QPushButton::clicked, this, &frmAide::enregistrerPdf);

    // Ordre de tabulation : le texte, les bulletins, puis OK et l'impression.
    QWidget *precedent = txtAide;
    for (QWidget *suivant :
         std::initializer_list<QWidget *>{cmdBO[0], cmdBO[1], cmdBO[2], cmdBO[3], cmdOk, cmdImprimer, cmdPdf}) {
        setTabOrder(precedent, suivant);
        precedent = suivant;
    }
    txtAide->setFocus();
}

int frmAide::enPixels(double twips) const
{
    // Scales twips by the horizontal logical DPI over twips per inch, then rounds. With 1440 twips
    // per inch at 96 dpi, 120 twips give 8 pixels.
    return qRound(twips * logicalDpiX() / TwipsParPouce);
}

int frmAide::largeurBouton(const QPushButton *bouton) const
{
    // A button is at least 1100 twips wide, or wider if its caption needs it.
    return std::max(bouton->sizeHint().width(), enPixels(1100));
}

void frmAide::dimensionnerSelonEcran()
{
    // La rangée de boutons doit tenir dans le cadre, même sur un petit écran.
    int rangee = 0;
    for (QPushButton *b : {cmdBO[0], cmdBO[1], cmdBO[2], cmdBO[3], cmdOk, cmdImprimer, cmdPdf})
        rangee += largeurBouton(b) + enPixels(90);
    // Adds the seven buttons with a 90-twip gap after each, plus twice the 120-twip frame margin
    // and twice the 30-twip text border that disposer uses.
    const int largeurMin = rangee + enPixels(240) + enPixels(60);
    setMinimumSize(largeurMin, enPixels(4500));

    const QScreen *ecran = screen();
    if (!ecran) {
        // With no screen, the window takes its minimum width and 7000 twips of height.
        resize(largeurMin, enPixels(7000));
        disposer();
        return;
    }
    // 7/10 de la largeur de l'écran, 8/10 de sa hauteur, centrée, un peu sous le haut.
    const QRect zone = ecran->availableGeometry();
    // The width is clamped between the minimum and the screen. On a 1000-pixel-wide area the wish
    // is 700, raised to largeurMin when that is larger and cut back to 1000 at most. The top sits
    // 5% of the height below the area's top.
    const int largeur = std::min(std::max(qRound(zone.width() * 0.7), largeurMin), zone.width());
    const int hauteur = std::min(std::max(qRound(zone.height() * 0.8), minimumHeight()), zone.height());
    setGeometry(zone.x() + (zone.width() - largeur) / 2, zone.y() + qRound(zone.height() * 0.05), largeur,
                hauteur);
    disposer();
}

void frmAide::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Layout is manual, so every resize places each child again.
    disposer();
}

void frmAide::disposer()
{
    // Le cadre prend la fenêtre moins une marge ; le texte, le cadre moins une
    // bande en bas pour la rangée de boutons.
    const int marge = enPixels(120);
    fraAide->setGeometry(marge, marge, width() - 2 * marge, height() - 2 * marge);
    const int lf = fraAide->width();
    const int hf = fraAide->height();

    int hauteurBouton = 0;
    for (QPushButton *b : {cmdBO[0], cmdBO[1], cmdBO[2], cmdBO[3], cmdOk, cmdImprimer, cmdPdf})
        hauteurBouton = std::max(hauteurBouton, b->sizeHint().height());
    const int haut = enPixels(200);
    const int ecart = enPixels(350);
    // The band below the text is at least 800 twips and always holds the gap, the tallest button
    // and 120 twips below it.
    const int bande = std::max(enPixels(800), ecart + hauteurBouton + enPixels(120));
    const int bord = enPixels(30);
    // The text box keeps at least 600 twips of height, however small the frame is.
    txtAide->setGeometry(bord, haut, lf - 2 * bord, std::max(hf - haut - bande, enPixels(600)));
    // geometry().bottom() is the last pixel row of the text box, hence the +1 before the gap.
    const int yBoutons = txtAide->geometry().bottom() + 1 + ecart;

    // Places en fraction de la largeur du cadre (-1 : à la suite du précédent) ;
    // un bouton trop large pousse les suivants plutôt que de les recouvrir.
    struct Place
    {
        QPushButton *bouton;
        double fraction;
    };
    const std::array<Place, 7> rangee = {{{cmdBO[0], -1.0},
                                          {cmdBO[1], -1.0},
                                          {cmdBO[2], -1.0},
                                          {cmdBO[3], 0.25},
                                          {cmdOk, 0.43},
                                          {cmdImprimer, 0.65},
                                          {cmdPdf, -1.0}}};
    const int espace = enPixels(90);
    std::array<int, 7> x{};
    std::array<int, 7> l{};
    int suivant = bord;
    for (size_t k = 0; k < rangee.size(); ++k) {
        l[k] = largeurBouton(rangee[k].bouton);
        // Forward pass: each button goes to its wished fraction of the frame width, or right after
        // the previous one, whichever is further right. With lf 1000, bord 2, width 100 and gap 6,
        // the first three land at 2, 108 and 214; cmdBO[3] wants 250 but is pushed to 320.
        const int voulu = rangee[k].fraction < 0 ? suivant : qRound(rangee[k].fraction * lf);
        x[k] = std::max(voulu, suivant);
        suivant = x[k] + l[k] + espace;
    }
    int limite = lf - bord;
    // Backward pass from the right border: each button is pulled left so it ends before the limit,
    // so a row too long for the frame packs against the right. The test k-- > 0 counts down from
    // size-1 to 0 without unsigned wrap.
    for (size_t k = rangee.size(); k-- > 0;) {
        x[k] = std::min(x[k], limite - l[k]);
        limite = x[k] - espace;
    }
    for (size_t k = 0; k < rangee.size(); ++k)
        rangee[k].bouton->setGeometry(x[k], yBoutons, l[k], hauteurBouton);
}

void frmAide::fixerTexte(const QString &texte, bool sessionEleve)
{
    texte_ = texte;
    txtAide->setPlainText(PourAffichage(texte));
    // Une ligne de section trop longue pour la boîte continue sous son retrait,
    // pas contre le bord : les sections restent lisibles.
    const double retrait = txtAide->tabStopDistance();
    QTextCursor curseur(txtAide->document());
    // One edit block groups all the format changes into a single operation.
    curseur.beginEditBlock();
    for (QTextBlock bloc = txtAide->document()->begin(); bloc.isValid(); bloc = bloc.next()) {
        // Only lines led by a tab, which are the lines under a section title, get the indent.
        if (!bloc.text().startsWith(u'\t'))
            continue;
        QTextBlockFormat forme = bloc.blockFormat();
        forme.setLeftMargin(retrait);
        forme.setTextIndent(-retrait);
        curseur.setPosition(bloc.position());
        curseur.setBlockFormat(forme);
    }
    curseur.endEditBlock();
    txtAide->moveCursor(QTextCursor::Start);
    // L'élève ne consulte ni les bulletins ni n'imprime.
    for (QPushButton *b : cmdBO)
        b->setEnabled(!sessionEleve);
    cmdImprimer->setEnabled(!sessionEleve);
    cmdPdf->setEnabled(!sessionEleve);
}

void frmAide::fixerOuvreur(OuvreurDocuments ouvreur)
{
    ouvreur_ = std::move(ouvreur);
}

QStringList frmAide::DocumentsBulletin(int index)
{
    // These are relative paths; ouvrirBulletin resolves them with CheminFichierProgramme before
    // opening.
    const QDir techno(QStringLiteral("BoTechno"));
    switch (index) {
    case 0:
        // Each Techno bulletin lists two PDFs, the "acc" one first; both are opened when present.
        return {techno.filePath(QStringLiteral("Techno6acc.pdf")), techno.filePath(QStringLiteral("Techno6.pdf"))};
    case 1:
        return {techno.filePath(QStringLiteral("Techno54acc.pdf")), techno.filePath(QStringLiteral("Techno54.pdf"))};
    case 2:
        return {techno.filePath(QStringLiteral("Techno3acc.pdf")), techno.filePath(QStringLiteral("Techno3.pdf"))};
    case 3:
        return {QStringLiteral("BoB2i.htm")};
    default:
        return {};
    }
}

void frmAide::ouvrirBulletin(int index)
{
    // Les bulletins sont installés à part, à côté du programme : un bulletin
    // absent n'est simplement pas ouvert.
    for (const QString &document : DocumentsBulletin(index)) {
        const QString chemin = CheminFichierProgramme(c_, document);
        if (QFileInfo::exists(chemin))
            ouvreur_(QUrl::fromLocalFile(chemin));
    }
}

void frmAide::imprimer()
{
    bool reussi = false;
    {
        // The busy cursor lives only in this block, so it is gone before any message box appears.
        CurseurOccupe sablier;
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        // Without a default printer, no print dialog is offered and the failure message is shown.
        if (!info.isNull()) {
            QPrinter imprimante(info, QPrinter::HighResolution);
            imprimante.setDocName(QStringLiteral("Aide Tessera"));
            reussi = imprimante.isValid() && ImprimerAide(imprimante, texte_);
        }
    }
    if (!reussi)
        dialogues_.message(this, Titre, QStringLiteral("Impression impossible"), Icone::Aucune, Boutons::Ok,
                           Reponse::Ok);
}

bool frmAide::ecrirePdf(const QString &chemin, QString *erreur) const
{
    // QSaveFile writes to a temporary file and replaces the target only at commit, so any failure
    // leaves the old file untouched.
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly)) {
        if (erreur)
            *erreur = fichier.errorString();
        return false;
    }
    {
        QPdfWriter pdf(&fichier);
        // Le papier de la langue (A4, ou Letter là où l'on mesure en pouces).
        pdf.setPageSize(PapierDeLaLangue());
        pdf.setTitle(QStringLiteral("Aide Tessera"));
        pdf.setCreator(QStringLiteral("Tessera"));
        if (!ImprimerAide(pdf, texte_)) {
            // Discards the temporary file, so the target stays as it was.
            fichier.cancelWriting();
            if (erreur)
                *erreur = QStringLiteral("la mise en page du PDF a échoué");
            return false;
        }
    }
    if (!fichier.commit()) {
        if (erreur)
            *erreur = fichier.errorString();
        return false;
    }
    return true;
}

void frmAide::enregistrerPdf()
{
    // La boîte s'ouvre dans Documents, sinon dans le dossier personnel.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when no documents folder is known or it does not exist.
    const QString dossier = !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
    const QString chemin = dialogues_.fichierAEnregistrer(this, QStringLiteral("Enregistrer l'aide en PDF"), dossier,
                                                          QStringLiteral("Aide Tessera.pdf"),
                                                          QStringLiteral("Document PDF (*.pdf)"), QStringLiteral("pdf"));
    // An empty path means the user cancelled.
    if (chemin.isEmpty())
        return;
    QString erreur;
    bool reussi = false;
    {
        CurseurOccupe sablier;
        reussi = ecrirePdf(chemin, &erreur);
    }
    if (!reussi)
        dialogues_.information(this, Titre,
                               QStringLiteral("Le fichier PDF « %1 » n'a pas pu être écrit : %2. "
                                              "Choisissez un autre dossier ou un autre nom.")
                                   .arg(QDir::toNativeSeparators(chemin), erreur),
                               Icone::Critique);
}
