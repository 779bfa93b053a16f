/*
 * Checks the competence-validation rules on a 52-column reference where columns 22 and 52 are
 * level lines: one click on a pupil's cell or on a column header for class A, the confirmation
 * question shown first, and the validated columns and counters afterwards. CompetB2i builds a
 * four-pupil document in classes A, B, A, A. Valides writes a pupil's validated columns as ranges,
 * so expected states can be given as strings such as "1-22,30". Each test seeds cells, recomputes
 * totals with CalculerBilans, then applies a change. Further tests cover columns past the
 * reference, counters kept through undo and redo in a DocumentOuvert, and a pupil's rank in its
 * class.
 */
#include "environnement.h"
#include "model/document.h"
#include "model/documentouvert.h"
#include "model/modification.h"
#include "model/validation.h"

#include <QtTest>

#include <random>

namespace {

// Référentiel du B2i réduit à ses numéros : 22 et 52 sont les lignes de niveau.
Compet CompetB2i()
{
    // The two level lines get the labels "-g22" and "-g52"; every other column is labelled with
    // its bare number.
    Compet c;
    for (int j = 1; j <= 52; ++j)
        c.NumCompet.ajouter(j == 22 || j == 52 ? QStringLiteral("-g%1").arg(j) : QString::number(j));
    c.NbCompet = 52;
    // 52 columns minus the two level lines; the tests expect TauxMaitrise to be NbMaitrise divided
    // by this 50.
    c.NbCompetNum = 50;
    Tableau1<Eleve> eleves;
    // This order puts pupils 1, 3 and 4 in class A and pupil 2 alone in class B, as
    // enTeteDeColonne checks.
    for (const char *classe : {"A", "B", "A", "A"})
        eleves.ajouter(NouvelEleve(QString::fromLatin1(classe), u"N"_qs, u"P"_qs, QString()));
    RemplacerEleves(c, std::move(eleves));
    return c;
}

QString Valides(const Eleve &e)
{
    // « 1-21,22 » : les compétences validées, en plages.
    QStringList plages;
    int debut = 0;
    // The loop goes one step past column 52 and forces that step to false, so a run that ends at
    // 52 is still closed: 1..52 all validated gives "1-52".
    for (int j = 1; j <= 53; ++j) {
        const bool v = j <= 52 && EstOui(e.Maitrise[j]);
        if (v && !debut)
            debut = j;
        if (!v && debut) {
            // A run of one column is written without a dash, so validated 4 and 6 give "4,6" and
            // not "4-4,6-6".
            plages << (debut == j - 1 ? QString::number(debut) : QStringLiteral("%1-%2").arg(debut).arg(j - 1));
            debut = 0;
        }
    }
    // Returns an empty string when nothing is validated; the tests compare against QString() for
    // that case.
    return plages.join(u',');
}

} // namespace

class TestValidation : public QObject
{
    Q_OBJECT

private slots:
    void caseMaitrise_data()
    {
        QTest::addColumn<bool>("enTete");    // clic sur l'en-tête : toute la classe A
        QTest::addColumn<QString>("avant");  // plages validées avant le clic
        QTest::addColumn<int>("competence");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("apres");
        QTest::addColumn<int>("nbMaitrise");

        const QString valider1 = u"Le fait de valider le B2I niveau 1 valide l'ensemble des compétences du B2I de "
                                 "niveau 1.\r\nLe fait de valider le B2I niveau 2, valide l'ensemble des "
                                 "compétences du B2I de niveau 1 et de niveau 2."_qs;
        // Plain columns ask no question, hence the empty string; pupil 3 is the only pupil
        // clicked.
        QTest::newRow("valider une compétence") << false << QString() << 5 << QString() << u"5"_qs << 1;
        QTest::newRow("retirer une compétence") << false << u"4-6"_qs << 5 << QString() << u"4,6"_qs << 2;
        QTest::newRow("valider le niveau 1") << false << u"30"_qs << 22 << valider1 << u"1-22,30"_qs << 22;
        QTest::newRow("retirer le niveau 1")
            << false << u"1-52"_qs << 22
            << u"Le fait d'invalider le B2I niveau 1 invalide l'ensemble des compétences du B2I niveau 1."_qs
            << u"23-52"_qs << 29;
        // Level 2 validates level 1 too, so all 52 columns are set and the 50 non-level columns
        // are counted.
        QTest::newRow("valider le niveau 2") << false << QString() << 52 << valider1 << u"1-52"_qs << 50;
        QTest::newRow("retirer le niveau 2")
            << false << u"1-52"_qs << 52
            << u"Le fait d'invalider le B2I niveau 2, invalide l'ensemble des compétences du B2I niveau 2."_qs
            << u"1-22"_qs << 21;

        // Par l'en-tête : la question entière, et la même règle pour chaque élève de la classe.
        const QString validerClasse =
            u"En cliquant ici, vous modifiez les validations des élèves affichés pour la compétence choisie ! "
            "Confirmez par Oui ou Non ! \r\n\r\n"
            "Le fait de valider le B2I niveau 1, valide l'ensemble des compétences du B2I niveau 1.\r\n"
            "Le fait de valider le B2I niveau 2, valide l'ensemble des compétences du B2I niveau 1 et niveau 2."_qs;
        const QString retirerClasse =
            u"En cliquant ici, vous supprimez les validations de la compétence pour tous les élèves affichés ! "
            "Confirmez par Oui ou Non ! \r\n\r\n"
            "Le fait d'invalider le B2I niveau 1, invalide l'ensemble des compétences du B2I niveau 1.\r\n"
            "Le fait d'invalider le B2I niveau 2, invalide l'ensemble des compétences du B2I niveau 2."_qs;
        // Header rows seed and check every class A pupil, not only pupil 3.
        QTest::newRow("en-tête, valider une compétence") << true << u"4"_qs << 5 << validerClasse << u"4-5"_qs << 2;
        QTest::newRow("en-tête, retirer une compétence") << true << u"4-6"_qs << 5 << retirerClasse << u"4,6"_qs << 2;
        QTest::newRow("en-tête, valider le niveau 2") << true << u"30"_qs << 52 << validerClasse << u"1-52"_qs << 50;
        QTest::newRow("en-tête, retirer le niveau 1") << true << u"1-52"_qs << 22 << retirerClasse << u"23-52"_qs << 29;
        QTest::newRow("en-tête, retirer le niveau 2") << true << u"1-52"_qs << 52 << retirerClasse << u"1-22"_qs << 21;
    }

    void caseMaitrise()
    {
        QFETCH(bool, enTete);
        QFETCH(QString, avant);
        QFETCH(int, competence);
        Compet c = CompetB2i();
        const QList<int> classeA = ElevesDeClasse(c, u"A"_qs);
        // The cells are seeded in, and results checked on, either all of class A or pupil 3 alone.
        const QList<int> cibles = enTete ? classeA : QList<int>{3};
        // Each range "a-b" or single "a" is split on the dash; for a single number, first and last
        // are the same bound.
        for (const QString &plage : avant.split(u',', Qt::SkipEmptyParts)) {
            const QStringList bornes = plage.split(u'-');
            for (int j = bornes.first().toInt(); j <= bornes.last().toInt(); ++j)
                for (int i : cibles)
                    c.Eleves[i].Maitrise.poser(j, Oui);
        }
        // Seeding writes cells straight into Maitrise, so the totals must be recomputed before the
        // click.
        CalculerBilans(c);
        if (enTete) {
            // L'en-tête est coché quand la classe vient d'être validée : le clic suivant retire.
            const bool valider = !EstOui(c.Eleves[3].Maitrise[competence]);
            QTEST(QuestionEnTeteMaitrise(!valider), "question");
            AppliquerMaitriseClasse(c, classeA, competence, valider);
        } else {
            // The question depends on the cell's state before the toggle, so it is checked before
            // BasculerMaitrise.
            QTEST(QuestionCaseMaitrise(c, 3, competence), "question");
            BasculerMaitrise(c, 3, competence);
        }
        for (int i : cibles) {
            QTEST(Valides(c.Eleves[i]), "apres");
            QTEST(c.Eleves[i].NbMaitrise, "nbMaitrise");
            // Float division by the 50 counted columns must give exactly the rate the model
            // stores.
            QCOMPARE(c.Eleves[i].TauxMaitrise, float(c.Eleves[i].NbMaitrise) / 50.0f);
        }
        // Les coches des élèves et les élèves hors du clic ne bougent pas.
        for (int i = 1; i <= c.NbEleves; ++i) {
            // Pupils outside the click keep no validation, and Acquis, the other set of marks, is
            // never written by a Maitrise change.
            if (!cibles.contains(i))
                QCOMPARE(Valides(c.Eleves[i]), QString());
            QVERIFY(c.Eleves[i].Acquis[5].isEmpty());
        }
    }

    // Un fichier global qui porte plus de groupes que le référentiel : ceux
    // d'au-delà sont gardés, mais n'entraînent rien et ne comptent pas.
    void groupeAuDelaDuReferentiel()
    {
        Compet c = CompetB2i();
        // There are 200 groups but only 52 labelled columns in the reference.
        c.NbCompet = 200;
        // Column 60 is stored as Oui, but Valides reads only 1-52 and the count stays 0, so it
        // triggers nothing.
        BasculerMaitrise(c, 3, 60);
        QCOMPARE(c.Eleves[3].Maitrise[60], Oui);
        QCOMPARE(Valides(c.Eleves[3]), QString());
        QCOMPARE(c.Eleves[3].NbMaitrise, 0);
        // With all 200 columns validated, only the 50 non-level reference columns count, giving a
        // rate of exactly 1.
        for (int j = 1; j <= 200; ++j)
            c.Eleves[3].Maitrise.poser(j, Oui);
        CalculerBilans(c);
        QCOMPARE(c.Eleves[3].NbMaitrise, 50);
        QCOMPARE(c.Eleves[3].TauxMaitrise, 1.0f);
    }

    // Les compteurs suivent chaque case changée au lieu d'être recomptés : après
    // toute suite de validations de cases et de classes (lignes de niveau
    // comprises), d'annulations et de rétablissements, ils valent un recompte
    // entier. La photo ne garde que les colonnes en jeu : l'annulation rend
    // exactement l'état d'avant.
    void compteursSuivisCaseParCase()
    {
        Compet depart = CompetB2i();
        // Columns 1, 4, …, 52 are marked in Acquis so that NbAcquis is non-zero and its recount is
        // also checked after each step.
        for (int i = 1; i <= depart.NbEleves; ++i)
            for (int j = 1; j <= 52; j += 3)
                depart.Eleves[i].Acquis.poser(j, Oui);
        CalculerBilans(depart);
        DocumentOuvert document(depart);
        // A reference to the document's current state, which the lambdas below read after every
        // change, undo and redo.
        const Compet &c = document.c();
        // A fixed seed makes the 60 random steps the same on every run.
        std::mt19937 alea(2026);
        const QList<int> classeA = ElevesDeClasse(c, u"A"_qs);
        // Recounts a copy from scratch and requires the incrementally kept counters to match it
        // for every pupil.
        auto verifier = [&c] {
            Compet recompte = c;
            CalculerBilans(recompte);
            for (int i = 1; i <= c.NbEleves; ++i) {
                QCOMPARE(c.Eleves[i].NbMaitrise, recompte.Eleves[i].NbMaitrise);
                QCOMPARE(c.Eleves[i].NbAcquis, recompte.Eleves[i].NbAcquis);
                QCOMPARE(c.Eleves[i].TauxMaitrise, recompte.Eleves[i].TauxMaitrise);
            }
        };
        auto etat = [&c] {
            QList<QString> v;
            for (int i = 1; i <= c.NbEleves; ++i)
                v << Valides(c.Eleves[i]);
            return v;
        };
        const QList<QString> debut = etat();
        for (int pas = 0; pas < 60; ++pas) {
            // Both level lines, plus their neighbours 1, 21 and 23, so that changes crossing level
            // boundaries are exercised.
            const int j = std::array{5, 22, 30, 52, 1, 21, 23}[alea() % 7];
            const bool classe = alea() % 2;
            // Either all of class A through the header, or one pupil picked from 1 to 4.
            const QList<int> eleves = classe ? classeA : QList<int>{int(1 + alea() % 4)};
            // Validates two times in three; this flag is used only for class changes, since a
            // single-cell change is a toggle.
            const bool valider = alea() % 3 != 0;
            document.modifier([&](Compet &d) {
                // The columns this change can reach are recorded for the affected pupils before
                // the change, so undo can put back exactly those cells.
                const auto [premiere, derniere] = ColonnesTouchees(d, j);
                PhotoResultats photo(d, eleves, premiere, derniere);
                if (classe)
                    AppliquerMaitriseClasse(d, eleves, j, valider);
                else
                    BasculerMaitrise(d, eleves.front(), j);
                // terminer turns the snapshot into the modification that modifier keeps for undo.
                return photo.terminer(d, u"essai"_qs);
            });
            verifier();
        }
        const QList<QString> fin = etat();
        // Undoing every step must give back the starting ranges, and redoing them all must give
        // the final ranges again.
        while (document.peutAnnuler()) {
            document.annuler();
            verifier();
        }
        QCOMPARE(etat(), debut);
        while (document.peutRetablir()) {
            document.retablir();
            verifier();
        }
        QCOMPARE(etat(), fin);
    }

    // Le rang d'une fiche dans sa classe : le numéro de page de son livret.
    void rangDansLaClasse()
    {
        const Compet c = CompetB2i();  // classes A, B, A, A
        // Pupil 2 is first in class B, and pupils 3 and 4 are second and third in class A.
        QCOMPARE(RangDansLaClasse(c, 1), 1);
        QCOMPARE(RangDansLaClasse(c, 2), 1);
        QCOMPARE(RangDansLaClasse(c, 3), 2);
        QCOMPARE(RangDansLaClasse(c, 4), 3);
        // Indices outside 1..NbEleves give rank 0.
        QCOMPARE(RangDansLaClasse(c, 0), 0);
        QCOMPARE(RangDansLaClasse(c, 5), 0);
    }

    void enTeteDeColonne()
    {
        Compet c = CompetB2i();
        // Pupil 3 already has column 7 before the header click.
        c.Eleves[3].Maitrise.poser(7, Oui);
        CalculerBilans(c);
        const QList<int> classeA = ElevesDeClasse(c, u"A"_qs);
        QCOMPARE(classeA, (QList<int>{1, 3, 4}));

        QVERIFY(QuestionEnTeteMaitrise(false).startsWith(u"En cliquant ici, vous modifiez"_qs));
        QVERIFY(QuestionEnTeteMaitrise(true).startsWith(u"En cliquant ici, vous supprimez"_qs));

        // Une compétence déjà validée ne compte pas deux fois.
        AppliquerMaitriseClasse(c, classeA, 7, true);
        QCOMPARE(c.Eleves[3].NbMaitrise, 1);
        QCOMPARE(c.Eleves[1].NbMaitrise, 1);
        QCOMPARE(c.Eleves[2].NbMaitrise, 0);

        // Validating level 1 through the header gives "1-22" to each class A pupil, including
        // pupil 3, who already had 7.
        AppliquerMaitriseClasse(c, classeA, 22, true);
        for (int i : classeA)
            QCOMPARE(Valides(c.Eleves[i]), u"1-22"_qs);
        QCOMPARE(Valides(c.Eleves[2]), QString());

        // Removing level 1 clears 1-22, which here is everything, so every class A count returns
        // to 0.
        AppliquerMaitriseClasse(c, classeA, 22, false);
        for (int i : classeA) {
            QCOMPARE(Valides(c.Eleves[i]), QString());
            QCOMPARE(c.Eleves[i].NbMaitrise, 0);
        }
    }
};

TESSERA_TEST_MAIN_CORE(TestValidation)
#include "test_validation.moc"
