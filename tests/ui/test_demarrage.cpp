/*
 * Drives the startup flow through a Demarrage built on one shared DocumentOuvert and on a scripted
 * dialogue recorder, and checks how the session chooser and a workspace hand visibility back and
 * forth. Before every test, init wipes the settings store and saves a hash of the teacher password
 * "abcd". It then resets the document to an empty Compet and clears the recorded dialogues. The
 * teacher path goes through entrerProfesseur. The student path writes a global file into a
 * temporary folder and logs the same pupil in twice, to show that the per-class file written on
 * quit is read back.
 */
#include "dialoguesscriptes.h"
#include "environnement.h"
#include "model/compet.h"
#include "model/document.h"
#include "model/documentouvert.h"
#include "model/fichierglobal.h"
#include "model/reglages.h"
#include "session/demarrage.h"
#include "session/frmdem2.h"
#include "workspace/frmsaisieeleve.h"
#include "workspace/frmsaisieprof.h"
#include "workspace/grille.h"
#include "workspace/modelegrille.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

// L'enchaînement des fenêtres, du choix de session à l'espace de travail et retour.
class TestDemarrage : public QObject
{
    Q_OBJECT

    DocumentOuvert document_;
    // Bound once, at construction, to what document_.c() returns. It must be declared after
    // document_, because members are initialised in declaration order.
    const Compet &c_ = document_.c();
    // Records every message instead of showing it, and answers questions from a queue the test
    // fills beforehand.
    DialoguesScriptes dialogues_;

    // Picks the radio button optEleveProf_1 and types the password in capitals followed by Return.
    // The stored hash is of lowercase "abcd", yet the tests expect the teacher workspace to open.
    void entrerProfesseur(Demarrage &d)
    {
        frmDem2 *s = d.sessions();
        s->findChild<QRadioButton *>(u"optEleveProf_1"_qs)->click();
        auto *passe = s->findChild<QLineEdit *>(u"txtPasse"_qs);
        QTest::keyClicks(passe, u"ABCD"_qs);
        QTest::keyClick(passe, Qt::Key_Return);
    }

    // Un programme qui démarre : rien que le dossier de ses données.
    void neuf()
    {
        // Only RepProgramme is set, so the document holds no pupils and no file name, as at a real
        // first start.
        Compet c;
        c.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
        document_.remplacerTout(std::move(c));
    }

private slots:
    void init()
    {
        // Each MagasinReglages() is a fresh handle on the same persistent store. Clearing it keeps
        // one run's settings out of the next.
        MagasinReglages().clear();
        MagasinReglages().setValue(u"Options/ejsm"_qs, EmpreinteMotDePasse(u"abcd"_qs));
        neuf();
        // Cleared last, so each test starts with an empty record, whatever the reset above
        // produced.
        dialogues_.vider();
    }

    void retourAuChoixDeSession()
    {
        Demarrage d(document_, dialogues_, QString());
        d.ouvrirSessions();
        QVERIFY(d.sessions()->isVisible());
        entrerProfesseur(d);
        QVERIFY(d.espaceProfesseur());
        QVERIFY(d.espaceProfesseur()->isVisible());
        QVERIFY(!d.sessions()->isVisible());

        // Fermée par son cadre sans rien à enregistrer : retour au choix de session.
        QSignalSpy fin(&d, &Demarrage::fin);
        // close() returns true because the document is unmodified, so no save question is asked
        // and no answer needs to be queued.
        QVERIFY(d.espaceProfesseur()->close());
        QVERIFY(d.sessions()->isVisible());
        QCOMPARE(fin.count(), 0);
        // The workspace pointer only becomes null once the event loop has run, so the check polls
        // instead of testing once.
        QTRY_VERIFY(!d.espaceProfesseur());

        // Une seconde session, terminée par Quitter : fin du programme.
        entrerProfesseur(d);
        QVERIFY(d.espaceProfesseur());
        // The spy was created before the first close, so a count of exactly one here also shows
        // that closing the first session did not end the program.
        d.espaceProfesseur()->findChild<QPushButton *>(u"cmdMenu_12"_qs)->click();
        QCOMPARE(fin.count(), 1);
    }

    void eleveDeBoutEnBout()
    {
        // Un fichier global dans un dossier ; l'élève se connecte, coche, quitte :
        // son fichier est écrit dans le dossier de sa classe, sans question.
        QTemporaryDir dossier;
        Compet d;
        d.FichierCompet = u"RudoZ2u.txt"_qs;
        // Set only so that the global file written below has a competence count to store.
        d.NbCompet = 52;
        Tableau1<Eleve> eleves;
        eleves.ajouter(NouvelEleve(u"6A"_qs, u"DUPONT"_qs, u"Élodie"_qs, u"05/03/2015"_qs));
        eleves.ajouter(NouvelEleve(u"6A"_qs, u"MARTIN"_qs, u"Loïc"_qs, u"01/02/2015"_qs));
        // Both pupils are in 6A, so MARTIN Loïc is the second entry of the name list once the
        // class is chosen.
        RemplacerEleves(d, std::move(eleves));
        const QString global = QDir(dossier.path()).filePath(u"classes.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(d, global));
        // The session window reads the global file from this setting.
        MagasinReglages().setValue(u"Options/NomFichier"_qs, global);

        for (int session = 1; session <= 2; ++session) {
            // The document is reset on each pass. The second session can therefore only see the
            // ticks through the pupil file written when the first one quit.
            neuf();
            Demarrage demarrage(document_, dialogues_, QString());
            demarrage.ouvrirSessions();
            frmDem2 *s = demarrage.sessions();
            auto *classes = s->findChild<QComboBox *>(u"cmbClasse"_qs);
            classes->setCurrentIndex(0);
            // setCurrentIndex does not emit activated, so the signal is sent by hand to run the
            // handler that fills the name list. The same applies to the name box below.
            emit classes->activated(0);
            auto *noms = s->findChild<QComboBox *>(u"cmbNomEleve"_qs);
            noms->setCurrentIndex(1);
            emit noms->activated(1);
            // The date must match the one stored for MARTIN for the login to be accepted.
            QTest::keyClicks(s->findChild<QLineEdit *>(u"txtDateNaissance"_qs), u"01/02/2015"_qs);
            s->findChild<QPushButton *>(u"cmdOKButton"_qs)->click();
            frmSaisieEleve *espace = demarrage.espaceEleve();
            QVERIFY(espace);
            QVERIFY(espace->isVisible());
            QVERIFY(!s->isVisible());
            // The grid shows only the logged-in pupil. Its entry is that pupil's index into
            // c_.Eleves.
            QCOMPARE(espace->modeleGrille()->eleves().size(), 1);
            const int i = espace->modeleGrille()->eleves().first();
            QCOMPARE(c_.Eleves[i].NomComplet(), u"MARTIN Loïc"_qs);
            if (session == 2) {
                // La seconde session repart de son propre fichier, coches comprises.
                QCOMPARE(c_.NbEleves, 1);
                // Pupils are indexed from 1: with NbEleves equal to 1, the only pupil is at
                // Eleves[1], and the tick from the first pass is back.
                QCOMPARE(c_.Eleves[1].Acquis[1], Oui);
                break;
            }
            // Ticks the first competence on the first row, which stores Oui in Acquis[1].
            espace->grille()->activerCase(1, 1);
            QCOMPARE(c_.Eleves[i].Acquis[1], Oui);
            QSignalSpy fin(&demarrage, &Demarrage::fin);
            // Cleared just before quitting, so the empty check below covers only what quitting
            // shows.
            dialogues_.vider();
            espace->findChild<QPushButton *>(u"cmdMenu_12"_qs)->click();
            QCOMPARE(fin.count(), 1);
            QVERIFY(dialogues_.messages.isEmpty());
            // The file goes into a subfolder named after the class and is named after the pupil's
            // full name.
            const QString fichier = QDir(dossier.path()).filePath(u"6A/MARTIN Loïc.b2i"_qs);
            QVERIFY(QFileInfo::exists(fichier));
            // Le mot de passe du professeur n'a pas bougé.
            QVERIFY(MotDePasseCorrect(MagasinReglages().value(u"Options/ejsm"_qs).toString(),
                                      u"abcd"_qs));
        }
    }
};

TESSERA_TEST_MAIN(TestDemarrage)
#include "test_demarrage.moc"
