// Les pages sur du vrai papier : A4 (ou le papier de la langue) sans
// imprimante, le papier de l'imprimante sinon ; et, pour chaque mise en page,
// dans chaque orientation, avec ou sans imprimante, rien de dessiné hors de
// la zone sûre (5 mm du bord du papier, ou le bord non imprimable).

#include "pages/imprimantes.h"
#include "toutespages.h"

#include <QLocale>

#include <tuple>

namespace {

// Une imprimante imaginaire : son papier et ses bords non imprimables, en mm,
// dans son orientation d'origine.
struct Imprimante
{
    double largeur = 0;  // 0 : aucune imprimante
    double hauteur = 0;
    QMarginsF marges;

    InfosImprimante infos() const
    {
        InfosImprimante i;
        if (largeur <= 0)
            return i;
        i.existe = true;
        i.nom = u"Bureau"_qs;
        i.largeurPapierMm = largeur;
        i.hauteurPapierMm = hauteur;
        i.largeurMm = largeur - marges.left() - marges.right();
        i.hauteurMm = hauteur - marges.top() - marges.bottom();
        i.margesMm = marges;
        return i;
    }
    // Ce que le papier, mis en paysage, permet de dessiner (en twips du
    // papier) : 5 mm de chaque bord, ou le bord non imprimable le plus large
    // de l'axe, le papier ayant pu tourner dans un sens ou dans l'autre.
    QRectF marquable(const GeometriePage &g) const
    {
        const bool portrait = largeur < hauteur;
        const double lr = std::max(marges.left(), marges.right());
        const double hb = std::max(marges.top(), marges.bottom());
        const double x = std::max(5.0, portrait ? hb : lr) * TwipsParMm;
        const double y = std::max(5.0, portrait ? lr : hb) * TwipsParMm;
        return QRectF(x, y, g.LargeurPapier - 2 * x, g.HauteurPapier - 2 * y);
    }
};

const GeometriePage A4 = GeometrieDuPapier(QPageSize(QPageSize::A4));

} // namespace

Q_DECLARE_METATYPE(MiseEnPage)
Q_DECLARE_METATYPE(Imprimante)

class TestPapier : public QObject
{
    Q_OBJECT

private slots:
    // Sans imprimante, le papier suit la langue : A4 en France.
    void init() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    // Sans imprimante : le papier de la langue, en paysage, la zone à 1 cm des bords.
    void papierSansImprimante_data()
    {
        QTest::addColumn<QLocale>("langue");
        QTest::addColumn<int>("largeur");
        QTest::addColumn<int>("hauteur");
        QTest::newRow("France : A4") << QLocale(QLocale::French, QLocale::France) << 16840 << 11907;
        QTest::newRow("Belgique : A4") << QLocale(QLocale::French, QLocale::Belgium) << 16840 << 11907;
        QTest::newRow("langue C : A4") << QLocale::c() << 16840 << 11907;
        QTest::newRow("États-Unis : Letter") << QLocale(QLocale::English, QLocale::UnitedStates) << 15842 << 12242;
    }
    void papierSansImprimante()
    {
        QFETCH(QLocale, langue);
        QFETCH(int, largeur);
        QFETCH(int, hauteur);
        QLocale::setDefault(langue);
        EtatImpression e;
        e.source = [](const QString &) { return InfosImprimante{}; };
        LireImprimante(e);
        PreparerPage(e);
        const GeometriePage &g = e.Geometrie;
        QCOMPARE(g.LargeurPapier, largeur);
        QCOMPARE(g.HauteurPapier, hauteur);
        QCOMPARE(g.gaucheZone(), 567.0);
        QCOMPARE(g.hautZone(), 567.0);
        QCOMPARE(g.LargeurImpression, largeur - 1134.0);
        QCOMPARE(g.HauteurImpression, hauteur - 1134.0);
        QCOMPARE(g.zoneSure(), QRectF(283.5 - 567, 283.5 - 567, largeur - 567.0, hauteur - 567.0));
    }

    // Une imprimante dont le bord non imprimable passe le centimètre : la zone
    // d'impression commence à ce bord, jamais dans la partie qu'elle ne marque pas.
    void bordPlusLargeQueLaMarge()
    {
        EtatImpression e;
        const Imprimante grande{297, 210, QMarginsF(13, 8, 13, 8)};
        e.source = [grande](const QString &) { return grande.infos(); };
        LireImprimante(e);
        PreparerPage(e);
        const GeometriePage &g = e.Geometrie;
        QVERIFY(std::abs(g.gaucheZone() - (13 * TwipsParMm + EpaisseurTrait)) < 1);
        QCOMPARE(g.hautZone(), 567.0);
        QVERIFY(std::abs(g.BordX - 13 * TwipsParMm) < 1);
        QCOMPARE(g.BordY, std::max(BordSur, g.DecalageY));
    }

    // Chaque mise en page, sans imprimante et sur trois imprimantes : ses
    // pages sont sur le papier attendu, et chaque opération (texte, trait,
    // cadre, case, logo, pied de page) tient dans la zone sûre.
    void toutDansLaZoneSure_data()
    {
        QTest::addColumn<MiseEnPage>("mise");
        QTest::addColumn<Imprimante>("imprimante");
        QTest::addColumn<bool>("crcn");
        const QList<std::tuple<const char *, MiseEnPage, bool>> mises = {
            {"liste", MiseEnPage::Liste, false},
            {"livret", MiseEnPage::Livret, false},
            {"aide", MiseEnPage::Aide, false},
            {"croisé paysage", MiseEnPage::CroiseDeFront, false},
            {"croisé portrait", MiseEnPage::CroiseEnHauteur, false},
            {"liste du CRCN", MiseEnPage::Liste, true},
            {"livret du CRCN", MiseEnPage::Livret, true},
        };
        const QList<QPair<const char *, Imprimante>> imprimantes = {
            {"sans imprimante", Imprimante{}},
            {"A4 portrait, 4 mm", Imprimante{210, 297, QMarginsF(4, 4, 4, 4)}},
            {"Letter, 17 mm en bas", Imprimante{215.9, 279.4, QMarginsF(3, 3, 3, 17)}},
            {"A3 paysage, 13 mm", Imprimante{420, 297, QMarginsF(13, 13, 13, 13)}},
        };
        for (const auto &[nomMise, mise, crcn] : mises)
            for (const auto &[nomImprimante, imprimante] : imprimantes)
                QTest::newRow(qPrintable(u"%1, %2"_qs.arg(QString::fromUtf8(nomMise), QString::fromUtf8(nomImprimante))))
                    << mise << imprimante << crcn;
    }
    void toutDansLaZoneSure()
    {
        QFETCH(MiseEnPage, mise);
        QFETCH(Imprimante, imprimante);
        QFETCH(bool, crcn);
        EtatImpression e;
        e.source = [imprimante](const QString &) { return imprimante.infos(); };
        LireImprimante(e);
        PreparerPage(e);
        // Le papier : A4 en paysage sans imprimante, celui de l'imprimante sinon.
        GeometriePage attendu = A4;
        if (imprimante.largeur > 0) {
            attendu.LargeurPapier = qRound(std::max(imprimante.largeur, imprimante.hauteur) * TwipsParMm);
            attendu.HauteurPapier = qRound(std::min(imprimante.largeur, imprimante.hauteur) * TwipsParMm);
        }
        QCOMPARE(e.Geometrie.LargeurPapier, attendu.LargeurPapier);
        QCOMPARE(e.Geometrie.HauteurPapier, attendu.HauteurPapier);

        Compet c;
        if (crcn)
            DocumentCRCNCharge(c);
        else
            DocumentCharge(c);
        Mesureur m;
        // Des logos posés hors du papier, ou plus grands que lui, y reviennent.
        const QList<Logo> logos = {{u"logo.png"_qs, QRectF(-3000, -3000, 800, 800)},
                                   {u"grand.png"_qs, QRectF(5000, 5000, 40000, 20000)},
                                   {u"bas.png"_qs, QRectF(2000, 11000, 600, 600)}};
        const PagesComposees r = Composer(mise, c, e.Geometrie, u"Arial"_qs, m, logos);
        QVERIFY(!r.pages.isEmpty());
        const bool enHauteur = mise == MiseEnPage::CroiseEnHauteur;
        QCOMPARE(r.geometrie.LargeurPapier, enHauteur ? attendu.HauteurPapier : attendu.LargeurPapier);
        QCOMPARE(r.geometrie.HauteurPapier, enHauteur ? attendu.LargeurPapier : attendu.HauteurPapier);

        // Ce que l'imprimante marque, vu depuis l'origine des pages.
        QRectF marquable = imprimante.largeur <= 0 ? QRectF(BordSur, BordSur, A4.LargeurPapier - 2 * BordSur,
                                                            A4.HauteurPapier - 2 * BordSur)
                                                   : imprimante.marquable(e.Geometrie);
        if (enHauteur)
            marquable = QRectF(marquable.y(), marquable.x(), marquable.height(), marquable.width());
        marquable.translate(-r.geometrie.gaucheZone(), -r.geometrie.hautZone());
        int images = 0;
        for (int n = 0; n < r.pages.size(); ++n) {
            const QStringList hors = HorsDe(r.pages[n], marquable, m);
            QVERIFY2(hors.isEmpty(), qPrintable(u"page %1 : "_qs.arg(n + 1) + hors.join(u" ; "_qs)));
            images += int(DuGenre(r.pages[n], Operation::Image).size());
        }
        if (mise == MiseEnPage::Livret)
            QCOMPARE(images, 3 * int(logos.size()));
    }

    // Le pied de page reste où il était prévu (sous la zone, à 0,2 ligne)
    // quand il y tient ; sinon il remonte et la page s'arrête au-dessus de lui.
    void piedDePage_data()
    {
        QTest::addColumn<double>("hauteurTexte");
        QTest::addColumn<bool>("remonte");
        QTest::newRow("Arial 10 : sous la zone") << 230.0 << false;
        QTest::newRow("police très haute : remonté") << 400.0 << true;
    }
    void piedDePage()
    {
        QFETCH(double, hauteurTexte);
        QFETCH(bool, remonte);
        const PlacePied pied = PlacerPied(A4, hauteurTexte);
        if (!remonte) {
            QCOMPARE(pied.y, A4.HauteurImpression + 0.2 * hauteurTexte);
            QCOMPARE(pied.basContenu, A4.HauteurImpression);
        } else {
            QVERIFY(pied.y < A4.HauteurImpression + 0.2 * hauteurTexte);
            QCOMPARE(pied.basContenu, pied.y - 0.2 * hauteurTexte);
        }
        QVERIFY(pied.y + hauteurTexte <= A4.zoneSure().bottom() + 1e-9);
    }
};

TESSERA_TEST_MAIN_PAGES(TestPapier)
#include "test_papier.moc"
