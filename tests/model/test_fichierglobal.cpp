#include "document.h"
#include "environnement.h"
#include "fichierglobal.h"
#include "outils.h"

#include <QtTest>

namespace {

// Un document complet : en-tête, signatures, résultats variés.
Compet DocumentComplet()
{
    Compet c;
    c.FichierCompet = QStringLiteral("RudoZ2u.txt");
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
    Tableau1<Eleve> eleves;
    eleves.ajouter(NouvelEleve(u"6A"_qs, u"DUPONT"_qs, u"Élodie"_qs, u"05/03/2015"_qs));
    eleves.ajouter(NouvelEleve(u"6A"_qs, u"MARTIN"_qs, u"Loïc"_qs, u"jj/mm/aaaa"_qs));
    eleves.ajouter(NouvelEleve(u"5B"_qs, u"ŒUVRE"_qs, u"François"_qs, QString()));
    eleves[1].Acquis[1] = Oui;
    eleves[1].DateAcquis[1] = u"05/10/26"_qs;
    eleves[1].Maitrise[1] = Oui;
    eleves[1].Acquis[5] = Oui;
    eleves[2].Acquis[3] = u"-"_qs;  // valeur inconnue : relue telle quelle
    eleves[2].Maitrise[4] = Oui;
    eleves[3].DateAcquis[2] = u"01/01/27"_qs;
    RemplacerEleves(c, std::move(eleves));
    c.EcritureAutorisee = true;
    return c;
}

void ComparerDocuments(const Compet &a, const Compet &b)
{
    QCOMPARE(b.FichierCompet, a.FichierCompet);
    QCOMPARE(b.NbCompet, a.NbCompet);
    for (auto champ : {&Document::College, &Document::Code, &Document::Ville, &Document::AnneeScolaire,
                       &Document::DateSaisie, &Document::NomProf, &Document::DisciplineProf,
                       &Document::NomPrincipal, &Document::DatePrincipal})
        QCOMPARE(b.*champ, a.*champ);
    QCOMPARE(b.NbEleves, a.NbEleves);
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

const QByteArray LigneType = "Coll\xE8ge;0001;Ville;2026/2027;12/12/2026;6A;DUPONT;\xC9lodie;05/03/2015; 2;"
                             "C1;;;;C2;Oui;05/10/26;Oui;Prof;Techno;Principal;20/06/2027";

} // namespace

class TestFichierGlobal : public QObject
{
    Q_OBJECT

    QTemporaryDir dossier_;

    QString ecrire(const QByteArray &octets, const QString &nom = u"f.b2i"_qs)
    {
        return EcrireFichierTest(dossier_, nom, octets);
    }

private slots:
    void allerRetour()
    {
        Compet c = DocumentComplet();
        const QString chemin = QDir(dossier_.path()).filePath(u"aller.b2i"_qs);
        const CompteRendu cr = EcrireFichierGlobal(c, chemin);
        QVERIFY2(cr.reussi, qPrintable(cr.message));
        QVERIFY(cr.message.isEmpty());
        QVERIFY(c.EcritureAutorisee);

        Compet relu;
        const CompteRendu lu = ChargerFichierGlobal(relu, chemin);
        QVERIFY2(lu.reussi && lu.message.isEmpty(), qPrintable(lu.message));
        QVERIFY(relu.FichierCharge);
        ComparerDocuments(c, relu);
        // Les compteurs suivent les valeurs « Oui » des compétences numérotées.
        QCOMPARE(relu.Eleves[1].NbAcquis, 2);
        QCOMPARE(relu.Eleves[2].NbAcquis, 0);
        QCOMPARE(relu.Eleves[2].NbMaitrise, 1);
    }

    void fichierEcritALaMain_octetPourOctet()
    {
        const QString source = QStringLiteral(TESSERA_FIXTURES_DIR "/global_golden.b2i");
        Compet c;
        QVERIFY(ChargerFichierGlobal(c, source));
        QCOMPARE(c.NbEleves, 3);
        QCOMPARE(c.Eleves[3].Nom, QStringLiteral("ŒUVRE"));
        QCOMPARE(c.Eleves[2].Acquis[2], QStringLiteral("-"));
        c.EcritureAutorisee = true;
        const QString copie = QDir(dossier_.path()).filePath(u"copie.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(c, copie));
        QCOMPARE(LireFichierTest(copie), LireFichierTest(source));
    }

    void formatsLus_data()
    {
        QTest::addColumn<QByteArray>("octets");
        const QByteArray ligne = LigneType;
        QTest::newRow("CR LF") << "RudoZ2u.txt\r\n" + ligne + "\r\n";
        QTest::newRow("LF") << "RudoZ2u.txt\n" + ligne + "\n";
        QTest::newRow("sans fin de ligne finale") << "RudoZ2u.txt\r\n" + ligne;
        QByteArray tab = ligne;
        tab.replace(';', '\t');
        QTest::newRow("tabulations") << "RudoZ2u.txt\r\n" + tab + "\r\n";
        QByteArray utf8 = QString::fromLatin1(ligne).toUtf8();
        QTest::newRow("UTF-8") << "RudoZ2u.txt\n" + utf8 + "\n";
        QTest::newRow("UTF-8 avec BOM") << "\xEF\xBB\xBFRudoZ2u.txt\n" + utf8 + "\n";
        QTest::newRow("blancs de fin") << "RudoZ2u.txt   \r\n" + ligne + "   \r\n\r\n";
        // Un tableur qui met chaque valeur entre guillemets.
        QByteArray guillemets;
        for (const QByteArray &champ : ligne.split(';'))
            guillemets += '"' + champ + "\";";
        guillemets.chop(1);
        QTest::newRow("guillemets de tableur") << "RudoZ2u.txt\r\n" + guillemets + "\r\n";
    }

    void formatsLus()
    {
        QFETCH(QByteArray, octets);
        Compet c;
        const CompteRendu cr = ChargerFichierGlobal(c, ecrire(octets));
        QVERIFY2(cr.reussi && cr.message.isEmpty(), qPrintable(cr.message));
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
        const bool guillemets = QTest::currentDataTag() == QByteArray("guillemets de tableur");
        QCOMPARE(e.Acquis[2], guillemets ? QStringLiteral("\"Oui\"") : Oui);
        QCOMPARE(e.DateAcquis[2].contains(u"05/10/26"_qs), true);
        QVERIFY(e.Acquis[1].isEmpty() || guillemets);
        QCOMPARE(c.DatePrincipal, guillemets ? QStringLiteral("\"20/06/2027\"") : QStringLiteral("20/06/2027"));
    }

    void sansLigneDuReferentiel()
    {
        Compet c;
        c.FichierCompet = QStringLiteral("Autre.txt");
        QVERIFY(ChargerFichierGlobal(c, ecrire(LigneType + "\r\n" + LigneType + "\r\n")));
        QCOMPARE(c.FichierCompet, QStringLiteral("Autre.txt"));
        QCOMPARE(c.NbEleves, 2);
    }

    void ligneDuReferentielAuMilieu()
    {
        // Ce qui précède la ligne du référentiel ne compte pas.
        Compet c;
        QVERIFY(ChargerFichierGlobal(c, ecrire(LigneType + "\r\nCompetTechno.txt\r\n" + LigneType + "\r\n")));
        QCOMPARE(c.FichierCompet, QStringLiteral("CompetTechno.txt"));
        QCOMPARE(c.NbEleves, 1);
    }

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

    void lignesIncompletesIgnorees()
    {
        // Un document déjà chargé ne doit rien laisser dans le nouveau.
        Compet c = DocumentComplet();
        const CompteRendu cr = ChargerFichierGlobal(
            c, ecrire("RudoZ2u.txt\r\n" + LigneType + "\r\n6A;MARTIN;Lo\xEF" "c\r\n" + LigneType + "\r\n"));
        QVERIFY(cr.reussi);
        QVERIFY2(cr.message.contains(u"ligne 3"_qs), qPrintable(cr.message));
        QCOMPARE(c.NbEleves, 2);
        QCOMPARE(c.Eleves.taille(), 2);
        QCOMPARE(c.Eleves[2].Nom, QStringLiteral("DUPONT"));
    }

    void limiteComptantLesSeulsEleves()
    {
        // 2000 élèves et une ligne incomplète : la limite ne compte que les élèves.
        Compet c;
        const QByteArray octets = "RudoZ2u.txt\r\n" + (LigneType + "\r\n").repeated(2000) + "incomplete;ligne\r\n";
        const CompteRendu cr = ChargerFichierGlobal(c, ecrire(octets, u"limite.b2i"_qs));
        QVERIFY(cr.reussi);
        QVERIFY(!cr.message.isEmpty());
        QCOMPARE(c.NbEleves, 2000);
    }

    void groupeIntrouvableLaisseVide()
    {
        QByteArray ligne = LigneType;
        ligne.replace(";C2;", ";X2;");
        Compet c;
        const CompteRendu cr = ChargerFichierGlobal(c, ecrire(ligne + "\r\n"));
        QVERIFY(cr.reussi);
        QVERIFY(!cr.message.isEmpty());
        QCOMPARE(c.NbEleves, 1);
        QVERIFY(c.Eleves[1].Acquis[2].isEmpty());
        QCOMPARE(c.NomProf, QStringLiteral("Prof"));
    }

    void ligneDe200Competences()
    {
        Compet c;
        RemplacerEleves(c, Tableau1<Eleve>{});
        c.NbCompet = 200;
        Eleve e = NouvelEleve(u"3A"_qs, u"LONG"_qs, u"Line"_qs, u"01/01/2012"_qs);
        for (int j = 1; j <= 200; ++j) {
            e.Acquis[j] = Oui;
            e.DateAcquis[j] = u"05/10/26"_qs;
            e.Maitrise[j] = Oui;
        }
        c.Eleves.ajouter(e);
        c.NbEleves = 1;
        c.DatePrincipal = u"fin"_qs;
        c.EcritureAutorisee = true;
        const QString chemin = QDir(dossier_.path()).filePath(u"long.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(c, chemin));
        QVERIFY(LireFichierTest(chemin).size() > 4000);
        Compet relu;
        QVERIFY(ChargerFichierGlobal(relu, chemin));
        QCOMPARE(relu.NbCompet, 200);
        QCOMPARE(relu.Eleves[1].Maitrise[200], Oui);
        QCOMPARE(relu.Eleves[1].NbAcquis, 200);
        QCOMPARE(relu.DatePrincipal, u"fin"_qs);
    }

    void fichiersVides_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("fichierCompet");
        QTest::newRow("vide") << QByteArray() << u"Avant.txt"_qs;
        QTest::newRow("seulement la ligne du référentiel") << QByteArray("RudoZ2u.txt\r\n") << u"RudoZ2u.txt"_qs;
    }

    void fichiersVides()
    {
        QFETCH(QByteArray, octets);
        Compet c = DocumentComplet();
        c.FichierCompet = u"Avant.txt"_qs;
        QVERIFY(ChargerFichierGlobal(c, ecrire(octets)));
        QVERIFY(c.FichierCharge);
        QCOMPARE(c.NbEleves, 0);
        QTEST(c.FichierCompet, "fichierCompet");
        QCOMPARE(c.College, DocumentComplet().College);
    }

    void refus_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<bool>("introuvable");
        QTemporaryDir &d = dossier_;
        QTest::newRow("absent") << QDir(d.path()).filePath(u"absent.b2i"_qs) << true;
        QTest::newRow("dossier absent") << QDir(d.path()).filePath(u"rien/x.b2i"_qs) << true;
        QTest::newRow("un dossier") << d.path() << false;
        QTest::newRow("binaire") << ecrire(QByteArray("RudoZ2u.txt\r\n\0\x01\x02\x03", 17), u"bin.b2i"_qs) << false;
        QTest::newRow("2001 élèves") << ecrire(("RudoZ2u.txt\r\n" + (LigneType + "\r\n").repeated(2001)),
                                               u"trop.b2i"_qs)
                                     << false;
        QByteArray ligne201 = LigneType;
        ligne201.replace("; 2;", "; 201;");
        QTest::newRow("201 compétences") << ecrire(ligne201, u"c201.b2i"_qs) << false;
        QTest::newRow("ligne de plus d'un Mo") << ecrire(QByteArray(1024 * 1024 + 10, 'x'), u"long.b2i"_qs)
                                               << false;
        QTest::newRow("50 Mo") << ecrire(QByteArray(50 * 1024 * 1024, ';'), u"gros.b2i"_qs) << false;
        QTest::newRow("nom commençant par un point") << ecrire(LigneType, u".b2i"_qs) << false;
    }

    void refus()
    {
        QFETCH(QString, chemin);
        QFETCH(bool, introuvable);
        Compet c = DocumentComplet();
        c.FichierCharge = true;
        const CompteRendu cr = ChargerFichierGlobal(c, chemin);
        QVERIFY(!cr.reussi);
        QCOMPARE(cr.introuvable, introuvable);
        if (!QByteArray(QTest::currentDataTag()).startsWith("nom"))
            QVERIFY(!cr.message.isEmpty());
        QVERIFY(!c.FichierCharge);
        ComparerDocuments(DocumentComplet(), c);
    }

    void ecritureCorrigeLesSeparateurs()
    {
        Compet c = DocumentComplet();
        c.Eleves[1].Nom = u"DUPONT;DURAND"_qs;
        c.Eleves[2].Prenom = u"Loïc\tJean"_qs;
        c.NomProf = u"Mme\r\nMartin"_qs;
        const QString chemin = QDir(dossier_.path()).filePath(u"propre.b2i"_qs);
        const CompteRendu cr = EcrireFichierGlobal(c, chemin);
        QVERIFY(cr.reussi);
        QVERIFY(cr.message.contains(u"« , »"_qs));
        Compet relu;
        QVERIFY(ChargerFichierGlobal(relu, chemin));
        QCOMPARE(relu.Eleves[1].Nom, u"DUPONT,DURAND"_qs);
        QCOMPARE(relu.Eleves[2].Prenom, u"Loïc Jean"_qs);
        QCOMPARE(relu.NomProf, u"Mme  Martin"_qs);
        QCOMPARE(relu.Eleves[1].Acquis[5], Oui);
    }

    void caracteresHorsWindows1252()
    {
        Compet c = DocumentComplet();
        c.Eleves[1].Prenom = u"Zoë 😀"_qs;
        const QString chemin = QDir(dossier_.path()).filePath(u"emoji.b2i"_qs);
        const CompteRendu cr = EcrireFichierGlobal(c, chemin);
        QVERIFY(cr.reussi);
        QVERIFY(cr.message.contains(u"?"_qs));
    }

    void ecritureRefusee_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<bool>("autorisee");
        QTest::addColumn<bool>("message");
        const QString fichier = ecrire("je suis un fichier", u"simple.txt"_qs);
        QTest::newRow("écriture non autorisée") << QDir(dossier_.path()).filePath(u"n.b2i"_qs) << false << false;
        QTest::newRow("un dossier") << dossier_.path() << true << true;
        QTest::newRow("sous un fichier") << fichier + u"/x.b2i"_qs << true << true;
        QTest::newRow("nom commençant par un point") << QDir(dossier_.path()).filePath(u".nouveau.b2i"_qs) << true
                                                     << true;
    }

    void ecritureRefusee()
    {
        QFETCH(QString, chemin);
        QFETCH(bool, autorisee);
        Compet c = DocumentComplet();
        c.EcritureAutorisee = autorisee;
        const CompteRendu cr = EcrireFichierGlobal(c, chemin);
        QVERIFY(!cr.reussi);
        QTEST(!cr.message.isEmpty(), "message");
        QVERIFY(!QFileInfo(chemin).isFile());
        QCOMPARE(LireFichierTest(QDir(dossier_.path()).filePath(u"simple.txt"_qs)),
                 QByteArray("je suis un fichier"));
    }

    void fichierEleve()
    {
        Compet c = DocumentComplet();
        // Un homonyme dans la même classe : seul le premier est écrit.
        Eleve homonyme = c.Eleves[1];
        homonyme.DateNaissance = u"01/01/2001"_qs;
        c.Eleves.ajouter(homonyme);
        c.NbEleves = c.Eleves.taille();
        c.ClasseSession = u"6A"_qs;
        c.NomSession = u"DUPONT Élodie"_qs;
        const QString chemin = QDir(dossier_.path()).filePath(u"DUPONT Élodie.b2i"_qs);
        QVERIFY(EcrireFichierEleve(c, chemin));
        const QByteArray octets = LireFichierTest(chemin);
        QCOMPARE(octets.count("\r\n"), 1);
        QVERIFY(octets.endsWith("\r\n"));

        Compet relu;
        relu.FichierCompet = u"Inchangé.txt"_qs;
        QVERIFY(ChargerFichierGlobal(relu, chemin));
        QCOMPARE(relu.NbEleves, 1);
        QCOMPARE(relu.FichierCompet, u"Inchangé.txt"_qs);
        QCOMPARE(relu.Eleves[1].DateNaissance, u"05/03/2015"_qs);
        QCOMPARE(relu.Eleves[1].Maitrise[1], Oui);
        QCOMPARE(relu.NomPrincipal, c.NomPrincipal);
    }

    void fichierEleveSansEleveCorrespondant()
    {
        Compet c = DocumentComplet();
        c.ClasseSession = u"6A"_qs;
        c.NomSession = u"INCONNU Paul"_qs;
        const QString chemin = ecrire("ancien contenu", u"INCONNU Paul.b2i"_qs);
        const CompteRendu cr = EcrireFichierEleve(c, chemin);
        QVERIFY(!cr.reussi);
        QVERIFY(cr.message.contains(u"INCONNU Paul"_qs));
        QCOMPARE(LireFichierTest(chemin), QByteArray("ancien contenu"));
    }
};

TESSERA_TEST_MAIN_CORE(TestFichierGlobal)
#include "test_fichierglobal.moc"
