/*
 * Tests the loading of referential text files. The tests cover the title, file and extension line
 * of [Options], livret lines from [Commentaire], blank lines and [Col2], how competence lines
 * split on ';' or tabs, encodings, size and count limits, level declarations hidden in remark
 * lines, and how domains are grouped. Most tests go through charger, which writes the text to
 * ref.txt in a temporary directory and loads it through ChargerReferentiel. The listing test
 * builds its own user directory next to the shipped one and checks which files are offered, and in
 * what order.
 */
#include "environnement.h"
#include "model/niveaux.h"
#include "model/referentiel.h"
#include "model/repertoires.h"
#include "outils.h"

#include <QtTest>

class TestReferentiel : public QObject
{
    Q_OBJECT

    QTemporaryDir dossier_;

    // Encodes the text as Windows-1252 unless utf8 is set, writes it and loads it. FichierCompet
    // and ExtFichier are preset to "ref.txt" and "b2i", so a test can see which of them the file's
    // [Options] replaces. A failed load only logs a warning and still returns the model.
    Compet charger(const QString &contenu, bool utf8 = false)
    {
        const QByteArray octets = utf8 ? contenu.toUtf8() : Cp1252(contenu);
        EcrireFichierTest(dossier_, QStringLiteral("ref.txt"), octets);
        Compet c = CompetAvecRepertoire(dossier_.path());
        c.FichierCompet = QStringLiteral("ref.txt");
        c.ExtFichier = QStringLiteral("b2i");
        const CompteRendu cr = ChargerReferentiel(c);
        if (!cr)
            qWarning() << cr.message;
        return c;
    }

private slots:
    void referentielB2i()
    {
        Compet c = CompetAvecRepertoire(QStringLiteral(TESSERA_SHARE_DIR));
        c.FichierCompet = FichierB2i;
        QVERIFY(ChargerReferentiel(c));
        // There are 52 lines, of which 50 are numbered. The two unnumbered ones, 22 and 52, are
        // the "-g" level lines.
        QCOMPARE(c.NbCompet, 52);
        QCOMPARE(c.NbCompetNum, 50);
        // Les deux lignes de niveau que la cascade de validation attend.
        QVERIFY(c.NumCompet[22].startsWith(QStringLiteral("-g")));
        QVERIFY(c.NumCompet[52].startsWith(QStringLiteral("-g")));
        QCOMPARE(c.ExtFichier, ExtensionB2i);
        QCOMPARE(c.FichierCompet, FichierB2i);
        QVERIFY(!c.TitreProgramme.isEmpty());
        QCOMPARE(c.FinCol1, 22);
        // An accented letter checks that the shipped file is decoded, not read as raw bytes.
        QVERIFY(c.TexteCompet[1].contains(u'é'));
        const QStringList domaines = ConstruireDomaines(c);
        QCOMPARE(domaines.size(), c.NbDomaines);
        QVERIFY(c.NbDomaines >= 10);
        // Chaque ligne de niveau se valide depuis un domaine à elle.
        for (const Domaine &d : c.Domaines)
            for (int k = 1; k <= d.NbCompet; ++k)
                if (d.IndexCompet[k] == 22 || d.IndexCompet[k] == 52)
                    QCOMPARE(d.NbCompet, 1);
    }

    void lignesDeLivretDansLOrdreDuFichier()
    {
        // Covers a remark line, [Options], two [Commentaire] blocks, a blank line, a "-g" line and
        // [Col2]. Neither the remark nor the options line turns into a livret line.
        const Compet c = charger(QStringLiteral(
            "' un référentiel d'essai\n"
            "[Options]\n"
            "Technologie 6e|Techno6.txt|te6\n"
            "[Commentaire]\n"
            "Premier niveau\n"
            "1;Dom A;Texte 1;Comm A\n"
            "\n"
            "2;Dom A;Texte 2\n"
            "-g;Dom B;Valider\n"
            "[Col2]\n"
            "[Commentaire]\n"
            "Second niveau\n"
            "3;Dom C;Texte 3;Comm C\n"));
        QCOMPARE(c.TitreProgramme, QStringLiteral("Technologie 6e"));
        QCOMPARE(c.FichierCompet, QStringLiteral("Techno6.txt"));
        QCOMPARE(c.ExtFichier, QStringLiteral("te6"));
        // A comment line is stored as "Commentaire" plus its text, a blank line as "Saut", the
        // column break as "Col2", and a competence line as its text.
        const QStringList attendu = {
            QStringLiteral("CommentairePremier niveau"), QStringLiteral("Texte 1"), QStringLiteral("Saut"),
            QStringLiteral("Texte 2"), QStringLiteral("Valider"), QStringLiteral("Col2"),
            QStringLiteral("CommentaireSecond niveau"), QStringLiteral("Texte 3")};
        QStringList lignes;
        for (const QString &l : c.LigneLivret)
            lignes << l;
        QCOMPARE(lignes, attendu);
        // 8 lines in all. The first column holds 5 (comment, Texte 1, Saut, Texte 2, Valider) and
        // the second holds 2. The Col2 marker itself counts in neither column.
        QCOMPARE(c.NbLignesLivret, 8);
        QCOMPARE(c.NbLignesCol1, 5);
        QCOMPARE(c.NbLignesCol2, 2);
        // Three competences (1, 2 and -g) come before [Col2]. Four competences in all, of which
        // the "-g" line is unnumbered.
        QCOMPARE(c.FinCol1, 3);
        QCOMPARE(c.NbCompet, 4);
        QCOMPARE(c.NbCompetNum, 3);
        // Trois champs : le commentaire de la ligne précédente est repris.
        QCOMPARE(c.CommentCompet[2], QStringLiteral("Comm A"));
        QCOMPARE(c.CommentCompet[3], QStringLiteral("Comm A"));
    }

    void lignesDeCompetence_data()
    {
        QTest::addColumn<QString>("contenu");
        QTest::addColumn<QStringList>("numeros");
        QTest::addColumn<QStringList>("domaines");
        QTest::addColumn<QStringList>("textes");
        QTest::addColumn<QStringList>("commentaires");

        // A first line without a fourth field gets an empty comment, since there is no earlier one
        // to inherit.
        QTest::newRow("première ligne sans commentaire")
            << QStringLiteral("1;D;T\n2;D;U;C\n")
            << QStringList{u"1"_qs, u"2"_qs} << QStringList{u"D"_qs, u"D"_qs}
            << QStringList{u"T"_qs, u"U"_qs} << QStringList{QString(), u"C"_qs};
        QTest::newRow("tabulations et points-virgules mêlés")
            << QStringLiteral("1\tD\tT\tC\n2;D;U\n3\tE\tV\n")
            << QStringList{u"1"_qs, u"2"_qs, u"3"_qs} << QStringList{u"D"_qs, u"D"_qs, u"E"_qs}
            << QStringList{u"T"_qs, u"U"_qs, u"V"_qs} << QStringList{u"C"_qs, u"C"_qs, u"C"_qs};
        // After the third separator the rest of the line is one comment, separators included.
        QTest::newRow("commentaire avec séparateurs")
            << QStringLiteral("1;D;T;a;b;c\n")
            << QStringList{u"1"_qs} << QStringList{u"D"_qs} << QStringList{u"T"_qs}
            << QStringList{u"a;b;c"_qs};
        // A line without a separator becomes the number alone, trimmed, with empty domain, text
        // and comment.
        QTest::newRow("ligne sans séparateur, blancs de fin ôtés")
            << QStringLiteral("Seul   \n")
            << QStringList{u"Seul"_qs} << QStringList{QString()} << QStringList{QString()}
            << QStringList{QString()};
        // "2 D" holds neither a tab nor ';', so the whole line is taken as its number.
        QTest::newRow("une ligne sans séparateur garde celui d'avant")
            << QStringLiteral("1\tD\tT\n2 D\n")
            << QStringList{u"1"_qs, u"2 D"_qs} << QStringList{u"D"_qs, QString()}
            << QStringList{u"T"_qs, QString()} << QStringList{QString(), QString()};
    }

    void lignesDeCompetence()
    {
        QFETCH(QString, contenu);
        const Compet c = charger(contenu);
        QStringList numeros, domaines, textes, commentaires;
        for (int j = 1; j <= c.NbCompet; ++j) {
            numeros << c.NumCompet[j];
            domaines << c.DomaineCompet[j];
            textes << c.TexteCompet[j];
            commentaires << c.CommentCompet[j];
        }
        QTEST(numeros, "numeros");
        QTEST(domaines, "domaines");
        QTEST(textes, "textes");
        QTEST(commentaires, "commentaires");
    }

    void competencesNonNumeroteesHorsDesTotaux()
    {
        QString contenu;
        for (int j = 1; j <= 30; ++j)
            contenu += (j % 6 == 0 ? QStringLiteral("-x%1;D;T\n") : QStringLiteral("%1;D;T\n")).arg(j);
        const Compet c = charger(contenu);
        QCOMPARE(c.NbCompet, 30);
        QCOMPARE(c.NbCompetNum, 25);
        // Sans [Col2], tout est dans la première colonne.
        QCOMPARE(c.FinCol1, 30);
        QCOMPARE(c.NbLignesCol2, 0);
    }

    void domaines()
    {
        // Domain A returns after B, so it opens a new domain: {1,2}, {3} and {4}. A domain's
        // comment comes from its first competence.
        Compet c = charger(QStringLiteral("1;A;a1;ca\n2;A;a2\n3;B;b1;cb\n4;A;a3;ca2\n"));
        QCOMPARE(ConstruireDomaines(c), (QStringList{u"A"_qs, u"B"_qs, u"A"_qs}));
        QCOMPARE(c.NbDomaines, 3);
        QCOMPARE(c.Domaines[1].NbCompet, 2);
        QCOMPARE(c.Domaines[1].IndexCompet[2], 2);
        QCOMPARE(c.Domaines[1].Compet[2], QStringLiteral("a2"));
        QCOMPARE(c.Domaines[1].Comment, QStringLiteral("ca"));
        QCOMPARE(c.Domaines[3].Numero, 3);
        QCOMPARE(c.Domaines[3].IndexCompet[1], 4);
        QCOMPARE(c.Domaines[3].Comment, QStringLiteral("ca2"));
    }

    void referentielVide()
    {
        // A file holding only a remark has no competences, but ConstruireDomaines still yields one
        // empty domain.
        Compet c = charger(QStringLiteral("' rien que des remarques\n"));
        QCOMPARE(c.NbCompet, 0);
        QCOMPARE(ConstruireDomaines(c), QStringList{QString()});
        QCOMPARE(c.NbDomaines, 1);
        QCOMPARE(c.Domaines[1].NbCompet, 0);
    }

    void encodages_data()
    {
        QTest::addColumn<QByteArray>("octets");
        // The three rows encode the same line with different line ends. Each must decode to the
        // strings checked below, with no encoding given to the loader.
        QTest::newRow("windows-1252") << QByteArray("1;D\xE9;\xC9l\xE8ve\r\n");
        QTest::newRow("utf-8") << QByteArray("1;D\xC3\xA9;\xC3\x89l\xC3\xA8ve\n");
        QTest::newRow("utf-8 avec BOM") << QByteArray("\xEF\xBB\xBF" "1;D\xC3\xA9;\xC3\x89l\xC3\xA8ve\r\n");
    }

    void encodages()
    {
        QFETCH(QByteArray, octets);
        EcrireFichierTest(dossier_, QStringLiteral("enc.txt"), octets);
        Compet c = CompetAvecRepertoire(dossier_.path());
        c.FichierCompet = QStringLiteral("enc.txt");
        QVERIFY(ChargerReferentiel(c));
        QCOMPARE(c.NumCompet[1], QStringLiteral("1"));
        QCOMPARE(c.DomaineCompet[1], QStringLiteral("Dé"));
        QCOMPARE(c.TexteCompet[1], QStringLiteral("Élève"));
    }

    void options_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("extension");
        QTest::newRow("complète") << u"Titre|f.txt|xyz"_qs << u"Titre"_qs << u"f.txt"_qs << u"xyz"_qs;
        // With a single '|', the second field serves as both the file name and the extension.
        QTest::newRow("sans second |") << u"Titre|abc"_qs << u"Titre"_qs << u"abc"_qs << u"abc"_qs;
        // With no '|', nothing is taken: the title stays empty and charger's preset file and
        // extension remain.
        QTest::newRow("sans |") << u"Titre"_qs << QString() << u"ref.txt"_qs << u"b2i"_qs;
    }

    void options()
    {
        QFETCH(QString, ligne);
        const Compet c = charger(QStringLiteral("[Options]\n") + ligne + QStringLiteral("\n1;D;T\n"));
        QTEST(c.TitreProgramme, "titre");
        QTEST(c.FichierCompet, "fichier");
        QTEST(c.ExtFichier, "extension");
    }

    void fichierAbsentOuRefuse_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<bool>("nomVide");
        // Absent, le nom est gardé : remettre le fichier suffit à tout réparer.
        QTest::newRow("absent") << u"absent.txt"_qs << QByteArray() << false;
        // A name that leaves the directory is refused, and the name itself is cleared.
        QTest::newRow("chemin hors du dossier") << u"../ref.txt"_qs << QByteArray() << true;
        // The byte array is built with an explicit length of 8 so that the NUL byte and the bytes
        // after it are kept.
        QTest::newRow("binaire") << u"bin.txt"_qs << QByteArray("1;D;T\0\x01\x02", 8) << false;
        // 201 identical competence lines, one more than the loader accepts in this test.
        QTest::newRow("201 compétences")
            << u"trop.txt"_qs << QByteArray("1;D;T\r\n").repeated(201) << false;
        // 101 distinct domain names, D1 to D101.
        QByteArray domaines;
        for (int k = 1; k <= 101; ++k)
            domaines += "1;D" + QByteArray::number(k) + ";T\r\n";
        QTest::newRow("101 domaines") << u"dom.txt"_qs << domaines << false;
        // One competence followed by 200 blank lines makes 201 livret lines.
        QTest::newRow("201 lignes de livret")
            << u"saut.txt"_qs << QByteArray("1;D;T\r\n") + QByteArray("\r\n").repeated(200) << false;
        // Des millions de lignes : refusé sur sa taille, sans être découpé.
        QTest::newRow("60 Mo de lignes courtes") << u"enorme.txt"_qs << QByteArray("1;D;T\n").repeated(10'000'000)
                                                 << false;
    }

    void fichierAbsentOuRefuse()
    {
        QFETCH(QString, nom);
        QFETCH(QByteArray, octets);
        QFETCH(bool, nomVide);
        // Rows with no bytes write no file, so both the absent name and the outside path are
        // looked up where nothing exists.
        if (!octets.isEmpty())
            EcrireFichierTest(dossier_, nom, octets);
        Compet c = CompetAvecRepertoire(dossier_.path());
        c.FichierCompet = nom;
        c.ExtFichier = QStringLiteral("b2i");
        // A one-competence referential is seeded to show whether a failed load keeps the old one
        // or empties it.
        c.NumCompet.ajouter(QStringLiteral("ancien"));
        c.NbCompet = 1;
        const CompteRendu cr = ChargerReferentiel(c);
        QVERIFY(!cr);
        QVERIFY(!cr.message.isEmpty());
        // Introuvable ou mal nommé, il ne reste rien ; refusé, l'ancien référentiel reste en place.
        const bool vide = nomVide || QByteArray(QTest::currentDataTag()) == "absent";
        QCOMPARE(c.NbCompet, vide ? 0 : 1);
        QCOMPARE(c.NumCompet.taille(), vide ? 0 : 1);
        // Only the out-of-directory row clears the name.
        QCOMPARE(c.FichierCompet.isEmpty(), nomVide);
        // Le message dit où le fichier a été cherché.
        if (QByteArray(QTest::currentDataTag()) == "absent")
            QVERIFY2(cr.message.contains(QDir::toNativeSeparators(dossier_.path())), qPrintable(cr.message));
    }

    // Les déclarations de niveaux : où qu'elles soient, par numéros ; une
    // déclaration qui ne se tient pas est ignorée et le compte rendu le dit.
    // Les compétences et les lignes du livret sont celles du même fichier
    // sans déclaration : un lecteur qui les prend pour des remarques lit le
    // même référentiel.
    void declarationsDeNiveaux_data()
    {
        QTest::addColumn<QString>("declarations");
        QTest::addColumn<bool>("auDebut");         // avant toute compétence, sinon à la fin
        QTest::addColumn<QStringList>("chaines");  // « code:niveaux » de chaque chaîne retenue
        QTest::addColumn<QString>("ignoree");      // ce que dit le compte rendu, vide : rien

        // The base's competence indices are a1=1, a2=2, a3=3, b1=4, b2=5 and x=6 and 7. Each
        // declaration starts with "'", so a reader that sees it as a remark loads the same
        // competences.
        QTest::newRow("après ses niveaux") << u"'[Niveaux];A;Titre A;a1;a2;a3\n"_qs << false << QStringList{u"A:1,2,3"_qs}
                                           << QString();
        // Levels follow the order of declaration, not the order in the file: B lists b2 then b1,
        // which gives 5,4.
        QTest::newRow("avant ses niveaux, dans le désordre")
            << u"'[Niveaux];B;;b2;b1\n'[Niveaux];A;Titre A;a1;a2;a3\n"_qs << true
            << QStringList{u"B:5,4"_qs, u"A:1,2,3"_qs} << QString();
        // Blanks around fields are trimmed, and the empty field after the final ';' adds no level.
        QTest::newRow("blancs et séparateur final") << u"'[Niveaux]; A ; Titre ; a1 ; a2 ;\n"_qs << false
                                                    << QStringList{u"A:1,2"_qs} << QString();
        QTest::newRow("tabulations") << u"'[Niveaux]\tA\tTitre A\ta1\ta2\n"_qs << false << QStringList{u"A:1,2"_qs}
                                     << QString();
        // One unknown number drops the whole declaration of A. B is still kept.
        QTest::newRow("numéro inconnu") << u"'[Niveaux];A;T;a1;a9\n'[Niveaux];B;T;b1\n"_qs << false
                                        << QStringList{u"B:4"_qs} << u"« a9 » ne numérote aucune compétence"_qs;
        // x numbers both competence 6 and competence 7.
        QTest::newRow("numéro porté par deux compétences") << u"'[Niveaux];D;T;x\n"_qs << true << QStringList{}
                                                           << u"« x » numérote plusieurs compétences"_qs;
        // a2 already belongs to A, so the declaration of B is dropped and A stays.
        QTest::newRow("niveau déjà pris") << u"'[Niveaux];A;T;a1;a2\n'[Niveaux];B;T;a2;b1\n"_qs << false
                                          << QStringList{u"A:1,2"_qs} << u"« a2 » est déjà un niveau de « A »"_qs;
        QTest::newRow("niveau répété") << u"'[Niveaux];A;T;a1;a1\n"_qs << false << QStringList{}
                                       << u"« a1 » est déjà un niveau de « A »"_qs;
        QTest::newRow("code répété") << u"'[Niveaux];A;T;a1\n'[Niveaux];A;T;a2\n"_qs << false << QStringList{u"A:1"_qs}
                                     << u"« A » est déjà déclarée"_qs;
        QTest::newRow("sans code") << u"'[Niveaux];;T;a1\n"_qs << false << QStringList{}
                                   << u"le code de la compétence manque"_qs;
        QTest::newRow("sans niveau") << u"'[Niveaux];A;T\n"_qs << false << QStringList{} << u"« A » n'a aucun niveau"_qs;
        QTest::newRow("la marque seule") << u"'[Niveaux]\n"_qs << false << QStringList{}
                                         << u"le code de la compétence manque"_qs;
        // Without a separator after the marker, or with a lower-case marker, the line is a plain
        // remark and nothing is reported.
        QTest::newRow("une remarque qui lui ressemble") << u"'[Niveaux]A;T;a1\n'[niveaux];A;T;a1\n"_qs << true
                                                        << QStringList{} << QString();
    }

    void declarationsDeNiveaux()
    {
        QFETCH(QString, declarations);
        QFETCH(bool, auDebut);
        QFETCH(QString, ignoree);
        const QString base = u"[Options]\nEssai|ref.txt|ess\na1;A;a niveau 1;Niveaux\na2;A;a niveau 2\n"
                             "a3;A;a niveau 3\nb1;B;b niveau 1\nb2;B;b niveau 2\n\nx;D;un\nx;D;deux\n"_qs;
        // The same base without declarations is the baseline. charger writes ref.txt, and the next
        // line overwrites it.
        const Compet sans = charger(base);
        EcrireFichierTest(dossier_, QStringLiteral("ref.txt"),
                          Cp1252(auDebut ? QString(declarations + base) : QString(base + declarations)));
        Compet c = CompetAvecRepertoire(dossier_.path());
        c.FichierCompet = QStringLiteral("ref.txt");
        const CompteRendu cr = ChargerReferentiel(c);
        QVERIFY(cr.reussi());
        // Any declaration that is dropped turns the result into a partial success. The message
        // names the problem and its line.
        QCOMPARE(cr.issue, ignoree.isEmpty() ? CompteRendu::Issue::Reussi : CompteRendu::Issue::Partiel);
        QVERIFY2(cr.message.contains(ignoree), qPrintable(cr.message));
        if (!ignoree.isEmpty())
            QVERIFY2(cr.message.contains(u"ligne "_qs), qPrintable(cr.message));

        // Each chain kept is formatted as "code:index,index…" and compared with the row.
        QStringList chaines;
        for (const ChaineNiveaux &ch : c.Chaines) {
            QStringList niveaux;
            for (int j : ch.Niveaux)
                niveaux << QString::number(j);
            chaines << ch.Code + u':' + niveaux.join(u',');
        }
        QTEST(chaines, "chaines");
        // Chaque compétence sait sa chaîne et son niveau, et seulement celles-là.
        for (int j = 1; j <= c.NbCompet; ++j) {
            int chaine = 0, niveau = 0;
            for (qsizetype k = 0; k < c.Chaines.size(); ++k)
                if (const qsizetype n = c.Chaines[k].Niveaux.indexOf(j); n >= 0) {
                    chaine = int(k) + 1;
                    niveau = int(n) + 1;
                }
            QCOMPARE(ChaineDe(c, j), chaine);
            QCOMPARE(NiveauDe(c, j), niveau);
        }
        // Declarations must change neither the competences nor the livret lines.
        QCOMPARE(c.NbCompet, sans.NbCompet);
        QCOMPARE(c.NbCompetNum, sans.NbCompetNum);
        QCOMPARE(c.TexteCompet, sans.TexteCompet);
        QCOMPARE(c.LigneLivret, sans.LigneLivret);
        QCOMPARE(c.ExtFichier, u"ess"_qs);
    }

    // La liste des programmes : les fichiers .txt des dossiers des
    // référentiels qui se donnent un titre ; le B2i, le CRCN, puis les autres
    // par titre ; un nom déjà vu dans un dossier précédent ne compte pas.
    void listeDesReferentiels()
    {
        QTemporaryDir utilisateur;
        const auto ecrire = [&utilisateur](const QString &nom, const QString &contenu) {
            EcrireFichierTest(utilisateur, nom, Cp1252(contenu));
        };
        // Techno and Arts have titles and should be listed. CRCN.txt repeats a shipped name and
        // must be dropped. Classe.txt has no [Options], SansTitre has an empty title and Notes.csv
        // is not a .txt file, so none of these is listed.
        ecrire(u"Techno.txt"_qs, u"' technologie\n[Options]\nTechnologie 6e|Techno.txt|te6\n1;D;T\n"_qs);
        ecrire(u"Arts.txt"_qs, u"[Options]\nArts plastiques|Arts.txt|art\n1;D;T\n"_qs);
        ecrire(u"CRCN.txt"_qs, u"[Options]\nUn autre CRCN|CRCN.txt|crn\n1;D;T\n"_qs);
        ecrire(u"Classe.txt"_qs, u"6A;DUPONT;Élodie;05/03/2015\n"_qs);
        ecrire(u"SansTitre.txt"_qs, u"[Options]\n|SansTitre.txt|sst\n1;D;T\n"_qs);
        ecrire(u"Notes.csv"_qs, u"[Options]\nPas un .txt|Notes.csv|csv\n"_qs);
        // Un fichier vide, des octets sans sens, un [Options] coupé à la fin.
        EcrireFichierTest(utilisateur, u"Vide.txt"_qs, QByteArray());
        // The byte array is built with an explicit length so that the NUL byte is kept. Along with
        // the empty file and the truncated [Options], it must simply be left out of the list.
        EcrireFichierTest(utilisateur, u"Binaire.txt"_qs, QByteArray("[Options]\r\n\0\x01\xff|x|y", 18));
        EcrireFichierTest(utilisateur, u"Coupe.txt"_qs, QByteArray("1;D;T\r\n[Options]"));
        Programme p;
        p.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
        p.RepUtilisateur = utilisateur.path();
        QStringList titres, fichiers, extensions;
        for (const ReferentielDisponible &r : ListerReferentiels(p)) {
            titres << r.titre;
            fichiers << r.fichier;
            extensions << r.extension;
            QVERIFY(QFileInfo(r.chemin).isFile());
        }
        // The B2i comes first, then the CRCN, then the others by title: "Arts plastiques" before
        // "Technologie 6e".
        QCOMPARE(extensions, (QStringList{u"b2i"_qs, u"crn"_qs, u"art"_qs, u"te6"_qs}));
        QCOMPARE(titres, (QStringList{TitreB2i, u"Cadre de référence des compétences numériques"_qs,
                                      u"Arts plastiques"_qs, u"Technologie 6e"_qs}));
        QCOMPARE(fichiers, (QStringList{FichierB2i, FichierCRCN, u"Arts.txt"_qs, u"Techno.txt"_qs}));

        // Et ce que la liste propose se charge depuis le dossier de l'utilisateur.
        Compet c;
        // Copies the directories from p into the model, so loading searches the same folders the
        // listing used.
        static_cast<Programme &>(c) = p;
        c.FichierCompet = u"Techno.txt"_qs;
        QVERIFY(ChargerReferentiel(c));
        QCOMPARE(c.TitreProgramme, u"Technologie 6e"_qs);
        QCOMPARE(c.ExtFichier, u"te6"_qs);
    }

    void chercheDansLeDossierInstalle()
    {
        Compet c;
        // The program directory does not exist, so the load must fall back to RepInstallation and
        // find the B2i there.
        c.RepProgramme = dossier_.path() + QStringLiteral("/inexistant");
        c.RepInstallation = QStringLiteral(TESSERA_SHARE_DIR);
        c.FichierCompet = FichierB2i;
        QVERIFY(ChargerReferentiel(c));
        QCOMPARE(c.NbCompet, 52);
    }
};

// Supplies the main function that runs this test class.
TESSERA_TEST_MAIN_CORE(TestReferentiel)
#include "test_referentiel.moc"
