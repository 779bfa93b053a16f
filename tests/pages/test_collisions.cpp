// Les textes à leur place, quelle que soit la police installée : un nom très
// long, un établissement ou un chef d'établissement aux noms démesurés, une
// police plus large (DejaVu Serif) ; aucun texte n'en chevauche un autre,
// aucun ne sort de la zone sûre du papier ; un champ trop long rapetisse,
// puis s'abrège par « … ».

#include "toutespages.h"

#include <QFontDatabase>

#include <tuple>

Q_DECLARE_METATYPE(MiseEnPage)

namespace {

// La boîte du texte de la page qui commence par `debut`.
std::optional<Operation> Commencant(const PageDessin &page, const QString &debut)
{
    for (const Operation &o : page.operations)
        if (o.genre == Operation::Texte && o.texte.startsWith(debut))
            return o;
    return std::nullopt;
}

} // namespace

class TestCollisions : public QObject
{
    Q_OBJECT

private slots:
    void aucunChevauchement_data()
    {
        QTest::addColumn<QString>("police");
        QTest::addColumn<MiseEnPage>("mise");
        QTest::addColumn<bool>("crcn");  // le CRCN : une ligne ou une colonne par compétence et son niveau
        const QStringList familles = QFontDatabase::families();
        QVERIFY(!familles.isEmpty());
        for (const QString &famille : familles)
            for (const auto &[nom, mise, crcn] : {std::tuple{"liste", MiseEnPage::Liste, false},
                                                  std::tuple{"livret", MiseEnPage::Livret, false},
                                                  std::tuple{"croisé paysage", MiseEnPage::CroiseDeFront, false},
                                                  std::tuple{"croisé portrait", MiseEnPage::CroiseEnHauteur, false},
                                                  std::tuple{"liste du CRCN", MiseEnPage::Liste, true},
                                                  std::tuple{"livret du CRCN", MiseEnPage::Livret, true},
                                                  std::tuple{"croisé du CRCN", MiseEnPage::CroiseDeFront, true}})
                QTest::newRow(qPrintable(famille + u", "_qs + QString::fromUtf8(nom))) << famille << mise << crcn;
    }
    void aucunChevauchement()
    {
        QFETCH(QString, police);
        QFETCH(MiseEnPage, mise);
        QFETCH(bool, crcn);
        Compet c;
        if (crcn)
            DocumentCRCNCharge(c);
        else
            DocumentCharge(c);
        Mesureur m;
        const PagesComposees r = Composer(mise, c, GeometrieSansImprimante(), police, m);
        for (int n = 0; n < r.pages.size(); ++n) {
            const QStringList paires = Chevauchements(r.pages[n], m);
            QVERIFY2(paires.isEmpty(), qPrintable(u"page %1 : "_qs.arg(n + 1) + paires.join(u" ; "_qs)));
            const QStringList hors = HorsDe(r.pages[n], r.geometrie.zoneSure(), m);
            QVERIFY2(hors.isEmpty(), qPrintable(u"page %1 : "_qs.arg(n + 1) + hors.join(u" ; "_qs)));
            // Les titres des colonnes de cases rapetissent, jamais abrégés
            // (dans une police qui a des lettres : pas un jeu de symboles).
            if (mise == MiseEnPage::Livret && !QFontDatabase::writingSystems(police).contains(QFontDatabase::Symbol)) {
                QCOMPARE(Textes(r.pages[n], u"Elève"_qs).size(), crcn ? 0 : 2);
                QCOMPARE(Textes(r.pages[n], u"Maît."_qs).size(), crcn ? 0 : 2);
                QCOMPARE(Textes(r.pages[n], u"Niveau validé"_qs).size(), crcn ? 2 : 0);
            }
        }
    }

    // Le nom long dans les résultats de la classe : plus petit, puis abrégé,
    // il s'arrête avant le prénom, qui reste entier.
    void nomLongDansLaListe()
    {
        Compet c;
        DocumentCharge(c);
        Mesureur m;
        const PageDessin page = Composer(MiseEnPage::Liste, c, GeometrieSansImprimante(), u"DejaVu Serif"_qs, m).pages.first();
        const auto nom = Commencant(page, u"DE LA TOUR"_qs);
        const auto prenom = Texte(page, u"Marie-Bérénice-Alexandrine"_qs);
        QVERIFY(nom);
        QVERIFY(prenom);
        QVERIFY(m.boite(*nom).right() < prenom->x);
        QVERIFY(nom->police.taille < 10);
        QVERIFY(nom->police.taille >= 10 * RapportTailleMin);
        QVERIFY(nom->texte == NomLong || nom->texte.endsWith(u"…"_qs));
        // Un nom qui tient garde sa taille.
        QCOMPARE(Texte(page, u"NOM_3"_qs)->police.taille, 10.0);
    }

    // Sur le livret : le nom s'arrête avant « Prénom : », l'établissement
    // avant « Ville : », le nom du principal au bord de la zone.
    void champsDuLivret()
    {
        Compet c;
        DocumentCharge(c);
        Mesureur m;
        const GeometriePage g = GeometrieSansImprimante();
        const PageDessin page = Composer(MiseEnPage::Livret, c, g, u"DejaVu Serif"_qs, m).pages.first();
        const auto avant = [&](const QString &a, const QString &b) {
            const auto ga = Commencant(page, a);
            const auto dr = Commencant(page, b);
            QVERIFY2(ga && dr, qPrintable(a + u" / "_qs + b));
            QVERIFY2(m.boite(*ga).right() < dr->x, qPrintable(ga->texte + u" / "_qs + dr->texte));
        };
        avant(u"Nom de l'élève : DE LA TOUR"_qs, u"Prénom : "_qs);
        avant(u"Etablissement : "_qs, u"Ville : "_qs);
        avant(u"Ville : "_qs, u"Année Scolaire : "_qs);
        avant(u"Professeur : "_qs, u"Principal : "_qs);
        const auto principal = Commencant(page, u"Principal : "_qs);
        QVERIFY(m.boite(*principal).right() <= g.LargeurImpression);
        // Abrégé, mais lisible : jamais plus petit que le plancher.
        QVERIFY(principal->texte.endsWith(u"…"_qs));
        QCOMPARE(principal->police.taille, 10 * RapportTailleMin);
    }

    // La mise à la largeur : tel quel, plus petit, puis abrégé.
    void ajusterTexte_data()
    {
        QTest::addColumn<double>("place");  // en largeurs du texte à sa taille
        QTest::addColumn<bool>("reduit");
        QTest::addColumn<bool>("abrege");
        QTest::newRow("tient") << 1.0 << false << false;
        QTest::newRow("un peu trop long : plus petit") << 0.9 << true << false;
        QTest::newRow("bien trop long : abrégé") << 0.4 << true << true;
    }
    void ajusterTexte()
    {
        QFETCH(double, place);
        QFETCH(bool, reduit);
        QFETCH(bool, abrege);
        Mesureur m;
        const Police police{u"Liberation Sans"_qs, 10, true, false};
        const double largeur = m.largeur(NomLong, police);
        const TexteAjuste t = AjusterTexte(m, NomLong, police, place * largeur);
        QVERIFY(t.largeur <= place * largeur);
        QCOMPARE(t.largeur, m.largeur(t.texte, t.police));
        QCOMPARE(t.police.taille < 10, reduit);
        QCOMPARE(t.texte.endsWith(u"…"_qs), abrege);
        if (abrege) {
            QCOMPARE(t.police.taille, 10 * RapportTailleMin);
            QVERIFY(NomLong.startsWith(t.texte.chopped(1)));
        }
        // La ligne de base ne bouge pas.
        QCOMPARE(t.decalage + m.ascendante(t.police), m.ascendante(police));
    }
};

TESSERA_TEST_MAIN_PAGES(TestCollisions)
#include "test_collisions.moc"
