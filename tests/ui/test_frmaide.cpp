/*
 * Tests the help window (frmAide), the About window (frmAbout) and the functions that build, wrap
 * and print the help text. Each test gets a fresh Compet, a DialoguesScriptes and an OuvreurNote
 * from init(). Ouvrir wires the recording opener into every help window, so clicked links are
 * noted rather than opened. The scripted dialogs record every message and file prompt, and give
 * back queued answers. Pure functions such as CouperLignesAide are checked with a fake width of
 * 100 twips per character, so that every cut can be traced by hand.
 */
#include "dialoguesscriptes.h"
#include "environnement.h"
#include "help/editeur.h"
#include "help/frmabout.h"
#include "help/frmaide.h"
#include "help/impressionaide.h"
#include "help/textesaide.h"
#include "model/compet.h"
#include "model/repertoires.h"
#include "pagesessai.h"

#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

namespace {

// The help texts use CR LF line breaks. Tests split on this string, and replace it with "\n" to
// compare against what the text widgets show.
const QString FinLigne = u"\r\n"_qs;
// Passed to TexteAideEleve. It reappears inside the expected student first line, after "du
// programme de".
const QString TitreEssai = u"Programme d'essai"_qs;

// Note les liens que la fenêtre demande d'ouvrir, au lieu de les ouvrir.
struct OuvreurNote
{
    // Every URL the window asked to open, in call order. Tests compare the whole list, so order
    // and repeats both count.
    QList<QUrl> liens;
    // The returned callable captures this. The note must therefore outlive the window it is given
    // to; the fixture member outlives each test's window.
    OuvreurDocuments ouvreur()
    {
        return [this](const QUrl &lien) { liens.append(lien); };
    }
};

// Un fichier vide, dossiers compris.
void Creer(const QString &chemin)
{
    // Creates intermediate folders such as BoTechno first, so nested names can be opened. A
    // failure stops the run, since the data row would otherwise test a file that is not there.
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("Fichier d'essai impossible à créer : %s", qPrintable(chemin));
}

// Returns an empty array when the file cannot be read, so checks like startsWith("%PDF") simply
// fail.
QByteArray Lire(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Nombre de pages d'un PDF écrit par Qt (dictionnaires de pages en clair).
int NombrePages(const QByteArray &pdf)
{
    // Counts "/Type /Page" dictionaries. The negative lookahead skips "/Type /Pages", the
    // page-tree node, so a one-page PDF counts 1. fromLatin1 maps each byte to one character, so
    // binary streams do not break the conversion.
    static const QRegularExpression page(u"/Type\\s*/Page(?!s)"_qs);
    return int(QString::fromLatin1(pdf).count(page));
}

} // namespace

Q_DECLARE_METATYPE(QList<QUrl>)

class TestFrmAide : public QObject
{
    Q_OBJECT

    Compet c;
    // Scripted dialogs, judged by their use here. They record messages (read back through
    // dernier()), serve queued answers from fichiers, note proposed folders and names, and call
    // pendantMessage while a message is shown. vider() empties them between tests.
    DialoguesScriptes dialogues;
    OuvreurNote note;

    // Builds a help window bound to the fixture's Compet and dialogs, with the recording opener
    // installed. The unique_ptr destroys the window when the test function ends.
    std::unique_ptr<frmAide> Ouvrir(const QString &texte, bool eleve)
    {
        auto fenetre = std::make_unique<frmAide>(c, dialogues);
        fenetre->fixerOuvreur(note.ouvreur());
        fenetre->fixerTexte(texte, eleve);
        return fenetre;
    }

    // findChild searches all descendants by objectName. A missing control aborts the run with its
    // name, instead of a null dereference later.
    template <class W>
    static W *Controle(QWidget *fenetre, const QString &nom)
    {
        W *w = fenetre->findChild<W *>(nom);
        if (!w)
            qFatal("Contrôle introuvable : %s", qPrintable(nom));
        return w;
    }

private slots:
    // Runs before each test function and each data row, so no row sees an earlier row's Compet
    // state, messages or links.
    void init()
    {
        c = Compet();
        dialogues.vider();
        note.liens.clear();
    }

    // --- Les textes.

    void textesAide_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("premiereLigne");
        QTest::addColumn<QStringList>("titres");
        // Une phrase écrite en plusieurs morceaux reste sur une seule ligne.
        QTest::addColumn<QString>("phraseEntiere");

        // Professor text: expected first line, the eight section titles in order, and one long
        // sentence that must come out as a single line.
        QTest::newRow("professeur")
            << TexteAideProfesseur()
            << u"Ce programme vous permet de saisir les compétences qui ont été vues en cours et qui sont "
               "maîtrisées par vos élèves. "_qs
            << QStringList{u"En-Tête : "_qs, u"Compétences : "_qs, u"Menu : "_qs, u"Remarque : "_qs,
                           u"Module Prof et module Elève : "_qs, u"Importations : "_qs,
                           u"Référentiels : "_qs, u"Sauvegardes : "_qs}
            << u"\t'Ouvrir...' permet de récupérer les données d'un 'fichier-élèves' existant (sans résultat), "
               "sous réserve que ce soit un fichier-texte sous Windows avec champs séparés par point-virgule ou "
               "par tabulation et dans l'ordre : Classe ; Nom ; Prénom ; Date de naissance, (voir Exemple.txt et "
               "Exemple.csv'). "_qs;
        // Student text: the first line carries TitreEssai, and only two sections are expected.
        QTest::newRow("élève")
            << TexteAideEleve(TitreEssai)
            << u"Ce programme vous permet de saisir les compétences du programme de Programme d'essai que vous "
               "pensez avoir atteintes. "_qs
            << QStringList{u"Menu : "_qs, u"Module Prof et module Elève : "_qs}
            << u"\tDans une session 'Elève', vous devez choisir votre classe et vos nom et prénom avant de pouvoir "
               "accéder à la saisie de vos compétences. "_qs;
    }

    void textesAide()
    {
        QFETCH(QString, texte);
        QFETCH(QString, premiereLigne);
        QFETCH(QStringList, titres);
        QFETCH(QString, phraseEntiere);

        // Toutes les fins de ligne sont des CR LF.
        QCOMPARE(texte.count(u'\r'), texte.count(FinLigne));
        // Together with the '\r' count, every '\n' must belong to a CR LF pair. For example,
        // "a\nb\r\n" has two '\n' but one pair, and fails.
        QCOMPARE(texte.count(u'\n'), texte.count(FinLigne));

        // Le texte finit par une ligne vide, « Fin de l'aide » et la version.
        const QString fin = FinLigne + FinLigne + u"Fin de l'aide "_qs + DescriptionProgramme();
        // On failure, the last 80 characters are printed to show how the text really ends.
        QVERIFY2(texte.endsWith(fin), qPrintable(texte.right(80)));
        // An empty description would let the endsWith check pass without any version, so it must
        // be non-empty.
        QVERIFY(!DescriptionProgramme().isEmpty());

        // The text ends with the description and no break, so the last piece is the "Fin de
        // l'aide" line.
        const QStringList lignes = texte.split(FinLigne);
        QCOMPARE(lignes.first(), premiereLigne);
        QVERIFY(lignes.contains(phraseEntiere));

        // Chaque titre est seul sur sa ligne, après une ligne vide, et les
        // lignes de sa section commencent par une seule tabulation.
        QStringList titresTrouves;
        // True from a title line until the next empty line, which closes the section.
        bool dansSection = false;
        for (qsizetype k = 0; k < lignes.size(); ++k) {
            const QString &ligne = lignes[k];
            // An empty line must follow a non-empty one. This forbids an empty first line and two
            // empty lines in a row.
            if (ligne.isEmpty()) {
                QVERIFY2(k > 0 && !lignes[k - 1].isEmpty(), "deux lignes vides de suite");
                dansSection = false;
                continue;
            }
            // A title needs an empty line before it and a tab-indented line after it. k > 0 and k
            // + 1 < size keep the indexing in range.
            if (titres.contains(ligne)) {
                QVERIFY2(k > 0 && lignes[k - 1].isEmpty(), qPrintable(ligne));
                QVERIFY2(k + 1 < lignes.size() && lignes[k + 1].startsWith(u'\t'), qPrintable(ligne));
                titresTrouves.append(ligne);
                dansSection = true;
                continue;
            }
            // Inside a section, every line starts with exactly one tab. A tab followed by a
            // title's text means a title was indented by mistake.
            if (dansSection) {
                QVERIFY2(ligne.startsWith(u'\t') && !ligne.startsWith(u"\t\t"_qs), qPrintable(ligne));
                QVERIFY2(!titres.contains(ligne.mid(1)), qPrintable(ligne));
            } else {
                // Outside sections, for example the first paragraph, no line may be indented.
                QVERIFY2(!ligne.startsWith(u'\t'), qPrintable(ligne));
            }
        }
        // Comparing whole lists checks the order and the count, so a repeated title also fails.
        QCOMPARE(titresTrouves, titres);
    }

    // Les sections de l'élève sont celles de son menu : pas d'en-tête ni de
    // fusion, ni de mot de passe.
    void aideEleveSansCommandesDuProfesseur()
    {
        const QString texte = TexteAideEleve(TitreEssai);
        // Professor-only commands and sections must not leak into the student help.
        for (const QString &absent : {u"En-Tête : "_qs, u"Fusionner"_qs, u"mot de passe"_qs, u"GEP"_qs})
            QVERIFY2(!texte.contains(absent), qPrintable(absent));
    }

    // --- La fenêtre d'aide.

    void etatDesBoutons_data()
    {
        // Each entry says whether that opening is a student session. The first is used to build
        // the window, and every entry is then re-applied in turn.
        QTest::addColumn<QList<bool>>("sessions");  // élève ?, dans l'ordre des ouvertures
        QTest::newRow("professeur") << QList<bool>{false};
        QTest::newRow("élève") << QList<bool>{true};
        QTest::newRow("élève puis professeur") << QList<bool>{true, false};
        QTest::newRow("professeur puis élève") << QList<bool>{false, true};
    }

    void etatDesBoutons()
    {
        QFETCH(QList<bool>, sessions);
        // The last fixerTexte call must decide the button states, even after switching from the
        // other kind of session.
        auto fenetre = Ouvrir(TexteAideProfesseur(), sessions.first());
        for (bool eleve : sessions)
            fenetre->fixerTexte(eleve ? TexteAideEleve(TitreEssai) : TexteAideProfesseur(), eleve);
        const bool eleve = sessions.last();
        // The four document buttons are named cmdBO_0 to cmdBO_3. Like print and PDF, they are
        // disabled only for a student.
        for (int k = 0; k < 4; ++k)
            QCOMPARE(Controle<QPushButton>(fenetre.get(), u"cmdBO_%1"_qs.arg(k))->isEnabled(), !eleve);
        QCOMPARE(Controle<QPushButton>(fenetre.get(), u"cmdImprimer"_qs)->isEnabled(), !eleve);
        QCOMPARE(Controle<QPushButton>(fenetre.get(), u"cmdPdf"_qs)->isEnabled(), !eleve);
        // OK stays enabled in every session.
        QVERIFY(Controle<QPushButton>(fenetre.get(), u"cmdOk"_qs)->isEnabled());
        QCOMPARE(fenetre->windowTitle(), u"Aide Tessera"_qs);
    }

    void bulletins_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("aCoteDuProgramme");
        QTest::addColumn<QStringList>("installes");
        QTest::addColumn<QStringList>("ouverts");  // relatifs : p/ programme, i/ installation

        // Seven documents. Each row creates a subset of them in the program folder and/or the
        // installation folder.
        const QStringList tous = {u"BoTechno/Techno6acc.pdf"_qs, u"BoTechno/Techno6.pdf"_qs,
                                  u"BoTechno/Techno54acc.pdf"_qs, u"BoTechno/Techno54.pdf"_qs,
                                  u"BoTechno/Techno3acc.pdf"_qs, u"BoTechno/Techno3.pdf"_qs, u"BoB2i.htm"_qs};
        // Index 0 opens both of its documents, the "acc" one first.
        QTest::newRow("6e : deux documents, dans l'ordre")
            << 0 << tous << QStringList()
            << QStringList{u"p/BoTechno/Techno6acc.pdf"_qs, u"p/BoTechno/Techno6.pdf"_qs};
        QTest::newRow("5e-4e") << 1 << tous << QStringList()
                               << QStringList{u"p/BoTechno/Techno54acc.pdf"_qs, u"p/BoTechno/Techno54.pdf"_qs};
        QTest::newRow("3e") << 2 << tous << QStringList()
                            << QStringList{u"p/BoTechno/Techno3acc.pdf"_qs, u"p/BoTechno/Techno3.pdf"_qs};
        // Index 3 opens a single document.
        QTest::newRow("B2i : un seul document") << 3 << tous << QStringList() << QStringList{u"p/BoB2i.htm"_qs};
        // Only the second document exists. The missing one is skipped without any message, and the
        // other still opens.
        QTest::newRow("document absent : pas ouvert, sans message")
            << 0 << QStringList{u"BoTechno/Techno6.pdf"_qs} << QStringList()
            << QStringList{u"p/BoTechno/Techno6.pdf"_qs};
        // Nothing exists: nothing is opened and no message is shown.
        QTest::newRow("aucun document installé") << 3 << QStringList() << QStringList() << QStringList();
        // The installation folder has everything, but the program folder has only Techno6.pdf.
        // That file comes from the program folder, and the missing one from the installation
        // folder.
        QTest::newRow("dossier de données installé")
            << 0 << QStringList{u"BoTechno/Techno6.pdf"_qs} << tous
            << QStringList{u"i/BoTechno/Techno6acc.pdf"_qs, u"p/BoTechno/Techno6.pdf"_qs};
    }

    void bulletins()
    {
        QFETCH(int, index);
        QFETCH(QStringList, aCoteDuProgramme);
        QFETCH(QStringList, installes);
        QFETCH(QStringList, ouverts);

        // Each row gets its own temporary root, with "bin" and "share" under it stored in the
        // Compet, so the window looks only there.
        QTemporaryDir racine;
        QVERIFY(racine.isValid());
        const QDir dossier(racine.path());
        c.RepProgramme = dossier.filePath(u"bin"_qs);
        c.RepInstallation = dossier.filePath(u"share"_qs);
        // The program folder exists even when the row creates no file in it.
        QDir().mkpath(c.RepProgramme);
        for (const QString &nom : aCoteDuProgramme)
            Creer(QDir(c.RepProgramme).filePath(nom));
        for (const QString &nom : installes)
            Creer(QDir(c.RepInstallation).filePath(nom));

        auto fenetre = Ouvrir(TexteAideProfesseur(), false);
        // Clicks the document button chosen by the row's index.
        QTest::mouseClick(Controle<QPushButton>(fenetre.get(), u"cmdBO_%1"_qs.arg(index)), Qt::LeftButton);

        // Rebuilds absolute URLs from the row's prefixes. For example, "i/BoTechno/Techno6acc.pdf"
        // becomes <root>/share/BoTechno/Techno6acc.pdf; mid(2) strips "p/" or "i/".
        QList<QUrl> attendus;
        for (const QString &o : ouverts)
            attendus.append(QUrl::fromLocalFile(
                QDir(o.startsWith(u"p/"_qs) ? c.RepProgramme : c.RepInstallation).filePath(o.mid(2))));
        QCOMPARE(note.liens, attendus);
        // No row may produce a message, even when documents are missing.
        QVERIFY(dialogues.messages.isEmpty());
    }

    void texteNonModifiable()
    {
        auto fenetre = Ouvrir(TexteAideProfesseur(), false);
        fenetre->show();
        // The window must be active for the simulated keys to reach the text.
        QVERIFY(QTest::qWaitForWindowActive(fenetre.get()));
        auto *txtAide = Controle<QTextEdit>(fenetre.get(), u"txtAide"_qs);
        // Screen readers need a name for the text area.
        QVERIFY(!txtAide->accessibleName().isEmpty());
        txtAide->setFocus();
        QVERIFY(txtAide->hasFocus());
        const QString affiche = txtAide->toPlainText();
        // The widget shows the same text with CR LF turned into LF.
        QCOMPARE(affiche, QString(TexteAideProfesseur()).replace(FinLigne, u"\n"_qs));

        // The clipboard is seeded so that a working Ctrl+V would insert something visible.
        QGuiApplication::clipboard()->setText(u"collé"_qs);
        // Typing, Backspace, Delete, paste and cut must all leave the text unchanged.
        QTest::keyClicks(txtAide, u"abc x"_qs);
        QTest::keyClick(txtAide, Qt::Key_Backspace);
        QTest::keyClick(txtAide, Qt::Key_Delete);
        QTest::keyClick(txtAide, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(txtAide, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(txtAide, Qt::Key_Backspace);
        QTest::keyClick(txtAide, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(txtAide, Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(txtAide, Qt::Key_Delete);
        QCOMPARE(txtAide->toPlainText(), affiche);
        // The window still returns the original text, CR LF included.
        QCOMPARE(fenetre->texte(), TexteAideProfesseur());

        // Le texte se sélectionne et se copie au clavier.
        QTest::keyClick(txtAide, Qt::Key_A, Qt::ControlModifier);
        // Read-only still allows copying: the clipboard receives the whole displayed text.
        QTest::keyClick(txtAide, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), affiche);

        // Tab quitte le texte (il n'y écrit pas) et y revient après le dernier bouton.
        QTest::keyClick(txtAide, Qt::Key_Tab);
        // Tab leaves the text instead of inserting a tab, and lands on the first document button.
        QCOMPARE(QApplication::focusWidget(), Controle<QWidget>(fenetre.get(), u"cmdBO_0"_qs));
        // cmdPdf is last in the tab order, so Tab from it wraps back to the text.
        Controle<QWidget>(fenetre.get(), u"cmdPdf"_qs)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), txtAide);
        QCOMPARE(txtAide->toPlainText(), affiche);
    }

    // Un texte quelconque, celui des fenêtres de résultats par exemple.
    void texteQuelconque()
    {
        // Any text is accepted, blank line and dashes included, not only the help texts.
        const QString texte = u"Premier paragraphe. \r\n\r\n------ Fin ------ "_qs;
        auto fenetre = Ouvrir(texte, false);
        QCOMPARE(Controle<QTextEdit>(fenetre.get(), u"txtAide"_qs)->toPlainText(),
                 u"Premier paragraphe. \n\n------ Fin ------ "_qs);
        // texte() keeps the CR LF form given to fixerTexte.
        QCOMPARE(fenetre->texte(), texte);
    }

    void disposition_data()
    {
        QTest::addColumn<QSize>("taille");
        QTest::addColumn<bool>("placesExactes");  // assez de place pour les fractions du cadre
        QTest::newRow("écran de 1280 × 720") << QSize(896, 576) << false;
        QTest::newRow("écran de 1920 × 1080") << QSize(1344, 864) << true;
        // A default QSize is invalid, and its row expects no exact button places.
        QTest::newRow("taille minimale") << QSize() << false;
        QTest::newRow("taille de l'écran des tests") << QSize(-1, -1) << false;
    }

    void disposition()
    {
        QFETCH(QSize, taille);
        QFETCH(bool, placesExactes);
        auto fenetre = Ouvrir(TexteAideProfesseur(), false);
        // Tient dans un écran de 1280 × 720, barre de titre comprise.
        QVERIFY(fenetre->minimumWidth() <= 1280);
        // At most 640 px high, leaving room for a title bar and taskbar on a 720 px screen.
        QVERIFY(fenetre->minimumHeight() <= 640);
        if (taille == QSize(-1, -1)) {
            // Without a resize, the window must fit the available area and be centred horizontally
            // within 1 px of rounding.
            const QRect zone = fenetre->screen()->availableGeometry();
            QVERIFY(zone.contains(fenetre->geometry()));
            QVERIFY(qAbs(fenetre->geometry().center().x() - zone.center().x()) <= 1);
        } else {
            // Resizes to the row's size when valid, otherwise to the window's minimum size.
            fenetre->resize(taille.isValid() ? taille : fenetre->minimumSize());
        }
        fenetre->show();
        // Geometry is only final once the window is exposed and its layouts have run.
        QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));

        auto *cadre = Controle<QGroupBox>(fenetre.get(), u"fraAide"_qs);
        auto *texte = Controle<QTextEdit>(fenetre.get(), u"txtAide"_qs);
        // Frame inside window, text inside frame, and text taking more than half the frame height.
        QVERIFY(fenetre->rect().contains(cadre->geometry()));
        QVERIFY(cadre->rect().contains(texte->geometry()));
        QVERIFY(texte->height() > cadre->height() / 2);

        // Expected left-to-right order of the buttons along the bottom.
        const QStringList noms = {u"cmdBO_0"_qs, u"cmdBO_1"_qs,    u"cmdBO_2"_qs, u"cmdBO_3"_qs,
                                  u"cmdOk"_qs,   u"cmdImprimer"_qs, u"cmdPdf"_qs};
        QList<QRect> places;
        for (const QString &nom : noms) {
            auto *bouton = Controle<QPushButton>(fenetre.get(), nom);
            const QRect g = bouton->geometry();
            // Each button must lie in the frame, below the text, no narrower than its size hint,
            // and not overlap any earlier button.
            QVERIFY2(cadre->rect().contains(g), qPrintable(nom));
            QVERIFY2(g.top() > texte->geometry().bottom(), qPrintable(nom));
            QVERIFY2(g.width() >= bouton->sizeHint().width(), qPrintable(nom));
            for (const QRect &autre : places)
                QVERIFY2(!autre.intersects(g), qPrintable(nom));
            places.append(g);
        }
        // De gauche à droite dans cet ordre.
        for (qsizetype k = 1; k < places.size(); ++k)
            QVERIFY(places[k - 1].right() < places[k].left());
        // With room enough, buttons 3, 4 and 5 start at fixed fractions of the frame width. For a
        // frame 1000 px wide, that is 250, 430 and 650.
        if (placesExactes) {
            const int l = cadre->width();
            QCOMPARE(places[3].left(), qRound(0.25 * l));
            QCOMPARE(places[4].left(), qRound(0.43 * l));
            QCOMPARE(places[5].left(), qRound(0.65 * l));
        }
    }

    void couperLignes_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("lignes");
        // 100 twips par caractère, zone de 3000 twips : coupure possible au
        // premier blanc rencontré quand la ligne atteint 1800 twips (18 caractères).
        const QString a17 = QString(17, u'a');
        const QString a18 = QString(18, u'a');
        // Short text: no blank reaches the limit, so it stays whole.
        QTest::newRow("ligne courte") << u"un deux trois"_qs << QStringList{u"un deux trois"_qs};
        // Seventeen a's measure 1700 twips at the blank, under 1800, so there is no cut.
        QTest::newRow("blanc avant la limite : pas de coupure")
            << (a17 + u" b"_qs) << QStringList{a17 + u" b"_qs};
        // Eighteen a's measure 1800 at the blank, so the cut comes after it and the blank ends the
        // first line.
        QTest::newRow("blanc à la limite : coupure, le blanc reste en fin de ligne")
            << (a18 + u" b"_qs) << QStringList{a18 + u' ', u"b"_qs};
        // The first blank sits at 1000 twips, the second at 2100, so the line is cut at the
        // second.
        QTest::newRow("premier blanc après la limite")
            << u"aaaaaaaaaa bbbbbbbbbb cc dd"_qs << QStringList{u"aaaaaaaaaa bbbbbbbbbb "_qs, u"cc dd"_qs};
        QTest::newRow("ligne très longue coupée plusieurs fois")
            << (a18 + u' ' + a18 + u' ' + u"fin"_qs) << QStringList{a18 + u' ', a18 + u' ', u"fin"_qs};
        // A 60-character word with no blank is never cut, although it measures 6000 twips, twice
        // the zone.
        QTest::newRow("mot sans blanc jamais coupé") << QString(60, u'x') << QStringList{QString(60, u'x')};
        // A long word with no blank is kept whole; the blank after it is the first chance to cut.
        QTest::newRow("mot sans blanc puis suite") << (QString(40, u'x') + u" y z"_qs)
                                                   << QStringList{QString(40, u'x') + u' ', u"y z"_qs};
        // CR LF breaks always end a line, and an empty line between two breaks is kept.
        QTest::newRow("sauts de ligne CR LF gardés, lignes vides comprises")
            << u"ab\r\ncd\r\n\r\nef"_qs << QStringList{u"ab"_qs, u"cd"_qs, QString(), u"ef"_qs};
        QTest::newRow("LF ou CR seuls") << u"ab\ncd\ref"_qs << QStringList{u"ab"_qs, u"cd"_qs, u"ef"_qs};
        // A final break gives no trailing empty line.
        QTest::newRow("saut de ligne final") << u"ab\r\n"_qs << QStringList{u"ab"_qs};
        // The break right after the cut blank adds no extra empty line.
        QTest::newRow("coupure sur le blanc qui précède un saut de ligne : pas de ligne vide")
            << (a18 + u" \r\nb\r\n\r\nc"_qs) << QStringList{a18 + u' ', u"b"_qs, QString(), u"c"_qs};
        // Each line is measured from zero, so the second 17 a's plus " b" stays whole.
        QTest::newRow("le saut de ligne remet la position à zéro")
            << (a17 + u"\r\n"_qs + a17 + u" b"_qs) << QStringList{a17, a17 + u" b"_qs};
        // The leading tab counts as one character: 100 + 1700 = 1800 at the blank, so it is cut.
        // The continuation is re-indented with a tab.
        QTest::newRow("ligne de section : tabulation comptée, suite sous le retrait")
            << (u'\t' + a17 + u" b\r\nc"_qs) << QStringList{u'\t' + a17 + u' ', u"\tb"_qs, u"c"_qs};
        // The cut falls on the blank just before the break, so no indented empty line follows.
        QTest::newRow("ligne de section coupée sur son dernier blanc")
            << (u'\t' + a17 + u" \r\nc "_qs) << QStringList{u'\t' + a17 + u' ', u"c "_qs};
        // "a\t" plus 16 a's is 1800, so it is cut, but "b" gets no tab because the tab was not at
        // the start.
        QTest::newRow("tabulation ailleurs qu'en tête : pas de retrait")
            << (u"a\t"_qs + QString(16, u'a') + u" b"_qs) << QStringList{u"a\t"_qs + QString(16, u'a') + u' ', u"b"_qs};
        // Empty text gives an empty list, not one empty line.
        QTest::newRow("texte vide") << QString() << QStringList();
    }

    void couperLignes()
    {
        QFETCH(QString, texte);
        QFETCH(QStringList, lignes);
        // Fake width: 100 twips per character, tabs included.
        const auto largeur = [](const QString &ligne) { return ligne.size() * 100.0; };
        QCOMPARE(CouperLignesAide(texte, largeur, 3000.0), lignes);
    }

    // Avec une vraie police, sur tout le texte du professeur : chaque ligne
    // s'arrête au premier blanc trouvé une fois la limite atteinte, et la
    // coupure ne perd ni n'ajoute rien.
    void couperLignesAvecPolice()
    {
        QFont police(u"Liberation Sans"_qs);
        police.setPointSize(10);
        const QFontMetricsF mesures(police);
        // Pixel widths are turned into twips at 96 pixels per inch.
        const double twipsParPixel = TwipsParPouce / 96.0;
        const auto largeur = [&](const QString &ligne) { return mesures.horizontalAdvance(ligne) * twipsParPixel; };
        const double zone = 15000.0;
        // A blank at or past this width starts a cut, as in the fake-width rows.
        const double limite = zone - MargeFinLigneAide;
        int coupures = 0;
        // Tabs are removed first because a cut indented line gets an extra tab on its
        // continuation, which would break the join check below.
        for (const QString &source : QString(TexteAideProfesseur()).remove(u'\t').split(FinLigne)) {
            const QStringList morceaux = CouperLignesAide(source, largeur, zone);
            // Joining the pieces must give back the source exactly: nothing lost or added.
            QCOMPARE(morceaux.join(QString()), source);
            for (qsizetype m = 0; m < morceaux.size(); ++m) {
                const QString &ligne = morceaux[m];
                const bool coupee = m + 1 < morceaux.size();
                // Aucun blanc antérieur n'avait atteint la limite (le dernier
                // caractère peut être le blanc de la coupure, même sans suite).
                for (qsizetype j = 0; j + 1 < ligne.size(); ++j)
                    if (ligne[j] == u' ')
                        QVERIFY2(largeur(ligne.left(j)) < limite, qPrintable(ligne));
                // A cut line ends with its blank, and without that blank it has reached the limit.
                if (coupee) {
                    ++coupures;
                    QVERIFY2(ligne.endsWith(u' '), qPrintable(ligne));
                    QVERIFY2(largeur(ligne.chopped(1)) >= limite, qPrintable(ligne));
                }
            }
        }
        // More than five cuts show the checks above really ran on cut lines.
        QVERIFY(coupures > 5);
    }

    void impressionPdf()
    {
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        const QString chemin = QDir(dossier.path()).filePath(u"aide.pdf"_qs);
        // High resolution, so text is laid out with printer metrics rather than screen metrics.
        QPrinter imprimante(QPrinter::HighResolution);
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(chemin);
        imprimante.setPageSize(QPageSize(QPageSize::A4));
        QVERIFY(ImprimerAide(imprimante, TexteAideProfesseur()));
        // ImprimerAide turns the page to landscape by itself.
        QCOMPARE(imprimante.pageLayout().orientation(), QPageLayout::Landscape);
        const QByteArray pdf = Lire(chemin);
        QVERIFY(pdf.startsWith("%PDF"));
        // L'aide du professeur ne tient pas sur une page en paysage.
        QVERIFY2(NombrePages(pdf) >= 2, QByteArray::number(NombrePages(pdf)).constData());

        // The short text is printed with no page size set, and must fit on one page.
        QPrinter courte(QPrinter::HighResolution);
        courte.setOutputFormat(QPrinter::PdfFormat);
        courte.setOutputFileName(QDir(dossier.path()).filePath(u"court.pdf"_qs));
        QVERIFY(ImprimerAide(courte, u"Une ligne."_qs));
        QCOMPARE(NombrePages(Lire(courte.outputFileName())), 1);
    }

    void impressionImpossible()
    {
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        QPrinter imprimante(QPrinter::HighResolution);
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        // The parent folder does not exist, so the PDF cannot be written.
        imprimante.setOutputFileName(QDir(dossier.path()).filePath(u"absent/aide.pdf"_qs));
        // Accepts any warning Qt prints about the failed output, so the test does not fail on it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u".*"_qs));
        QVERIFY(!ImprimerAide(imprimante, TexteAideProfesseur()));
    }

    void impressionSansImprimante()
    {
        // Only meaningful on a machine with no printer; otherwise the print path would reach a
        // real printer.
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("Une imprimante est installée sur cette machine : le cas « aucune imprimante » ne se produit pas.");
        auto fenetre = Ouvrir(TexteAideProfesseur(), false);
        bool sablierPendantMessage = true;
        // Records whether a busy cursor is still set while the message shows; it must have been
        // removed first.
        dialogues.pendantMessage = [&] { sablierPendantMessage = QGuiApplication::overrideCursor() != nullptr; };
        QTest::mouseClick(Controle<QPushButton>(fenetre.get(), u"cmdImprimer"_qs), Qt::LeftButton);
        QCOMPARE(dialogues.messages.size(), 1);
        QCOMPARE(dialogues.dernier().titre, u"Tessera"_qs);
        QCOMPARE(dialogues.dernier().texte, u"Impression impossible"_qs);
        // The message has no icon and only an OK button.
        QCOMPARE(dialogues.dernier().icone, Icone::Aucune);
        QCOMPARE(dialogues.dernier().boutons, Boutons::Ok);
        QVERIFY(!sablierPendantMessage);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void enregistrementPdf_data()
    {
        // An empty name stands for a cancelled save dialog.
        QTest::addColumn<QString>("nom");  // relatif au dossier temporaire ; vide : annulé
        QTest::addColumn<bool>("ecrit");
        QTest::newRow("enregistré") << u"aide.pdf"_qs << true;
        QTest::newRow("annulé") << QString() << false;
        QTest::newRow("dossier absent") << u"absent/aide.pdf"_qs << false;
    }

    void enregistrementPdf()
    {
        QFETCH(QString, nom);
        QFETCH(bool, ecrit);
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        // An empty path is queued as the dialog's answer, so the window sees a cancellation.
        const QString chemin = nom.isEmpty() ? QString() : QDir(dossier.path()).filePath(nom);
        // The next save dialog will return this path.
        dialogues.fichiers.enqueue(chemin);

        auto fenetre = Ouvrir(TexteAideProfesseur(), false);
        QTest::mouseClick(Controle<QPushButton>(fenetre.get(), u"cmdPdf"_qs), Qt::LeftButton);

        // Exactly one save prompt, offering an existing folder and a fixed default name.
        QCOMPARE(dialogues.dossiersProposes.size(), 1);
        QVERIFY(QDir(dialogues.dossiersProposes.first()).exists());
        QCOMPARE(dialogues.nomsProposes.first(), u"Aide Tessera.pdf"_qs);
        // The busy cursor is gone whatever the outcome.
        QVERIFY(!QGuiApplication::overrideCursor());
        if (ecrit) {
            QVERIFY(Lire(chemin).startsWith("%PDF"));
            QVERIFY(dialogues.messages.isEmpty());
            // Le papier de la langue, en paysage : A4 ici.
            if (QLocale().measurementSystem() != QLocale::ImperialUSSystem)
                QVERIFY(EstA4(PapierDuPdf(chemin), true));
        } else if (nom.isEmpty()) {
            // Cancelling writes nothing and shows nothing: the temporary folder stays empty.
            QVERIFY(dialogues.messages.isEmpty());
            QCOMPARE(QDir(dossier.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        } else {
            // A failed write leaves no file and shows one critical message naming the path in
            // native form.
            QVERIFY(!QFileInfo::exists(chemin));
            QCOMPARE(dialogues.messages.size(), 1);
            QCOMPARE(dialogues.dernier().icone, Icone::Critique);
            QVERIFY2(dialogues.dernier().texte.contains(QDir::toNativeSeparators(chemin)),
                     qPrintable(dialogues.dernier().texte));
        }
    }

    // Ce que la commande du menu appelle : la fenêtre modale et sa réponse.
    void ouvrirEtFermer_data()
    {
        QTest::addColumn<bool>("parOk");
        QTest::addColumn<int>("resultat");
        QTest::newRow("OK") << true << int(QDialog::Accepted);
        // Closing from the window frame rejects the dialog.
        QTest::newRow("cadre de la fenêtre") << false << int(QDialog::Rejected);
    }

    void ouvrirEtFermer()
    {
        QFETCH(bool, parOk);
        QFETCH(int, resultat);
        QString titre;
        bool bulletinsActifs = true;
        // Runs inside the modal loop. It notes the title and the first document button's state,
        // then closes by OK or by close().
        const auto fermer = [&] {
            QWidget *fenetre = QApplication::activeModalWidget();
            if (!fenetre)
                return;
            titre = fenetre->windowTitle();
            if (auto *bo = fenetre->findChild<QPushButton *>(u"cmdBO_0"_qs))
                bulletinsActifs = bo->isEnabled();
            if (parOk) {
                if (auto *ok = fenetre->findChild<QPushButton *>(u"cmdOk"_qs))
                    ok->click();
            } else {
                fenetre->close();
            }
        };
        // The timer is armed before ouvrir, because ouvrir blocks in its own event loop; the zero
        // timeout fires inside that loop.
        QTimer::singleShot(0, this, fermer);
        QCOMPARE(frmAide::ouvrir(nullptr, c, dialogues, TexteAideEleve(TitreEssai), true, note.ouvreur()), resultat);
        QCOMPARE(titre, u"Aide Tessera"_qs);
        // Opened as a student session, the document buttons are disabled.
        QVERIFY(!bulletinsActifs);

        // The same lambda closes the About window, whose result must match the help window's.
        titre.clear();
        QTimer::singleShot(0, this, fermer);
        QCOMPARE(frmAbout::ouvrir(nullptr, note.ouvreur()), resultat);
        QCOMPARE(titre, u"A propos... de Tessera"_qs);
    }

    // --- La fenêtre « A propos ».

    void aPropos()
    {
        const QString texte = TexteAPropos();
        QVERIFY(texte.startsWith(u"Ce programme est un outil d'aide à l'évaluation des compétences acquises par les "
                                 "élèves en cours ou en fin de scolarité. \r\n\r\n"_qs));
        QVERIFY(texte.endsWith(u". \r\n\r\n\r\n\r\n"_qs));
        const QStringList lignes = texte.split(FinLigne);
        // One line before the first blank line, two after it, then three, then four. The four
        // trailing CR LF pairs yield empty pieces at the end.
        QCOMPARE(lignes.size(), 1 + 2 + 3 + 4);
        // Les deux référentiels livrés, nommés.
        QVERIFY(lignes[2].contains(u"B2i (Brevet informatique et internet)"_qs));
        QVERIFY(lignes[2].contains(u"CRCN (cadre de référence des compétences numériques)"_qs));
        QVERIFY(lignes[5].contains(u"l'atelier Corvane"_qs));

        // Built without being shown. The label shows the text with LF breaks and the version
        // description.
        frmAbout fenetre;
        QCOMPARE(fenetre.windowTitle(), u"A propos... de Tessera"_qs);
        QCOMPARE(Controle<QLabel>(&fenetre, u"lblAbout"_qs)->text(), QString(texte).replace(FinLigne, u"\n"_qs));
        QCOMPARE(Controle<QLabel>(&fenetre, u"lblVersion"_qs)->text(), DescriptionProgramme());
        QVERIFY(Controle<QGroupBox>(&fenetre, u"fraAbout"_qs));

        // Coordonnées de l'éditeur lues dans les ressources du programme.
        QCOMPARE(EditeurProgramme().assistance, u"assistance@corvane.fr"_qs);
        QCOMPARE(EditeurProgramme().site, u"https://www.corvane.fr/tessera"_qs);
        auto *label2 = Controle<QLabel>(&fenetre, u"Label2"_qs);
        // The contact label holds a link anchor styled with an underline.
        QVERIFY(label2->text().contains(u">assistance@corvane.fr</a>"_qs));
        QVERIFY(label2->text().contains(u"underline"_qs));
        auto *logo = Controle<QToolButton>(&fenetre, u"picCorvane"_qs);
        // The logo button's tooltip is the site address read from the resources.
        QCOMPARE(logo->toolTip(), EditeurProgramme().site);
        QVERIFY(!label2->accessibleName().isEmpty());
        QVERIFY(!logo->accessibleName().isEmpty());

        // Fenêtre centrée dans l'écran, OK centré dans la fenêtre.
        const QRect zone = fenetre.screen()->availableGeometry();
        // The window is centred on the available area before it is shown, within 1 px.
        QVERIFY(qAbs(fenetre.geometry().center().x() - zone.center().x()) <= 1);
        QVERIFY(qAbs(fenetre.geometry().center().y() - zone.center().y()) <= 1);
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
        auto *ok = Controle<QPushButton>(&fenetre, u"cmdOk"_qs);
        // The OK button's centre is within 1 px of the window's horizontal middle.
        QVERIFY(qAbs(ok->mapTo(&fenetre, ok->rect().center()).x() - fenetre.width() / 2) <= 1);
    }

    void liensAPropos_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<bool>("auClavier");
        QTest::addColumn<QString>("lien");  // entièrement encodé
        // Expected mail link with its subject percent-encoded.
        const QString courrier = u"mailto:assistance@corvane.fr?Subject=Utilisation%20Tessera%20!"_qs;
        QTest::newRow("adresse, clic") << u"Label2"_qs << false << courrier;
        QTest::newRow("adresse, Entrée") << u"Label2"_qs << true << courrier;
        QTest::newRow("logo, clic") << u"picCorvane"_qs << false << u"https://www.corvane.fr/tessera"_qs;
        QTest::newRow("logo, espace") << u"picCorvane"_qs << true << u"https://www.corvane.fr/tessera"_qs;
    }

    void liensAPropos()
    {
        QFETCH(QString, controle);
        QFETCH(bool, auClavier);
        QFETCH(QString, lien);
        frmAbout fenetre;
        fenetre.fixerOuvreur(note.ouvreur());
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowActive(&fenetre));
        auto *w = Controle<QWidget>(&fenetre, controle);
        if (auClavier) {
            // Atteint par Tab depuis OK, activé au clavier.
            QWidget *focus = Controle<QWidget>(&fenetre, u"cmdOk"_qs);
            focus->setFocus();
            // At most four Tab presses from OK must reach the control.
            for (int k = 0; k < 4 && QApplication::focusWidget() != w; ++k)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), w);
            // The link label is activated with Return and the logo button with Space.
            QTest::keyClick(w, controle == u"Label2"_qs ? Qt::Key_Return : Qt::Key_Space);
        } else if (auto *etiquette = qobject_cast<QLabel *>(w)) {
            // Clic sur le texte du lien.
            const QPoint milieu(etiquette->fontMetrics().horizontalAdvance(u"assistance"_qs), etiquette->height() / 2);
            // The x offset is the width of the label's first word, so the click lands on the link
            // text itself.
            QTest::mouseClick(etiquette, Qt::LeftButton, {}, milieu);
        } else {
            QTest::mouseClick(w, Qt::LeftButton);
        }
        // Exactly one link per activation, compared in fully encoded form.
        QCOMPARE(note.liens.size(), 1);
        QCOMPARE(note.liens.first().toString(QUrl::FullyEncoded), lien);
        if (controle == u"Label2"_qs) {
            // Decoded, the mail link's path is the address and its subject reads as plain text.
            QCOMPARE(note.liens.first().path(), u"assistance@corvane.fr"_qs);
            QCOMPARE(QUrlQuery(note.liens.first()).queryItemValue(u"Subject"_qs, QUrl::FullyDecoded),
                     u"Utilisation Tessera !"_qs);
        }
        // Following a link leaves the About window open.
        QVERIFY(fenetre.isVisible());
    }
};

TESSERA_TEST_MAIN(TestFrmAide)
#include "test_frmaide.moc"
