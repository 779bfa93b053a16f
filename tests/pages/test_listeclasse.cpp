// Les résultats d'une classe, lus dans leurs listes d'opérations : colonnes,
// rangs continus d'une page à l'autre, pourcentages, nombre de pages, et
// l'ordre des pages imprimées.

#include "outilspages.h"
#include "pages/geometrie.h"
#include "pages/listeclasse.h"
#include "pages/sortiepages.h"

#include <QLocale>

namespace {

struct Liste
{
    Compet c;
    Mesureur m;
    ParametresListe p{u"6A"_qs, GeometrieSansImprimante(), u"Arial"_qs};

    Liste()
    {
        ReferentielEssai r(c);
        for (int k = 1; k <= 25; ++k)
            r.competence(QString::number(k), u"D"_qs, u"Compétence %1"_qs.arg(k));
        r.competence(u"-"_qs, u"D"_qs, u"Hors compte"_qs);
    }
    PaginationListe paginer() { return PaginerListe(c, p, m); }
    PageDessin page(int n)
    {
        const PaginationListe pagination = paginer();
        CalculerBilans(c);
        return PageListe(c, p, pagination, n, m);
    }
    double W() const { return p.geometrie.LargeurImpression; }
};

} // namespace

class TestListeClasse : public QObject
{
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale::c()); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void colonnes_data()
    {
        QTest::addColumn<QString>("titre");
        QTest::addColumn<double>("xTitre");  // fraction de W ; 0 : le retrait de 25
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<double>("xValeur");
        QTest::newRow("N°") << u"N°"_qs << 0.0 << u"01"_qs << 0.0;
        QTest::newRow("Nom") << u"Nom"_qs << 0.05 << u"DUPONT"_qs << 0.05;
        QTest::newRow("Prénom") << u"Prénom"_qs << 0.25 << u"Élodie"_qs << 0.25;
        QTest::newRow("Date") << u"Date Naissance"_qs << 0.43 << u"05/03/2015"_qs << 0.45;
        QTest::newRow("Maît. / Total") << u"Maît. / Total"_qs << 0.61 << u"5/25"_qs << 0.63;
        QTest::newRow("Bilan élève") << u"Bilan élève"_qs << 0.71 << u"40.00%"_qs << 0.73;
        QTest::newRow("Bilan maîtrisé") << u"Bilan maîtrisé"_qs << 0.81 << u"20.00%"_qs << 0.83;
    }
    void colonnes()
    {
        QFETCH(QString, titre);
        QFETCH(double, xTitre);
        QFETCH(QString, valeur);
        QFETCH(double, xValeur);
        Liste l;
        Tableau1<Eleve> eleves;
        eleves.ajouter(NouvelEleve(u"6A"_qs, u"DUPONT"_qs, u"Élodie"_qs, u"05/03/2015"_qs));
        // 10 cochées, 5 validées ; la compétence « - » cochée et validée ne compte pas.
        for (int k = 1; k <= 10; ++k)
            eleves[1].Acquis.poser(k, Oui);
        for (int k = 1; k <= 5; ++k)
            eleves[1].Maitrise.poser(k, Oui);
        eleves[1].Acquis.poser(26, Oui);
        eleves[1].Maitrise.poser(26, Oui);
        RemplacerEleves(l.c, std::move(eleves));
        const PageDessin page = l.page(1);
        const auto t = Texte(page, titre);
        const auto v = Texte(page, valeur);
        QVERIFY(t);
        QVERIFY2(v, qPrintable(page.textes().join(u" | "_qs)));
        QCOMPARE(t->x, xTitre == 0 ? 25.0 : xTitre * l.W());
        QCOMPARE(v->x, xValeur == 0 ? 25.0 : xValeur * l.W());
        QVERIFY(v->y > t->y);
        QCOMPARE(t->police.taille, 10.0);
        QVERIFY(t->police.gras);
    }

    void pourcentagesSelonLaLangue_data()
    {
        QTest::addColumn<QLocale>("langue");
        QTest::addColumn<double>("taux");
        QTest::addColumn<QString>("texte");
        QTest::newRow("français") << QLocale(QLocale::French, QLocale::France) << 0.4 << u"40,00%"_qs;
        QTest::newRow("anglais") << QLocale(QLocale::English, QLocale::UnitedStates) << 0.4 << u"40.00%"_qs;
        QTest::newRow("tiers") << QLocale(QLocale::French, QLocale::France) << 1.0 / 3 << u"33,33%"_qs;
        QTest::newRow("complet") << QLocale(QLocale::French, QLocale::France) << 1.0 << u"100,00%"_qs;
        QTest::newRow("nul") << QLocale(QLocale::English, QLocale::UnitedStates) << 0.0 << u"0.00%"_qs;
        // Un taux hors de 0 à 1 ne s'imprime jamais tel quel.
        QTest::newRow("au-delà de 1") << QLocale(QLocale::French, QLocale::France) << 2.36 << u"100,00%"_qs;
        QTest::newRow("négatif") << QLocale(QLocale::French, QLocale::France) << -0.5 << u"0,00%"_qs;
        QTest::newRow("indéfini") << QLocale(QLocale::French, QLocale::France) << std::nan("") << u"0,00%"_qs;
    }
    void pourcentagesSelonLaLangue()
    {
        QFETCH(QLocale, langue);
        QFETCH(double, taux);
        QFETCH(QString, texte);
        QLocale::setDefault(langue);
        QCOMPARE(FormaterTaux(taux), texte);
    }

    // Nombre de pages : une classe qui tient tout juste garde une page.
    void nombreDePages_data()
    {
        QTest::addColumn<int>("enPlusDUnePage");  // élèves en plus (ou en moins) d'une page pleine
        QTest::addColumn<int>("pages");
        QTest::newRow("tout juste une page") << 0 << 1;
        QTest::newRow("une de moins") << -1 << 1;
        QTest::newRow("une de plus") << 1 << 2;
        QTest::newRow("deux pages pleines") << -2 << 0;  // 0 : voir plus bas, deux pages exactement
    }
    void nombreDePages()
    {
        QFETCH(int, enPlusDUnePage);
        QFETCH(int, pages);
        Liste l;
        const int parPage = l.paginer().rangsParPage;
        QVERIFY(parPage > 10);
        const int n = pages == 0 ? 2 * parPage : parPage + enPlusDUnePage;
        AjouterEleves(l.c, u"6A"_qs, n);
        AjouterEleves(l.c, u"5B"_qs, 3);  // d'une autre classe : ne comptent pas
        const PaginationListe p = l.paginer();
        QCOMPARE(p.nbPages, pages == 0 ? 2 : pages);
        // La dernière ligne de la dernière page tient au-dessus du bas de la zone.
        const PageDessin derniere = l.page(p.nbPages);
        const auto rang = Texte(derniere, FormaterRang(n));
        QVERIFY(rang);
        QVERIFY(rang->y + l.m.hauteur(rang->police) <= l.p.geometrie.HauteurImpression);
    }

    void classeVide()
    {
        Liste l;
        AjouterEleves(l.c, u"5B"_qs, 4);
        const PaginationListe p = l.paginer();
        QCOMPARE(p.nbPages, 1);
        const PageDessin page = l.page(1);
        QVERIFY(Texte(page, u"N°"_qs));
        QVERIFY(!Texte(page, u"01"_qs));
        QVERIFY(Texte(page, u"Liste 6A - Page 1"_qs));
    }

    // Les rangs continuent d'une page à l'autre ; une page jamais montrée a ses lignes.
    void rangsContinus()
    {
        Liste l;
        const int parPage = l.paginer().rangsParPage;
        AjouterEleves(l.c, u"5B"_qs, 2);
        AjouterEleves(l.c, u"6A"_qs, 2 * parPage + 3);
        const PaginationListe p = l.paginer();
        QCOMPARE(p.nbPages, 3);
        // La page 3 composée d'abord, sans passer par les deux autres.
        const PageDessin trois = l.page(3);
        QVERIFY(Texte(trois, FormaterRang(2 * parPage + 1)));
        QVERIFY(Texte(trois, FormaterRang(2 * parPage + 3)));
        QVERIFY(!Texte(trois, FormaterRang(2 * parPage)));
        const PageDessin un = l.page(1);
        QVERIFY(Texte(un, u"01"_qs));
        QVERIFY(Texte(un, u"02"_qs));
        QVERIFY(Texte(un, FormaterRang(parPage)));
        QVERIFY(!Texte(un, FormaterRang(parPage + 1)));
        QVERIFY(Texte(l.page(2), FormaterRang(parPage + 1)));
        // NOM_3 est le premier élève de 6A (les deux premières fiches sont en 5B).
        QCOMPARE(Texte(un, u"NOM_3"_qs)->y, Texte(un, u"01"_qs)->y);
        QVERIFY(Texte(trois, u"Liste 6A - Page 3"_qs)->y > trois.hauteur);
        QVERIFY(Texte(trois, u"Livret de Compétences : Brevet informatique et internet - Classe : 6A"_qs));
    }

    // Une grande classe pagine et s'imprime en entier.
    void grandeClasse()
    {
        Liste l;
        AjouterEleves(l.c, u"6A"_qs, 2000);
        const PaginationListe p = l.paginer();
        QVERIFY(p.nbPages > 20);
        QVERIFY(Texte(l.page(p.nbPages), u"2000"_qs));
    }

    void ordreImpression_data()
    {
        QTest::addColumn<int>("debut");
        QTest::addColumn<int>("fin");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QList<int>>("ordre");
        QTest::newRow("pages 2 à 3, deux copies") << 2 << 3 << 2 << QList<int>{2, 3, 2, 3};
        QTest::newRow("une page, trois copies") << 4 << 4 << 3 << QList<int>{4, 4, 4};
        QTest::newRow("début après la fin") << 3 << 2 << 1 << QList<int>{};
        QTest::newRow("aucune copie") << 1 << 2 << 0 << QList<int>{};
    }
    void ordreImpression()
    {
        QFETCH(int, debut);
        QFETCH(int, fin);
        QFETCH(int, copies);
        QFETCH(QList<int>, ordre);
        QCOMPARE(OrdreImpression(debut, fin, copies), ordre);
    }
    // Par niveaux (le CRCN) : sous chaque code de compétence, le plus haut
    // niveau validé de chaque élève (« — » : aucun), sur la ligne de son nom ;
    // puis les compétences positionnées et leur part.
    void resultatsParNiveaux()
    {
        Liste l;
        DocumentCRCN(l.c, 40);
        const PaginationListe pagination = l.paginer();
        const PageDessin page = PageListe(l.c, l.p, pagination, 1, l.m);
        QVERIFY(!Texte(page, u"Date Naissance"_qs));
        QVERIFY(Texte(page, u"Par compétence, le plus haut niveau validé (— : aucun niveau validé)."_qs));
        const auto positionnees = Texte(page, u"Positionnées"_qs);
        QVERIFY(positionnees);
        const auto nom = Texte(page, u"NOM_1"_qs);
        QVERIFY(nom);
        QVERIFY(nom->y > positionnees->y);
        const auto bilan = Texte(page, u"2/16 12.50%"_qs);
        QVERIFY(bilan);
        QCOMPARE(bilan->y, nom->y);
        QCOMPARE(bilan->x, positionnees->x);
        QCOMPARE(Textes(page, u"0/16 0.00%"_qs).size(), pagination.fin(1) - 1);
        // Chaque code a sa colonne ; le niveau de NOM_1 est dessous, sur sa ligne.
        for (qsizetype k = 0; k < l.c.Chaines.size(); ++k) {
            const auto code = Texte(page, l.c.Chaines[k].Code);
            QVERIFY2(code, qPrintable(l.c.Chaines[k].Code));
            QCOMPARE(code->y, positionnees->y);
            const QString attendu = k == 0 ? u"3"_qs : k == 10 ? u"5"_qs : u"—"_qs;
            const auto niveau = std::find_if(page.operations.cbegin(), page.operations.cend(), [&](const Operation &o) {
                return o.genre == Operation::Texte && o.y == nom->y && o.texte == attendu
                    && std::abs((o.x + l.m.largeur(o.texte, o.police) / 2) - (code->x + l.m.largeur(code->texte, code->police) / 2)) < 1;
            });
            QVERIFY2(niveau != page.operations.cend(), qPrintable(l.c.Chaines[k].Code));
        }
        // Une ligne par élève : la page en tient presque autant que sans niveaux
        // (la légende prend une ligne).
        QVERIFY(pagination.rangsParPage >= Liste().paginer().rangsParPage - 1);

        // Tous les niveaux validés : 100 %, pas 500 %.
        for (int j = 1; j <= l.c.NbCompet; ++j)
            l.c.Eleves[2].Maitrise.poser(j, Oui);
        CalculerBilans(l.c);
        const PageDessin complet = PageListe(l.c, l.p, pagination, 1, l.m);
        QVERIFY(Texte(complet, u"16/16 100.00%"_qs));
        // Le niveau 5 sous chaque code pour NOM_2, et celui de NOM_1 en 3.4.
        QCOMPARE(Textes(complet, u"5"_qs).size(), 16 + 1);
    }
};

TESSERA_TEST_MAIN_PAGES(TestListeClasse)
#include "test_listeclasse.moc"
