/*
 * Tests class and pupil editing on a Compet: renaming, creating and deleting classes, adding,
 * inserting and removing pupils, the 2000-pupil limit, birth-date normalisation, and splitting and
 * pasting copied lines. Most tests start from Classes(). It holds four pupils, its class 3A is
 * split by a 4B pupil, and two pupils carry marks. This lets each test check that marks travel
 * with their pupil when records shift. Records are numbered from 1, so c.Eleves[1] is DUPONT, and
 * NbEleves is expected to match Eleves.taille() after each change.
 */
#include "environnement.h"
#include "model/classes.h"
#include "model/collage.h"
#include "model/document.h"
#include "model/fiche.h"
#include "outils.h"

#include <QtTest>

namespace {

// 3A : DUPONT, MARTIN ; 4B : LEGER ; 3A : PETIT (une classe non contiguë).
Compet Classes()
{
    Compet c;
    c.NbCompet = 3;
    Tableau1<Eleve> eleves;
    eleves.ajouter(NouvelEleve(u"3A"_qs, u"DUPONT"_qs, u"Marie"_qs, u"05/03/2012"_qs));
    eleves.ajouter(NouvelEleve(u"3A"_qs, u"MARTIN"_qs, u"Loïc"_qs, u"jj/mm/aaaa"_qs));
    eleves.ajouter(NouvelEleve(u"4B"_qs, u"LEGER"_qs, u"Hugo"_qs, u"01/02/2011"_qs));
    eleves.ajouter(NouvelEleve(u"3A"_qs, u"PETIT"_qs, u"Anaïs"_qs, u"12/12/2012"_qs));
    // Tableau1 counts from 1, so eleves[2] is MARTIN (3A) and eleves[3] is LEGER (4B). These two
    // marks are what later tests follow as records move.
    eleves[2].Acquis.poser(1, Oui);
    eleves[2].DateAcquis.poser(1, u"05/10/26"_qs);
    eleves[3].Maitrise.poser(2, Oui);
    RemplacerEleves(c, std::move(eleves));
    return c;
}


} // namespace

class TestClasses : public QObject
{
    Q_OBJECT

private slots:
    void renommer_data()
    {
        QTest::addColumn<QString>("nouveau");
        QTest::addColumn<bool>("renomme");
        QTest::addColumn<QStringList>("apres");
        // Both runs of 3A, before and after LEGER, are renamed, so the rename goes by class name
        // and not by position.
        QTest::newRow("nouveau nom") << u"3B"_qs << true
                                     << QStringList{u"3B:DUPONT"_qs, u"3B:MARTIN"_qs, u"4B:LEGER"_qs, u"3B:PETIT"_qs};
        // Un nom existant ne fusionne jamais deux classes.
        const QStringList avant{u"3A:DUPONT"_qs, u"3A:MARTIN"_qs, u"4B:LEGER"_qs, u"3A:PETIT"_qs};
        QTest::newRow("nom existant") << u"4B"_qs << false << avant;
        // A null QString is the empty name. Like an existing name, it is refused and the list
        // stays as before.
        QTest::newRow("nom vide") << QString() << false << avant;
    }

    void renommer()
    {
        QFETCH(QString, nouveau);
        Compet c = Classes();
        QTEST(RenommerClasse(c, u"3A"_qs, nouveau), "renomme");
        QTEST(NomsDesEleves(c), "apres");
        // MARTIN's mark on column 1 must survive both an accepted and a refused rename.
        QCOMPARE(c.Eleves[2].Acquis[1], Oui);
    }

    void creer_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("eleves");   // élèves au départ
        QTest::addColumn<bool>("creee");
        QTest::addColumn<bool>("message");
        QTest::newRow("nouvelle classe") << u"5C"_qs << 4 << true << false;
        // With no pupils at all, creating a class still works, and its pupil becomes record 1.
        QTest::newRow("liste vide") << u"5C"_qs << 0 << true << false;
        QTest::newRow("doublon") << u"4B"_qs << 4 << false << false;
        QTest::newRow("nom vide") << QString() << 4 << false << false;
        // At 2000 pupils creation fails and explains why, as with the limit tested in
        // limiteDeLaFiche.
        QTest::newRow("2000 élèves") << u"5C"_qs << 2000 << false << true;
    }

    void creer()
    {
        QFETCH(QString, nom);
        QFETCH(int, eleves);
        QFETCH(bool, creee);
        Compet c = Classes();
        if (eleves == 0)
            RemplacerEleves(c, {});
        // Pads with 4B filler pupils up to the requested count, updating NbEleves after each
        // addition through the comma operator. For example, going from 4 to 2000 adds 1996
        // records.
        while (c.NbEleves < eleves)
            c.Eleves.ajouter(NouvelEleve(u"4B"_qs, u"X"_qs, u"Y"_qs, QString())), c.NbEleves = c.Eleves.taille();
        int fiche = 0;
        const CompteRendu cr = CreerClasse(c, nom, &fiche);
        QCOMPARE(cr.reussi(), creee);
        QTEST(!cr.message.isEmpty(), "message");
        QCOMPARE(c.NbEleves, eleves + (creee ? 1 : 0));
        if (creee) {
            // The new pupil is appended last, so its record number equals the new count, for
            // example 5 after starting from 4.
            QCOMPARE(fiche, c.NbEleves);
            const Eleve &e = c.Eleves[fiche];
            // A new class gets one placeholder pupil, Nom1 Prénom1, with empty marks.
            QCOMPARE(e.NomComplet(), u"Nom1 Prénom1"_qs);
            QCOMPARE(e.Classe, nom);
            QVERIFY(e.Acquis[1].isEmpty() && e.Maitrise[1].isEmpty());
        }
    }

    void supprimer()
    {
        Compet c = Classes();
        // The returned count is the number of pupils removed: 3 for 3A, which counts both runs
        // around LEGER.
        QCOMPARE(SupprimerClasse(c, u"3A"_qs), 3);
        QCOMPARE(NomsDesEleves(c), QStringList{u"4B:LEGER"_qs});
        // LEGER moves from record 3 to record 1 and keeps its validation on column 2.
        QCOMPARE(c.Eleves[1].Maitrise[2], Oui);
        QCOMPARE(SupprimerClasse(c, u"4B"_qs), 1);
        QCOMPARE(c.NbEleves, 0);
        // Removing the last class leaves no class name at all.
        QVERIFY(ListeClasses(c).isEmpty());
    }

    void nouveauDocument()
    {
        Compet c = Classes();
        // Existing pupils are discarded and replaced by 20 blank records in class Nouvelle.
        NouveauDocument(c);
        QCOMPARE(c.NbEleves, 20);
        QCOMPARE(ListeClasses(c), QStringList{u"Nouvelle"_qs});
        for (const Eleve &e : c.Eleves)
            QVERIFY(e.Nom.isEmpty() && e.Prenom.isEmpty() && e.DateNaissance.isEmpty() && e.Acquis[1].isEmpty());
    }

    void dateDeNaissance_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QString>("gardee");  // vide : refusée
        // A readable date is rewritten with two-digit day and month and a four-digit year.
        QTest::newRow("jour d'abord") << u"5/3/1990"_qs << u"05/03/1990"_qs;
        QTest::newRow("déjà formée") << u"05/03/1990"_qs << u"05/03/1990"_qs;
        // The jj/mm/aaaa template is kept unchanged as an unknown date.
        QTest::newRow("inconnue") << u"jj/mm/aaaa"_qs << u"jj/mm/aaaa"_qs;
        // An impossible date returns nullopt instead of being kept as text.
        QTest::newRow("impossible") << u"32/13/2026"_qs << QString();
        QTest::newRow("du texte") << u"abc"_qs << QString();
    }

    void dateDeNaissance()
    {
        QFETCH(QString, saisie);
        QFETCH(QString, gardee);
        const auto date = LireDateNaissance(saisie);
        QCOMPARE(date.has_value(), !gardee.isEmpty());
        if (date)
            QCOMPARE(*date, gardee);
        // An empty birth date is accepted too.
        QVERIFY(LireDateNaissance(QString()).has_value());
    }

    void ajouterInsererSupprimer()
    {
        Compet c = Classes();
        int fiche = 0;
        // The tab in the first name becomes a space, and the semicolon in the surname a comma. The
        // new pupil goes to the end, record 5, even though the last 3A pupil is record 4.
        QVERIFY(AjouterEleve(c, u"3A"_qs, {u"NEUF;X"_qs, u"Léa\tB"_qs, u"01/01/2012"_qs}, &fiche));
        QCOMPARE(fiche, 5);
        // Un « ; » décalerait les champs du fichier : il devient « , ».
        QCOMPARE(c.Eleves[5].Nom, u"NEUF,X"_qs);
        QCOMPARE(c.Eleves[5].Prenom, u"Léa B"_qs);
        QCOMPARE(ElevesDeClasseNoms(c, u"3A"_qs), (QStringList{u"DUPONT"_qs, u"MARTIN"_qs, u"PETIT"_qs, u"NEUF,X"_qs}));

        // The new pupil takes record 2 with no marks, and every later record moves down by one.
        QVERIFY(InsererEleve(c, 2, u"3A"_qs, {u"AVANT"_qs, u"Zoé"_qs, QString()}));
        QCOMPARE(ElevesDeClasseNoms(c, u"3A"_qs),
                 (QStringList{u"DUPONT"_qs, u"AVANT"_qs, u"MARTIN"_qs, u"PETIT"_qs, u"NEUF,X"_qs}));
        QVERIFY(c.Eleves[2].Acquis[1].isEmpty());
        QCOMPARE(c.Eleves[3].Acquis[1], Oui);  // MARTIN descend avec ses coches

        // Removing record 3, MARTIN, moves the following records up by one.
        SupprimerEleve(c, 3);
        QCOMPARE(ElevesDeClasseNoms(c, u"3A"_qs), (QStringList{u"DUPONT"_qs, u"AVANT"_qs, u"PETIT"_qs, u"NEUF,X"_qs}));
        QCOMPARE(c.NbEleves, c.Eleves.taille());
        QCOMPARE(c.Eleves[3].Maitrise[2], Oui);  // LEGER remonte avec ses validations
    }

    void limiteDeLaFiche()
    {
        Compet c;
        Tableau1<Eleve> eleves;
        // Fills the document exactly to MaxEleves pupils.
        for (int i = 0; i < MaxEleves; ++i)
            eleves.ajouter(NouvelEleve(u"3A"_qs, u"N"_qs, u"P"_qs, QString()));
        RemplacerEleves(c, std::move(eleves));
        // At the limit, both adding at the end and inserting are refused with a message mentioning
        // 2000, and the count does not change.
        for (const CompteRendu &cr : {AjouterEleve(c, u"3A"_qs, {u"X"_qs, u"Y"_qs, QString()}),
                                      InsererEleve(c, 1, u"3A"_qs, {u"X"_qs, u"Y"_qs, QString()})}) {
            QVERIFY(!cr.reussi());
            QVERIFY(cr.message.contains(u"2000"_qs));
        }
        QCOMPARE(c.NbEleves, MaxEleves);
    }

    void decouperCollage_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QStringList>("lignes");  // nom|prénom|date
        // Each expected line joins the surname, first name and date with "|".
        QTest::newRow("points-virgules") << u"DUPONT;Marie;05/03/1990\r\n"_qs
                                         << QStringList{u"DUPONT|Marie|05/03/1990"_qs};
        // Un tableur copie en tabulations : le « ; » d'un nom n'est pas un séparateur.
        QTest::newRow("tabulations") << u"DUPONT;DURAND\tMarie\t5/3/1990\nLEGER\tHugo\t\n"_qs
                                     << QStringList{u"DUPONT;DURAND|Marie|5/3/1990"_qs, u"LEGER|Hugo|"_qs};
        // A line without a final line break is dropped. Only complete lines are returned, so this
        // input gives nothing.
        QTest::newRow("sans saut de ligne final") << u"DUPONT;Marie;05/03/1990"_qs << QStringList{};
        QTest::newRow("reste après le dernier saut") << u"A;B;C\r\nD;E"_qs << QStringList{u"A|B|C"_qs};
        // Fields split into at most three. With semicolons, everything after the second one, here
        // "C;D", goes to the date.
        QTest::newRow("date avec séparateur") << u"A;B;C;D\r\n"_qs << QStringList{u"A|B|C;D"_qs};
    }

    void decouperCollage()
    {
        QFETCH(QString, texte);
        QStringList lignes;
        for (const Identite &id : DecouperCollage(texte))
            lignes << id.nom + u'|' + id.prenom + u'|' + id.dateNaissance;
        QTEST(lignes, "lignes");
    }

    void coller()
    {
        // Cinq lignes collées sur le dernier des trois élèves de 3A : il est
        // remplacé et quatre élèves s'ajoutent en fin de fiches.
        Compet c = Classes();
        QString texte;
        // Builds five tab-separated lines, N1 to N5, dated 01/01/2012 to 05/01/2012.
        for (int k = 1; k <= 5; ++k)
            texte += u"N%1\tP%1\t0%1/01/2012\r\n"_qs.arg(k);
        int ecrites = 0;
        // Pasting on record 4, PETIT, the last 3A pupil: N1 overwrites it and N2 to N5 are
        // appended. ecrites is therefore 5, and the count grows from 4 to 8.
        QVERIFY(Coller(c, u"3A"_qs, 4, DecouperCollage(texte), &ecrites));
        QCOMPARE(ecrites, 5);
        QCOMPARE(c.NbEleves, 8);
        QCOMPARE(ElevesDeClasseNoms(c, u"3A"_qs),
                 (QStringList{u"DUPONT"_qs, u"MARTIN"_qs, u"N1"_qs, u"N2"_qs, u"N3"_qs, u"N4"_qs, u"N5"_qs}));
        QCOMPARE(c.Eleves[4].DateNaissance, u"01/01/2012"_qs);
        // Appended pupils take the target class, 3A.
        QCOMPARE(c.Eleves[8].Classe, u"3A"_qs);

        // Sur le premier : les suivants de la classe sont écrasés, coches comprises.
        Compet d = Classes();
        // Pasting on record 1 writes A over DUPONT and X over MARTIN, record 2. LEGER is untouched
        // because only 3A records are overwritten.
        QVERIFY(Coller(d, u"3A"_qs, 1, DecouperCollage(u"A;B;C\r\nX;Y;Z\r\n"_qs)));
        QCOMPARE(NomsDesEleves(d), (QStringList{u"3A:A"_qs, u"3A:X"_qs, u"4B:LEGER"_qs, u"3A:PETIT"_qs}));
        QVERIFY(d.Eleves[2].Acquis[1].isEmpty());
        // Overwriting clears the marks and also resets the computed count to 0.
        QCOMPARE(d.Eleves[2].NbAcquis, 0);
    }

    void collerALaLimite()
    {
        Compet c;
        Tableau1<Eleve> eleves;
        for (int i = 0; i < MaxEleves - 1; ++i)
            eleves.ajouter(NouvelEleve(u"3A"_qs, u"N"_qs, u"P"_qs, QString()));
        RemplacerEleves(c, std::move(eleves));
        // With 1999 pupils, three lines pasted on the last one need two new records, which would
        // exceed 2000, so the whole paste is refused.
        const CompteRendu cr = Coller(c, u"3A"_qs, MaxEleves - 1, DecouperCollage(u"A;B;C\r\nD;E;F\r\nG;H;I\r\n"_qs));
        QVERIFY(!cr.reussi());
        QVERIFY(cr.message.contains(u"2000"_qs));
        QCOMPARE(c.NbEleves, MaxEleves - 1);
        // Not even the first line, which would only overwrite, is applied.
        QCOMPARE(c.Eleves[MaxEleves - 1].Nom, u"N"_qs);
    }

    void copier()
    {
        const Compet c = Classes();
        // Each copied line is surname;first name;date followed by CR LF, the same form
        // DecouperCollage reads.
        QCOMPARE(LigneCopiee(c.Eleves[1]) + LigneCopiee(c.Eleves[3]),
                 u"DUPONT;Marie;05/03/2012\r\nLEGER;Hugo;01/02/2011\r\n"_qs);
    }

private:
    // Surnames of one class in record order. Other classes are skipped, so the two runs of 3A come
    // out as a single list.
    static QStringList ElevesDeClasseNoms(const Compet &c, const QString &classe)
    {
        QStringList noms;
        for (const Eleve &e : c.Eleves)
            if (e.Classe == classe)
                noms << e.Nom;
        return noms;
    }
};

TESSERA_TEST_MAIN_CORE(TestClasses)
#include "test_classes.moc"
