// « Résultats / Classe » : ouverture sur la classe choisie, pages et compteur,
// police, imprimante, copie, impression (l'ordre des pages, une page jamais
// vue, l'échec) et enregistrement en PDF, avec ou sans imprimante.

#include "controles.h"
#include "dialoguesscriptes.h"
#include "environnement.h"
#include "pages/geometrie.h"
#include "pages/listeclasse.h"
#include "pagesessai.h"
#include "views/frmliste.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

// Each test rebuilds the window through ouvrir, then replaces the print dialog and the printer
// with lambdas, so pages can be checked as data without paper.
class TestFrmListe : public QObject
{
    Q_OBJECT

    Compet c_;
    // The window writes into this print state; tests read it back for geometry, current page,
    // printer and font.
    EtatImpression e_;
    // Answers are queued here before a click (files, fonts, printers), and every message shown is
    // recorded; with nothing queued, the font and printer boxes behave as cancelled.
    DialoguesScriptes dialogues_;
    std::unique_ptr<frmListe> fenetre_;

    // Starts from nothing each time: data, print state and dialog answers are reset before the new
    // window is built. Assigning fenetre_ destroys any earlier window.
    frmListe &ouvrir(int eleves, bool imprimante)
    {
        c_ = Compet();
        ReferentielPages(c_);
        ClasseEssai(c_, eleves);
        e_ = EtatImpression();
        ImprimanteEssai(e_, imprimante);
        // Drops answers and messages left by an earlier call, so counts such as messages.size()
        // start at zero.
        dialogues_.vider();
        fenetre_ = std::make_unique<frmListe>(c_, u"6A"_qs, dialogues_, e_);
        fenetre_->resize(1000, 700);
        fenetre_->show();
        // A window that is not exposed only logs a warning; the test carries on.
        if (!QTest::qWaitForWindowExposed(fenetre_.get()))
            qWarning("fenêtre non montrée");
        // Lets pending layout events run before the test reads widget sizes.
        QCoreApplication::processEvents();
        return *fenetre_;
    }
    template <class T>
    T *controle(const char *nom)
    {
        return Controle<T>(fenetre_.get(), nom);
    }
    // Les rangs (première colonne) de la page.
    static QStringList Rangs(const PageDessin &page)
    {
        // Keeps only text drawn at x == 25.0 that is two or more digits: "03" there counts as a
        // rank, "3" or a name does not.
        QStringList rangs;
        for (const Operation &o : page.operations)
            if (o.genre == Operation::Texte && o.x == 25.0 && QRegularExpression(u"^\\d{2,}$"_qs).match(o.texte).hasMatch())
                rangs << o.texte;
        return rangs;
    }

private slots:
    // Sans imprimante, le papier suit la langue : A4 en France.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    // Destroys the window after each test, so no window survives into the next one.
    void cleanup() { fenetre_.reset(); }

    void sansImprimante()
    {
        ouvrir(3, false);
        QCOMPARE(fenetre_->windowTitle(), u"Résultats / Classe"_qs);
        QVERIFY(!controle<QPushButton>("cmdImprimer")->isEnabled());
        QVERIFY(controle<QPushButton>("cmdPdf")->isEnabled());
        auto *polices = controle<QComboBox>("cmbPolices");
        QVERIFY(!polices->isEnabled());
        QCOMPARE(polices->itemText(0), u" Pas d'imprimante"_qs);
        QCOMPARE(polices->itemText(1), u" Autre police"_qs);
        // Le papier de la langue (A4 ici), à l'échelle du fond.
        const GeometriePage &g = e_.Geometrie;
        // With no printer, the geometry is the A4 chosen by the French locale set in initTestCase.
        QCOMPARE(g, GeometrieDuPapier(QPageSize(QPageSize::A4)));
        auto *feuille = fenetre_->feuille();
        // Sheet size in pixels is paper size times echelle(), with one pixel allowed for rounding.
        QVERIFY(std::abs(feuille->height() - g.HauteurPapier * fenetre_->echelle()) <= 1);
        QVERIFY(std::abs(feuille->width() - g.LargeurPapier * fenetre_->echelle()) <= 1);
        QVERIFY(std::abs(controle<QWidget>("picImp")->width() - g.LargeurImpression * fenetre_->echelle()) <= 1);
        // Une page : compteur « 1 / 1 », les deux boutons éteints.
        QCOMPARE(controle<QLabel>("lblCptPage")->text(), u"1 / 1"_qs);
        QVERIFY(!controle<QPushButton>("cmdPrecedente")->isEnabled());
        QVERIFY(!controle<QPushButton>("cmdSuivante")->isEnabled());
        QCOMPARE(Rangs(fenetre_->pageAffichee()), (QStringList{u"01"_qs, u"02"_qs, u"03"_qs}));
    }

    void pagesEtCompteur()
    {
        // This first window only serves to read rangsParPage; the second has two full pages plus 5
        // ranks, e.g. 30 per page gives 65 pupils and "1 / 3".
        ouvrir(1, true);
        const int parPage = fenetre_->pagination().rangsParPage;
        ouvrir(2 * parPage + 5, true);
        QCOMPARE(controle<QLabel>("lblCptPage")->text(), u"1 / 3"_qs);
        QVERIFY(!controle<QPushButton>("cmdPrecedente")->isEnabled());
        controle<QPushButton>("cmdSuivante")->click();
        QCOMPARE(controle<QLabel>("lblCptPage")->text(), u"2 / 3"_qs);
        QVERIFY(controle<QPushButton>("cmdPrecedente")->isEnabled());
        QVERIFY(controle<QPushButton>("cmdSuivante")->isEnabled());
        // Page 2 starts right after the first page's ranks, at parPage + 1.
        QCOMPARE(Rangs(fenetre_->pageAffichee()).first(), FormaterRang(parPage + 1));
        controle<QPushButton>("cmdSuivante")->click();
        QCOMPARE(controle<QLabel>("lblCptPage")->text(), u"3 / 3"_qs);
        QVERIFY(!controle<QPushButton>("cmdSuivante")->isEnabled());
        QCOMPARE(Rangs(fenetre_->pageAffichee()).size(), 5);
        controle<QPushButton>("cmdPrecedente")->click();
        QCOMPARE(Rangs(fenetre_->pageAffichee()).first(), FormaterRang(parPage + 1));
    }

    // Pages 2 à 3 en deux exemplaires : 2, 3, 2, 3, jamais vues à l'écran.
    void impressionDUnePlage()
    {
        ouvrir(1, true);
        const int parPage = fenetre_->pagination().rangsParPage;
        // 4 * parPage + 1 pupils make five pages, so pages 2 and 3 are both full.
        ouvrir(4 * parPage + 1, true);
        QList<QStringList> imprimees;
        // The dialog answers pages 2 to 3, two copies, in the (debut, fin, copies) order used by
        // ChoixImpression.
        fenetre_->fixerBoiteImpression(ChoixImpression(2, 3, 2));
        // The printer gets the page order in t.ordre and builds each page only on request through
        // t.fabrique.
        fenetre_->fixerImprimeur([&](const EtatImpression &, const TravailImpression &t) {
            for (int p : t.ordre)
                imprimees << Rangs(t.fabrique(p));
            return CompteRendu{};
        });
        controle<QPushButton>("cmdImprimer")->click();
        // Two pages times two copies gives four, collated as 2, 3, 2, 3.
        QCOMPARE(imprimees.size(), 4);
        QCOMPARE(imprimees[0].first(), FormaterRang(parPage + 1));
        QCOMPARE(imprimees[1].first(), FormaterRang(2 * parPage + 1));
        QCOMPARE(imprimees[2], imprimees[0]);
        QCOMPARE(imprimees[3], imprimees[1]);
        QCOMPARE(imprimees[1].size(), parPage);
        // After a successful print the flag is back to false and no message was shown.
        QVERIFY(!e_.ImpressionValidee);
        QVERIFY(dialogues_.messages.isEmpty());
    }

    void impressionRefusee()
    {
        ouvrir(3, true);
        // Current page, one copy; the printer then reports a failure.
        fenetre_->fixerBoiteImpression(ChoixImpression(0, 0, 1));
        fenetre_->fixerImprimeur(
            [](const EtatImpression &, const TravailImpression &) { return CompteRendu::echec(u"panne"_qs); });
        controle<QPushButton>("cmdImprimer")->click();
        // A failure gives exactly one message, and the window stays open.
        QCOMPARE(dialogues_.messages.size(), 1);
        QCOMPARE(dialogues_.dernier().texte, u"Impossible d'imprimer"_qs);
        QVERIFY(!e_.ImpressionValidee);
        QVERIFY(fenetre_->isVisible());
    }

    void boiteAnnulee()
    {
        ouvrir(3, true);
        int imprimees = 0;
        // A dialog that returns false stops before the printer is called.
        fenetre_->fixerBoiteImpression([](EtatImpression &, frmImp::Sortie) { return false; });
        fenetre_->fixerImprimeur([&](const EtatImpression &, const TravailImpression &) {
            ++imprimees;
            return CompteRendu{};
        });
        controle<QPushButton>("cmdImprimer")->click();
        QCOMPARE(imprimees, 0);
    }

    // Sans imprimante, toute la classe s'enregistre encore en PDF.
    void pdfSansImprimante()
    {
        ouvrir(1, false);
        const int parPage = fenetre_->pagination().rangsParPage;
        // parPage + 2 pupils make two pages; choosing 1 to 2 should write two PDF pages.
        ouvrir(parPage + 2, false);
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(u"Liste 6A.pdf"_qs);
        fenetre_->fixerBoiteImpression(ChoixImpression(1, 2, 1));
        dialogues_.fichiers.enqueue(chemin);
        controle<QPushButton>("cmdPdf")->click();
        // The proposed file name is "Liste " followed by the class code.
        QCOMPARE(dialogues_.nomsProposes, QList<QString>{u"Liste 6A.pdf"_qs});
        QVERIFY(QFileInfo(dialogues_.dossiersProposes.constFirst()).isDir());
        QCOMPARE(PagesDuPdf(chemin), 2);
        // Sur du vrai papier : un A4 en paysage.
        QVERIFY(EstA4(PapierDuPdf(chemin), true));
        QVERIFY(dialogues_.messages.isEmpty());
    }

    void pdfImpossible()
    {
        ouvrir(3, false);
        QTemporaryDir dossier;
        fenetre_->fixerBoiteImpression(ChoixImpression(0, 0, 1));
        // A file in a missing subfolder cannot be written, so a critical message is expected.
        dialogues_.fichiers.enqueue(dossier.filePath(u"absent/liste.pdf"_qs));
        controle<QPushButton>("cmdPdf")->click();
        QCOMPARE(dialogues_.messages.size(), 1);
        QVERIFY(dialogues_.dernier().texte.startsWith(u"Le fichier PDF"_qs));
        QCOMPARE(dialogues_.dernier().icone, Icone::Critique);
    }

    void police()
    {
        ouvrir(3, true);
        auto *polices = controle<QComboBox>("cmbPolices");
        QVERIFY(polices->isEnabled());
        QCOMPARE(polices->itemText(0), u" Arial"_qs);
        // Annulée : rien ne change, la première entrée revient.
        polices->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, so the test emits it as a user's choice would.
        emit polices->activated(1);
        QCOMPARE(dialogues_.boitesPolice, 1);
        QCOMPARE(polices->currentIndex(), 0);
        QCOMPARE(e_.NomPolice, u"Arial"_qs);
        // Choisie : la liste la montre, la page l'emploie.
        dialogues_.polices.enqueue(QFont(u"DejaVu Serif"_qs, 12));
        polices->setCurrentIndex(1);
        emit polices->activated(1);
        QCOMPARE(e_.NomPolice, u"DejaVu Serif"_qs);
        QCOMPARE(polices->itemText(0), u" DejaVu Serif"_qs);
        // After a choice the entry reads "Autre Police", capital P, unlike "Autre police" at
        // opening; the test pins both.
        QCOMPARE(polices->itemText(1), u" Autre Police"_qs);
        QCOMPARE(polices->currentIndex(), 0);
        // The page still opens with its rectangle, and every text uses the chosen family.
        QCOMPARE(fenetre_->pageAffichee().operations.first().genre, Operation::Rectangle);
        for (const Operation &o : fenetre_->pageAffichee().operations)
            if (o.genre == Operation::Texte)
                QCOMPARE(o.police.famille, u"DejaVu Serif"_qs);
    }

    void autreImprimante()
    {
        ouvrir(1, true);
        const int parPage = fenetre_->pagination().rangsParPage;
        ouvrir(parPage + 2, true);
        controle<QPushButton>("cmdSuivante")->click();
        QCOMPARE(e_.PageCourante, 2);
        // No printer is queued, so this configuration is cancelled and the page stays 2.
        controle<QPushButton>("cmdConfigurer")->click();  // annulée
        QCOMPARE(e_.PageCourante, 2);
        dialogues_.imprimantes.enqueue(u"Atelier"_qs);
        controle<QPushButton>("cmdConfigurer")->click();
        QCOMPARE(e_.ImprimanteChoisie, u"Atelier"_qs);
        QCOMPARE(e_.NomImprimante, u"Atelier"_qs);
        // The expected width is qRound(297 * 56.7) = qRound(16839.9) = 16840.
        QCOMPARE(e_.Geometrie.LargeurPapier, qRound(297 * 56.7));
        // Tout reprend depuis la première page.
        QCOMPARE(e_.PageCourante, 1);
        QCOMPARE(controle<QLabel>("lblCptPage")->text(), u"1 / 2"_qs);
    }

    void copierColler()
    {
        ouvrir(3, true);
        controle<QPushButton>("cmdCopier")->click();
        // After copying, the clipboard holds an image and the shown message says so.
        QCOMPARE(dialogues_.dernier().texte, u"The Clipboard contains only a bitmap."_qs);
        QVERIFY(!QGuiApplication::clipboard()->image().isNull());
        // Pasting from an empty clipboard gives a critical "Collage incompatible" message.
        QGuiApplication::clipboard()->clear();
        controle<QPushButton>("cmdColler")->click();
        QCOMPARE(dialogues_.dernier().titre, u"Presse-papier"_qs);
        QCOMPARE(dialogues_.dernier().texte, u"Collage incompatible ! "_qs);
        QCOMPARE(dialogues_.dernier().icone, Icone::Critique);
        // Pasting plain text adds no new message, so the count stays as it was.
        const qsizetype avant = dialogues_.messages.size();
        QGuiApplication::clipboard()->setText(u"du texte"_qs);
        controle<QPushButton>("cmdColler")->click();
        QCOMPARE(dialogues_.messages.size(), avant);
    }
};

TESSERA_TEST_MAIN(TestFrmListe)
#include "test_frmliste.moc"
