// Un fichier global, un professeur à la fois : le verrou posé à côté du
// fichier, et ce que le document ouvert en fait ; le fichier attaché noté
// dans les réglages dès qu'il l'est.

#include "environnement.h"
#include "instances.h"
#include "model/document.h"
#include "model/documentouvert.h"
#include "model/fichierglobal.h"
#include "model/importliste.h"
#include "model/reglages.h"
#include "model/verrou.h"
#include "outils.h"

#include <QSysInfo>
#include <QtTest>

namespace {

// Builds a document of n pupils in class 3A with three competences; a second file uses n = 4 so
// the two can be told apart.
Compet DocumentTest(int n = 3)
{
    Compet c;
    c.FichierCompet = u"RudoZ2u.txt"_qs;
    c.NbCompet = 3;
    Tableau1<Eleve> eleves;
    for (int k = 1; k <= n; ++k)
        eleves.ajouter(NouvelEleve(u"3A"_qs, u"N%1"_qs.arg(k), u"Prénom"_qs, QString()));
    RemplacerEleves(c, std::move(eleves));
    return c;
}

// Appends "+" to the town field through modifier and records the old and new values, so the
// document becomes modified and the change can be undone.
void ChangerVille(DocumentOuvert &d)
{
    d.modifier([](Compet &c) {
        Modification m(u"Essai"_qs);
        m.noterEnTete(&Document::Ville, c.Ville, c.Ville + u"+"_qs);
        c.Ville += u"+"_qs;
        return m;
    });
}

// Reads the file name stored under Options/NomFichier, which the last test checks after each
// action.
QString NomFichierEnregistre()
{
    return MagasinReglages().value(u"Options/NomFichier"_qs).toString();
}

} // namespace

class TestVerrou : public QObject
{
    Q_OBJECT

    QTemporaryDir dossier_;
    // Builds a path inside the temporary folder shared by this test class; QTemporaryDir removes
    // the folder when the test object is destroyed.
    QString chemin(const QString &nom) const { return QDir(dossier_.path()).filePath(nom); }

private slots:
    void prendreEtRendre()
    {
        const QString f = chemin(u"notes.b2i"_qs);
        // Two instances of this same process, told apart only by their token.
        const Instance moi = Instance::Courante(u"moi"_qs);
        const Instance autre = Instance::Courante(u"autre"_qs);
        QCOMPARE(EtudierVerrou(f, moi), EtatVerrou::Libre);
        QCOMPARE(PrendreVerrou(f, moi), PriseVerrou::Pris);
        // The lock is a hidden file next to the protected file, named after it.
        QCOMPARE(QFileInfo(CheminVerrou(f)).fileName(), u".~verrou.notes.b2i#"_qs);
        QCOMPARE(EtudierVerrou(f, moi), EtatVerrou::ANous);
        // Repris par le même : rien ne change.
        QCOMPARE(PrendreVerrou(f, moi), PriseVerrou::Pris);
        // Un autre document (de ce processus, donc en marche) le trouve tenu.
        Verrou tenu;
        // Taking the lock fails for the other instance, and tenu is filled with the holder's
        // token, host name, process id and time.
        QCOMPARE(PrendreVerrou(f, autre, &tenu), PriseVerrou::Tenu);
        QCOMPARE(tenu.detenteur.jeton, u"moi"_qs);
        QCOMPARE(tenu.detenteur.ordinateur, QSysInfo::machineHostName());
        QCOMPARE(tenu.detenteur.processus, QCoreApplication::applicationPid());
        QVERIFY(qAbs(tenu.depuis.secsTo(QDateTime::currentDateTime())) < 60);
        // Seul celui qui le tient le rend.
        RendreVerrou(f, autre);
        QCOMPARE(EtudierVerrou(f, moi), EtatVerrou::ANous);
        RendreVerrou(f, moi);
        QVERIFY(!QFileInfo::exists(CheminVerrou(f)));
        QCOMPARE(PrendreVerrou(f, autre), PriseVerrou::Pris);
        RendreVerrou(f, autre);
        // Aucun fichier temporaire laissé à côté.
        QCOMPARE(QDir(dossier_.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void verrouPerime_data()
    {
        // The case code: 0 is a stopped process on this computer, 1 is an unreadable lock, 2 is
        // another computer, and 3 is a process still running here.
        QTest::addColumn<int>("cas");
        QTest::addColumn<bool>("repris");
        QTest::newRow("processus arrêté, cet ordinateur") << 0 << true;
        QTest::newRow("verrou illisible") << 1 << true;
        QTest::newRow("autre ordinateur") << 2 << false;
        QTest::newRow("processus en marche, cet ordinateur") << 3 << false;
    }

    void verrouPerime()
    {
        // Un verrou périmé de cet ordinateur est repris sans rien demander ;
        // celui d'un autre ordinateur, jamais.
        QFETCH(int, cas);
        QFETCH(bool, repris);
        // Each case uses its own file, so locks left by one case do not affect another.
        const QString f = chemin(u"perime-%1.b2i"_qs.arg(cas));
        Instance ancien = Instance::Courante(u"ancien"_qs);
        if (cas == 0)
            ancien.processus = PidArrete();
        if (cas == 2)
            ancien.ordinateur = u"salle-b-03"_qs;
        // The lock is written with a fixed past time, so the holder's time can be compared exactly
        // when it is not taken over.
        PoserVerrou(f, ancien, QDateTime(QDate(2026, 12, 12), QTime(10, 5)));
        if (cas == 1) {
            // The lock's content is overwritten with bytes that cannot be read as a lock.
            QFile v(CheminVerrou(f));
            QVERIFY(v.open(QIODevice::WriteOnly | QIODevice::Truncate));
            v.write("\x01\x02 abîmé");
        }
        const Instance moi = Instance::Courante(u"moi"_qs);
        Verrou tenu;
        QCOMPARE(PrendreVerrou(f, moi, &tenu), repris ? PriseVerrou::Pris : PriseVerrou::Tenu);
        QCOMPARE(EtudierVerrou(f, moi), repris ? EtatVerrou::ANous : EtatVerrou::Tenu);
        // When the lock is not taken over, tenu reports the existing holder's token and time
        // unchanged.
        if (!repris) {
            QCOMPARE(tenu.detenteur.jeton, u"ancien"_qs);
            QCOMPARE(tenu.depuis, QDateTime(QDate(2026, 12, 12), QTime(10, 5)));
        }
    }

    void jamaisATraversUnLien()
    {
        // Un lien à la place du verrou : ni suivi, ni sa cible touchée.
        const QString f = chemin(u"lien.b2i"_qs);
        const QString cible = EcrireFichierTest(dossier_, u"cible.txt"_qs, "ne pas toucher");
        // A symbolic link sits where the lock file goes and points to another file.
        QVERIFY(QFile::link(cible, CheminVerrou(f)));
        const Instance moi = Instance::Courante(u"moi"_qs);
        // Taking the lock replaces the link with a real file, and the link's target keeps its
        // content.
        QCOMPARE(PrendreVerrou(f, moi), PriseVerrou::Pris);
        QVERIFY(!QFileInfo(CheminVerrou(f)).isSymLink());
        QCOMPARE(LireFichierTest(cible), QByteArray("ne pas toucher"));
        RendreVerrou(f, moi);
    }

    void description_data()
    {
        QTest::addColumn<QString>("ordinateur");
        QTest::addColumn<QString>("utilisateur");
        QTest::addColumn<QString>("attendu");
        const QString ici = QSysInfo::machineHostName();
        // The current user's name, so the first row matches the instance that DescriptionVerrou
        // compares against.
        const QString moi = Instance::Courante(QString()).utilisateur;
        QTest::newRow("moi, ici") << ici << moi
                                  << u"par vous, dans une autre fenêtre de Tessera de cet ordinateur (« %1 ») depuis le "
                                     "12/12/2026 à 10:05"_qs.arg(ici);
        QTest::newRow("un collègue, ici") << ici << u"jdupont"_qs
                                          << u"par Jean Dupont (jdupont) sur cet ordinateur (« %1 ») depuis le "
                                             "12/12/2026 à 10:05"_qs.arg(ici);
        QTest::newRow("un collègue, ailleurs") << u"salle-b-03"_qs << u"jdupont"_qs
                                               << u"par Jean Dupont (jdupont) sur l'ordinateur « salle-b-03 » depuis "
                                                  "le 12/12/2026 à 10:05"_qs;
    }

    void description()
    {
        QFETCH(QString, ordinateur);
        QFETCH(QString, utilisateur);
        QFETCH(QString, attendu);
        Verrou v;
        v.detenteur.ordinateur = ordinateur;
        v.detenteur.utilisateur = utilisateur;
        // Only the colleague has a display name. The wording changes with who holds the lock: the
        // same user here is "another window", another user here is "this computer", and another
        // host is named.
        v.detenteur.nom = utilisateur == u"jdupont"_qs ? u"Jean Dupont"_qs : QString();
        v.depuis = QDateTime(QDate(2026, 12, 12), QTime(10, 5));
        QCOMPARE(DescriptionVerrou(v, Instance::Courante(u"moi"_qs)), attendu);
    }

    void deuxDocumentsSurUnFichier()
    {
        // Le premier document tient le fichier ; le second l'ouvre en lecture
        // seule, ne peut pas l'enregistrer par-dessus, mais sous un autre nom.
        const QString f = chemin(u"partage.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(DocumentTest(), f));
        const QByteArray avant = LireFichierTest(f);
        DocumentOuvert a, b;
        // Locking is switched on for both documents; without this call no lock is taken, as
        // sansVerrouHorsDuProfesseur shows.
        a.verrouillerFichiers();
        b.verrouillerFichiers();
        QVERIFY(a.ouvrir(f));
        QVERIFY(!a.lectureSeule());
        QCOMPARE(EtudierVerrou(f, a.instance()), EtatVerrou::ANous);
        QVERIFY(!a.verrouDAutrui(f));
        // b sees the lock that a holds, while a's own lock is not reported to a as held by someone
        // else.
        const auto tenu = b.verrouDAutrui(f);
        QVERIFY(tenu);
        QCOMPARE(tenu->detenteur.jeton, a.instance().jeton);

        QVERIFY(b.ouvrir(f, std::nullopt, Acces::LectureSeule));
        QVERIFY(b.lectureSeule());
        QCOMPARE(b.c().NomFichier, f);
        ChangerVille(b);
        // Saving over a held file is refused with a message. The file's bytes are unchanged and b
        // stays modified, so nothing is lost.
        const CompteRendu refuse = b.enregistrer(f);
        QVERIFY(!refuse);
        QVERIFY2(refuse.message.contains(u"il n'a pas été remplacé"_qs), qPrintable(refuse.message));
        QCOMPARE(LireFichierTest(f), avant);
        QVERIFY(b.modifie());
        // Sous un autre nom : il le tient, et n'est plus en lecture seule.
        const QString g = chemin(u"partage - copie.b2i"_qs);
        // Saving under a free name takes that file's lock and clears read-only.
        QVERIFY(b.enregistrer(g));
        QVERIFY(!b.lectureSeule());
        QCOMPARE(EtudierVerrou(g, b.instance()), EtatVerrou::ANous);
        // Ouvert « pour écrire » alors qu'un autre le tient (pris entre la
        // question et l'ouverture) : en lecture seule, et il le dit.
        const CompteRendu cr = b.ouvrir(f);
        QVERIFY(cr);
        QVERIFY(b.lectureSeule());
        QVERIFY2(cr.message.contains(u"lecture seule"_qs), qPrintable(cr.message));
        QVERIFY(!QFileInfo::exists(CheminVerrou(g)));
        // Le premier parti, le second peut enregistrer par-dessus (et le tient).
        a.deverrouillerFichiers();
        QVERIFY(!QFileInfo::exists(CheminVerrou(f)));
        QVERIFY(b.enregistrer(f));
        QVERIFY(!b.lectureSeule());
        QCOMPARE(EtudierVerrou(f, b.instance()), EtatVerrou::ANous);
    }

    void lectureSeuleNEcritRien_data()
    {
        QTest::addColumn<bool>("autreOrdinateur");
        QTest::newRow("tenu par une autre fenêtre") << false;
        QTest::newRow("tenu par un autre ordinateur") << true;
    }

    void lectureSeuleNEcritRien()
    {
        // Ouvert en lecture seule, changé, enregistré par-dessus (refusé) puis
        // fermé : ni le fichier, ni son verrou, ni son dossier, ni ses versions
        // ne bougent.
        QFETCH(bool, autreOrdinateur);
        // A folder of its own, so the listing holds only this test's files.
        QTemporaryDir ici;
        const QString f = QDir(ici.path()).filePath(u"tenu.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(DocumentTest(), f));
        DocumentOuvert a;
        a.verrouillerFichiers();
        if (autreOrdinateur) {
            Instance collegue = Instance::Courante(u"collegue"_qs);
            collegue.ordinateur = u"salle-b-03"_qs;
            PoserVerrou(f, collegue, QDateTime(QDate(2026, 12, 12), QTime(10, 5)));
        } else {
            QVERIFY(a.ouvrir(f));
        }
        // Captures every file, hidden or system, with its content in hex, plus the kept versions
        // of f, so any write shows up as a difference.
        const auto etat = [&] {
            QStringList r;
            const QDir d(ici.path());
            for (const QString &nom : d.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
                r << nom + u" "_qs + QString::fromLatin1(LireFichierTest(d.filePath(nom)).toHex());
            r << VersionsGardees(f, DossierSauvegardes());
            return r;
        };
        const QStringList avant = etat();
        // Two entries means the file and its lock, with no kept version.
        QCOMPARE(avant.size(), 2);

        auto b = std::make_unique<DocumentOuvert>();
        b->verrouillerFichiers();
        QVERIFY(b->verrouDAutrui(f));
        QVERIFY(b->ouvrir(f, std::nullopt, Acces::LectureSeule));
        QVERIFY(b->lectureSeule());
        ChangerVille(*b);
        QVERIFY(!b->enregistrer(f));
        // The same file reached through "./" is refused too.
        QVERIFY(!b->enregistrer(QDir(ici.path()).filePath(u"./tenu.b2i"_qs)));
        QCOMPARE(etat(), avant);
        // Releasing locks and destroying b must not touch the lock held by a or by the other
        // computer.
        b->deverrouillerFichiers();
        b.reset();
        QCOMPARE(etat(), avant);
    }

    void verrouRendu_data()
    {
        QTest::addColumn<int>("sortie");
        QTest::newRow("Nouveau") << 0;
        QTest::newRow("ouvrir un autre fichier") << 1;
        QTest::newRow("importer une liste") << 2;
        QTest::newRow("fin de la session") << 3;
        QTest::newRow("document détruit") << 4;
        QTest::newRow("enregistrer sous un autre nom") << 5;
    }

    void verrouRendu()
    {
        QFETCH(int, sortie);
        QTemporaryDir ici;
        const auto chemin = [&ici](const QString &nom) { return QDir(ici.path()).filePath(nom); };
        const QString f = chemin(u"rendu.b2i"_qs);
        const QString autre = chemin(u"rendu-autre.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(DocumentTest(), f));
        QVERIFY(EcrireFichierGlobal(DocumentTest(), autre));
        // Held through a pointer so that case 4 can destroy the document.
        auto d = std::make_unique<DocumentOuvert>();
        d->verrouillerFichiers();
        QVERIFY(d->ouvrir(f));
        QVERIFY(QFileInfo::exists(CheminVerrou(f)));
        switch (sortie) {
        case 0: d->nouveau(); break;
        case 1:
            QVERIFY(d->ouvrir(autre));
            QVERIFY(QFileInfo::exists(CheminVerrou(autre)));
            break;
        case 2: {
            // An imported list replaces the document but is never locked itself.
            const QString liste = EcrireFichierTest(ici, u"liste.csv"_qs, "3A;ZOLA;Emile;02/04/2014\r\n");
            Importation i = LireListe(liste);
            QVERIFY(i.compteRendu);
            d->importer(std::move(i), liste);
            QVERIFY(!QFileInfo::exists(CheminVerrou(liste)));
            break;
        }
        case 3: d->deverrouillerFichiers(); break;
        case 4: d.reset(); break;
        case 5:
            QVERIFY(d->enregistrer(chemin(u"rendu-sous.b2i"_qs)));
            QVERIFY(QFileInfo::exists(CheminVerrou(chemin(u"rendu-sous.b2i"_qs))));
            break;
        }
        // Whatever the way out, the first file's lock is gone.
        QVERIFY(!QFileInfo::exists(CheminVerrou(f)));
        // Releases the locks taken in cases 1 and 5, so no lock file should remain in the folder.
        if (d)
            d->deverrouillerFichiers();
        const QStringList verrous = QDir(ici.path()).entryList({u".~verrou*"_qs}, QDir::Files | QDir::Hidden);
        QCOMPARE(verrous, QStringList());
    }

    void sansVerrouHorsDuProfesseur()
    {
        // Une session d'élève (ou la fenêtre de session) lit le fichier sans le tenir.
        const QString f = chemin(u"eleve.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(DocumentTest(), f));
        DocumentOuvert d;
        // Without verrouillerFichiers, opening creates no lock and sees none held by others.
        QVERIFY(d.ouvrir(f));
        QVERIFY(!QFileInfo::exists(CheminVerrou(f)));
        QVERIFY(!d.verrouDAutrui(f));
    }

    void fichierNoteDesQuIlEstAttache()
    {
        // Le fichier attaché va dans les réglages tout de suite (ouvert,
        // enregistré, importé puis enregistré) ; une liste ou un export, jamais.
        const QString ancien = chemin(u"annee-derniere.b2i"_qs);
        const QString nouveau = chemin(u"cette-annee.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(DocumentTest(), ancien));
        QVERIFY(EcrireFichierGlobal(DocumentTest(4), nouveau));
        {
            QSettings s = MagasinReglages();
            s.setValue(u"Options/NomFichier"_qs, ancien);
            s.setValue(u"Options/College"_qs, u"Jean Moulin"_qs);
        }
        DocumentOuvert d;
        // Opening records the file at once, replacing the earlier one.
        QVERIFY(d.ouvrir(nouveau));
        QCOMPARE(NomFichierEnregistre(), nouveau);
        const QString liste = EcrireFichierTest(dossier_, u"liste.txt"_qs, "3A\tZOLA\tEmile\t02/04/2014\r\n");
        Importation i = LireListe(liste);
        QVERIFY(i.compteRendu);
        // Importing a list leaves the recorded file unchanged; saving under a new name then
        // records that name.
        d.importer(std::move(i), liste);
        QCOMPARE(NomFichierEnregistre(), nouveau);
        const QString importe = chemin(u"importe.B2I"_qs);
        QVERIFY(d.enregistrer(importe));
        QCOMPARE(NomFichierEnregistre(), importe);
        // Le reste des réglages n'a pas bougé.
        QCOMPARE(MagasinReglages().value(u"Options/College"_qs).toString(), u"Jean Moulin"_qs);
        // Sans fichier (Nouveau), le dernier fichier reste noté.
        d.nouveau();
        QCOMPARE(NomFichierEnregistre(), importe);
    }
};

TESSERA_TEST_MAIN_CORE(TestVerrou)
#include "test_verrou.moc"
