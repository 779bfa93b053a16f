// La boîte « Imprimer » : les règles de ses trois champs en une table (bip à
// la frappe, correction en quittant le champ, jamais d'échec sur un nombre
// démesuré), ses trois choix, la validation et l'annulation.

#include "dialoguesscriptes.h"
#include "environnement.h"
#include "pages/etatimpression.h"
#include "views/frmimp.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

EtatImpression Etat(int nbPages, int pageCourante)
{
    EtatImpression e;
    e.source = [](const QString &) {
        InfosImprimante i;
        i.existe = true;
        i.nom = u"Bureau"_qs;
        i.port = u"Salle 12"_qs;
        return i;
    };
    e.NbPages = nbPages;
    e.PageCourante = pageCourante;
    e.PageDebut = 1;
    e.PageFin = nbPages;
    e.NbCopies = 1;
    return e;
}

} // namespace

class TestFrmImp : public QObject
{
    Q_OBJECT

    DialoguesScriptes dialogues_;

private slots:
    // Une ligne par règle : le champ, sa valeur de départ, le texte tapé, puis
    // ce qu'on attend à la frappe et en quittant le champ (trois pages).
    void reglesDesChamps_data()
    {
        QTest::addColumn<QString>("champ");
        QTest::addColumn<int>("debut");     // PageDebut et PageFin au départ
        QTest::addColumn<int>("fin");
        QTest::addColumn<QString>("tape");
        QTest::addColumn<bool>("bip");          // au moins un bip pendant la frappe
        QTest::addColumn<int>("apresFrappe");   // la variable du champ après la frappe
        QTest::addColumn<QString>("texteSortie");  // le texte après la perte du focus
        QTest::addColumn<int>("apresSortie");

        QTest::newRow("copies 2") << u"txtNbCopies"_qs << 1 << 3 << u"2"_qs << false << 2 << u"2"_qs << 2;
        QTest::newRow("copies 99") << u"txtNbCopies"_qs << 1 << 3 << u"99"_qs << false << 99 << u"99"_qs << 99;
        QTest::newRow("copies 0") << u"txtNbCopies"_qs << 1 << 3 << u"0"_qs << true << 1 << u"1"_qs << 1;
        QTest::newRow("copies 100") << u"txtNbCopies"_qs << 1 << 3 << u"100"_qs << true << 10 << u"1"_qs << 1;
        QTest::newRow("copies au-delà de 16 bits")
            << u"txtNbCopies"_qs << 1 << 3 << u"70000"_qs << true << 70 << u"1"_qs << 1;
        QTest::newRow("copies démesurées")
            << u"txtNbCopies"_qs << 1 << 3 << u"99999999999999999999999"_qs << true << 99 << u"1"_qs << 1;
        QTest::newRow("copies pas un nombre") << u"txtNbCopies"_qs << 1 << 3 << u"abc"_qs << true << 1 << u"1"_qs << 1;
        QTest::newRow("copies arrondies") << u"txtNbCopies"_qs << 1 << 3 << u"2.6"_qs << false << 3 << u"2.6"_qs << 3;
        QTest::newRow("dernière page 5 sur 3") << u"txtPageFin"_qs << 1 << 3 << u"5"_qs << true << 3 << u"3"_qs << 3;
        QTest::newRow("dernière page 2") << u"txtPageFin"_qs << 1 << 3 << u"2"_qs << false << 2 << u"2"_qs << 2;
        QTest::newRow("dernière avant la première") << u"txtPageFin"_qs << 2 << 3 << u"1"_qs << true << 3 << u"3"_qs << 3;
        QTest::newRow("première page 0") << u"txtPageDebut"_qs << 1 << 3 << u"0"_qs << true << 1 << u"1"_qs << 1;
        QTest::newRow("première négative") << u"txtPageDebut"_qs << 1 << 3 << u"-5"_qs << true << 1 << u"1"_qs << 1;
        // Refusée à la frappe (après la dernière), acceptée en quittant (pas au-delà de NbPages).
        QTest::newRow("première après la dernière")
            << u"txtPageDebut"_qs << 1 << 2 << u"3"_qs << true << 1 << u"3"_qs << 3;
        QTest::newRow("première au-delà des pages")
            << u"txtPageDebut"_qs << 1 << 3 << u"40000"_qs << true << 1 << u"1"_qs << 1;
    }
    void reglesDesChamps()
    {
        QFETCH(QString, champ);
        QFETCH(int, debut);
        QFETCH(int, fin);
        QFETCH(QString, tape);
        QFETCH(bool, bip);
        QFETCH(int, apresFrappe);
        QFETCH(QString, texteSortie);
        QFETCH(int, apresSortie);

        EtatImpression e = Etat(3, 2);
        e.PageDebut = debut;
        e.PageFin = fin;
        frmImp boite(e, dialogues_);
        int bips = 0;
        boite.bip = [&bips] { ++bips; };
        boite.show();
        QVERIFY(QTest::qWaitForWindowActive(&boite));
        boite.findChild<QRadioButton *>(u"OptImprimer_1"_qs)->click();
        // Le choix « Pages » a repris les champs : on repart des valeurs de départ.
        e.PageDebut = debut;
        e.PageFin = fin;
        auto *t = boite.findChild<QLineEdit *>(champ);
        QVERIFY(t->isEnabled());
        t->setFocus();
        t->selectAll();
        QTest::keyClicks(t, tape);
        QCOMPARE(t->text(), tape);  // la frappe ne corrige jamais
        QCOMPARE(bips > 0, bip);
        const auto variable = [&] {
            return champ == u"txtNbCopies"_qs ? e.NbCopies : champ == u"txtPageDebut"_qs ? e.PageDebut : e.PageFin;
        };
        QCOMPARE(variable(), apresFrappe);
        boite.findChild<QPushButton *>(u"cmdAnnuler"_qs)->setFocus();
        QCOMPARE(t->text(), texteSortie);
        QCOMPARE(variable(), apresSortie);
    }

    void choixEtValidation_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("a");
        QTest::addColumn<int>("debut");
        QTest::addColumn<int>("fin");
        QTest::addColumn<QString>("maniere");
        // Le choix vaut par l'état coché, d'où qu'il vienne : un clic, ou une
        // technologie d'assistance qui coche sans cliquer.
        for (const QString &maniere : {u"clic"_qs, u"assistance"_qs}) {
            const QByteArray m = u" ("_qs.append(maniere).append(u')').toUtf8();
            // La page affichée, quoi que disent les champs de la plage.
            QTest::newRow(QByteArray("page courante" + m).constData()) << 0 << u"1"_qs << u"3"_qs << 2 << 2 << maniere;
            QTest::newRow(QByteArray("pages" + m).constData()) << 1 << u"2"_qs << u"3"_qs << 2 << 3 << maniere;
            QTest::newRow(QByteArray("tout" + m).constData()) << 2 << u"2"_qs << u"2"_qs << 1 << 4 << maniere;
        }
    }
    void choixEtValidation()
    {
        QFETCH(int, option);
        QFETCH(QString, de);
        QFETCH(QString, a);
        QFETCH(int, debut);
        QFETCH(int, fin);
        QFETCH(QString, maniere);
        EtatImpression e = Etat(4, 2);
        frmImp boite(e, dialogues_);
        boite.bip = [] {};
        QCOMPARE(boite.findChild<QLabel *>(u"lblNomImp"_qs)->text(), u"Bureau sur Salle 12"_qs);
        // Au départ : la page courante, plage inactive.
        QVERIFY(boite.findChild<QRadioButton *>(u"OptImprimer_0"_qs)->isChecked());
        QVERIFY(!boite.findChild<QLineEdit *>(u"txtPageDebut"_qs)->isEnabled());
        QCOMPARE(boite.findChild<QLineEdit *>(u"txtPageFin"_qs)->text(), u"4"_qs);
        boite.findChild<QRadioButton *>(u"OptImprimer_1"_qs)->click();
        boite.findChild<QLineEdit *>(u"txtPageDebut"_qs)->setText(de);
        boite.findChild<QLineEdit *>(u"txtPageFin"_qs)->setText(a);
        boite.findChild<QLineEdit *>(u"txtNbCopies"_qs)->setText(u"2"_qs);
        auto *choix = boite.findChild<QRadioButton *>(u"OptImprimer_%1"_qs.arg(option));
        if (maniere == u"clic"_qs) {
            choix->click();
        } else {
            QAccessibleInterface *ia = QAccessible::queryAccessibleInterface(choix);
            QVERIFY(ia && ia->actionInterface());
            ia->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        }
        QVERIFY(choix->isChecked());
        QCOMPARE(boite.findChild<QLineEdit *>(u"txtPageDebut"_qs)->isEnabled(), option == 1);
        boite.findChild<QPushButton *>(u"cmdOk"_qs)->click();
        QVERIFY(e.ImpressionValidee);
        QCOMPARE(e.PageDebut, debut);
        QCOMPARE(e.PageFin, fin);
        QCOMPARE(e.NbCopies, 2);
        QCOMPARE(boite.result(), int(QDialog::Accepted));
    }

    // Entrée dans un champ refusé : la valeur est corrigée avant de valider.
    void validerCorrigeLesChamps()
    {
        EtatImpression e = Etat(3, 1);
        frmImp boite(e, dialogues_);
        boite.bip = [] {};
        boite.findChild<QRadioButton *>(u"OptImprimer_1"_qs)->click();
        boite.findChild<QLineEdit *>(u"txtNbCopies"_qs)->setText(u"0"_qs);
        boite.findChild<QLineEdit *>(u"txtPageFin"_qs)->setText(u"9"_qs);
        boite.findChild<QPushButton *>(u"cmdOk"_qs)->click();
        QCOMPARE(e.NbCopies, 1);
        QCOMPARE(e.PageFin, 3);
    }

    void annuler()
    {
        EtatImpression e = Etat(3, 2);
        e.ImpressionValidee = true;
        frmImp boite(e, dialogues_);
        boite.findChild<QRadioButton *>(u"OptImprimer_2"_qs)->click();
        boite.findChild<QPushButton *>(u"cmdAnnuler"_qs)->click();
        QVERIFY(!e.ImpressionValidee);
        // Les valeurs restent celles que la boîte a posées.
        QCOMPARE(e.PageDebut, 1);
        QCOMPARE(e.PageFin, 3);
    }

    void enregistrementPdf()
    {
        EtatImpression e = Etat(3, 1);
        e.NbCopies = 5;
        frmImp boite(e, dialogues_, frmImp::Sortie::Pdf);
        QCOMPARE(boite.windowTitle(), u"Enregistrer en PDF"_qs);
        QCOMPARE(boite.findChild<QLabel *>(u"lblNomImp"_qs)->text(), u"Fichier PDF"_qs);
        QVERIFY(!boite.findChild<QLineEdit *>(u"txtNbCopies"_qs)->isEnabled());
        boite.findChild<QRadioButton *>(u"OptImprimer_2"_qs)->click();
        boite.findChild<QPushButton *>(u"cmdOk"_qs)->click();
        QCOMPARE(e.NbCopies, 1);
        QCOMPARE(e.PageFin, 3);
    }
};

TESSERA_TEST_MAIN(TestFrmImp)
#include "test_frmimp.moc"
