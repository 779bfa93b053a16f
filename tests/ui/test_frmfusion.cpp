/*
 * Drives the frmFusion dialog over a temporary tree of .b2i files and checks its labels, its
 * search folder, its file filter and the three steps of searching, ticking and adding files before
 * the merge is confirmed. initTestCase() builds the tree once: five matching files across the root
 * and three subfolders, plus two files of other types. init() points the Compet at the root
 * notes.b2i and opens a fresh window, and cleanup() destroys it. Tests read the lists through the
 * paths stored under Qt::UserRole and through the count labels, and they cancel a running search
 * by reacting to rows as they are inserted.
 */
#include "controles.h"
#include "dialoguesscriptes.h"
#include "environnement.h"
#include "exchange/frmfusion.h"
#include "model/compet.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

// Creates an empty file, making its parent folders first; if the file cannot be opened for
// writing, qFatal stops the whole run, since every test relies on this tree.
void Creer(const QString &chemin)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("Fichier d'essai impossible à créer : %s", qPrintable(chemin));
}

} // namespace

class TestFrmFusion : public QObject
{
    Q_OBJECT

    QTemporaryDir dossier_;
    // The b2i.2026 root; the search starts here, and reinitialiser expects to return here after a
    // reset.
    QString racine_;
    // ExtFichier is set once in initTestCase(); NomFichier is reset by init() because
    // dossierDuGlobalDisparu changes it.
    Compet c;
    DialoguesScriptes dialogues;
    // Owned here so that cleanup() or a second ouvrir() destroys the previous window first.
    std::unique_ptr<frmFusion> fenetre;

    template <class T>
    T *controle(const char *nom) const
    {
        return Controle<T>(fenetre.get(), nom);
    }
    QPushButton *bouton(const char *nom) const { return controle<QPushButton>(nom); }
    QListWidget *liste(const char *nom) const { return controle<QListWidget>(nom); }
    QString texte(const char *nom) const { return controle<QLabel>(nom)->text(); }

    // Returns the full path stored under Qt::UserRole in each row, not the displayed text, so the
    // result compares directly with fichier() paths.
    QStringList entrees(const char *nom) const
    {
        QStringList chemins;
        for (int k = 0; k < liste(nom)->count(); ++k)
            chemins << liste(nom)->item(k)->data(Qt::UserRole).toString();
        return chemins;
    }
    // Gives one entry per row of lstFoundFiles, true only for Qt::Checked.
    QList<bool> coches() const
    {
        QList<bool> etats;
        for (int k = 0; k < liste("lstFoundFiles")->count(); ++k)
            etats << (liste("lstFoundFiles")->item(k)->checkState() == Qt::Checked);
        return etats;
    }
    QString fichier(const QString &relatif) const { return QDir(racine_).filePath(relatif); }

    // Les fichiers de l'arbre d'essai, dans l'ordre où la recherche les trouve.
    QStringList trouvables() const
    {
        // Files in subfolders come first, in folder-name order, and the root's notes.b2i comes
        // last. archives/NOTES.B2I is in capitals, so the *.b2i filter has to match it without
        // regard to case.
        return {fichier(u"5B/DURAND Paul.b2i"_qs), fichier(u"6A/DUPONT Marie.b2i"_qs),
                fichier(u"6A/MARTIN Léa.b2i"_qs), fichier(u"archives/NOTES.B2I"_qs), fichier(u"notes.b2i"_qs)};
    }

    void ouvrir()
    {
        // Replaces any open window, so dossierDuGlobalDisparu can reopen after changing c.
        fenetre = std::make_unique<frmFusion>(c, dialogues);
        fenetre->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenetre.get()));
    }

    void rechercher()
    {
        // The click itself runs the search: rechercheEnCours() must already be false when click()
        // returns.
        bouton("cmdSearch")->click();
        QVERIFY(!fenetre->rechercheEnCours());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dossier_.isValid());
        racine_ = QDir(dossier_.path()).filePath(u"b2i.2026"_qs);
        for (const QString &f : trouvables())
            Creer(f);
        // Neither file matches *.b2i; notes.bak lets ouverture show that a second pattern widens
        // the file list.
        Creer(fichier(u"5B/autre.txt"_qs));
        Creer(fichier(u"notes.bak"_qs));
        c.ExtFichier = u"b2i"_qs;
    }

    void init()
    {
        dialogues.vider();
        c.NomFichier = fichier(u"notes.b2i"_qs);
        ouvrir();
    }

    void cleanup() { fenetre.reset(); }

    void ouverture()
    {
        QCOMPARE(fenetre->windowTitle(), u"Fusionner des fichiers"_qs);
        QCOMPARE(controle<QGroupBox>("Frame1")->title(),
                 u"1 - Sélectionner le répertoire de recherche puis cliquer sur '1- Rechercher'"_qs);
        QCOMPARE(controle<QGroupBox>("Frame2")->title(),
                 u"2 - Sélectionner ou non les fichiers trouvés puis cliquer sur '2- Ajouter'"_qs);
        QCOMPARE(controle<QGroupBox>("Frame3")->title(), u"3 - Valider la sélection par '3- Fusionner'"_qs);
        QCOMPARE(bouton("cmdSearch")->text(), u"&1- Rechercher"_qs);
        QCOMPARE(bouton("cmdAjouter")->text(), u"&2- Ajouter"_qs);
        QCOMPARE(bouton("cmdFusionner")->text(), u"&3- Fusionner"_qs);
        QCOMPARE(bouton("cmdExit")->text(), u"&Fermer"_qs);
        QCOMPARE(texte("lblfound"), u"Fichiers trouvés :"_qs);
        QCOMPARE(texte("lblSelect"), u"Fichiers sélectionnés :"_qs);
        QCOMPARE(texte("lblFusionnes"), u"Fichiers à fusionner :"_qs);
        QVERIFY(texte("lblExplication1")
                    .startsWith(u"Vous souhaitez mettre à jour le fichier en cours avec les fichiers-élèves de type "
                                "*.b2i"_qs));
        QCOMPARE(controle<QLineEdit>("txtSearchSpec")->text(), u"*.b2i"_qs);
        QVERIFY(!bouton("cmdAjouter")->isEnabled());
        QVERIFY(!bouton("cmdFusionner")->isEnabled());
        controle<QComboBox>("drvList");
        controle<QTreeView>("dirList");
        // La recherche part du dossier du fichier global, dont la liste des
        // fichiers suit le type demandé.
        QCOMPARE(fenetre->dossierDeRecherche(), racine_);
        // In the root only notes.b2i matches the default *.b2i; notes.bak is filtered out.
        QCOMPARE(liste("filList")->count(), 1);
        QCOMPARE(liste("filList")->item(0)->text(), u"notes.b2i"_qs);
        // Patterns are separated by a semicolon, and filList must follow the new text at once,
        // without any search.
        controle<QLineEdit>("txtSearchSpec")->setText(u"*.b2i;*.bak"_qs);
        QCOMPARE(liste("filList")->count(), 2);
        // In 5B only DURAND Paul.b2i matches either pattern; autre.txt does not.
        fenetre->choisirDossier(fichier(u"5B"_qs));
        QCOMPARE(liste("filList")->count(), 1);
        QCOMPARE(liste("filList")->item(0)->text(), u"DURAND Paul.b2i"_qs);
    }

    // Un fichier global dont le dossier a disparu : la recherche part d'un
    // dossier qui existe.
    void dossierDuGlobalDisparu()
    {
        // The folder does not exist; the search must still start from a real, non-empty folder
        // path.
        c.NomFichier = QDir(dossier_.path()).filePath(u"disparu/notes.b2i"_qs);
        ouvrir();
        QVERIFY(!fenetre->dossierDeRecherche().isEmpty());
        QVERIFY(QFileInfo(fenetre->dossierDeRecherche()).isDir());
    }

    // Recherche, coches, ajout et confirmation : la liste rendue suit l'ordre.
    void rechercheEtFusion()
    {
        rechercher();
        // Uses the default *.b2i filter, because the edits made in ouverture belonged to a window
        // that init() has replaced.
        QCOMPARE(entrees("lstFoundFiles"), trouvables());
        QCOMPARE(texte("lblCount"), u"5"_qs);
        // Le fichier global ouvert (et son homonyme en majuscules) n'est pas coché.
        QCOMPARE(coches(), (QList<bool>{true, true, true, false, false}));
        QCOMPARE(texte("lblCountSelect"), u"3"_qs);
        QVERIFY(bouton("cmdAjouter")->isEnabled());
        // After a search, cmdSearch turns into a reset button.
        QCOMPARE(bouton("cmdSearch")->text(), u"&Réinitialiser"_qs);
        QCOMPARE(bouton("cmdExit")->text(), u"&Fermer"_qs);

        QListWidget *trouves = liste("lstFoundFiles");
        // Unchecking row 1 and then checking row 3 moves the count from 3 to 2 to 3, and
        // lblCountSelect must follow each change.
        trouves->item(1)->setCheckState(Qt::Unchecked);
        QCOMPARE(texte("lblCountSelect"), u"2"_qs);
        trouves->item(3)->setCheckState(Qt::Checked);
        QCOMPARE(texte("lblCountSelect"), u"3"_qs);

        bouton("cmdAjouter")->click();
        // Rows 0, 2 and 3 appear in list order, not in the order they were ticked.
        const QStringList attendus = {trouvables()[0], trouvables()[2], trouvables()[3]};
        QCOMPARE(entrees("lstAddFiles"), attendus);
        QCOMPARE(texte("lblCountFusion"), u"3"_qs);
        QVERIFY(!bouton("cmdAjouter")->isEnabled());
        QVERIFY(bouton("cmdFusionner")->isEnabled());

        bouton("cmdFusionner")->click();
        QCOMPARE(fenetre->result(), int(QDialog::Accepted));
        QVERIFY(!fenetre->isVisible());
        // The accepted dialog hands back exactly the added paths, in the same order.
        QCOMPARE(fenetre->fichiersAFusionner(), attendus);
    }

    // Plus rien de coché : ni Ajouter ni Fusionner.
    void toutDecocher()
    {
        rechercher();
        bouton("cmdAjouter")->click();
        QVERIFY(bouton("cmdFusionner")->isEnabled());
        // Rows 0 to 2 are the three checked by default; unchecking them disables Fusionner even
        // though files were already added.
        for (int k = 0; k < 3; ++k)
            liste("lstFoundFiles")->item(k)->setCheckState(Qt::Unchecked);
        QCOMPARE(texte("lblCountSelect"), u"0"_qs);
        QVERIFY(!bouton("cmdAjouter")->isEnabled());
        QVERIFY(!bouton("cmdFusionner")->isEnabled());
    }

    // Tout au clavier : Entrée lance la recherche depuis le type de fichiers,
    // Espace coche, Entrée sur les boutons.
    void auClavier()
    {
        fenetre->activateWindow();
        // Key events are sent to the window, so it has to be active first.
        QVERIFY(QTest::qWaitForWindowActive(fenetre.get()));
        auto *type = controle<QLineEdit>("txtSearchSpec");
        type->setFocus();
        // Return in the filter field must run the search and then put focus on the found list, at
        // row 0.
        QTest::keyClick(type, Qt::Key_Return);
        QCOMPARE(texte("lblCount"), u"5"_qs);
        QListWidget *trouves = liste("lstFoundFiles");
        QVERIFY(trouves->hasFocus());
        QCOMPARE(trouves->currentRow(), 0);
        // Space unchecks row 0 (3 to 2); three Down keys reach row 3, archives/NOTES.B2I, and
        // Space checks it (2 to 3).
        QTest::keyClick(trouves, Qt::Key_Space);
        QCOMPARE(coches().constFirst(), false);
        QCOMPARE(texte("lblCountSelect"), u"2"_qs);
        QTest::keyClick(trouves, Qt::Key_Down);
        QTest::keyClick(trouves, Qt::Key_Down);
        QTest::keyClick(trouves, Qt::Key_Down);
        QTest::keyClick(trouves, Qt::Key_Space);
        QCOMPARE(texte("lblCountSelect"), u"3"_qs);

        // Tab must lead from the found list to Ajouter, and Return on Ajouter must move focus to
        // Fusionner.
        QTest::keyClick(trouves, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), bouton("cmdAjouter"));
        QTest::keyClick(bouton("cmdAjouter"), Qt::Key_Return);
        QCOMPARE(texte("lblCountFusion"), u"3"_qs);
        QCOMPARE(QApplication::focusWidget(), bouton("cmdFusionner"));
        QTest::keyClick(bouton("cmdFusionner"), Qt::Key_Return);
        QCOMPARE(fenetre->fichiersAFusionner(),
                 (QStringList{trouvables()[1], trouvables()[2], trouvables()[3]}));
    }

    // Chaque contrôle se nomme pour un lecteur d'écran et se joint par Tab.
    void accessibilite()
    {
        // The expected Tab order, from the drive list to the close button.
        const QList<QWidget *> ordre = {controle<QWidget>("drvList"),     controle<QWidget>("dirList"),
                                        liste("filList"),                 controle<QWidget>("txtSearchSpec"),
                                        bouton("cmdSearch"),              liste("lstFoundFiles"),
                                        bouton("cmdAjouter"),             liste("lstAddFiles"),
                                        controle<QWidget>("chkPresents"), bouton("cmdFusionner"),
                                        bouton("cmdExit")};
        for (qsizetype k = 0; k < ordre.size(); ++k) {
            QWidget *w = ordre[k];
            QVERIFY2(w->focusPolicy() & Qt::TabFocus, qPrintable(w->objectName()));
            // A button, including the chkPresents check box, counts as named through its own text.
            bool nomme = !w->accessibleName().isEmpty() || qobject_cast<QAbstractButton *>(w);
            for (QLabel *l : fenetre->findChildren<QLabel *>())
                nomme = nomme || l->buddy() == w;
            QVERIFY2(nomme, qPrintable(w->objectName()));
            if (k + 1 < ordre.size()) {
                QWidget *suivant = w->nextInFocusChain();
                // Skips widgets that take no focus or are hidden, so that only the next reachable
                // control is compared with the expected order.
                while (suivant->focusPolicy() == Qt::NoFocus || !suivant->isVisibleTo(fenetre.get()))
                    suivant = suivant->nextInFocusChain();
                QCOMPARE(suivant->objectName(), ordre[k + 1]->objectName());
            }
        }
        // Elle tient sur un écran de 1280 × 720.
        QVERIFY(fenetre->minimumSizeHint().width() <= 1280);
        QVERIFY(fenetre->minimumSizeHint().height() <= 680);
        QVERIFY(fenetre->width() <= 1280 && fenetre->height() <= 720);
    }

    // Fermer rend une liste vide, même après un ajout.
    void fermer()
    {
        rechercher();
        bouton("cmdAjouter")->click();
        // Closing after Ajouter must still return an empty fichiersAFusionner().
        bouton("cmdExit")->click();
        QCOMPARE(fenetre->result(), int(QDialog::Rejected));
        QVERIFY(fenetre->fichiersAFusionner().isEmpty());
    }

    void reinitialiser()
    {
        rechercher();
        bouton("cmdAjouter")->click();
        // Choosing 6A before the reset shows that the reset goes back to racine_ instead of
        // keeping the chosen folder.
        fenetre->choisirDossier(fichier(u"6A"_qs));
        // cmdSearch reads Réinitialiser at this point, so this click resets instead of searching.
        bouton("cmdSearch")->click();
        QCOMPARE(liste("lstFoundFiles")->count(), 0);
        QCOMPARE(liste("lstAddFiles")->count(), 0);
        QCOMPARE(texte("lblCount"), u"0"_qs);
        QCOMPARE(texte("lblCountSelect"), u"0"_qs);
        QCOMPARE(texte("lblCountFusion"), u"0"_qs);
        QCOMPARE(bouton("cmdSearch")->text(), u"&1- Rechercher"_qs);
        QCOMPARE(bouton("cmdExit")->text(), u"&Fermer"_qs);
        QVERIFY(!bouton("cmdAjouter")->isEnabled());
        QVERIFY(!bouton("cmdFusionner")->isEnabled());
        QCOMPARE(fenetre->dossierDeRecherche(), racine_);
        // Une nouvelle recherche repart de zéro.
        rechercher();
        QCOMPARE(texte("lblCount"), u"5"_qs);
    }

    // Pendant la recherche, cmdExit lit « Annuler » et l'arrête entre deux
    // dossiers ; par le cadre ou Échap, la fenêtre se ferme ensuite.
    void annulerLaRecherche_data()
    {
        QTest::addColumn<bool>("fermer");
        QTest::newRow("Annuler") << false;
        QTest::newRow("Échap") << true;
    }
    void annulerLaRecherche()
    {
        QFETCH(bool, fermer);
        QString pendant;
        bool enCours = false;
        // Fires while the search is running, since click() on cmdSearch only returns once the
        // search ends; the connection is tied to the window, so it goes away with it.
        connect(liste("lstFoundFiles")->model(), &QAbstractItemModel::rowsInserted, fenetre.get(), [&] {
            // Acts only at the second row, once 5B's file and 6A's first file are in the list.
            if (liste("lstFoundFiles")->count() != 2)
                return;
            pendant = bouton("cmdExit")->text();
            enCours = fenetre->rechercheEnCours();
            // Escape closes the window as Rejected, whereas cmdExit, which reads Annuler, only
            // stops the search.
            if (fermer)
                QTest::keyClick(fenetre.get(), Qt::Key_Escape);
            else
                bouton("cmdExit")->click();
        });
        bouton("cmdSearch")->click();
        QCOMPARE(pendant, u"Annuler"_qs);
        QVERIFY(enCours);
        // Le dossier 6A se termine ; « archives » n'est pas ouvert.
        QCOMPARE(texte("lblCount"), u"3"_qs);
        QVERIFY(!fenetre->rechercheEnCours());
        QCOMPARE(bouton("cmdExit")->text(), u"&Fermer"_qs);
        QCOMPARE(fenetre->isVisible(), !fermer);
        if (fermer) {
            QCOMPARE(fenetre->result(), int(QDialog::Rejected));
            QVERIFY(fenetre->fichiersAFusionner().isEmpty());
            // Fermer la fenêtre vide ses listes.
            QCOMPARE(liste("lstFoundFiles")->count(), 0);
        } else {
            QCOMPARE(entrees("lstFoundFiles"), trouvables().mid(0, 3));
            QCOMPARE(bouton("cmdSearch")->text(), u"&Réinitialiser"_qs);
            QVERIFY(bouton("cmdAjouter")->isEnabled());
        }
    }

    // Un clic sur « Annuler » encore en file quand la recherche s'achève
    // compte pour la recherche : il ne ferme pas la fenêtre.
    void annulerEnFinDeRecherche()
    {
        // The zero-delay click runs from the event loop, either during the search or at
        // processEvents() just after it; either way it must not close the window.
        QTimer::singleShot(0, bouton("cmdExit"), &QPushButton::click);
        rechercher();
        QCoreApplication::processEvents();
        QVERIFY(fenetre->isVisible());
        QCOMPARE(bouton("cmdExit")->text(), u"&Fermer"_qs);
        QCOMPARE(bouton("cmdSearch")->text(), u"&Réinitialiser"_qs);
    }

    void listePleine()
    {
        // With a limit of 2, the list stops at two rows and one message is shown, and the window
        // ends as after a finished search, with Réinitialiser.
        fenetre->fixerLimiteListe(2);
        rechercher();
        QCOMPARE(liste("lstFoundFiles")->count(), 2);
        QCOMPARE(dialogues.messages.size(), 1);
        QCOMPARE(dialogues.dernier().texte, u" La zone de liste est pleine. Recherche abandonnée..."_qs);
        QCOMPARE(bouton("cmdSearch")->text(), u"&Réinitialiser"_qs);
    }
};

TESSERA_TEST_MAIN(TestFrmFusion)
#include "test_frmfusion.moc"
