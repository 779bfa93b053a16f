/*
 * Tests the two halves of the backup layer. Kept versions: GarderVersionPrecedente copies a file
 * into a versions folder before it is overwritten, and VersionsGardees lists them newest first,
 * ten per original. Recovery copies: EcrireRecuperation writes a header and content,
 * LireRecuperation checks them, and ExaminerRecuperations decides which copies to offer and which
 * to set aside with a message. DocumentOuvert ties these together: enregistrer keeps a version,
 * activerRecuperation starts copies, recuperer reopens a copy, and terminerRecuperation removes
 * only its own copy. The Instance given as writer is how each test simulates whether the copy's
 * author is still running.
 */
#include "environnement.h"
#include "instances.h"
#include "model/document.h"
#include "model/documentouvert.h"
#include "model/fichierglobal.h"
#include "model/modification.h"
#include "model/sauvegardes.h"
#include "outils.h"

#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

// `n` élèves de 3A, l'un validé en C2.
Compet DocumentTest(int n = 3)
{
    // Three competencies and n pupils of class 3A. The pupil at index 1 gets Oui on competency 2,
    // which copieRelue reads back to show that marks survive a copy.
    Compet c;
    c.FichierCompet = u"RudoZ2u.txt"_qs;
    c.NbCompet = 3;
    Tableau1<Eleve> eleves;
    for (int k = 1; k <= n; ++k)
        eleves.ajouter(NouvelEleve(u"3A"_qs, u"N%1"_qs.arg(k), u"Prénom"_qs, QString()));
    eleves[1].Maitrise.poser(2, Oui);
    RemplacerEleves(c, std::move(eleves));
    return c;
}

void ChangerVille(DocumentOuvert &d)
{
    // The lambda changes Ville and returns a Modification that records the old and new values.
    // Each call appends one "+", so two calls give "++", as deuxInstances checks.
    d.modifier([](Compet &c) {
        Modification m(u"Essai"_qs);
        m.noterEnTete(&Document::Ville, c.Ville, c.Ville + u"+"_qs);
        c.Ville += u"+"_qs;
        return m;
    });
}

QStringList Copies(const QString &dossier)
{
    QStringList r;
    // Only names matching "recuperation-*.recup" count. Full paths are returned so that callers
    // can pass them straight to LireRecuperation.
    const QStringList noms = QDir(dossier).entryList({u"recuperation-*.recup"_qs}, QDir::Files);
    for (const QString &n : noms)
        r << QDir(dossier).filePath(n);
    return r;
}

} // namespace

class TestSauvegardes : public QObject
{
    Q_OBJECT

    QTemporaryDir dossier_;
    // Builds a path inside the temporary folder, which lives as long as the test object and is
    // shared by all its tests.
    QString chemin(const QString &nom) const { return QDir(dossier_.path()).filePath(nom); }
    // The recovery folder that init empties before each test; copieReprise points it at
    // DossierRecuperation so its copies sit where DocumentOuvert writes.
    QString recuperation_;

    static void Dater(const QString &chemin, qint64 secondes)
    {
        // Opens the file and sets its modification time to now plus `secondes`; any failure
        // aborts, since later checks depend on that time.
        QFile f(chemin);
        if (!f.open(QIODevice::ReadWrite)
            || !f.setFileTime(QDateTime::currentDateTime().addSecs(secondes), QFileDevice::FileModificationTime))
            qFatal("date de %s", qPrintable(chemin));
    }

    // Une copie de `c` pour `original`, écrite par `ecrivain`.
    QString EcrireCopie(const Compet &c, const QString &original, const Instance &ecrivain, int eleves = -1,
                        const QByteArray &contenu = QByteArray())
    {
        // Every copy gets the same fixed time. The pupil count defaults to c.NbEleves; a different
        // count makes the header disagree with the content, as in copieAbimee case 6.
        CopieRecuperation d;
        d.copie = EmplacementRecuperation(recuperation_, original, ecrivain);
        d.original = original;
        d.quand = QDateTime(QDate(2026, 12, 12), QTime(10, 5));
        d.eleves = eleves >= 0 ? eleves : c.NbEleves;
        d.ecrivain = ecrivain;
        // Null `contenu` means ContenuGlobal(c); non-null bytes replace it, which copieAbimee case
        // 7 uses to write unreadable content.
        if (!EcrireRecuperation(d, contenu.isNull() ? ContenuGlobal(c) : contenu))
            qFatal("copie");
        return d.copie;
    }

private slots:
    void init()
    {
        // Both the per-test folder and DossierRecuperation are emptied, so copies left by an
        // earlier test are never examined.
        recuperation_ = chemin(u"recuperation"_qs);
        QDir(recuperation_).removeRecursively();
        QDir(DossierRecuperation()).removeRecursively();
    }

    void changeSurLeDisque()
    {
        // Taking the state right after writing gives a known state that reports no change until
        // the file is rewritten.
        const QString f = EcrireFichierTest(dossier_, u"partage.b2i"_qs, "un");
        const EtatFichier connu = LireEtatFichier(f);
        QVERIFY(connu.estConnu());
        QVERIFY(!FichierChangeDepuis(connu, f));
        // Un autre programme le réécrit : la taille change (et la date).
        EcrireFichierTest(dossier_, u"partage.b2i"_qs, "deux octets de plus");
        QVERIFY(FichierChangeDepuis(connu, f));
        // Un fichier qu'on n'a jamais relevé, ou qui n'existe plus, ne demande rien.
        QVERIFY(!FichierChangeDepuis(EtatFichier{}, f));
        QVERIFY(!FichierChangeDepuis(connu, chemin(u"absent.b2i"_qs)));
    }

    // ------------------------------------------------------------ versions

    void dixVersionsGardees_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::newRow("ordinaire") << u"classes.b2i"_qs;
        // Des caractères qui seraient des motifs : ils ne sont que des lettres.
        QTest::newRow("crochets") << u"notes [5e].b2i"_qs;
        QTest::newRow("étoile et point d'interrogation") << u"notes*?.b2i"_qs;
        QTest::newRow("points dans le nom") << u"notes.2026.b2i"_qs;
        QTest::newRow("sans extension") << u"notes"_qs;
        QTest::newRow("nom très long") << QString(120, u'é') + u".b2i"_qs;
    }

    void dixVersionsGardees()
    {
        QFETCH(QString, nom);
        // Each row gets its own versions folder, named after the data tag, so rows never share the
        // ten slots.
        const QString versions = chemin(u"sauvegardes-%1"_qs.arg(QString::fromUtf8(QTest::currentDataTag())));
        const QString f = EcrireFichierTest(dossier_, nom, "version 0");
        const QDateTime debut(QDate(2026, 12, 12), QTime(8, 0));
        // Each pass keeps the current content and then rewrites the file as version k, one minute
        // apart. Eleven passes keep versions 0 to 10, and the cap of ten drops version 0.
        for (int k = 1; k <= 11; ++k) {
            const CompteRendu cr = GarderVersionPrecedente(f, versions, debut.addSecs(60 * k));
            QVERIFY2(cr, qPrintable(cr.message));
            EcrireFichierTest(dossier_, nom, "version " + QByteArray::number(k));
        }
        // The list is newest first: first() is version 10, kept at the eleventh minute, and last()
        // is version 1.
        const QStringList gardees = VersionsGardees(f, versions);
        QCOMPARE(gardees.size(), 10);
        // La plus ancienne (version 0, 08:01) est partie ; la plus récente est la 10.
        QCOMPARE(LireFichierTest(gardees.first()), QByteArray("version 10"));
        QCOMPARE(LireFichierTest(gardees.last()), QByteArray("version 1"));
        // The folder itself holds ten files, so pruning deletes the dropped version rather than
        // only hiding it from the list.
        QCOMPARE(QDir(versions).entryList(QDir::Files).size(), 10);
        // Chacune sait d'où elle vient, et quand.
        const VersionGardee v = LireVersionGardee(gardees.first());
        QCOMPARE(v.original, QFileInfo(f).absoluteFilePath());
        QCOMPARE(v.quand, debut.addSecs(60 * 11));
        // The file name carries the keep time down to the millisecond, followed by more
        // characters.
        QVERIFY(QFileInfo(gardees.first()).fileName().contains(u"-2026-12-12_08-11-00-000-"_qs));
        // DansDossierVersions tells a kept version from the live file it came from.
        QVERIFY(DansDossierVersions(gardees.first(), versions));
        QVERIFY(!DansDossierVersions(f, versions));
        // Rien à garder pour un fichier qui n'existe pas encore.
        QVERIFY(GarderVersionPrecedente(chemin(u"nouveau.b2i"_qs), versions, debut));
    }

    void versionsDeDeuxFichiersDeMemeNom()
    {
        // Deux « notes.b2i » de deux dossiers : chacun garde ses dix versions.
        QTemporaryDir a, b;
        // Two files named notes.b2i in different folders, plus notes-3A.b2i with a similar name,
        // share one versions folder.
        const QString versions = chemin(u"sauvegardes-homonymes"_qs);
        const QString fa = EcrireFichierTest(a, u"notes.b2i"_qs, "a0");
        const QString fb = EcrireFichierTest(b, u"notes.b2i"_qs, "b0");
        const QString autre = EcrireFichierTest(a, u"notes-3A.b2i"_qs, "autre");
        const QDateTime debut(QDate(2026, 12, 12), QTime(8, 0));
        // Twelve keeps each, alternating and offset by 60 s, so a0 and a1 are pruned and the
        // oldest left for fa is a2; each original is counted on its own.
        for (int k = 1; k <= 12; ++k) {
            QVERIFY(GarderVersionPrecedente(fa, versions, debut.addSecs(120 * k)));
            EcrireFichierTest(a, u"notes.b2i"_qs, "a" + QByteArray::number(k));
            QVERIFY(GarderVersionPrecedente(fb, versions, debut.addSecs(120 * k + 60)));
            EcrireFichierTest(b, u"notes.b2i"_qs, "b" + QByteArray::number(k));
        }
        QVERIFY(GarderVersionPrecedente(autre, versions, debut));
        const QStringList va = VersionsGardees(fa, versions);
        const QStringList vb = VersionsGardees(fb, versions);
        QCOMPARE(va.size(), 10);
        QCOMPARE(vb.size(), 10);
        QCOMPARE(LireFichierTest(va.first()), QByteArray("a11"));
        QCOMPARE(LireFichierTest(vb.first()), QByteArray("b11"));
        QCOMPARE(LireFichierTest(va.last()), QByteArray("a2"));
        QCOMPARE(LireVersionGardee(vb.first()).original, QFileInfo(fb).absoluteFilePath());
        // notes-3A.b2i keeps its own single version, not mixed with either notes.b2i.
        QCOMPARE(VersionsGardees(autre, versions).size(), 1);
    }

    void ancienneVersion()
    {
        // Gardée par la version précédente du programme : sans empreinte, le
        // fichier d'origine n'est pas connu ; elle n'est jamais élaguée.
        const QString versions = chemin(u"sauvegardes-anciennes"_qs);
        // A version named in the older format, with no hash in the name, so its original cannot be
        // known.
        QDir().mkpath(versions);
        const QString ancienne = QDir(versions).filePath(u"notes-2025-06-30_17-45-00-000.b2i"_qs);
        {
            QFile f(ancienne);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const VersionGardee v = LireVersionGardee(ancienne);
        QVERIFY(v.original.isEmpty());
        // The time is still read from the name, to the minute.
        QCOMPARE(v.quand, QDateTime(QDate(2025, 6, 30), QTime(17, 45)));
        const QString f = EcrireFichierTest(dossier_, u"notes.b2i"_qs, "x");
        // Eleven new keeps for a file of the same base name still leave the old version: pruning
        // counts only versions whose original is known to match.
        for (int k = 0; k < 11; ++k)
            QVERIFY(GarderVersionPrecedente(f, versions, QDateTime(QDate(2026, 1, 1), QTime(9, k))));
        QVERIFY(QFileInfo::exists(ancienne));
    }

    void restaurerUneVersion()
    {
        // Ouvrir une version la rend à son fichier : le dossier des versions
        // n'est jamais attaché, et le document reste à enregistrer.
        const QString f = chemin(u"restaure.b2i"_qs);
        // The file must exist with three pupils before opening, so that the first enregistrer has
        // something to keep.
        Compet ancien = DocumentTest(3);
        QVERIFY(EcrireFichierGlobal(ancien, f));
        DocumentOuvert d;
        QVERIFY(d.ouvrir(f));
        ChangerVille(d);
        QVERIFY(d.enregistrer(f));  // la version à 3 élèves est gardée
        const QStringList versions = VersionsGardees(f, DossierSauvegardes());
        QCOMPARE(versions.size(), 1);
        // Opening a kept version gives the document its original's path, marks it modified, and
        // shows the kept content, in which Ville is still empty.
        const CompteRendu cr = d.ouvrir(versions.first());
        QVERIFY2(cr, qPrintable(cr.message));
        QCOMPARE(d.c().NomFichier, f);
        QVERIFY(d.modifie());
        QVERIFY(d.c().Ville.isEmpty());
        // Enregistré, il revient dans son fichier.
        QVERIFY(d.enregistrer(d.c().NomFichier));
        Compet relu;
        QVERIFY(ChargerFichierGlobal(relu, f));
        QVERIFY(relu.Ville.isEmpty());
        // Une version dont on ne sait plus l'origine s'ouvre sans fichier.
        const QString orpheline = QDir(DossierSauvegardes()).filePath(u"perdu-2025-01-01_08-00-00-000.b2i"_qs);
        QVERIFY(QFile::copy(f, orpheline));
        QVERIFY(d.ouvrir(orpheline));
        QVERIFY(d.c().NomFichier.isEmpty());
        QVERIFY(d.modifie());
    }

    // ------------------------------------------------------------ récupération

    void copieRelue()
    {
        const Compet c = DocumentTest(4);
        const QString original = chemin(u"annee.b2i"_qs);
        // Arretee() as writer stands for a stopped instance, so the copy can be offered.
        const QString copie = EcrireCopie(c, original, Arretee());
        QVERIFY(QFileInfo(copie).fileName().startsWith(u"recuperation-"_qs));
        // LireRecuperation returns the header fields, the raw content and the parsed document; all
        // three are checked against what was written.
        const CopieLue lue = LireRecuperation(copie);
        QVERIFY2(lue.compteRendu, qPrintable(lue.compteRendu.message));
        QCOMPARE(lue.copie.original, original);
        QCOMPARE(lue.copie.eleves, 4);
        QCOMPARE(lue.copie.quand, QDateTime(QDate(2026, 12, 12), QTime(10, 5)));
        QCOMPARE(lue.contenu, ContenuGlobal(c));
        QCOMPARE(lue.lecture.document.NbEleves, 4);
        QCOMPARE(lue.lecture.document.Eleves[1].Maitrise[2], Oui);
        // Proposée, puisque le fichier n'existe pas.
        const Recuperations r = ExaminerRecuperations(recuperation_, QString());
        // With no path given and no file on disk for the copy's original, the copy is offered and
        // no message is produced.
        QCOMPARE(r.aProposer.size(), 1);
        QVERIFY(r.message.isEmpty());
    }

    void copieAbimee_data()
    {
        // The number picks one damage in copieAbimee's switch; the text is a part of the message
        // that damage must produce.
        QTest::addColumn<int>("coupe");
        QTest::addColumn<QString>("raison");
        QTest::newRow("en-tête seul") << 0 << u"elle est coupée : 0 octets sur les"_qs;
        QTest::newRow("moitié du contenu") << 1 << u"elle est coupée"_qs;
        QTest::newRow("en-tête coupé") << 2 << u"son en-tête est illisible"_qs;
        QTest::newRow("fichier vide") << 3 << u"son en-tête est illisible"_qs;
        QTest::newRow("somme fausse") << 4 << u"somme de contrôle"_qs;
        QTest::newRow("octets en trop") << 5 << u"octets au lieu des"_qs;
        QTest::newRow("nombre d'élèves faux") << 6 << u"elle annonce 5 élève(s) et en contient 4"_qs;
        QTest::newRow("contenu illisible") << 7 << u"son contenu n'est pas lisible"_qs;
        QTest::newRow("en-tête incomplet") << 8 << u"son en-tête est incomplet"_qs;
    }

    void copieAbimee()
    {
        // Une copie coupée (disque plein, arrêt pendant l'écriture) ou abîmée
        // n'est jamais rouverte : elle est mise de côté, et le message le dit.
        QFETCH(int, coupe);
        QFETCH(QString, raison);
        const Compet c = DocumentTest(4);
        const QString original = chemin(u"abime.b2i"_qs);
        // The original exists with two pupils, so a whole four-pupil copy would be offered; any
        // rejection comes from the damage.
        QVERIFY(EcrireFichierGlobal(DocumentTest(2), original));
        // Case 6 announces 5 pupils over 4 of content, and case 7 replaces the content with text
        // that is not a global file.
        const QString copie = coupe == 6 ? EcrireCopie(c, original, Arretee(), 5)
            : coupe == 7                 ? EcrireCopie(c, original, Arretee(), 0, "n'importe quoi\r\n")
                                         : EcrireCopie(c, original, Arretee());
        QByteArray octets = LireFichierTest(copie);
        // The header ends at the first blank line; finEnTete is the offset just past it, where the
        // content begins.
        const qsizetype finEnTete = octets.indexOf("\n\n") + 2;
        switch (coupe) {
        // 0 keeps the header only, 1 half the content, 2 the first 40 bytes, 3 nothing. 4 changes
        // the '3' after the first "N" of "N3;" into '7' so the checksum no longer matches. 5
        // appends a byte, and 8 renames the sum field.
        case 0: octets.truncate(finEnTete); break;
        case 1: octets.truncate(finEnTete + (octets.size() - finEnTete) / 2); break;
        case 2: octets.truncate(40); break;
        case 3: octets.clear(); break;
        case 4: {
            const qsizetype n = octets.indexOf("N3;");
            octets[n + 1] = '7';
            break;
        }
        case 5: octets += "x"; break;
        case 8: octets.replace("sha256=", "somme="); break;
        default: break;
        }
        {
            QFile f(copie);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(octets);
        }
        // The original path is given as the file being opened, yet the damaged copy is not offered
        // and is explained in the message.
        const Recuperations r = ExaminerRecuperations(recuperation_, original);
        QVERIFY(r.aProposer.isEmpty());
        QVERIFY2(r.message.contains(raison), qPrintable(r.message));
        QVERIFY2(r.message.contains(u"n'a pas été rouverte"_qs), qPrintable(r.message));
        // Renommée, jamais effacée : le message dit où.
        QVERIFY(!QFileInfo::exists(copie));
        const QStringList deCote = QDir(recuperation_).entryList({u"recuperation-2*.recup"_qs});
        QCOMPARE(deCote.size(), 1);
        QVERIFY2(r.message.contains(deCote.first()), qPrintable(r.message));
        QCOMPARE(LireFichierTest(QDir(recuperation_).filePath(deCote.first())), octets);
        // Examinée à nouveau, elle ne revient pas.
        QVERIFY(ExaminerRecuperations(recuperation_, original).message.isEmpty());
    }

    void deuxCopiesDUnFichier_data()
    {
        // Deux instances arrêtées sur le même fichier : chaque copie est jugée
        // seule. Coupe : -1 entière, 0 en-tête seul, sinon le pourcentage du
        // contenu gardé ; -2 en-tête coupé au milieu d'une ligne.
        QTest::addColumn<int>("coupeA");
        QTest::addColumn<int>("coupeB");
        QTest::newRow("deux entières") << -1 << -1;
        QTest::newRow("la première sans contenu") << 0 << -1;
        QTest::newRow("la seconde coupée à moitié") << -1 << 50;
        QTest::newRow("la seconde à un octet de la fin") << -1 << 99;
        QTest::newRow("en-tête coupé, et l'autre entière") << -2 << -1;
        QTest::newRow("toutes deux coupées") << 10 << -2;
    }

    void deuxCopiesDUnFichier()
    {
        QFETCH(int, coupeA);
        QFETCH(int, coupeB);
        const QString original = chemin(u"deux-copies.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(DocumentTest(2), original));
        // Two stopped writers with different tokens, so each gets its own copy path for the same
        // original.
        const Instance a = Arretee(u"a"_qs), b = Arretee(u"b"_qs);
        const QString copieA = EcrireCopie(DocumentTest(4), original, a);
        const QString copieB = EcrireCopie(DocumentTest(5), original, b);
        QVERIFY(copieA != copieB);
        // couper rewrites the copy in place and returns the bytes written. Example: with a
        // 100-byte header and 200 bytes of content, coupe 50 keeps 100 + 200*50/100 = 200 bytes.
        const auto couper = [](const QString &copie, int coupe) {
            QByteArray octets = LireFichierTest(copie);
            const qsizetype debut = octets.indexOf("\n\n") + 2;
            if (coupe == -2)
                octets.truncate(debut / 2);
            else if (coupe == 99)
                octets.chop(1);
            else if (coupe >= 0)
                octets.truncate(debut + (octets.size() - debut) * coupe / 100);
            QFile f(copie);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(octets) != octets.size())
                qFatal("coupe");
            return octets;
        };
        const QByteArray octetsA = couper(copieA, coupeA);
        const QByteArray octetsB = couper(copieB, coupeB);

        const Recuperations r = ExaminerRecuperations(recuperation_, original);
        QStringList proposees;
        // Offered copies are identified by their writer's token; only untouched copies may appear,
        // sorted to compare with the expected list.
        for (const CopieRecuperation &p : r.aProposer)
            proposees << p.ecrivain.jeton;
        proposees.sort();
        QStringList entieres;
        if (coupeA == -1)
            entieres << u"a"_qs;
        if (coupeB == -1)
            entieres << u"b"_qs;
        QCOMPARE(proposees, entieres);
        // Les autres sont mises de côté sous leur date (une copie en place peut
        // aussi commencer par « 2 »), chacune nommée dans le message ; rien n'est effacé.
        const QStringList deCote = QDir(recuperation_).entryList({u"recuperation-2*_*.recup"_qs});
        // Each cut copy is set aside and named once in the message.
        QCOMPARE(deCote.size(), 2 - entieres.size());
        QCOMPARE(r.message.count(u"n'a pas été rouverte"_qs), deCote.size());
        for (const QString &nom : deCote)
            QVERIFY2(r.message.contains(nom), qPrintable(r.message));
        // A whole copy stays in place for the offer; a cut one no longer exists under its own
        // name.
        QCOMPARE(QFileInfo::exists(copieA), coupeA == -1);
        QCOMPARE(QFileInfo::exists(copieB), coupeB == -1);
        // Exactly two files remain and hold exactly the bytes written, so nothing was deleted or
        // rewritten.
        QList<QByteArray> restes;
        for (const QString &nom : QDir(recuperation_).entryList(QDir::Files))
            restes << LireFichierTest(QDir(recuperation_).filePath(nom));
        QCOMPARE(restes.size(), 2);
        QVERIFY(restes.contains(octetsA));
        QVERIFY(restes.contains(octetsB));
        // Une copie entière rend son propre document.
        for (const CopieRecuperation &p : r.aProposer)
            QCOMPARE(LireRecuperation(p.copie).lecture.document.NbEleves, p.ecrivain.jeton == u"a"_qs ? 4 : 5);
    }

    void copieProposeeSelonSonEcrivain_data()
    {
        // Each case changes one field of the writer; `proposee` says whether its copy must be
        // offered.
        QTest::addColumn<int>("cas");
        QTest::addColumn<bool>("proposee");
        QTest::newRow("écrivain en marche (ce processus)") << 0 << false;
        QTest::newRow("processus terminé") << 1 << true;
        QTest::newRow("autre démarrage de l'ordinateur") << 2 << true;
        QTest::newRow("numéro repris par un autre programme") << 3 << true;
        QTest::newRow("autre ordinateur, sans verrou") << 4 << true;
        QTest::newRow("autre ordinateur qui tient le verrou") << 5 << false;
    }

    void copieProposeeSelonSonEcrivain()
    {
        QFETCH(int, cas);
        QFETCH(bool, proposee);
        const QString original = chemin(u"ecrivain.b2i"_qs);
        // The original and its lock are removed first, so only case 5 has a lock file.
        QFile::remove(original);
        QFile::remove(CheminVerrou(original));
        // The writer starts as the current instance on another document; case 0 leaves it so, and
        // a running writer's copy is never offered.
        Instance e = Instance::Courante(u"un-autre-document"_qs);
        // Un processus vivant d'un autre programme, qui a repris le numéro de l'écrivain.
        QProcess dormeur;
        // The guard kills and waits for the sleep process on every way out of the test, including
        // a failed QVERIFY and QSKIP.
        const auto finir = qScopeGuard([&dormeur] {
            dormeur.kill();
            dormeur.waitForFinished();
        });
        switch (cas) {
        case 1: e.processus = PidArrete(); break;
        case 2: e.demarrage = u"un-autre-demarrage"_qs; break;
        // A live process holds the writer's pid but the record names another program, so the pid
        // alone does not make the writer count as running.
        case 3:
            dormeur.start(u"sleep"_qs, {u"30"_qs});
            QVERIFY(dormeur.waitForStarted());
            e.processus = dormeur.processId();
            e.programme = u"tessera"_qs;
            break;
        case 4: e.ordinateur = u"salle-b-03"_qs; break;
        case 5: {
            e.ordinateur = u"salle-b-03"_qs;
            // A lock file with the writer's header: a writer on another computer holding the lock
            // is taken as still running.
            QFile verrou(CheminVerrou(original));
            QList<std::pair<QString, QString>> cles;
            e.ecrire(cles);
            QVERIFY(verrou.open(QIODevice::WriteOnly));
            verrou.write(EcrireEnTete("Tessera verrou 1", cles));
            break;
        }
        default: break;
        }
        // Checked only for case 2, after the switch, which leaves e untouched in that case.
        if (cas == 2 && Instance::Courante(QString()).demarrage.isEmpty())
            QSKIP("Pas d'identifiant de démarrage sur ce système.");
        const QString copie = EcrireCopie(DocumentTest(), original, e);
        const Recuperations r = ExaminerRecuperations(recuperation_, original);
        // Whatever the writer, the copy is never deleted and no message is produced; only the
        // offer depends on the case.
        QCOMPARE(r.aProposer.size(), proposee ? 1 : 0);
        QVERIFY(r.message.isEmpty());
        QVERIFY(QFileInfo::exists(copie));
    }

    void copieEgaleAuFichier()
    {
        // Arrêté juste après un enregistrement : la copie ne rend rien de plus.
        const Compet c = DocumentTest();
        const QString original = chemin(u"egal.b2i"_qs);
        // A copy equal to the saved file is deleted without being offered, since it brings nothing
        // back.
        QVERIFY(EcrireFichierGlobal(c, original));
        const QString copie = EcrireCopie(c, original, Arretee());
        QVERIFY(ExaminerRecuperations(recuperation_, original).aProposer.isEmpty());
        QVERIFY(!QFileInfo::exists(copie));
        // Le fichier a une date dans le futur (serveur en avance) : la copie
        // qui diffère est proposée quand même.
        Dater(original, 3600);
        EcrireCopie(DocumentTest(5), original, Arretee());
        QCOMPARE(ExaminerRecuperations(recuperation_, original).aProposer.size(), 1);
    }

    void ordreDesCopies()
    {
        // Celle du fichier qu'on ouvre d'abord, puis de la plus récente à la plus ancienne.
        const auto ecrire = [&](const QString &nom, QTime heure) {
            CopieRecuperation d;
            d.original = chemin(nom);
            d.copie = EmplacementRecuperation(recuperation_, d.original, Arretee(nom));
            d.quand = QDateTime(QDate(2026, 12, 12), heure);
            d.eleves = 3;
            d.ecrivain = Arretee(nom);
            QVERIFY(EcrireRecuperation(d, ContenuGlobal(DocumentTest())));
        };
        ecrire(u"a.b2i"_qs, QTime(9, 0));
        ecrire(u"b.b2i"_qs, QTime(11, 0));
        ecrire(u"c.b2i"_qs, QTime(10, 0));
        // a.b2i is passed as the file being opened: it comes first, then b at 11:00, then c at
        // 10:00.
        const Recuperations r = ExaminerRecuperations(recuperation_, chemin(u"a.b2i"_qs));
        QCOMPARE(r.aProposer.size(), 3);
        QCOMPARE(r.aProposer[0].original, chemin(u"a.b2i"_qs));
        QCOMPARE(r.aProposer[1].original, chemin(u"b.b2i"_qs));
        QCOMPARE(r.aProposer[2].original, chemin(u"c.b2i"_qs));
    }

    void ancienneCopie_data()
    {
        // Each case builds a legacy copy in its own way; `raison` is a part of the expected
        // message, and empty when none is expected.
        QTest::addColumn<int>("cas");
        QTest::addColumn<bool>("proposee");
        QTest::addColumn<QString>("raison");
        QTest::newRow("complète") << 0 << true << QString();
        QTest::newRow("coupée au milieu d'une ligne") << 1 << false << u"des lignes y sont incomplètes"_qs;
        QTest::newRow("moins d'élèves que son fichier") << 2 << false << u"elle compte 2 élève(s), et le fichier 5"_qs;
        QTest::newRow("égale à son fichier") << 3 << false << QString();
        QTest::newRow("illisible") << 4 << false << u"son contenu n'est pas lisible"_qs;
    }

    void ancienneCopie()
    {
        // « recuperation.b2i » et « recuperation.ini », de la version précédente :
        // proposée une fois, ou mise de côté avec un message ; jamais perdue.
        QFETCH(int, cas);
        QFETCH(bool, proposee);
        QFETCH(QString, raison);
        const QString original = chemin(u"ancien.b2i"_qs);
        // Case 2 gives the file five pupils against a copy of two, which must be refused.
        QVERIFY(EcrireFichierGlobal(DocumentTest(cas == 2 ? 5 : 3), original));
        QDir().mkpath(recuperation_);
        const QString b2i = QDir(recuperation_).filePath(u"recuperation.b2i"_qs);
        // Case 3 copies the file's own bytes, so the copy is equal to the file; other cases use
        // four pupils, or two for case 2.
        QByteArray contenu = cas == 3 ? LireFichierTest(original) : ContenuGlobal(DocumentTest(cas == 2 ? 2 : 4));
        if (cas == 1)
            contenu.chop(20);
        if (cas == 4)
            contenu = "pas un fichier global";
        {
            QFile f(b2i);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenu);
        }
        {
            // The sidecar ini of the legacy format carries the original path and the time, which
            // an offered copy must report.
            QSettings ini(QDir(recuperation_).filePath(u"recuperation.ini"_qs), QSettings::IniFormat);
            ini.setValue(u"Original"_qs, original);
            ini.setValue(u"Quand"_qs, u"2026-12-12T10:05:00"_qs);
        }
        const Recuperations r = ExaminerRecuperations(recuperation_, original);
        QCOMPARE(r.aProposer.size(), proposee ? 1 : 0);
        if (proposee) {
            QVERIFY(r.aProposer.first().ancienFormat);
            QCOMPARE(r.aProposer.first().original, original);
            QCOMPARE(r.aProposer.first().quand, QDateTime(QDate(2026, 12, 12), QTime(10, 5)));
            // Rouverte, elle est mise de côté : proposée une seule fois.
            DocumentOuvert d;
            // recuperer loads the legacy copy's four pupils under the original's path, marked
            // modified, and moves the copy aside as "recuperation-2….b2i".
            QVERIFY(d.recuperer(r.aProposer.first()));
            QCOMPARE(d.c().NbEleves, 4);
            QCOMPARE(d.c().NomFichier, original);
            QVERIFY(d.modifie());
            QVERIFY(!QFileInfo::exists(b2i));
            QCOMPARE(QDir(recuperation_).entryList({u"recuperation-2*.b2i"_qs}).size(), 1);
            // Once moved aside, the copy is not offered again.
            QVERIFY(ExaminerRecuperations(recuperation_, original).aProposer.isEmpty());
            d.terminerRecuperation();
        } else if (!raison.isEmpty()) {
            // A refused legacy copy is renamed aside with its bytes unchanged, and the message
            // gives the reason.
            QVERIFY2(r.message.contains(raison), qPrintable(r.message));
            QVERIFY(!QFileInfo::exists(b2i));
            const QStringList deCote = QDir(recuperation_).entryList({u"recuperation-2*.b2i"_qs});
            QCOMPARE(deCote.size(), 1);
            QCOMPARE(LireFichierTest(QDir(recuperation_).filePath(deCote.first())), contenu);
        } else {
            // Rien de plus que le fichier.
            QVERIFY(r.message.isEmpty());
            // A copy equal to its file leaves the folder empty: neither the .b2i nor its .ini
            // remains.
            QVERIFY(QDir(recuperation_).entryList(QDir::Files).isEmpty());
        }
    }

    void deuxInstances_data()
    {
        QTest::addColumn<bool>("memeFichier");
        QTest::newRow("deux fichiers") << false;
        QTest::newRow("le même fichier") << true;
    }

    void deuxInstances()
    {
        // Deux documents ouverts (deux fenêtres, deux programmes) : chacun sa
        // copie, et chacun n'efface que la sienne.
        QFETCH(bool, memeFichier);
        const QString fa = chemin(u"instance-a.b2i"_qs);
        // In the same-file row, both documents open one path, which must still yield two separate
        // copies.
        const QString fb = memeFichier ? fa : chemin(u"instance-b.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(DocumentTest(3), fa));
        if (!memeFichier)
            QVERIFY(EcrireFichierGlobal(DocumentTest(4), fb));
        // DocumentOuvert writes to DossierRecuperation, not to the per-test folder.
        const QString dossier = DossierRecuperation();
        DocumentOuvert a, b;
        QVERIFY(a.ouvrir(fa));
        QVERIFY(b.ouvrir(fb));
        ChangerVille(a);
        // Starting copies for `a` alone gives one file; QTRY polls until it appears.
        a.activerRecuperation(20);
        QTRY_COMPARE(Copies(dossier).size(), 1);
        ChangerVille(b);
        ChangerVille(b);
        b.activerRecuperation(20);
        // Waiting afterwards still finds two files: later copies of a document replace its own
        // file instead of adding new ones.
        QTRY_COMPARE(Copies(dossier).size(), 2);
        QTest::qWait(100);
        QCOMPARE(Copies(dossier).size(), 2);
        // Chaque copie décrit son document : ni mêlées, ni écrasées.
        QStringList villes;
        for (const QString &copie : Copies(dossier)) {
            const CopieLue lue = LireRecuperation(copie);
            QVERIFY2(lue.compteRendu, qPrintable(lue.compteRendu.message));
            villes << lue.lecture.document.Ville;
            // a's copy counts three pupils; b's counts four, or three when both opened the same
            // file.
            QCOMPARE(lue.copie.eleves, lue.copie.ecrivain.jeton == a.instance().jeton || memeFichier ? 3 : 4);
        }
        villes.sort();
        // a changed Ville once and b twice, so the copies hold "+" and "++" and were not mixed.
        QCOMPARE(villes, (QStringList{u"+"_qs, u"++"_qs}));
        // Tant qu'elles tournent, aucune n'est proposée à une troisième.
        QVERIFY(ExaminerRecuperations(dossier, fa).aProposer.isEmpty());
        // La fin propre de l'une n'efface que sa copie.
        a.terminerRecuperation();
        const QStringList restantes = Copies(dossier);
        QCOMPARE(restantes.size(), 1);
        QCOMPARE(LireRecuperation(restantes.first()).copie.ecrivain.jeton, b.instance().jeton);
        b.terminerRecuperation();
        QVERIFY(Copies(dossier).isEmpty());
    }

    void copieReprise()
    {
        // La copie d'une instance arrêtée, rouverte, devient la nôtre : notre
        // propre copie la remplace, et notre fin propre l'efface.
        const QString original = chemin(u"reprise.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(DocumentTest(3), original));
        // Uses the folder DocumentOuvert writes to, so its own copy can take the same place.
        recuperation_ = DossierRecuperation();
        const QString copie = EcrireCopie(DocumentTest(6), original, Arretee());
        const Recuperations r = ExaminerRecuperations(recuperation_, original);
        QCOMPARE(r.aProposer.size(), 1);
        DocumentOuvert d;
        // Copies are started before recuperer, so the reopened copy is rewritten at once.
        d.activerRecuperation(60 * 1000);
        QVERIFY(d.recuperer(r.aProposer.first()));
        QCOMPARE(d.c().NbEleves, 6);
        QCOMPARE(d.c().NomFichier, original);
        QVERIFY(d.modifie());
        // Tout de suite, une copie signée de ce document, au même emplacement.
        QTRY_COMPARE(LireRecuperation(copie).copie.ecrivain.jeton, d.instance().jeton);
        QCOMPARE(Copies(recuperation_).size(), 1);
        // Saving to the original ends the need for the copy, and it is removed.
        QVERIFY(d.enregistrer(original));
        QVERIFY(Copies(recuperation_).isEmpty());
    }

    void copieImpossibleDiteUneFois()
    {
        // Le dossier de récupération ne s'écrit plus : dit une fois, puis
        // seulement après une copie réussie suivie d'un nouvel échec.
        const QString original = chemin(u"impossible.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(DocumentTest(3), original));
        const QString dossier = DossierRecuperation();
        // bloquer replaces the recovery folder with a plain file of the same name, so no copy can
        // be created inside it.
        const auto bloquer = [&dossier] {
            QDir(dossier).removeRecursively();
            QDir().mkpath(QFileInfo(dossier).absolutePath());
            QFile f(dossier);  // un fichier à la place du dossier
            return f.open(QIODevice::WriteOnly);
        };
        QVERIFY(bloquer());
        DocumentOuvert d;
        QSignalSpy spy(&d, &DocumentOuvert::recuperationImpossible);
        QVERIFY(d.ouvrir(original));
        ChangerVille(d);
        d.activerRecuperation(10);
        // One signal, and none more during 150 ms of repeated failed attempts.
        QTRY_COMPARE(spy.size(), 1);
        QTest::qWait(150);
        QCOMPARE(spy.size(), 1);
        QVERIFY(spy.first().first().toString().contains(u"n'a pas pu être écrite"_qs));
        // Removing the blocker lets the next copy succeed, without a new signal.
        QFile::remove(dossier);
        QTRY_COMPARE(Copies(dossier).size(), 1);
        QCOMPARE(spy.size(), 1);
        // A failure after a success is reported again.
        QVERIFY(bloquer());
        QTRY_COMPARE(spy.size(), 2);
        // Un autre document ouvert, dont la copie échoue aussi : redit pour lui.
        QVERIFY(d.ouvrir(original));
        ChangerVille(d);
        QTRY_COMPARE(spy.size(), 3);
        // The blocker is removed and copying is stopped, so no later test inherits a file in place
        // of the folder.
        QFile::remove(dossier);
        d.terminerRecuperation();
    }

    void contenuProgressif()
    {
        // Par morceaux, le même contenu que l'enregistrement d'un coup.
        Compet c;
        c.FichierCompet = u"RudoZ2u.txt"_qs;
        c.NbCompet = 3;
        Tableau1<Eleve> eleves;
        for (int k = 1; k <= 7; ++k)
            eleves.ajouter(NouvelEleve(u"3A"_qs, u"N%1"_qs.arg(k), u"Prénom"_qs, QString()));
        eleves[3].Maitrise.poser(2, Oui);
        RemplacerEleves(c, std::move(eleves));
        QVERIFY(EcrireFichierGlobal(c, chemin(u"entier.b2i"_qs)));
        // ContenuProgressif builds the same bytes that EcrireFichierGlobal writes, in steps.
        ContenuProgressif progressif(c);
        int morceaux = 1;
        // avancer(c, 3) returns true when it is done. Seven pupils in steps of three take three
        // calls (3 + 3 + 1); `morceaux` starts at 1 to count the final call.
        while (!progressif.avancer(c, 3))
            ++morceaux;
        QCOMPARE(morceaux, 3);
        QCOMPARE(progressif.contenu(), LireFichierTest(chemin(u"entier.b2i"_qs)));
    }
};

TESSERA_TEST_MAIN_CORE(TestSauvegardes)
#include "test_sauvegardes.moc"
