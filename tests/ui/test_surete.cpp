// Ce qui protège le travail d'une année, par la vraie fenêtre du professeur :
// le fichier changé par un autre programme, le verrou du fichier global, les
// versions gardées, la copie de récupération après un arrêt brutal.

#include "bancprof.h"
#include "environnement.h"
#include "instances.h"
#include "model/reglages.h"
#include "model/sauvegardes.h"
#include "model/verrou.h"

#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSysInfo>

#include <csignal>
#include <sys/mount.h>

// Drives the professor's real window through the scripted dialogs. Prepared replies, file names
// and openings are queued on `dialogues_` before a menu button is clicked, and the window consumes
// them in order. The messages it shows pile up in `dialogues_.messages` for the checks that
// follow. `init` empties the recovery and backup folders before each slot, and `cleanup` destroys
// the window after it, so no copy, version or window carries over from one slot to the next.
class TestSurete : public QObject, public BancProf
{
    Q_OBJECT

    QPushButton *menu(int k) { return fenetre_->findChild<QPushButton *>(u"cmdMenu_%1"_qs.arg(k)); }

    // Returns an empty array when the file cannot be opened, so comparing against a vanished file
    // still fails cleanly instead of stopping the slot.
    static QByteArray Lire(const QString &chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // La copie qu'une instance arrêtée a laissée pour `original`.
    static QString EcrireCopie(const Compet &d, const QString &original)
    {
        // The copy is recorded as written by the instance `Arretee()` returns. The fixed timestamp
        // is the one that the expected messages in `recuperationProposee` and
        // `copieAbimeeMiseDeCote` repeat.
        CopieRecuperation c;
        c.ecrivain = Arretee();
        c.original = original;
        // The location is derived from the recovery folder, the original path and the writer. The
        // window opening `original` later finds this copy and proposes it, as
        // `recuperationProposee` checks.
        c.copie = EmplacementRecuperation(DossierRecuperation(), original, c.ecrivain);
        c.quand = QDateTime(QDate(2026, 12, 12), QTime(10, 5));
        c.eleves = d.NbEleves;
        // `qFatal` stops the whole run. `QVERIFY` cannot be used here, because it expands to a
        // bare `return;`, which a function returning `QString` does not accept.
        if (!EcrireRecuperation(c, ContenuGlobal(d)))
            qFatal("copie");
        return c.copie;
    }

    // Les messages du programme, sans celui que la fenêtre montre à chaque
    // ouverture (« Important »).
    QList<DialoguesScriptes::Message> messages() const
    {
        // Keeps every message except those titled "Important", so the counts below see only the
        // messages that concern the file being opened.
        QList<DialoguesScriptes::Message> r;
        for (const auto &m : dialogues_.messages)
            if (m.titre != u"Important"_qs)
                r << m;
        return r;
    }

private slots:
    // Leftover copies or kept versions would change the counts checked later, such as exactly ten
    // versions in `onzeEnregistrements` or exactly one set-aside copy.
    void init()
    {
        QDir(DossierRecuperation()).removeRecursively();
        QDir(DossierSauvegardes()).removeRecursively();
    }
    // Destroying the window between slots lets each slot build its own window through `ouvrir` or
    // `ouvrirSansVider`.
    void cleanup() { fenetre_.reset(); }

    void changeParUnAutreProgramme_data()
    {
        QTest::addColumn<Reponse>("reponse");
        QTest::newRow("Oui : remplacé") << Reponse::Oui;
        QTest::newRow("Non : enregistré sous un autre nom") << Reponse::Non;
    }

    // Appending "\r\n" after the file was opened changes its contents behind the window's back.
    // Saving must then ask before replacing it.
    void changeParUnAutreProgramme()
    {
        QFETCH(Reponse, reponse);
        const QString fichier = fichierEssai(u"partage.b2i"_qs);
        ouvrir(fichier);
        cliquer(1, 2);
        // Un collègue enregistre le même fichier depuis un autre poste.
        QFile autre(fichier);
        QVERIFY(autre.open(QIODevice::Append));
        autre.write("\r\n");
        autre.close();
        // A snapshot of the colleague's version, compared afterwards with the file itself or with
        // the first kept version.
        const QByteArray duCollegue = Lire(fichier);
        dialogues_.vider();
        // Queue order matters: the save dialog's name comes first, then the answer to the
        // question. `ailleurs` is queued last, as the name chosen when "Non" leads to saving under
        // another name.
        dialogues_.fichiers.enqueue(fichier);
        dialogues_.reponses.enqueue(reponse);
        const QString ailleurs = QDir(dossier_.path()).filePath(u"ma-copie.b2i"_qs);
        dialogues_.fichiers.enqueue(ailleurs);
        QTest::mouseClick(menu(3), Qt::LeftButton);
        QCOMPARE(dialogues_.messages.first().texte,
                 u"Le fichier %1 a été modifié par un autre programme depuis son ouverture. Le remplacer quand même ?"_qs
                     .arg(QDir::toNativeSeparators(fichier)));
        if (reponse == Reponse::Oui) {
            QVERIFY(Lire(fichier) != duCollegue);
            QCOMPARE(c_.NomFichier, fichier);
            // Sa version est gardée parmi les précédentes.
            QCOMPARE(Lire(VersionsGardees(fichier, DossierSauvegardes()).value(0)), duCollegue);
        } else {
            QCOMPARE(Lire(fichier), duCollegue);
            QCOMPARE(c_.NomFichier, ailleurs);
            QVERIFY(QFileInfo::exists(ailleurs));
        }
        QVERIFY(!document_.modifie());
        // Enregistré à nouveau, le fichier n'a plus changé : pas de question.
        dialogues_.vider();
        // A fresh change, then a second save of the same file: no question is expected, because
        // the window now knows the file's current state.
        cliquer(1, 2);
        dialogues_.fichiers.enqueue(c_.NomFichier);
        QTest::mouseClick(menu(3), Qt::LeftButton);
        QVERIFY(dialogues_.messages.isEmpty());
    }

    // Eleven successive saves of the same file, each preceded by a new validation so that there is
    // always something to save.
    void onzeEnregistrements()
    {
        const QString fichier = fichierEssai(u"annee.b2i"_qs);
        ouvrir(fichier);
        for (int k = 0; k < 11; ++k) {
            cliquer(1, 2);
            dialogues_.fichiers.enqueue(fichier);
            QTest::mouseClick(menu(3), Qt::LeftButton);
            QTest::qWait(2);
        }
        // Eleven saves leave exactly ten kept versions in the backup folder for this file.
        QCOMPARE(VersionsGardees(fichier, DossierSauvegardes()).size(), 10);
    }

    void versionRestauree_data()
    {
        QTest::addColumn<Reponse>("reponse");
        QTest::newRow("Oui") << Reponse::Oui;
        QTest::newRow("Non") << Reponse::Non;
    }

    // The first save keeps the file's state from before the validation as a version. Reopening
    // that version therefore brings back a document in which that cell is empty again.
    void versionRestauree()
    {
        // Une version ouverte depuis la colonne de gauche de la boîte revient
        // dans son fichier, après une question ; le dossier des versions n'est
        // jamais le fichier de travail.
        QFETCH(Reponse, reponse);
        const QString fichier = fichierEssai(u"versions.b2i"_qs);
        ouvrir(fichier);
        cliquer(1, 2);
        dialogues_.fichiers.enqueue(fichier);
        QTest::mouseClick(menu(3), Qt::LeftButton);
        const QString version = VersionsGardees(fichier, DossierSauvegardes()).value(0);
        QVERIFY(!version.isEmpty());
        QCOMPARE(c_.Eleves[1].Maitrise[1], Oui);

        dialogues_.vider();
        // The version is chosen in the open dialog with filter 0, just as any global file would
        // be.
        dialogues_.ouvertures.enqueue({version, 0});
        dialogues_.reponses.enqueue(reponse);
        QTest::mouseClick(menu(2), Qt::LeftButton);
        // Exactly one message, the question about restoring, whichever reply is then given.
        QCOMPARE(dialogues_.messages.size(), 1);
        QCOMPARE(dialogues_.messages.first().texte,
                 u"« %1 » est la version de « %2 » gardée le %3.\r\n\r\nLa rouvrir à la place du document ouvert ? "
                 "Elle reviendra dans « %2 », qui ne sera remplacé qu'à l'enregistrement."_qs
                     .arg(QFileInfo(version).fileName(), QDir::toNativeSeparators(fichier),
                          LireVersionGardee(version).quand.toString(u"dd/MM/yyyy à HH:mm"_qs)));
        // With either reply, the attached file stays the original path, and the backup folder
        // never shows up in the window title.
        QCOMPARE(c_.NomFichier, fichier);
        QVERIFY(!fenetre_->windowTitle().contains(DossierSauvegardes()));
        if (reponse == Reponse::Non) {
            QCOMPARE(c_.Eleves[1].Maitrise[1], Oui);
            QVERIFY(!document_.modifie());
            return;
        }
        // With "Oui", the version's content replaces the document. The document is marked modified
        // because the file on disk still holds the validation.
        QVERIFY(c_.Eleves[1].Maitrise[1].isEmpty());
        QVERIFY(document_.modifie());
        // Enregistrer la remet dans son fichier, sans autre question.
        dialogues_.vider();
        // The name given to the save dialog is the original file, which is where the restored
        // version must go back.
        dialogues_.fichiers.enqueue(c_.NomFichier);
        QTest::mouseClick(menu(3), Qt::LeftButton);
        QVERIFY(dialogues_.messages.isEmpty());
        Compet disque;
        // Reading the file back from disk proves that the save wrote the restored state, not just
        // the in-memory document.
        QVERIFY(ChargerFichierGlobal(disque, fichier));
        QVERIFY(disque.Eleves[1].Maitrise[1].isEmpty());
    }

    void recuperationProposee_data()
    {
        QTest::addColumn<Reponse>("reponse");
        QTest::newRow("Oui") << Reponse::Oui;
        QTest::newRow("Non") << Reponse::Non;
    }

    // The copy holds the test document plus one validation (student 2, item 7). The file itself is
    // dated an hour in the future. The copy must still be proposed, so the choice does not rely on
    // comparing the two dates.
    void recuperationProposee()
    {
        QFETCH(Reponse, reponse);
        const QString fichier = fichierEssai(u"interrompu.b2i"_qs);
        // La copie : le document avec une validation de plus. Le fichier a une
        // date bien plus récente (serveur en avance) : elle est proposée quand même.
        Compet d = DocumentEssai();
        d.Eleves[2].Maitrise.poser(7, Oui);
        const QString copie = EcrireCopie(d, fichier);
        {
            QFile f(fichier);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
        }

        dialogues_.vider();
        dialogues_.reponses.enqueue(reponse);
        // `ouvrirSansVider` keeps the queued reply, so the answer reaches the recovery question
        // asked while the file loads.
        ouvrirSansVider(fichier);
        QCOMPARE(dialogues_.messages.first().texte,
                 u"Tessera s'est arrêté le 12/12/2026 à 10:05 sans que les dernières modifications de « %1 » soient "
                 "enregistrées. Une copie de récupération les a gardées.\r\n\r\nRouvrir cette copie ? (Non : elle est "
                 "mise de côté dans « %2 », sans être effacée.)"_qs
                     .arg(QDir::toNativeSeparators(fichier), QDir::toNativeSeparators(DossierRecuperation())));
        if (reponse == Reponse::Oui) {
            QCOMPARE(c_.Eleves[2].Maitrise[7], Oui);
            QCOMPARE(c_.NomFichier, fichier);
            QVERIFY(document_.modifie());
            // Rouverte, la copie devient la nôtre et reste jusqu'à l'enregistrement :
            // un nouvel arrêt ne perdrait rien.
            QTRY_COMPARE(LireRecuperation(copie).copie.ecrivain.jeton, document_.instance().jeton);
            dialogues_.fichiers.enqueue(fichier);
            QTest::mouseClick(menu(3), Qt::LeftButton);
            // Saving removes the recovered copy, since its contents are now in the file.
            QVERIFY(!QFileInfo::exists(copie));
        } else {
            QVERIFY(c_.Eleves[2].Maitrise[7].isEmpty());
            QVERIFY(!document_.modifie());
            // Mise de côté, jamais effacée.
            QVERIFY(!QFileInfo::exists(copie));
            QCOMPARE(QDir(DossierRecuperation()).entryList({u"recuperation-2*.recup"_qs}).size(), 1);
        }
        // Elle n'est plus proposée.
        QVERIFY(ExaminerRecuperations(DossierRecuperation(), fichier).aProposer.isEmpty());
    }

    void copieAbimeeMiseDeCote()
    {
        // Une copie coupée n'est jamais rouverte ni proposée : mise de côté,
        // et le professeur le sait.
        const QString fichier = fichierEssai(u"coupe.b2i"_qs);
        Compet d = DocumentEssai();
        d.Eleves[2].Maitrise.poser(7, Oui);
        const QString copie = EcrireCopie(d, fichier);
        QByteArray octets = Lire(copie);
        // Drops the last third of the bytes. For example, a copy of 300 bytes keeps its first 200,
        // enough to make it unreadable as a whole.
        octets.chop(octets.size() / 3);
        {
            QFile f(copie);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(octets);
        }
        // No reply is queued, so the only message allowed is the warning, which has just an Ok
        // button.
        ouvrirSansVider(fichier);
        QCOMPARE(messages().size(), 1);
        const auto m = messages().first();
        QCOMPARE(m.boutons, Boutons::Ok);
        QCOMPARE(m.icone, Icone::Avertissement);
        QVERIFY2(m.texte.startsWith(u"La copie de récupération de « %1 », écrite le 12/12/2026 à 10:05, n'a pas été "
                                     "rouverte : elle est coupée"_qs
                                         .arg(fichier)),
                 qPrintable(m.texte));
        const QStringList deCote = QDir(DossierRecuperation()).entryList({u"recuperation-2*.recup"_qs});
        QCOMPARE(deCote.size(), 1);
        // The warning names the set-aside file, so the professor can find it in the recovery
        // folder.
        QVERIFY2(m.texte.contains(deCote.first()), qPrintable(m.texte));
        QVERIFY(c_.Eleves[2].Maitrise[7].isEmpty());
        QVERIFY(!document_.modifie());
    }

    // Setting last year's file in the settings shows that the child process records the file it
    // actually opened, replacing the stored name.
    void arretBrutal()
    {
        // Le programme ouvre le fichier de cette année (celui de l'an dernier
        // était noté), fait une validation puis est tué (SIGKILL) : au
        // lancement suivant, c'est ce fichier qui se rouvre, son verrou
        // abandonné est repris sans question, et sa copie est proposée.
        const QString ancien = fichierEssai(u"annee-derniere.b2i"_qs);
        const QString fichier = fichierEssai(u"tue.b2i"_qs);
        {
            QSettings s = MagasinReglages();
            s.setValue(u"Options/NomFichier"_qs, ancien);
        }
        QProcess enfant;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // `QT_QPA_PLATFORM=offscreen` lets the child build its window without a display. The
        // recovery delay variable is set only in the child's environment.
        env.insert(u"TESSERA_DELAI_RECUPERATION"_qs, u"200"_qs);
        env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        enfant.setProcessEnvironment(env);
        enfant.start(QCoreApplication::applicationDirPath() + u"/enfant_recuperation"_qs,
                     {ancien, QStringLiteral(TESSERA_SHARE_DIR), QCoreApplication::applicationName(), fichier});
        QVERIFY(enfant.waitForStarted());
        // Waits up to 20 seconds for the child's first recovery copy. Killing the child earlier
        // would leave nothing to recover.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(DossierRecuperation()).entryList({u"recuperation-*.recup"_qs}).isEmpty(),
                                 20000);
        ::kill(pid_t(enfant.processId()), SIGKILL);
        QVERIFY(enfant.waitForFinished());
        // `CrashExit` confirms that the process ended from the signal. The lock of the file it
        // opened remains, and the old file never got one.
        QCOMPARE(enfant.exitStatus(), QProcess::CrashExit);
        QVERIFY(QFileInfo::exists(CheminVerrou(fichier)));
        QVERIFY(!QFileInfo::exists(CheminVerrou(ancien)));

        Compet reglages;
        LireReglages(reglages);
        // The settings now name this year's file, so the next launch opens that file.
        QCOMPARE(reglages.NomFichier, fichier);

        dialogues_.vider();
        dialogues_.reponses.enqueue(Reponse::Oui);
        // "Oui" answers the recovery proposal. With a single message counted, the abandoned lock
        // was taken over without any question.
        ouvrirSansVider(reglages.NomFichier);
        QCOMPARE(messages().size(), 1);
        QVERIFY(dialogues_.messages.first().texte.startsWith(u"Tessera s'est arrêté le "_qs));
        QCOMPARE(c_.NomFichier, fichier);
        QCOMPARE(c_.Eleves[1].Maitrise[1], Oui);
        Compet disque;
        // The file on disk still lacks the validation. The recovered copy lives only in memory,
        // which is why the document is modified.
        QVERIFY(ChargerFichierGlobal(disque, fichier));
        QVERIFY(disque.Eleves[1].Maitrise[1].isEmpty());
        QVERIFY(document_.modifie());
        QVERIFY(!document_.lectureSeule());
        QCOMPARE(EtudierVerrou(fichier, document_.instance()), EtatVerrou::ANous);
    }

    void deuxFenetresSurUnFichier_data()
    {
        QTest::addColumn<Reponse>("reponse");
        QTest::newRow("Oui : lecture seule") << Reponse::Oui;
        QTest::newRow("Non : pas ouvert") << Reponse::Non;
    }

    void deuxFenetresSurUnFichier()
    {
        // Deux instances sur un fichier : la seconde dit qui le tient et depuis
        // quand, et propose la lecture seule, qu'on n'enregistre jamais par-dessus.
        QFETCH(Reponse, reponse);
        const QString fichier = fichierEssai(u"deux.b2i"_qs);
        ouvrir(fichier);
        const QByteArray avant = Lire(fichier);

        // A second document with its own scripted dialogs, playing a second window on the same
        // computer while the first window still holds the lock.
        DocumentOuvert document2;
        DialoguesScriptes dialogues2;
        Compet c;
        c.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
        c.FichierCompet = u"RudoZ2u.txt"_qs;
        c.NomFichier = fichier;
        document2.remplacerTout(std::move(c));
        dialogues2.reponses.enqueue(reponse);
        frmSaisieProf fenetre2(document2, dialogues2);
        fenetre2.charger();
        // The expected text is built from the lock's own start time, read back from the lock file.
        const auto verrou = LireVerrou(fichier);
        QVERIFY(verrou);
        QCOMPARE(dialogues2.messages.first().texte,
                 u"Le fichier « %1 » est déjà ouvert par vous, dans une autre fenêtre de Tessera de cet ordinateur "
                 "(« %2 ») depuis le %3.\r\n\r\nL'ouvrir en lecture seule ? Vous pourrez le consulter, l'imprimer et "
                 "l'enregistrer sous un autre nom, sans remplacer le sien."_qs
                     .arg(QDir::toNativeSeparators(fichier), QSysInfo::machineHostName(),
                          verrou->depuis.toString(u"dd/MM/yyyy à HH:mm"_qs)));
        if (reponse == Reponse::Non) {
            QVERIFY(document2.c().NomFichier.isEmpty());
            QVERIFY(!fenetre2.windowTitle().contains(u"["_qs));
            return;
        }
        QVERIFY(document2.lectureSeule());
        QCOMPARE(fenetre2.windowTitle(), u"Ruve da Zazudedodov [%1] (lecture seule)"_qs.arg(fichier));
        // « Enregistrer » propose un autre nom ; le fichier tenu est refusé, et la boîte revient.
        document2.modifier([](Compet &d) {
            // Records the old and new town on the modification before assigning it, so the second
            // document has an unsaved change.
            Modification m(u"Essai"_qs);
            m.noterEnTete(&Document::Ville, d.Ville, u"Ailleurs"_qs);
            d.Ville = u"Ailleurs"_qs;
            return m;
        });
        dialogues2.vider();
        // The held file is offered as the save name. It is refused, and the dialog comes back: two
        // proposed names, the first being "deux - copie.b2i".
        dialogues2.fichiers.enqueue(fichier);
        fenetre2.findChild<QPushButton *>(u"cmdMenu_3"_qs)->click();
        QCOMPARE(dialogues2.nomsProposes.first(), u"deux - copie.b2i"_qs);
        QCOMPARE(dialogues2.nomsProposes.size(), 2);
        QVERIFY(dialogues2.messages.first().texte.startsWith(
            u"Le fichier %1 est ouvert par vous, dans une autre fenêtre de Tessera"_qs.arg(fichier)));
        // Neither the refused save nor the refused merge touched the held file, and the second
        // document keeps its unsaved change.
        QCOMPARE(Lire(fichier), avant);
        QVERIFY(document2.modifie());
        // La fusion, qui consomme les fichiers des élèves, se fait chez celui qui le tient.
        dialogues2.vider();
        fenetre2.findChild<QPushButton *>(u"cmdMenu_4"_qs)->click();
        // Merging is refused in read-only mode, because the message says it belongs to the window
        // that holds the file.
        QVERIFY(dialogues2.messages.first().texte.startsWith(u"Ce fichier global est ouvert en lecture seule"_qs));
        // Enregistré sous un autre nom, il n'est plus en lecture seule.
        dialogues2.vider();
        const QString copie = QDir(dossier_.path()).filePath(u"deux - copie.b2i"_qs);
        dialogues2.fichiers.enqueue(copie);
        fenetre2.findChild<QPushButton *>(u"cmdMenu_3"_qs)->click();
        // Saving under another name ends read-only mode and attaches the copy. The original file
        // is still byte for byte what it was.
        QVERIFY(!document2.lectureSeule());
        QCOMPARE(fenetre2.windowTitle(), u"Ruve da Zazudedodov [%1]"_qs.arg(copie));
        QCOMPARE(Lire(fichier), avant);
        // Releases the locks the second document took, before it goes out of scope at the end of
        // the slot.
        document2.deverrouillerFichiers();
    }

    void verrouLaisse_data()
    {
        QTest::addColumn<bool>("autreOrdinateur");
        QTest::newRow("processus arrêté, cet ordinateur : repris sans question") << false;
        QTest::newRow("autre ordinateur : jamais repris sans le dire") << true;
    }

    void verrouLaisse()
    {
        QFETCH(bool, autreOrdinateur);
        const QString fichier = fichierEssai(u"laisse.b2i"_qs);
        // The lock holder starts as `Arretee()`. Only the "other computer" row overwrites its
        // computer, user and display name.
        Instance detenteur = Arretee();
        if (autreOrdinateur) {
            detenteur.ordinateur = u"salle-b-03"_qs;
            detenteur.utilisateur = u"jdupont"_qs;
            detenteur.nom = u"Jean Dupont"_qs;
        }
        PoserVerrou(fichier, detenteur, QDateTime(QDate(2026, 12, 12), QTime(10, 5)));
        dialogues_.vider();
        // "Non" is queued for both rows. On the same computer no question is asked, so the reply
        // is never used there.
        dialogues_.reponses.enqueue(Reponse::Non);
        ouvrirSansVider(fichier);
        if (!autreOrdinateur) {
            QVERIFY(messages().isEmpty());
            QCOMPARE(c_.NomFichier, fichier);
            // On the same computer, the abandoned lock now belongs to this document, with no
            // message shown.
            QCOMPARE(EtudierVerrou(fichier, document_.instance()), EtatVerrou::ANous);
            return;
        }
        QCOMPARE(dialogues_.messages.first().texte,
                 u"Le fichier « %1 » est déjà ouvert par Jean Dupont (jdupont) sur l'ordinateur « salle-b-03 » depuis "
                 "le 12/12/2026 à 10:05.\r\n\r\nL'ouvrir en lecture seule ? Vous pourrez le consulter, l'imprimer et "
                 "l'enregistrer sous un autre nom, sans remplacer le sien.\r\n\r\nSi Tessera ne tourne plus sur "
                 "« salle-b-03 » (ordinateur arrêté brutalement), le relancer sur cet ordinateur-là libère le fichier ; "
                 "à défaut, effacez le fichier caché « .~verrou.laisse.b2i# », à côté de lui."_qs
                     .arg(QDir::toNativeSeparators(fichier)));
        // « Non » : rien d'attaché, le verrou du collègue intact.
        QVERIFY(c_.NomFichier.isEmpty());
        // `LireVerrou` returns something testable as a boolean and dereferenceable. The
        // colleague's computer name is still stored, so the lock was left as it was.
        QCOMPARE(LireVerrou(fichier)->detenteur.ordinateur, u"salle-b-03"_qs);
    }

    void verrouRendu_data()
    {
        QTest::addColumn<int>("commande");
        QTest::newRow("Nouveau") << 1;
        QTest::newRow("Ouvrir un autre fichier") << 2;
        QTest::newRow("Quitter") << 12;
    }

    // Each of "Nouveau", "Ouvrir" and "Quitter" must release the current file's lock. Only
    // "Ouvrir", which is given `autre` through the queued opening, takes a new lock.
    void verrouRendu()
    {
        QFETCH(int, commande);
        const QString fichier = fichierEssai(u"rendu.b2i"_qs);
        const QString autre = fichierEssai(u"rendu-autre.b2i"_qs);
        ouvrir(fichier);
        QVERIFY(QFileInfo::exists(CheminVerrou(fichier)));
        dialogues_.ouvertures.enqueue({autre, 0});
        QTest::mouseClick(menu(commande), Qt::LeftButton);
        QVERIFY(!QFileInfo::exists(CheminVerrou(fichier)));
        QCOMPARE(QFileInfo::exists(CheminVerrou(autre)), commande == 2);
    }

    void copieImpossible_data()
    {
        QTest::addColumn<bool>("disquePlein");
        QTest::addColumn<QString>("cause");
        QTest::newRow("disque plein") << true << u"le disque est plein"_qs;
        QTest::newRow("dossier impossible à créer") << false << u"le dossier n'a pas pu être créé"_qs;
    }

    // The scope guard runs even when `QSKIP` or a failed check leaves early. It unmounts the
    // filesystem, removes the placeholder file and unsets the delay variable.
    void copieImpossible()
    {
        // La copie de récupération ne peut pas s'écrire : le professeur le
        // sait, une fois.
        QFETCH(bool, disquePlein);
        QFETCH(QString, cause);
        const QString dossier = DossierRecuperation();
        const QByteArray racine = QFile::encodeName(dossier);
        bool monte = false;
        const auto remettre = qScopeGuard([&] {
            if (monte)
                ::umount2(racine.constData(), MNT_DETACH);
            QFile::remove(dossier);
            qunsetenv("TESSERA_DELAI_RECUPERATION");
        });
        if (disquePlein) {
            QVERIFY(QDir().mkpath(dossier));
            // A 16 KiB tmpfs mounted over the recovery folder gives a disk that can be filled
            // quickly.
            if (::mount("tmpfs", racine.constData(), "tmpfs", 0, "size=16k") != 0)
                QSKIP("Monter un tmpfs demande les droits d'administrateur (root, comme en intégration continue) : "
                      "test du disque plein sauté.");
            monte = true;
            QFile remplissage(QDir(dossier).filePath(u"remplissage"_qs));
            QVERIFY(remplissage.open(QIODevice::WriteOnly));
            const QByteArray bloc(1024, 'x');
            // Writes 1024-byte blocks until a write comes up short or a flush fails. The loop body
            // is empty: the condition does all the work.
            while (remplissage.write(bloc) == bloc.size() && remplissage.flush()) {
            }
        } else {
            // Un fichier à la place du dossier : rien ne s'y crée, même pour root.
            QVERIFY(QDir().mkpath(QFileInfo(dossier).absolutePath()));
            // Creating the folder then fails because a plain file already sits at its path,
            // whatever the user's rights.
            QFile f(dossier);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // The delay variable is set before the window is built, so this window's recovery copies
        // use it.
        qputenv("TESSERA_DELAI_RECUPERATION", "30");
        ouvrir(fichierEssai(u"plein.b2i"_qs));
        cliquer(1, 2);
        QTRY_COMPARE(messages().size(), 1);
        // After the first warning, waiting longer must not produce a second one: the failure is
        // reported once, not at each new attempt.
        QTest::qWait(300);
        QCOMPARE(messages().size(), 1);
        const auto m = messages().first();
        QCOMPARE(m.icone, Icone::Avertissement);
        QCOMPARE(m.texte,
                 u"La copie de récupération de vos modifications n'a pas pu être écrite dans « %1 » : %2. "
                 "Tant qu'elle ne peut pas l'être, un arrêt brutal de Tessera ou de l'ordinateur ferait perdre "
                 "les modifications non enregistrées : enregistrez souvent."_qs
                     .arg(QDir::toNativeSeparators(dossier), cause));
        // Destroys the window before stopping the document's recovery, while the folder is still
        // full or blocked, ahead of the scope guard.
        fenetre_.reset();
        document_.terminerRecuperation();
    }

    void quitterLaisseLesCopiesDesAutres_data()
    {
        QTest::addColumn<int>("autre");
        QTest::newRow("une autre fenêtre sur le même fichier") << 0;
        QTest::newRow("une autre fenêtre sur un autre fichier") << 1;
        QTest::newRow("une autre fenêtre sur un document jamais enregistré") << 2;
    }

    void quitterLaisseLesCopiesDesAutres()
    {
        // Quitter normalement efface la copie de cette fenêtre, jamais celle
        // d'une autre instance qui tourne encore.
        QFETCH(int, autre);
        const QString fichier = fichierEssai(u"quitte.b2i"_qs);
        // Row 0 shares the file, row 1 names another file, and row 2 uses an empty original, which
        // stands for a document never saved.
        const QString original = autre == 0 ? fichier : autre == 1 ? fichierEssai(u"autre.b2i"_qs) : QString();
        Compet d = DocumentEssai();
        d.Eleves[2].Maitrise.poser(7, Oui);
        CopieRecuperation sienne;
        sienne.ecrivain = Instance::Courante(u"autre-fenetre"_qs);
        sienne.original = original;
        sienne.copie = EmplacementRecuperation(DossierRecuperation(), original, sienne.ecrivain);
        sienne.quand = QDateTime::currentDateTime();
        sienne.eleves = d.NbEleves;
        QVERIFY(EcrireRecuperation(sienne, ContenuGlobal(d)));
        // A snapshot of the other instance's copy, to prove afterwards that quitting left it byte
        // for byte unchanged.
        const QByteArray octets = Lire(sienne.copie);

        qputenv("TESSERA_DELAI_RECUPERATION", "30");
        // Unsets the delay variable even when a check fails, so later slots run with the default
        // delay.
        const auto remettre = qScopeGuard([] { qunsetenv("TESSERA_DELAI_RECUPERATION"); });
        ouvrir(fichier);
        QVERIFY(messages().isEmpty());
        cliquer(1, 2);
        const auto copies = [] { return QDir(DossierRecuperation()).entryList({u"recuperation-*.recup"_qs}); };
        // Two copies: the other instance's copy and the one this window writes after the
        // validation.
        QTRY_COMPARE(copies().size(), 2);
        // "Non" answers the question asked on quitting with unsaved changes, so nothing is saved.
        dialogues_.reponses.enqueue(Reponse::Non);
        QTest::mouseClick(menu(12), Qt::LeftButton);
        QCOMPARE(copies(), QStringList{QFileInfo(sienne.copie).fileName()});
        QCOMPARE(Lire(sienne.copie), octets);
    }

private:
    // Comme ouvrir(), sans vider les réponses préparées pour le chargement.
    void ouvrirSansVider(const QString &fichier)
    {
        // Copies the prepared replies before `vider` clears them, then restores them. The answers
        // meant for questions asked during `charger` are therefore still queued.
        const QQueue<Reponse> reponses = dialogues_.reponses;
        Compet c;
        c.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
        c.FichierCompet = u"RudoZ2u.txt"_qs;
        c.NomFichier = fichier;
        // The old window is destroyed before the document is replaced.
        fenetre_.reset();
        document_.remplacerTout(std::move(c));
        dialogues_.vider();
        dialogues_.reponses = reponses;
        fenetre_ = std::make_unique<frmSaisieProf>(document_, dialogues_);
        fenetre_->charger();
        fenetre_->show();
        // Waits until the window is really shown, so the clicks that follow reach a visible
        // window.
        QVERIFY(QTest::qWaitForWindowExposed(fenetre_.get()));
    }
};

TESSERA_TEST_MAIN(TestSurete)
#include "test_surete.moc"
