// La boîte « Imprimante » : le choix d'une imprimante et ses propriétés, au
// clavier, sans rien montrer que l'impression ignorerait.

#include "commun/boiteimprimante.h"
#include "environnement.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// Two printers: "Bureau" is the default and has every property filled in, while "CDI" has only a
// name and a paper size, so the properties label is checked both full and sparse.
QList<ImprimanteProposee> Imprimantes()
{
    ImprimanteProposee bureau;
    bureau.nom = u"Bureau"_qs;
    bureau.description = u"Laser noir et blanc"_qs;
    bureau.emplacement = u"Salle 12"_qs;
    bureau.papier = u"A4 (210 × 297 mm)"_qs;
    bureau.etat = u"Prête"_qs;
    bureau.parDefaut = true;
    ImprimanteProposee cdi;
    cdi.nom = u"CDI"_qs;
    cdi.papier = u"A3 (297 × 420 mm)"_qs;
    return {bureau, cdi};
}

} // namespace

class TestBoiteImprimante : public QObject
{
    Q_OBJECT

private slots:
    // Les touches jouées, l'imprimante choisie (vide : la boîte est refermée sans choix).
    void choisir_data()
    {
        QTest::addColumn<QString>("actuelle");
        QTest::addColumn<QList<int>>("touches");
        QTest::addColumn<QString>("choisie");
        // Return alone accepts the box with the current printer still selected in the list.
        QTest::newRow("Entrée garde l'actuelle") << u"CDI"_qs << QList<int>{Qt::Key_Return} << u"CDI"_qs;
        QTest::newRow("flèche puis Entrée") << u"Bureau"_qs << QList<int>{Qt::Key_Down, Qt::Key_Return} << u"CDI"_qs;
        // "Ancienne" is not in the list, so the selection falls back to index 0, "Bureau", and
        // Return picks it.
        QTest::newRow("actuelle disparue : la première") << u"Ancienne"_qs << QList<int>{Qt::Key_Return}
                                                         << u"Bureau"_qs;
        // Escape rejects the box after moving down, so nothing is chosen even though "CDI" was
        // highlighted.
        QTest::newRow("Échap") << u"Bureau"_qs << QList<int>{Qt::Key_Down, Qt::Key_Escape} << QString();
    }

    void choisir()
    {
        QFETCH(QString, actuelle);
        QFETCH(QList<int>, touches);
        QFETCH(QString, choisie);
        BoiteImprimante boite(Imprimantes(), actuelle);
        boite.show();
        QVERIFY(QTest::qWaitForWindowExposed(&boite));
        auto *liste = boite.findChild<QComboBox *>(u"cmbImprimante"_qs);
        // QTRY_VERIFY polls until the combo box holds focus, because the key clicks below go to
        // whatever widget has focus.
        QTRY_VERIFY(liste->hasFocus());
        // Le bouton dit ce qu'il fait ; aucune plage ni copie ici.
        QCOMPARE(boite.findChild<QPushButton *>(u"cmdChoisir"_qs)->text(), u"Choisir"_qs);
        QVERIFY(boite.findChildren<QSpinBox *>().isEmpty());
        // The default printer's entry gets the " (par défaut)" suffix, and the list keeps the
        // given order.
        QCOMPARE(liste->itemText(0), u"Bureau (par défaut)"_qs);
        for (int touche : touches)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(touche));
        QVERIFY(!boite.isVisible());
        // A rejected box is reduced to an empty string here, which matches the empty expected
        // value of the Escape row.
        QCOMPARE(boite.result() == QDialog::Accepted ? boite.choisie() : QString(), choisie);
    }

    // Les propriétés suivent l'imprimante choisie dans la liste.
    void proprietes()
    {
        BoiteImprimante boite(Imprimantes(), u"Bureau"_qs);
        auto *proprietes = boite.findChild<QLabel *>(u"lblProprietes"_qs);
        QCOMPARE(proprietes->text(), u"Modèle : Laser noir et blanc\nEmplacement : Salle 12\n"
                                     "Papier : A4 (210 × 297 mm)\nÉtat : Prête"_qs);
        boite.findChild<QComboBox *>(u"cmbImprimante"_qs)->setCurrentIndex(1);
        // For "CDI" only the paper line remains, because empty model, location and state are left
        // out.
        QCOMPARE(proprietes->text(), u"Papier : A3 (297 × 420 mm)"_qs);
        QVERIFY(!proprietes->accessibleName().isEmpty());
    }

    void sansImprimante()
    {
        // With no printers, the choose button is disabled, an explanation is shown and choisie()
        // stays empty.
        BoiteImprimante boite({}, QString());
        QVERIFY(!boite.findChild<QPushButton *>(u"cmdChoisir"_qs)->isEnabled());
        QVERIFY(boite.findChild<QLabel *>(u"lblExplication"_qs)->text().startsWith(u"Aucune imprimante"_qs));
        QCOMPARE(boite.choisie(), QString());
    }
};

TESSERA_TEST_MAIN(TestBoiteImprimante)
#include "test_boiteimprimante.moc"
