#include "compet.h"
#include "dialoguesscriptes.h"
#include "environnement.h"
#include "reglages.h"
#include "session/demarrage.h"
#include "session/frmdem2.h"
#include "workspace/frmsaisieprof.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

// L'enchaînement des fenêtres, du choix de session à l'espace de travail et retour.
class TestDemarrage : public QObject
{
    Q_OBJECT

    Compet c_;
    DialoguesScriptes dialogues_;

    void entrerProfesseur(Demarrage &d)
    {
        frmDem2 *s = d.sessions();
        s->findChild<QRadioButton *>(u"optEleveProf_1"_qs)->click();
        auto *passe = s->findChild<QLineEdit *>(u"txtPasse"_qs);
        QTest::keyClicks(passe, u"ABCD"_qs);
        QTest::keyClick(passe, Qt::Key_Return);
    }

private slots:
    void init()
    {
        QSettings(u"Tessera"_qs, u"Tessera"_qs).clear();
        QSettings(u"Tessera"_qs, u"Tessera"_qs).setValue(u"Options/ejsm"_qs, EmpreinteMotDePasse(u"abcd"_qs));
        c_ = Compet();
        c_.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
        dialogues_.vider();
    }

    void retourAuChoixDeSession()
    {
        Demarrage d(c_, dialogues_, QString());
        d.ouvrirSessions();
        QVERIFY(d.sessions()->isVisible());
        entrerProfesseur(d);
        QVERIFY(d.espaceProfesseur());
        QVERIFY(d.espaceProfesseur()->isVisible());
        QVERIFY(!d.sessions()->isVisible());

        // Fermée par son cadre sans rien à enregistrer : retour au choix de session.
        QSignalSpy fin(&d, &Demarrage::fin);
        QVERIFY(d.espaceProfesseur()->close());
        QVERIFY(d.sessions()->isVisible());
        QCOMPARE(fin.count(), 0);
        QTRY_VERIFY(!d.espaceProfesseur());

        // Une seconde session, terminée par Quitter : fin du programme.
        entrerProfesseur(d);
        QVERIFY(d.espaceProfesseur());
        d.espaceProfesseur()->findChild<QPushButton *>(u"cmdMenu_12"_qs)->click();
        QCOMPARE(fin.count(), 1);
    }

    void eleveAccepte()
    {
        Demarrage d(c_, dialogues_, QString());
        d.ouvrirSessions();
        emit d.sessions()->sessionEleve();
        QVERIFY(d.sessions()->isVisible());
        QCOMPARE(dialogues_.dernier().texte,
                 u"L'espace de travail des élèves n'est pas encore disponible dans cette version de Tessera."_qs);
    }
};

TESSERA_TEST_MAIN(TestDemarrage)
#include "test_demarrage.moc"
