// Ce qui protège le travail d'une année, par la vraie fenêtre du professeur :
// le fichier changé par un autre programme, les versions gardées, la copie
// de récupération après un arrêt brutal.

#include "bancprof.h"
#include "environnement.h"
#include "model/sauvegardes.h"

#include <QProcess>
#include <QPushButton>

#include <csignal>

class TestSurete : public QObject, public BancProf
{
    Q_OBJECT

    QPushButton *menu(int k) { return fenetre_->findChild<QPushButton *>(u"cmdMenu_%1"_qs.arg(k)); }

    static QByteArray Lire(const QString &chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        SupprimerRecuperation(DossierRecuperation());
        QDir(DossierSauvegardes()).removeRecursively();
    }
    void cleanup() { fenetre_.reset(); }

    void changeParUnAutreProgramme_data()
    {
        QTest::addColumn<Reponse>("reponse");
        QTest::newRow("Oui : remplacé") << Reponse::Oui;
        QTest::newRow("Non : enregistré sous un autre nom") << Reponse::Non;
    }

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
        const QByteArray duCollegue = Lire(fichier);
        dialogues_.vider();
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
        cliquer(1, 2);
        dialogues_.fichiers.enqueue(c_.NomFichier);
        QTest::mouseClick(menu(3), Qt::LeftButton);
        QVERIFY(dialogues_.messages.isEmpty());
    }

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
        QCOMPARE(VersionsGardees(fichier, DossierSauvegardes()).size(), 10);
    }

    void recuperationProposee_data()
    {
        QTest::addColumn<Reponse>("reponse");
        QTest::newRow("Oui") << Reponse::Oui;
        QTest::newRow("Non") << Reponse::Non;
    }

    void recuperationProposee()
    {
        QFETCH(Reponse, reponse);
        const QString fichier = fichierEssai(u"interrompu.b2i"_qs);
        {
            // La copie : le document avec une validation de plus.
            Compet d = DocumentEssai();
            d.Eleves[2].Maitrise[7] = Oui;
            const QString copie = fichierEssai(u"copie.b2i"_qs, d);
            QFile f(fichier);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
            QVERIFY(EcrireRecuperation(DossierRecuperation(), Lire(copie), fichier, QDateTime::currentDateTime()));
        }

        dialogues_.vider();
        dialogues_.reponses.enqueue(reponse);
        ouvrirSansVider(fichier);
        QVERIFY(dialogues_.messages.first().texte.startsWith(u"Tessera s'est arrêté le "_qs));
        if (reponse == Reponse::Oui) {
            QCOMPARE(c_.Eleves[2].Maitrise[7], Oui);
            QCOMPARE(c_.NomFichier, fichier);
            QVERIFY(document_.modifie());
        } else {
            QVERIFY(c_.Eleves[2].Maitrise[7].isEmpty());
            QVERIFY(!document_.modifie());
            // Mise de côté, jamais effacée.
            QCOMPARE(QDir(DossierRecuperation()).entryList({u"recuperation-*.b2i"_qs}).size(), 1);
        }
        // Rouverte, la copie reste jusqu'à l'enregistrement : un nouvel arrêt
        // ne perdrait rien.
        QCOMPARE(RecuperationEnAttente(DossierRecuperation()).has_value(), reponse == Reponse::Oui);
    }

    void arretBrutal()
    {
        // Le programme est tué (SIGKILL) avec une validation non enregistrée :
        // au lancement suivant, sa copie est proposée et rend le même document.
        const QString fichier = fichierEssai(u"tue.b2i"_qs);
        QProcess enfant;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"TESSERA_DELAI_RECUPERATION"_qs, u"200"_qs);
        env.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
        enfant.setProcessEnvironment(env);
        enfant.start(QCoreApplication::applicationDirPath() + u"/enfant_recuperation"_qs,
                     {fichier, QStringLiteral(TESSERA_SHARE_DIR), QCoreApplication::applicationName()});
        QVERIFY(enfant.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(DossierRecuperation()).filePath(u"recuperation.ini"_qs)),
                                 20000);
        ::kill(pid_t(enfant.processId()), SIGKILL);
        QVERIFY(enfant.waitForFinished());
        QCOMPARE(enfant.exitStatus(), QProcess::CrashExit);

        dialogues_.vider();
        dialogues_.reponses.enqueue(Reponse::Oui);
        ouvrirSansVider(fichier);
        QCOMPARE(c_.Eleves[1].Maitrise[1], Oui);
        Compet disque;
        QVERIFY(ChargerFichierGlobal(disque, fichier));
        QVERIFY(disque.Eleves[1].Maitrise[1].isEmpty());
        QVERIFY(document_.modifie());
    }

private:
    // Comme ouvrir(), sans vider les réponses préparées pour le chargement.
    void ouvrirSansVider(const QString &fichier)
    {
        const QQueue<Reponse> reponses = dialogues_.reponses;
        Compet c;
        c.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
        c.FichierCompet = u"RudoZ2u.txt"_qs;
        c.NomFichier = fichier;
        fenetre_.reset();
        document_.remplacerTout(std::move(c));
        dialogues_.vider();
        dialogues_.reponses = reponses;
        fenetre_ = std::make_unique<frmSaisieProf>(document_, dialogues_);
        fenetre_->charger();
        fenetre_->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenetre_.get()));
    }
};

TESSERA_TEST_MAIN(TestSurete)
#include "test_surete.moc"
