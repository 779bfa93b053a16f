/*
 * Checks how the global results file is written and read: a document written by
 * EcrireFichierGlobal must come back from ChargerFichierGlobal field for field, and the loader
 * must accept several line endings, separators, encodings and spreadsheet quoting. Damaged lines
 * are expected to be dropped or cut and reported in the CompteRendu message while the load still
 * succeeds. Unusable inputs must be refused and must leave the passed document exactly as it was.
 * On the writing side, the cases cover separator and null-character replacement, refusal into
 * directories or through symbolic links, per-student files and, on a small tmpfs, full-disk
 * failures that leave earlier files intact. Every file a case creates goes into one shared
 * temporary directory.
 */
#include "environnement.h"
#include "model/document.h"
#include "model/fichierglobal.h"
#include "model/fichiertexte.h"
#include "model/referentiel.h"
#include "outils.h"

#include <QtTest>

#include <QScopeGuard>

#include <sys/mount.h>
#include <sys/stat.h>

namespace {

// Un document complet : en-tête, signatures, résultats variés.
Compet DocumentComplet()
{
    // Three students with accented names, a placeholder birth date, an empty birth date, a value
    // no code stands for and dates in two formats, so that a round trip exercises the awkward text
    // cases.
    Compet c;
    c.FichierCompet = QStringLiteral("RudoZ2u.txt");
    // Five competences are announced, so index 5, the highest one set below, is within the
    // document's range.
    c.NbCompet = 5;
    c.College = QStringLiteral("Collège Françoise Dolto");
    c.Code = QStringLiteral("0920001X");
    c.Ville = QStringLiteral("Nanterre");
    c.AnneeScolaire = QStringLiteral("2026/2027");
    c.DateSaisie = QStringLiteral("12/12/2026");
    c.NomProf = QStringLiteral("Mme Bérénice Martin");
    c.DisciplineProf = QStringLiteral("Technologie");
    c.NomPrincipal = QStringLiteral("M. Léger");
    c.DatePrincipal = QStringLiteral("20/06/2027");
    // Tableau1 is indexed from 1, as eleves[1] to eleves[3] below show after three additions.
    Tableau1<Eleve> eleves;
    eleves.ajouter(NouvelEleve(u"6A"_qs, u"DUPONT"_qs, u"Élodie"_qs, u"05/03/2015"_qs));
    eleves.ajouter(NouvelEleve(u"6A"_qs, u"MARTIN"_qs, u"Loïc"_qs, u"jj/mm/aaaa"_qs));
    // Œ is in Windows-1252 but not in Latin-1, and the birth date is left empty so an empty field
    // must round-trip too.
    eleves.ajouter(NouvelEleve(u"5B"_qs, u"ŒUVRE"_qs, u"François"_qs, QString()));
    // Student 1 ends with competences 1 and 5 at « Oui », so allerRetour expects NbAcquis 2 after
    // reloading.
    eleves[1].Acquis.poser(1, Oui);
    eleves[1].DateAcquis.poser(1, u"05/10/26"_qs);
    eleves[1].Maitrise.poser(1, Oui);
    eleves[1].Acquis.poser(5, Oui);
    eleves[2].Acquis.poser(3, u"-"_qs);  // valeur inconnue : relue telle quelle
    eleves[2].Maitrise.poser(4, Oui);
    // A date with no acquired value next to it must still be kept.
    eleves[3].DateAcquis.poser(2, u"01/01/27"_qs);
    // Valeurs qu'aucun code ne porte : gardées à part, écrites et relues telles quelles.
    eleves[3].Acquis.poser(4, u"Évalué"_qs);
    // A four-digit year, unlike the two-digit dates above, must also come back unchanged.
    eleves[3].DateAcquis.poser(4, u"05/10/2026"_qs);
    RemplacerEleves(c, std::move(eleves));
    return c;
}

// a is the expected document and b the reloaded one. Every competence index up to MaxCompet is
// compared, not only up to NbCompet, so slots past the announced count must match as well,
// normally both empty.
void ComparerDocuments(const Compet &a, const Compet &b)
{
    QCOMPARE(b.FichierCompet, a.FichierCompet);
    QCOMPARE(b.NbCompet, a.NbCompet);
    // Pointers to Document members let one loop compare the nine header and signature fields,
    // since Compet exposes them through Document.
    for (auto champ : {&Document::College, &Document::Code, &Document::Ville, &Document::AnneeScolaire,
                       &Document::DateSaisie, &Document::NomProf, &Document::DisciplineProf,
                       &Document::NomPrincipal, &Document::DatePrincipal})
        QCOMPARE(b.*champ, a.*champ);
    QCOMPARE(b.NbEleves, a.NbEleves);
    // Checks that the reloaded array size agrees with its own count, not just with the source
    // document.
    QCOMPARE(b.Eleves.taille(), b.NbEleves);
    for (int i = 1; i <= a.NbEleves; ++i) {
        const Eleve &x = a.Eleves[i];
        const Eleve &y = b.Eleves[i];
        QCOMPARE(y.Classe, x.Classe);
        QCOMPARE(y.Nom, x.Nom);
        QCOMPARE(y.Prenom, x.Prenom);
        QCOMPARE(y.DateNaissance, x.DateNaissance);
        for (int j = 1; j <= MaxCompet; ++j) {
            QCOMPARE(y.Acquis[j], x.Acquis[j]);
            QCOMPARE(y.DateAcquis[j], x.DateAcquis[j]);
            QCOMPARE(y.Maitrise[j], x.Maitrise[j]);
        }
    }
}

// One student line in single-byte encoding, since formatsLus converts it with fromLatin1. It has
// nine header and identity fields, the announced count « 2 », groups made of a label Cn followed
// by acquired, date and mastered values (C1 empty, C2 filled), then four signature fields.
const QByteArray LigneType = "Coll\xE8ge;0001;Ville;2026/2027;12/12/2026;6A;DUPONT;\xC9lodie;05/03/2015; 2;"
                             "C1;;;;C2;Oui;05/10/26;Oui;Prof;Techno;Principal;20/06/2027";

} // namespace

// Each test method is a Qt Test slot. The data methods build rows before the matching test runs,
// and dossier_ lives as long as the object, so files written in a data method still exist when the
// test reads them.
class TestFichierGlobal : public QObject
{
    Q_OBJECT

    QTemporaryDir dossier_;

    // Writes the bytes under nom inside the shared directory and returns the full path. Calls that
    // use the default name replace each other's file, so the write happens just before the load.
    QString ecrire(const QByteArray &octets, const QString &nom = u"f.b2i"_qs)
    {
        return EcrireFichierTest(dossier_, nom, octets);
    }

private slots:
    // A complete document must write and reload with empty messages on both sides and issue
    // Reussi, not Partiel.
    void allerRetour()
    {
        Compet c = DocumentComplet();
        const QString chemin = QDir(dossier_.path()).filePath(u"aller.b2i"_qs);
        const CompteRendu cr = EcrireFichierGlobal(c, chemin);
        QVERIFY2(cr.reussi(), qPrintable(cr.message));
        QVERIFY(cr.message.isEmpty());

        Compet relu;
        const CompteRendu lu = ChargerFichierGlobal(relu, chemin);
        QVERIFY2(lu.reussi() && lu.message.isEmpty(), qPrintable(lu.message));
        QCOMPARE(lu.issue, CompteRendu::Issue::Reussi);
        ComparerDocuments(c, relu);
        // Les compteurs suivent les valeurs « Oui » des compétences numérotées.
        QCOMPARE(relu.Eleves[1].NbAcquis, 2);
        // Student 2 has « - » at index 3, which is not « Oui », so nothing is acquired; its one
        // mastered value at index 4 gives NbMaitrise 1.
        QCOMPARE(relu.Eleves[2].NbAcquis, 0);
        QCOMPARE(relu.Eleves[2].NbMaitrise, 1);
    }

    // The fixture was written by hand. Loading it and writing it back must give identical bytes,
    // so the writer's field order, line endings and encoding have to match it exactly.
    void fichierEcritALaMain_octetPourOctet()
    {
        const QString source = QStringLiteral(TESSERA_FIXTURES_DIR "/global_golden.b2i");
        Compet c;
        QVERIFY(ChargerFichierGlobal(c, source));
        QCOMPARE(c.NbEleves, 3);
        QCOMPARE(c.Eleves[3].Nom, QStringLiteral("ŒUVRE"));
        // The unknown value « - » stays as text instead of becoming empty or « Oui ».
        QCOMPARE(c.Eleves[2].Acquis[2], QStringLiteral("-"));
        const QString copie = QDir(dossier_.path()).filePath(u"copie.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(c, copie));
        QCOMPARE(LireFichierTest(copie), LireFichierTest(source));
    }

    // Each row is the same one-student file in another shape. guillemets tells whether quote signs
    // are expected to stay on values after the identity fields, and datePrincipal is the expected
    // last value, which carries any trailing blanks or quotes.
    void formatsLus_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<bool>("guillemets");
        QTest::addColumn<QString>("datePrincipal");
        const QByteArray ligne = LigneType;
        const QString date = u"20/06/2027"_qs;
        QTest::newRow("CR LF") << "RudoZ2u.txt\r\n" + ligne + "\r\n" << false << date;
        QTest::newRow("LF") << "RudoZ2u.txt\n" + ligne + "\n" << false << date;
        QTest::newRow("sans fin de ligne finale") << "RudoZ2u.txt\r\n" + ligne << false << date;
        QByteArray tab = ligne;
        // Every separator becomes a tab, so the whole line is tab-separated.
        tab.replace(';', '\t');
        QTest::newRow("tabulations") << "RudoZ2u.txt\r\n" + tab + "\r\n" << false << date;
        // The single-byte line is re-encoded as UTF-8 and, in the next row, prefixed with a UTF-8
        // BOM.
        const QByteArray utf8 = QString::fromLatin1(ligne).toUtf8();
        QTest::newRow("UTF-8 avec BOM") << "\xEF\xBB\xBFRudoZ2u.txt\n" + utf8 + "\n" << false << date;
        // Les blancs de fin appartiennent à la dernière valeur : ils restent.
        QTest::newRow("blancs de fin") << "RudoZ2u.txt   \r\n" + ligne + "   \r\n\r\n" << false
                                       << u"20/06/2027   "_qs;
        // Un tableur qui met chaque valeur entre guillemets.
        const auto entreGuillemets = [](const QByteArray &l) {
            QByteArray g;
            // Every field is wrapped, empty ones included, so an empty field becomes two quote
            // characters.
            for (const QByteArray &champ : l.split(';'))
                g += '"' + champ + "\";";
            // Removes the ';' appended after the last field.
            g.chop(1);
            return g;
        };
        QTest::newRow("guillemets de tableur") << "RudoZ2u.txt\r\n" + entreGuillemets(ligne) + "\r\n" << true
                                               << u"\"20/06/2027\""_qs;
        // Réenregistré en UTF-8 par un tableur : ses guillemets disent qu'il
        // n'est plus tel que le programme l'a écrit.
        QTest::newRow("UTF-8 d'un tableur") << "RudoZ2u.txt\n" + entreGuillemets(utf8) + "\n" << true
                                            << u"\"20/06/2027\""_qs;
    }

    // Every row must load with an empty message and give the same header and identity values,
    // without quotes.
    void formatsLus()
    {
        QFETCH(QByteArray, octets);
        QFETCH(bool, guillemets);
        Compet c;
        const CompteRendu cr = ChargerFichierGlobal(c, ecrire(octets));
        QVERIFY2(cr.reussi() && cr.message.isEmpty(), qPrintable(cr.message));
        QCOMPARE(c.FichierCompet, QStringLiteral("RudoZ2u.txt"));
        QCOMPARE(c.NbEleves, 1);
        QCOMPARE(c.NbCompet, 2);
        QCOMPARE(c.College, QStringLiteral("Collège"));
        QCOMPARE(c.DateSaisie, QStringLiteral("12/12/2026"));
        const Eleve &e = c.Eleves[1];
        QCOMPARE(e.Classe, QStringLiteral("6A"));
        QCOMPARE(e.Prenom, QStringLiteral("Élodie"));
        QCOMPARE(e.DateNaissance, QStringLiteral("05/03/2015"));
        // Les guillemets ne sont ôtés que des neuf champs d'en-tête et d'identité.
        QCOMPARE(e.Acquis[2], guillemets ? QStringLiteral("\"Oui\"") : Oui);
        // contains rather than equality, because in quoted rows the date keeps its surrounding
        // quotes.
        QCOMPARE(e.DateAcquis[2].contains(u"05/10/26"_qs), true);
        // The first group is empty in the source line, but wrapping turns it into a pair of quote
        // characters, so it is only required empty when unquoted.
        QVERIFY(e.Acquis[1].isEmpty() || guillemets);
        QTEST(c.DatePrincipal, "datePrincipal");
    }

    void windows1252QuiRessembleAUtf8()
    {
        // « Ã‰LODIE » en Windows-1252 forme de l'UTF-8 valide (« ÉLODIE ») :
        // un fichier du programme se relit tel qu'il a été écrit.
        Compet c = DocumentComplet();
        // The value is set on the first student and must come back byte for byte, not
        // reinterpreted.
        c.Eleves[1].Prenom = u"Ã‰LODIE"_qs;
        const QString chemin = QDir(dossier_.path()).filePath(u"mojibake.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(c, chemin));
        Compet relu;
        QVERIFY(ChargerFichierGlobal(relu, chemin));
        QCOMPARE(relu.Eleves[1].Prenom, u"Ã‰LODIE"_qs);
    }

    // The first line is already a student line. Both lines count as students, and the
    // FichierCompet set before loading stays because the file names no reference.
    void sansLigneDuReferentiel()
    {
        Compet c;
        c.FichierCompet = QStringLiteral("Autre.txt");
        QVERIFY(ChargerFichierGlobal(c, ecrire(LigneType + "\r\n" + LigneType + "\r\n")));
        QCOMPARE(c.FichierCompet, QStringLiteral("Autre.txt"));
        QCOMPARE(c.NbEleves, 2);
    }

    // A first field beginning with « Comp » must still be read as a student line: two students,
    // with the reference name taken from the first line.
    void etablissementCommencantParComp()
    {
        QByteArray ligne = LigneType;
        ligne.replace("Coll\xE8ge", "Compi\xE8gne");
        Compet c;
        QVERIFY(ChargerFichierGlobal(c, ecrire("RudoZ2u.txt\r\n" + ligne + "\r\n" + ligne + "\r\n")));
        QCOMPARE(c.NbEleves, 2);
        QCOMPARE(c.College, QStringLiteral("Compiègne"));
        QCOMPARE(c.FichierCompet, QStringLiteral("RudoZ2u.txt"));
    }

    void limiteComptantLesSeulsEleves()
    {
        // 2000 élèves et une ligne incomplète : la limite ne compte que les élèves.
        Compet c;
        // 2000 complete lines plus an incomplete one load, with a message; 2001 complete lines are
        // refused in refus_data. So the 2000 limit counts students, not lines.
        const QByteArray octets = "RudoZ2u.txt\r\n" + QByteArray(LigneType + "\r\n").repeated(2000) + "incomplete;ligne\r\n";
        const CompteRendu cr = ChargerFichierGlobal(c, ecrire(octets, u"limite.b2i"_qs));
        QVERIFY(cr.reussi());
        QVERIFY(!cr.message.isEmpty());
        QCOMPARE(c.NbEleves, 2000);
    }

    // Each row gives the bytes, the students expected to survive, fragments the message must
    // contain, and the expected FichierCompet.
    void lignesAbimees_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<int>("nbEleves");
        QTest::addColumn<QStringList>("signale");
        QTest::addColumn<QString>("fichierCompet");
        const QByteArray ref = "RudoZ2u.txt\r\n";
        const QByteArray l = LigneType + "\r\n";
        QByteArray martin = LigneType;
        // The literal is split after \xEF because a hex escape takes every following hex digit,
        // and 'c' would otherwise join it.
        martin.replace("DUPONT;\xC9lodie", "MARTIN;Lo\xEF" "c");
        // In the first row, indexOf(";C2;") + 6 keeps ";C2;Ou", so the fourth line stops inside
        // the second group and the two earlier students remain.
        const QString rudo = u"RudoZ2u.txt"_qs;

        // Une copie interrompue : la dernière ligne s'arrête au milieu des groupes.
        QTest::newRow("dernière ligne coupée")
            << ref + l + l + martin.left(martin.indexOf(";C2;") + 6) << 2
            << QStringList{u"ligne 4"_qs, u"MARTIN Loïc, 6A"_qs, u"incomplète"_qs} << rudo;
        // Dropping 12 bytes removes "l;20/06/2027", so the line ends at "Principa" and lacks its
        // last signature field; only the first student stays.
        QTest::newRow("coupée dans les signatures") << ref + l + martin.left(martin.size() - 12) + "\r\n" << 1
                                                    << QStringList{u"ligne 3"_qs, u"MARTIN Loïc"_qs} << rudo;
        // Deux fichiers mis bout à bout : la seconde ligne du référentiel ne vide rien.
        QTest::newRow("deux fichiers bout à bout")
            << ref + l + "CompetTechno.txt\r\n" + martin + "\r\n" << 2
            << QStringList{u"ligne 3"_qs, u"CompetTechno.txt"_qs} << rudo;
        // Without a leading reference line the file is student, notes.txt, student: two students,
        // and FichierCompet keeps the « Avant.txt » that lignesAbimees sets before loading.
        QTest::newRow("notes.txt égaré") << l + "notes.txt\r\n" + l << 2
                                          << QStringList{u"ligne 2"_qs, u"notes.txt"_qs} << u"Avant.txt"_qs;
        // A line with only three fields is dropped.
        QTest::newRow("trop peu de champs") << ref + l + "6A;MARTIN;Lo\xEF" "c\r\n" << 1
                                            << QStringList{u"ligne 3"_qs} << rudo;
        QByteArray sansEtiquette = martin;
        // The second group's label no longer starts with C, so the group cannot be placed.
        sansEtiquette.replace(";C2;", ";X2;");
        QTest::newRow("étiquette absente") << ref + l + sansEtiquette << 1
                                           << QStringList{u"ligne 3"_qs, u"MARTIN Loïc"_qs} << rudo;
        QByteArray demesuree = martin;
        // A label number too large for a competence index.
        demesuree.replace(";C2;", ";C99999999999;");
        QTest::newRow("étiquette démesurée") << ref + l + demesuree << 1 << QStringList{u"ligne 3"_qs} << rudo;
        QByteArray decalee = martin;
        // An extra field after the name shifts every following field by one position.
        decalee.replace("MARTIN", "MARTIN;DURAND");
        QTest::newRow("champs décalés") << ref + l + decalee << 1 << QStringList{u"ligne 3"_qs, u"décalés"_qs}
                                        << rudo;
        QByteArray grand = martin;
        // 201 announced is above the limit of 200 quoted in the message; only this line is
        // dropped, whereas refus_data refuses a file whose only line does this.
        grand.replace("; 2;", "; 201;");
        QTest::newRow("201 compétences annoncées") << ref + l + grand << 1
                                                   << QStringList{u"ligne 3"_qs, u"200"_qs} << rudo;
        // Des valeurs démesurées (un fichier abîmé) figeraient les fenêtres :
        // coupées, et dites.
        const QByteArray million(1'000'000, 'N');
        QByteArray nomLong = martin;
        // The line is kept with its name cut, and the message quotes 250 characters, so two
        // students remain.
        nomLong.replace("MARTIN", million);
        QTest::newRow("nom d'un million de caractères")
            << ref + l + nomLong << 2 << QStringList{u"ligne 3"_qs, u"coupée"_qs, u"250 caractères"_qs} << rudo;
        QByteArray dateLongue = martin;
        dateLongue.replace("05/03/2015", QByteArray(1'000'000, '1'));
        QTest::newRow("date d'un million de caractères")
            << ref + l + dateLongue << 2 << QStringList{u"ligne 3"_qs, u"MARTIN Loïc"_qs, u"coupée"_qs} << rudo;
        QByteArray resultatLong = martin;
        // A million bytes in the first result field, which lignesAbimees checks against
        // MaxLongueurValeur.
        resultatLong.replace(";C1;;", QByteArray(";C1;" + million + ";"));
        QTest::newRow("résultat démesuré") << ref + l + resultatLong << 2
                                           << QStringList{u"ligne 3"_qs, u"coupée"_qs} << rudo;
    }

    // Starts from a full document whose FichierCompet is « Avant.txt », so any value the load
    // fails to replace would show in the checks below.
    void lignesAbimees()
    {
        QFETCH(QByteArray, octets);
        QFETCH(int, nbEleves);
        QFETCH(QStringList, signale);
        // Un document déjà chargé ne doit rien laisser dans le nouveau.
        Compet c = DocumentComplet();
        c.FichierCompet = u"Avant.txt"_qs;
        const CompteRendu cr = ChargerFichierGlobal(c, ecrire(octets));
        QVERIFY2(cr.reussi(), qPrintable(cr.message));
        for (const QString &morceau : signale)
            QVERIFY2(cr.message.contains(morceau), qPrintable(cr.message));
        QCOMPARE(c.NbEleves, nbEleves);
        QCOMPARE(c.Eleves.taille(), nbEleves);
        QTEST(c.FichierCompet, "fichierCompet");
        QCOMPARE(c.NbCompet, 2);
        // L'en-tête et les signatures viennent d'une ligne complète.
        QCOMPARE(c.NomProf, u"Prof"_qs);
        QCOMPARE(c.DisciplineProf, u"Techno"_qs);
        QCOMPARE(c.DatePrincipal, u"20/06/2027"_qs);
        // The first student's mastered C2 comes from the intact LigneType line.
        QCOMPARE(c.Eleves[1].Maitrise[2], Oui);
        // Every kept value, including the first result, must be within the length cap after
        // cutting.
        for (const Eleve &e : c.Eleves)
            for (const QString &valeur : {e.Classe, e.Nom, e.Prenom, e.DateNaissance, e.Acquis[1]})
                QVERIFY(valeur.size() <= MaxLongueurValeur);
    }

    // Announces 3 but carries 5 groups: the load reports « 5 compétences lues », sets NbCompet to
    // 5 and keeps the signatures in their place.
    void nombreAnnonceTropPetit()
    {
        // « 3 » puis C1 à C5 : les groupes présents décident, rien n'est décalé.
        QByteArray ligne = "Coll\xE8ge;0001;Ville;2026/2027;12/12/2026;6A;DUPONT;\xC9lodie;05/03/2015; 3";
        for (int j = 1; j <= 5; ++j)
            ligne += ";C" + QByteArray::number(j) + ";Oui;0" + QByteArray::number(j) + "/10/26;";
        // The leading ';' closes the fifth group's empty mastered value before the signatures.
        ligne += ";Prof;Techno;Principal;20/06/2027\r\n";
        Compet c;
        const CompteRendu cr = ChargerFichierGlobal(c, ecrire("RudoZ2u.txt\r\n" + ligne));
        QVERIFY(cr.reussi());
        QVERIFY2(cr.message.contains(u"5 compétences lues"_qs), qPrintable(cr.message));
        QCOMPARE(c.NbCompet, 5);
        QCOMPARE(c.Eleves[1].Acquis[5], Oui);
        QCOMPARE(c.Eleves[1].DateAcquis[5], u"05/10/26"_qs);
        QCOMPARE(c.NomProf, u"Prof"_qs);
        QCOMPARE(c.DatePrincipal, u"20/06/2027"_qs);
    }

    void valeursGardeesALaRelecture()
    {
        // Ce que le programme écrit, il le relit à l'identique : guillemets aux
        // bouts d'un nom, blancs de fin de la dernière valeur, nom de
        // référentiel quelconque.
        Compet c = DocumentComplet();
        // A reference name that does not end in .txt.
        c.FichierCompet = u"B2iCollege.ref"_qs;
        c.Eleves[1].Nom = u"\"BOB\""_qs;
        c.Eleves[2].Prenom = u"Jean \"Jeannot\""_qs;
        c.College = u"\"Le Collège\""_qs;
        // Trailing blanks on the last value of the line must survive.
        c.DatePrincipal = u"fin   "_qs;
        const QString chemin = QDir(dossier_.path()).filePath(u"fidele.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(c, chemin));
        Compet relu;
        const CompteRendu cr = ChargerFichierGlobal(relu, chemin);
        QVERIFY2(cr.reussi() && cr.message.isEmpty(), qPrintable(cr.message));
        ComparerDocuments(c, relu);
    }

    void valeurEntreGuillemetsNeChangePasLEncodage()
    {
        // Trouvé par le fuzzing : un prénom « "C1" » faisait croire à un fichier
        // de tableur, et l'encodage changeait entre la lecture et la relecture.
        const QString source = QStringLiteral(TESSERA_FIXTURES_DIR "/fuzz/global_prenom_C1_entre_guillemets_change_l_encodage.b2i");
        Compet c;
        QVERIFY(ChargerFichierGlobal(c, source));
        // The quotes around the first name are part of the value and must be read that way, not as
        // spreadsheet quoting.
        QCOMPARE(c.Eleves[1].Prenom, u"\"C1\""_qs);
        const QString copie = QDir(dossier_.path()).filePath(u"copie-c1.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(c, copie));
        Compet relu;
        QVERIFY(ChargerFichierGlobal(relu, copie));
        ComparerDocuments(c, relu);
    }

    void caractereNulRemplace()
    {
        // Un caractère nul écrit tel quel rendrait le fichier illisible.
        Compet c = DocumentComplet();
        // The null character is expected back as a space, giving « DU PONT ».
        c.Eleves[1].Nom = u"DU"_qs + QChar(0) + u"PONT"_qs;
        // A field made only of a null character.
        c.NomProf = QString(QChar(0));
        const QString chemin = QDir(dossier_.path()).filePath(u"nul.b2i"_qs);
        const CompteRendu cr = EcrireFichierGlobal(c, chemin);
        QVERIFY(cr.reussi());
        QVERIFY2(cr.message.contains(u"nul"_qs), qPrintable(cr.message));
        // The written bytes must contain no zero byte at all.
        QVERIFY(!LireFichierTest(chemin).contains('\0'));
        Compet relu;
        QVERIFY(ChargerFichierGlobal(relu, chemin));
        QCOMPARE(relu.Eleves[1].Nom, u"DU PONT"_qs);
    }

    // Les « Oui » comptés en lisant, moins ceux des lignes de niveau du B2i
    // (22 et 52), valent un recompte entier.
    void comptesALaLecture()
    {
        Compet c;
        // 52 groups, the size of the B2i reference loaded before reading.
        c.NbCompet = 52;
        Tableau1<Eleve> eleves;
        for (int i = 0; i < 3; ++i) {
            Eleve e = NouvelEleve(u"3A"_qs, u"NOM"_qs + QString::number(i), u"P"_qs, QString());
            for (int j = 1; j <= 52; ++j) {
                if ((i + j) % (i + 1) == 0)
                    e.Acquis.poser(j, Oui);
                if (j % (i + 2) == 0 || j == 22 || j == 52)
                    e.Maitrise.poser(j, Oui);
            }
            eleves.ajouter(std::move(e));
        }
        RemplacerEleves(c, std::move(eleves));
        const QString chemin = QDir(dossier_.path()).filePath(u"comptes.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(c, chemin));
        // The reference is loaded into relu before the results file, so counting while reading can
        // tell numbered lines from level lines.
        Compet relu = CompetAvecRepertoire(QStringLiteral(TESSERA_SHARE_DIR));
        relu.FichierCompet = FichierB2i;
        QVERIFY(ChargerReferentiel(relu));
        QVERIFY(ChargerFichierGlobal(relu, chemin));
        // The copy is recounted from scratch with CalculerBilans; the counts made while reading
        // must agree with it.
        Compet recompte = relu;
        CalculerBilans(recompte);
        QCOMPARE(relu.Eleves[1].NbAcquis, 50);
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(relu.Eleves[i].NbAcquis, recompte.Eleves[i].NbAcquis);
            QCOMPARE(relu.Eleves[i].NbMaitrise, recompte.Eleves[i].NbMaitrise);
            QCOMPARE(relu.Eleves[i].TauxMaitrise, recompte.Eleves[i].TauxMaitrise);
        }
    }

    void ligneDe200Competences()
    {
        Compet c;
        // Starts from an empty list, then adds one student by hand and sets NbEleves to match.
        RemplacerEleves(c, Tableau1<Eleve>{});
        c.NbCompet = 200;
        Eleve e = NouvelEleve(u"3A"_qs, u"LONG"_qs, u"Line"_qs, u"01/01/2012"_qs);
        for (int j = 1; j <= 200; ++j) {
            e.Acquis.poser(j, Oui);
            e.DateAcquis.poser(j, u"05/10/26"_qs);
            e.Maitrise.poser(j, Oui);
        }
        c.Eleves.ajouter(e);
        c.NbEleves = 1;
        c.DatePrincipal = u"fin"_qs;
        const QString chemin = QDir(dossier_.path()).filePath(u"long.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(c, chemin));
        // Each group is about twenty bytes (label, « Oui », a date, « Oui »), so 200 groups give
        // more than 4000 bytes.
        QVERIFY(LireFichierTest(chemin).size() > 4000);
        // Relu sous le référentiel B2i (52 lignes, dont 50 numérotées) : les
        // 200 groupes sont gardés, la lecture le dit, et seules les 50
        // compétences numérotées entrent dans les comptes et les taux.
        Compet relu = CompetAvecRepertoire(QStringLiteral(TESSERA_SHARE_DIR));
        relu.FichierCompet = FichierB2i;
        QVERIFY(ChargerReferentiel(relu));
        const CompteRendu cr = ChargerFichierGlobal(relu, chemin);
        // More groups than the reference has lines makes the issue Partiel rather than Reussi.
        QCOMPARE(cr.issue, CompteRendu::Issue::Partiel);
        QVERIFY2(cr.message.contains(u"200 groupes de compétences"_qs) && cr.message.contains(u"que 52"_qs),
                 qPrintable(cr.message));
        QCOMPARE(relu.NbCompet, 200);
        QCOMPARE(relu.Eleves[1].Maitrise[200], Oui);
        QCOMPARE(relu.Eleves[1].NbAcquis, 50);
        QCOMPARE(relu.Eleves[1].NbMaitrise, 50);
        // All 50 numbered competences are acquired and mastered, so both rates are exactly 1.
        QCOMPARE(relu.Eleves[1].TauxAcquis, 1.0f);
        QCOMPARE(relu.Eleves[1].TauxMaitrise, 1.0f);
        QCOMPARE(relu.DatePrincipal, u"fin"_qs);
        // Rien de plus à dire d'un fichier qui n'a pas plus de groupes que le référentiel.
        c.NbCompet = 52;
        QVERIFY(EcrireFichierGlobal(c, chemin));
        const CompteRendu juste = ChargerFichierGlobal(relu, chemin);
        QVERIFY2(juste.issue == CompteRendu::Issue::Reussi, qPrintable(juste.message));
        QCOMPARE(relu.Eleves[1].NbMaitrise, 50);
    }

    // Every file is written here, under its own name, because all rows exist before the first call
    // of refus.
    void refus_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<bool>("introuvable");
        // A reference to dossier_, so the rows share the test object's directory.
        QTemporaryDir &d = dossier_;
        QTest::newRow("absent") << QDir(d.path()).filePath(u"absent.b2i"_qs) << true;
        QTest::newRow("dossier absent") << QDir(d.path()).filePath(u"rien/x.b2i"_qs) << true;
        QTest::newRow("un dossier") << d.path() << false;
        // The explicit length 17 keeps the bytes after the embedded null: 11 for the name, 2 for
        // CR LF and 4 binary bytes.
        QTest::newRow("binaire") << ecrire(QByteArray("RudoZ2u.txt\r\n\0\x01\x02\x03", 17), u"bin.b2i"_qs) << false;
        QTest::newRow("2001 élèves") << ecrire(("RudoZ2u.txt\r\n" + QByteArray(LigneType + "\r\n").repeated(2001)),
                                               u"trop.b2i"_qs)
                                     << false;
        QByteArray ligne201 = LigneType;
        ligne201.replace("; 2;", "; 201;");
        // A single line announcing 201 competences, with no reference line before it.
        QTest::newRow("201 compétences") << ecrire(ligne201, u"c201.b2i"_qs) << false;
        // One line of 1 MiB plus 10 bytes with no line ending.
        QTest::newRow("ligne de plus d'un Mo") << ecrire(QByteArray(1024 * 1024 + 10, 'x'), u"long.b2i"_qs)
                                               << false;
        // 50 MiB made only of separators.
        QTest::newRow("50 Mo") << ecrire(QByteArray(50 * 1024 * 1024, ';'), u"gros.b2i"_qs) << false;
        // Valid content under a name that starts with a dot; refus skips the message check for
        // tags beginning with « nom ».
        QTest::newRow("nom commençant par un point") << ecrire(LigneType, u".b2i"_qs) << false;
        // Rien d'utilisable : un document vide attaché au fichier le ferait
        // remplacer par un fichier vide au prochain enregistrement.
        QTest::newRow("vide") << ecrire(QByteArray(), u"vide.b2i"_qs) << false;
        // Only the reference line, so no student at all.
        QTest::newRow("seulement la ligne du référentiel") << ecrire("RudoZ2u.txt\r\n", u"ref.b2i"_qs) << false;
        // Commas instead of ';': no separator the loader accepts.
        QTest::newRow("enregistré avec des virgules") << ecrire(QByteArray(LigneType).replace(';', ','), u"v.b2i"_qs)
                                                      << false;
        // The only line stops right after the second label ";C2;".
        QTest::newRow("seule ligne coupée") << ecrire(LigneType.left(LigneType.indexOf(";C2;") + 4), u"c.b2i"_qs)
                                            << false;
        // Des octets au hasard, sans octet nul, avec assez de séparateurs.
        QByteArray hasard;
        // Fixed seed, so the bytes are the same on every run; 1 + x % 255 keeps each byte between
        // 1 and 255, never null, and every seventh byte is a separator.
        quint32 graine = 12345;
        for (int k = 0; k < 4000; ++k) {
            graine = graine * 1103515245u + 12345u;
            const char octet = char(1 + (graine >> 16) % 255);
            hasard += (k % 7 == 0) ? ';' : octet;
        }
        QTest::newRow("octets au hasard") << ecrire(hasard, u"hasard.b2i"_qs) << false;
        // Un lien vers un périphérique et un tube nommé : ni blocage ni mémoire épuisée.
        const QString zero = QDir(d.path()).filePath(u"zero.b2i"_qs);
        // /dev/zero never ends, so reading it to the end is not an option.
        QFile::link(u"/dev/zero"_qs, zero);
        QTest::newRow("lien vers /dev/zero") << zero << false;
        const QString tube = QDir(d.path()).filePath(u"tube.b2i"_qs);
        // A named FIFO with no writer; a QVERIFY failure here aborts building the data rows.
        QVERIFY(::mkfifo(QFile::encodeName(tube).constData(), 0600) == 0);
        QTest::newRow("tube nommé") << tube << false;
    }

    // Whatever the reason for a refusal, the document passed in must still equal a fresh
    // DocumentComplet afterwards.
    void refus()
    {
        QFETCH(QString, chemin);
        QFETCH(bool, introuvable);
        Compet c = DocumentComplet();
        const CompteRendu cr = ChargerFichierGlobal(c, chemin);
        QVERIFY(!cr.reussi());
        // Only a missing file or a missing directory counts as not found; every other row is a
        // refusal.
        QCOMPARE(cr.introuvable(), introuvable);
        QCOMPARE(cr.issue, introuvable ? CompteRendu::Issue::Introuvable : CompteRendu::Issue::Refuse);
        // The row tag, not the path, decides whether a message is required.
        if (!QByteArray(QTest::currentDataTag()).startsWith("nom"))
            QVERIFY(!cr.message.isEmpty());
        ComparerDocuments(DocumentComplet(), c);
    }

    // Separators and line breaks inside values must not split fields when written: ';' becomes
    // ',', and a tab, CR or LF each becomes a space.
    void ecritureCorrigeLesSeparateurs()
    {
        Compet c = DocumentComplet();
        c.Eleves[1].Nom = u"DUPONT;DURAND"_qs;
        c.Eleves[2].Prenom = u"Loïc\tJean"_qs;
        c.NomProf = u"Mme\r\nMartin"_qs;
        const QString chemin = QDir(dossier_.path()).filePath(u"propre.b2i"_qs);
        const CompteRendu cr = EcrireFichierGlobal(c, chemin);
        QVERIFY(cr.reussi());
        QVERIFY(cr.message.contains(u"« , »"_qs));
        Compet relu;
        QVERIFY(ChargerFichierGlobal(relu, chemin));
        QCOMPARE(relu.Eleves[1].Nom, u"DUPONT,DURAND"_qs);
        QCOMPARE(relu.Eleves[2].Prenom, u"Loïc Jean"_qs);
        // CR and LF each became a space, hence two spaces.
        QCOMPARE(relu.NomProf, u"Mme  Martin"_qs);
        // A value from the end of the first student's line proves the following fields stayed
        // aligned.
        QCOMPARE(relu.Eleves[1].Acquis[5], Oui);
    }

    // A character Windows-1252 cannot hold is written as « ? », and the message says so.
    void caracteresHorsWindows1252()
    {
        Compet c = DocumentComplet();
        c.Eleves[1].Prenom = u"Zoë 😀"_qs;
        const QString chemin = QDir(dossier_.path()).filePath(u"emoji.b2i"_qs);
        const CompteRendu cr = EcrireFichierGlobal(c, chemin);
        QVERIFY(cr.reussi());
        QVERIFY(cr.message.contains(u"?"_qs));
    }

    void ecritureRefusee_data()
    {
        QTest::addColumn<QString>("chemin");
        const QString fichier = ecrire("je suis un fichier", u"simple.txt"_qs);
        QTest::newRow("un dossier") << dossier_.path();
        // A path under a regular file, so its parent directory cannot exist.
        QTest::newRow("sous un fichier") << fichier + u"/x.b2i"_qs;
        QTest::newRow("nom commençant par un point") << QDir(dossier_.path()).filePath(u".nouveau.b2i"_qs);
        // Un fichier qui est un lien vers un autre : on n'écrit jamais à travers.
        const QString lien = QDir(dossier_.path()).filePath(u"lien.b2i"_qs);
        // QFile::link fails when the name already exists, so any earlier link is removed first.
        QFile::remove(lien);
        QFile::link(fichier, lien);
        QTest::newRow("lien symbolique") << lien;
    }

    // Every row must fail with a message and without creating a regular file at the path. The link
    // row is allowed because the link itself stays.
    void ecritureRefusee()
    {
        QFETCH(QString, chemin);
        const Compet c = DocumentComplet();
        const CompteRendu cr = EcrireFichierGlobal(c, chemin);
        QVERIFY(!cr.reussi());
        QVERIFY(!cr.message.isEmpty());
        QVERIFY(!QFileInfo(chemin).isFile() || QFileInfo(chemin).isSymLink());
        // Le fichier que le lien désigne est intact.
        QCOMPARE(LireFichierTest(QDir(dossier_.path()).filePath(u"simple.txt"_qs)),
                 QByteArray("je suis un fichier"));
    }

    // Each row's name gives the encoding mark that these characters form as single bytes.
    void marqueDEncodageEnTete_data()
    {
        QTest::addColumn<QString>("debut");
        QTest::newRow("ÿþ (UTF-16)") << u"ÿþ"_qs;
        QTest::newRow("þÿ (UTF-16)") << u"þÿ"_qs;
        QTest::newRow("ï»¿ (UTF-8)") << u"ï»¿"_qs;
    }

    // EcrireFichierEleve writes a single line with no reference line, so the college name is the
    // very first thing in the file.
    void marqueDEncodageEnTete()
    {
        // Un fichier-élève commence par le nom de l'établissement : s'il
        // ressemble à une marque d'encodage, la relecture ne doit pas s'y tromper.
        QFETCH(QString, debut);
        Compet c = DocumentComplet();
        c.College = debut + u"Collège"_qs;
        const QString chemin = QDir(dossier_.path()).filePath(u"marque.b2i"_qs);
        const CompteRendu cr = EcrireFichierEleve(c, 1, chemin);
        QVERIFY(cr.reussi());
        QVERIFY2(cr.message.contains(u"marque d'encodage"_qs), qPrintable(cr.message));
        Compet relu;
        QVERIFY(ChargerFichierGlobal(relu, chemin));
        // The writer turns the first character into « ? », keeps the rest, and the student fields
        // after it are still read correctly.
        QCOMPARE(relu.College, u"?"_qs + c.College.mid(1));
        QCOMPARE(relu.Eleves[1].Prenom, u"Élodie"_qs);
    }

    // The files written before the disk fills must keep their old bytes when later writes fail,
    // and no temporary file may be left.
    void disquePlein()
    {
        // Un vrai système de fichiers plein : un petit tmpfs monté pour le test.
        QTemporaryDir point;
        QVERIFY(point.isValid());
        const QByteArray racine = QFile::encodeName(point.path());
        // Mounting needs administrator rights; without them the test is skipped, not failed.
        if (::mount("tmpfs", racine.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("Monter un tmpfs demande les droits d'administrateur (root, comme en intégration "
                  "continue) : test du disque plein sauté.");
        // The guard detaches the mount even when a check returns early; MNT_DETACH lets the
        // unmount go through while the directory is still in use.
        const auto demonter = qScopeGuard([&racine] { ::umount2(racine.constData(), MNT_DETACH); });
        const QDir dossier(point.path());

        Compet c = DocumentComplet();
        const QString global = dossier.filePath(u"classes.b2i"_qs);
        QVERIFY(dossier.mkdir(u"6A"_qs));
        const QString eleve = dossier.filePath(u"6A/DUPONT Élodie.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(c, global));
        QVERIFY(EcrireFichierEleve(c, 1, eleve));
        // The bytes before the failed writes, compared again at the end.
        const QByteArray avantGlobal = LireFichierTest(global);
        const QByteArray avantEleve = LireFichierTest(eleve);

        QFile remplissage(dossier.filePath(u"remplissage"_qs));
        QVERIFY(remplissage.open(QIODevice::WriteOnly));
        const QByteArray bloc(4096, 'x');
        // Writes 4096-byte blocks until a write or a flush falls short, which fills the 64 KiB
        // file system.
        while (remplissage.write(bloc) == bloc.size() && remplissage.flush()) {
        }
        remplissage.close();

        c.Eleves[1].Nom = u"CHANGÉ"_qs;
        for (const QString &chemin : {global, eleve}) {
            // Both the global file and the per-student file must fail with a message saying the
            // disk is full.
            const CompteRendu cr = chemin == global ? EcrireFichierGlobal(c, chemin) : EcrireFichierEleve(c, 1, chemin);
            QVERIFY2(!cr.reussi(), qPrintable(chemin));
            QVERIFY2(cr.message.contains(u"disque est plein"_qs), qPrintable(cr.message));
        }
        // L'écriture différée des fichiers-élèves en nombre, de même.
        const CompteRendu differe = EcrireFichierTexte(eleve, QByteArray(512, 'y'), Synchronisation::Differee);
        QVERIFY(!differe.reussi());
        QVERIFY2(differe.message.contains(u"disque est plein"_qs), qPrintable(differe.message));
        QCOMPARE(LireFichierTest(global), avantGlobal);
        QCOMPARE(LireFichierTest(eleve), avantEleve);
        // Aucun fichier temporaire laissé derrière.
        QCOMPARE(dossier.entryList(QDir::Files), (QStringList{u"classes.b2i"_qs, u"remplissage"_qs}));
        // Hidden files are listed too, so a dot-prefixed temporary would also be caught.
        QCOMPARE(QDir(dossier.filePath(u"6A"_qs)).entryList(QDir::Files | QDir::Hidden), QStringList{u"DUPONT Élodie.b2i"_qs});
    }

    // Inserting the homonym at index 1 moves the original to index 2. Writing index 2 must produce
    // the original's birth date and its mastered first competence, which the homonym lost.
    void fichierEleve()
    {
        Compet c = DocumentComplet();
        // Un homonyme dans la même classe, né un autre jour : c'est la fiche
        // désignée qui est écrite, pas la première de ce nom.
        Eleve homonyme = c.Eleves[1];
        homonyme.DateNaissance = u"01/01/2001"_qs;
        homonyme.Maitrise.vider(1);
        c.Eleves.inserer(1, homonyme);
        c.NbEleves = c.Eleves.taille();
        const QString chemin = QDir(dossier_.path()).filePath(u"DUPONT Élodie.b2i"_qs);
        QVERIFY(EcrireFichierEleve(c, 2, chemin));
        const QByteArray octets = LireFichierTest(chemin);
        // One CR LF in total: a single student line and no reference line.
        QCOMPARE(octets.count("\r\n"), 1);
        QVERIFY(octets.endsWith("\r\n"));

        Compet relu;
        relu.FichierCompet = u"Inchangé.txt"_qs;
        // With no reference line in the file, FichierCompet keeps the value set before the load.
        QVERIFY(ChargerFichierGlobal(relu, chemin));
        QCOMPARE(relu.NbEleves, 1);
        QCOMPARE(relu.FichierCompet, u"Inchangé.txt"_qs);
        QCOMPARE(relu.Eleves[1].DateNaissance, u"05/03/2015"_qs);
        QCOMPARE(relu.Eleves[1].Maitrise[1], Oui);
        QCOMPARE(relu.NomPrincipal, c.NomPrincipal);
    }

    // An index one past the last student must fail with a message and leave the existing file's
    // bytes unchanged.
    void fichierEleveSansEleveCorrespondant()
    {
        Compet c = DocumentComplet();
        const QString chemin = ecrire("ancien contenu", u"INCONNU Paul.b2i"_qs);
        const CompteRendu cr = EcrireFichierEleve(c, c.NbEleves + 1, chemin);
        QVERIFY(!cr.reussi());
        QVERIFY(!cr.message.isEmpty());
        QCOMPARE(LireFichierTest(chemin), QByteArray("ancien contenu"));
    }
};

TESSERA_TEST_MAIN_CORE(TestFichierGlobal)
#include "test_fichierglobal.moc"
