// Ce qu'est un fichier ouvert par « Ouvrir... » : jugé sur ses premiers
// octets, puis sur son extension, jamais sur le filtre de la boîte.

#include "environnement.h"
#include "model/naturefichier.h"
#include "outils.h"

#include <QtTest>

#include <shapefil.h>

namespace {

// Une table dBase d'une ligne, écrite par shapelib ; ses octets.
QByteArray TableDBase(const QTemporaryDir &dossier)
{
    // A one-row table with two string fields is written with shapelib into the temporary directory
    // and then read back as raw bytes.
    const QString chemin = QDir(dossier.path()).filePath(u"F_ELE.dbf"_qs);
    DBFHandle h = DBFCreate(QFile::encodeName(chemin).constData());
    // Creation failure aborts, since every dBase row depends on these bytes.
    if (!h)
        qFatal("table impossible à créer");
    DBFAddField(h, "DIVCOD", FTString, 10, 0);
    DBFAddField(h, "ELENOM", FTString, 30, 0);
    DBFWriteStringAttribute(h, 0, 0, "3A");
    DBFWriteStringAttribute(h, 0, 1, "DURAND");
    DBFClose(h);
    return LireFichierTest(chemin);
}

// Une ligne de fichier global de n compétences.
QByteArray LigneGlobale(int n, char sep = ';')
{
    // Fields are the header data, class, name, first name, birth date and the competence count
    // with a leading space, then four values per competence and four trailing fields; for n = 2
    // that makes 10 + 8 + 4 = 22 fields.
    QByteArrayList valeurs = {"Collège", "0750001A", "Paris", "2026/2027", "15/01/2027",
                              "3A", "DURAND", "Jeanne", "01/01/2013", " " + QByteArray::number(n)};
    for (int j = 1; j <= n; ++j)
        valeurs << "C" + QByteArray::number(j) << "Oui" << "05/10/26" << "";
    valeurs << "M. Prof" << "Techno" << "Mme Principale" << "";
    // Fields are joined with the chosen separator, and the record ends in CRLF.
    return valeurs.join(sep) + "\r\n";
}

QByteArray Utf16(const QString &texte)
{
    // The output starts with the UTF-16 little-endian byte-order mark, and each code unit is then
    // written low byte first.
    QByteArray octets = "\xFF\xFE";
    for (QChar ch : texte) {
        octets += char(ch.unicode() & 0xFF);
        octets += char(ch.unicode() >> 8);
    }
    return octets;
}

} // namespace

class TestNatureFichier : public QObject
{
    Q_OBJECT

    QTemporaryDir dossier_;

private slots:
    void reconnaitre_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QByteArray>("debut");
        QTest::addColumn<NatureFichier>("nature");
        // The table is built once and reused by every dBase row, whole or truncated.
        const QByteArray table = TableDBase(dossier_);
        const QByteArray liste = "3A;DURAND;Jeanne;01/01/2013\r\n3B;NOEL;Paul;02/02/2013\r\n";
        const QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n<BEE_ELEVES>";

        // Le contenu l'emporte sur l'extension.
        QTest::newRow("table dBase .DBF") << u"DBF"_qs << table << NatureFichier::Gep;
        QTest::newRow("table dBase .b2i") << u"b2i"_qs << table << NatureFichier::Gep;
        QTest::newRow("table dBase sans extension") << QString() << table << NatureFichier::Gep;
        // Only the first 32 bytes are kept, so the header alone must be enough for recognition.
        QTest::newRow("en-tête dBase seul") << u"dbf"_qs << table.first(32) << NatureFichier::Gep;
        QTest::newRow("zip") << u"zip"_qs << QByteArray("PK\x03\x04\x14\x00") << NatureFichier::ExportSiecle;
        QTest::newRow("zip .csv") << u"csv"_qs << QByteArray("PK\x03\x04\x14\x00") << NatureFichier::ExportSiecle;
        QTest::newRow("zip vide") << u"zip"_qs << QByteArray("PK\x05\x06") << NatureFichier::ExportSiecle;
        QTest::newRow("déclaration XML .b2i") << u"b2i"_qs << xml << NatureFichier::ExportSiecle;
        QTest::newRow("XML avec BOM") << u"xml"_qs << "\xEF\xBB\xBF" + xml << NatureFichier::ExportSiecle;
        QTest::newRow("XML en UTF-16") << u"xml"_qs << Utf16(u"<?xml version=\"1.0\"?><BEE_ELEVES/>"_qs)
                                      << NatureFichier::ExportSiecle;
        QTest::newRow("balise sans déclaration .txt") << u"txt"_qs << QByteArray("\r\n  <BEE_ELEVES>")
                                                     << NatureFichier::ExportSiecle;
        // A first line naming the referential file precedes one record; the content wins even
        // under .csv.
        QTest::newRow("fichier global") << u"b2i"_qs << "RudoZ2u.txt\r\n" + LigneGlobale(3) << NatureFichier::Global;
        QTest::newRow("fichier global .csv") << u"csv"_qs << "RudoZ2u.txt\r\n" + LigneGlobale(3)
                                            << NatureFichier::Global;
        // Without that first line, a single record of 45 competences still counts as a global
        // file.
        QTest::newRow("fichier-élève .TXT") << u"TXT"_qs << LigneGlobale(45) << NatureFichier::Global;
        QTest::newRow("sans compétence") << u"txt"_qs << LigneGlobale(0) << NatureFichier::Global;
        QTest::newRow("à tabulations") << u"txt"_qs << LigneGlobale(2, '\t') << NatureFichier::Global;
        // Quoting one field, as a spreadsheet might, must not stop recognition.
        QTest::newRow("repris par un tableur")
            << u"csv"_qs << QByteArray(LigneGlobale(1)).replace(";C1;", ";\"C1\";") << NatureFichier::Global;

        // Sinon, l'extension.
        QTest::newRow("liste .csv") << u"csv"_qs << liste << NatureFichier::Liste;
        QTest::newRow("liste .CSV") << u"CSV"_qs << liste << NatureFichier::Liste;
        QTest::newRow("liste à intitulés") << u"csv"_qs << "Classe;Nom;Prénom;Né(e) le\r\n" + liste
                                          << NatureFichier::Liste;
        QTest::newRow("liste en UTF-16") << u"txt"_qs << Utf16(u"3A\tDURAND\tJeanne\t01/01/2013\r\n"_qs)
                                        << NatureFichier::Liste;
        // Des tabulations en tête ne font pas un en-tête dBase.
        QTest::newRow("liste qui commence par 1 et trois tabulations")
            << u"txt"_qs << "1\t\t\tDURAND\tJeanne\t01/01/2013\r\n" + liste << NatureFichier::Liste;
        // A plain list under .b2i gives Global, matching the "b2i" extension passed in
        // reconnaitre.
        QTest::newRow("liste .b2i") << u"b2i"_qs << liste << NatureFichier::Global;
        // With no bytes at all, only the extension decides: b2i gives Global, xml gives
        // ExportSiecle, and an unknown one gives Inconnue.
        QTest::newRow("fichier global vide") << u"b2i"_qs << QByteArray() << NatureFichier::Global;
        // One byte that matches nothing falls back to the DBF extension.
        QTest::newRow("table abîmée") << u"DBF"_qs << QByteArray("x") << NatureFichier::Gep;
        QTest::newRow("export .xml vide") << u"xml"_qs << QByteArray() << NatureFichier::ExportSiecle;
        QTest::newRow("autre") << u"pdf"_qs << QByteArray("%PDF-1.4\n") << NatureFichier::Inconnue;
        QTest::newRow("autre, vide") << u"ods"_qs << QByteArray() << NatureFichier::Inconnue;
    }

    void reconnaitre()
    {
        QFETCH(QString, extension);
        QFETCH(QByteArray, debut);
        // The third argument is the same "b2i" extension used in duDisque.
        QTEST(ReconnaitreFichier(extension, debut, u"b2i"), "nature");
    }

    // Sur le disque : les premiers octets lus, l'extension du nom.
    void duDisque()
    {
        const QByteArray table = TableDBase(dossier_);
        // The same table bytes give Gep whether the file is named .DBF or .b2i.
        QCOMPARE(NatureDuFichier(EcrireFichierTest(dossier_, u"F_ELE.DBF"_qs, table), u"b2i"), NatureFichier::Gep);
        QCOMPARE(NatureDuFichier(EcrireFichierTest(dossier_, u"classes.b2i"_qs, table), u"b2i"), NatureFichier::Gep);
        // A missing file is judged on its extension alone, so .csv gives Liste.
        QCOMPARE(NatureDuFichier(QDir(dossier_.path()).filePath(u"absent.csv"_qs), u"b2i"), NatureFichier::Liste);
        // A directory path gives Inconnue.
        QCOMPARE(NatureDuFichier(dossier_.path(), u"b2i"), NatureFichier::Inconnue);
    }
};

TESSERA_TEST_MAIN_CORE(TestNatureFichier)
#include "test_naturefichier.moc"
