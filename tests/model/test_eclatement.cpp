#include "environnement.h"
#include "model/cheminseleve.h"
#include "model/cocheseleve.h"
#include "model/document.h"
#include "model/eclatement.h"
#include "model/fichierglobal.h"
#include "model/fichiertexte.h"
#include "model/modification.h"
#include "outils.h"

#include <QtTest>

#include <QDirIterator>
#include <QFileInfo>

namespace {

Compet Document3Classes(int parClasse = 10)
{
    Compet c;
    c.NbCompet = 4;
    c.College = u"Collège Jean Moulin"_qs;
    c.AnneeScolaire = u"2026/2027"_qs;
    c.NomProf = u"Mme Martin"_qs;
    c.DatePrincipal = u"20/06/2027"_qs;
    Tableau1<Eleve> eleves;
    for (const QString &classe : {u"6A"_qs, u"5B"_qs, u"4C"_qs})
        for (int n = 1; n <= parClasse; ++n) {
            Eleve e = NouvelEleve(classe, u"NOM%1"_qs.arg(n), u"Prénom"_qs, u"05/03/2014"_qs);
            e.Acquis[n % 4 + 1] = Oui;
            e.DateAcquis[n % 4 + 1] = u"05/10/26"_qs;
            e.Maitrise[2] = n % 2 ? Oui : QString();
            eleves.ajouter(std::move(e));
        }
    RemplacerEleves(c, std::move(eleves));
    return c;
}

// Le fichier-élève que la session de l'élève écrirait : la référence du format.
QByteArray FichierDeSession(Compet c, int i, const QString &dossier)
{
    const QString chemin = QDir(dossier).filePath(u"session.tmp"_qs);
    if (!EcrireFichierEleve(c, i, chemin))
        return QByteArray();
    const QByteArray octets = LireFichierTest(chemin);
    QFile::remove(chemin);
    return octets;
}

// Tout ce qui se trouve sous `dossier`, en chemins relatifs triés.
QStringList Contenu(const QString &dossier)
{
    QStringList tout;
    QDirIterator it(dossier, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        tout << QDir(dossier).relativeFilePath(it.next());
    tout.sort();
    return tout;
}

QByteArray Fiches(const Compet &c)
{
    EcrivainLignes ecrivain(c);
    QByteArray octets;
    for (const Eleve &e : c.Eleves)
        ecrivain.ajouterLigne(octets, e);
    return octets;
}

} // namespace

class TestEclatement : public QObject
{
    Q_OBJECT

    QTemporaryDir racine_;
    QString dossier_;

private slots:
    void init()
    {
        QVERIFY(racine_.isValid());
        QDir(racine_.path()).removeRecursively();
        // L'éclatement se fait dans « racine/choisi » : rien ne doit apparaître à côté.
        dossier_ = QDir(racine_.path()).filePath(u"choisi"_qs);
        QVERIFY(QDir().mkpath(dossier_));
    }

    // Trois classes de dix élèves : trois dossiers de dix fichiers, chacun
    // exactement le fichier qu'écrirait la session de l'élève.
    void troisClasses()
    {
        const Compet c = Document3Classes();
        const QByteArray avant = Fiches(c);
        int appels = 0;
        const RapportEclatement r = EclaterFichierGlobal(c, dossier_, [&](int fait, int total) {
            QCOMPARE(total, 30);
            QCOMPARE(fait, ++appels);
        });
        QVERIFY2(r.compteRendu.reussi(), qPrintable(r.compteRendu.message));
        QCOMPARE(appels, 30);
        QCOMPARE(r.fichiers.size(), 30);
        QVERIFY(r.nonEcrits.isEmpty());
        QVERIFY(r.remplaces.isEmpty());
        QVERIFY2(r.compteRendu.message.startsWith(u"30 fichier(s)-élève(s) écrit(s)"_qs),
                 qPrintable(r.compteRendu.message));
        QCOMPARE(Contenu(dossier_).size(), 33);
        // Lisibles comme n'importe quel fichier enregistré (les élèves les ouvrent
        // depuis leur session), pas réservés à qui a éclaté.
        const QString temoin = QDir(racine_.path()).filePath(u"temoin.b2i"_qs);
        QVERIFY(EcrireFichierTexte(temoin, "x"));
        for (int i = 1; i <= c.NbEleves; ++i) {
            const Eleve &e = c.Eleves[i];
            const QString f = QDir(dossier_).filePath(e.Classe + u'/' + e.NomComplet() + u".b2i"_qs);
            QCOMPARE(r.fichiers[i - 1], f);
            QCOMPARE(QFileInfo(f).permissions(), QFileInfo(temoin).permissions());
            const QByteArray octets = LireFichierTest(f);
            QCOMPARE(octets, FichierDeSession(c, i, racine_.path()));
            QCOMPARE(octets.count("\r\n"), 1);
            Compet relu;
            QVERIFY(ChargerFichierGlobal(relu, f));
            QCOMPARE(relu.NbEleves, 1);
            QCOMPARE(relu.Eleves[1].Maitrise[2], e.Maitrise[2]);
            QCOMPARE(relu.DatePrincipal, u"20/06/2027"_qs);
        }
        QCOMPARE(Contenu(racine_.path()).first(), u"choisi"_qs);
        QFile::remove(temoin);
        QCOMPARE(Fiches(c), avant);
    }

    // Un fichier existant est remplacé ; un dossier de classe existant est repris.
    void fichierExistantRemplace()
    {
        const Compet c = Document3Classes();
        QVERIFY(QDir(dossier_).mkdir(u"6A"_qs));
        const QString f = QDir(dossier_).filePath(u"6A/NOM1 Prénom.b2i"_qs);
        EcrireFichierTest(racine_, u"choisi/6A/NOM1 Prénom.b2i"_qs, "ancien contenu");
        const RapportEclatement r = EclaterFichierGlobal(c, dossier_);
        QVERIFY(r.compteRendu.reussi());
        QCOMPARE(LireFichierTest(f), FichierDeSession(c, 1, racine_.path()));
    }

    // Une classe ou un nom qui sortirait du dossier choisi, ou que le disque
    // refuse, n'est pas écrit ; tous les autres élèves le sont.
    void nomsRefuses_data()
    {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("prenom");
        QTest::addColumn<QString>("extrait");
        QTest::newRow("classe remontant") << u"../dehors"_qs << u"X"_qs << u"Y"_qs << u"« / »"_qs;
        QTest::newRow("classe ..") << u".."_qs << u"X"_qs << u"Y"_qs << u"dossier existant"_qs;
        QTest::newRow("classe .") << u"."_qs << u"X"_qs << u"Y"_qs << u"dossier existant"_qs;
        QTest::newRow("classe absolue") << u"/tmp"_qs << u"X"_qs << u"Y"_qs << u"« / »"_qs;
        QTest::newRow("classe à barre inverse") << u"6\\A"_qs << u"X"_qs << u"Y"_qs << u"« \\ »"_qs;
        QTest::newRow("classe cachée") << u".6A"_qs << u"X"_qs << u"Y"_qs << u"point"_qs;
        QTest::newRow("classe vide") << QString() << u"X"_qs << u"Y"_qs << u"vide"_qs;
        QTest::newRow("classe de blancs") << u"   "_qs << u"X"_qs << u"Y"_qs << u"vide"_qs;
        QTest::newRow("classe à tabulation") << u"6\tA"_qs << u"X"_qs << u"Y"_qs << u"contrôle"_qs;
        QTest::newRow("nom remontant") << u"6A"_qs << u"../../X"_qs << u"Y"_qs << u"« / »"_qs;
        QTest::newRow("nom caché") << u"6A"_qs << u".X"_qs << u"Y"_qs << u"point"_qs;
        QTest::newRow("nom vide") << u"6A"_qs << QString() << QString() << u"vide"_qs;
        QTest::newRow("prénom à saut de ligne") << u"6A"_qs << u"X"_qs << u"Y\nZ"_qs << u"contrôle"_qs;
        QTest::newRow("caractère nul") << u"6A"_qs << u"X"_qs << QString(QChar(0)) << u"contrôle"_qs;
        QTest::newRow("nom trop long") << u"6A"_qs << QString(300, u'é') << u"Y"_qs << u"trop long"_qs;
        // Le dossier de la classe existe déjà, mais c'est un fichier.
        QTest::newRow("classe qui est un fichier") << u"fichier"_qs << u"X"_qs << u"Y"_qs
                                                   << u"n'est pas un dossier"_qs;
    }
    void nomsRefuses()
    {
        QFETCH(QString, classe);
        QFETCH(QString, nom);
        QFETCH(QString, prenom);
        QFETCH(QString, extrait);
        EcrireFichierTest(racine_, u"choisi/fichier"_qs, "x");
        // Deux élèves par classe suffisent : chaque fichier est écrit sur le disque.
        Compet c = Document3Classes(2);
        c.Eleves.inserer(2, NouvelEleve(classe, nom, prenom, QString()));
        c.NbEleves = c.Eleves.taille();
        const RapportEclatement r = EclaterFichierGlobal(c, dossier_);
        QVERIFY(!r.compteRendu.reussi());
        QCOMPARE(r.fichiers.size(), 6);
        QCOMPARE(r.nonEcrits.size(), 1);
        QCOMPARE(r.nonEcrits[0].eleve, 2);
        QVERIFY2(r.nonEcrits[0].raison.contains(extrait), qPrintable(r.nonEcrits[0].raison));
        const QString &m = r.compteRendu.message;
        QVERIFY2(m.contains(u"1 élève(s) non écrit(s) :"_qs), qPrintable(m));
        QVERIFY2(m.contains(extrait), qPrintable(m));
        // Rien hors du dossier choisi, rien d'autre que les trois classes dedans.
        QCOMPARE(QDir(racine_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{u"choisi"_qs});
        QCOMPARE(Contenu(dossier_).size(), 10);
    }

    // Deux élèves de même nom dans la même classe : un seul fichier, celui du
    // second, et le rapport le dit. Dans deux classes : deux fichiers.
    void homonymes()
    {
        Compet c = Document3Classes();
        Eleve double1 = NouvelEleve(u"6A"_qs, u"NOM1"_qs, u"Prénom"_qs, u"01/01/2013"_qs);
        double1.Acquis[4] = Oui;
        c.Eleves.ajouter(double1);
        c.NbEleves = c.Eleves.taille();
        const RapportEclatement r = EclaterFichierGlobal(c, dossier_);
        QCOMPARE(r.fichiers.size(), 30);
        QCOMPARE(r.remplaces.size(), 1);
        QVERIFY2(r.remplaces[0].contains(u"n° 1 et 31"_qs), qPrintable(r.remplaces[0]));
        QVERIFY(r.compteRendu.message.contains(u"NOM1 Prénom"_qs));
        Compet relu;
        QVERIFY(ChargerFichierGlobal(relu, QDir(dossier_).filePath(u"6A/NOM1 Prénom.b2i"_qs)));
        QCOMPARE(relu.Eleves[1].DateNaissance, u"01/01/2013"_qs);
        QVERIFY(QFileInfo::exists(QDir(dossier_).filePath(u"5B/NOM1 Prénom.b2i"_qs)));
    }

    void dossierAbsent()
    {
        const Compet c = Document3Classes();
        const QString absent = QDir(racine_.path()).filePath(u"absent"_qs);
        const RapportEclatement r = EclaterFichierGlobal(c, absent);
        QVERIFY(!r.compteRendu.reussi());
        QVERIFY(r.compteRendu.message.contains(u"n'existe pas"_qs));
        QVERIFY(!QFileInfo::exists(absent));
        QVERIFY(!EclaterFichierGlobal(c, QString()).compteRendu.reussi());
    }

    void cheminFichierEleve_data()
    {
        QTest::addColumn<QString>("dossier");
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("attendu");  // vide : refusé
        QTest::newRow("élève") << u"/srv/b2i"_qs << u"3A"_qs << u"DUPONT Marie"_qs << u"b2i"_qs
                               << u"/srv/b2i/3A/DUPONT Marie.b2i"_qs;
        QTest::newRow("dossier à point") << u"/srv/an.2026"_qs << u"3A"_qs << u"D'ARC Jeanne"_qs << u"b2i"_qs
                                         << u"/srv/an.2026/3A/D'ARC Jeanne.b2i"_qs;
        QTest::newRow("point dans le nom") << u"/srv"_qs << u"3A"_qs << u"ST. JOHN Mary"_qs << u"b2i"_qs
                                           << u"/srv/3A/ST. JOHN Mary.b2i"_qs;
        QTest::newRow("sans dossier") << QString() << u"3A"_qs << u"DUPONT Marie"_qs << u"b2i"_qs << QString();
        QTest::newRow("extension chemin") << u"/srv"_qs << u"3A"_qs << u"DUPONT Marie"_qs << u"/../x"_qs
                                          << QString();
        QTest::newRow("nom blanc") << u"/srv"_qs << u"3A"_qs << u" "_qs << u"b2i"_qs << QString();
    }
    void cheminFichierEleve()
    {
        QFETCH(QString, dossier);
        QFETCH(QString, classe);
        QFETCH(QString, nom);
        QFETCH(QString, extension);
        QFETCH(QString, attendu);
        const CheminEleve r = CheminFichierEleve(dossier, classe, nom, extension);
        QCOMPARE(r.valide(), !attendu.isEmpty());
        QCOMPARE(r.chemin, attendu);
        if (r.valide())
            QCOMPARE(r.dossierClasse, QFileInfo(attendu).path());
    }

    // L'enregistrement de l'élève crée le dossier de sa classe s'il manque.
    void preparerFichierEleve()
    {
        const CheminEleve r = PreparerFichierEleve(dossier_, u"3A"_qs, u"DUPONT Marie"_qs, u"b2i"_qs);
        QVERIFY2(r.valide(), qPrintable(r.refus));
        QVERIFY(QFileInfo(r.dossierClasse).isDir());
        QVERIFY(PreparerFichierEleve(dossier_, u"3A"_qs, u"MARTIN Léa"_qs, u"b2i"_qs).valide());
        EcrireFichierTest(racine_, u"choisi/4B"_qs, "un fichier");
        const CheminEleve refus = PreparerFichierEleve(dossier_, u"4B"_qs, u"DUPONT Marie"_qs, u"b2i"_qs);
        QVERIFY(!refus.valide());
        QVERIFY(refus.chemin.isEmpty());
    }

    // La coche de l'élève : « Oui » et la date du jour, ou rien.
    void basculerAcquis_data()
    {
        QTest::addColumn<QString>("acquisAvant");
        QTest::addColumn<int>("nbAcquisAvant");
        QTest::addColumn<int>("competence");
        QTest::addColumn<QString>("acquis");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("nbAcquis");
        const QDate jour(2003, 3, 5);
        QTest::newRow("cocher") << QString() << 1 << 1 << Oui << u"05/03/03"_qs << 2;
        QTest::newRow("décocher") << Oui << 2 << 1 << QString() << QString() << 1;
        QTest::newRow("valeur inconnue : case vide") << u"-"_qs << 1 << 1 << Oui << u"05/03/03"_qs << 2;
        QTest::newRow("jamais sous zéro") << Oui << 0 << 1 << QString() << QString() << 0;
        QTest::newRow("non numérotée : cocher") << QString() << 1 << 3 << Oui << u"05/03/03"_qs << 1;
        QTest::newRow("non numérotée : décocher") << Oui << 1 << 3 << QString() << QString() << 1;
    }
    void basculerAcquis()
    {
        QFETCH(QString, acquisAvant);
        QFETCH(int, nbAcquisAvant);
        QFETCH(int, competence);
        QFETCH(QString, acquis);
        QFETCH(QString, date);
        QFETCH(int, nbAcquis);
        Compet c;
        c.NumCompet = Tableau1<QString>(4);
        for (int j = 1; j <= 4; ++j)
            c.NumCompet[j] = j == 3 ? u"-"_qs : QString::number(j);
        c.NbCompet = 4;
        c.NbCompetNum = 3;
        Tableau1<Eleve> eleves;
        eleves.ajouter(NouvelEleve(u"3A"_qs, u"DUPONT"_qs, u"Marie"_qs, QString()));
        eleves.ajouter(NouvelEleve(u"3A"_qs, u"MARTIN"_qs, u"Léa"_qs, QString()));
        RemplacerEleves(c, std::move(eleves));
        Eleve &e = c.Eleves[2];
        e.Acquis[competence] = acquisAvant;
        e.DateAcquis[competence] = acquisAvant.isEmpty() ? QString() : u"01/01/03"_qs;
        e.Maitrise[competence] = Oui;
        e.NbAcquis = nbAcquisAvant;
        e.NbMaitrise = 1;

        QVERIFY(BasculerAcquis(c, 2, competence, QDate(2003, 3, 5)));
        QCOMPARE(e.Acquis[competence], acquis);
        QCOMPARE(e.DateAcquis[competence], date);
        QCOMPARE(e.NbAcquis, nbAcquis);
        QCOMPARE(e.Maitrise[competence], Oui);
        QCOMPARE(e.NbMaitrise, 1);
        QCOMPARE(e.TauxAcquis, float(nbAcquis) / 3.0f);
        QCOMPARE(e.TauxMaitrise, 1.0f / 3.0f);
        QCOMPARE(c.Eleves[1].Acquis[competence], QString());
    }

    // Décocher puis recocher le même jour redonne la date ; hors des bornes, rien ne bouge.
    void basculerAllerRetour()
    {
        Compet c;
        c.NbCompet = 2;
        Tableau1<Eleve> eleves;
        eleves.ajouter(NouvelEleve(u"3A"_qs, u"DUPONT"_qs, u"Marie"_qs, QString()));
        RemplacerEleves(c, std::move(eleves));
        const QDate jour(2026, 12, 12);
        QVERIFY(BasculerAcquis(c, 1, 2, jour));
        QVERIFY(BasculerAcquis(c, 1, 2, jour));
        QVERIFY(BasculerAcquis(c, 1, 2, jour));
        QCOMPARE(c.Eleves[1].DateAcquis[2], u"12/12/26"_qs);
        QCOMPARE(c.Eleves[1].NbAcquis, 1);
        // Sans compétence numérotée connue, les taux ne bougent pas.
        QCOMPARE(c.Eleves[1].TauxAcquis, 0.0f);

        const Compet avant = c;
        for (auto [i, j] : {std::pair{0, 1}, {2, 1}, {1, 0}, {1, 3}}) {
            Modification m;
            QVERIFY(!BasculerAcquis(c, i, j, jour, &m));
            QVERIFY(m.estVide());
        }
        QCOMPARE(c.Eleves[1].Acquis, avant.Eleves[1].Acquis);
        QCOMPARE(c.Eleves[1].DateAcquis, avant.Eleves[1].DateAcquis);
    }
};

TESSERA_TEST_MAIN_CORE(TestEclatement)
#include "test_eclatement.moc"
