// Géométrie des pages, imprimantes vues par l'état d'impression, et sorties
// PDF d'un travail : nombre de pages, papier, échec sans dégât.

#include "outilspages.h"
#include "pages/geometrie.h"
#include "pages/imprimantes.h"
#include "pages/listeclasse.h"
#include "pages/sortiepages.h"

#include <QFile>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Une imprimante imaginaire : A4 dont la zone marquable a 4 mm de marge.
InfosImprimante A4(bool portrait, const QString &nom = u"Bureau"_qs)
{
    // Builds an imaginary printer whose paper swaps width and height with the orientation and
    // whose printable area is 8 mm smaller in each direction, i.e. 4 mm on every side; in portrait
    // that gives 210 × 297 mm of paper and 202 × 289 mm of printable area.
    InfosImprimante i;
    i.existe = true;
    i.nom = nom;
    i.port = u"Salle 12"_qs;
    i.largeurPapierMm = portrait ? 210 : 297;
    i.hauteurPapierMm = portrait ? 297 : 210;
    i.largeurMm = i.largeurPapierMm - 8;
    i.hauteurMm = i.hauteurPapierMm - 8;
    return i;
}

// Nombre de pages et taille (en points) de la première, lus dans le PDF.
struct InfosPdf
{
    // Both fields keep these empty values when the file cannot be opened or has no MediaBox, so a
    // failed read shows up as 0 pages and an empty size.
    int pages = 0;
    QSizeF taille;
};

InfosPdf LirePdf(const QString &chemin)
{
    QFile f(chemin);
    InfosPdf infos;
    if (!f.open(QIODevice::ReadOnly))
        return infos;
    // Latin-1 maps every byte to one character, so the raw PDF bytes can be searched as text.
    const QString contenu = QString::fromLatin1(f.readAll());
    // The negative lookahead keeps "/Type /Pages" (the page tree node) out of the count, so only
    // leaf pages are counted.
    infos.pages = int(contenu.count(QRegularExpression(u"/Type\\s*/Page(?!s)"_qs)));
    const QRegularExpressionMatch m
        = QRegularExpression(u"/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)"_qs).match(contenu);
    // Only the first MediaBox with a 0 0 origin is read; its two captures are the width and height
    // in points.
    if (m.hasMatch())
        infos.taille = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    return infos;
}

} // namespace

class TestGeometrie : public QObject
{
    Q_OBJECT

private slots:
    // Le papier sans imprimante suit la langue : ici, A4.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void sansImprimante()
    {
        EtatImpression e;
        // The source reports an empty InfosImprimante, so no printer is found.
        e.source = [](const QString &) { return InfosImprimante{}; };
        e.PortImprimante = u"ancien"_qs;
        LireImprimante(e);
        // Without a printer the name becomes PasDImprimante, but the previous port is left
        // untouched.
        QCOMPARE(e.NomImprimante, PasDImprimante);
        QCOMPARE(e.PortImprimante, u"ancien"_qs);
        e.LargeurPage = 123;
        // With no printer the page format is not read: the width set just before survives and the
        // orientation stays empty.
        LireFormatPage(e);
        QCOMPARE(e.LargeurPage, 123);
        QVERIFY(e.OrientationImprimante.isEmpty());
        PreparerPage(e);
        // Le papier de la langue (A4 ici) en paysage, la zone à 1 cm des bords.
        QCOMPARE(e.Geometrie, GeometrieDuPapier(QPageSize(QPageSize::A4)));
        const GeometriePage &g = e.Geometrie;
        // 297 mm × 56.7 = 16839.9, rounded to 16840; 210 × 56.7 = 11907. The margins are 567 (1
        // cm), and the printable area is the paper less 2 × 567, e.g. 16840 − 1134 = 15706.
        QCOMPARE(g.LargeurPapier, 16840);
        QCOMPARE(g.HauteurPapier, 11907);
        QCOMPARE(g.MargeGauche, 567.0);
        QCOMPARE(g.MargeHaut, 567.0);
        QCOMPARE(g.LargeurImpression, 15706.0);
        QCOMPARE(g.HauteurImpression, 10773.0);
    }

    void imprimanteLue_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("ordinaire") << u"Bureau"_qs << u"Bureau"_qs;
        // A printer with this name is treated as absent.
        QTest::newRow("pilote d'affichage") << u"Rendering Subsystem"_qs << PasDImprimante;
    }
    void imprimanteLue()
    {
        QFETCH(QString, nom);
        QFETCH(QString, attendu);
        EtatImpression e;
        e.source = [nom](const QString &) { return A4(true, nom); };
        LireImprimante(e);
        QCOMPARE(e.NomImprimante, attendu);
        // The port is only checked when the printer is kept.
        if (attendu != PasDImprimante)
            QCOMPARE(e.PortImprimante, u"Salle 12"_qs);
    }

    void formatDePage_data()
    {
        QTest::addColumn<double>("largeur");
        QTest::addColumn<double>("hauteur");
        QTest::addColumn<QString>("orientation");
        QTest::newRow("portrait") << 202.0 << 289.0 << u"Portrait"_qs;
        QTest::newRow("paysage") << 289.0 << 202.0 << u"Paysage"_qs;
        // A square area is expected to count as landscape.
        QTest::newRow("carrée") << 200.0 << 200.0 << u"Paysage"_qs;
    }
    void formatDePage()
    {
        QFETCH(double, largeur);
        QFETCH(double, hauteur);
        QFETCH(QString, orientation);
        EtatImpression e;
        e.source = [=](const QString &) {
            InfosImprimante i = A4(true);
            i.largeurMm = largeur;
            i.hauteurMm = hauteur;
            return i;
        };
        LireImprimante(e);
        LireFormatPage(e);
        QCOMPARE(e.OrientationImprimante, orientation);
        // The page size is the printable area converted at 56.7 per millimetre, e.g. 202 × 56.7 =
        // 11453.4, rounded to 11453.
        QCOMPARE(e.LargeurPage, qRound(largeur * 56.7));
        QCOMPARE(e.HauteurPage, qRound(hauteur * 56.7));
    }

    // Une imprimante en portrait passe en paysage ; ses décalages se prennent sur les mesures échangées.
    void geometrieDUneImprimante_data()
    {
        QTest::addColumn<bool>("portrait");
        QTest::newRow("portrait") << true;
        QTest::newRow("paysage") << false;
    }
    void geometrieDUneImprimante()
    {
        QFETCH(bool, portrait);
        EtatImpression e;
        e.source = [portrait](const QString &) { return A4(portrait); };
        LireImprimante(e);
        PreparerPage(e);
        const GeometriePage &g = e.Geometrie;
        // The paper comes out landscape whichever way the printer reports it: 16840 × 11907.
        QCOMPARE(g.LargeurPapier, qRound(297 * 56.7));
        QCOMPARE(g.HauteurPapier, qRound(210 * 56.7));
        // 4 mm non imprimables de chaque côté, dans les deux sens.
        QVERIFY(std::abs(g.DecalageX - 4 * 56.7) < 1);
        QVERIFY(std::abs(g.DecalageY - 4 * 56.7) < 1);
        // The margin is 1 cm less the non-printable 4 mm: 567 − 226.8 = 340.2.
        QVERIFY(std::abs(g.MargeGauche - (567 - 4 * 56.7)) < 1);
        QCOMPARE(g.MargeGauche, g.MargeDroite);
        // La zone commence à 1 cm du bord du papier.
        QVERIFY(std::abs(g.gaucheZone() - 567) < 1e-6);
        QVERIFY(std::abs(g.LargeurImpression - (g.LargeurPapier - 1134)) < 1e-6);
        QVERIFY(std::abs(g.HauteurImpression - (g.HauteurPapier - 1134)) < 1e-6);
    }

    void calculBrut()
    {
        // Décalages pris avec largeur et hauteur échangées quand w < h.
        const GeometriePage g = CalculerGeometrie(200, 280, 16000, 11000);
        QCOMPARE(g.DecalageX, (16000 - 280 * 56.7) / 2);
        QCOMPARE(g.DecalageY, (11000 - 200 * 56.7) / 2);
        QCOMPARE(g.MargeHaut, 567 - g.DecalageY);
    }

    // Le même travail en PDF : une feuille par entrée de l'ordre, papier de la géométrie.
    void travailEnPdf_data()
    {
        QTest::addColumn<bool>("avecImprimante");
        QTest::newRow("sans imprimante") << false;
        QTest::newRow("A4") << true;
    }
    void travailEnPdf()
    {
        QFETCH(bool, avecImprimante);
        EtatImpression e;
        e.source = [avecImprimante](const QString &) { return avecImprimante ? A4(true) : InfosImprimante{}; };
        LireImprimante(e);
        // PreparerPage runs after LireImprimante so that e.Geometrie reflects the printer just
        // read, or the locale's paper when there is none.
        PreparerPage(e);
        Compet c;
        ReferentielEssai(c).competence(u"1"_qs, u"D"_qs, u"Une"_qs);
        // A single competence and 70 pupils in 6A are enough for at least two pages, which the
        // next check requires.
        AjouterEleves(c, u"6A"_qs, 70);
        Mesureur m;
        const ParametresListe p{u"6A"_qs, e.Geometrie, u"Arial"_qs};
        const PaginationListe pagination = PaginerListe(c, p, m);
        QVERIFY(pagination.nbPages >= 2);
        TravailImpression t;
        t.geometrie = e.Geometrie;
        // Pages 1 to 2 with two copies gives the order {1, 2, 1, 2}.
        t.ordre = OrdreImpression(1, 2, 2);
        t.titre = u"Liste 6A"_qs;
        QList<int> composees;
        // The factory is called once per entry of the order, repeats included, which composees
        // records. It captures c, p, pagination and m by reference, so they must outlive
        // EnregistrerTravailPdf.
        t.fabrique = [&](int page) {
            composees << page;
            return PageListe(c, p, pagination, page, m);
        };
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(u"liste.pdf"_qs);
        QVERIFY(EnregistrerTravailPdf(chemin, t));
        QCOMPARE(composees, (QList<int>{1, 2, 1, 2}));
        const InfosPdf infos = LirePdf(chemin);
        QCOMPARE(infos.pages, 4);
        // Le papier de la géométrie, en paysage : un A4 exact (842 × 595 points),
        // avec ou sans imprimante.
        QVERIFY(std::abs(infos.taille.width() - e.Geometrie.LargeurPapier / 20.0) < 1);
        QVERIFY(std::abs(infos.taille.height() - e.Geometrie.HauteurPapier / 20.0) < 1);
        QCOMPARE(qRound(infos.taille.width()), 842);
        QCOMPARE(qRound(infos.taille.height()), 595);
    }

    // Le logo de chaque page n'entre qu'une fois dans le PDF (2000 livrets
    // pesaient 79 Mo) ; changé sur le disque, il est relu.
    void logoUneFoisDansLePdf()
    {
        QTemporaryDir dossier;
        const QString logo = dossier.filePath(u"logo.png"_qs);
        // The diagonal of red pixels every 7 columns keeps the logo from being a single flat
        // colour.
        auto ecrireLogo = [&logo](int largeur, QRgb couleur) {
            QImage image(largeur, 200, QImage::Format_RGB32);
            image.fill(couleur);
            for (int x = 0; x < largeur; x += 7)
                image.setPixel(x, x % 200, qRgb(x % 256, 0, 0));
            QVERIFY(image.save(logo));
        };
        auto pdf = [&](const QString &nom, int pages) {
            TravailImpression t;
            t.geometrie = GeometrieSansImprimante();
            t.ordre = OrdreImpression(1, pages, 1);
            // Every page draws the same logo path and the same text, whatever its number.
            t.fabrique = [&](int) {
                PageDessin page;
                page.image(600, 600, 2250, 1500, logo);
                page.texte(600, 2400, u"Livret"_qs, Police{});
                return page;
            };
            const QString chemin = dossier.filePath(nom);
            // QVERIFY needs a function returning void, hence the immediately called lambda; a
            // failure marks the test failed but only leaves that inner lambda.
            [&] { QVERIFY(EnregistrerTravailPdf(chemin, t)); }();
            QFile f(chemin);
            [&] { QVERIFY(f.open(QIODevice::ReadOnly)); }();
            return f.readAll();
        };
        ecrireLogo(300, qRgb(20, 120, 200));
        const QByteArray vingt = pdf(u"vingt.pdf"_qs, 20);
        // One image object serves all 20 pages, and twenty pages may add at most 20 KiB over a
        // single page.
        QCOMPARE(vingt.count("/Subtype /Image"), 1);
        QVERIFY2(vingt.size() < pdf(u"un.pdf"_qs, 1).size() + 20 * 1024, qPrintable(QString::number(vingt.size())));

        // The new logo is written to the same path with a new width and colour; the next PDF must
        // carry width 240, so reusing the earlier image would fail.
        ecrireLogo(240, qRgb(200, 30, 30));
        const QByteArray autre = pdf(u"autre.pdf"_qs, 2);
        QCOMPARE(autre.count("/Subtype /Image"), 1);
        // On failure, about 200 bytes around the image header are shown.
        QVERIFY2(autre.contains("/Width 240"), autre.mid(autre.indexOf("/Subtype /Image") - 40, 200).constData());
    }

    // Un dossier introuvable : un message, et l'ancien fichier n'est jamais entamé.
    void pdfImpossible()
    {
        QTemporaryDir dossier;
        TravailImpression t;
        // A single page with an empty drawing and the default geometry.
        t.ordre = {1};
        t.fabrique = [](int) { return PageDessin{}; };
        // The parent directory does not exist: the result is false, carries a message, and no file
        // is created.
        const CompteRendu cr = EnregistrerTravailPdf(dossier.filePath(u"absent/liste.pdf"_qs), t);
        QVERIFY(!cr);
        QVERIFY(!cr.message.isEmpty());
        QVERIFY(!QFile::exists(dossier.filePath(u"absent/liste.pdf"_qs)));
    }
};

// Defines main: test environment, offscreen platform unless one is set, then QGuiApplication for
// the fonts.
TESSERA_TEST_MAIN_PAGES(TestGeometrie)
#include "test_geometrie.moc"
