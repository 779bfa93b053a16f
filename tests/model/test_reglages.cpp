/*
 * Exercises the settings layer: LireReglages and EcrireReglages carry a Compet to and from the
 * store that MagasinReglages designates, and the password is kept as a salted hash made by
 * EmpreinteMotDePasse and checked by MotDePasseCorrect. LireFormatReglages and
 * EcrireFormatReglages turn INI bytes into a QSettings::SettingsMap and back. They are checked
 * against QSettings in both directions, on damaged files, and for a stable write-then-read cycle.
 * The init slot empties the store before each test, so no test sees values left by another. Tests
 * that need raw bytes write straight to the store's fileName. The two data-driven text tests share
 * one row set, TextesDifficiles.
 */
#include "environnement.h"
#include "model/formatreglages.h"
#include "model/reglages.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Les textes que QSettings lirait à sa façon (« @… »), et ceux que le format
// doit échapper ou entourer de guillemets.
void TextesDifficiles()
{
    // The one string column is shared by two data functions, so the same hard texts go through
    // both the full Compet round trip and the comparison with QSettings.
    QTest::addColumn<QString>("texte");
    // An opening "@Variant(" followed by a NUL and never closed: the reader must keep it as text
    // rather than try to decode a variant.
    QTest::newRow("@Variant abîmé") << u"@Variant("_qs + QChar(0);
    QTest::newRow("@Variant complet") << u"@Variant(\0\0\0\x7f\0\0\0)"_qs;
    QTest::newRow("@ByteArray") << u"@ByteArray(abc)"_qs;
    QTest::newRow("@Invalid") << u"@Invalid()"_qs;
    QTest::newRow("@String") << u"@String(x)"_qs;
    QTest::newRow("@Rect") << u"@Rect(1 2 3 4)"_qs;
    QTest::newRow("@DateTime") << u"@DateTime(x)"_qs;
    QTest::newRow("@@") << u"@@x"_qs;
    QTest::newRow("@ seul") << u"@"_qs;
    QTest::newRow("@ au milieu") << u"Collège @ Paris"_qs;
    QTest::newRow("virgule, point-virgule, égal") << u"Collège A, Paris; B = C"_qs;
    QTest::newRow("blancs au bord") << u"  bords  "_qs;
    QTest::newRow("insécable au bord") << u"\u00A0Lycée\u00A0"_qs;
    QTest::newRow("guillemets") << u"\"Les Tilleuls\""_qs;
    QTest::newRow("barre inverse") << u"C:\\Élèves\\"_qs;
    QTest::newRow("contrôles") << u"a\tb\nc\rd\u0001e\u007F"_qs;
    // A NUL directly followed by hex digits: the NUL's escape must end where it should, so that
    // "1f" reads back as two plain characters.
    QTest::newRow("nul puis chiffre hexa") << QString(u"a"_qs + QChar(0) + u"1f"_qs);
    QTest::newRow("accents et euro") << u"Œuvre Saint-Étienne €"_qs;
    QTest::newRow("commentaire") << u"; # non"_qs;
    QTest::newRow("crochet") << u"[Options]"_qs;
    QTest::newRow("hors du plan de base") << u"École \U0001F3EB"_qs;
    // A lone high surrogate with no low half; compatibleAvecQSettings skips this row because
    // QSettings cannot write it.
    QTest::newRow("demi-paire isolée") << QString(u"a"_qs + QChar(0xD800) + u"b"_qs);
    // A null QString must read back equal to an empty value in every field.
    QTest::newRow("vide") << QString();
}

} // namespace

class TestReglages : public QObject
{
    Q_OBJECT

    static QSettings magasin() { return MagasinReglages(); }

private slots:
    // Qt Test runs init before every test function; clearing here is what lets each test assume an
    // empty store.
    void init() { magasin().clear(); }

    void magasinVide()
    {
        Compet c;
        // Preset to a non-empty value, so that LireReglages on an empty store is shown to
        // overwrite fields with empty ones rather than leave them alone.
        c.College = u"ancien"_qs;
        LireReglages(c);
        QVERIFY(c.College.isEmpty());
        QVERIFY(c.MotDePasse.isEmpty());
        QVERIFY(c.NomFichier.isEmpty());
        QVERIFY(c.FichierCompet.isEmpty());
        // Le magasin de test n'est pas celui de l'utilisateur.
        QVERIFY(!magasin().fileName().startsWith(QDir::homePath() + u"/.config"_qs)
                || qEnvironmentVariable("HOME") != QDir::homePath());
    }

    void allerRetour()
    {
        Compet c;
        c.College = u"Collège Françoise Dolto"_qs;
        c.Code = u"0920001X"_qs;
        c.Ville = u"Nanterre"_qs;
        c.AnneeScolaire = u"2026/2027"_qs;
        c.FichierCompet = u"RudoZ2u.txt"_qs;
        c.ExtFichier = u"b2i"_qs;
        // An entry in NumCompet is needed for NomFichier to be written at all:
        // nomFichierSelonExtension leaves the old path in place when NumCompet is empty.
        c.NumCompet.ajouter(u"1"_qs);  // un référentiel lu
        c.NomFichier = u"/home/prof/b2i/classes.b2i"_qs;
        // Only the hash is ever put in c.MotDePasse; the plain "AbCd" never reaches the store.
        c.MotDePasse = EmpreinteMotDePasse(u"AbCd"_qs);
        c.ReglagesModifies = true;
        QVERIFY(EcrireReglages(c));
        // A successful write clears ReglagesModifies, so the caller knows nothing is left to save.
        QVERIFY(!c.ReglagesModifies);
        // EcrireReglages also stamps a "Version/Tessera" entry whose value begins with "Version ".
        QVERIFY(magasin().value(u"Version/Tessera"_qs).toString().startsWith(u"Version "_qs));

        Compet relu;
        LireReglages(relu);
        QCOMPARE(relu.College, c.College);
        QCOMPARE(relu.Code, c.Code);
        QCOMPARE(relu.Ville, c.Ville);
        QCOMPARE(relu.AnneeScolaire, c.AnneeScolaire);
        QCOMPARE(relu.FichierCompet, c.FichierCompet);
        QCOMPARE(relu.NomFichier, c.NomFichier);
        // The hash of "AbCd" accepts both "abcd" and "ABCD", so the check ignores case, while
        // "abce" differs by one letter and fails.
        QVERIFY(MotDePasseCorrect(relu.MotDePasse, u"abcd"_qs));
        QVERIFY(MotDePasseCorrect(relu.MotDePasse, u"ABCD"_qs));
        QVERIFY(!MotDePasseCorrect(relu.MotDePasse, u"abce"_qs));
    }

    void motDePasseJamaisEnClair()
    {
        const QString empreinte = EmpreinteMotDePasse(u"ejsm"_qs);
        QVERIFY(EstEmpreinte(empreinte));
        QVERIFY(!empreinte.contains(u"ejsm"_qs));
        // Salée : deux empreintes du même mot de passe diffèrent.
        QVERIFY(empreinte != EmpreinteMotDePasse(u"ejsm"_qs));
        // Neither a prefix nor an extension of the password matches.
        QVERIFY(!MotDePasseCorrect(empreinte, u"ejs"_qs));
        QVERIFY(!MotDePasseCorrect(empreinte, u"ejsmx"_qs));
        // An empty stored hash never accepts a password.
        QVERIFY(!MotDePasseCorrect(QString(), u"ejsm"_qs));
        // A hash whose iteration field, the second '$'-separated part, is "x" is rejected rather
        // than read as some default count.
        QVERIFY(!MotDePasseCorrect(u"pbkdf2-sha256$x$00$00"_qs, u"ejsm"_qs));
    }

    void ancienMotDePasseEnClair()
    {
        // A plain-text value under Options/ejsm, as a store written before hashing would hold it.
        magasin().setValue(u"Options/ejsm"_qs, u"AbCd"_qs);
        Compet c;
        // LireReglages accepts the plain value, and it then matches case-insensitively like a hash
        // would.
        LireReglages(c);
        QVERIFY(MotDePasseCorrect(c.MotDePasse, u"abcd"_qs));
        // Writing the settings back replaces the plain value with a hash of the same password.
        QVERIFY(EcrireReglages(c));
        const QString stocke = magasin().value(u"Options/ejsm"_qs).toString();
        QVERIFY(EstEmpreinte(stocke));
        QVERIFY(MotDePasseCorrect(stocke, u"ABCD"_qs));
    }

    void sessionEleveNeTouchePasAuMotDePasse()
    {
        const QString empreinte = EmpreinteMotDePasse(u"prof"_qs);
        magasin().setValue(u"Options/ejsm"_qs, empreinte);
        Compet c;
        // With SessionEleve set, EcrireReglages must leave Options/ejsm exactly as stored, even
        // though c.MotDePasse holds a different hash.
        c.SessionEleve = true;
        c.MotDePasse = EmpreinteMotDePasse(u"autr"_qs);
        QVERIFY(EcrireReglages(c));
        QCOMPARE(magasin().value(u"Options/ejsm"_qs).toString(), empreinte);
    }

    void effacerMotDePasse()
    {
        Compet c;
        c.College = u"garde"_qs;
        c.MotDePasse = EmpreinteMotDePasse(u"prof"_qs);
        QVERIFY(EcrireReglages(c));
        // EffacerMotDePasse clears the hash both in memory and in the store, and the College key
        // written just before survives.
        EffacerMotDePasse(c);
        QVERIFY(c.MotDePasse.isEmpty());
        Compet relu;
        LireReglages(relu);
        QVERIFY(relu.MotDePasse.isEmpty());
        QCOMPARE(relu.College, u"garde"_qs);
    }

    // Tout texte enregistré se relit à l'identique, dans chacune des clés.
    void textesRelusALIdentique_data() { TextesDifficiles(); }
    void textesRelusALIdentique()
    {
        QFETCH(QString, texte);
        Compet c;
        c.College = texte;
        c.Code = texte;
        c.Ville = texte;
        c.AnneeScolaire = texte;
        c.FichierCompet = texte;
        // NumCompet gets one entry so that NomFichier is written; the other fields carry the row's
        // text unchanged.
        c.NumCompet.ajouter(u"1"_qs);
        c.NomFichier = texte + u".b2i"_qs;
        // Setting SessionEleve keeps the password path out of this test, so only the text fields
        // are under test.
        c.SessionEleve = true;  // le mot de passe n'est pas en jeu ici
        QVERIFY(EcrireReglages(c));
        Compet relu;
        LireReglages(relu);
        QCOMPARE(relu.College, texte);
        QCOMPARE(relu.Code, texte);
        QCOMPARE(relu.Ville, texte);
        QCOMPARE(relu.AnneeScolaire, texte);
        QCOMPARE(relu.FichierCompet, texte);
        QCOMPARE(relu.NomFichier, c.NomFichier);
    }

    // Un fichier abîmé se lit comme ce qu'il porte, et un enregistrement ne
    // change rien à ce qui a été lu.
    void fichierAbime_data()
    {
        // Each row pairs the raw bytes of a store file with the College value expected after
        // reading them.
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QString>("college");
        QFile trouvaille(QStringLiteral(TESSERA_FIXTURES_DIR "/fuzz/reglages_variant_abime.conf"));
        QVERIFY(trouvaille.open(QIODevice::ReadOnly));
        // A fixture file whose bytes must read to "@Variant(" plus a NUL, the same text as the
        // first row of TextesDifficiles.
        QTest::newRow("trouvaille du fuzzing") << trouvaille.readAll() << u"@Variant("_qs + QChar(0);
        // "\\0" in the file is an escaped NUL; the "@Variant(" prefix stays literal text rather
        // than being decoded.
        QTest::newRow("@Variant échappé") << QByteArray("[Options]\nCollege=@Variant(\\0\n") << u"@Variant("_qs + QChar(0);
        QTest::newRow("@ByteArray") << QByteArray("[Options]\nCollege=@ByteArray(abc)\n") << u"@ByteArray(abc)"_qs;
        QTest::newRow("@Invalid") << QByteArray("[Options]\nCollege=@Invalid()\n") << u"@Invalid()"_qs;
        // QSettings writes "@@" for a leading "@", so the reader turns it back into a single "@".
        QTest::newRow("@@ de QSettings") << QByteArray("[Options]\nCollege=@@Lycée\n") << u"@Lycée"_qs;
        // QSettings' "@String(…)" wrapper is removed, and the escaped \0 inside becomes a real
        // NUL.
        QTest::newRow("@String de QSettings") << QByteArray("[Options]\nCollege=@String(a\\0b)\n") << u"a"_qs + QChar(0) + u"b"_qs;
        QTest::newRow("liste sans guillemets") << QByteArray("[Options]\nCollege=Collège A, Paris\n") << u"Collège A, Paris"_qs;
        QTest::newRow("point-virgule") << QByteArray("[Options]\nCollege=A;B\n") << u"A;B"_qs;
        // CRLF line ends are accepted, and a quoted value keeps its comma instead of becoming a
        // list.
        QTest::newRow("guillemets de QSettings") << QByteArray("[Options]\r\nCollege=\"A, B\"\r\n") << u"A, B"_qs;
        // A broken section header after College must not lose the value read before it.
        QTest::newRow("section sans crochet fermant") << QByteArray("[Options]\nCollege=X\n[Options\\Code=e\n") << u"X"_qs;
        // The byte 0xE8 is not valid UTF-8 and is read as U+FFFD, the replacement character.
        QTest::newRow("octets hors UTF-8") << QByteArray("[Options]\nCollege=Coll\xE8ge\n") << u"Coll\uFFFDge"_qs;
    }
    void fichierAbime()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(QString, college);
        // The path is taken before clearing. Clearing, then removing the file, leaves only the
        // row's bytes on disk.
        const QString chemin = magasin().fileName();
        magasin().clear();
        QFile::remove(chemin);
        {
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenu);
        }
        Compet c;
        LireReglages(c);
        QCOMPARE(c.College, college);
        // Writing what was read and reading again must give the same College and Code; saving does
        // not change what a damaged file produced.
        QVERIFY(EcrireReglages(c));
        Compet relu;
        LireReglages(relu);
        QCOMPARE(relu.College, college);
        QCOMPARE(relu.Code, c.Code);
    }

    // Les réglages d'une version précédente (écrits par QSettings) se
    // relisent tels quels, et les nôtres se relisent avec QSettings.
    void compatibleAvecQSettings_data() { TextesDifficiles(); }
    void compatibleAvecQSettings()
    {
        QFETCH(QString, texte);
        // QSettings cannot write a lone surrogate, so there is nothing to compare for that row.
        if (texte.contains(QChar(0xD800)))
            QSKIP("QSettings n'écrit pas une demi-paire isolée");
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(u"ini.conf"_qs);
        {
            // QSettings writes the file; the scope ends it so its content is synced before the raw
            // bytes are read.
            QSettings qt(chemin, QSettings::IniFormat);
            qt.setValue(u"Options/College"_qs, texte);
            // A key with no group and a non-ASCII character, written by QSettings into its general
            // section.
            qt.setValue(u"Cl\u00E9 seule"_qs, texte);
        }
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Our parser must read back exactly what QSettings wrote, for a grouped key and for an
        // ungrouped one.
        const QSettings::SettingsMap lu = LireFormatReglages(f.readAll());
        QCOMPARE(lu.value(u"Options/College"_qs).toString(), texte);
        QCOMPARE(lu.value(u"Cl\u00E9 seule"_qs).toString(), texte);

        // Texts with a NUL stop after the first half: QSettings reads a NUL back only from its
        // "@String(…)" form, so it cannot reread ours.
        if (texte.contains(QChar(0)))
            return;  // QSettings ne relit un caractère nul que sous sa forme « @String(…) »
        f.close();
        // The file is truncated and rewritten with our own format, then opened with QSettings to
        // show that it reads our output unchanged.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(EcrireFormatReglages(lu));
        f.close();
        QSettings qt(chemin, QSettings::IniFormat);
        QCOMPARE(qt.value(u"Options/College"_qs).toString(), texte);
        QCOMPARE(qt.value(u"Cl\u00E9 seule"_qs).toString(), texte);
    }

    // Ce que le format a lu, il l'écrit de façon à le relire à l'identique,
    // quelles que soient les clés.
    void formatStable_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QStringList>("cles");
        // The lambda returns empty bytes when the fixture cannot be opened; formatStable then
        // fails at its first check instead of testing nothing.
        auto fixture = [](const char *nom) {
            QFile f(QStringLiteral(TESSERA_FIXTURES_DIR "/fuzz/") + QLatin1StringView(nom));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QTest::newRow("trouvaille : section qui commence par une barre")
            << fixture("reglages_cle_commencant_par_une_barre.conf")
            << QStringList{u"[General/72Code"_qs, u"[General/AnneeScolaire"_qs, u"[General/ejsm"_qs};
        QTest::newRow("trouvaille : @Variant abîmé") << fixture("reglages_variant_abime.conf")
                                                     << QStringList{u"Options/College"_qs};
        QTest::newRow("trouvaille : groupe nommé General") << fixture("reglages_groupe_nomme_general.conf")
                                                            << QStringList{u"General/Code"_qs, u"e"_qs};
        // Three spellings of a General section give three distinct keys, as QSettings would read
        // them; only one of them is the general section, whose key has no group.
        QTest::newRow("groupes General, comme QSettings")
            << QByteArray("[general]\nk=v\n[%GENERAL]\nk=w\n[%25General]\nk=x\n")
            << QStringList{u"%General/k"_qs, u"GENERAL/k"_qs, u"k"_qs};
        // Leading, doubled and trailing slashes in the section, and the backslash in the key, act
        // as separators; the empty parts collapse into the single key x/y/k.
        QTest::newRow("barres en trop") << QByteArray("[/x//y/]\nk\\=v\n") << QStringList{u"x/y/k"_qs};
        QTest::newRow("section générale") << QByteArray("[General]\nk=v\n[Options]\nk=w\n")
                                          << QStringList{u"Options/k"_qs, u"k"_qs};
        // %XX escapes a Latin-1 character and %U followed by four hex digits escapes a UTF-16
        // unit, in both the section and the key.
        QTest::newRow("clés échappées") << QByteArray("[%C9cole]\nCl%E9%20%U0153=v\n")
                                        << QStringList{u"\u00C9cole/Cl\u00E9 \u0153"_qs};
    }
    void formatStable()
    {
        QFETCH(QByteArray, contenu);
        QVERIFY(!contenu.isEmpty());
        const QSettings::SettingsMap lu = LireFormatReglages(contenu);
        // QTEST compares the parsed keys, which come sorted from the map, with the row's "cles"
        // column.
        QTEST(lu.keys(), "cles");
        // A fixed point: writing the map and reading it again yields the very same map, whatever
        // keys the input held.
        QCOMPARE(LireFormatReglages(EcrireFormatReglages(lu)), lu);
    }

    void iterationsBornees()
    {
        // Une empreinte qui demande dix millions d'itérations est refusée sans
        // être calculée (17 s par essai sinon).
        const QString empreinte = EmpreinteMotDePasse(u"abcd"_qs);
        // The hash is '$'-separated and its second field holds the iteration count.
        QStringList parties = empreinte.split(u'$');
        parties[1] = u"10000000"_qs;
        QVERIFY(!MotDePasseCorrect(parties.join(u'$'), u"abcd"_qs));
        // The untouched hash still matches, so the refusal above comes from the iteration count
        // alone.
        QVERIFY(MotDePasseCorrect(empreinte, u"ABCD"_qs));
    }

    void nomFichierSelonExtension_data()
    {
        QTest::addColumn<QString>("nomFichier");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("stocke");
        const QString b2i = u"b2i"_qs;
        // The name is kept when its extension matches ExtFichier, and the upper-case row shows
        // that the match ignores case.
        QTest::newRow("fichier global") << u"/d/classes.b2i"_qs << b2i << u"/d/classes.b2i"_qs;
        QTest::newRow("extension en capitales") << u"/d/CLASSES.B2I"_qs << b2i << u"/d/CLASSES.B2I"_qs;
        // A CSV list or a DBF file is not a global file: an empty string is stored in place of the
        // name.
        QTest::newRow("liste csv") << u"/d/liste.csv"_qs << b2i << QString();
        QTest::newRow("GEP") << u"/d/F_ELE.DBF"_qs << b2i << QString();
        // Sans fichier attaché (dernier fichier illisible au lancement), le
        // chemin déjà gardé ne bouge pas.
        QTest::newRow("aucun fichier attaché") << QString() << b2i << u"/d/ancien.b2i"_qs;
        // Référentiel introuvable au lancement : son extension est inconnue.
        QTest::newRow("référentiel introuvable") << u"/d/techno.tec"_qs << u"b2i"_qs << u"/d/ancien.b2i"_qs;
    }

    void nomFichierSelonExtension()
    {
        QFETCH(QString, nomFichier);
        QFETCH(QString, extension);
        // An old path is stored first, so the rows that expect no change can tell it apart from a
        // new write.
        magasin().setValue(u"Options/NomFichier"_qs, u"/d/ancien.b2i"_qs);
        Compet c;
        c.ExtFichier = extension;
        c.NomFichier = nomFichier;
        // Only the "référentiel introuvable" row leaves NumCompet empty; the old path then stays
        // even though "techno.tec" differs from ExtFichier.
        if (QByteArray(QTest::currentDataTag()) != "référentiel introuvable")
            c.NumCompet.ajouter(u"1"_qs);
        QVERIFY(EcrireReglages(c));
        QTEST(magasin().value(u"Options/NomFichier"_qs).toString(), "stocke");
    }
};

TESSERA_TEST_MAIN_CORE(TestReglages)
#include "test_reglages.moc"
