// Importation de l'export XML de la base élèves (ElevesSansAdresses.xml, seul
// ou dans son .zip) : fixtures écrites ici, archives par l'écrivain de libzip.

#include "environnement.h"
#include "model/document.h"
#include "model/encodage.h"
#include "model/importsiecle.h"
#include "outils.h"

#include <QtTest>

#include <zip.h>

#include <utility>

namespace {

// Lit l'export et, lu, le met en place dans le document.
bool LireXml(Compet &c, QByteArrayView xml, const QString &nom, QDate jour)
{
    Importation importation = LireXmlSiecle(xml, nom, jour);
    if (!importation.compteRendu)
        return false;
    AppliquerImportation(c, std::move(importation));
    return true;
}

// Le jour de l'importation dans tous les tests.
const QDate Jour(2027, 3, 15);

struct EleveXml
{
    QString id;
    QString famille;
    QString prenom;
    QString naissance;
    QStringList structures;  // « D:3A » (division), « G:LATIN » (groupe)
    QString sortie;
    QString usage;
};

// Les élèves de l'export : un parti le mois dernier, un dans « Inactifs », un
// dans un groupe seulement, un avec un nom d'usage ; la 3A a ses élèves loin
// les uns des autres dans le fichier ; des lettres propres au latin-9 (Œ, Š).
QList<EleveXml> ElevesDeLExport()
{
    return {
        {u"101"_qs, u"DURAND"_qs, u"Jeanne"_qs, u"01/01/2013"_qs, {u"D:3A"_qs, u"G:LATIN"_qs}, {}, {}},
        {u"102"_qs, u"MARTIN"_qs, u"Paul"_qs, u"02/02/2013"_qs, {u"D:3B"_qs}, {}, u"DUPONT-MARTIN"_qs},
        {u"103"_qs, u"PARTI"_qs, u"Léa"_qs, u"03/03/2013"_qs, {u"D:3A"_qs}, u"15/02/2027"_qs, {}},
        {u"104"_qs, u"INACTIF"_qs, u"Tom"_qs, u"04/04/2013"_qs, {u"D:Inactifs"_qs}, {}, {}},
        {u"105"_qs, u"ŒUVRARD"_qs, u"Zoé"_qs, u"5/3/2013"_qs, {u"G:LATIN"_qs, u"D:3B"_qs}, {}, {}},
        {u"106"_qs, u"GROUPE"_qs, u"Seul"_qs, u"06/06/2013"_qs, {u"G:LATIN"_qs}, {}, {}},
        // Part à la fin du mois, part aujourd'hui : encore là.
        {u"107"_qs, u"ABEL"_qs, u"Ève"_qs, u"07/07/2013"_qs, {u"D:3A"_qs}, u"31/03/2027"_qs, {}},
        {u"108"_qs, u"ŠKODA"_qs, u"Ivan"_qs, u"08/08/2013"_qs, {u"D:3A10"_qs}, u"15/03/2027"_qs, {}},
        {u"109"_qs, u"BRUN"_qs, u"Noé"_qs, u"09/09/2013"_qs, {u"D:3A2"_qs}, {}, {}},
    };
}

// Ce que le document doit contenir, dans son ordre : par classe (3A2 avant
// 3A10), puis par nom.
const QStringList Attendus = {
    u"3A|ABEL|Ève|07/07/2013"_qs,          u"3A|DURAND|Jeanne|01/01/2013"_qs,
    u"3A2|BRUN|Noé|09/09/2013"_qs,         u"3A10|ŠKODA|Ivan|08/08/2013"_qs,
    u"3B|DUPONT-MARTIN|Paul|02/02/2013"_qs, u"3B|ŒUVRARD|Zoé|05/03/2013"_qs,
};

struct FormeExport
{
    QString encodage = u"ISO-8859-15"_qs;  // vide : pas de déclaration d'encodage
    bool structuresDAbord = false;
    bool ancienNom = false;  // « NOM » au lieu de « NOM_DE_FAMILLE »
    QString annee = u"2026"_qs;
};

QString Echappe(const QString &texte)
{
    return texte.toHtmlEscaped();
}

QString TexteExport(const QList<EleveXml> &eleves, const FormeExport &forme = {})
{
    QString tEleves = u"    <ELEVES>\n"_qs;
    QString tStructures = u"    <STRUCTURES>\n"_qs;
    for (const EleveXml &e : eleves) {
        const QString nom = forme.ancienNom ? u"NOM"_qs : u"NOM_DE_FAMILLE"_qs;
        tEleves += u"      <ELEVE ELEVE_ID=\"%1\" ELENOET=\"9%1\">\n"_qs.arg(e.id)
            + u"        <ID_NATIONAL>0123456789A</ID_NATIONAL>\n"_qs
            + u"        <%1>%2</%1>\n"_qs.arg(nom, Echappe(e.famille))
            + u"        <NOM_USAGE>%1</NOM_USAGE>\n"_qs.arg(Echappe(e.usage))
            + u"        <PRENOM>%1</PRENOM>\n        <PRENOM2/>\n"_qs.arg(Echappe(e.prenom))
            + u"        <DATE_NAISS>%1</DATE_NAISS>\n"_qs.arg(e.naissance)
            + u"        <SCOLARITE_AN_DERNIER><CODE_STRUCTURE>4Z</CODE_STRUCTURE></SCOLARITE_AN_DERNIER>\n"_qs
            + u"        <DATE_SORTIE>%1</DATE_SORTIE>\n      </ELEVE>\n"_qs.arg(e.sortie);
        tStructures += u"      <STRUCTURES_ELEVE ELEVE_ID=\"%1\" ELENOET=\"9%1\">\n"_qs.arg(e.id);
        for (const QString &s : e.structures)
            tStructures += u"        <STRUCTURE>\n          <CODE_STRUCTURE>%1</CODE_STRUCTURE>\n"
                           "          <TYPE_STRUCTURE>%2</TYPE_STRUCTURE>\n        </STRUCTURE>\n"_qs.arg(
                               Echappe(s.mid(2)), s.left(1));
        tStructures += u"      </STRUCTURES_ELEVE>\n"_qs;
    }
    tEleves += u"    </ELEVES>\n"_qs;
    tStructures += u"    </STRUCTURES>\n"_qs;
    const QString declaration = forme.encodage.isEmpty()
        ? u"<?xml version=\"1.0\"?>\n"_qs
        : u"<?xml version=\"1.0\" encoding=\"%1\"?>\n"_qs.arg(forme.encodage);
    return declaration + u"<BEE_ELEVES VERSION=\"3.6\">\n  <PARAMETRES>\n    <UAJ>0750001A</UAJ>\n"
                         "    <ANNEE_SCOLAIRE>%1</ANNEE_SCOLAIRE>\n    <DATE_EXPORT>01/03/2027</DATE_EXPORT>\n"
                         "  </PARAMETRES>\n  <DONNEES>\n"_qs.arg(Echappe(forme.annee))
        + (forme.structuresDAbord ? tStructures + tEleves : tEleves + tStructures)
        + u"  </DONNEES>\n</BEE_ELEVES>\n"_qs;
}

// ISO-8859-15 : le Latin-1 dont huit places portent € Š š Ž ž Œ œ Ÿ.
QByteArray Latin9(const QString &texte)
{
    const QHash<char16_t, char> speciaux = {{0x20AC, '\xA4'}, {0x0160, '\xA6'}, {0x0161, '\xA8'},
                                            {0x017D, '\xB4'}, {0x017E, '\xB8'}, {0x0152, '\xBC'},
                                            {0x0153, '\xBD'}, {0x0178, '\xBE'}};
    QByteArray octets;
    for (QChar ch : texte) {
        if (speciaux.contains(ch.unicode()))
            octets += speciaux.value(ch.unicode());
        else if (ch.unicode() < 0x100)
            octets += char(ch.unicode());
        else
            qFatal("caractère hors du latin-9");
    }
    return octets;
}

QByteArray ExportLatin9(const QList<EleveXml> &eleves, const FormeExport &forme = {})
{
    return Latin9(TexteExport(eleves, forme));
}

// Une archive .zip écrite par libzip : ses entrées dans l'ordre donné ; un nom
// finissant par « / » est un dossier. Avec un mot de passe, les fichiers sont
// chiffrés (vide si libzip ne sait pas chiffrer).
QByteArray Archive(const QList<std::pair<QString, QByteArray>> &entrees, const char *motDePasse = nullptr)
{
    QTemporaryDir dossier;
    const QString chemin = QDir(dossier.path()).filePath(u"archive.zip"_qs);
    int erreur = 0;
    zip_t *a = zip_open(QFile::encodeName(chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erreur);
    if (!a)
        qFatal("archive impossible à créer");
    for (const auto &[nom, octets] : entrees) {
        if (nom.endsWith(u'/')) {
            zip_dir_add(a, nom.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        zip_source_t *source = zip_source_buffer(a, octets.constData(), zip_uint64_t(octets.size()), 0);
        const zip_int64_t k = zip_file_add(a, nom.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (k < 0)
            qFatal("entrée impossible à ajouter");
        if (motDePasse && zip_file_set_encryption(a, zip_uint64_t(k), ZIP_EM_AES_256, motDePasse) != 0) {
            zip_discard(a);
            return QByteArray();
        }
    }
    if (zip_close(a) != 0)
        qFatal("archive impossible à écrire");
    return LireFichierTest(chemin);
}

QByteArray ZipExport(const QByteArray &xml)
{
    return Archive({{u"ElevesSansAdresses.xml"_qs, xml}});
}

QStringList Lignes(const Compet &c)
{
    QStringList lignes;
    for (const Eleve &e : c.Eleves)
        lignes << QStringList{e.Classe, e.Nom, e.Prenom, e.DateNaissance}.join(u'|');
    return lignes;
}

// n élèves de 3A, d'identifiants 1..n.
QList<EleveXml> Nombreux(int n)
{
    QList<EleveXml> eleves;
    for (int k = 1; k <= n; ++k)
        eleves.append({QString::number(k), u"NOM%1"_qs.arg(k), u"Prénom"_qs, u"01/01/2013"_qs, {u"D:3A"_qs}, {}, {}});
    return eleves;
}

} // namespace

class TestImportSiecle : public QObject
{
    Q_OBJECT

    QTemporaryDir dossier_;

    // Un document déjà là, que les refus ne doivent pas toucher.
    static Compet DocumentEnPlace()
    {
        Compet c;
        c.NbCompet = 3;
        c.College = u"Collège Jean Moulin"_qs;
        c.Code = u"0999999Z"_qs;
        c.AnneeScolaire = u"2025/2026"_qs;
        CreerDocumentDemo(c);
        c.Eleves[1].Acquis.poser(1, Oui);
        return c;
    }

private slots:
    void decodeurs()
    {
        QCOMPARE(DecoderIso885915("\xA4\xA6\xA8\xB4\xB8\xBC\xBD\xBE \xE9\xC7\xFF"), u"€ŠšŽžŒœŸ éÇÿ"_qs);
        QCOMPARE(DecoderSelonNom("\xBC\x75vre", u"latin-9"), u"Œuvre"_qs);
        QCOMPARE(DecoderSelonNom("\xBC\x75vre", u"ISO_8859-15"), u"Œuvre"_qs);
        // Un export qui se dit Latin-1 vient de Windows : 0x80 y est l'euro.
        QCOMPARE(DecoderSelonNom("\x80\xE9", u"ISO-8859-1"), u"€é"_qs);
        QCOMPARE(DecoderSelonNom("\xC3\xA9t\xC3\xA9", u"utf-8"), u"été"_qs);
        // De l'UTF-8 mal formé se lit en Windows-1252 plutôt qu'en losanges.
        QCOMPARE(DecoderSelonNom("\xE9t\xE9", u"UTF-8"), u"été"_qs);
        QVERIFY(!DecoderSelonNom("abc", u"EBCDIC-FR"));
        QVERIFY(!DecoderSelonNom("abc", u""));
    }

    // Coupé n'importe où, un texte se décode comme d'un seul morceau : un
    // caractère à cheval sur deux morceaux attend le suivant.
    void decodeurProgressif_data()
    {
        using Forme = DecodeurProgressif::Forme;
        QTest::addColumn<int>("forme");
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("texte");
        const QString texte = u"Œuvre d'Élodie 😀 €"_qs;
        QTest::newRow("UTF-8") << int(Forme::Utf8) << texte.toUtf8() << texte;
        QByteArray le, be;
        for (QChar ch : texte) {
            le += char(ch.unicode() & 0xFF);
            le += char(ch.unicode() >> 8);
            be += char(ch.unicode() >> 8);
            be += char(ch.unicode() & 0xFF);
        }
        QTest::newRow("UTF-16 LE") << int(Forme::Utf16Le) << le << texte;
        QTest::newRow("UTF-16 BE") << int(Forme::Utf16Be) << be << texte;
        QTest::newRow("ISO-8859-15") << int(Forme::Iso885915) << QByteArray("\xBCuvre \xA4") << u"Œuvre €"_qs;
        QTest::newRow("Windows-1252") << int(Forme::Windows1252) << QByteArray("\x8Cuvre \x80") << u"Œuvre €"_qs;
    }

    void decodeurProgressif()
    {
        QFETCH(int, forme);
        QFETCH(QByteArray, octets);
        QFETCH(QString, texte);
        for (qsizetype coupure = 0; coupure <= octets.size(); ++coupure) {
            DecodeurProgressif d{DecodeurProgressif::Forme(forme)};
            QString lu = d.decoder(QByteArrayView(octets).first(coupure));
            lu += d.decoder(QByteArrayView(octets).sliced(coupure));
            lu += d.finir();
            QCOMPARE(lu, texte);
            QVERIFY(!d.malForme());
        }
        // De l'UTF-8 mal formé est signalé, même coupé entre deux morceaux.
        DecodeurProgressif d(DecodeurProgressif::Forme::Utf8);
        d.decoder("abc\xC3");
        QVERIFY(!d.malForme());
        d.decoder("t\xE9");
        QVERIFY(d.malForme());
    }

    void importer_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("octets");
        const QList<EleveXml> eleves = ElevesDeLExport();
        QTest::newRow("zip ISO-8859-15") << u"ElevesSansAdresses.zip"_qs << ZipExport(ExportLatin9(eleves));
        QTest::newRow("extension en capitales") << u"EXPORT.ZIP"_qs << ZipExport(ExportLatin9(eleves));
        QTest::newRow("zip avec son dossier")
            << u"export.zip"_qs
            << Archive({{u"export/"_qs, {}}, {u"export/ElevesSansAdresses.xml"_qs, ExportLatin9(eleves)}});
        QTest::newRow("xml ISO-8859-15") << u"ElevesSansAdresses.xml"_qs << ExportLatin9(eleves);
        QTest::newRow("structures avant les élèves")
            << u"ElevesSansAdresses.xml"_qs << ExportLatin9(eleves, {.structuresDAbord = true});
        QTest::newRow("ancien champ NOM") << u"ElevesSansAdresses.xml"_qs << ExportLatin9(eleves, {.ancienNom = true});
        QTest::newRow("UTF-8 sans déclaration d'encodage")
            << u"e.XML"_qs << TexteExport(eleves, {.encodage = QString()}).toUtf8();
        QTest::newRow("UTF-8 avec BOM")
            << u"e.xml"_qs << "\xEF\xBB\xBF" + TexteExport(eleves, {.encodage = u"UTF-8"_qs}).toUtf8();
        // La déclaration dit Latin-1 et les octets sont du Windows-1252 (Œ en 0x8C).
        QByteArray windows = EncoderTexte(TexteExport(eleves, {.encodage = u"ISO-8859-1"_qs}));
        QTest::newRow("Windows-1252 déclaré Latin-1") << u"e.xml"_qs << windows;
    }

    void importer()
    {
        QFETCH(QString, nom);
        QFETCH(QByteArray, octets);
        Compet c = DocumentEnPlace();
        const CompteRendu cr = ImporterSiecle(c, EcrireFichierTest(dossier_, nom, octets), Jour);
        QVERIFY2(cr.reussi(), qPrintable(cr.message));
        QVERIFY2(cr.message.isEmpty(), qPrintable(cr.message));
        QCOMPARE(Lignes(c), Attendus);
        QCOMPARE(c.NbEleves, int(Attendus.size()));
        // Un document sans résultat ; l'établissement et l'année viennent de l'export.
        QVERIFY(c.Eleves[1].Acquis[1].isEmpty());
        QCOMPARE(c.Code, u"0750001A"_qs);
        QCOMPARE(c.AnneeScolaire, u"2026/2027"_qs);
        QCOMPARE(c.College, u"Collège Jean Moulin"_qs);
    }

    // L'année de l'export devient celle du document, écrite « aaaa/aaaa » ; une
    // année qui ne se relirait pas laisse celle du document.
    void anneeScolaire_data()
    {
        QTest::addColumn<QString>("annee");
        QTest::addColumn<QString>("attendue");
        QTest::newRow("début seul") << u"2026"_qs << u"2026/2027"_qs;
        QTest::newRow("année entière") << u"2026-2027"_qs << u"2026/2027"_qs;
        QTest::newRow("fin sur deux chiffres") << u"2026/27"_qs << u"2026/2027"_qs;
        QTest::newRow("absente") << QString() << u"2025/2026"_qs;
        QTest::newRow("illisible") << u"l'an prochain"_qs << u"2025/2026"_qs;
        // 366 s'écrirait « 366/367 », que rien ne relit comme une année.
        QTest::newRow("zéro en tête") << u"0366"_qs << u"2025/2026"_qs;
    }

    void anneeScolaire()
    {
        QFETCH(QString, annee);
        Compet c = DocumentEnPlace();
        QVERIFY(LireXml(c, ExportLatin9(ElevesDeLExport(), {.annee = annee}), u"e.xml"_qs, Jour));
        QTEST(c.AnneeScolaire, "attendue");
    }

    // Qui est parti avant le jour de l'importation n'est plus là ; la veille du
    // départ, si.
    void dateDeSortie()
    {
        const QByteArray xml = ExportLatin9(ElevesDeLExport());
        Compet c = DocumentEnPlace();
        QVERIFY(LireXml(c, xml, u"e.xml"_qs, QDate(2027, 2, 14)));
        QVERIFY(Lignes(c).contains(u"3A|PARTI|Léa|03/03/2013"_qs));
        QVERIFY(LireXml(c, xml, u"e.xml"_qs, QDate(2027, 4, 1)));
        QVERIFY(!Lignes(c).join(u' ').contains(u"ABEL"_qs));
        QVERIFY(!Lignes(c).join(u' ').contains(u"ŠKODA"_qs));
        // Une date de sortie illisible n'écarte personne.
        QList<EleveXml> eleves = ElevesDeLExport();
        eleves[2].sortie = u"bientôt"_qs;
        QVERIFY(LireXml(c, ExportLatin9(eleves), u"e.xml"_qs, Jour));
        QVERIFY(Lignes(c).contains(u"3A|PARTI|Léa|03/03/2013"_qs));
    }

    void limite()
    {
        // 2000 élèves et un parti : tout juste dans la limite.
        QList<EleveXml> eleves = Nombreux(2001);
        eleves.last().sortie = u"01/01/2027"_qs;
        Compet c = DocumentEnPlace();
        const CompteRendu cr = ImporterSiecle(c, EcrireFichierTest(dossier_, u"2000.zip"_qs, ZipExport(ExportLatin9(eleves))), Jour);
        QVERIFY2(cr.reussi(), qPrintable(cr.message));
        QCOMPARE(c.NbEleves, 2000);
        // Les noms se rangent par leurs nombres.
        QCOMPARE(c.Eleves[2].Nom, u"NOM2"_qs);
        QCOMPARE(c.Eleves[2000].Nom, u"NOM2000"_qs);
    }

    void refus_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("message");  // un morceau du message attendu
        const QByteArray xml = ExportLatin9(ElevesDeLExport());
        QTest::newRow("autre extension") << u"ElevesSansAdresses.txt"_qs << xml << u"(fichier .zip ou .xml)"_qs;
        QTest::newRow("pas du XML") << u"e.xml"_qs << QByteArray("Nom;Prénom\r\n") << u"pas un fichier XML"_qs;
        QTest::newRow("XML tronqué") << u"e.xml"_qs << xml.left(xml.size() * 2 / 3) << u"ne se lit plus"_qs;
        QTest::newRow("XML tronqué dans le zip") << u"e.zip"_qs << ZipExport(xml.left(xml.size() / 2)) << u"ne se lit plus"_qs;
        QTest::newRow("fichier vide") << u"e.xml"_qs << QByteArray() << u"vide"_qs;
        QTest::newRow("autre racine")
            << u"e.xml"_qs << QByteArray("<?xml version=\"1.0\"?><BEE_NOMENCLATURES/>") << u"ElevesSansAdresses.xml"_qs;
        QTest::newRow("encodage inconnu") << u"e.xml"_qs
                                          << ExportLatin9(ElevesDeLExport(), {.encodage = u"EBCDIC-FR"_qs})
                                          << u"« EBCDIC-FR »"_qs;
        QList<EleveXml> partis = ElevesDeLExport();
        for (EleveXml &e : partis)
            e.sortie = u"01/09/2026"_qs;
        QTest::newRow("tous partis") << u"e.xml"_qs << ExportLatin9(partis) << u"aucun élève"_qs;
        QTest::newRow("2001 élèves") << u"e.zip"_qs << ZipExport(ExportLatin9(Nombreux(2001))) << u"plus de 2000"_qs;
        QTest::newRow("pas une archive") << u"e.zip"_qs << QByteArray("PK\x03\x04 ce n'est pas une archive")
                                         << u"abîmée"_qs;
        QByteArray coupee = ZipExport(xml);
        coupee.chop(30);
        QTest::newRow("archive coupée") << u"e.zip"_qs << coupee << u"abîmée"_qs;
        QTest::newRow("deux fichiers")
            << u"e.zip"_qs << Archive({{u"ElevesSansAdresses.xml"_qs, xml}, {u"LISEZMOI.txt"_qs, "bonjour"}})
            << u"elle contient 2 fichiers"_qs;
        QTest::newRow("pas de XML") << u"e.zip"_qs << Archive({{u"LISEZMOI.txt"_qs, "bonjour"}})
                                    << u"elle contient « LISEZMOI.txt »"_qs;
        // Une archive piégée : 65 Mo de blancs se compressent en quelques ko.
        QByteArray bombe = xml;
        bombe.insert(bombe.indexOf("<DONNEES>"), QByteArray(65 * 1024 * 1024, ' '));
        QTest::newRow("archive piégée") << u"e.zip"_qs << ZipExport(bombe) << u"plus de 64 Mo"_qs;
        if (const QByteArray chiffree = Archive({{u"ElevesSansAdresses.xml"_qs, xml}}, "secret"); !chiffree.isEmpty())
            QTest::newRow("archive chiffrée") << u"e.zip"_qs << chiffree << u"mot de passe"_qs;
    }

    void refus()
    {
        QFETCH(QString, nom);
        QFETCH(QByteArray, octets);
        QFETCH(QString, message);
        Compet c = DocumentEnPlace();
        const QStringList avant = Lignes(c);
        const CompteRendu cr = ImporterSiecle(c, EcrireFichierTest(dossier_, nom, octets), Jour);
        QVERIFY(!cr.reussi());
        QVERIFY2(cr.message.contains(message), qPrintable(cr.message));
        // Rien n'a changé : ni les élèves, ni leurs résultats, ni l'en-tête.
        QCOMPARE(Lignes(c), avant);
        QCOMPARE(c.Eleves[1].Acquis[1], Oui);
        QCOMPARE(c.Code, u"0999999Z"_qs);
        QCOMPARE(c.AnneeScolaire, u"2025/2026"_qs);
    }

    // Les bornes arrêtent la lecture dès qu'elles sont franchies : ce qui suit
    // est abîmé, et n'est jamais lu.
    void bornes_data()
    {
        QTest::addColumn<QByteArray>("zip");
        QTest::addColumn<QString>("message");
        const QByteArray abime = "<<< abîmé";
        // Le 2001e élève d'une classe, que ses structures viennent avant ou après lui.
        for (const bool structuresDAbord : {false, true}) {
            QByteArray xml = ExportLatin9(Nombreux(2001), {.structuresDAbord = structuresDAbord});
            xml.insert(xml.lastIndexOf(structuresDAbord ? "</ELEVES>" : "</STRUCTURES>"), abime);
            QTest::newRow(structuresDAbord ? "2001e élève, structures d'abord" : "2001e élève")
                << ZipExport(xml) << u"plus de 2000 élèves"_qs;
        }
        // 10001 fiches d'élèves sans classe.
        QByteArray fiches = "<?xml version=\"1.0\"?><BEE_ELEVES><DONNEES><ELEVES>";
        for (int k = 1; k <= MaxFichesSiecle + 1; ++k)
            fiches += "<ELEVE ELEVE_ID=\"" + QByteArray::number(k) + "\"/>";
        QTest::newRow("fiches") << ZipExport(fiches + abime) << u"plus de 10000 fiches"_qs;
        // Un million d'éléments, sans fiche.
        QByteArray elements = "<?xml version=\"1.0\"?><BEE_ELEVES>";
        for (int k = 0; k < MaxElementsSiecle; ++k)
            elements += "<a/>";
        QTest::newRow("éléments") << ZipExport(elements + abime) << u"plus d'un million d'éléments"_qs;
        // Un prénom de deux millions de lettres : le lecteur XML le garderait en entier.
        QByteArray prenom = ExportLatin9(ElevesDeLExport());
        prenom.insert(prenom.indexOf("</PRENOM>"), QByteArray(2 * MaxJetonSiecle, 'a'));
        QTest::newRow("texte d'un seul tenant") << ZipExport(prenom) << u"d'un seul tenant"_qs;
    }

    void bornes()
    {
        QFETCH(QByteArray, zip);
        QFETCH(QString, message);
        const Importation importation = LireSiecle(EcrireFichierTest(dossier_, u"e.zip"_qs, zip), Jour);
        QVERIFY(!importation.compteRendu);
        QVERIFY2(importation.compteRendu.message.contains(message), qPrintable(importation.compteRendu.message));
        QVERIFY(importation.eleves.estVide());
    }

    // Des blancs par millions ne comptent pas (tant que l'archive reste sous
    // 64 Mo décompressés) ; de l'UTF-8 annoncé qui ne l'est qu'au-delà du premier
    // morceau se relit en Windows-1252 ; un caractère UTF-8 à cheval sur deux
    // morceaux reste entier.
    void lectureParMorceaux()
    {
        QByteArray blancs = ExportLatin9(ElevesDeLExport());
        blancs.insert(blancs.indexOf("<DONNEES>"), QByteArray(3 * MaxJetonSiecle, ' '));
        blancs.insert(blancs.indexOf("</PRENOM>"), QByteArray(3 * MaxJetonSiecle, '\n'));
        Compet c = DocumentEnPlace();
        QCOMPARE(ImporterSiecle(c, EcrireFichierTest(dossier_, u"blancs.zip"_qs, ZipExport(blancs)), Jour).message,
                 QString());
        QCOMPARE(Lignes(c), Attendus);

        const QString texte = TexteExport(ElevesDeLExport(), {.encodage = u"UTF-8"_qs});
        const QByteArray commentaire = "<!-- " + QByteArray(100000, 'x') + " -->";
        // Windows-1252 : le « É » d'un commentaire, loin après le premier morceau.
        QByteArray windows = EncoderTexte(texte);
        windows.insert(windows.indexOf("<DONNEES>"), commentaire + "<!-- \xC9 -->");
        QVERIFY(ImporterSiecle(c, EcrireFichierTest(dossier_, u"w.xml"_qs, windows), Jour));
        QCOMPARE(Lignes(c), Attendus);
        // UTF-8 : le premier caractère accentué, ses deux octets de part et d'autre de 64 ko.
        QByteArray utf8 = texte.toUtf8();
        const qsizetype accent = std::find_if(utf8.cbegin(), utf8.cend(), [](char o) { return o & 0x80; }) - utf8.cbegin();
        QVERIFY(accent < 64 * 1024 - 1);
        utf8.insert(utf8.indexOf("<DONNEES>"), QByteArray(64 * 1024 - 1 - accent, ' '));
        QCOMPARE(utf8[64 * 1024 - 1], '\xC3');
        QVERIFY(ImporterSiecle(c, EcrireFichierTest(dossier_, u"u.xml"_qs, utf8), Jour));
        QCOMPARE(Lignes(c), Attendus);
    }

    void fichierAbsent()
    {
        Compet c = DocumentEnPlace();
        const CompteRendu cr = ImporterSiecle(c, QDir(dossier_.path()).filePath(u"absent.zip"_qs), Jour);
        QVERIFY(!cr.reussi());
        QVERIFY(cr.introuvable());
        QCOMPARE(c.NbEleves, 9);
    }
};

TESSERA_TEST_MAIN_CORE(TestImportSiecle)
#include "test_importsiecle.moc"
