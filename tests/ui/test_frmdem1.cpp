/*
 * Tests the frmDem1 welcome window built on a Compet. The checks cover its texts, fonts and
 * images, its bitmap cursor and its centred size of 60% of the available screen. They also check
 * that text and pictures follow resizing, and that any key, click or window close emits fermeture
 * exactly once, hides the window and leads to its destruction. Each test opens a window through
 * Ouvrir, which waits until it is exposed. A QPointer then watches the window, because it may be
 * destroyed by the code under test rather than by the test.
 */
#include "environnement.h"
#include "session/frmdem1.h"

#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Gestes de l'utilisateur devant l'accueil.
enum Geste { Touche, ToucheRepetee, Clic, DoubleClic, FermetureFenetre };

// Sends one user gesture to the window. ToucheRepetee builds a KeyPress whose autorepeat flag is
// true, which QTest::keyPress cannot produce, to imitate a key held down.
void Faire(frmDem1 *accueil, Geste geste)
{
    switch (geste) {
    case Touche:
        QTest::keyPress(accueil, Qt::Key_A);
        break;
    case ToucheRepetee: {
        QKeyEvent repetition(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"), true);
        QCoreApplication::sendEvent(accueil, &repetition);
        break;
    }
    case Clic:
        // The point (2, 2) lies just inside the window's top-left corner, so the press lands on
        // the window itself.
        QTest::mousePress(accueil, Qt::LeftButton, {}, QPoint(2, 2));
        break;
    case DoubleClic:
        QTest::mouseDClick(accueil, Qt::LeftButton, {}, QPoint(2, 2));
        break;
    case FermetureFenetre:
        // close() goes through the window's close event, not through key or mouse handling, so
        // fermeture must also come from that path.
        accueil->close();
        break;
    }
}

} // namespace

// These metatypes let QTest store Qt::Key and Qt::MouseButton values in the data columns of
// fermeParToucheOuClic.
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::MouseButton)

class TestFrmDem1 : public QObject
{
    Q_OBJECT

    Compet c;

    // The window is created without a parent. qFatal stops the whole run rather than one test if
    // the window never appears, since nothing after it could pass.
    frmDem1 *Ouvrir()
    {
        auto *accueil = new frmDem1(c);
        accueil->show();
        if (!QTest::qWaitForWindowExposed(accueil))
            qFatal("L'accueil ne s'affiche pas");
        return accueil;
    }

private slots:
    void presentation()
    {
        // A QPointer becomes null once the window is destroyed, so later checks never touch freed
        // memory.
        const QPointer<frmDem1> accueil = Ouvrir();
        const auto texte = [&accueil](const char *nom) {
            const auto *etiquette = accueil->findChild<QLabel *>(QLatin1StringView(nom));
            // A missing label gives a pair of empty strings, so QCOMPARE reports a readable
            // mismatch instead of dereferencing null.
            return etiquette ? std::pair(etiquette->text(), etiquette->font().family()) : std::pair(QString(), QString());
        };
        QCOMPARE(texte("lblTitre"), std::pair(QStringLiteral("Dezara ri Zudavirodar"), QStringLiteral("Times New Roman")));
        QCOMPARE(texte("lblDescription"),
                 std::pair(QStringLiteral("Logiciel d'évaluation des compétences acquises par les élèves en informatique"),
                           QStringLiteral("Times New Roman")));
        const QString produit = texte("lblProduit").first;
        QVERIFY(produit.contains(QStringLiteral("Corvane")));
        QVERIFY(!produit.contains(QStringLiteral("Tessera")));

        // Every named picture label must exist and hold a non-null pixmap.
        for (const char *nom : {"picEcole", "imgEcole", "Picture1", "Picture2", "Picture3", "picTessera", "picDescription"}) {
            const auto *image = accueil->findChild<QLabel *>(QLatin1StringView(nom));
            QVERIFY2(image && !image->pixmap().isNull(), nom);
        }
        // BitmapCursor means the window uses a cursor drawn from a pixmap, not one of the standard
        // shapes.
        QCOMPARE(accueil->cursor().shape(), Qt::BitmapCursor);

        const QRect dispo = accueil->screen()->availableGeometry();
        // Example: an available area of 1920x1040 gives an expected size of qRound(1152.0) x
        // qRound(624.0), that is 1152x624.
        const QSize attendue(qRound(dispo.width() * 0.6), qRound(dispo.height() * 0.6));
        QCOMPARE(accueil->size(), attendue);
        // Centring, traced for that example: the offset is ((1920-1152)/2, (1040-624)/2) = (384,
        // 208), added to the available area's top-left. The integer division drops odd remainders.
        QCOMPARE(accueil->pos(),
                 dispo.topLeft() + QPoint((dispo.width() - attendue.width()) / 2, (dispo.height() - attendue.height()) / 2));
        // If the window had already destroyed itself, accueil converts to null and deleting null
        // does nothing.
        delete accueil;
    }

    // Le titre, la signature et la description tiennent dans leur place, à
    // la taille d'apparition comme après un redimensionnement, et chaque image
    // est dessinée à la taille de sa case, même quand la fenêtre a changé de
    // taille entre sa construction et son apparition.
    void textesEtImagesSuiventLaTaille_data()
    {
        QTest::addColumn<QSize>("avant");
        QTest::addColumn<QSize>("apres");
        // An invalid QSize() in either column means no resize at that step.
        QTest::newRow("taille d'origine") << QSize() << QSize();
        QTest::newRow("agrandie avant d'apparaître") << QSize(1100, 800) << QSize();
        QTest::newRow("réduite après être apparue") << QSize() << QSize(420, 300);
        QTest::newRow("très large") << QSize() << QSize(1500, 380);
        QTest::newRow("très haute") << QSize(380, 900) << QSize();
        QTest::newRow("minuscule") << QSize() << QSize(200, 150);
    }

    void textesEtImagesSuiventLaTaille()
    {
        QFETCH(QSize, avant);
        QFETCH(QSize, apres);

        auto *accueil = new frmDem1(c);
        const QPointer<frmDem1> garde(accueil);
        // A resize before show checks that the layout also follows a size set between construction
        // and first appearance.
        if (avant.isValid())
            accueil->resize(avant);
        accueil->show();
        QVERIFY(QTest::qWaitForWindowExposed(accueil));
        if (apres.isValid()) {
            accueil->resize(apres);
            // QTRY_COMPARE polls the event loop, because the window system may apply the resize
            // later.
            QTRY_COMPARE(accueil->size(), apres);
        }
        // Pending resize and layout events are handled here, so the labels have their final
        // geometry before they are measured.
        QCoreApplication::processEvents();

        for (const char *nom : {"lblTitre", "lblProduit"}) {
            const auto *ligne = accueil->findChild<QLabel *>(QLatin1StringView(nom));
            // Each single-line label must fit its content width, unless its font has already
            // shrunk to 8 pixels or less, where overflow is tolerated.
            QVERIFY2(ligne->fontMetrics().horizontalAdvance(ligne->text()) <= ligne->contentsRect().width()
                         || ligne->font().pixelSize() <= 8,
                     nom);
        }
        const auto *description = accueil->findChild<QLabel *>(QStringLiteral("lblDescription"));
        const QRect zone = description->contentsRect();
        // The word-wrapped bounding rectangle, computed within the label's own content area, is
        // the space the description needs. A 9-pixel font is the floor below which overflow is
        // tolerated.
        const QRect requis = description->fontMetrics().boundingRect(zone, Qt::TextWordWrap, description->text());
        QVERIFY(description->font().pixelSize() <= 9
                || (requis.height() <= zone.height() && requis.width() <= zone.width()));

        for (const char *nom : {"picEcole", "imgEcole", "Picture1", "Picture2", "Picture3", "picTessera", "picDescription"}) {
            const auto *image = accueil->findChild<QLabel *>(QLatin1StringView(nom));
            const QPixmap dessin = image->pixmap();
            QVERIFY2(!dessin.isNull(), nom);
            // deviceIndependentSize divides by the pixmap's device pixel ratio. On a 2x screen, a
            // 400x200 pixmap therefore matches a 200x100 label.
            QCOMPARE(dessin.deviceIndependentSize().toSize(), image->size());
        }
        QCOMPARE(accueil->cursor().shape(), Qt::BitmapCursor);
        delete accueil;
        QVERIFY(garde.isNull());
    }

    void fermeParToucheOuClic_data()
    {
        QTest::addColumn<QString>("cible");
        // Rows with Qt::NoButton send the key. All other rows send a mouse press and leave touche
        // as Qt::Key_unknown.
        QTest::addColumn<Qt::Key>("touche");
        QTest::addColumn<Qt::MouseButton>("bouton");

        QTest::newRow("touche A") << QString() << Qt::Key_A << Qt::NoButton;
        QTest::newRow("touche Échap") << QString() << Qt::Key_Escape << Qt::NoButton;
        QTest::newRow("touche Maj") << QString() << Qt::Key_Shift << Qt::NoButton;
        QTest::newRow("touche sur une étiquette") << QStringLiteral("lblTitre") << Qt::Key_Space << Qt::NoButton;
        QTest::newRow("clic sur le fond") << QString() << Qt::Key_unknown << Qt::LeftButton;
        QTest::newRow("clic droit sur le fond") << QString() << Qt::Key_unknown << Qt::RightButton;
        QTest::newRow("clic du milieu sur picEcole") << QStringLiteral("picEcole") << Qt::Key_unknown << Qt::MiddleButton;
        // One left-click row is added per named label, so a click on any child also closes the
        // window.
        for (const char *nom : {"lblDescription", "lblTitre", "lblProduit", "picEcole", "imgEcole", "Picture1", "Picture2",
                                "Picture3", "picTessera", "picDescription"})
            QTest::addRow("clic sur %s", nom) << QString::fromLatin1(nom) << Qt::Key_unknown << Qt::LeftButton;
    }

    void fermeParToucheOuClic()
    {
        QFETCH(QString, cible);
        QFETCH(Qt::Key, touche);
        QFETCH(Qt::MouseButton, bouton);

        const QPointer<frmDem1> accueil = Ouvrir();
        // An empty cible targets the window itself. Otherwise the child is looked up by object
        // name.
        QWidget *recepteur = cible.isEmpty() ? accueil.data() : accueil->findChild<QWidget *>(cible);
        QVERIFY(recepteur);
        // The spy is created before the gesture, so it records the first emission.
        QSignalSpy fermeture(accueil.data(), &frmDem1::fermeture);

        if (bouton == Qt::NoButton)
            QTest::keyPress(recepteur, touche);
        else
            QTest::mousePress(recepteur, bouton);

        QCOMPARE(fermeture.count(), 1);
        QVERIFY(!accueil->isVisible());
        // QTRY_VERIFY keeps running the event loop until the window is destroyed, which allows for
        // a destruction that happens after the event returns.
        QTRY_VERIFY(accueil.isNull());
    }

    void fermeUneSeuleFois_data()
    {
        QTest::addColumn<QList<int>>("gestes");
        // Gestures are stored as int because Geste has no declared metatype. They are cast back in
        // fermeUneSeuleFois.
        QTest::newRow("touche maintenue") << QList<int>{Touche, ToucheRepetee, ToucheRepetee};
        QTest::newRow("touche puis clic") << QList<int>{Touche, Clic};
        QTest::newRow("double clic") << QList<int>{Clic, DoubleClic};
        QTest::newRow("touche puis fermeture de la fenêtre") << QList<int>{Touche, FermetureFenetre};
        QTest::newRow("fermeture de la fenêtre puis touche") << QList<int>{FermetureFenetre, Touche};
    }

    void fermeUneSeuleFois()
    {
        QFETCH(QList<int>, gestes);

        const QPointer<frmDem1> accueil = Ouvrir();
        QSignalSpy fermeture(accueil.data(), &frmDem1::fermeture);
        // Les gestes arrivent avant que la fenêtre ne soit détruite, comme
        // les événements déjà en file au moment du premier.
        for (int geste : gestes)
            Faire(accueil, static_cast<Geste>(geste));

        // A count of exactly one proves that repeats, double clicks and a close after a key are
        // all ignored once closing has begun.
        QCOMPARE(fermeture.count(), 1);
        QVERIFY(!accueil->isVisible());
        QTRY_VERIFY(accueil.isNull());
    }
};

TESSERA_TEST_MAIN(TestFrmDem1)
#include "test_frmdem1.moc"
