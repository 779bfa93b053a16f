/*
 * Checks that each kind of document edit yields a Modification record whose undo and redo bring
 * the document back exactly. The data slot builds one row per edit from an optional preparation,
 * an operation that returns the Modification, and the pupil count expected afterwards. The test
 * slot serialises the global file and compares its bytes before the operation, after it, after
 * undo, after redo and after a second undo. Any field the record fails to restore therefore shows
 * up as a byte difference. A second slot checks that snapshots finished without any change give
 * empty records.
 */
#include "environnement.h"
#include "model/classes.h"
#include "model/collage.h"
#include "model/document.h"
#include "model/fiche.h"
#include "model/fichierglobal.h"
#include "model/modification.h"
#include "model/referentiel.h"
#include "model/validation.h"
#include "outils.h"

#include <QtTest>

#include <functional>

namespace {

// Le référentiel du B2i (lignes de niveau 22 et 52) et deux classes.
Compet DocumentEssai()
{
    // The referential is loaded from the shared data directory, and a failure aborts the whole run
    // because every row depends on it.
    Compet c;
    c.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
    c.FichierCompet = u"RudoZ2u.txt"_qs;
    if (!ChargerReferentiel(c))
        qFatal("référentiel");
    c.College = u"Collège"_qs;
    Tableau1<Eleve> eleves;
    // Pupils 1 and 3 are in 3A with the 3B pupil between them, so 3A is not contiguous, which the
    // "classe enlevée" row relies on.
    eleves.ajouter(NouvelEleve(u"3A"_qs, u"DUPONT"_qs, u"Élodie"_qs, u"05/03/2012"_qs));
    eleves.ajouter(NouvelEleve(u"3B"_qs, u"LEGER"_qs, u"Hugo"_qs, u"01/02/2012"_qs));
    eleves.ajouter(NouvelEleve(u"3A"_qs, u"MARTIN"_qs, u"Loïc"_qs, u"jj/mm/aaaa"_qs));
    // Pupil 1 gets an acquired item with its date and pupil 3 a mastered item, so the starting
    // file already holds results that undo must bring back.
    eleves[1].Acquis.poser(3, Oui);
    eleves[1].DateAcquis.poser(3, u"05/10/26"_qs);
    eleves[3].Maitrise.poser(30, Oui);
    RemplacerEleves(c, std::move(eleves));
    // Run after the pupils are replaced so that derived counters such as NbMaitrise are consistent
    // before any snapshot is taken.
    CalculerBilans(c);
    return c;
}

using Operation = std::function<Modification(Compet &)>;
using Preparation = std::function<void(Compet &)>;

} // namespace

class TestModification : public QObject
{
    Q_OBJECT

    QTemporaryDir dossier_;

    // Le document tel qu'il serait enregistré, octet pour octet.
    QByteArray Octets(Compet &c)
    {
        // Each call overwrites the same m.b2i, so only the returned bytes matter; a failed write
        // aborts rather than letting empty data compare equal.
        const QString chemin = QDir(dossier_.path()).filePath(u"m.b2i"_qs);
        if (!EcrireFichierGlobal(c, chemin))
            qFatal("écriture");
        return LireFichierTest(chemin);
    }

private slots:
    void annulerPuisRefaire_data()
    {
        // The preparation runs before the "before" bytes are taken, so its changes are part of the
        // state that undo must return to.
        QTest::addColumn<Preparation>("preparation");  // avant l'état de départ
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<int>("nbEleves");  // après l'opération
        const Preparation rien = [](Compet &) {};
        QTest::newRow("une case") << rien << Operation([](Compet &c) {
            // The snapshot is taken before the edit and covers only pupil 1; terminer compares the
            // current results against it to build the record.
            PhotoResultats photo(c, {1});
            BasculerMaitrise(c, 1, 5);
            return photo.terminer(c, u"Valider C5 pour DUPONT Élodie"_qs);
        }) << 3;
        // La ligne de niveau 2 entraîne 1 à 51 pour toute la classe.
        QTest::newRow("en-tête, ligne de niveau 52") << rien << Operation([](Compet &c) {
            // The class list is computed once and given to both the snapshot and the edit, so the
            // record covers exactly the pupils that change.
            const QList<int> classe = ElevesDeClasse(c, u"3A"_qs);
            PhotoResultats photo(c, classe);
            AppliquerMaitriseClasse(c, classe, 52, true);
            return photo.terminer(c, u"Valider C52 pour la classe 3A"_qs);
        }) << 3;
        QTest::newRow("retrait du niveau 2") << Preparation([](Compet &c) {
            // Item 52 is set first, so the operation below removes it from a state where it is
            // validated.
            AppliquerMaitriseClasse(c, ElevesDeClasse(c, u"3A"_qs), 52, true);
        }) << Operation([](Compet &c) {
            const QList<int> classe = ElevesDeClasse(c, u"3A"_qs);
            PhotoResultats photo(c, classe);
            AppliquerMaitriseClasse(c, classe, 52, false);
            return photo.terminer(c, u"Retirer C52 pour la classe 3A"_qs);
        }) << 3;
        QTest::newRow("fiche de l'élève") << rien << Operation([](Compet &c) {
            // PhotoFiches records pupil 2's card fields rather than results; both name and birth
            // date change, so the record must carry more than one field.
            PhotoFiches photo(c, {2});
            c.Eleves[2].Nom = u"LÉGER"_qs;
            c.Eleves[2].DateNaissance = u"02/02/2012"_qs;
            return photo.terminer(c, u"Modifier LEGER Hugo"_qs);
        }) << 3;
        QTest::newRow("ajout") << rien << Operation([](Compet &c) {
            Modification m;
            // The editing functions fill the Modification passed by pointer; the count goes from 3
            // to 4.
            AjouterEleve(c, u"3A"_qs, {u"ZOLA"_qs, u"Zoé"_qs, QString()}, nullptr, &m);
            return m;
        }) << 4;
        QTest::newRow("insertion") << rien << Operation([](Compet &c) {
            Modification m;
            // Inserting at position 2 shifts the later pupils, so undo must restore their order
            // rather than just drop the last row.
            InsererEleve(c, 2, u"3A"_qs, {u"AVANT"_qs, u"Léa"_qs, QString()}, &m);
            return m;
        }) << 4;
        QTest::newRow("suppression") << rien << Operation([](Compet &c) {
            Modification m;
            // Removing pupil 1 leaves 2 rows; undo must put her back at position 1 with her
            // acquired item and its date.
            SupprimerEleve(c, 1, &m);
            return m;
        }) << 2;
        QTest::newRow("classe créée") << rien << Operation([](Compet &c) {
            Modification m;
            CreerClasse(c, u"4C"_qs, nullptr, &m);
            return m;
        }) << 4;
        QTest::newRow("classe renommée") << rien << Operation([](Compet &c) {
            Modification m;
            RenommerClasse(c, u"3A"_qs, u"3C"_qs, &m);
            return m;
        }) << 3;
        // Une classe non contiguë : ses élèves retrouvent leurs places.
        QTest::newRow("classe enlevée") << rien << Operation([](Compet &c) {
            Modification m;
            // Both 3A pupils (1 and 3) go, leaving 1; undo must reinsert them at positions 1 and 3
            // around the 3B pupil.
            SupprimerClasse(c, u"3A"_qs, &m);
            return m;
        }) << 1;
        QTest::newRow("collage") << rien << Operation([](Compet &c) {
            Modification m;
            // Three CRLF-separated lines are split, then pasted into 3A at row 3; the expected
            // count afterwards is 5.
            Coller(c, u"3A"_qs, 3, DecouperCollage(u"A;a;\r\nB;b;\r\nC;c;\r\n"_qs), nullptr, &m);
            return m;
        }) << 5;
        QTest::newRow("en-tête de l'établissement") << rien << Operation([](Compet &c) {
            Modification m;
            // No editing function is used here, so the change is recorded by hand with the member
            // pointer and the old and new values before assigning.
            m.noterEnTete(&Document::College, c.College, u"Lycée"_qs);
            c.College = u"Lycée"_qs;
            return m;
        }) << 3;
    }

    void annulerPuisRefaire()
    {
        QFETCH(Preparation, preparation);
        QFETCH(Operation, operation);
        Compet c = DocumentEssai();
        preparation(c);
        const QByteArray avant = Octets(c);
        const Modification m = operation(c);
        // An empty record would make undo a no-op and leave the byte comparisons below
        // meaningless.
        QVERIFY(!m.estVide());
        QTEST(c.NbEleves, "nbEleves");
        const QByteArray apres = Octets(c);
        // Without a real change to the file, equality after undo would prove nothing.
        QVERIFY(apres != avant);
        // Pupil 1's mastery counter is kept after the operation so it can be checked once redo has
        // recomputed it.
        const int acquisApres = c.Eleves[1].NbMaitrise;

        m.annuler(c);
        QCOMPARE(Octets(c), avant);
        // After undo the stored count must match the array size, which catches a count left stale
        // by adding or removing rows.
        QCOMPARE(c.NbEleves, c.Eleves.taille());
        m.refaire(c);
        QCOMPARE(Octets(c), apres);
        // Les compteurs suivent.
        QCOMPARE(c.Eleves[1].NbMaitrise, acquisApres);
        // A second undo after redo shows that the same record can be replayed more than once.
        m.annuler(c);
        QCOMPARE(Octets(c), avant);
    }

    void photoSansChangementEstVide()
    {
        Compet c = DocumentEssai();
        // Snapshots over pupils 1 to 3, finished with no edit in between, must both yield empty
        // records.
        PhotoResultats resultats(c, {1, 2, 3});
        PhotoFiches fiches(c, {1, 2, 3});
        QVERIFY(resultats.terminer(c, u"rien"_qs).estVide());
        QVERIFY(fiches.terminer(c, u"rien"_qs).estVide());
    }
};

TESSERA_TEST_MAIN_CORE(TestModification)
#include "test_modification.moc"
