// La ligne de commande du vrai programme : tessera --version doit trouver son
// référentiel rangé comme après une installation (bin/ et share/tessera/,
// rien à côté de l'exécutable), le dire, et ne rien écrire.

#include "environnement.h"
#include "outils.h"
#include "version.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The outcome of one run. A run that does not finish normally keeps code -1 and empty texts.
struct Resultat
{
    int code = -1;
    QString sortie;
    QString erreurs;
};

Resultat Lancer(const QString &programme, const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program start without a display. The rest of the
    // environment, including XDG_CONFIG_HOME, is passed on unchanged.
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    p.setProcessEnvironment(env);
    p.start(programme, arguments);
    // A timeout after 30 s or a crash yields the default Resultat, so the code comparisons in the
    // tests fail.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Tous les fichiers sous ces dossiers, avec leur taille.
QStringList Contenu(const QStringList &dossiers)
{
    QStringList fichiers;
    for (const QString &dossier : dossiers) {
        // Hidden and system files are included, so dot-files written by the program are also
        // caught.
        QDirIterator it(dossier, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info = it.nextFileInfo();
            // Path plus size: a created, deleted or resized file changes the list, but a rewrite
            // that keeps the same size does not.
            fichiers << u"%1 %2"_s.arg(info.filePath()).arg(info.size());
        }
    }
    // Sorting makes two snapshots comparable whatever the traversal order.
    fichiers.sort();
    return fichiers;
}

// Les réglages tels que le programme lancé les lit (le mode de test de Qt ne
// vaut que pour ce processus-ci).
QString FichierReglagesProgramme()
{
    // Built from the same variable the child process inherits through Lancer.
    return qEnvironmentVariable("XDG_CONFIG_HOME") + u"/Tessera/Tessera.conf"_s;
}

// The expected first output line of every run, built from the build's version macros.
const QString LigneVersion = u"Tessera Version " TESSERA_VERSION " du " TESSERA_REVISION ""_s;

} // namespace

class TestLigneDeCommande : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Qt Test calls this after each test function, so settings written for one case do not
        // carry over to the next.
        QFile::remove(FichierReglagesProgramme());
    }

    // Dans l'arbre de construction, le référentiel est copié à côté du programme.
    void versionDansLArbreDeConstruction()
    {
        const Resultat r = Lancer(QStringLiteral(TESSERA_PROGRAMME), {u"--version"_s});
        QCOMPARE(r.code, 0);
        // SkipEmptyParts keeps blank lines and the final newline from shifting the indexes.
        // value() returns an empty string for a missing line, so a short output fails the
        // comparison instead of reading out of range.
        const QStringList lignes = r.sortie.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lignes.value(0), LigneVersion);
        // The expected path is the referential copied next to the program in the build tree.
        const QString referentiel = QFileInfo(QStringLiteral(TESSERA_PROGRAMME)).dir().filePath(u"RudoZ2u.txt"_s);
        QVERIFY2(lignes.value(1).startsWith(u"Référentiel : Brevet informatique et internet ("_s), qPrintable(r.sortie));
        QVERIFY2(lignes.value(1).endsWith(u" lu dans "_s + referentiel), qPrintable(r.sortie));
    }

    // Rangé comme une fois installé : bin/tessera seul, les données dans share/tessera.
    void versionInstalle_data()
    {
        QTest::addColumn<QByteArray>("referentiel");      // share/tessera/RudoZ2u.txt (vide : absent)
        QTest::addColumn<QString>("autre");              // FichierCompet des réglages (vide : aucun)
        QTest::addColumn<QByteArray>("referentielAutre"); // share/tessera/<autre>
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("attendu"); // ligne de la sortie (code 0) ou morceau de l'erreur

        // The real referential is read from the source share folder; the check stops the data set
        // if it could not be read.
        const QByteArray b2i = LireFichierTest(QStringLiteral(TESSERA_SHARE_DIR "/RudoZ2u.txt"));
        QVERIFY(!b2i.isEmpty());
        const QByteArray deux = Cp1252(u"[Options]\nMon référentiel|Autre.txt|aut\n"
                                       "A.1;Domaine;Première compétence\nA.2;Domaine;Seconde\n"_s);
        // In each expected text, %1 stands for the temporary installation folder and is replaced
        // in versionInstalle.
        QTest::newRow("installé") << b2i << QString() << QByteArray() << 0
                                  << u"Référentiel : Brevet informatique et internet (52 compétences), lu dans "
                                     "%1/share/tessera/RudoZ2u.txt"_s;
        // The error must list both folders that were searched, in this order.
        QTest::newRow("référentiel absent") << QByteArray() << QString() << QByteArray() << 1
                                            << u"« RudoZ2u.txt » est introuvable. Il a été cherché dans :\n"
                                               "%1/bin\n%1/share/tessera\n"_s;
        QTest::newRow("référentiel sans compétence")
            << QByteArray("' rien que des remarques\r\n") << QString() << QByteArray() << 1
            << u"tessera : le référentiel « RudoZ2u.txt » ne contient aucune compétence."_s;
        QTest::newRow("celui des réglages") << b2i << u"Autre.txt"_s << deux << 0
                                            << u"Référentiel : Mon référentiel (2 compétences), lu dans "
                                               "%1/share/tessera/Autre.txt"_s;
        // The settings name a missing file; the run fails even though RudoZ2u.txt is present.
        QTest::newRow("celui des réglages, absent") << b2i << u"Autre.txt"_s << QByteArray() << 1
                                                    << u"« Autre.txt » est introuvable."_s;
    }

    void versionInstalle()
    {
        QFETCH(QByteArray, referentiel);
        QFETCH(QString, autre);
        QFETCH(QByteArray, referentielAutre);
        QFETCH(int, code);
        QFETCH(QString, attendu);

        QTemporaryDir installation;
        QVERIFY(installation.isValid());
        const QDir racine(installation.path());
        QVERIFY(racine.mkpath(u"bin"_s) && racine.mkpath(u"share/tessera"_s));
        const QString programme = racine.filePath(u"bin/tessera"_s);
        // Un lien dur : le programme se voit dans bin/ (un lien symbolique le
        // renverrait à l'arbre de construction) ; une copie à défaut.
        if (::link(TESSERA_PROGRAMME, QFile::encodeName(programme).constData()) != 0)
            QVERIFY(QFile::copy(QStringLiteral(TESSERA_PROGRAMME), programme));
        // An empty content means the file is not written at all, which is how the "absent" rows
        // are made.
        if (!referentiel.isEmpty())
            EcrireFichierTest(installation, u"share/tessera/RudoZ2u.txt"_s, referentiel);
        if (!referentielAutre.isEmpty())
            EcrireFichierTest(installation, u"share/tessera/"_s + autre, referentielAutre);
        if (!autre.isEmpty()) {
            // Settings are written only when a row names another file, and the status check
            // confirms they reached disk before the run.
            QSettings s(FichierReglagesProgramme(), QSettings::IniFormat);
            s.setValue(u"Options/FichierCompet"_s, autre);
            s.sync();
            QCOMPARE(s.status(), QSettings::NoError);
        }

        // The installation and the home folder are both snapshotted before the run; the final
        // comparison proves nothing was written there.
        const QStringList surveilles = {installation.path(), QDir::homePath()};
        const QStringList avant = Contenu(surveilles);
        const Resultat r = Lancer(programme, {u"--version"_s});
        QCOMPARE(r.code, code);
        const QStringList lignes = r.sortie.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lignes.value(0), LigneVersion);
        // Every %1 is replaced, including the two in the "référentiel absent" row.
        attendu.replace(u"%1"_s, installation.path());
        // On success, the referential, settings and kept-versions lines follow the version line.
        // On failure, stdout holds only the version line and the error goes to stderr.
        if (code == 0) {
            QCOMPARE(lignes.value(1), attendu);
            QVERIFY2(lignes.value(2).startsWith(u"Réglages : "_s + QDir::homePath()), qPrintable(r.sortie));
            QVERIFY2(lignes.value(3).startsWith(u"Versions gardées : "_s + QDir::homePath()), qPrintable(r.sortie));
        } else {
            QCOMPARE(lignes.size(), 1);
            QVERIFY2(r.erreurs.contains(attendu), qPrintable(r.erreurs));
        }
        // Ni réglages ni données écrits, rien ajouté à l'installation.
        QCOMPARE(Contenu(surveilles), avant);
    }

    void options_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("sortie");
        QTest::addColumn<QString>("erreurs");

        const QString aide = u"Utilisation : tessera [FICHIER]\n"_s;
        QTest::newRow("--aide") << u"--aide"_s << 0 << aide << QString();
        QTest::newRow("--help") << u"--help"_s << 0 << aide << QString();
        QTest::newRow("-h") << u"-h"_s << 0 << aide << QString();
        // An unknown option exits with 2 and prints the error followed by the help text on stderr.
        QTest::newRow("inconnue") << u"--verifier"_s << 2 << QString()
                                  << u"tessera : option inconnue « --verifier »\n"_s + aide;
    }

    void options()
    {
        QFETCH(QString, option);
        QFETCH(int, code);
        QFETCH(QString, sortie);
        QFETCH(QString, erreurs);

        const Resultat r = Lancer(QStringLiteral(TESSERA_PROGRAMME), {option});
        QCOMPARE(r.code, code);
        // startsWith checks only the beginning of the help text.
        QVERIFY2(r.sortie.startsWith(sortie), qPrintable(r.sortie));
        QVERIFY2(r.erreurs.contains(erreurs), qPrintable(r.erreurs));
        // In the error case stdout must be completely empty, not merely start with an empty
        // string.
        if (sortie.isEmpty())
            QCOMPARE(r.sortie, QString());
    }
};

TESSERA_TEST_MAIN_CORE(TestLigneDeCommande)
#include "test_lignedecommande.moc"
