// Le tableau croisé imprimé, lu dans ses listes d'opérations : intitulés et
// colonnes d'identité repris sur chaque page, nombre et ordre des pages d'un
// tableau large ou long, numéros de page, rien hors de la zone d'impression,
// orientation, textes trop longs coupés, ligne des taux réunie.

#include "model/tableaucroise.h"
#include "outilspages.h"
#include "pages/geometrie.h"
#include "pages/tableaucroisepages.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// `competences` compétences numérotées 1.. dans deux domaines, `eleves` élèves
// de 6A ; l'élève n valide les compétences multiples de n.
struct Essai
{
    Compet c;
    QList<int> eleves;
    QList<int> competences;

    Essai(int nbEleves, int nbCompetences)
    {
        ReferentielEssai r(c);
        for (int k = 1; k <= nbCompetences; ++k)
            r.competence(QString::number(k), k % 2 ? u"D1"_qs : u"D2"_qs, u"Compétence %1"_qs.arg(k));
        AjouterEleves(c, u"6A"_qs, nbEleves);
        for (int n = 1; n <= nbEleves; ++n) {
            for (int k = n; k <= nbCompetences; k += n)
                c.Eleves[n].Maitrise.poser(k, Oui);
            eleves << n;
        }
        for (int k = 1; k <= nbCompetences; ++k)
            competences << k;
    }
    TableauCroise tableau() const { return ConstruireTableau(c, eleves, competences); }
    // Les textes des compétences des colonnes, pour la légende.
    QStringList textes() const
    {
        QStringList textes;
        for (int k : competences)
            textes << c.TexteCompet[k];
        return textes;
    }
};

ParametresTableauCroise Parametres(Orientation o = Orientation::Paysage, double taille = 10)
{
    ParametresTableauCroise p;
    p.geometrie = GeometrieOrientee(GeometrieSansImprimante(), o);
    p.police = Police{u"Arial"_qs, taille, false, false};
    p.titre = u"Exploitation des résultats – Collège Jean Moulin"_qs;
    return p;
}

// Les textes de la page qui ressemblent à « C n » (intitulés de compétences).
QStringList Intitules(const PageDessin &page)
{
    QStringList intitules;
    static const QRegularExpression forme(u"^C \\d+$"_qs);
    for (const QString &t : page.textes())
        if (forme.match(t).hasMatch())
            intitules << t;
    return intitules;
}

QStringList Noms(const PageDessin &page)
{
    QStringList noms;
    for (const QString &t : page.textes())
        if (t.startsWith(u"NOM_"_qs))
            noms << t;
    return noms;
}

// Les numéros de ligne (colonne N°) de la page, dans l'ordre.
QList<int> Numeros(const PageDessin &page, const TableauCroise &t)
{
    QList<int> numeros;
    for (const QString &nom : Noms(page))
        for (int l = 1; l < t.nbLignes(); ++l)
            if (t.cellule(l, 2) == nom)
                numeros << l;
    return numeros;
}

} // namespace

class TestTableauCroisePages : public QObject
{
    Q_OBJECT

private slots:
    // Trois élèves, deux compétences : une page, un tableau réglé complet.
    void petitTableau()
    {
        Essai essai(3, 2);
        const TableauCroise t = essai.tableau();
        const QList<PageDessin> pages = PagesTableauCroise(t, Parametres());
        QCOMPARE(pages.size(), 1);
        const PageDessin &page = pages.first();
        for (const QString &intitule : {u"N°"_qs, u"Classe"_qs, u"Nom & Prénom(s)"_qs, u"C 1"_qs, u"C 2"_qs,
                                        u"NbMaît."_qs, u"Bilan"_qs})
            QCOMPARE(Textes(page, intitule).size(), 1);
        QCOMPARE(Noms(page), (QStringList{u"NOM_1 Prénom_1"_qs, u"NOM_2 Prénom_2"_qs, u"NOM_3 Prénom_3"_qs}));
        // Intitulés en gras, cases en maigre, ligne des taux en gras.
        QVERIFY(Texte(page, u"C 1"_qs)->police.gras);
        QVERIFY(!Texte(page, u"NOM_1 Prénom_1"_qs)->police.gras);
        const auto taux = Texte(page, u"% de réussite élèves par compétence"_qs);
        QVERIFY(taux);
        QVERIFY(taux->police.gras);
        // L'élève 1 valide les deux (100 %), l'élève 2 la seconde : 1 sur 3 et 2 sur 3.
        QCOMPARE(Textes(page, u"100 %"_qs).size(), 1);
        QCOMPARE(Textes(page, u"33 %"_qs).size(), 1);
        QCOMPARE(Textes(page, u"67 %"_qs).size(), 1);
        // « Oui » centré sous son intitulé.
        const auto c1 = Texte(page, u"C 1"_qs);
        const auto oui = Texte(page, u"Oui"_qs);
        Mesureur m;
        const double milieuC1 = c1->x + m.largeur(c1->texte, c1->police) / 2;
        const double milieuOui = oui->x + m.largeur(oui->texte, oui->police) / 2;
        QVERIFY2(std::abs(milieuC1 - milieuOui) < 1, qPrintable(u"%1 / %2"_qs.arg(milieuC1).arg(milieuOui)));
        // Un cadre, une règle sous chacune des 4 premières lignes (intitulés,
        // trois élèves), une entre chacune des 7 colonnes.
        QCOMPARE(DuGenre(page, Operation::Rectangle).size(), 1);
        int horizontales = 0;
        int verticales = 0;
        for (const Operation &o : DuGenre(page, Operation::Ligne))
            (o.h == 0 ? horizontales : verticales) += 1;
        QCOMPARE(horizontales, 4);
        // Les deux règles de gauche s'arrêtent au-dessus de la ligne des taux.
        QCOMPARE(verticales, 6);
        QCOMPARE(Textes(page, u"Page 1 / 1"_qs).size(), 1);
    }

    // La ligne des taux écrit son libellé à travers les colonnes d'identité :
    // aucune règle verticale ne le traverse.
    void ligneDesTauxReunie()
    {
        Essai essai(3, 2);
        const TableauCroise t = essai.tableau();
        const PageDessin page = PagesTableauCroise(t, Parametres()).first();
        const Operation libelle = *Texte(page, u"% de réussite élèves par compétence"_qs);
        Mesureur m;
        const double debut = libelle.x;
        const double fin = libelle.x + m.largeur(libelle.texte, libelle.police);
        const double milieu = libelle.y + m.hauteur(libelle.police) / 2;
        for (const Operation &o : DuGenre(page, Operation::Ligne)) {
            if (o.l != 0)
                continue;
            const bool traverse = o.x > debut && o.x < fin && o.y < milieu && o.y + o.h > milieu;
            QVERIFY2(!traverse, qPrintable(u"règle en x = %1"_qs.arg(o.x)));
        }
        // Le nom le plus long n'a pas à porter le libellé : la colonne des
        // noms et celles d'avant tiennent le libellé en entier.
        QVERIFY(!libelle.texte.endsWith(u"…"_qs));
    }

    // Deux cents compétences : le tableau se continue à droite sur d'autres
    // pages, chacune avec les intitulés et les colonnes d'identité.
    void tableauLarge()
    {
        Essai essai(3, 200);
        const TableauCroise t = essai.tableau();
        Mesureur m;
        const ParametresTableauCroise p = Parametres();
        const PaginationTableauCroise pagination = PaginerTableauCroise(t, p, m);
        QVERIFY(pagination.tranches.size() > 1);
        QCOMPARE(pagination.nbTranchesLignes(), 1);
        QCOMPARE(pagination.nbPages(), int(pagination.tranches.size()));
        QStringList tous;
        for (int n = 1; n <= pagination.nbPages(); ++n) {
            const PageDessin page = PageTableauCroise(t, p, pagination, n, m);
            QCOMPARE(Textes(page, u"N°"_qs).size(), 1);
            QCOMPARE(Textes(page, u"Nom & Prénom(s)"_qs).size(), 1);
            QCOMPARE(Noms(page).size(), 3);
            QCOMPARE(Textes(page, u"% de réussite élèves par compétence"_qs).size(), 1);
            QVERIFY(!Intitules(page).isEmpty() || n == pagination.nbPages());
            tous += Intitules(page);
            // Les colonnes finales sur la dernière page seulement.
            QCOMPARE(Textes(page, u"Bilan"_qs).size(), n == pagination.nbPages() ? 1 : 0);
        }
        // Chaque compétence une fois, dans l'ordre, de gauche à droite.
        QStringList attendu;
        for (int k = 1; k <= 200; ++k)
            attendu << u"C %1"_qs.arg(k);
        QCOMPARE(tous, attendu);
    }

    // Deux cents élèves : le tableau se continue en bas, intitulés repris.
    void tableauLong()
    {
        Essai essai(200, 2);
        const TableauCroise t = essai.tableau();
        Mesureur m;
        const ParametresTableauCroise p = Parametres();
        const PaginationTableauCroise pagination = PaginerTableauCroise(t, p, m);
        QCOMPARE(pagination.tranches.size(), 1);
        QCOMPARE(pagination.nbLignes, 201);  // 200 élèves et les taux
        const int attendues = (201 + pagination.lignesParPage - 1) / pagination.lignesParPage;
        QCOMPARE(pagination.nbTranchesLignes(), attendues);
        QVERIFY(attendues > 1);
        QCOMPARE(pagination.nbPages(), attendues);
        QList<int> lignes;
        for (int n = 1; n <= pagination.nbPages(); ++n) {
            const PageDessin page = PageTableauCroise(t, p, pagination, n, m);
            QCOMPARE(Textes(page, u"C 1"_qs).size(), 1);
            QCOMPARE(Textes(page, u"Bilan"_qs).size(), 1);
            lignes += Numeros(page, t);
            if (n < pagination.nbPages() - 1)
                QCOMPARE(Noms(page).size(), pagination.lignesParPage);
            QCOMPARE(Textes(page, u"% de réussite élèves par compétence"_qs).size(),
                     n == pagination.nbPages() ? 1 : 0);
        }
        QList<int> attendu;
        for (int l = 1; l <= 200; ++l)
            attendu << l;
        QCOMPARE(lignes, attendu);
    }

    // Large et long : de gauche à droite, puis de haut en bas.
    void ordreDesPages()
    {
        Essai essai(150, 120);
        const TableauCroise t = essai.tableau();
        Mesureur m;
        const ParametresTableauCroise p = Parametres();
        const PaginationTableauCroise pagination = PaginerTableauCroise(t, p, m);
        const int largeur = int(pagination.tranches.size());
        QVERIFY(largeur > 1);
        QVERIFY(pagination.nbTranchesLignes() > 1);
        QCOMPARE(pagination.nbPages(), largeur * pagination.nbTranchesLignes());
        const PageDessin p1 = PageTableauCroise(t, p, pagination, 1, m);
        const PageDessin p2 = PageTableauCroise(t, p, pagination, 2, m);
        const PageDessin suite = PageTableauCroise(t, p, pagination, largeur + 1, m);
        // Page 2 : les mêmes élèves, les compétences suivantes.
        QCOMPARE(Noms(p2), Noms(p1));
        QCOMPARE(Intitules(p2).first(), u"C %1"_qs.arg(Intitules(p1).size() + 1));
        // Page largeur + 1 : les élèves suivants, les compétences de gauche.
        QCOMPARE(Intitules(suite), Intitules(p1));
        QCOMPARE(Numeros(suite, t).first(), pagination.lignesParPage + 1);
    }

    // Rien ne sort de la zone d'impression, dans les deux orientations, avec
    // une petite ou une grande police, des noms démesurés compris.
    void dansLaZone_data()
    {
        QTest::addColumn<Orientation>("orientation");
        QTest::addColumn<double>("taille");
        QTest::newRow("paysage 10") << Orientation::Paysage << 10.0;
        QTest::newRow("portrait 10") << Orientation::Portrait << 10.0;
        QTest::newRow("paysage 24") << Orientation::Paysage << 24.0;
        QTest::newRow("portrait 24") << Orientation::Portrait << 24.0;
    }
    void dansLaZone()
    {
        QFETCH(Orientation, orientation);
        QFETCH(double, taille);
        Essai essai(60, 45);
        essai.c.Eleves[7].Nom = QString(u'W').repeated(200);
        essai.c.Eleves[9].Classe = u"Classe au nom beaucoup trop long pour une colonne"_qs;
        essai.c.TexteCompet[3] = QStringList(40, u"Je sais retrouver une information"_qs).join(u' ');
        essai.c.TexteCompet[4] = QString(u'M').repeated(400);
        const TableauCroise t = essai.tableau();
        ParametresTableauCroise p = Parametres(orientation, taille);
        p.competences = essai.textes();
        const double W = p.geometrie.LargeurImpression;
        const double H = p.geometrie.HauteurImpression;
        Mesureur m;
        const QList<PageDessin> pages = PagesTableauCroise(t, p);
        bool coupe = false;
        for (const PageDessin &page : pages) {
            QCOMPARE(page.largeur, W);
            QCOMPARE(page.hauteur, H);
            for (const Operation &o : page.operations) {
                double droite = o.x + o.l;
                double bas = o.y + o.h;
                if (o.genre == Operation::Texte) {
                    droite = o.x + m.largeur(o.texte, o.police);
                    bas = o.y + m.hauteur(o.police);
                    coupe = coupe || (o.texte.startsWith(u"WWW"_qs) && o.texte.endsWith(u"…"_qs));
                }
                const bool dedans = std::min(o.x, droite) >= -0.01 && std::max(o.x, droite) <= W + 0.01
                                    && std::min(o.y, bas) >= -0.01 && std::max(o.y, bas) <= H + 0.01;
                QVERIFY2(dedans, qPrintable(u"« %1 » (%2, %3) - (%4, %5)"_qs.arg(o.texte).arg(o.x).arg(o.y).arg(
                                     droite).arg(bas)));
            }
        }
        QVERIFY(coupe);
    }

    // Après le tableau, la légende : chaque intitulé une fois, suivi du texte
    // de sa compétence, coupé entre les mots quand il est trop long.
    void legende()
    {
        Essai essai(3, 120);
        essai.c.TexteCompet[2] = QStringList(30, u"Je sais ouvrir un fichier"_qs).join(u' ');
        const TableauCroise t = essai.tableau();
        ParametresTableauCroise p = Parametres();
        Mesureur m;
        const int sansLegende = PaginerTableauCroise(t, p, m).nbPages();
        p.competences = essai.textes();
        const PaginationTableauCroise pagination = PaginerTableauCroise(t, p, m);
        QCOMPARE(pagination.nbPagesTableau(), sansLegende);
        QVERIFY(pagination.nbPagesLegende() >= 2);
        QCOMPARE(pagination.nbPages(), sansLegende + pagination.nbPagesLegende());
        QStringList intitules;
        QStringList textes;
        for (int n = 1; n <= pagination.nbPages(); ++n) {
            const PageDessin page = PageTableauCroise(t, p, pagination, n, m);
            const bool legende = !Textes(page, u"Légende des colonnes"_qs).isEmpty();
            QCOMPARE(legende, n > sansLegende);
            if (!legende)
                continue;
            QVERIFY(DuGenre(page, Operation::Rectangle).isEmpty());
            QVERIFY(Texte(page, u"Page %1 / %2"_qs.arg(n).arg(pagination.nbPages())));
            intitules += Intitules(page);
            for (const Operation &o : page.operations)
                if (o.genre == Operation::Texte && o.x == pagination.largeurIntitules)
                    textes << o.texte;
        }
        QStringList attendu;
        for (int k = 1; k <= 120; ++k)
            attendu << u"C %1"_qs.arg(k);
        QCOMPARE(intitules, attendu);
        // Le texte long de la compétence 2 est coupé entre ses mots, sans perte.
        const int debut = int(textes.indexOf(u"Compétence 1"_qs)) + 1;
        QStringList morceaux;
        for (int n = debut; n < textes.size() && textes[n] != u"Compétence 3"_qs; ++n)
            morceaux << textes[n];
        QVERIFY(morceaux.size() > 1);
        QCOMPARE(morceaux.join(u' '), essai.c.TexteCompet[2]);
        for (const QString &morceau : morceaux)
            QVERIFY(m.largeur(morceau, p.police) <= p.geometrie.LargeurImpression - pagination.largeurIntitules);
    }

    // Le portrait est le paysage tourné : moins de colonnes, plus de lignes par page.
    void orientation()
    {
        const GeometriePage paysage = GeometrieDuPapier(QPageSize(QPageSize::A4));
        const GeometriePage portrait = GeometrieOrientee(paysage, Orientation::Portrait);
        QCOMPARE(portrait.LargeurPapier, 11907);
        QCOMPARE(portrait.HauteurPapier, 16840);
        QCOMPARE(portrait.LargeurImpression, 10773.0);
        QCOMPARE(portrait.HauteurImpression, 15706.0);
        QCOMPARE(portrait.zoneSure(), QRectF(paysage.zoneSure().y(), paysage.zoneSure().x(),
                                             paysage.zoneSure().height(), paysage.zoneSure().width()));
        QCOMPARE(GeometrieOrientee(paysage, Orientation::Paysage), paysage);
        Essai essai(120, 120);
        const TableauCroise t = essai.tableau();
        Mesureur m;
        const PaginationTableauCroise large = PaginerTableauCroise(t, Parametres(Orientation::Paysage), m);
        const PaginationTableauCroise haut = PaginerTableauCroise(t, Parametres(Orientation::Portrait), m);
        QVERIFY(haut.tranches.size() > large.tranches.size());
        QVERIFY(haut.lignesParPage > large.lignesParPage);
    }

    // « Page n / N » en pied de chaque page, centré, sous le tableau.
    void numerosDePage()
    {
        Essai essai(90, 90);
        const TableauCroise t = essai.tableau();
        const ParametresTableauCroise p = Parametres();
        const QList<PageDessin> pages = PagesTableauCroise(t, p);
        QVERIFY(pages.size() > 2);
        Mesureur m;
        for (int n = 1; n <= pages.size(); ++n) {
            const QString attendu = u"Page %1 / %2"_qs.arg(n).arg(pages.size());
            const auto numero = Texte(pages[n - 1], attendu);
            QVERIFY2(numero, qPrintable(attendu));
            const double milieu = numero->x + m.largeur(numero->texte, numero->police) / 2;
            QVERIFY(std::abs(milieu - p.geometrie.LargeurImpression / 2) < 1);
            for (const Operation &o : DuGenre(pages[n - 1], Operation::Rectangle))
                QVERIFY(o.y + o.h <= numero->y);
        }
    }

    // Le titre, quand il y en a un, en haut de chaque page ; sans titre, le
    // tableau monte en haut de la zone.
    void titre()
    {
        Essai essai(3, 2);
        const TableauCroise t = essai.tableau();
        ParametresTableauCroise p = Parametres();
        const PageDessin avec = PagesTableauCroise(t, p).first();
        QCOMPARE(avec.textes().first(), p.titre);
        p.titre.clear();
        const PageDessin sans = PagesTableauCroise(t, p).first();
        QCOMPARE(DuGenre(sans, Operation::Rectangle).first().y, 0.0);
        QVERIFY(DuGenre(avec, Operation::Rectangle).first().y > 0);
    }

    // « NbMaît. » et « Bilan » toujours sur la même page, quel que soit le
    // nombre de compétences qui les précèdent, dans les deux orientations.
    void colonnesFinalesEnsemble()
    {
        for (const Orientation orientation : {Orientation::Paysage, Orientation::Portrait})
            for (int k = 1; k <= 160; ++k) {
                Essai essai(3, k);
                const TableauCroise t = essai.tableau();
                Mesureur m;
                const ParametresTableauCroise p = Parametres(orientation);
                const PaginationTableauCroise pagination = PaginerTableauCroise(t, p, m);
                for (int n = 1; n <= pagination.nbPagesTableau(); ++n) {
                    const PageDessin page = PageTableauCroise(t, p, pagination, n, m);
                    QVERIFY2(Textes(page, u"NbMaît."_qs).size() == Textes(page, u"Bilan"_qs).size(),
                             qPrintable(u"%1 compétences, page %2"_qs.arg(k).arg(n)));
                }
            }
    }

    // La dernière page n'a jamais une ligne seule (la ligne des taux loin de
    // ses élèves) : la page d'avant lui en cède une.
    void derniereLigneJamaisSeule_data()
    {
        QTest::addColumn<Orientation>("orientation");
        QTest::newRow("paysage") << Orientation::Paysage;
        QTest::newRow("portrait") << Orientation::Portrait;
    }
    void derniereLigneJamaisSeule()
    {
        QFETCH(Orientation, orientation);
        Mesureur m;
        const ParametresTableauCroise p = Parametres(orientation);
        const int parPage = PaginerTableauCroise(Essai(3, 2).tableau(), p, m).lignesParPage;
        QVERIFY(parPage > 3);
        for (int eleves = parPage - 2; eleves <= 2 * parPage + 1; ++eleves) {
            Essai essai(eleves, 2);
            const TableauCroise t = essai.tableau();
            const PaginationTableauCroise pagination = PaginerTableauCroise(t, p, m);
            QList<int> lignes;
            for (int n = 1; n <= pagination.nbPages(); ++n) {
                const PageDessin page = PageTableauCroise(t, p, pagination, n, m);
                const int ici = int(Numeros(page, t).size())
                                + int(Textes(page, u"% de réussite élèves par compétence"_qs).size());
                QVERIFY(ici <= parPage);
                QVERIFY2(pagination.nbPages() == 1 || ici >= 2, qPrintable(u"%1 élèves, page %2"_qs.arg(eleves).arg(n)));
                lignes += Numeros(page, t);
            }
            // Aucun élève perdu ni répété.
            QCOMPARE(lignes.size(), eleves);
            QCOMPARE(lignes.constLast(), eleves);
        }
    }

    // Les colonnes des noms prennent la largeur de leurs textes tant que la
    // page a la place : un nom long n'est pas coupé quand il reste du blanc.
    void nomsALaLargeurDeLeurTexte()
    {
        Essai essai(5, 3);
        for (int n = 1; n <= 5; ++n) {
            essai.c.Eleves[n].Nom = u"DE LA TOUR D'AUVERGNE-LAURAGUAIS"_qs;
            essai.c.Eleves[n].Prenom = u"Marie-Bérénice %1"_qs.arg(n);
        }
        const TableauCroise t = essai.tableau();
        Mesureur m;
        const ParametresTableauCroise p = Parametres(Orientation::Portrait);
        const PaginationTableauCroise pagination = PaginerTableauCroise(t, p, m);
        const double W = p.geometrie.LargeurImpression;
        QVERIFY2(pagination.largeurs[0] + pagination.largeurs[1] + pagination.largeurs[2] > 0.45 * W,
                 "les colonnes reprises passent la part qu'on leur laissait avant (le cas à montrer)");
        QCOMPARE(pagination.tranches.size(), 1);
        const PageDessin page = PageTableauCroise(t, p, pagination, 1, m);
        for (int n = 1; n <= 5; ++n)
            QVERIFY2(Texte(page, u"DE LA TOUR D'AUVERGNE-LAURAGUAIS Marie-Bérénice %1"_qs.arg(n)),
                     qPrintable(page.textes().join(u" | "_qs)));

        // Plus de colonnes qu'une page n'en tient : un nom n'est coupé que sur
        // une page pleine ; une page qui garde du blanc le rend aux noms.
        for (int k = 10; k <= 60; k += 5) {
            Essai suite(5, k);
            for (int n = 1; n <= 5; ++n)
                suite.c.Eleves[n].Nom = u"DE LA TOUR D'AUVERGNE-LAURAGUAIS Marie-Bérénice-Alexandrine"_qs;
            const TableauCroise ts = suite.tableau();
            const PaginationTableauCroise ps = PaginerTableauCroise(ts, p, m);
            QVERIFY(ps.tranches.size() > 1);
            for (int n = 1; n <= ps.nbPagesTableau(); ++n) {
                const PageDessin page = PageTableauCroise(ts, p, ps, n, m);
                const auto nom = std::find_if(page.operations.cbegin(), page.operations.cend(), [](const Operation &o) {
                    return o.texte.startsWith(u"DE LA TOUR"_qs);
                });
                QVERIFY(nom != page.operations.cend());
                const double largeurTableau = DuGenre(page, Operation::Rectangle).constFirst().l;
                QVERIFY2(!nom->texte.endsWith(u"…"_qs) || largeurTableau > W - 1,
                         qPrintable(u"%1 compétences, page %2 : %3"_qs.arg(k).arg(n).arg(largeurTableau)));
            }
        }

        // Avec bien plus de colonnes, les noms gardent au moins 45 % de la
        // largeur, et sont coupés plutôt que d'ajouter des pages.
        Essai large(5, 200);
        for (int n = 1; n <= 5; ++n)
            large.c.Eleves[n].Nom = QString(u'W').repeated(80);
        const PaginationTableauCroise p2 = PaginerTableauCroise(large.tableau(), p, m);
        const double reprises = p2.largeurs[0] + p2.largeurs[1] + p2.largeurs[2];
        QVERIFY(reprises >= 0.45 * W - 1);
        QVERIFY(reprises < W - 280);
    }

    // Des lignes collées au-delà des élèves s'impriment aussi.
    void lignesCollees()
    {
        Essai essai(2, 2);
        TableauCroise t = essai.tableau();
        QVERIFY(CollerDansTableau(t, t.nbLignes(), u"9\t5B\tCOLLÉ Ligne\tOui"_qs));
        const PageDessin page = PagesTableauCroise(t, Parametres()).first();
        QCOMPARE(Textes(page, u"COLLÉ Ligne"_qs).size(), 1);
        QCOMPARE(Textes(page, u"% de réussite élèves par compétence"_qs).size(), 1);
    }
};

TESSERA_TEST_MAIN_PAGES(TestTableauCroisePages)
#include "test_tableaucroise_pages.moc"
