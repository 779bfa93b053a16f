#include "environnement.h"
#include "reglages.h"

#include <QSettings>
#include <QtTest>

class TestReglages : public QObject
{
    Q_OBJECT

    static QSettings magasin() { return QSettings(u"Tessera"_qs, u"Tessera"_qs); }

private slots:
    void init() { magasin().clear(); }

    void magasinVide()
    {
        Compet c;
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
        c.NumCompet.ajouter(u"1"_qs);  // un référentiel lu
        c.NomFichier = u"/home/prof/b2i/classes.b2i"_qs;
        c.MotDePasse = EmpreinteMotDePasse(u"AbCd"_qs);
        c.ReglagesModifies = true;
        QVERIFY(EcrireReglages(c));
        QVERIFY(!c.ReglagesModifies);
        QVERIFY(magasin().value(u"Version/Tessera"_qs).toString().startsWith(u"Version "_qs));

        Compet relu;
        LireReglages(relu);
        QCOMPARE(relu.College, c.College);
        QCOMPARE(relu.Code, c.Code);
        QCOMPARE(relu.Ville, c.Ville);
        QCOMPARE(relu.AnneeScolaire, c.AnneeScolaire);
        QCOMPARE(relu.FichierCompet, c.FichierCompet);
        QCOMPARE(relu.NomFichier, c.NomFichier);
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
        QVERIFY(!MotDePasseCorrect(empreinte, u"ejs"_qs));
        QVERIFY(!MotDePasseCorrect(empreinte, u"ejsmx"_qs));
        QVERIFY(!MotDePasseCorrect(QString(), u"ejsm"_qs));
        QVERIFY(!MotDePasseCorrect(u"pbkdf2-sha256$x$00$00"_qs, u"ejsm"_qs));
    }

    void ancienMotDePasseEnClair()
    {
        magasin().setValue(u"Options/ejsm"_qs, u"AbCd"_qs);
        Compet c;
        LireReglages(c);
        QVERIFY(MotDePasseCorrect(c.MotDePasse, u"abcd"_qs));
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
        EffacerMotDePasse(c);
        QVERIFY(c.MotDePasse.isEmpty());
        Compet relu;
        LireReglages(relu);
        QVERIFY(relu.MotDePasse.isEmpty());
        QCOMPARE(relu.College, u"garde"_qs);
    }

    void iterationsBornees()
    {
        // Une empreinte qui demande dix millions d'itérations est refusée sans
        // être calculée (17 s par essai sinon).
        const QString empreinte = EmpreinteMotDePasse(u"abcd"_qs);
        QStringList parties = empreinte.split(u'$');
        parties[1] = u"10000000"_qs;
        QVERIFY(!MotDePasseCorrect(parties.join(u'$'), u"abcd"_qs));
        QVERIFY(MotDePasseCorrect(empreinte, u"ABCD"_qs));
    }

    void nomFichierSelonExtension_data()
    {
        QTest::addColumn<QString>("nomFichier");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("stocke");
        const QString b2i = u"b2i"_qs;
        QTest::newRow("fichier global") << u"/d/classes.b2i"_qs << b2i << u"/d/classes.b2i"_qs;
        QTest::newRow("extension en capitales") << u"/d/CLASSES.B2I"_qs << b2i << u"/d/CLASSES.B2I"_qs;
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
        magasin().setValue(u"Options/NomFichier"_qs, u"/d/ancien.b2i"_qs);
        Compet c;
        c.ExtFichier = extension;
        c.NomFichier = nomFichier;
        if (QByteArray(QTest::currentDataTag()) != "référentiel introuvable")
            c.NumCompet.ajouter(u"1"_qs);
        QVERIFY(EcrireReglages(c));
        QTEST(magasin().value(u"Options/NomFichier"_qs).toString(), "stocke");
    }
};

TESSERA_TEST_MAIN_CORE(TestReglages)
#include "test_reglages.moc"
