/*
 * Tests how a whole-class document is split into one file per student. EclaterFichierGlobal writes
 * each student into a class folder inside the chosen folder, and returns a report of written
 * paths, refusals and replacements. init gives each test a fresh « choisi » folder inside a
 * temporary root, so anything written beside it shows up as an escape. Expected bytes and names
 * come from the same functions a student's session uses (EcrireFichierEleve, NomFichierEleve,
 * CheminFichierEleve), so splitting and sessions must agree. The last tests cover building class
 * paths and toggling one student's acquired mark with BasculerAcquis.
 */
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

#include <unistd.h>

#include <QDirIterator>
#include <QFileInfo>

namespace {

// Builds a four-competence document with parClasse students in each of 6A, 5B and 4C, so 30
// students by default. Their names NOM1..NOMn repeat in every class.
Compet Document3Classes(int parClasse = 10)
{
    // Header fields are set so a reloaded split file can be checked for the same DatePrincipal.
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
            // n % 4 + 1 spreads the one acquired competence over 1..4: NOM1 gets competence 2,
            // NOM3 gets 4 and NOM4 gets 1.
            e.Acquis.poser(n % 4 + 1, Oui);
            e.DateAcquis.poser(n % 4 + 1, u"05/10/26"_qs);
            // Only odd-numbered students master competence 2. The mastery of each one is compared
            // after reloading its file.
            e.Maitrise.poser(2, n % 2 ? Oui : QString());
            eleves.ajouter(std::move(e));
        }
    // Students are handed over through RemplacerEleves instead of being assigned to c.Eleves
    // directly.
    RemplacerEleves(c, std::move(eleves));
    return c;
}

// Le fichier-élève que la session de l'élève écrirait : la référence du format.
QByteArray FichierDeSession(Compet c, int i, const QString &dossier)
{
    // The temporary file goes in the folder passed by the caller; troisClasses passes the root,
    // not « choisi ». It is removed right after reading, so it never adds to the counts taken by
    // Contenu.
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
    // Hidden and System entries are included so that leftover hidden temporaries would raise the
    // count. After splitting three classes of ten, the expected total is 3 folders + 30 files =
    // 33.
    QDirIterator it(dossier, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        tout << QDir(dossier).relativeFilePath(it.next());
    tout.sort();
    return tout;
}

// Serialises every student line with EcrivainLignes. Comparing the result before and after a split
// checks that EclaterFichierGlobal leaves the document unchanged.
QByteArray Fiches(const Compet &c)
{
    EcrivainLignes ecrivain(c);
    QByteArray octets;
    for (const Eleve &e : c.Eleves)
        ecrivain.ajouterLigne(octets, e);
    return octets;
}

} // namespace

// Each slot below runs after init, so every test starts from an empty « choisi » folder and cannot
// see files left by another.
class TestEclatement : public QObject
{
    Q_OBJECT

    QTemporaryDir racine_;
    // Absolute path of « choisi » inside racine_. It is the folder every split writes into.
    QString dossier_;

private slots:
    // Qt Test calls this before each test function.
    void init()
    {
        QVERIFY(racine_.isValid());
        // This removes the temporary root itself as well. The mkpath below recreates both the root
        // and « choisi ».
        QDir(racine_.path()).removeRecursively();
        // L'éclatement se fait dans « racine/choisi » : rien ne doit apparaître à côté.
        dossier_ = QDir(racine_.path()).filePath(u"choisi"_qs);
        QVERIFY(QDir().mkpath(dossier_));
    }

    // Trois classes de dix élèves : trois dossiers de dix fichiers, chacun
    // exactement le fichier qu'écrirait la session de l'élève.
    void troisClasses()
    {
        // The default document gives 30 students, so both the progress total and the number of
        // calls must be 30.
        const Compet c = Document3Classes();
        const QByteArray avant = Fiches(c);
        int appels = 0;
        // The callback checks that `fait` counts up 1, 2, …, 30 with no gaps or repeats and that
        // `total` never changes.
        const RapportEclatement r = EclaterFichierGlobal(c, dossier_, [&](int fait, int total) {
            QCOMPARE(total, 30);
            QCOMPARE(fait, ++appels);
        });
        QVERIFY2(r.compteRendu.reussi(), qPrintable(r.compteRendu.message));
        QCOMPARE(appels, 30);
        QCOMPARE(r.fichiers.size(), 30);
        QVERIFY(r.nonEcrits.isEmpty());
        QVERIFY(r.remplaces.isEmpty());
        // The message starts with the written count; the numbers of refusals and replacements come
        // after it.
        QVERIFY2(r.compteRendu.message.startsWith(u"30 fichier(s)-élève(s) écrit(s)"_qs),
                 qPrintable(r.compteRendu.message));
        QCOMPARE(Contenu(dossier_).size(), 33);
        // Lisibles comme n'importe quel fichier enregistré (les élèves les ouvrent
        // depuis leur session), pas réservés à qui a éclaté.
        const QString temoin = QDir(racine_.path()).filePath(u"temoin.b2i"_qs);
        // A file written through the ordinary text writer gives the reference permissions. Split
        // files must match them, so they are neither narrower nor wider.
        QVERIFY(EcrireFichierTexte(temoin, "x"));
        // Eleves is indexed from 1 while r.fichiers is indexed from 0, hence r.fichiers[i - 1].
        // Paths follow the order of the document.
        for (int i = 1; i <= c.NbEleves; ++i) {
            const Eleve &e = c.Eleves[i];
            const QString f = QDir(dossier_).filePath(e.Classe + u'/' + e.NomComplet() + u".b2i"_qs);
            QCOMPARE(r.fichiers[i - 1], f);
            QCOMPARE(QFileInfo(f).permissions(), QFileInfo(temoin).permissions());
            const QByteArray octets = LireFichierTest(f);
            QCOMPARE(octets, FichierDeSession(c, i, racine_.path()));
            // Exactly one CRLF in the file means a single student line.
            QCOMPARE(octets.count("\r\n"), 1);
            Compet relu;
            // A split file loads back as a one-student document that keeps the header and the
            // student's own marks.
            QVERIFY(ChargerFichierGlobal(relu, f));
            QCOMPARE(relu.NbEleves, 1);
            QCOMPARE(relu.Eleves[1].Maitrise[2], e.Maitrise[2]);
            QCOMPARE(relu.DatePrincipal, u"20/06/2027"_qs);
        }
        // The sorted listing of the root must begin with « choisi », so no entry that sorts before
        // it exists beside it.
        QCOMPARE(Contenu(racine_.path()).first(), u"choisi"_qs);
        QFile::remove(temoin);
        // The document must serialise exactly as before the split.
        QCOMPARE(Fiches(c), avant);
    }

    // Un fichier existant est remplacé ; un dossier de classe existant est repris.
    void fichierExistantRemplace()
    {
        const Compet c = Document3Classes();
        // A class folder already present is reused rather than refused, and the old file inside it
        // is overwritten.
        QVERIFY(QDir(dossier_).mkdir(u"6A"_qs));
        const QString f = QDir(dossier_).filePath(u"6A/NOM1 Prénom.b2i"_qs);
        EcrireFichierTest(racine_, u"choisi/6A/NOM1 Prénom.b2i"_qs, "ancien contenu");
        const RapportEclatement r = EclaterFichierGlobal(c, dossier_);
        QVERIFY(r.compteRendu.reussi());
        QCOMPARE(LireFichierTest(f), FichierDeSession(c, 1, racine_.path()));
    }

    // Une classe ou un nom est une donnée, jamais un chemin : les caractères
    // qu'aucun système de fichiers n'accepte deviennent « _ », et le fichier
    // s'écrit dans le dossier choisi, à un nom que la session de l'élève
    // trouve aussi (même fonction).
    void nomsSurs_data()
    {
        // Each row puts one hostile class, name or first name on a student inserted at position 2.
        // The last column is the path expected under the chosen folder.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("prenom");
        QTest::addColumn<QString>("fichier");  // sous le dossier choisi
        // Worked trace: "/" becomes "_", giving ".._dehors", then the leading dot becomes "_",
        // giving "_._dehors". The same rules turn ".." into "_." and "." into "_".
        QTest::newRow("classe remontant") << u"../dehors"_qs << u"X"_qs << u"Y"_qs << u"_._dehors/X Y.b2i"_qs;
        QTest::newRow("classe ..") << u".."_qs << u"X"_qs << u"Y"_qs << u"_./X Y.b2i"_qs;
        QTest::newRow("classe .") << u"."_qs << u"X"_qs << u"Y"_qs << u"_/X Y.b2i"_qs;
        QTest::newRow("classe absolue") << u"/tmp"_qs << u"X"_qs << u"Y"_qs << u"_tmp/X Y.b2i"_qs;
        QTest::newRow("classe 5/3") << u"5/3"_qs << u"X"_qs << u"Y"_qs << u"5_3/X Y.b2i"_qs;
        QTest::newRow("classe à barre inverse") << u"6\\A"_qs << u"X"_qs << u"Y"_qs << u"6_A/X Y.b2i"_qs;
        QTest::newRow("classe cachée") << u".6A"_qs << u"X"_qs << u"Y"_qs << u"_6A/X Y.b2i"_qs;
        // Empty or blank values become "_", so a folder is never named with an empty string.
        QTest::newRow("classe vide") << QString() << u"X"_qs << u"Y"_qs << u"_/X Y.b2i"_qs;
        QTest::newRow("classe de blancs") << u"   "_qs << u"X"_qs << u"Y"_qs << u"_/X Y.b2i"_qs;
        QTest::newRow("classe à tabulation") << u"6\tA"_qs << u"X"_qs << u"Y"_qs << u"6_A/X Y.b2i"_qs;
        QTest::newRow("nom remontant") << u"6A"_qs << u"../../X"_qs << u"Y"_qs << u"6A/_._.._X Y.b2i"_qs;
        QTest::newRow("nom AL/HASSAN") << u"6A"_qs << u"AL/HASSAN"_qs << u"Y"_qs << u"6A/AL_HASSAN Y.b2i"_qs;
        QTest::newRow("nom caché") << u"6A"_qs << u".X"_qs << u"Y"_qs << u"6A/_X Y.b2i"_qs;
        // With both name and first name empty, the whole file name becomes a single "_".
        QTest::newRow("nom vide") << u"6A"_qs << QString() << QString() << u"6A/_.b2i"_qs;
        QTest::newRow("caractères Windows") << u"6A"_qs << u"A:B*C?D\"E<F>G|H"_qs << u"Y"_qs
                                            << u"6A/A_B_C_D_E_F_G_H Y.b2i"_qs;
        QTest::newRow("prénom à saut de ligne") << u"6A"_qs << u"X"_qs << u"Y\nZ"_qs << u"6A/X Y_Z.b2i"_qs;
        QTest::newRow("caractère nul") << u"6A"_qs << u"X"_qs << QString(QChar(0)) << u"6A/X _.b2i"_qs;
    }
    void nomsSurs()
    {
        QFETCH(QString, classe);
        QFETCH(QString, nom);
        QFETCH(QString, prenom);
        QFETCH(QString, fichier);
        // Two students per class gives 6, and the insertion makes 7. NbEleves has to be set by
        // hand after inserer.
        Compet c = Document3Classes(2);
        c.Eleves.inserer(2, NouvelEleve(classe, nom, prenom, QString()));
        c.NbEleves = c.Eleves.taille();
        const RapportEclatement r = EclaterFichierGlobal(c, dossier_);
        QVERIFY2(r.compteRendu.reussi(), qPrintable(r.compteRendu.message));
        QCOMPARE(r.fichiers.size(), 7);
        // The inserted student is index 2 in the document and therefore index 1 in r.fichiers.
        QCOMPARE(r.fichiers[1], QDir(dossier_).filePath(fichier));
        // Rien hors du dossier choisi.
        QCOMPARE(QDir(racine_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{u"choisi"_qs});
        // Le même chemin que celui de la session de l'élève.
        QCOMPARE(CheminFichierEleve(dossier_, classe, NomFichierEleve(c, 2), u"b2i"_qs).chemin,
                 QDir(dossier_).filePath(fichier));
    }

    // Un nom très long est coupé, pas refusé ; une classe qui est un fichier,
    // ou un lien vers un autre dossier, n'est pas écrite (jamais à travers un lien).
    void dossiersRefuses_data()
    {
        // `extrait` is a fragment that the refusal reason must contain.
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("extrait");
        QTest::newRow("classe qui est un fichier") << u"fichier"_qs << u"n'est pas un dossier"_qs;
        QTest::newRow("classe qui est un lien") << u"lien"_qs << u"lien symbolique"_qs;
    }
    void dossiersRefuses()
    {
        QFETCH(QString, classe);
        QFETCH(QString, extrait);
        // Both obstacles are created for every row: « fichier » as a plain file and « lien » as a
        // symbolic link to the sibling folder « ailleurs ».
        EcrireFichierTest(racine_, u"choisi/fichier"_qs, "x");
        QDir(racine_.path()).mkpath(u"ailleurs"_qs);
        QVERIFY(QFile::link(QDir(racine_.path()).filePath(u"ailleurs"_qs), QDir(dossier_).filePath(u"lien"_qs)));
        Compet c = Document3Classes(2);
        c.Eleves.inserer(2, NouvelEleve(classe, u"X"_qs, u"Y"_qs, QString()));
        c.NbEleves = c.Eleves.taille();
        // Only the student whose class hits the obstacle is refused. The other 6 are written, and
        // the whole report counts as a failure.
        const RapportEclatement r = EclaterFichierGlobal(c, dossier_);
        QVERIFY(!r.compteRendu.reussi());
        QCOMPARE(r.fichiers.size(), 6);
        QCOMPARE(r.nonEcrits.size(), 1);
        QCOMPARE(r.nonEcrits[0].eleve, 2);
        QVERIFY2(r.nonEcrits[0].raison.contains(extrait), qPrintable(r.nonEcrits[0].raison));
        QVERIFY2(r.compteRendu.message.contains(u"1 élève(s) non écrit(s) :"_qs), qPrintable(r.compteRendu.message));
        // Nothing may land in the root, and nothing may go through the link into « ailleurs ».
        QVERIFY(QDir(racine_.path()).entryList({u"*"_qs}, QDir::Files | QDir::Hidden).isEmpty());
        QVERIFY(QDir(QDir(racine_.path()).filePath(u"ailleurs"_qs)).isEmpty());
        // Le nom très long : coupé à 200 octets, écrit.
        Compet d = Document3Classes(1);
        // 300 copies of « é » come to 600 bytes when encoded as UTF-8, well past the 200-byte
        // limit checked below.
        d.Eleves[1].Nom = QString(300, u'é');
        const RapportEclatement long_ = EclaterFichierGlobal(d, dossier_);
        QVERIFY2(long_.compteRendu.reussi(), qPrintable(long_.compteRendu.message));
        // completeBaseName removes only the last suffix, so the byte limit applies to the name
        // without « .b2i ».
        QVERIFY(QFile::encodeName(QFileInfo(long_.fichiers[0]).completeBaseName()).size() <= 200);
    }

    // Un éclatement interrompu (arrêt brutal) laisse des temporaires cachés :
    // le suivant les ôte, sans toucher à ceux d'un programme encore en vie.
    void temporairesAbandonnes()
    {
        Compet c = Document3Classes(1);
        QDir(dossier_).mkpath(u"6A"_qs);
        const QString mort = QDir(dossier_).filePath(u"6A/.NOM1 Prénom.b2i.tessera-999999-0"_qs);
        // getppid() gives a process that is certainly running while the test runs.
        const QString vivant = QDir(dossier_).filePath(u"6A/.NOM1 Prénom.b2i.tessera-%1-0"_qs.arg(::getppid()));
        EcrireFichierTest(racine_, QDir(racine_.path()).relativeFilePath(mort), "coupé");
        EcrireFichierTest(racine_, QDir(racine_.path()).relativeFilePath(vivant), "en cours");
        QVERIFY(EclaterFichierGlobal(c, dossier_).compteRendu.reussi());
        QVERIFY(!QFileInfo::exists(mort));
        QVERIFY(QFileInfo::exists(vivant));
    }

    // Deux élèves de même nom dans la même classe : chacun son fichier, la date
    // de naissance les départage ; dans deux classes, le nom seul suffit.
    void homonymes()
    {
        Compet c = Document3Classes();
        // This second NOM1 in 6A differs only by birth date and by acquiring competence 4, which
        // tells the two files apart after reloading.
        Eleve double1 = NouvelEleve(u"6A"_qs, u"NOM1"_qs, u"Prénom"_qs, u"01/01/2013"_qs);
        double1.Acquis.poser(4, Oui);
        c.Eleves.ajouter(double1);
        c.NbEleves = c.Eleves.taille();
        // The birth date becomes a suffix with dashes: 02/02/2012 gives « (02-02-2012) ». Both
        // homonyms get one, not just the second.
        c.Eleves[1].DateNaissance = u"02/02/2012"_qs;
        const RapportEclatement r = EclaterFichierGlobal(c, dossier_);
        QCOMPARE(r.fichiers.size(), 31);
        QVERIFY(r.remplaces.isEmpty());
        Compet premier, second;
        QVERIFY(ChargerFichierGlobal(premier, QDir(dossier_).filePath(u"6A/NOM1 Prénom (02-02-2012).b2i"_qs)));
        QVERIFY(ChargerFichierGlobal(second, QDir(dossier_).filePath(u"6A/NOM1 Prénom (01-01-2013).b2i"_qs)));
        QCOMPARE(second.Eleves[1].Acquis[4], Oui);
        // NOM1 of 6A acquired competence 2 (1 % 4 + 1), so its competence 4 stays empty.
        QVERIFY(premier.Eleves[1].Acquis[4].isEmpty());
        // NOM1 also exists in 5B, but alone in its class, so its file name has no suffix.
        QVERIFY(QFileInfo::exists(QDir(dossier_).filePath(u"5B/NOM1 Prénom.b2i"_qs)));

        // La casse ne départage pas : « nom1 PRÉNOM » est un troisième homonyme.
        // Les noms calculés en une passe sont ceux de chaque fiche prise seule.
        c.Eleves.ajouter(NouvelEleve(u"6A"_qs, u"nom1"_qs, u"PRÉNOM"_qs, u"03/03/2013"_qs));
        c.NbEleves = c.Eleves.taille();
        // The single pass must give, for each index, the same name as NomFichierEleve computes for
        // that student alone. The list is indexed from 0 and students from 1.
        const QStringList noms = NomsFichiersEleves(c);
        QCOMPARE(noms.size(), c.NbEleves);
        for (int i = 1; i <= c.NbEleves; ++i)
            QCOMPARE(noms[i - 1], NomFichierEleve(c, i));
        QCOMPARE(noms.last(), u"nom1 PRÉNOM (03-03-2013)"_qs);
    }

    void cheminFichierEleve_data()
    {
        QTest::addColumn<QString>("dossier");
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("extension");
        // An empty expected path means CheminFichierEleve must refuse, with an empty chemin.
        QTest::addColumn<QString>("attendu");  // vide : refusé
        QTest::newRow("élève") << u"/srv/b2i"_qs << u"3A"_qs << u"DUPONT Marie"_qs << u"b2i"_qs
                               << u"/srv/b2i/3A/DUPONT Marie.b2i"_qs;
        QTest::newRow("dossier à point") << u"/srv/an.2026"_qs << u"3A"_qs << u"D'ARC Jeanne"_qs << u"b2i"_qs
                                         << u"/srv/an.2026/3A/D'ARC Jeanne.b2i"_qs;
        QTest::newRow("point dans le nom") << u"/srv"_qs << u"3A"_qs << u"ST. JOHN Mary"_qs << u"b2i"_qs
                                           << u"/srv/3A/ST. JOHN Mary.b2i"_qs;
        // Without a folder, or with an extension containing a path, the path is refused instead of
        // sanitised.
        QTest::newRow("sans dossier") << QString() << u"3A"_qs << u"DUPONT Marie"_qs << u"b2i"_qs << QString();
        QTest::newRow("extension chemin") << u"/srv"_qs << u"3A"_qs << u"DUPONT Marie"_qs << u"/../x"_qs
                                          << QString();
        QTest::newRow("nom blanc") << u"/srv"_qs << u"3A"_qs << u" "_qs << u"b2i"_qs << u"/srv/3A/_.b2i"_qs;
        QTest::newRow("classe 5/3") << u"/srv"_qs << u"5/3"_qs << u"DUPONT Marie"_qs << u"b2i"_qs
                                    << u"/srv/5_3/DUPONT Marie.b2i"_qs;
    }
    void cheminFichierEleve()
    {
        QFETCH(QString, dossier);
        QFETCH(QString, classe);
        QFETCH(QString, nom);
        QFETCH(QString, extension);
        QFETCH(QString, attendu);
        const CheminEleve r = CheminFichierEleve(dossier, classe, nom, extension);
        // Validity is read from whether a path is expected, so a refusal must also leave chemin
        // empty.
        QCOMPARE(r.valide(), !attendu.isEmpty());
        QCOMPARE(r.chemin, attendu);
        if (r.valide())
            QCOMPARE(r.dossierClasse, QFileInfo(attendu).path());
    }

    // L'enregistrement de l'élève crée le dossier de sa classe s'il manque.
    void preparerFichierEleve()
    {
        // The first call creates 3A, and the second call for the same class must accept the folder
        // that now exists.
        const CheminEleve r = PreparerFichierEleve(dossier_, u"3A"_qs, u"DUPONT Marie"_qs, u"b2i"_qs);
        QVERIFY2(r.valide(), qPrintable(r.refus));
        QVERIFY(QFileInfo(r.dossierClasse).isDir());
        QVERIFY(PreparerFichierEleve(dossier_, u"3A"_qs, u"MARTIN Léa"_qs, u"b2i"_qs).valide());
        // A plain file named 4B stands where the class folder should go, so the call must refuse
        // and return no path.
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
        // Only dates written as dd/MM/yy are expected: 5 March 2003 gives « 05/03/03 ».
        const QDate jour(2003, 3, 5);
        QTest::newRow("cocher") << QString() << 1 << 1 << Oui << u"05/03/03"_qs << 2;
        QTest::newRow("décocher") << Oui << 2 << 1 << QString() << QString() << 1;
        // An unknown value such as « - » counts as unchecked, so toggling sets Oui and the date,
        // and the count goes up.
        QTest::newRow("valeur inconnue : case vide") << u"-"_qs << 1 << 1 << Oui << u"05/03/03"_qs << 2;
        // Unchecking with a count already at 0 keeps it at 0.
        QTest::newRow("jamais sous zéro") << Oui << 0 << 1 << QString() << QString() << 0;
        // Competence 3 is numbered « - », so it changes the mark but not NbAcquis.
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
        // Numbers 1, 2, « - », 4. With NbCompetNum = 3, the rates are divided by 3: one acquired
        // gives 1/3, two give 2/3.
        c.NumCompet = Tableau1<QString>(4);
        for (int j = 1; j <= 4; ++j)
            c.NumCompet[j] = j == 3 ? u"-"_qs : QString::number(j);
        c.NbCompet = 4;
        c.NbCompetNum = 3;
        Tableau1<Eleve> eleves;
        eleves.ajouter(NouvelEleve(u"3A"_qs, u"DUPONT"_qs, u"Marie"_qs, QString()));
        eleves.ajouter(NouvelEleve(u"3A"_qs, u"MARTIN"_qs, u"Léa"_qs, QString()));
        RemplacerEleves(c, std::move(eleves));
        // A reference into the document, so it shows the changes made by BasculerAcquis directly.
        Eleve &e = c.Eleves[2];
        e.Acquis.poser(competence, acquisAvant);
        e.DateAcquis.poser(competence, acquisAvant.isEmpty() ? QString() : u"01/01/03"_qs);
        e.Maitrise.poser(competence, Oui);
        e.NbAcquis = nbAcquisAvant;
        e.NbMaitrise = 1;

        QVERIFY(BasculerAcquis(c, 2, competence, QDate(2003, 3, 5)));
        QCOMPARE(e.Acquis[competence], acquis);
        QCOMPARE(e.DateAcquis[competence], date);
        QCOMPARE(e.NbAcquis, nbAcquis);
        // Mastery and its count are not touched by toggling, so TauxMaitrise stays 1/3.
        QCOMPARE(e.Maitrise[competence], Oui);
        QCOMPARE(e.NbMaitrise, 1);
        QCOMPARE(e.TauxAcquis, float(nbAcquis) / 3.0f);
        QCOMPARE(e.TauxMaitrise, 1.0f / 3.0f);
        // Student 1 is the control and must keep an empty mark.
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
        // Three toggles mean checked, unchecked, checked. The date written on the same day comes
        // back and the count ends at 1.
        QVERIFY(BasculerAcquis(c, 1, 2, jour));
        QVERIFY(BasculerAcquis(c, 1, 2, jour));
        QVERIFY(BasculerAcquis(c, 1, 2, jour));
        QCOMPARE(c.Eleves[1].DateAcquis[2], u"12/12/26"_qs);
        QCOMPARE(c.Eleves[1].NbAcquis, 1);
        // Sans compétence numérotée connue, les taux ne bougent pas.
        QCOMPARE(c.Eleves[1].TauxAcquis, 0.0f);

        const Compet avant = c;
        // Student 0, student 2 with only one student, competence 0, and competence 3 with NbCompet
        // = 2 are all out of range.
        for (auto [i, j] : {std::pair{0, 1}, {2, 1}, {1, 0}, {1, 3}}) {
            Modification m;
            // An out-of-range toggle returns false and records nothing in the Modification passed
            // to it.
            QVERIFY(!BasculerAcquis(c, i, j, jour, &m));
            QVERIFY(m.estVide());
        }
        // The marks and dates must match the copy taken before the loop.
        QCOMPARE(c.Eleves[1].Acquis, avant.Eleves[1].Acquis);
        QCOMPARE(c.Eleves[1].DateAcquis, avant.Eleves[1].DateAcquis);
    }
};

TESSERA_TEST_MAIN_CORE(TestEclatement)
#include "test_eclatement.moc"
