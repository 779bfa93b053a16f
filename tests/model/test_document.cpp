/*
 * Tests the document model: the demo document, the class list, marks counting and reset, result
 * columns, Windows-1252 encoding and transliteration, and importing pupil lists from CSV or text
 * files in many layouts. The import tests write bytes into dossier_, a temporary folder owned by
 * the test object, and pass the path to ImporterListe. They then check the CompteRendu issue and
 * message along with the pupils. A refused import leaves the document as it was. An accepted one
 * replaces the pupils, clears their marks and keeps other fields such as College.
 */
#include "environnement.h"
#include "model/dates.h"
#include "model/document.h"
#include "model/encodage.h"
#include "model/fichierglobal.h"
#include "model/importliste.h"
#include "model/referentiel.h"
#include "outils.h"

#include <QtTest>

class TestDocument : public QObject
{
    Q_OBJECT

    QTemporaryDir dossier_;

private slots:
    void documentDeDemonstration()
    {
        Compet c;
        CreerDocumentDemo(c);
        // The demo holds 9 pupils, 3 per class, numbered from 1, so record 4 is the first of
        // Classe_2.
        QCOMPARE(c.NbEleves, 9);
        QCOMPARE(ListeClasses(c), (QStringList{u"Classe_1"_qs, u"Classe_2"_qs, u"Classe_3"_qs}));
        QCOMPARE(c.Eleves[4].Classe, u"Classe_2"_qs);
        QCOMPARE(c.Eleves[4].NomComplet(), u"Nom_4 Prénom_4"_qs);
        QCOMPARE(c.Eleves[9].DateNaissance, u"jj/mm/aaaa"_qs);
        QCOMPARE(NbElevesDeClasse(c, u"Classe_3"_qs), 3);
    }

    void listeDesClassesSansDoublon()
    {
        Compet c;
        Tableau1<Eleve> eleves;
        // Repeated classes are listed once, in the order they first appear.
        for (const char *classe : {"3A", "3B", "3A", "4C", "3B"})
            eleves.ajouter(NouvelEleve(QString::fromLatin1(classe), u"N"_qs, u"P"_qs, QString()));
        RemplacerEleves(c, std::move(eleves));
        QCOMPARE(ListeClasses(c), (QStringList{u"3A"_qs, u"3B"_qs, u"4C"_qs}));
        // An empty pupil list gives an empty class list.
        RemplacerEleves(c, Tableau1<Eleve>{});
        QCOMPARE(ListeClasses(c), QStringList{});
    }

    void bilansEtInitCompetences()
    {
        Compet c;
        // Column 3 carries the label -g1 while NbCompetNum is 3. The bilan below counts neither of
        // its marks.
        for (int j = 1; j <= 4; ++j)
            c.NumCompet.ajouter(j == 3 ? u"-g1"_qs : QString::number(j));
        c.NbCompet = 4;
        c.NbCompetNum = 3;
        CreerDocumentDemo(c);
        Eleve &e = c.Eleves[2];
        e.Acquis.poser(1, Oui);
        e.DateAcquis.poser(1, u"05/03/03"_qs);
        e.Acquis.poser(2, u"oui"_qs);  // seul « Oui » exact compte
        e.Acquis.poser(3, Oui);        // non numérotée
        e.Maitrise.poser(3, Oui);
        e.Maitrise.poser(4, Oui);
        // Worked through for record 2. Acquis counts only column 1 (column 2 holds a lower-case
        // "oui", column 3 is the -g1 one). Maitrise counts only column 4. Both counts are
        // therefore 1, and TauxAcquis is 1 / NbCompetNum = 1/3.
        CalculerBilan(c, 2);
        QCOMPARE(e.NbAcquis, 1);
        QCOMPARE(e.NbMaitrise, 1);
        QCOMPARE(e.TauxAcquis, 1.0f / 3.0f);

        // Marks and counts are cleared, while DateAcquis and the identity fields stay as they
        // were.
        InitCompetences(c);
        QCOMPARE(e.NbAcquis, 0);
        QCOMPARE(e.NbMaitrise, 0);
        QVERIFY(e.Acquis[1].isEmpty());
        QVERIFY(e.Maitrise[4].isEmpty());
        QCOMPARE(e.DateAcquis[1], u"05/03/03"_qs);
        QCOMPARE(e.NomComplet(), u"Nom_2 Prénom_2"_qs);
        QCOMPARE(e.DateNaissance, u"jj/mm/aaaa"_qs);
    }

    // Une colonne de résultats rend chaque valeur telle qu'elle a été posée,
    // qu'elle tienne dans un code (vide, « Oui », « jj/mm/aa ») ou non.
    void resultatsRendentLesValeursPosees_data()
    {
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<bool>("codee");  // posée d'octets sans décodage
        // In the rows marked codee, the value fits a compact form: empty, an exact Oui, or a valid
        // dd/MM/yy date.
        QTest::newRow("vide") << QString() << true;
        QTest::newRow("Oui") << u"Oui"_qs << true;
        QTest::newRow("date courte") << u"05/10/26"_qs << true;
        QTest::newRow("premier jour") << u"01/01/00"_qs << true;
        QTest::newRow("dernier jour") << u"31/12/99"_qs << true;
        QTest::newRow("oui minuscule") << u"oui"_qs << false;
        QTest::newRow("date longue") << u"05/10/2026"_qs << false;
        QTest::newRow("jour 32") << u"32/01/26"_qs << false;
        QTest::newRow("mois 00") << u"05/00/26"_qs << false;
        QTest::newRow("pas une date") << u"05-10-26"_qs << false;
        QTest::newRow("accent") << u"Évalué"_qs << false;
    }
    void resultatsRendentLesValeursPosees()
    {
        QFETCH(QString, valeur);
        QFETCH(bool, codee);
        Resultats r(4);
        // Posing another value first checks that the next poser fully replaces it.
        r.poser(2, u"autre chose"_qs);
        r.poser(2, valeur);
        r.poser(3, valeur);
        QCOMPARE(r[2], valeur);
        QCOMPARE(r[3], valeur);
        QVERIFY(r[1].isEmpty() && r[4].isEmpty());
        // estOui is true only for the exact value Oui.
        QCOMPARE(r.estOui(2), valeur == Oui);
        // Lue d'un fichier : les formes connues se posent sans décodage.
        Resultats lu(4);
        lu.poser(2, u"autre chose"_qs);
        // The return value tells whether the raw Latin-1 bytes could be stored directly. When they
        // could not, the test poses the string instead.
        QCOMPARE(lu.poserOctets(2, valeur.toLatin1()), codee);
        if (!codee)
            lu.poser(2, valeur);
        lu.poser(3, valeur);
        QCOMPARE(lu[2], valeur);
        // Whichever way it was stored, both columns compare equal.
        QCOMPARE(lu, r);
    }

    // Les valeurs gardées à part : l'égalité ne dépend pas de leur place, et
    // les valeurs restent justes quand les places libérées sont reprises.
    void resultatsValeursAPart()
    {
        Resultats a(3), b(3);
        a.poser(1, u"x"_qs);
        a.poser(2, u"y"_qs);
        b.poser(2, u"y"_qs);
        b.poser(1, u"x"_qs);
        // Equality goes by values, not by the order in which they were posed.
        QCOMPARE(a, b);
        b.poser(1, u"z"_qs);
        QVERIFY(!(a == b));
        b.poser(1, Oui);
        a.poser(1, Oui);
        QCOMPARE(a, b);
        // A thousand rounds of posing and clearing a non-coded value on column 3 reuse freed
        // storage many times, and columns 1 and 2 must not be affected.
        for (int k = 0; k < 1000; ++k) {
            a.poser(3, QString::number(k) + u'x');
            a.poser(3, QString());
        }
        a.poser(3, u"fin"_qs);
        QCOMPARE(a[1], Oui);
        QCOMPARE(a[2], u"y"_qs);
        QCOMPARE(a[3], u"fin"_qs);
        // Iteration yields the values of columns 1 to 3 in order.
        QCOMPARE(QStringList(a.begin(), a.end()), (QStringList{Oui, u"y"_qs, u"fin"_qs}));
    }

    void windows1252AllerRetour()
    {
        // Chaque octet de 0x20 à 0xFF se relit et se réécrit à l'identique.
        QByteArray octets;
        // Every byte from 0x20 to 0xFF. The lone high bytes are not valid UTF-8, so detection
        // picks Windows-1252.
        for (int b = 0x20; b <= 0xFF; ++b)
            octets.append(char(b));
        QCOMPARE(DetecterEncodage(octets), Encodage::Windows1252);
        const QString texte = DecoderTexte(octets, Encodage::Windows1252);
        // Index 0x80 - 0x20 = 96 is byte 0x80, decoded as the euro sign U+20AC, and byte 0x9C
        // becomes U+0153.
        QCOMPARE(texte.at(0x80 - 0x20), QChar(0x20AC));
        QCOMPARE(texte.at(0x9C - 0x20), QChar(0x0153));
        bool perte = false;
        QCOMPARE(EncoderTexte(texte, &perte), octets);
        QVERIFY(!perte);
        // The emoji becomes two ?, one per UTF-16 unit of its surrogate pair, and perte is set.
        QCOMPARE(EncoderTexte(u"€ 😀"_qs, &perte), QByteArray("\x80 ??"));
        QVERIFY(perte);
        // De l'UTF-8 mal formé se lit en Windows-1252.
        QCOMPARE(DetecterEncodage("\xC3\xA9t\xC3"), Encodage::Windows1252);
        QCOMPARE(DetecterEncodage("\xED\xA0\x80"), Encodage::Windows1252);  // demi-paire UTF-16
        // With a UTF-8 BOM and no encoding given, the BOM is dropped and the bytes decode to été.
        QCOMPARE(DecoderTexte(QByteArray("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9")), u"été"_qs);
    }

    // Les fichiers sont en Windows-1252 : un caractère qu'il n'a pas prend sa
    // forme la plus proche, plutôt que « ? ».
    void versWindows1252_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("ramene");
        // Letters with marks missing from Windows-1252 lose them, while those it holds, such as é,
        // ü or Œ, are kept.
        QTest::newRow("vietnamien") << u"NGUYỄN Thảo"_qs << u"NGUYEN Thao"_qs;
        QTest::newRow("polonais") << u"Łukasz WŁODARCZYK"_qs << u"Lukasz WLODARCZYK"_qs;
        QTest::newRow("croate, roumain") << u"Đurđica Ștefănescu"_qs << u"Durdica Stefanescu"_qs;
        QTest::newRow("turc") << u"Iğdır ışık"_qs << u"Igdir isik"_qs;
        QTest::newRow("ligature") << u"ﬁn"_qs << u"fin"_qs;
        QTest::newRow("français intact") << u"Œuvre Müller Ça € «»"_qs << u"Œuvre Müller Ça € «»"_qs;
        // A letter with no Latin form becomes one ? per character.
        QTest::newRow("grec, sans lettre latine") << u"Σοφία"_qs << u"?????"_qs;
        // Outside the basic plane the emoji becomes a single ?, whereas EncoderTexte alone gives
        // two.
        QTest::newRow("hors du plan de base") << u"École 🏫"_qs << u"École ?"_qs;
    }
    void versWindows1252()
    {
        QFETCH(QString, texte);
        QFETCH(QString, ramene);
        QCOMPARE(VersWindows1252(texte), ramene);
        bool perte = false;
        EncoderTexte(VersWindows1252(texte), &perte);
        QVERIFY(!perte);  // plus rien à perdre en écrivant
        // À la saisie de même, « ; » compris.
        QCOMPARE(NettoyerSaisie(texte + u";x"_qs), ramene + u",x"_qs);
    }

    // Importés, les noms sont ramenés à Windows-1252 et à MaxLongueurValeur
    // caractères, et le compte rendu dit lesquels.
    void importTranslittere()
    {
        Compet c;
        // A header and three pupils. The third has a surname of 100000 L's and a first name whose
        // é is in UTF-8.
        const QByteArray octets = u"Classe;Nom;Prénom;Date de naissance\r\n6A;NGUYỄN;Thảo;05/03/2015\r\n"
                                  u"6A;MARTIN;Loïc;01/02/2015\r\n6A;"_qs.toUtf8()
            + QByteArray(100'000, 'L') + ";L\xC3\xA9" "a;01/02/2015\r\n";
        const CompteRendu cr = ImporterListe(c, EcrireFichierTest(dossier_, u"u.csv"_qs, octets));
        // Transliteration and truncation make the import Partiel rather than refused: the pupils
        // are kept, and the message lists the changes.
        QCOMPARE(cr.issue, CompteRendu::Issue::Partiel);
        QCOMPARE(c.Eleves[1].NomComplet(), u"NGUYEN Thao"_qs);
        QCOMPARE(c.Eleves[2].NomComplet(), u"MARTIN Loïc"_qs);
        QVERIFY2(cr.message.contains(u"1 élève(s)"_qs) && cr.message.contains(u"NGUYỄN Thảo devient NGUYEN Thao"_qs),
                 qPrintable(cr.message));
        // ï exists in Windows-1252, so MARTIN Loïc is unchanged and not named in the message.
        QVERIFY(!cr.message.contains(u"MARTIN"_qs));
        // The surname is cut to MaxLongueurValeur characters, and the message names 250 as the
        // limit.
        QCOMPARE(c.Eleves[3].Nom, QString(MaxLongueurValeur, u'L'));
        QCOMPARE(c.Eleves[3].Prenom, u"Léa"_qs);
        QVERIFY2(cr.message.contains(u"dépassait 250 caractères"_qs), qPrintable(cr.message));
        // Tapée ou collée, une valeur démesurée est coupée de même.
        QCOMPARE(NettoyerSaisie(QString(100'000, u'x')).size(), MaxLongueurValeur);
    }

    // La forme proche d'un caractère peut être plus longue (« ℡ » devient
    // « TEL ») : coupée après, une valeur importée ou tapée ne dépasse jamais
    // MaxLongueurValeur, et se relit telle qu'elle a été écrite.
    void formeProcheBornee_data()
    {
        QTest::addColumn<QByteArray>("octets");
        // A stored input file whose name says its signs grow beyond 250 characters once converted.
        QFile trouvaille(QStringLiteral(TESSERA_FIXTURES_DIR "/fuzz/liste_signes_qui_s_allongent_au_dela_de_250.txt"));
        QVERIFY(trouvaille.open(QIODevice::ReadOnly));
        QTest::newRow("trouvaille : signes « ℡ » au-delà de 250") << trouvaille.readAll();
        // 250 copies of U+2121, each turning into three letters, would give 750 characters before
        // the cut.
        QTest::newRow("250 « ℡ »") << (u"Classe;Nom;Prénom;Date de naissance\r\n6A;"_qs + QString(250, QChar(0x2121))
                                       + u";Léa;01/02/2015\r\n"_qs)
                                          .toUtf8();
    }
    void formeProcheBornee()
    {
        QFETCH(QByteArray, octets);
        Compet c;
        const CompteRendu cr = ImporterListe(c, EcrireFichierTest(dossier_, u"l.txt"_qs, octets));
        QVERIFY2(cr.reussi(), qPrintable(cr.message));
        // Every field of every pupil must fit within MaxLongueurValeur after the import.
        for (const Eleve &e : c.Eleves)
            for (const QString &v : {e.Classe, e.Nom, e.Prenom, e.DateNaissance})
                QVERIFY(v.size() <= MaxLongueurValeur);
        const QString chemin = QDir(dossier_.path()).filePath(u"relu.b2i"_qs);
        // The shortened names must survive a write of the global file and a reload unchanged.
        QVERIFY(EcrireFichierGlobal(c, chemin));
        Compet relu;
        QVERIFY(ChargerFichierGlobal(relu, chemin));
        QCOMPARE(relu.NbEleves, c.NbEleves);
        for (int i = 1; i <= c.NbEleves; ++i)
            QCOMPARE(relu.Eleves[i].NomComplet(), c.Eleves[i].NomComplet());
        QCOMPARE(NettoyerSaisie(QString(250, QChar(0x2121))).size(), MaxLongueurValeur);
    }

    void importListe_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<int>("nbEleves");
        QTest::addColumn<bool>("remarque");

        // Windows-1252 bytes C9 and EF give É and ï, and the blanks around the second date are
        // dropped.
        QTest::newRow("csv") << u"l.csv"_qs << QByteArray("6A;DUPONT;\xC9lodie;5/3/2015\r\n6B;MARTIN;Lo\xEF" "c; 01/02/2015 \r\n")
                             << 2 << false;
        QTest::newRow("txt à tabulations") << u"l.txt"_qs
                                           << QByteArray("6A\tDUPONT\t\xC9lodie\t5/3/2015\n6B\tMARTIN\tLo\xEF" "c\t01/02/2015\n")
                                           << 2 << false;
        // "Classe;Nom" is not taken as headings: it is skipped with a remark, and the blank line
        // adds no pupil.
        QTest::newRow("en-tête ignoré") << u"l.csv"_qs
                                        << QByteArray("Classe;Nom\r\n6A;DUPONT;\xC9lodie;5/3/2015\r\n\r\n")
                                        << 1 << true;
        // Quotes around fields are removed, the BOM selects UTF-8, and the upper-case extension is
        // accepted.
        QTest::newRow("guillemets, UTF-8 avec BOM")
            << u"l.CSV"_qs << QByteArray("\xEF\xBB\xBF\"6A\";\"DUPONT\";\"\xC3\x89lodie\";\"5/3/2015\"\r\n") << 1
            << false;
        // The two-field line is dropped with a remark, and the complete line is kept.
        QTest::newRow("ligne à deux champs") << u"l.TXT"_qs
                                             << QByteArray("6A\tDUPONT\t\xC9lodie\t5/3/2015\n6B\tMARTIN\n")
                                             << 1 << true;
        // La ligne d'intitulés que montre l'aide, en capitales, sans accents.
        QTest::newRow("ligne d'intitulés") << u"l.csv"_qs
                                           << QByteArray("CLASSE;NOM;PRENOM;DATE DE NAISSANCE\r\n"
                                                         "6A;DUPONT;\xC9lodie;5/3/2015\r\n")
                                           << 1 << false;
        // Headings match whether written with or without accents, as the capitalised row above and
        // this one show.
        QTest::newRow("intitulés accentués") << u"l.csv"_qs
                                             << QByteArray("Classe;Nom;Pr\xE9nom;Date de naissance\r\n"
                                                           "6A;DUPONT;\xC9lodie;5/3/2015\r\n")
                                             << 1 << false;
        // Un titre sans séparateur en tête d'une liste à tabulations.
        QTest::newRow("titre puis tabulations")
            << u"l.txt"_qs << QByteArray("Liste des 6A\n6A\tDUPONT\t\xC9lodie\t5/3/2015\n") << 1 << true;
        // Un cinquième champ ne se colle pas à la date de naissance.
        QTest::newRow("cinquième champ") << u"l.csv"_qs << QByteArray("6A;DUPONT;\xC9lodie;5/3/2015;F\r\n") << 1
                                         << false;
        // Le « texte Unicode » d'un tableur : UTF-16 avec BOM.
        const QString unicode = u"6A\tDUPONT\tÉlodie\t5/3/2015\r\n6B\tMARTIN\tLoïc\t01/02/2015\r\n"_qs;
        QByteArray utf16("\xFF\xFE");
        // Builds little-endian UTF-16 by hand after the FF FE BOM, with the low byte then the high
        // byte of each unit.
        for (QChar ch : unicode)
            utf16 += char(ch.unicode() & 0xFF), utf16 += char(ch.unicode() >> 8);
        QTest::newRow("UTF-16 avec BOM") << u"l.txt"_qs << utf16 << 2 << false;

        // Exports d'un tableur ou d'un logiciel de vie scolaire : une ligne
        // d'intitulés, et les colonnes dans leur ordre à eux.
        QTest::newRow("intitulés dans le désordre, « ; » entre guillemets")
            << u"l.csv"_qs
            << QByteArray("Pr\xE9nom;Observations;N\xE9(e) le;NOM DE FAMILLE;Sexe;Division\r\n"
                          "\xC9lodie;\"dite \"\"Lolo\"\"; demi-pension\";5/3/2015;DUPONT;F;6A\r\n"
                          "Lo\xEF" "c;;01/02/2015;MARTIN;M;6B\r\n")
            << 2 << false;
        // Commas work here because a heading line is present. The "virgules" row in the refused
        // cases shows a comma file without headings is rejected.
        QTest::newRow("intitulés à virgules, UTF-8")
            << u"l.csv"_qs
            << QByteArray("Nom,Pr\xC3\xA9nom,Classe,Date de naissance\n\"DUPONT\",\xC3\x89lodie,6A,5/3/2015\n"
                          "MARTIN,Lo\xC3\xAF" "c,6B,01/02/2015\n")
            << 2 << false;
        // The title line and the row of empty tab-separated cells are skipped without remark, and
        // the Sexe column before the class is ignored.
        QTest::newRow("titre, intitulés à tabulations, ligne vide du tableur")
            << u"l.txt"_qs
            << QByteArray("Liste des \xE9l\xE8ves\r\nSexe\tClasse\tNom\tPr\xE9nom\tDate de naissance\r\n"
                          "F\t6A\tDUPONT\t\xC9lodie\t5/3/2015\r\n\t\t\t\t\r\n")
            << 1 << false;
        // The first pupil gets DUPONT, the filled Nom d'usage, rather than the Nom de famille.
        QTest::newRow("nom d'usage")
            << u"l.csv"_qs
            << QByteArray("Classe;Nom de famille;Nom d'usage;Pr\xE9nom;Date de naissance\r\n"
                          "6A;MARTIN;DUPONT;\xC9lodie;5/3/2015\r\n6B;MARTIN;;Lo\xEF" "c;01/02/2015\r\n")
            << 2 << false;
        // Deux listes mises bout à bout ; un élève sans classe est signalé.
        QTest::newRow("intitulés répétés, élève sans classe")
            << u"l.csv"_qs
            << QByteArray("Classe;Nom;Pr\xE9nom;Date de naissance\r\n6A;DUPONT;\xC9lodie;5/3/2015\r\n"
                          ";SANS;Classe;1/1/2015\r\nCLASSE;NOM;PRENOM;DATE DE NAISSANCE\r\n"
                          "6B;MARTIN;Lo\xEF" "c;01/02/2015\r\n")
            << 2 << true;
    }

    void importListe()
    {
        QFETCH(QString, nom);
        QFETCH(QByteArray, octets);
        Compet c;
        // Set beforehand to check that an import leaves College untouched.
        c.College = u"Collège"_qs;
        c.NbCompet = 3;
        CreerDocumentDemo(c);
        // A mark the import must clear.
        c.Eleves[1].Acquis.poser(1, Oui);
        const CompteRendu cr = ImporterListe(c, EcrireFichierTest(dossier_, nom, octets));
        QVERIFY(cr.reussi());
        QTEST(!cr.message.isEmpty(), "remarque");
        QTEST(c.NbEleves, "nbEleves");
        // After an import, the array size matches NbEleves.
        QCOMPARE(c.Eleves.taille(), c.NbEleves);
        const Eleve &e = c.Eleves[1];
        QCOMPARE(e.Classe, u"6A"_qs);
        QCOMPARE(e.Nom, u"DUPONT"_qs);
        QCOMPARE(e.Prenom, u"Élodie"_qs);
        QCOMPARE(e.DateNaissance, u"05/03/2015"_qs);
        QVERIFY(e.Acquis[1].isEmpty());
        QCOMPARE(e.NbAcquis, 0);
        QCOMPARE(c.College, u"Collège"_qs);
        if (c.NbEleves == 2)
            QCOMPARE(c.Eleves[2].DateNaissance, u"01/02/2015"_qs);
    }

    // Chaque date de naissance est gardée en « jj/mm/aaaa », ce que l'élève
    // tape pour entrer ; celle qui ne se lit pas reste telle quelle et est
    // signalée avec sa ligne et son élève.
    void importListeDates_data()
    {
        QTest::addColumn<QByteArray>("entete");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("gardee");
        // Headings in a non-default order: surname, first name, class, date.
        const QByteArray intitules = "Nom;Pr\xE9nom;Classe;Date de naissance\r\n";
        const struct
        {
            const char *nom;
            QString date, gardee;
        } cas[] = {
            {"ISO", u"2014-09-09"_qs, u"09/09/2014"_qs},
            {"ISO et heure", u"2014-09-09 00:00:00"_qs, u"09/09/2014"_qs},
            {"j/m/aaaa", u"1/12/2013"_qs, u"01/12/2013"_qs},
            {"jj.mm.aaaa", u"09.09.2014"_qs, u"09/09/2014"_qs},
            {"jj-mm-aaaa", u"09-09-2014"_qs, u"09/09/2014"_qs},
            {"jj/mm/aaaa", u"09/09/2014"_qs, u"09/09/2014"_qs},
            {"vide", QString(), QString()},
            {"inconnue, comme sur la fiche", u"jj/mm/aaaa"_qs, u"jj/mm/aaaa"_qs},
            {"impossible", u"31/02/2014"_qs, QString()},
            {"mois d'abord", u"12/31/2013"_qs, QString()},
            {"texte", u"inconnue"_qs, QString()},
        };
        for (const auto &k : cas) {
            // Each of the 11 cases runs twice, with headings and in the fixed order
            // class;surname;first name;date, for 22 rows.
            QTest::newRow((std::string("intitulés, ") + k.nom).c_str()) << intitules << k.date << k.gardee;
            QTest::newRow((std::string("ordre fixe, ") + k.nom).c_str()) << QByteArray() << k.date << k.gardee;
        }
    }

    void importListeDates()
    {
        QFETCH(QByteArray, entete);
        QFETCH(QString, date);
        QFETCH(QString, gardee);
        // Ligne 2 ou 3 du fichier : la deuxième élève.
        const QByteArray d = date.toLatin1();
        const QByteArray octets = entete.isEmpty()
            ? QByteArray("6A;MARTIN;Paul;01/02/2015\r\n6A;DUPONT;\xC9lodie;" + d + "\r\n")
            : QByteArray(entete + "MARTIN;Paul;6A;01/02/2015\r\nDUPONT;\xC9lodie;6A;" + d + "\r\n");
        Compet c;
        const CompteRendu cr = ImporterListe(c, EcrireFichierTest(dossier_, u"dates.csv"_qs, octets));
        QVERIFY(cr.reussi());
        QCOMPARE(c.NbEleves, 2);
        QCOMPARE(c.Eleves[1].DateNaissance, u"01/02/2015"_qs);
        // A non-empty date with no normalised form is unreadable. An empty date is not: 31/02/2014
        // makes the import Partiel, while the empty case stays Reussi.
        const bool illisible = !date.isEmpty() && gardee.isEmpty();
        // Rien n'est perdu : une date illisible reste telle que tapée.
        QCOMPARE(c.Eleves[2].DateNaissance, illisible ? date : gardee);
        QCOMPARE(cr.issue, illisible ? CompteRendu::Issue::Partiel : CompteRendu::Issue::Reussi);
        if (illisible) {
            const QString ligne = entete.isEmpty() ? u"ligne 2"_qs : u"ligne 3"_qs;
            // The message names the line, the pupil, and the date as typed between French
            // quotation marks.
            QVERIFY2(cr.message.contains(ligne + u", DUPONT Élodie : « "_qs + date + u" »"_qs), qPrintable(cr.message));
            QVERIFY2(cr.message.startsWith(u"1 date(s) de naissance"_qs), qPrintable(cr.message));
        }
    }

    void importListeRefusee_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("octets");
        // Only .csv and .txt extensions are accepted, whatever their letter case, as the l.CSV and
        // l.TXT rows of importListe show.
        QTest::newRow("autre extension") << u"l.dat"_qs << QByteArray("6A;A;B;C\r\n");
        // 2001 pupils exceed the 2000 limit.
        QTest::newRow("2001 élèves") << u"l.csv"_qs << QByteArray("6A;A;B;C\r\n").repeated(2001);
        // The explicit length keeps the NUL byte in the data.
        QTest::newRow("binaire") << u"b.csv"_qs << QByteArray("6A;A;B;C\0", 9);
        // Aucun élève : rien n'est remplacé.
        QTest::newRow("vide") << u"v.csv"_qs << QByteArray();
        // Without a heading line, commas are not read as separators, and the import is refused.
        QTest::newRow("virgules") << u"v.csv"_qs << QByteArray("6A,DUPONT,Elodie,5/3/2015\r\n");
        // A heading line alone gives no pupil, which counts as a refusal.
        QTest::newRow("seulement les intitulés") << u"i.csv"_qs << QByteArray("Classe;Nom;Prénom;Date de naissance\r\n");
        // Des intitulés sans classe : refusés, plutôt que lus dans l'ordre fixe
        // (la classe y serait le nom).
        QTest::newRow("intitulés sans classe")
            << u"i.csv"_qs << QByteArray("Nom;Pr\xE9nom;Date de naissance;Sexe\r\nDUPONT;\xC9lodie;5/3/2015;F\r\n");
        // The limit also applies when columns are found by headings.
        QTest::newRow("intitulés, 2001 élèves")
            << u"i.csv"_qs << "Nom,Pr\xE9nom,Classe\n" + QByteArray("A,B,6A\n").repeated(2001);
        // One row is all empty, and the other has no class, so no pupil remains.
        QTest::newRow("intitulés, aucun élève dessous")
            << u"i.csv"_qs << QByteArray("Nom;Pr\xE9nom;Classe\r\n;;\r\nDUPONT;\xC9lodie;\r\n");
    }

    void importListeSelonIntitules()
    {
        // Le « ; » d'un nom entre guillemets ne décale rien et devient « , »
        // (il décalerait le fichier global) ; "" y vaut un guillemet. Le nom
        // d'usage l'emporte quand il est rempli.
        Compet c;
        // Headings: Nom d'usage, Nom, Prénom and Classe, with no date column.
        const QByteArray octets = "Nom d'usage;Nom;Pr\xE9nom;Classe\r\n"
                                  ";\"D'ARC; dite \"\"la Pucelle\"\"\";Jeanne;5e B\r\n"
                                  "DUPONT;MARTIN;Paul;4e A\r\n";
        const CompteRendu cr = ImporterListe(c, EcrireFichierTest(dossier_, u"i.csv"_qs, octets));
        // Neither the ";" turned into "," nor the missing date column gives a remark.
        QVERIFY2(cr.reussi() && cr.message.isEmpty(), qPrintable(cr.message));
        QCOMPARE(c.NbEleves, 2);
        QCOMPARE(c.Eleves[1].Nom, u"D'ARC, dite \"la Pucelle\""_qs);
        QCOMPARE(c.Eleves[1].Prenom, u"Jeanne"_qs);
        QCOMPARE(c.Eleves[1].Classe, u"5e B"_qs);
        // Without a date column, the birth date stays empty.
        QVERIFY(c.Eleves[1].DateNaissance.isEmpty());
        QCOMPARE(c.Eleves[2].NomComplet(), u"DUPONT Paul"_qs);
        QCOMPARE(c.Eleves[2].Classe, u"4e A"_qs);
    }

    void importListeRefusee()
    {
        QFETCH(QString, nom);
        QFETCH(QByteArray, octets);
        Compet c;
        CreerDocumentDemo(c);
        const CompteRendu cr = ImporterListe(c, EcrireFichierTest(dossier_, nom, octets));
        QVERIFY(!cr.reussi());
        QVERIFY(!cr.message.isEmpty());
        // The 9 demo pupils remain, because a refused import replaces nothing.
        QCOMPARE(c.NbEleves, 9);
        QCOMPARE(c.Eleves[1].Nom, u"Nom_1"_qs);
    }

    void listesDExemple()
    {
        for (const char *nom : {"Exemple.txt", "Exemple.csv"}) {
            Compet c;
            // Reads the sample lists from the share folder. Both must import without any remark.
            const CompteRendu cr = ImporterListe(c, QStringLiteral(TESSERA_SHARE_DIR "/") + QString::fromLatin1(nom));
            QVERIFY2(cr.reussi() && cr.message.isEmpty(), qPrintable(cr.message));
            QVERIFY(c.NbEleves >= 8);
            QVERIFY(ListeClasses(c).size() >= 2);
            bool accent = false;
            for (const Eleve &e : c.Eleves) {
                QVERIFY(!e.Nom.isEmpty() && !e.Prenom.isEmpty());
                // Each birth date is already in normalised form.
                QCOMPARE(FormaterDate(e.DateNaissance), e.DateNaissance);
                // Finding at least one accented first name checks that the file was decoded with
                // the right encoding.
                accent = accent || e.Prenom.contains(QRegularExpression(u"[éèêëïîôüç]"_qs));
            }
            QVERIFY(accent);
        }
    }
};

TESSERA_TEST_MAIN_CORE(TestDocument)
#include "test_document.moc"
