/*
 * Tests the import of a GEP dBase student table into a `Compet` document. `EcrireTableGep` writes
 * each table with shapelib from `LigneGep` rows, shaped by a `FormeTable`: code page, dates as
 * dBase dates or as text, fields renamed or left out. Each test builds a fresh document with
 * `DocumentEnPlace`, which already holds results, and runs `ImporterGep` on the table. It then
 * checks which students are kept and in what order, the decoded names and dates, and the
 * school-year filtering. For refused files it checks the report text and that the document is left
 * exactly as it was.
 */
#include "environnement.h"
#include "model/document.h"
#include "model/encodage.h"
#include "model/importgep.h"
#include "outils.h"

#include <QtTest>

#include <shapefil.h>

#include <algorithm>
#include <iterator>

namespace {

// Les champs du fichier GEP, dans l'ordre de LigneGep ; un champ de plus
// (ELESEXE) montre que les champs se prennent par leur nom, pas par leur place.
enum { Code, Classe, Nom, Prenom, Naissance, Debut, Fin, Sexe, NbChamps };
// Names are listed in enum order, so `ChampsGep[k]` is the column written for `valeur(k)`;
// `FormeTable::champs` starts as a copy and a test blanks or renames single entries.
const QByteArrayList ChampsGep = {"ETOCOD_AD", "DIVCOD",   "ELENOM",   "ELEPRE",
                                  "ELEDATNAIS", "ELEMEFDD", "ELEMEFDF", "ELESEXE"};

// One row of the table; the three dates are raw bytes, in "aaaammjj" for dBase date fields or any
// text when `datesDBase` is false.
struct LigneGep
{
    QByteArray classe, nom, prenom, naissance, debut, fin;
    // Every row carries this code unless a test overrides it; the import tests expect the
    // document's `Code` to come from the first row that survives filtering.
    QByteArray code = "0750001A";
    // A true value makes `EcrireTableGep` write the row and then flag it deleted.
    bool effacee = false;

    // Maps a field index to its bytes; the sexe field has no member, so every row answers "F" for
    // it.
    QByteArray valeur(int champ) const
    {
        switch (champ) {
        case Code: return code;
        case Classe: return classe;
        case Nom: return nom;
        case Prenom: return prenom;
        case Naissance: return naissance;
        case Debut: return debut;
        case Fin: return fin;
        default: return "F";
        }
    }
};

struct FormeTable
{
    // Passed as is to `DBFCreateEx` as the table's code page; `pageDeCode()` swaps it per data
    // row.
    const char *pageDeCode = "LDID/87";
    // Les trois dates en champs date de dBase (aaaammjj), sinon en texte.
    bool datesDBase = true;
    // Le nom de chaque champ, dans l'ordre de ChampsGep ; vide : champ absent.
    QByteArrayList champs = ChampsGep;
};

// Decides both the column order (dates first) and whether a field is written as a dBase date.
bool EstDate(int champ)
{
    return champ == Naissance || champ == Debut || champ == Fin;
}

// Écrit la table avec l'écrivain de shapelib. Il nomme toujours le fichier
// en « .dbf » : la table est écrite à côté, puis renommée en `chemin`.
void EcrireTableGep(const QString &chemin, const QList<LigneGep> &lignes, const FormeTable &forme = {})
{
    // Every call reuses the same temporary name beside `chemin`, so two writes in one directory
    // must not overlap.
    const QString provisoire = QFileInfo(chemin).absolutePath() + QStringLiteral("/ecriture.dbf");
    DBFHandle h = DBFCreateEx(QFile::encodeName(provisoire).constData(), forme.pageDeCode);
    if (!h)
        qFatal("table impossible à créer");
    // Place de chaque champ dans la table (-1 : absent) ; les dates d'abord,
    // pour que l'ordre des colonnes ne soit pas celui de ChampsGep.
    int place[NbChamps];
    // A -1 marks a field that the shape leaves out; the write loop skips it.
    std::fill(std::begin(place), std::end(place), -1);
    // Pass 0 adds only the three date fields and pass 1 the others, so with all eight fields the
    // columns run Naissance, Debut, Fin, then Code, Classe, Nom, Prenom, Sexe.
    for (int passe = 0; passe < 2; ++passe)
        for (int k = 0; k < NbChamps; ++k) {
            if (EstDate(k) != (passe == 0) || forme.champs[k].isEmpty())
                continue;
            const char *nom = forme.champs[k].constData();
            // dBase date fields are 8 characters wide; every other field, including text dates, is
            // 40 characters.
            place[k] = EstDate(k) && forme.datesDBase ? DBFAddNativeFieldType(h, nom, 'D', 8, 0)
                                                      : DBFAddField(h, nom, FTString, 40, 0);
        }
    for (int r = 0; r < int(lignes.size()); ++r) {
        for (int k = 0; k < NbChamps; ++k) {
            if (place[k] < 0)
                continue;
            const QByteArray v = lignes[r].valeur(k);
            // Date values go in byte for byte with no conversion by shapelib, so an empty value or
            // an invalid date reaches the file unchanged.
            if (EstDate(k) && forme.datesDBase)
                DBFWriteAttributeDirectly(h, r, place[k], const_cast<char *>(v.constData()));
            else
                DBFWriteStringAttribute(h, r, place[k], v.constData());
        }
        // The row is fully written before being marked, so the importer must skip it by its
        // deletion flag and not by its content.
        if (lignes[r].effacee)
            DBFMarkRecordDeleted(h, r, 1);
    }
    DBFClose(h);
    // `QFile::rename` fails when the target exists, so any table left by an earlier test is
    // removed first.
    QFile::remove(chemin);
    if (!QFile::rename(provisoire, chemin))
        qFatal("renommage impossible");
}

// Builds a row of the given class and name with a fixed first name and birth date; empty `debut`
// and `fin` mean no start or end date.
LigneGep LigneEleve(const QByteArray &classe, const QByteArray &nom, const QByteArray &debut = QByteArray(),
               const QByteArray &fin = QByteArray())
{
    LigneGep l;
    l.classe = classe;
    l.nom = nom;
    l.prenom = "Jeanne";
    l.naissance = "20140305";
    l.debut = debut;
    l.fin = fin;
    return l;
}

// Un document en place, avec des résultats : un import refusé doit le laisser tel quel.
Compet DocumentEnPlace()
{
    // The document has results set and bilans computed, so a test can tell an import that replaced
    // it from one that left it alone.
    Compet c;
    c.NbCompet = 3;
    c.College = u"Collège Jean Moulin"_qs;
    c.Code = u"CODE0"_qs;
    c.Ville = u"Paris"_qs;
    c.AnneeScolaire = u"2026/2027"_qs;
    c.DateSaisie = u"15/01/2027"_qs;
    CreerDocumentDemo(c);
    c.Eleves[1].Acquis.poser(1, Oui);
    c.Eleves[1].Maitrise.poser(1, Oui);
    CalculerBilans(c);
    return c;
}


} // namespace

class TestImportGep : public QObject
{
    Q_OBJECT

    QTemporaryDir dossier_;

    QString chemin(const QString &nom) const { return QDir(dossier_.path()).filePath(nom); }

private slots:
    // Of seven rows, four are expected: the "#NULL#" class, the departure on 4 July 2026 (before
    // the 2026/2027 year) and the arrival on 2 September 2027 (after it) are dropped.
    void importe()
    {
        // 6A revient loin de sa première ligne ; un élève sans division, un
        // parti en juillet dernier et un qui n'arrivera qu'à la rentrée prochaine
        // ne sont pas importés.
        QList<LigneGep> lignes = {
            LigneEleve("6A", "DURAND", "20260901"),
            LigneEleve("#NULL#", "SANSCLASSE"),
            LigneEleve("5B", "NOEL", "20250901"),
            LigneEleve("6A", "ANCIEN", "20250901", "20260704"),
            LigneEleve("4C", "FUTUR", "20270902"),
            LigneEleve("6A", "PETIT"),
            LigneEleve("5B", "LEGER", "20260901", "20270630"),
        };
        lignes[0].code = "0750001A";
        // This row is the one dropped for its class, so its code must not become the document's.
        lignes[1].code = "AUTRE";
        // A byte above 0x7F, expected back through the default code page as the accented first
        // name checked below.
        lignes[5].prenom = "Ana\xEFs";
        lignes[5].naissance = "20131231";
        // Un « ; » décalerait les champs du fichier global à la relecture.
        lignes[6].prenom = "Jean;Marc";
        EcrireTableGep(chemin(u"F_ELE.DBF"_qs), lignes);

        Compet c = DocumentEnPlace();
        const CompteRendu cr = ImporterGep(c, chemin(u"F_ELE.DBF"_qs));
        QVERIFY2(cr.reussi(), qPrintable(cr.message));
        QVERIFY(cr.message.isEmpty());
        // Students keep the file's row order and are not grouped by class, while `ListeClasses`
        // lists classes in order of first appearance.
        QCOMPARE(NomsDesEleves(c), (QStringList{u"6A:DURAND"_qs, u"5B:NOEL"_qs, u"6A:PETIT"_qs, u"5B:LEGER"_qs}));
        QCOMPARE(c.NbEleves, 4);
        QCOMPARE(ListeClasses(c), (QStringList{u"6A"_qs, u"5B"_qs}));
        QCOMPARE(c.Code, u"0750001A"_qs);
        // Students are numbered from 1, so index 1 is DURAND and index 4 is LEGER.
        QCOMPARE(c.Eleves[1].Prenom, u"Jeanne"_qs);
        QCOMPARE(c.Eleves[1].DateNaissance, u"05/03/2014"_qs);
        QCOMPARE(c.Eleves[3].Prenom, u"Anaïs"_qs);
        QCOMPARE(c.Eleves[3].DateNaissance, u"31/12/2013"_qs);
        // The ';' is expected back as ','.
        QCOMPARE(c.Eleves[4].Prenom, u"Jean,Marc"_qs);
        // Un document sans résultat ; le reste de l'en-tête ne bouge pas.
        for (const Eleve &e : c.Eleves) {
            // The import replaces the document's results: the mark set in `DocumentEnPlace` is
            // gone and every count is zero.
            QVERIFY(e.Acquis[1].isEmpty() && e.Maitrise[1].isEmpty());
            QCOMPARE(e.NbMaitrise, 0);
        }
        QCOMPARE(c.College, u"Collège Jean Moulin"_qs);
        QCOMPARE(c.Ville, u"Paris"_qs);
        QCOMPARE(c.AnneeScolaire, u"2026/2027"_qs);
    }

    // Each row fixes the document's year or entry date and one student's start and end; `garde`
    // says whether that student is kept.
    void anneeScolaire_data()
    {
        QTest::addColumn<QString>("annee");
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<bool>("datesDBase");
        QTest::addColumn<QByteArray>("debut");
        QTest::addColumn<QByteArray>("fin");
        QTest::addColumn<bool>("garde");
        const QString a = u"2026/2027"_qs;
        const QString s = u"15/01/2027"_qs;
        // For 2026/2027 the rows bound the year from 1 September 2026 to 31 August 2027: a start
        // on 31 August 2027 is kept and one on 1 September 2027 is not. An end on 1 September 2026
        // is kept and one on 31 August 2026 is not.
        QTest::newRow("sans dates") << a << s << true << QByteArray() << QByteArray() << true;
        QTest::newRow("arrivé à la rentrée") << a << s << true << QByteArray("20260901") << QByteArray() << true;
        QTest::newRow("arrivé le dernier jour") << a << s << true << QByteArray("20270831") << QByteArray() << true;
        QTest::newRow("arrive l'an prochain") << a << s << true << QByteArray("20270901") << QByteArray() << false;
        QTest::newRow("parti le premier jour") << a << s << true << QByteArray() << QByteArray("20260901") << true;
        QTest::newRow("parti la veille") << a << s << true << QByteArray() << QByteArray("20260831") << false;
        QTest::newRow("parti en cours d'année") << a << s << true << QByteArray("20250901") << QByteArray("20261120")
                                                << true;
        QTest::newRow("plusieurs années") << a << s << true << QByteArray("20220901") << QByteArray("20270705")
                                          << true;
        // With `datesDBase` false the dates are text in "jj/mm/aaaa" and are filtered the same
        // way.
        QTest::newRow("texte de cette année") << a << s << false << QByteArray("01/09/2026") << QByteArray() << true;
        QTest::newRow("texte de l'an dernier") << a << s << false << QByteArray("02/09/2025")
                                               << QByteArray("04/07/2026") << false;
        // Une date qu'on ne sait pas lire ne fait écarter personne.
        QTest::newRow("texte illisible") << a << s << false << QByteArray("bientôt") << QByteArray("?") << true;
        // Sans année scolaire, celle de la date de saisie.
        QTest::newRow("année de la saisie") << QString() << s << true << QByteArray("20260901") << QByteArray()
                                            << true;
        // An entry date of 15/01/2026 gives the year 2025/2026, which a start on 1 September 2026
        // falls after.
        QTest::newRow("saisie de l'an dernier") << QString() << u"15/01/2026"_qs << true << QByteArray("20260901")
                                                << QByteArray() << false;
        // An unreadable year falls back on the entry date, 2025/2026, within which an end on 30
        // June 2026 still counts.
        QTest::newRow("année illisible") << u"l'an prochain"_qs << u"15/01/2026"_qs << true << QByteArray()
                                         << QByteArray("20260630") << true;
    }

    void anneeScolaire()
    {
        QFETCH(QString, annee);
        QFETCH(QString, saisie);
        QFETCH(bool, datesDBase);
        QFETCH(QByteArray, debut);
        QFETCH(QByteArray, fin);
        QFETCH(bool, garde);
        FormeTable forme;
        forme.datesDBase = datesDBase;
        // Un élève toujours présent : le document n'est jamais vide.
        EcrireTableGep(chemin(u"annee.dbf"_qs), {LigneEleve("6A", "TOUJOURS"), LigneEleve("6A", "ESSAI", debut, fin)}, forme);
        // Year and entry date are set after the demo document is built so that only they vary
        // between rows.
        Compet c = DocumentEnPlace();
        c.AnneeScolaire = annee;
        c.DateSaisie = saisie;
        QVERIFY(ImporterGep(c, chemin(u"annee.dbf"_qs)));
        // TOUJOURS is always kept, so the count is 2 when ESSAI stays and 1 when it is filtered
        // out.
        QCOMPARE(c.NbEleves, garde ? 2 : 1);
    }

    void dateDeNaissance_data()
    {
        QTest::addColumn<bool>("datesDBase");
        QTest::addColumn<QByteArray>("valeur");
        QTest::addColumn<QString>("attendue");
        // La session de l'élève compare le texte tapé « jj/mm/aaaa » et le livret l'imprime.
        QTest::newRow("date dBase") << true << QByteArray("20110305") << u"05/03/2011"_qs;
        QTest::newRow("date dBase vide") << true << QByteArray() << QString();
        QTest::newRow("texte jj/mm/aaaa") << false << QByteArray("05/03/2011") << u"05/03/2011"_qs;
        // A text date in "aaaammjj" is rewritten as "jj/mm/aaaa", like a dBase date; other text,
        // such as the next row's, is kept as is.
        QTest::newRow("texte aaaammjj") << false << QByteArray("20110305") << u"05/03/2011"_qs;
        QTest::newRow("autre texte gardé") << false << QByteArray("5/3/2011") << u"5/3/2011"_qs;
    }

    void dateDeNaissance()
    {
        QFETCH(bool, datesDBase);
        QFETCH(QByteArray, valeur);
        FormeTable forme;
        forme.datesDBase = datesDBase;
        // The table has a single row, so the student checked is `Eleves[1]`.
        LigneGep l = LigneEleve("6A", "DURAND");
        l.naissance = valeur;
        EcrireTableGep(chemin(u"naissance.dbf"_qs), {l}, forme);
        Compet c = DocumentEnPlace();
        QVERIFY(ImporterGep(c, chemin(u"naissance.dbf"_qs)));
        QTEST(c.Eleves[1].DateNaissance, "attendue");
    }

    void pageDeCode_data()
    {
        QTest::addColumn<QByteArray>("pageDeCode");
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("attendu");
        // Each row gives a code page, raw bytes in that page and the text they must decode to.
        QTest::newRow("DOS 850") << QByteArray("LDID/2") << QByteArray("\x90L\xD4VE Fran\x87oise Ma\x89l \xB7 \xE2")
                                 << u"ÉLÈVE Françoise Maël À Ô"_qs;
        QTest::newRow("DOS 850, France") << QByteArray("LDID/29") << QByteArray("H\x90L\xD4NE") << u"HÉLÈNE"_qs;
        // Une table en 437 a ses lettres aux mêmes places qu'en 850.
        QTest::newRow("DOS 437") << QByteArray("LDID/1") << QByteArray("Fran\x87oise \x82") << u"Françoise é"_qs;
        QTest::newRow("Windows") << QByteArray("LDID/87") << QByteArray("\xC9L\xC8VE Ma\xEBl") << u"ÉLÈVE Maël"_qs;
        QTest::newRow("Windows-1252") << QByteArray("LDID/3") << QByteArray("\x8C" "dipe") << u"Œdipe"_qs;
        // With no code page given, the bytes are expected to decode as in the "Windows" row.
        QTest::newRow("page non dite") << QByteArray("LDID/0") << QByteArray("Ma\xEBl") << u"Maël"_qs;
    }

    void pageDeCode()
    {
        QFETCH(QByteArray, pageDeCode);
        QFETCH(QByteArray, octets);
        FormeTable forme;
        // The pointer stays valid because `pageDeCode` lives until the end of this function.
        forme.pageDeCode = pageDeCode.constData();
        // Tous les champs passent par la même page de code.
        LigneGep l = LigneEleve("6A", octets);
        // Name and first name hold the same bytes, so both are checked against the same text.
        l.prenom = octets;
        EcrireTableGep(chemin(u"page.dbf"_qs), {l}, forme);
        Compet c = DocumentEnPlace();
        QVERIFY(ImporterGep(c, chemin(u"page.dbf"_qs)));
        QTEST(c.Eleves[1].Nom, "attendu");
        QTEST(c.Eleves[1].Prenom, "attendu");
    }

    void refus_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("raison");
        // Three students in two classes, reused by the tables that are refused for their shape
        // rather than their rows.
        const QList<LigneGep> eleves = {LigneEleve("6A", "DURAND"), LigneEleve("6A", "MARTIN"), LigneEleve("5B", "NOEL")};

        QTest::newRow("fichier absent") << chemin(u"absent.dbf"_qs) << u"introuvable"_qs;
        QTest::newRow("pas une table") << EcrireFichierTest(dossier_, u"x.dbf"_qs, "x") << u"table dBase"_qs;
        QTest::newRow("fichier vide") << EcrireFichierTest(dossier_, u"vide.dbf"_qs, QByteArray()) << u"table dBase"_qs;

        EcrireTableGep(chemin(u"entier.dbf"_qs), eleves);
        QByteArray tronque = LireFichierTest(chemin(u"entier.dbf"_qs));
        // A row holds three 8-byte dates and five 40-character fields, more than 60 bytes, so the
        // cut lands inside the third and last row.
        tronque.chop(60);
        QTest::newRow("table tronquée") << EcrireFichierTest(dossier_, u"tronque.dbf"_qs, tronque)
                                        << u"ligne 3 ne se lit pas"_qs;

        // Un fichier coupé en cours d'écriture : là où il s'arrête, des zéros.
        // L'élève de la ligne 2 ne doit pas disparaître sans un mot.
        QByteArray zeros = LireFichierTest(chemin(u"entier.dbf"_qs));
        // Bytes 8–9 and 10–11 of a dBase header are the header length and the row length,
        // little-endian; their sum is where the second row starts.
        const int longueurEnTete = uchar(zeros[8]) | uchar(zeros[9]) << 8;
        const int longueurLigne = uchar(zeros[10]) | uchar(zeros[11]) << 8;
        // Only row 2 is zeroed and row 3 stays intact, so the report must name row 2.
        zeros.replace(longueurEnTete + longueurLigne, longueurLigne, QByteArray(longueurLigne, '\0'));
        QTest::newRow("ligne de zéros") << EcrireFichierTest(dossier_, u"zeros.dbf"_qs, zeros)
                                        << u"ligne 2 ne se lit pas"_qs;
        // Une longueur d'en-tête abîmée qui coupe la liste des champs : leurs
        // noms ne disent plus rien, les lignes se liraient décalées.
        QByteArray coupe = LireFichierTest(chemin(u"entier.dbf"_qs));
        // The header length becomes 72: the 32-byte fixed header, one 32-byte field descriptor,
        // and 8 bytes of the second one.
        coupe[8] = char(32 + 32 + 8);
        coupe[9] = 0;
        QTest::newRow("liste des champs coupée") << EcrireFichierTest(dossier_, u"coupe.dbf"_qs, coupe)
                                                 << u"la liste de ses champs est coupée"_qs;

        FormeTable renomme;
        // Only the name field is renamed; the report must give the GEP name it was looking for.
        renomme.champs[Nom] = "NOM";
        EcrireTableGep(chemin(u"renomme.dbf"_qs), eleves, renomme);
        QTest::newRow("champ renommé") << chemin(u"renomme.dbf"_qs) << u"il lui manque le champ ELENOM."_qs;

        FormeTable sansDates;
        // Blanking both entries leaves those columns out of the table; the report must list both
        // missing fields.
        sansDates.champs[Debut].clear();
        sansDates.champs[Fin].clear();
        EcrireTableGep(chemin(u"sansdates.dbf"_qs), eleves, sansDates);
        QTest::newRow("champs absents") << chemin(u"sansdates.dbf"_qs) << u"les champs ELEMEFDD, ELEMEFDF."_qs;

        // Les élèves des autres années ne comptent pas dans la limite : ici
        // 2001 élèves de l'année parmi 2101 lignes.
        QList<LigneGep> trop;
        // Rows with `k % 21 == 20` (k = 20, 41, …, 2099) are 100 students of 2024/2025, leaving
        // 2001 of the current year.
        for (int k = 0; k < 2101; ++k)
            trop << (k % 21 == 20 ? LigneEleve("6A", "ANCIEN", "20240901", "20250704")
                                 : LigneEleve("6A", "NOM" + QByteArray::number(k)));
        EcrireTableGep(chemin(u"trop.dbf"_qs), trop);
        QTest::newRow("2001 élèves de l'année") << chemin(u"trop.dbf"_qs) << u"plus de 2000 élèves"_qs;

        // Every row has the "#NULL#" class, so no student is left after filtering.
        EcrireTableGep(chemin(u"nulle.dbf"_qs), {LigneEleve("#NULL#", "A"), LigneEleve("#NULL#", "B")});
        QTest::newRow("aucune division") << chemin(u"nulle.dbf"_qs) << u"aucun élève"_qs;
        // Une division de sauts de ligne ou de tabulations ne serait, nettoyée, qu'un blanc.
        EcrireTableGep(chemin(u"blanche.dbf"_qs), {LigneEleve("\r", "A"), LigneEleve("\t\n", "B")});
        QTest::newRow("division blanche") << chemin(u"blanche.dbf"_qs) << u"aucun élève"_qs;
        // The only student left in 2025, before the document's year.
        EcrireTableGep(chemin(u"ancien.dbf"_qs), {LigneEleve("6A", "A", "20240901", "20250704")});
        QTest::newRow("que l'an dernier") << chemin(u"ancien.dbf"_qs) << u"aucun élève"_qs;

        // Any case mix other than all lower or all upper case in the extension is refused, even
        // for a valid table.
        EcrireTableGep(chemin(u"F_ELE.Dbf"_qs), eleves);
        QTest::newRow("extension .Dbf") << chemin(u"F_ELE.Dbf"_qs) << u"doit s'écrire .dbf ou .DBF"_qs;
        // A directory whose name ends in ".dbf".
        QDir(dossier_.path()).mkdir(u"dossier.dbf"_qs);
        QTest::newRow("dossier") << chemin(u"dossier.dbf"_qs) << u"n'est pas un fichier"_qs;
    }

    // Shared body of every refusal row: the report must start with the common heading and contain
    // the row's reason.
    void refus()
    {
        QFETCH(QString, fichier);
        QFETCH(QString, raison);
        Compet c = DocumentEnPlace();
        const CompteRendu cr = ImporterGep(c, fichier);
        QVERIFY(!cr.reussi());
        QVERIFY2(cr.message.startsWith(u"Importation non réussie\r\n"_qs), qPrintable(cr.message));
        QVERIFY2(cr.message.contains(raison), qPrintable(cr.message));
        // Le document en place n'a pas bougé.
        const Compet avant = DocumentEnPlace();
        QCOMPARE(NomsDesEleves(c), NomsDesEleves(avant));
        QCOMPARE(c.Code, u"CODE0"_qs);
        // The mark set on student 1 in `DocumentEnPlace` must survive a refused import.
        QCOMPARE(c.Eleves[1].Maitrise[1], Oui);
    }

    // 2000 students of the year plus one of 2024/2025: the import is expected to reach `MaxEleves`
    // without being refused, and class 6C must not appear.
    void limite()
    {
        QList<LigneGep> lignes;
        for (int k = 0; k < 2000; ++k)
            lignes << LigneEleve(k < 1000 ? "6A" : "6B", "NOM" + QByteArray::number(k));
        lignes << LigneEleve("6C", "ANCIEN", "20240901", "20250704");
        EcrireTableGep(chemin(u"limite.dbf"_qs), lignes);
        Compet c = DocumentEnPlace();
        QVERIFY(ImporterGep(c, chemin(u"limite.dbf"_qs)));
        QCOMPARE(c.NbEleves, MaxEleves);
        QCOMPARE(ListeClasses(c), (QStringList{u"6A"_qs, u"6B"_qs}));
    }

    void lignesEffacees()
    {
        // Une ligne effacée n'est plus dans la table : ni son élève ni son code.
        QList<LigneGep> lignes = {LigneEleve("6A", "EFFACE"), LigneEleve("5B", "NOEL"), LigneEleve("6A", "EFFACE2"),
                                  LigneEleve("6A", "DURAND")};
        lignes[0].effacee = true;
        lignes[0].code = "EFFACE";
        lignes[1].code = "0750002B";
        lignes[2].effacee = true;
        EcrireTableGep(chemin(u"effacees.dbf"_qs), lignes);
        Compet c = DocumentEnPlace();
        QVERIFY(ImporterGep(c, chemin(u"effacees.dbf"_qs)));
        QCOMPARE(NomsDesEleves(c), (QStringList{u"5B:NOEL"_qs, u"6A:DURAND"_qs}));
        QCOMPARE(c.Code, u"0750002B"_qs);
    }

    // On a case-sensitive file system the two names are two distinct files.
    void fichierChoisi()
    {
        // Deux tables qui ne diffèrent que par la casse de l'extension : c'est
        // celle qu'on a choisie qui est lue.
        QTemporaryDir dossier;
        // A directory of its own, apart from `dossier_`, which holds other tables named F_ELE.
        const QString majuscules = QDir(dossier.path()).filePath(u"F_ELE.DBF"_qs);
        const QString minuscules = QDir(dossier.path()).filePath(u"F_ELE.dbf"_qs);
        EcrireTableGep(majuscules, {LigneEleve("6A", "MAJUSCULES")});
        EcrireTableGep(minuscules, {LigneEleve("6A", "MINUSCULES")});
        for (const QString &choisi : {majuscules, minuscules}) {
            Compet c = DocumentEnPlace();
            QVERIFY(ImporterGep(c, choisi));
            QCOMPARE(c.Eleves[1].Nom, choisi == majuscules ? u"MAJUSCULES"_qs : u"MINUSCULES"_qs);
        }
    }

    void lireDate_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QDate>("date");
        // `LireDateGep` reads both "aaaammjj" and "jj/mm/aaaa"; an impossible date, all zeros or
        // an empty string give no date.
        QTest::newRow("dBase") << u"20260901"_qs << QDate(2026, 9, 1);
        QTest::newRow("texte") << u"01/09/2026"_qs << QDate(2026, 9, 1);
        QTest::newRow("dBase impossible") << u"20260231"_qs << QDate();
        QTest::newRow("dBase vide") << u"00000000"_qs << QDate();
        QTest::newRow("vide") << QString() << QDate();
    }

    void lireDate()
    {
        QFETCH(QString, texte);
        QFETCH(QDate, date);
        // `value_or` turns a missing date into an invalid `QDate` so that it compares equal to the
        // rows that expect no date.
        QCOMPARE(LireDateGep(texte).value_or(QDate()), date);
    }
};

TESSERA_TEST_MAIN_CORE(TestImportGep)
#include "test_importgep.moc"
