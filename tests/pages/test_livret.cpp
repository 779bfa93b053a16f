// Le livret d'un élève, lu dans sa liste d'opérations : coupure des libellés,
// numéros et gras, cases barrées, colonnes, signatures, ajustement de la liste.

#include "model/niveaux.h"
#include "model/referentiel.h"
#include "outilspages.h"
#include "pages/geometrie.h"
#include "pages/listeclasse.h"
#include "pages/livret.h"

#include <QLocale>

namespace {

const QDate Aujourdhui(2027, 3, 14);

struct Livret
{
    Compet c;
    Mesureur m;
    std::unique_ptr<MiseEnPageLivret> miseEnPage;

    PageDessin page(int eleve = 1)
    {
        ParametresLivret p;
        p.geometrie = GeometrieSansImprimante();
        p.police = u"Arial"_qs;
        p.aujourdhui = Aujourdhui;
        miseEnPage = std::make_unique<MiseEnPageLivret>(c, p, m);
        CalculerBilan(c, eleve);
        return miseEnPage->page(c, eleve);
    }
    double W() const { return GeometrieSansImprimante().LargeurImpression; }
};

// Les morceaux d'un libellé : les textes écrits à x = 25 + 150 (colonne 1),
// de haut en bas, à partir de celui qui commence par `debut`.
QStringList Morceaux(const PageDessin &page, const QString &debut, double x)
{
    QStringList morceaux;
    bool dedans = false;
    for (const Operation &o : page.operations) {
        if (o.genre != Operation::Texte || std::abs(o.x - x) > 0.5)
            continue;
        if (o.texte.startsWith(debut))
            dedans = true;
        else if (!dedans)
            continue;
        if (dedans && !morceaux.isEmpty() && o.texte.startsWith(u"Fin"_qs))
            break;
        morceaux << o.texte;
    }
    return morceaux;
}

} // namespace

class TestLivret : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    // Coupure, avec des largeurs simples (un caractère = 100 twips, 60 au plus par ligne).
    void couperLibelle_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("morceaux");
        const QString a40 = QString(39, u'a') + u' ';
        QTest::newRow("tient") << u"court et simple"_qs << QStringList{u"court et simple"_qs};
        QTest::newRow("sans blanc ni trait d'union") << QString(80, u'x') << QStringList{QString(80, u'x')};
        // Après un premier morceau de 40, un second de 50 tiendrait : il n'en fait que 39 au plus.
        QTest::newRow("40 puis 39 au plus")
            << a40 + QString(25, u'b') + u' ' + QString(23, u'c') + u' ' + QString(30, u'd')
            << QStringList{a40, QString(25, u'b') + u' ', QString(23, u'c') + u' ' + QString(30, u'd')};
        QTest::newRow("trait d'union gardé") << QString(50, u'e') + u'-' + QString(20, u'f')
                                             << QStringList{QString(50, u'e') + u'-', QString(20, u'f')};
        QTest::newRow("reste sans coupure") << QString(30, u'g') + u' ' + QString(70, u'h')
                                            << QStringList{QString(30, u'g') + u' ', QString(70, u'h')};
    }
    void couperLibelle()
    {
        QFETCH(QString, texte);
        QFETCH(QStringList, morceaux);
        const auto largeur = [](const QString &t) { return 100.0 * double(t.size()); };
        QCOMPARE(CouperLibelle(texte, 6000, largeur), morceaux);
    }

    // La même règle lue dans la page : morceaux écrits l'un sous l'autre, cases sur le dernier.
    void coupureDansLaPage_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::newRow("sans coupure possible") << u"entier"_qs;
        QTest::newRow("40 puis 39 au plus") << u"quarante"_qs;
        QTest::newRow("courte") << u"courte"_qs;
    }
    void coupureDansLaPage()
    {
        QFETCH(QString, genre);
        Livret l;
        ReferentielEssai r(l.c);
        r.competence(u"1"_qs, u"Domaine A"_qs, u"Début"_qs).competence(u"2"_qs, u"Domaine A"_qs, u"Fin"_qs);
        AjouterEleves(l.c, u"6A"_qs, 1);
        l.page();
        // Petite liste : le facteur d'ajustement atteint sa borne, quel que soit le libellé.
        const double f = l.miseEnPage->facteur();
        const Police police{u"Arial"_qs, 9 * f, false, false};
        // Les libellés commencent après le plus large des numéros ; ils
        // s'arrêtent à 0,43·W, avant la case « Elève ».
        const double x = l.miseEnPage->xLibelle(0);
        const double L = MiseEnPageLivret::LargeurLibelle(l.W(), x, 0);
        QVERIFY(L <= 0.43 * l.W());
        QVERIFY(x > 25 + l.m.largeur(u"1"_qs, police));
        QString libelle;
        int premier = -1;
        if (genre == u"entier"_qs) {
            libelle = u"Z"_qs + QString(200, u'W');
        } else if (genre == u"courte"_qs) {
            libelle = u"Zut, un libellé court"_qs;
        } else {
            // 39 lettres et un blanc qui tiennent, puis un mot qui ne tient plus
            // derrière eux ; la suite, faite de petits mots, tiendrait en morceaux
            // de plus de 39 caractères.
            const QString debut = u"Z"_qs + QString(38, u'i') + u' ';
            QVERIFY(l.m.largeur(debut, police) <= L);
            int n = 1;
            while (l.m.largeur(debut + QString(n, u'W') + u' ', police) <= L)
                ++n;
            if (n > 37)
                QSKIP("Police trop étroite pour ce cas");
            QString suite;
            while (l.m.largeur(suite, police) < 3 * L)
                suite += u"ab "_qs;
            libelle = debut + QString(n, u'W') + u' ' + suite + u"fin"_qs;
            premier = 40;
        }
        l.c.TexteCompet[1] = libelle;
        l.c.LigneLivret[1] = libelle;
        const PageDessin page = l.page();
        QCOMPARE(l.miseEnPage->facteur(), f);
        QCOMPARE(l.miseEnPage->xLibelle(0), x);
        const QStringList morceaux = Morceaux(page, u"Z"_qs, x);
        QVERIFY(!morceaux.isEmpty());
        if (genre == u"entier"_qs) {
            // Sans coupure possible, il ne mord pas sur la case : plus petit,
            // puis abrégé, sur une seule ligne.
            QCOMPARE(morceaux.size(), 1);
            const Operation o = Textes(page, morceaux.first()).constFirst();
            QVERIFY(o.texte.endsWith(u"…"_qs));
            QVERIFY(libelle.startsWith(o.texte.chopped(1)));
            QCOMPARE(o.police.taille, police.taille * RapportTailleMin);
            QVERIFY(l.m.largeur(o.texte, o.police) <= L);
        } else {
            QCOMPARE(morceaux.join(QString()), libelle);
        }
        if (genre == u"entier"_qs || genre == u"courte"_qs) {
            QCOMPARE(morceaux.size(), 1);
        } else {
            QCOMPARE(morceaux.first().size(), premier);
            for (qsizetype k = 1; k < morceaux.size(); ++k) {
                QVERIFY2(morceaux[k].size() <= morceaux[k - 1].size() - (k == 1 ? 1 : 0) || morceaux[k].size() < 40,
                         qPrintable(morceaux[k]));
                QVERIFY(morceaux[k].size() <= 39);
                if (k + 1 < morceaux.size())
                    QVERIFY(l.m.largeur(morceaux[k], police) <= L);
            }
        }
        // Les morceaux descendent d'une ligne chacun ; les deux cases sont sur le dernier.
        QList<Operation> ops;
        for (const QString &m : morceaux)
            ops << Textes(page, m).constFirst();
        for (qsizetype k = 1; k < ops.size(); ++k)
            QVERIFY(ops[k].y > ops[k - 1].y);
        const QList<Operation> cases = DuGenre(page, Operation::Case);
        QVERIFY(cases.size() >= 2);
        const double h = l.m.hauteur(police);
        QVERIFY(cases[0].y > ops.constLast().y && cases[0].y < ops.constLast().y + h);
    }

    // Numéros, gras et décompte : « -g » gras sans numéro et non compté, « g12 » gras, 12, compté.
    void numerosEtGras_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("numeroEcrit");  // vide : aucun numéro
        QTest::addColumn<bool>("gras");
        QTest::addColumn<bool>("compte");
        QTest::newRow("numérotée") << u"7"_qs << u"7"_qs << false << true;
        QTest::newRow("g12") << u"g12"_qs << u"12"_qs << true << true;
        QTest::newRow("-g") << u"-g"_qs << QString() << true << false;
        QTest::newRow("-") << u"-"_qs << QString() << false << false;
    }
    void numerosEtGras()
    {
        QFETCH(QString, numero);
        QFETCH(QString, numeroEcrit);
        QFETCH(bool, gras);
        QFETCH(bool, compte);
        Livret l;
        ReferentielEssai(l.c)
            .competence(u"1"_qs, u"Domaine A"_qs, u"Compétence ordinaire"_qs)
            .competence(numero, u"Domaine A"_qs, u"Compétence essayée"_qs);
        AjouterEleves(l.c, u"6A"_qs, 1);
        l.c.Eleves[1].Maitrise.poser(1, Oui);
        l.c.Eleves[1].Maitrise.poser(2, Oui);
        l.c.Eleves[1].Acquis.poser(2, Oui);
        const PageDessin page = l.page();
        const auto libelle = Texte(page, u"Compétence essayée"_qs);
        QVERIFY(libelle);
        QCOMPARE(libelle->police.gras, gras);
        // Le numéro, s'il y en a un, sur la même ligne au retrait.
        QList<Operation> aGauche;
        for (const Operation &o : page.operations)
            if (o.genre == Operation::Texte && qFuzzyCompare(o.y, libelle->y) && o.x < libelle->x)
                aGauche << o;
        if (numeroEcrit.isEmpty()) {
            QVERIFY(aGauche.isEmpty());
        } else {
            QCOMPARE(aGauche.size(), 1);
            QCOMPARE(aGauche.first().texte, numeroEcrit);
            QCOMPARE(aGauche.first().police.gras, gras);
        }
        QCOMPARE(l.c.NbCompetNum, compte ? 2 : 1);
        QCOMPARE(l.c.Eleves[1].NbMaitrise, compte ? 2 : 1);
        QVERIFY(Texte(page, u"Compétences maîtrisées : %1"_qs.arg(compte ? 2 : 1)));
    }

    // Une case n'est barrée que pour « Oui » exactement.
    void casesBarrees_data()
    {
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<bool>("barree");
        QTest::newRow("Oui") << u"Oui"_qs << true;
        QTest::newRow("oui") << u"oui"_qs << false;
        QTest::newRow("OUI") << u"OUI"_qs << false;
        QTest::newRow("Oui et blanc") << u"Oui "_qs << false;
        QTest::newRow("Non") << u"Non"_qs << false;
        QTest::newRow("vide") << QString() << false;
    }
    void casesBarrees()
    {
        QFETCH(QString, valeur);
        QFETCH(bool, barree);
        Livret l;
        ReferentielEssai(l.c).competence(u"1"_qs, u"D"_qs, u"Une"_qs).competence(u"2"_qs, u"D"_qs, u"Deux"_qs);
        AjouterEleves(l.c, u"6A"_qs, 1);
        l.c.Eleves[1].Acquis.poser(1, valeur);      // case « Elève » de la compétence 1
        l.c.Eleves[1].Maitrise.poser(2, valeur);    // case « Maît. » de la compétence 2
        const QList<Operation> cases = DuGenre(l.page(), Operation::Case);
        QCOMPARE(cases.size(), 4);
        QCOMPARE(cases[0].cochee, barree);
        QVERIFY(!cases[1].cochee);
        QVERIFY(!cases[2].cochee);
        QCOMPARE(cases[3].cochee, barree);
        // Élève à 0,45·W, maîtrise à 0,47·W, carrées.
        QCOMPARE(cases[0].x, 0.45 * l.W());
        QCOMPARE(cases[1].x, 0.47 * l.W());
        QCOMPARE(cases[0].l, cases[0].h);
    }

    // Les cases d'une compétence non numérotée : en colonne 1 oui, en colonne 2 non.
    void casesDesNonNumerotees()
    {
        Livret l;
        ReferentielEssai(l.c)
            .competence(u"-"_qs, u"D"_qs, u"Non numérotée à gauche"_qs)
            .competence(u"1"_qs, u"D"_qs, u"Numérotée à gauche"_qs)
            .ligne(u"Col2"_qs)
            .competence(u"-"_qs, u"E"_qs, u"Non numérotée à droite"_qs)
            .competence(u"2"_qs, u"E"_qs, u"Numérotée à droite"_qs);
        AjouterEleves(l.c, u"6A"_qs, 1);
        const PageDessin page = l.page();
        const QList<Operation> cases = DuGenre(page, Operation::Case);
        const auto casesSur = [&](const QString &libelle) {
            const Operation t = *Texte(page, libelle);
            const bool gauche = t.x < 0.49 * l.W();
            int n = 0;
            for (const Operation &o : cases)
                if ((o.x < 0.49 * l.W()) == gauche && o.y >= t.y && o.y < t.y + l.m.hauteur(t.police))
                    ++n;
            return n;
        };
        QCOMPARE(casesSur(u"Non numérotée à gauche"_qs), 2);
        QCOMPARE(casesSur(u"Numérotée à gauche"_qs), 2);
        QCOMPARE(casesSur(u"Non numérotée à droite"_qs), 0);
        QCOMPARE(casesSur(u"Numérotée à droite"_qs), 2);
        // La seconde colonne repart du haut de la liste, à 0,5·W.
        QCOMPARE(Texte(page, u"Non numérotée à droite"_qs)->y, Texte(page, u"Non numérotée à gauche"_qs)->y);
        QCOMPARE(Texte(page, u"2"_qs)->x, 0.5 * l.W());
    }

    // Titres de domaine : un par suite, jamais ouvert par une non numérotée ; sans Col2 tout reste à gauche.
    void domainesEtColonnes()
    {
        Livret l;
        ReferentielEssai(l.c)
            .competence(u"1"_qs, u"Domaine A"_qs, u"a1"_qs)
            .competence(u"2"_qs, u"Domaine A"_qs, u"a2"_qs)
            .competence(u"-"_qs, u"Domaine B"_qs, u"b hors compte"_qs)
            .competence(u"3"_qs, u"Domaine B"_qs, u"b3"_qs)
            .ligne(u"Saut"_qs)
            .ligne(u"CommentaireUne remarque"_qs)
            .competence(u"4"_qs, u"Domaine C"_qs, u"c4"_qs);
        AjouterEleves(l.c, u"6A"_qs, 1);
        const PageDessin page = l.page();
        QCOMPARE(Textes(page, u"Domaine A"_qs).size(), 1);
        // « b hors compte » ne l'ouvre pas ; « b3 » vient après une compétence du même domaine.
        QCOMPARE(Textes(page, u"Domaine B"_qs).size(), 0);
        QCOMPARE(Textes(page, u"Domaine C"_qs).size(), 1);
        QCOMPARE(Texte(page, u"Domaine A"_qs)->x, 0.2 * l.W());
        QVERIFY(Texte(page, u"Une remarque"_qs)->police.gras);
        // Saut : une ligne vide entre b3 et la remarque.
        const double h = l.m.hauteur(Texte(page, u"b3"_qs)->police);
        QVERIFY(Texte(page, u"Une remarque"_qs)->y - Texte(page, u"b3"_qs)->y > 1.9 * h);
        for (const Operation &o : DuGenre(page, Operation::Case))
            QVERIFY(o.x < 0.49 * l.W());
        // Les deux règles entre les colonnes.
        int regles = 0;
        for (const Operation &o : DuGenre(page, Operation::Ligne))
            if (o.l == 0 && (qFuzzyCompare(o.x, 0.49 * l.W()) || qFuzzyCompare(o.x, 0.492 * l.W())))
                ++regles;
        QCOMPARE(regles, 2);
    }

    // En-tête et bilan : 9 validées sur 20, 12 cochées.
    void bilanDeLEleve()
    {
        Livret l;
        ReferentielEssai r(l.c);
        for (int k = 1; k <= 20; ++k)
            r.competence(QString::number(k), u"D"_qs, u"Compétence %1"_qs.arg(k));
        AjouterEleves(l.c, u"6A"_qs, 1);
        Eleve &e = l.c.Eleves[1];
        e.Nom = u"DUPONT"_qs;
        e.Prenom = u"Élodie"_qs;
        for (int k = 1; k <= 9; ++k)
            e.Maitrise.poser(k, Oui);
        for (int k = 1; k <= 12; ++k)
            e.Acquis.poser(k, Oui);
        l.c.College = u"Collège Jean Moulin"_qs;
        const PageDessin page = l.page();
        QVERIFY(Texte(page, u"Compétences maîtrisées : 9"_qs));
        QVERIFY(Texte(page, u"Compétences attendues : 20"_qs));
        QVERIFY(Texte(page, u"Bilan maîtrisé : 45,00%"_qs));
        QVERIFY(Texte(page, u"Nom de l'élève : DUPONT"_qs));
        QCOMPARE(Texte(page, u"Prénom : Élodie"_qs)->x, 0.5 * l.W());
        QCOMPARE(Texte(page, u"Etablissement : Collège Jean Moulin"_qs)->x, 25.0);
        QVERIFY(Texte(page, u"Livret de Compétences : Brevet informatique et internet"_qs));
        // Pied de page sous la zone, avec le rang de la fiche.
        QVERIFY(Texte(page, u"Livret - Page 1"_qs)->y > page.hauteur);
    }

    // Signatures : champs vides en 30 points, date vide = aujourd'hui.
    void signatures_data()
    {
        QTest::addColumn<QString>("prof");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("profEcrit");
        QTest::addColumn<QString>("dateEcrite");
        QTest::newRow("vides") << QString() << QString() << QString(30, u'.') << u"14/03/2027"_qs;
        QTest::newRow("remplis") << u"M. Durand"_qs << u"30/06/2027"_qs << u"M. Durand"_qs << u"30/06/2027"_qs;
    }
    void signatures()
    {
        QFETCH(QString, prof);
        QFETCH(QString, date);
        QFETCH(QString, profEcrit);
        QFETCH(QString, dateEcrite);
        Livret l;
        ReferentielEssai(l.c).competence(u"1"_qs, u"D"_qs, u"Une"_qs);
        AjouterEleves(l.c, u"6A"_qs, 1);
        l.c.NomProf = prof;
        l.c.DatePrincipal = date;
        const PageDessin page = l.page();
        const auto p = Texte(page, u"Professeur : "_qs + profEcrit);
        QVERIFY(p);
        QCOMPARE(p->x, 25.0);
        QVERIFY(p->y > l.miseEnPage->hautSignatures());
        QVERIFY(Texte(page, u"Discipline : "_qs + QString(30, u'.')));
        QVERIFY(Texte(page, u"Principal : "_qs + QString(30, u'.')));
        QCOMPARE(Texte(page, u"Date : "_qs + dateEcrite)->x, 0.75 * l.W());
        QCOMPARE(Textes(page, u"Signature : "_qs).size(), 2);
    }

    // Le vrai référentiel du B2i : la liste tient entre son haut et les signatures, rien ne se chevauche.
    void referentielB2iTient()
    {
        Livret l;
        l.c.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
        l.c.FichierCompet = u"RudoZ2u.txt"_qs;
        QVERIFY(ChargerReferentiel(l.c));
        AjouterEleves(l.c, u"6A"_qs, 1);
        const PageDessin page = l.page();
        const double haut = l.miseEnPage->hautListe();
        const double bas = l.miseEnPage->hautSignatures();
        int dansLaListe = 0;
        for (const Operation &o : page.operations) {
            if (o.genre == Operation::Texte && o.y >= haut && o.y < bas) {
                ++dansLaListe;
                QVERIFY2(o.y + l.m.hauteur(o.police) <= bas + 0.5, qPrintable(o.texte));
                // Un libellé ne déborde pas sur la colonne voisine (sauf mot insécable).
                if (o.texte.contains(u' ')) {
                    QVERIFY2(l.m.largeur(o.texte, o.police) <= 0.43 * l.W() + 0.5, qPrintable(o.texte));
                    // Rien n'empiète sur les cases de sa colonne.
                    // (un titre de domaine a sa ligne à lui : il s'arrête avant la règle du milieu).
                    const bool titre = qFuzzyCompare(o.x, 0.2 * l.W()) || qFuzzyCompare(o.x, 0.7 * l.W());
                    const double cases = titre ? (o.x < 0.49 * l.W() ? 0.49 * l.W() : l.W())
                                               : (o.x < 0.49 * l.W() ? 0.45 * l.W() : 0.95 * l.W());
                    if (o.x < cases)
                        QVERIFY2(o.x + l.m.largeur(o.texte, o.police) < cases, qPrintable(o.texte));
                }
            }
        }
        QVERIFY(dansLaListe > l.c.NbCompet);
        QVERIFY(l.miseEnPage->facteur() > 0.3);
    }

    // Par niveaux (le CRCN) : une ligne par compétence, son code, son titre
    // et, sur la dernière ligne du titre, le plus haut niveau validé ; plus
    // de cases ; les comptes portent sur les compétences positionnées.
    void livretParNiveaux()
    {
        Livret l;
        DocumentCRCN(l.c);
        const PageDessin page = l.page(1);
        QVERIFY(DuGenre(page, Operation::Case).isEmpty());
        QVERIFY(Texte(page, u"Compétences positionnées : 2"_qs));
        QVERIFY(Texte(page, u"Compétences attendues : 16"_qs));
        QVERIFY(Texte(page, u"Bilan positionné : 12,50%"_qs));
        for (int j = 1; j <= l.c.NbCompet; ++j)
            QVERIFY2(!Texte(page, l.c.TexteCompet[j]), qPrintable(l.c.TexteCompet[j]));

        // Les niveaux, colonne par colonne, de haut en bas, face à leurs codes.
        const auto colonne = [&l](const Operation &o) { return o.x < 0.49 * l.W() ? 0 : 1; };
        QList<Operation> codes, niveaux;
        for (const Operation &o : page.operations) {
            if (o.genre != Operation::Texte || o.y < l.miseEnPage->hautListe())
                continue;
            if (o.texte == u"—"_qs || o.texte.startsWith(u"niveau "_qs))
                niveaux << o;
            else if (std::any_of(l.c.Chaines.cbegin(), l.c.Chaines.cend(),
                                 [&o](const ChaineNiveaux &ch) { return ch.Code == o.texte; }))
                codes << o;
        }
        QCOMPARE(codes.size(), 16);
        QCOMPARE(niveaux.size(), 16);
        const double h = l.m.hauteur(codes.first().police);
        for (qsizetype k = 0; k < codes.size(); ++k) {
            const ChaineNiveaux &chaine = l.c.Chaines[k];
            QCOMPARE(codes[k].texte, chaine.Code);
            QCOMPARE(colonne(niveaux[k]), colonne(codes[k]));
            // Le titre suit le code, sur sa ligne.
            const auto titre = std::find_if(page.operations.cbegin(), page.operations.cend(), [&](const Operation &o) {
                return o.genre == Operation::Texte && std::abs(o.y - codes[k].y) < 1 && o.x > codes[k].x
                    && chaine.Titre.startsWith(o.texte.trimmed());
            });
            QVERIFY2(titre != page.operations.cend(), qPrintable(chaine.Titre));
            // Le niveau sur la ligne du code, ou sur celle où son titre finit.
            QVERIFY(niveaux[k].y >= codes[k].y - h / 2 && niveaux[k].y < codes[k].y + 2.5 * h);
            QVERIFY(l.m.boite(*titre).right() < niveaux[k].x);
            const int attendu = k == 0 ? 3 : k == 10 ? 5 : 0;
            QCOMPARE(niveaux[k].texte, TexteNiveau(attendu));
        }
        // Les 16 lignes, leurs domaines et leurs sauts tiennent sans rapetisser.
        QVERIFY(l.miseEnPage->facteur() >= 1.0);

        // Le livret d'un autre élève : mêmes lignes, ses niveaux à lui.
        const PageDessin autre = l.miseEnPage->page(l.c, 2);
        QCOMPARE(Textes(autre, u"—"_qs).size(), 16);

        // Tous les niveaux validés : niveau 5 partout, et 100 %, pas 500 %.
        for (int j = 1; j <= l.c.NbCompet; ++j)
            l.c.Eleves[3].Maitrise.poser(j, Oui);
        CalculerBilans(l.c);
        const PageDessin complet = l.miseEnPage->page(l.c, 3);
        QCOMPARE(Textes(complet, TexteNiveau(5)).size(), 16);
        QVERIFY(Texte(complet, u"Compétences positionnées : 16"_qs));
        QVERIFY(Texte(complet, u"Bilan positionné : 100,00%"_qs));
    }
};

TESSERA_TEST_MAIN_PAGES(TestLivret)
#include "test_livret.moc"
