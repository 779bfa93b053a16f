// Annuler et rétablir dans l'espace du professeur : au clavier, par les
// boutons, et l'état « modifié » du document qui suit l'historique.

#include "bancprof.h"
#include "environnement.h"
#include "workspace/modelegrille.h"

#include <QLineEdit>
#include <QPushButton>
#include <QUndoStack>

// Tests for undo and redo in the teacher's window, driven through BancProf, which supplies the
// window, the open document, the class data c_ and the scripted dialog answers used below.
class TestHistorique : public QObject, public BancProf
{
    Q_OBJECT

    QPushButton *bouton(const char *nom) { return controle<QPushButton>(nom); }
    void toucheFenetre(QKeySequence::StandardKey touche)
    {
        // Turns a platform-neutral standard key into the concrete shortcut for the current
        // platform before sending it to the grid.
        const QKeySequence sequence(touche);
        QTest::keySequence(fenetre_->grille(), sequence);
    }

private slots:
    // Qt Test calls cleanup after each test function, so dropping the window here means every test
    // opens its own file in a fresh window.
    void cleanup() { fenetre_.reset(); }

    void validationDeClasseAnnuleeEtRetablie()
    {
        ouvrir(fichierEssai());
        QVERIFY(!bouton("cmdDefaire")->isEnabled());
        // Clicking the header asks for confirmation, so the Oui answer must be queued before the
        // click or the validation would not happen.
        dialogues_.reponses.enqueue(Reponse::Oui);
        cliquerEnTete(2);
        // Students 1, 3 and 4 are the ones checked for C1; student 2 is deliberately left out of
        // both checks.
        for (int i : {1, 3, 4})
            QCOMPARE(c_.Eleves[i].Maitrise[1], Oui);
        QVERIFY(document_.modifie());
        // The tooltip combines the action, the undo step's description and the shortcut, so it
        // changes with whatever step is on top of the history.
        QCOMPARE(bouton("cmdDefaire")->toolTip(), u"Annuler : Valider C1 pour la classe 6A (Ctrl+Z)"_qs);

        QTest::mouseClick(bouton("cmdDefaire"), Qt::LeftButton);
        for (int i : {1, 3, 4})
            QVERIFY(c_.Eleves[i].Maitrise[1].isEmpty());
        // Revenu à l'état ouvert : plus rien à enregistrer, Quitter ne demande rien.
        QVERIFY(!document_.modifie());
        QCOMPARE(bouton("cmdRefaire")->toolTip(), u"Rétablir : Valider C1 pour la classe 6A (Ctrl+Y)"_qs);
        QTest::mouseClick(bouton("cmdRefaire"), Qt::LeftButton);
        for (int i : {1, 3, 4})
            QCOMPARE(c_.Eleves[i].Maitrise[1], Oui);
        // Redo moves back past the point where the file was opened, so the document counts as
        // modified again.
        QVERIFY(document_.modifie());
        // La grille montre ce que dit le document.
        QVERIFY(fenetre_->grille()->model()->index(0, 1).data(ModeleGrille::RoleCoche).toBool());
    }

    void auClavier()
    {
        ouvrir(fichierEssai());
        cliquer(1, 2);
        QCOMPARE(c_.Eleves[1].Maitrise[1], Oui);
        // Focus goes to the grid so the window's undo and redo shortcuts receive the key presses
        // sent below.
        fenetre_->grille()->setFocus();
        QTest::keyClick(fenetre_->grille(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(c_.Eleves[1].Maitrise[1].isEmpty());
        QTest::keyClick(fenetre_->grille(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(c_.Eleves[1].Maitrise[1], Oui);
        QTest::keyClick(fenetre_->grille(), Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Shift+Z is accepted as redo as well as Ctrl+Y: after the undo just before it, the
        // mark is back to Oui.
        QTest::keyClick(fenetre_->grille(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(c_.Eleves[1].Maitrise[1], Oui);
    }

    void enregistrerPuisAnnuler()
    {
        ouvrir(fichierEssai());
        cliquer(1, 2);
        // The save dialog is answered with the file's own name, so the save overwrites the file
        // that was opened and marks this history point as the saved one.
        dialogues_.fichiers.enqueue(c_.NomFichier);
        QTest::mouseClick(controle<QPushButton>("cmdMenu_3"), Qt::LeftButton);
        QVERIFY(!document_.modifie());
        // Annuler après l'enregistrement : le document diffère du fichier.
        QTest::mouseClick(bouton("cmdDefaire"), Qt::LeftButton);
        QVERIFY(document_.modifie());
        QTest::mouseClick(bouton("cmdRefaire"), Qt::LeftButton);
        // Redo returns exactly to the saved point, so nothing is left to save.
        QVERIFY(!document_.modifie());
    }

    void elevesEtClassesAnnules()
    {
        ouvrir(fichierEssai());
        // La fiche : un nom changé.
        doubleCliquerNom(2);
        auto *nom = controle<QLineEdit>("txtNomEleve");
        nom->selectAll();
        QTest::keyClicks(nom, u"MARTINEZ"_qs);
        QTest::keyClick(nom, Qt::Key_Return);
        // Row 2 of the grid opens the card of Eleves[3], so grid rows and student indices do not
        // line up one to one.
        QCOMPARE(c_.Eleves[3].Nom, u"MARTINEZ"_qs);
        // La classe 6A enlevée.
        dialogues_.reponses.enqueue(Reponse::Oui);
        QTest::mouseClick(controle<QPushButton>("cmdEnleverClasse"), Qt::LeftButton);
        // With 6A removed, one student and one class remain.
        QCOMPARE(c_.NbEleves, 1);
        QCOMPARE(controle<QComboBox>("cmbClasse")->count(), 1);

        // Undo runs in the reverse order of the edits: first the class removal comes back with all
        // four students, their names and marks, then the rename is undone.
        document_.annuler();
        QCOMPARE(c_.NbEleves, 4);
        QCOMPARE(c_.Eleves[1].NomComplet(), u"DUPONT Élodie"_qs);
        QCOMPARE(c_.Eleves[1].Acquis[1], Oui);
        QCOMPARE(controle<QComboBox>("cmbClasse")->count(), 2);
        document_.annuler();
        QCOMPARE(c_.Eleves[3].Nom, u"MARTIN"_qs);
        // The combo box may no longer be showing 6A after the undo, so it is selected again before
        // the grid's row header is read.
        controle<QComboBox>("cmbClasse")->setCurrentIndex(controle<QComboBox>("cmbClasse")->findText(u"6A"_qs));
        QCOMPARE(fenetre_->grille()->model()->headerData(1, Qt::Vertical).toString(), u"MARTIN Loïc"_qs);
        // After both undos the document matches the file again.
        QVERIFY(!document_.modifie());
    }

    void ouvrirRepartDeZero()
    {
        ouvrir(fichierEssai());
        cliquer(1, 2);
        QVERIFY(document_.peutAnnuler());
        // Non answers the prompt about unsaved changes, and the queued open request then loads
        // autre.b2i; opening a file must empty the history.
        dialogues_.reponses.enqueue(Reponse::Non);
        dialogues_.ouvertures.enqueue({fichierEssai(u"autre.b2i"_qs), 0});
        QTest::mouseClick(controle<QPushButton>("cmdMenu_2"), Qt::LeftButton);
        QVERIFY(!document_.peutAnnuler());
        QVERIFY(!bouton("cmdDefaire")->isEnabled());
    }

    void deuxCentsPasAuPlus()
    {
        ouvrir(fichierEssai());
        // Clicking the same cell 205 times records 205 steps, more than the 200 the history keeps,
        // so the count shows the limit.
        for (int k = 0; k < 205; ++k)
            cliquer(1, 2);
        QCOMPARE(document_.historique().nbPas(), 200);
    }
};

TESSERA_TEST_MAIN(TestHistorique)
#include "test_historique.moc"
