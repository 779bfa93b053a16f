/*
 * Drives the frmEclater dialog as a user would, over a temporary b2i folder, and checks its
 * labels, the destination it proposes, and how its buttons and new-folder prompt set dossier() and
 * confirme(). Each test starts from init(), which clears the scripted dialogues, points the Compet
 * at notes.b2i in that folder and opens a fresh window; cleanup() destroys the window again. The
 * DialoguesScriptes object answers the window's prompts: a test queues the text to enter, then
 * reads back the default the window offered and the messages it showed.
 */
#include "controles.h"
#include "dialoguesscriptes.h"
#include "environnement.h"
#include "exchange/frmeclater.h"
#include "model/compet.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

class TestFrmEclater : public QObject
{
    Q_OBJECT

    QTemporaryDir dossier_;
    // The temporary b2i folder, which holds an archives subfolder; notes.b2i is given a path
    // inside it but is never created.
    QString racine_;
    // Shared by all tests: ExtFichier is set once in initTestCase(), while init() resets
    // NomFichier and AnneeScolaire before each test.
    Compet c;
    DialoguesScriptes dialogues;
    // Owned here so that cleanup() or the next ouvrir() destroys the previous window before
    // another is built.
    std::unique_ptr<frmEclater> fenetre;

    template <class T>
    T *controle(const char *nom) const
    {
        // Looks up a child of the current window by object name, so a window must already be open.
        return Controle<T>(fenetre.get(), nom);
    }
    QPushButton *bouton(const char *nom) const { return controle<QPushButton>(nom); }

    void ouvrir()
    {
        // Replaces any window already open, so a test can change c after init() and call ouvrir()
        // again.
        fenetre = std::make_unique<frmEclater>(c, dialogues);
        fenetre->show();
        // Waits until the window is exposed so that later clicks and key presses reach a shown
        // window.
        QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dossier_.isValid());
        // The archives subfolder gives choisir() an existing target and gives the new-folder rows
        // a name that already exists.
        racine_ = QDir(dossier_.path()).filePath(u"b2i"_qs);
        QVERIFY(QDir().mkpath(QDir(racine_).filePath(u"archives"_qs)));
        // Set without a dot; the window is expected to show it as the *.b2i filter.
        c.ExtFichier = u"b2i"_qs;
    }

    void init()
    {
        dialogues.vider();
        // Reset on every test because dossierDuGlobalDisparu points it at a folder that does not
        // exist.
        c.NomFichier = QDir(racine_).filePath(u"notes.b2i"_qs);
        // The slash in this year is what nouveauDossier expects the window to turn into 2026-2027.
        c.AnneeScolaire = u"2026/2027"_qs;
        ouvrir();
    }

    void cleanup() { fenetre.reset(); }

    void ouverture()
    {
        QCOMPARE(fenetre->windowTitle(), u"Eclater le fichier"_qs);
        QCOMPARE(controle<QGroupBox>("Frame1")->title(), u"&1 - Sélectionner le répertoire de destination puis valider"_qs);
        QCOMPARE(bouton("cmdFermer")->text(), u"&Fermer"_qs);
        QCOMPARE(bouton("cmdAnnuler")->text(), u"&Annuler"_qs);
        QVERIFY(controle<QLabel>("lblExplication1")
                    ->text()
                    .startsWith(u"Vous souhaitez éclater le fichier en cours pour créer les fichiers-élèves de type "
                                "*.b2i"_qs));
        QCOMPARE(controle<QLineEdit>("txtSearchSpec")->text(), u"*.b2i"_qs);
        // The results are unused: these two lines only look up the drive and folder controls by
        // name.
        controle<QComboBox>("drvList");
        controle<QTreeView>("dirList");
        // La destination proposée : le dossier du fichier global.
        QCOMPARE(fenetre->dossier(), racine_);
        QVERIFY(bouton("cmdOk")->isEnabled());
        // The window must fit a 1280 × 720 screen, and its minimum size hint must stay at 680 or
        // less in height.
        QVERIFY(fenetre->width() <= 1280 && fenetre->height() <= 720);
        QVERIFY(fenetre->minimumSizeHint().height() <= 680);
        // A control counts as named when it has an accessible name or when some QLabel in the
        // window has it as buddy.
        for (const char *nom : {"drvList", "dirList", "txtSearchSpec"}) {
            QWidget *w = controle<QWidget>(nom);
            bool nomme = !w->accessibleName().isEmpty();
            for (QLabel *l : fenetre->findChildren<QLabel *>())
                nomme = nomme || l->buddy() == w;
            QVERIFY2(nomme, nom);
        }
    }

    void dossierDuGlobalDisparu()
    {
        // The folder does not exist; the new window must still propose a destination that is an
        // existing folder.
        c.NomFichier = QDir(dossier_.path()).filePath(u"disparu/notes.b2i"_qs);
        ouvrir();
        QVERIFY(QFileInfo(fenetre->dossier()).isDir());
    }

    // OK confirme, avec le dossier choisi ; Fermer ne confirme pas.
    void boutons_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("confirme");
        QTest::newRow("OK") << u"cmdOk"_qs << true;
        QTest::newRow("Fermer") << u"cmdFermer"_qs << false;
    }
    void boutons()
    {
        QFETCH(QString, nom);
        QFETCH(bool, confirme);
        const QString archives = QDir(racine_).filePath(u"archives"_qs);
        // Both rows start from the same chosen folder; only cmdOk must report Accepted and
        // confirme(), while both buttons hide the window.
        fenetre->choisir(archives);
        QCOMPARE(fenetre->dossier(), archives);
        bouton(qPrintable(nom))->click();
        QVERIFY(!fenetre->isVisible());
        QCOMPARE(fenetre->confirme(), confirme);
        // QDialog::result() returns int, hence the cast of the enum.
        QCOMPARE(fenetre->result(), int(confirme ? QDialog::Accepted : QDialog::Rejected));
    }

    // Annuler oublie le dossier : OK ne peut plus confirmer tant qu'un autre
    // n'est pas choisi, et la fenêtre reste ouverte.
    void annuler()
    {
        bouton("cmdAnnuler")->click();
        QVERIFY(fenetre->isVisible());
        QCOMPARE(fenetre->dossier(), QString());
        QVERIFY(!bouton("cmdOk")->isEnabled());
        // Return would trigger the default button, but with cmdOk disabled it must leave
        // confirme() false.
        QTest::keyClick(fenetre.get(), Qt::Key_Return);
        QVERIFY(!fenetre->confirme());
        fenetre->choisir(racine_);
        QVERIFY(bouton("cmdOk")->isEnabled());
        bouton("cmdOk")->click();
        QVERIFY(fenetre->confirme());
        QCOMPARE(fenetre->dossier(), racine_);
    }

    // « 2001/2002 » ne peut pas être un nom de dossier : la fenêtre propose
    // l'année scolaire avec un tiret et explique le refus.
    void nouveauDossier_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QString>("cree");     // vide : rien de créé
        QTest::addColumn<QString>("message");  // extrait ; vide : aucun message
        QTest::newRow("année avec tiret") << u"2001-2002"_qs << u"2001-2002"_qs << QString();
        QTest::newRow("blancs autour") << u"  2002-2003 "_qs << u"2002-2003"_qs << QString();
        QTest::newRow("existant repris") << u"archives"_qs << u"archives"_qs << QString();
        QTest::newRow("barre oblique") << u"2001/2002"_qs << QString() << u"« 2001-2002 »"_qs;
        QTest::newRow("remontée") << u".."_qs << QString() << u"n'a pas été créé"_qs;
        QTest::newRow("caché") << u".cache"_qs << QString() << u"point"_qs;
        QTest::newRow("annulé") << QString() << QString() << QString();
    }
    void nouveauDossier()
    {
        QFETCH(QString, saisie);
        QFETCH(QString, cree);
        QFETCH(QString, message);
        // Hidden entries are listed too, so a .cache folder created by mistake would show up in
        // the comparison.
        const QStringList avant = QDir(racine_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // The scripted prompt returns this text; the "annulé" row queues a null QString and
        // expects no folder and no message.
        dialogues.saisies.enqueue(saisie);
        bouton("cmdNouveauDossier")->click();
        // Whatever is typed, the prompt must be offered the school year with its slash turned into
        // a dash, 2026/2027 giving 2026-2027.
        QCOMPARE(dialogues.propositions, QStringList{u"2026-2027"_qs});
        if (message.isEmpty()) {
            QVERIFY(dialogues.messages.isEmpty());
        } else {
            QCOMPARE(dialogues.messages.size(), 1);
            QVERIFY2(dialogues.dernier().texte.contains(message), qPrintable(dialogues.dernier().texte));
        }
        QStringList apres = QDir(racine_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        if (cree.isEmpty()) {
            // Nothing created: the listing is unchanged and the destination stays the global
            // file's folder.
            QCOMPARE(apres, avant);
            QCOMPARE(fenetre->dossier(), racine_);
        } else {
            QVERIFY(apres.contains(cree));
            QCOMPARE(fenetre->dossier(), QDir(racine_).filePath(cree));
            // Only folders that this row created are removed, so archives survives for later rows;
            // rmdir also fails unless the new folder is empty.
            if (!avant.contains(cree))
                QVERIFY(QDir(racine_).rmdir(cree));
        }
    }
};

TESSERA_TEST_MAIN(TestFrmEclater)
#include "test_frmeclater.moc"
