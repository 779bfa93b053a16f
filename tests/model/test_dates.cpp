/*
 * Tests how typed dates, dates exported by spreadsheets, and school years are read, normalised and
 * formatted. It also tests finding the school year that contains a given date. Each reader returns
 * a std::optional, and every test checks both whether a value was read and which value it is.
 * Several rows built with Espace place 20000 blanks between numbers. This checks that such long
 * inputs still give the right answer instead of stalling the reader.
 */
#include "environnement.h"
#include "model/dates.h"

#include <QtTest>

namespace {

// Un texte qui faisait tourner une lecture à retours arrière pendant des
// secondes : des nombres séparés par de longues suites de blancs.
QString Espace(const QString &avant, const QString &apres, qsizetype blancs = 20000)
{
    // For example, Espace("1", "2") gives "1", then 20000 spaces, then "2". Nesting the call gives
    // two such runs.
    return avant + QString(blancs, u' ') + apres;
}

} // namespace

class TestDates : public QObject
{
    Q_OBJECT

private slots:
    void lireDate_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QDate>("date");  // invalide : le texte n'est pas une date

        const QDate d1990(1990, 3, 5);
        // The day comes first, so 5/3/1990 is 5 March.
        QTest::newRow("j/m/aaaa") << u"5/3/1990"_qs << d1990;
        QTest::newRow("jj-mm-aaaa") << u"05-03-1990"_qs << d1990;
        // A two-digit year is widened: 90 becomes 1990. The rows for years 29 and 30 below show
        // where the century switches.
        QTest::newRow("points, deux chiffres") << u"5.3.90"_qs << d1990;
        QTest::newRow("espaces seules") << u"5 3 1990"_qs << d1990;
        // Blanks are allowed around the whole text and around each separator.
        QTest::newRow("blancs autour") << u" \t5 / 3 -  1990 \t"_qs << d1990;
        QTest::newRow("année 29") << u"1/1/29"_qs << QDate(2029, 1, 1);
        QTest::newRow("année 30") << u"1/1/30"_qs << QDate(1930, 1, 1);
        QTest::newRow("29 février bissextile") << u"29/02/2004"_qs << QDate(2004, 2, 29);
        QTest::newRow("29 février ordinaire") << u"29/02/2003"_qs << QDate();
        QTest::newRow("31 février") << u"31/02/2003"_qs << QDate();
        QTest::newRow("jour et mois impossibles") << u"32/13/2026"_qs << QDate();
        QTest::newRow("jour 0") << u"0/3/1990"_qs << QDate();
        // Exactly one separator between numbers, and "/" and "-" cannot be mixed.
        QTest::newRow("deux séparateurs") << u"5//3/1990"_qs << QDate();
        QTest::newRow("séparateurs mêlés") << u"5/-3/1990"_qs << QDate();
        // The day and month take one or two digits, and the year two or four, as the next rows
        // also show.
        QTest::newRow("jour à trois chiffres") << u"005/3/1990"_qs << QDate();
        QTest::newRow("année à un chiffre") << u"5/3/9"_qs << QDate();
        QTest::newRow("année à trois chiffres") << u"5/3/199"_qs << QDate();
        QTest::newRow("année à cinq chiffres") << u"5/3/19900"_qs << QDate();
        QTest::newRow("sans année") << u"5/3"_qs << QDate();
        QTest::newRow("texte après") << u"5/3/1990 x"_qs << QDate();
        // Only ASCII digits are read.
        QTest::newRow("chiffres arabes orientaux") << u"٥/٣/١٩٩٠"_qs << QDate();
        QTest::newRow("gabarit") << u"jj/mm/aaaa"_qs << QDate();
        QTest::newRow("lettres") << u"abc"_qs << QDate();
        QTest::newRow("vide") << QString() << QDate();
        // Without a year the long-blank text is refused. With 2003 it reads as 1 February 2003.
        QTest::newRow("longs blancs, sans année") << Espace(u"1"_qs, Espace(u"2"_qs, QString())) << QDate();
        QTest::newRow("longs blancs, avec année") << Espace(u"1"_qs, Espace(u"2"_qs, u"2003"_qs))
                                                  << QDate(2003, 2, 1);
        QTest::newRow("longs blancs puis lettre") << Espace(u"1"_qs, Espace(u"2"_qs, u"x"_qs)) << QDate();
    }

    void lireDate()
    {
        QFETCH(QString, texte);
        QFETCH(QDate, date);
        const auto lue = LireDate(texte);
        // An invalid QDate in the row means nullopt is expected.
        QCOMPARE(lue.has_value(), date.isValid());
        if (lue)
            QCOMPARE(*lue, date);
        // Une date est mise en « jj/mm/aaaa », un autre texte rendu tel quel,
        // et une date déjà mise en forme ne bouge plus.
        const QString forme = FormaterDate(texte);
        QCOMPARE(forme, date.isValid() ? date.toString(u"dd/MM/yyyy"_qs) : texte);
        QCOMPARE(FormaterDate(forme), forme);
        // A school year is found for exactly the rows that hold a valid date.
        QCOMPARE(AnneeScolaireDe(texte).has_value(), date.isValid());
    }

    // Les dates de naissance d'une liste importée, telles que les écrivent les
    // tableurs ; toutes les formes de LireDate restent lues.
    void lireDateTableur_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QDate>("date");  // invalide : le texte n'est pas une date

        const QDate d(2014, 9, 9);
        QTest::newRow("jj/mm/aaaa") << u"09/09/2014"_qs << d;
        // Year-first forms are read as year, month, day, with "-" or "/" as the separator.
        QTest::newRow("ISO") << u"2014-09-09"_qs << d;
        QTest::newRow("ISO, un chiffre") << u"2014-9-9"_qs << d;
        QTest::newRow("aaaa/mm/jj") << u"2014/09/09"_qs << d;
        // A trailing time, after a space or a T, is ignored.
        QTest::newRow("ISO et heure") << u"2014-09-09 00:00:00"_qs << d;
        QTest::newRow("ISO, T et heure") << u"2014-09-09T00:00"_qs << d;
        QTest::newRow("jour d'abord et heure") << u"09/09/2014 00:00"_qs << d;
        QTest::newRow("j/m/aaaa") << u"9/9/2014"_qs << d;
        QTest::newRow("jj.mm.aaaa") << u"09.09.2014"_qs << d;
        QTest::newRow("jj-mm-aaaa") << u"09-09-2014"_qs << d;
        QTest::newRow("1/12/2013") << u"1/12/2013"_qs << QDate(2013, 12, 1);
        QTest::newRow("ISO impossible") << u"2014-02-30"_qs << QDate();
        QTest::newRow("ISO, séparateurs mêlés") << u"2014-09/09"_qs << QDate();
        // Read day first, this would be month 31, so it is refused rather than taken as month
        // first.
        QTest::newRow("mois d'abord") << u"12/31/2013"_qs << QDate();
        QTest::newRow("heure seule") << u"00:00"_qs << QDate();
        QTest::newRow("texte") << u"inconnue"_qs << QDate();
        // A letter after the blanks makes the whole text unreadable.
        QTest::newRow("longs blancs") << Espace(u"2014-09-09"_qs, u"x"_qs) << QDate();
    }

    void lireDateTableur()
    {
        QFETCH(QString, texte);
        QFETCH(QDate, date);
        const auto lue = LireDateTableur(texte);
        QCOMPARE(lue.has_value(), date.isValid());
        if (lue)
            QCOMPARE(*lue, date);
    }

    void anneeScolaire_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("annee");  // vide : pas une année scolaire

        // Each row gives the expected form "aaaa/aaaa", or empty when the text is refused.
        QTest::newRow("barre") << u"2002/2003"_qs << u"2002/2003"_qs;
        QTest::newRow("tiret") << u"2002-2003"_qs << u"2002/2003"_qs;
        QTest::newRow("espace") << u"2002 2003"_qs << u"2002/2003"_qs;
        // A two-digit end takes the century of the start: 2002 / 03 gives 2003.
        QTest::newRow("fin sur deux chiffres") << u" 2002 / 03 "_qs << u"2002/2003"_qs;
        // A start year alone implies the next year as its end.
        QTest::newRow("début seul") << u"2002"_qs << u"2002/2003"_qs;
        QTest::newRow("début seul et blancs") << u"\t2002  "_qs << u"2002/2003"_qs;
        // Here the end 00 means 2100, the year after 2099.
        QTest::newRow("changement de siècle") << u"2099/00"_qs << u"2099/2100"_qs;
        QTest::newRow("changement de millénaire") << u"1999-2000"_qs << u"1999/2000"_qs;
        // An end padded with zeros to four digits is refused rather than read as 23.
        QTest::newRow("fin à quatre chiffres bourrée de zéros") << u"2002-0023"_qs << QString();
        // The end must be exactly the start plus one.
        QTest::newRow("deux ans") << u"2002/2004"_qs << QString();
        QTest::newRow("même année") << u"2002/2002"_qs << QString();
        QTest::newRow("à l'envers") << u"2003/2002"_qs << QString();
        QTest::newRow("fin courte fausse") << u"2002/04"_qs << QString();
        QTest::newRow("fin à trois chiffres") << u"2002/200"_qs << QString();
        QTest::newRow("début court") << u"02/03"_qs << QString();
        QTest::newRow("barre sans fin") << u"2002/"_qs << QString();
        QTest::newRow("deux barres") << u"2002//2003"_qs << QString();
        QTest::newRow("point") << u"2002.2003"_qs << QString();
        QTest::newRow("collés") << u"20022003"_qs << QString();
        // A lone 9999 is refused, since its end year, 10000, would have five digits.
        QTest::newRow("fin au-delà de 9999") << u"9999"_qs << QString();
        QTest::newRow("phrase") << u"l'an prochain"_qs << QString();
        QTest::newRow("vide") << QString() << QString();
        QTest::newRow("longs blancs") << Espace(u"2002"_qs, Espace(u"2003"_qs, QString())) << u"2002/2003"_qs;
        QTest::newRow("longs blancs puis lettre") << Espace(u"2002"_qs, u"x"_qs) << QString();
    }

    void anneeScolaire()
    {
        QFETCH(QString, texte);
        QFETCH(QString, annee);
        const auto lue = LireAnneeScolaire(texte);
        QCOMPARE(lue.has_value(), !annee.isEmpty());
        if (lue) {
            QCOMPARE(lue->texte(), annee);
            // Every accepted year spans exactly one year.
            QCOMPARE(lue->fin, lue->debut + 1);
        }
        // The normalised form comes back, or the text unchanged when it is not a school year.
        QCOMPARE(FormaterAnneeScolaire(texte), annee.isEmpty() ? texte : annee);
    }

    void anneeScolaireDeLaSaisie_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("annee");
        QTest::addColumn<QString>("premier");
        QTest::addColumn<QString>("dernier");
        // 31 August already belongs to the year that starts the next day, while 30 August still
        // belongs to the year ending that summer.
        QTest::newRow("31 août") << u"31/08/2003"_qs << u"2003/2004"_qs << u"01/09/2003"_qs << u"31/08/2004"_qs;
        QTest::newRow("30 août") << u"30/08/2003"_qs << u"2002/2003"_qs << u"01/09/2002"_qs << u"31/08/2003"_qs;
        QTest::newRow("1er septembre") << u"01/09/2003"_qs << u"2003/2004"_qs << u"01/09/2003"_qs
                                       << u"31/08/2004"_qs;
        // A January date belongs to the year that began the previous September.
        QTest::newRow("janvier") << u"15/1/2027"_qs << u"2026/2027"_qs << u"01/09/2026"_qs << u"31/08/2027"_qs;
    }

    void anneeScolaireDeLaSaisie()
    {
        QFETCH(QString, date);
        const auto annee = AnneeScolaireDe(date);
        QVERIFY(annee);
        QTEST(annee->texte(), "annee");
        QTEST(annee->premierJour(), "premier");
        QTEST(annee->dernierJour(), "dernier");
    }

    void datesDuJour()
    {
        // The long form is dd/MM/yyyy and the short form dd/MM/yy.
        QCOMPARE(DateDuJour(QDate(2003, 3, 5)), u"05/03/2003"_qs);
        QCOMPARE(DateDuJourCourte(QDate(2003, 3, 5)), u"05/03/03"_qs);
        QVERIFY(!AnneeScolaireDe(u"bientôt"_qs));
    }
};

TESSERA_TEST_MAIN_CORE(TestDates)
#include "test_dates.moc"
