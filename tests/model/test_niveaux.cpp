// Les compétences par niveaux du CRCN : le référentiel livré, l'entraînement
// des niveaux (validation par case et par en-tête, retrait, annuler et
// rétablir), les résultats par niveau, et les fichiers globaux qui rouvrent
// leur propre référentiel.

#include "environnement.h"
#include "model/cocheseleve.h"
#include "model/document.h"
#include "model/documentouvert.h"
#include "model/fichierglobal.h"
#include "model/modification.h"
#include "model/niveaux.h"
#include "model/referentiel.h"
#include "model/validation.h"
#include "outils.h"

#include <QtTest>

namespace {

// Le référentiel livré `nom`, lu dans share/.
Compet AvecReferentiel(const QString &nom)
{
    // Builds a model rooted at the shipped share directory, names the referential and loads it.
    // qFatal stops the whole run on failure, because every test that calls this helper depends on
    // the shipped file. ConstruireDomaines then fills Domaines and NbDomaines from the loaded
    // competences.
    Compet c = CompetAvecRepertoire(QStringLiteral(TESSERA_SHARE_DIR));
    c.FichierCompet = nom;
    if (!ChargerReferentiel(c))
        qFatal("référentiel livré illisible");
    ConstruireDomaines(c);
    return c;
}

// Le CRCN, une classe A de trois élèves et une classe B d'un élève.
Compet CompetCRCN()
{
    // Students are added in the order A, B, A, A, so class A holds students 1, 3 and 4 and class B
    // holds only student 2. The tests use student 3 as the single target of a cell click, and
    // student 2 as a student a class-A header click must leave alone.
    Compet c = AvecReferentiel(FichierCRCN);
    Tableau1<Eleve> eleves;
    for (const char *classe : {"A", "B", "A", "A"})
        eleves.ajouter(NouvelEleve(QString::fromLatin1(classe), u"N"_qs, u"P"_qs, QString()));
    // The list is moved in. After this call it must not be read.
    RemplacerEleves(c, std::move(eleves));
    return c;
}

// Les niveaux validés de la compétence `chaine` (1 : « 1.1 ») : « 1-3 », « 1,3,5 ».
QString Niveaux(const Compet &c, const Eleve &e, int chaine = 1)
{
    // Returns the 1-based level numbers of one chain that are set to Oui for the student. Chains
    // are counted from 1, but Chaines is indexed from 0. Niveaux maps each level to its competence
    // index, and that index is what selects the cell in Maitrise.
    QStringList valides;
    const QList<int> &niveaux = c.Chaines[chaine - 1].Niveaux;
    for (qsizetype n = 0; n < niveaux.size(); ++n)
        if (EstOui(e.Maitrise[niveaux[n]]))
            valides << QString::number(n + 1);
    // This is the plain comma form. It is returned when the range form below does not apply.
    const QString liste = valides.join(u',');
    // Une suite sans trou s'écrit en plage.
    if (valides.size() > 2 && valides.last().toInt() - valides.first().toInt() == valides.size() - 1)
        return valides.first() + u'-' + valides.last();
    // A range needs at least three values and no gaps. {1,2,3} gives "1-3", since 3-1 equals 3-1.
    // {1,2} stays "1,2". {1,3,5} stays "1,3,5", since 5-1 = 4 differs from 2. No levels gives an
    // empty string.
    return liste;
}

// Parses a string like "1-3,5" and sets each named level of the chain to Oui directly in Maitrise.
// It skips the cascade and does not update derived counts. A single number splits into one part,
// so first and last are the same. An empty string sets nothing.
void Poser(Compet &c, int eleve, const QString &niveaux, int chaine = 1)
{
    for (const QString &plage : niveaux.split(u',', Qt::SkipEmptyParts)) {
        const QStringList bornes = plage.split(u'-');
        for (int n = bornes.first().toInt(); n <= bornes.last().toInt(); ++n)
            c.Eleves[eleve].Maitrise.poser(c.Chaines[chaine - 1].Niveaux[n - 1], Oui);
    }
}

} // namespace

// dossier_ is one temporary directory shared by every slot and row. Fixed file names in it are
// overwritten from one row to the next.
class TestNiveaux : public QObject
{
    Q_OBJECT

    QTemporaryDir dossier_;

private slots:
    // --- Le référentiel livré : une ligne par compétence.
    void referentielCRCN_data()
    {
        QTest::addColumn<int>("rang");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("domaine");
        QTest::addColumn<QString>("titre");
        // The sixteen CRCN chains in file order as code, domain and title. The position of each
        // chain in this list is its expected rank in Chaines.
        const QList<std::array<QString, 3>> lignes = {
            {u"1.1"_qs, u"Information et données"_qs, u"Mener une recherche et une veille d'information"_qs},
            {u"1.2"_qs, u"Information et données"_qs, u"Gérer des données"_qs},
            {u"1.3"_qs, u"Information et données"_qs, u"Traiter des données"_qs},
            {u"2.1"_qs, u"Communication et collaboration"_qs, u"Interagir"_qs},
            {u"2.2"_qs, u"Communication et collaboration"_qs, u"Partager et publier"_qs},
            {u"2.3"_qs, u"Communication et collaboration"_qs, u"Collaborer"_qs},
            {u"2.4"_qs, u"Communication et collaboration"_qs, u"S'insérer dans le monde numérique"_qs},
            {u"3.1"_qs, u"Création de contenus"_qs, u"Développer des documents textuels"_qs},
            {u"3.2"_qs, u"Création de contenus"_qs, u"Développer des documents multimédia"_qs},
            {u"3.3"_qs, u"Création de contenus"_qs, u"Adapter les documents à leur finalité"_qs},
            {u"3.4"_qs, u"Création de contenus"_qs, u"Programmer"_qs},
            {u"4.1"_qs, u"Protection et sécurité"_qs, u"Sécuriser l'environnement numérique"_qs},
            {u"4.2"_qs, u"Protection et sécurité"_qs, u"Protéger les données personnelles et la vie privée"_qs},
            {u"4.3"_qs, u"Protection et sécurité"_qs, u"Protéger la santé, le bien-être et l'environnement"_qs},
            {u"5.1"_qs, u"Environnement numérique"_qs, u"Résoudre des problèmes techniques"_qs},
            {u"5.2"_qs, u"Environnement numérique"_qs, u"Évoluer dans un environnement numérique"_qs},
        };
        // Each row is named after its code, and its rank is 1-based, e.g. "1.3" is the third row
        // with rank 3.
        for (qsizetype k = 0; k < lignes.size(); ++k)
            QTest::newRow(qPrintable(lignes[k][0])) << int(k) + 1 << lignes[k][0] << lignes[k][1] << lignes[k][2];
    }

    // Reloads the shipped CRCN for each row and checks the global shape: 80 competences, all of
    // them numbered, split into 16 chains of five levels and 5 domains. It then checks the row's
    // chain level by level.
    void referentielCRCN()
    {
        QFETCH(int, rang);
        QFETCH(QString, code);
        QFETCH(QString, domaine);
        QFETCH(QString, titre);
        Compet c = CompetAvecRepertoire(QStringLiteral(TESSERA_SHARE_DIR));
        c.FichierCompet = FichierCRCN;
        const CompteRendu cr = ChargerReferentiel(c);
        QCOMPARE(cr.issue, CompteRendu::Issue::Reussi);
        QCOMPARE(c.TitreProgramme, u"Cadre de référence des compétences numériques"_qs);
        QCOMPARE(c.ExtFichier, ExtensionCRCN);
        QCOMPARE(c.FichierCompet, FichierCRCN);
        QCOMPARE(c.NbCompet, 80);
        QCOMPARE(c.NbCompetNum, 80);
        QCOMPARE(c.Chaines.size(), 16);
        ConstruireDomaines(c);
        QCOMPARE(c.NbDomaines, 5);

        const ChaineNiveaux &chaine = c.Chaines[rang - 1];
        QCOMPARE(chaine.Code, code);
        QCOMPARE(chaine.Titre, titre);
        QCOMPARE(chaine.Niveaux.size(), 5);
        // For each level, the competence text is "code title : niveau n", e.g. rank 1, n 3 gives
        // "1.1 Mener une recherche… : niveau 3". ChaineDe and NiveauDe must map the competence
        // index back to rank and level.
        for (int n = 1; n <= 5; ++n) {
            const int j = chaine.Niveaux[n - 1];
            QCOMPARE(c.TexteCompet[j], u"%1 %2 : niveau %3"_qs.arg(code, titre).arg(n));
            QCOMPARE(c.DomaineCompet[j], domaine);
            QCOMPARE(ChaineDe(c, j), rang);
            QCOMPARE(NiveauDe(c, j), n);
        }
        // Les niveaux nommés dans le commentaire de chaque domaine.
        for (const Domaine &d : c.Domaines)
            QCOMPARE(d.Comment, u"Niveaux de maîtrise : 1 et 2 novice, 3 et 4 indépendant, 5 avancé."_qs);
    }

    // --- L'entraînement des niveaux de « 1.1 », par la case d'un élève ou
    // par l'en-tête de la classe A, fait comme la fenêtre le fait (par
    // l'historique), puis annulé et rétabli.
    void entrainement_data()
    {
        QTest::addColumn<bool>("enTete");
        QTest::addColumn<QString>("avant");  // niveaux validés de 1.1 avant le clic
        QTest::addColumn<int>("niveau");     // le niveau cliqué
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("apres");

        // These are the header confirmations for validating and for removing. When the click also
        // touches other levels, the cascade sentence is appended after a blank CRLF line.
        const QString valider = u"En cliquant ici, vous modifiez les validations des élèves affichés pour la "
                                "compétence choisie ! Confirmez par Oui ou Non ! "_qs;
        const QString retirer = u"En cliquant ici, vous supprimez les validations de la compétence pour tous les "
                                "élèves affichés ! Confirmez par Oui ou Non ! "_qs;
        // Splits a spec like "2|son niveau 1" at its first '|'. The level goes into the first
        // placeholder and the rest of the spec into the second.
        const auto v = [](const char *niveaux) {
            return u"Le fait de valider le niveau %1 de la compétence 1.1 valide aussi %2."_qs.arg(
                QString::fromUtf8(niveaux).section(u'|', 0, 0), QString::fromUtf8(niveaux).section(u'|', 1));
        };
        const auto r = [](const char *niveaux) {
            return u"Le fait d'invalider le niveau %1 de la compétence 1.1 invalide aussi %2."_qs.arg(
                QString::fromUtf8(niveaux).section(u'|', 0, 0), QString::fromUtf8(niveaux).section(u'|', 1));
        };
        // Level 1 has nothing below it, so a cell click asks no question.
        QTest::newRow("case, valider le niveau 1") << false << QString() << 1 << QString() << u"1"_qs;
        QTest::newRow("case, valider le niveau 2") << false << QString() << 2 << v("2|son niveau 1") << u"1,2"_qs;
        QTest::newRow("case, valider le niveau 3") << false << QString() << 3 << v("3|ses niveaux 1 et 2")
                                                   << u"1-3"_qs;
        // Only level 2 is set beforehand, yet the question still names levels 1 to 4. Afterwards
        // all five levels are set.
        QTest::newRow("case, valider le niveau 5") << false << u"2"_qs << 5 << v("5|ses niveaux 1 à 4") << u"1-5"_qs;
        QTest::newRow("case, valider le niveau 4") << false << QString() << 4 << v("4|ses niveaux 1 à 3") << u"1-4"_qs;
        QTest::newRow("case, niveaux inférieurs déjà validés : pas de question")
            << false << u"1,2"_qs << 3 << QString() << u"1-3"_qs;
        // Removing a level also clears every level above it. Removing 2 from "1-5" leaves only 1.
        QTest::newRow("case, retirer le niveau 2") << false << u"1-5"_qs << 2 << r("2|ses niveaux 3 à 5") << u"1"_qs;
        QTest::newRow("case, retirer le niveau 3") << false << u"1-5"_qs << 3 << r("3|ses niveaux 4 et 5") << u"1,2"_qs;
        QTest::newRow("case, retirer le niveau 4") << false << u"1-5"_qs << 4 << r("4|son niveau 5") << u"1-3"_qs;
        // Level 5 has nothing above it, so removing it asks no question.
        QTest::newRow("case, retirer le niveau 5") << false << u"1-5"_qs << 5 << QString() << u"1-4"_qs;
        QTest::newRow("case, retirer le niveau 1") << false << u"1-3"_qs << 1 << r("1|ses niveaux 2 à 5")
                                                   << QString();
        // With "1,2" set and level 2 clicked, no higher level is set, so there is no question and
        // only level 1 remains.
        QTest::newRow("case, rien au-dessus : pas de question") << false << u"1,2"_qs << 2 << QString() << u"1"_qs;
        // Only level 5 is set above level 3, yet the question names levels 4 and 5. Both 3 and 5
        // are cleared, which leaves "1".
        QTest::newRow("case, un niveau isolé au-dessus") << false << u"1,3,5"_qs << 3 << r("3|ses niveaux 4 et 5")
                                                         << u"1"_qs;

        QTest::newRow("en-tête, valider le niveau 1") << true << QString() << 1 << valider << u"1"_qs;
        QTest::newRow("en-tête, valider le niveau 2")
            << true << QString() << 2 << valider + u"\r\n\r\n"_qs + v("2|son niveau 1") << u"1,2"_qs;
        QTest::newRow("en-tête, valider le niveau 3")
            << true << QString() << 3 << valider + u"\r\n\r\n"_qs + v("3|ses niveaux 1 et 2") << u"1-3"_qs;
        // With 2 and 5 set, validating 4 fills 1 to 4, and 5 is still set, which gives "1-5".
        QTest::newRow("en-tête, valider le niveau 4 sur des niveaux épars")
            << true << u"2,5"_qs << 4 << valider + u"\r\n\r\n"_qs + v("4|ses niveaux 1 à 3") << u"1-5"_qs;
        QTest::newRow("en-tête, valider le niveau 5")
            << true << u"1"_qs << 5 << valider + u"\r\n\r\n"_qs + v("5|ses niveaux 1 à 4") << u"1-5"_qs;
        QTest::newRow("en-tête, retirer le niveau 1")
            << true << u"1-5"_qs << 1 << retirer + u"\r\n\r\n"_qs + r("1|ses niveaux 2 à 5") << QString();
        QTest::newRow("en-tête, retirer le niveau 2")
            << true << u"1-5"_qs << 2 << retirer + u"\r\n\r\n"_qs + r("2|ses niveaux 3 à 5") << u"1"_qs;
        QTest::newRow("en-tête, retirer le niveau 3")
            << true << u"1-5"_qs << 3 << retirer + u"\r\n\r\n"_qs + r("3|ses niveaux 4 et 5") << u"1,2"_qs;
        QTest::newRow("en-tête, retirer le niveau 4")
            << true << u"1-5"_qs << 4 << retirer + u"\r\n\r\n"_qs + r("4|son niveau 5") << u"1-3"_qs;
        // Nothing lies above level 5, so the header shows only the removal message, with no
        // cascade sentence.
        QTest::newRow("en-tête, retirer le niveau 5") << true << u"1-5"_qs << 5 << retirer << u"1-4"_qs;
    }

    void entrainement()
    {
        QFETCH(bool, enTete);
        QFETCH(QString, avant);
        QFETCH(int, niveau);
        QFETCH(QString, apres);
        // c is a const view of the document's model, so it reflects each change, undo and redo
        // made through the document.
        DocumentOuvert document(CompetCRCN());
        const Compet &c = document.c();
        const QList<int> classeA = ElevesDeClasse(c, u"A"_qs);
        // A header click targets every student of class A. A cell click targets only student 3.
        const QList<int> cibles = enTete ? classeA : QList<int>{3};
        // The seed is written past the history, so undo comes back to this state and not to an
        // empty model.
        Compet &prepare = const_cast<Compet &>(c);
        for (int i : cibles) {
            Poser(prepare, i, avant);
            // Une autre compétence validée et une coche de l'élève, que rien ne touche.
            Poser(prepare, i, u"2"_qs, 2);
            prepare.Eleves[i].Acquis.poser(1, Oui);
        }
        // Poser does not maintain counts, so they are recomputed here. This makes NbMaitrise agree
        // with the seeded cells before the change.
        CalculerBilans(prepare);
        const int j = c.Chaines[0].Niveaux[niveau - 1];
        // The direction follows from student 3, who is a target in both modes, and every target
        // shares the same seed. E.g. with "1-5" set and level 2 clicked, the cell is Oui, so
        // valider is false.
        const bool valider = !EstOui(c.Eleves[3].Maitrise[j]);

        // La question que pose la fenêtre avant d'agir.
        if (enTete)
            QTEST(QuestionEnTeteMaitrise(c, j, !valider), "question");
        else
            QTEST(QuestionCaseMaitrise(c, 3, j), "question");

        // This mirrors the window: it snapshots the results of the targets over the columns j
        // affects, applies the click, then terminer records the change as one undoable step named
        // "essai". A false result is tolerated only when the row's before and after strings are
        // equal.
        QVERIFY(document.modifier([&](Compet &d) {
            const auto [premiere, derniere] = ColonnesTouchees(d, j);
            PhotoResultats photo(d, cibles, premiere, derniere);
            if (enTete)
                AppliquerMaitriseClasse(d, cibles, j, valider);
            else
                BasculerMaitrise(d, 3, j);
            return photo.terminer(d, u"essai"_qs);
        }) || avant == apres);
        // Checks every student, not just the targets. Non-targets must have no level of 1.1, no
        // level of 1.2 and no Acquis. Targets must show attendu, keep level 2 of 1.2 and keep
        // their Acquis. NbMaitrise must equal a fresh count over all competences.
        const auto verifier = [&](const QString &attendu) {
            for (int i = 1; i <= c.NbEleves; ++i) {
                const bool cible = cibles.contains(i);
                QCOMPARE(Niveaux(c, c.Eleves[i]), cible ? attendu : QString());
                QCOMPARE(Niveaux(c, c.Eleves[i], 2), cible ? u"2"_qs : QString());
                // Le compte des validations suit, annulé et rétabli compris.
                int validees = 0;
                for (int k = 1; k <= c.NbCompet; ++k)
                    validees += EstOui(c.Eleves[i].Maitrise[k]);
                QCOMPARE(c.Eleves[i].NbMaitrise, validees);
                QCOMPARE(EstOui(c.Eleves[i].Acquis[1]), cible);
            }
        };
        // Apply, undo, redo. Each state is checked in full, counts included.
        verifier(apres);
        document.annuler();
        verifier(avant);
        document.retablir();
        verifier(apres);
    }

    // La coche de l'élève dit ce qu'il croit : elle n'entraîne aucun niveau.
    void cocheDeLEleve()
    {
        Compet c = CompetCRCN();
        const QList<int> &niveaux = c.Chaines[0].Niveaux;
        // Toggles the student's own check on level 3 with a date. Only that level's Acquis becomes
        // Oui, and no Maitrise cell of the chain is touched.
        QVERIFY(BasculerAcquis(c, 1, niveaux[2], QDate(2027, 3, 5)));
        for (int n = 0; n < 5; ++n) {
            QCOMPARE(EstOui(c.Eleves[1].Acquis[niveaux[n]]), n == 2);
            QVERIFY(c.Eleves[1].Maitrise[niveaux[n]].isEmpty());
        }
        // A second toggle on the same cell clears it.
        QVERIFY(BasculerAcquis(c, 1, niveaux[2], QDate(2027, 3, 5)));
        QVERIFY(c.Eleves[1].Acquis[niveaux[2]].isEmpty());
    }

    // --- Résultats par niveau : le plus haut niveau validé, les compétences
    // positionnées et leur part, jamais plus de 100 %.
    void resultatsParNiveau_data()
    {
        QTest::addColumn<QString>("niveaux11");  // 1.1
        QTest::addColumn<QString>("niveaux52");  // 5.2, la dernière
        QTest::addColumn<QString>("texte11");
        QTest::addColumn<int>("positionnees");
        QTest::newRow("rien") << QString() << QString() << u"1.1 : —"_qs << 0;
        QTest::newRow("une suite") << u"1-3"_qs << QString() << u"1.1 : niveau 3"_qs << 1;
        // With levels 1 and 4 set, the gap does not matter: the highest validated level, 4, is
        // reported. 5.2 also has a level, so two chains are positioned.
        QTest::newRow("un trou : le plus haut compte") << u"1,4"_qs << u"5"_qs << u"1.1 : niveau 4"_qs << 2;
        QTest::newRow("tout") << u"1-5"_qs << u"1-5"_qs << u"1.1 : niveau 5"_qs << 2;
    }

    void resultatsParNiveau()
    {
        QFETCH(QString, niveaux11);
        QFETCH(QString, niveaux52);
        QFETCH(int, positionnees);
        Compet c = CompetCRCN();
        Poser(c, 1, niveaux11, 1);
        // Chain 16 is 5.2, the last chain.
        Poser(c, 1, niveaux52, 16);
        // NiveauValide gives the highest validated level of chain 1, and TexteNiveauCompetence
        // formats it, with "—" when no level is set.
        QTEST(TexteNiveauCompetence(c.Chaines[0], NiveauValide(c, c.Eleves[1], 1)), "texte11");
        QCOMPARE(NbPositionnees(c, c.Eleves[1]), positionnees);
        // The rate counts positioned chains out of 16, e.g. 2 gives 0.125.
        QCOMPARE(TauxPositionnees(c, c.Eleves[1]), positionnees / 16.0);
        // Toutes positionnées : 100 %, pas davantage, même avec tous les niveaux.
        for (int ch = 1; ch <= 16; ++ch)
            Poser(c, 2, u"1-5"_qs, ch);
        // Student 2 has all 80 levels set, but the rate counts chains and not levels, so it is
        // 16/16 = 1.0.
        QCOMPARE(TauxPositionnees(c, c.Eleves[2]), 1.0);
        // The B2i declares no chains, so it is not level-based. The CRCN is.
        QVERIFY(!ParNiveaux(AvecReferentiel(FichierB2i)));
        QVERIFY(ParNiveaux(c));
    }

    // --- Fichiers globaux : un fichier du CRCN se relit octet pour octet et
    // rouvre le CRCN ; un fichier du B2i rouvre le B2i, avec les mêmes résultats.
    void fichierCRCNOctetPourOctet()
    {
        // Fills header fields, accented names, levels on chains 1 and 9, and a dated Acquis on
        // level 4 of 1.1. The byte comparison at the end therefore covers every kind of field.
        Compet c = CompetCRCN();
        c.College = u"Collège Jean Moulin"_qs;
        c.AnneeScolaire = u"2026/2027"_qs;
        c.DateSaisie = u"12/12/2026"_qs;
        c.Eleves[1].Nom = u"DUPONT"_qs;
        c.Eleves[1].Prenom = u"Élodie"_qs;
        Poser(c, 1, u"1-3"_qs, 1);
        Poser(c, 1, u"1-2"_qs, 9);
        c.Eleves[1].Acquis.poser(c.Chaines[0].Niveaux[3], Oui);
        c.Eleves[1].DateAcquis.poser(c.Chaines[0].Niveaux[3], u"05/03/27"_qs);
        const QString chemin = QDir(dossier_.path()).filePath(u"classes.crn"_qs);
        QVERIFY(EcrireFichierGlobal(c, chemin));
        const QByteArray octets = LireFichierTest(chemin);
        // The file opens with the referential's name line, which is what lets a reader switch to
        // the CRCN when it reopens the file.
        QVERIFY(octets.startsWith("CRCN.txt\r\n"));

        // Ouvert alors que le B2i est en place : le CRCN revient avec ses niveaux.
        DocumentOuvert document(AvecReferentiel(FichierB2i));
        // Opening under the B2i must replace the referential, which emits referentielChange
        // exactly once.
        QSignalSpy referentiel(&document, &DocumentOuvert::referentielChange);
        const CompteRendu cr = document.ouvrir(chemin);
        QCOMPARE(cr.issue, CompteRendu::Issue::Reussi);
        QCOMPARE(referentiel.count(), 1);
        const Compet &relu = document.c();
        QCOMPARE(relu.FichierCompet, FichierCRCN);
        QCOMPARE(relu.ExtFichier, ExtensionCRCN);
        QCOMPARE(relu.NbCompet, 80);
        QCOMPARE(relu.Chaines.size(), 16);
        QCOMPARE(relu.NbDomaines, 5);
        QCOMPARE(Niveaux(relu, relu.Eleves[1]), u"1-3"_qs);
        // Only two levels are set on chain 9, so they stay in list form, not range form.
        QCOMPARE(Niveaux(relu, relu.Eleves[1], 9), u"1,2"_qs);
        const QString copie = QDir(dossier_.path()).filePath(u"copie.crn"_qs);
        QVERIFY(document.enregistrer(copie));
        // The copy saved by the document must match the first write byte for byte.
        QCOMPARE(LireFichierTest(copie), octets);
    }

    void fichierB2iRouvreLeB2i()
    {
        // Un fichier du B2i tel que le programme l'écrit : 52 groupes, des
        // validations des deux niveaux, des coches datées.
        Compet b2i = AvecReferentiel(FichierB2i);
        Tableau1<Eleve> eleves;
        eleves.ajouter(NouvelEleve(u"6A"_qs, u"DUPONT"_qs, u"Élodie"_qs, u"05/03/2015"_qs));
        eleves.ajouter(NouvelEleve(u"6A"_qs, u"MARTIN"_qs, u"Loïc"_qs, u"jj/mm/aaaa"_qs));
        RemplacerEleves(b2i, std::move(eleves));
        b2i.NbCompet = 52;
        for (int j = 1; j <= 22; ++j)
            b2i.Eleves[1].Maitrise.poser(j, Oui);
        b2i.Eleves[2].Acquis.poser(30, Oui);
        b2i.Eleves[2].DateAcquis.poser(30, u"05/10/26"_qs);
        // Competence 52 is the other level line, so this student's NbMaitrise stays 0, while the
        // Acquis at 30 counts as 1.
        b2i.Eleves[2].Maitrise.poser(52, Oui);
        const QString chemin = QDir(dossier_.path()).filePath(u"ancien.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(b2i, chemin));
        const QByteArray octets = LireFichierTest(chemin);

        // Ouvert alors que le CRCN est en place.
        DocumentOuvert document(CompetCRCN());
        QVERIFY(document.ouvrir(chemin));
        const Compet &c = document.c();
        QCOMPARE(c.FichierCompet, FichierB2i);
        QCOMPARE(c.ExtFichier, ExtensionB2i);
        QCOMPARE(c.NbCompet, 52);
        // Reopening switches to the B2i, which declares no chains.
        QVERIFY(c.Chaines.isEmpty());
        QCOMPARE(c.TexteCompet, b2i.TexteCompet);
        QCOMPARE(c.Eleves[1].NbMaitrise, 21);
        QCOMPARE(c.Eleves[2].NbMaitrise, 0);
        QCOMPARE(c.Eleves[2].NbAcquis, 1);
        // Et la cascade du B2i reste la sienne.
        QVERIFY(EstLigneCascade(c, 22));
        const QString copie = QDir(dossier_.path()).filePath(u"copie.b2i"_qs);
        QVERIFY(document.enregistrer(copie));
        QCOMPARE(LireFichierTest(copie), octets);
    }

    // Les fichiers du B2i déjà connus (ceux des essais et les trouvailles du
    // fuzzing), ouverts alors que le B2i ou le CRCN est en place : mêmes
    // résultats et mêmes octets que lus et écrits par le seul B2i.
    void fichiersB2iConnus_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QString>("enPlace");
        // Gathers every .b2i fixture in all subdirectories. Sorting makes the row order the same
        // on every platform.
        QDirIterator fichiers(QStringLiteral(TESSERA_FIXTURES_DIR), {u"*.b2i"_qs}, QDir::Files,
                              QDirIterator::Subdirectories);
        QStringList chemins;
        while (fichiers.hasNext())
            chemins << fichiers.next();
        chemins.sort();
        // If the fixtures directory is missing or empty, this fails here instead of silently
        // running no rows.
        QVERIFY(chemins.size() >= 5);
        // Each fixture gets two rows: one with the B2i in place and one with the CRCN in place.
        for (const QString &chemin : std::as_const(chemins))
            for (const QString &enPlace : {FichierB2i, FichierCRCN})
                QTest::newRow(qPrintable(QFileInfo(chemin).fileName() + u", sous "_qs + enPlace)) << chemin << enPlace;
    }

    void fichiersB2iConnus()
    {
        QFETCH(QString, chemin);
        QFETCH(QString, enPlace);
        // La référence : lu et réécrit avec le B2i seul, comme toujours.
        Compet reference = AvecReferentiel(FichierB2i);
        // The result read with the B2i alone is the reference. It is written out only when the
        // read succeeds, and the byte comparison below needs that file.
        const CompteRendu lu = ChargerFichierGlobal(reference, chemin);
        const QString attendu = QDir(dossier_.path()).filePath(u"reference.b2i"_qs);
        if (lu)
            QVERIFY(EcrireFichierGlobal(reference, attendu));

        DocumentOuvert document(AvecReferentiel(enPlace));
        const CompteRendu cr = document.ouvrir(chemin);
        const Compet &c = document.c();
        QCOMPARE(cr.reussi(), lu.reussi());
        // A failed open leaves no students and keeps the referential that was in place.
        if (!lu) {
            QCOMPARE(c.NbEleves, 0);
            QCOMPARE(c.FichierCompet, enPlace);
            return;
        }
        // Le nom lu est gardé tel quel ; le B2i se met en place quand le
        // fichier le nomme ; un nom inconnu laisse le référentiel en place, et
        // le compte rendu le dit.
        const QString nom = LireFichierGlobal(chemin).fichierCompet;
        QCOMPARE(c.FichierCompet, nom.isEmpty() ? enPlace : nom);
        // The B2i ends up in place either when the file names it or when it was already in place.
        const bool leB2i = nom == FichierB2i || enPlace == FichierB2i;
        QCOMPARE(c.TexteCompet, AvecReferentiel(leB2i ? FichierB2i : enPlace).TexteCompet);
        // A non-empty name other than the B2i is treated as unknown. The open then succeeds only
        // partially, and the message quotes the name between « ».
        const bool inconnu = !nom.isEmpty() && nom != FichierB2i;
        QCOMPARE(cr.issue == CompteRendu::Issue::Reussi, lu.issue == CompteRendu::Issue::Reussi && !inconnu);
        QCOMPARE(cr.message.contains(u"« "_qs + nom + u" »"_qs), inconnu);
        QCOMPARE(c.NbEleves, reference.NbEleves);
        for (int i = 1; i <= c.NbEleves; ++i) {
            const Eleve &e = c.Eleves[i];
            const Eleve &r = reference.Eleves[i];
            QCOMPARE(e.Nom, r.Nom);
            // Raw cells are compared over every slot up to MaxCompet, beyond NbCompet too.
            for (int j = 1; j <= MaxCompet; ++j) {
                QCOMPARE(e.Acquis[j], r.Acquis[j]);
                QCOMPARE(e.DateAcquis[j], r.DateAcquis[j]);
                QCOMPARE(e.Maitrise[j], r.Maitrise[j]);
            }
            // Counts depend on the referential (e.g. level lines are left out), so they are
            // compared only when the B2i is in place.
            if (leB2i) {
                QCOMPARE(e.NbAcquis, r.NbAcquis);
                QCOMPARE(e.NbMaitrise, r.NbMaitrise);
            }
        }
        // Under another referential the bytes written would differ, so the byte comparison is
        // skipped.
        if (!leB2i)
            return;
        QCOMPARE(c.NbCompet, reference.NbCompet);
        const QString copie = QDir(dossier_.path()).filePath(u"copie.b2i"_qs);
        QVERIFY(document.enregistrer(copie));
        QCOMPARE(LireFichierTest(copie), LireFichierTest(attendu));
    }

    // Le référentiel que nomme un fichier : introuvable, celui en place reste
    // et le compte rendu le dit ; déjà en place, il n'est pas relu.
    void adopterReferentiel_data()
    {
        QTest::addColumn<QString>("enPlace");
        QTest::addColumn<QString>("nomme");
        QTest::addColumn<bool>("change");
        QTest::addColumn<QString>("apres");  // FichierCompet après
        QTest::addColumn<bool>("remarque");
        QTest::newRow("le même") << FichierCRCN << FichierCRCN << false << FichierCRCN << false;
        // A name that differs only in letter case matches the referential in place. It is not
        // reread and no remark is made.
        QTest::newRow("le même, écrit autrement") << FichierCRCN << u"crcn.txt"_qs << false << FichierCRCN << false;
        QTest::newRow("un autre") << FichierCRCN << FichierB2i << true << FichierB2i << false;
        QTest::newRow("introuvable") << FichierCRCN << u"Techno.txt"_qs << false << FichierCRCN << true;
        // A name containing a path is refused with a remark, and the B2i stays in place.
        QTest::newRow("pas un nom de fichier") << FichierB2i << u"../CRCN.txt"_qs << false << FichierB2i << true;
        // An empty name changes nothing and produces no remark.
        QTest::newRow("aucun") << FichierB2i << QString() << false << FichierB2i << false;
    }

    void adopterReferentiel()
    {
        QFETCH(QString, enPlace);
        QFETCH(QString, nomme);
        Compet c = AvecReferentiel(enPlace);
        // A copy of the state before adoption, compared against when nothing is reloaded.
        const Compet avant = c;
        QString remarque;
        // The return value tells whether a new referential was loaded.
        QTEST(AdopterReferentiel(c, nomme, remarque), "change");
        QTEST(c.FichierCompet, "apres");
        QTEST(!remarque.isEmpty(), "remarque");
        // If the same referential stays, texts and chains must be unchanged. If a new one is
        // loaded, its domains must be built, with domain 1 named after competence 1's domain.
        if (c.FichierCompet == enPlace) {
            QCOMPARE(c.TexteCompet, avant.TexteCompet);
            QCOMPARE(c.Chaines.size(), avant.Chaines.size());
        } else {
            // Le nouveau référentiel arrive avec ses domaines.
            QVERIFY(!c.Domaines[1].Nom.isEmpty());
            QCOMPARE(c.Domaines[1].Nom, c.DomaineCompet[1]);
        }
    }
};

// Supplies the main function that runs this test class.
TESSERA_TEST_MAIN_CORE(TestNiveaux)
#include "test_niveaux.moc"
