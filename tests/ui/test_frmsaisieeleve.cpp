// L'espace de travail de l'élève : sa seule ligne, ses coches datées, son
// fichier personnel, et ce qui lui est fermé.

#include "bancprof.h"
#include "environnement.h"
#include "model/cheminseleve.h"
#include "model/dates.h"
#include "workspace/frmsaisieeleve.h"
#include "workspace/modelegrille.h"

#include <QClipboard>
#include <QPushButton>

class TestFrmSaisieEleve : public QObject
{
    Q_OBJECT

    QTemporaryDir dossier_;
    DocumentOuvert document_;
    const Compet &c_ = document_.c();
    DialoguesScriptes dialogues_;
    std::unique_ptr<frmSaisieEleve> fenetre_;
    QString global_;

    // Ouvre la session de `nom`, de la classe `classe`, sur le fichier global d'essai.
    frmSaisieEleve &ouvrir(const QString &classe, const QString &nom, const QString &date = QString(),
                           const QString &global = QString())
    {
        Compet c;
        c.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
        c.FichierCompet = u"RudoZ2u.txt"_qs;
        c.NomFichier = global.isEmpty() ? global_ : global;
        c.SessionEleve = true;
        c.ClasseSession = classe;
        c.NomSession = nom;
        c.DateSession = date;
        c.FichierEleve = CheminFichierEleve(QFileInfo(c.NomFichier).absolutePath(), classe, nom, u"b2i"_qs).chemin;
        fenetre_.reset();
        document_.remplacerTout(std::move(c));
        dialogues_.vider();
        fenetre_ = std::make_unique<frmSaisieEleve>(document_, dialogues_);
        fenetre_->charger();
        fenetre_->show();
        if (!QTest::qWaitForWindowExposed(fenetre_.get()))
            qWarning("fenêtre non exposée");
        QCoreApplication::processEvents();
        return *fenetre_;
    }

    QPushButton *menu(int k) { return fenetre_->findChild<QPushButton *>(u"cmdMenu_%1"_qs.arg(k)); }

private slots:
    void initTestCase()
    {
        QGuiApplication::clipboard()->clear();
        Compet d = DocumentEssai();
        // Un homonyme d'Élodie dans une autre classe, né un autre jour.
        d.Eleves.ajouter(NouvelEleve(u"5B"_qs, u"DUPONT"_qs, u"Élodie"_qs, u"09/09/2014"_qs));
        d.NbEleves = d.Eleves.taille();
        d.Eleves[1].Maitrise.poser(3, Oui);
        global_ = QDir(dossier_.path()).filePath(u"classes.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(d, global_));
    }
    void cleanup() { fenetre_.reset(); }

    void presentation()
    {
        ouvrir(u"6A"_qs, u"MARTIN Loïc"_qs);
        QCOMPARE(fenetre_->windowTitle(), u"Dezara ri Zudavirodar ["_qs + QDir::toNativeSeparators(global_) + u']');
        QCOMPARE(dialogues_.messages.first().titre, u"Important : à lire"_qs);
        QCOMPARE(dialogues_.messages.first().texte, frmSaisieEleve::TextePremiereActivation());
        QCOMPARE(fenetre_->findChild<QComboBox *>(u"cmbProgramme"_qs)->currentText(),
                 u"Brevet informatique et Internet"_qs);
        // Une seule ligne, la sienne, en gras.
        QAbstractItemModel *m = fenetre_->grille()->model();
        QCOMPARE(m->rowCount(), 1);
        QCOMPARE(m->headerData(0, Qt::Vertical).toString(), u"MARTIN Loïc"_qs);
        QVERIFY(m->headerData(0, Qt::Vertical, Qt::FontRole).value<QFont>().bold());
        QCOMPARE(fenetre_->grille()->texteCoin(), frmSaisieEleve::TexteCoin());
        // Quatre commandes seulement.
        for (int k = 1; k <= 12; ++k)
            QCOMPARE(menu(k)->isEnabled(), k == 3 || k == 8 || k == 10 || k == 12);
        QCOMPARE(menu(3)->text(), u"&Enregistrer"_qs);
        QCOMPARE(menu(3)->toolTip(), u"Sauvegarder les données en cours dans un fichier-élève"_qs);
        QCOMPARE(menu(4)->text(), u"&Fusionner..."_qs);
    }

    void cocherEtDecocher()
    {
        ouvrir(u"6A"_qs, u"MARTIN Loïc"_qs);
        GrilleCompetences *g = fenetre_->grille();
        const int i = fenetre_->eleveConnecte();
        QCOMPARE(i, 3);
        g->activerCase(1, 1);
        QCOMPARE(c_.Eleves[i].Acquis[1], Oui);
        QCOMPARE(c_.Eleves[i].DateAcquis[1], DateDuJourCourte());
        QCOMPARE(g->model()->index(0, 0).data().toString(), DateDuJourCourte());
        QCOMPARE(c_.Eleves[i].NbAcquis, 1);
        QVERIFY(document_.modifie());
        // Décocher vide la coche et sa date ; le compte ne descend pas sous 0.
        g->activerCase(1, 1);
        QVERIFY(c_.Eleves[i].Acquis[1].isEmpty());
        QVERIFY(c_.Eleves[i].DateAcquis[1].isEmpty());
        QCOMPARE(c_.Eleves[i].NbAcquis, 0);
        // « Maît. » est au professeur, l'en-tête aussi.
        g->activerCase(1, 2);
        g->activerEnTete(2);
        QVERIFY(c_.Eleves[i].Maitrise[1].isEmpty());
        // Au clavier, Espace sur la case courante coche de même.
        g->setFocus();
        g->setCurrentIndex(g->model()->index(0, 2));
        QTest::keyClick(g, Qt::Key_Space);
        QCOMPARE(c_.Eleves[i].Acquis[2], Oui);
    }

    void homonymeDepartageParLaDate()
    {
        // Deux DUPONT Élodie : la date tapée à la connexion désigne la bonne.
        ouvrir(u"5B"_qs, u"DUPONT Élodie"_qs, u"09/09/2014"_qs);
        QCOMPARE(fenetre_->eleveConnecte(), 5);
        QCOMPARE(c_.ClasseSession, u"5B"_qs);
    }

    void eleveInconnu()
    {
        ouvrir(u"6A"_qs, u"INCONNU Paul"_qs);
        QCOMPARE(fenetre_->eleveConnecte(), 0);
        QVERIFY(fenetre_->modeleGrille()->eleves().isEmpty());
        fenetre_->grille()->activerCase(1, 1);
        QVERIFY(!document_.modifie());
    }

    void enregistrerPuisRouvrir()
    {
        ouvrir(u"6A"_qs, u"PETIT Anaïs"_qs);
        fenetre_->grille()->activerCase(1, 3);
        QTest::mouseClick(menu(3), Qt::LeftButton);
        const QString fichier = QDir(dossier_.path()).filePath(u"6A/PETIT Anaïs.b2i"_qs);
        QVERIFY(QFileInfo::exists(fichier));
        QCOMPARE(fenetre_->windowTitle(), u"Dezara ri Zudavirodar ["_qs + QDir::toNativeSeparators(fichier) + u']');
        QVERIFY(!document_.modifie());
        QFile f(fichier);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().count("\r\n"), 1);
        // La session suivante retrouve ses coches (et les validations du professeur).
        ouvrir(u"6A"_qs, u"PETIT Anaïs"_qs);
        QCOMPARE(c_.NbEleves, 1);
        QCOMPARE(c_.Eleves[1].Acquis[2], Oui);
    }

    void quitterEnregistreSansQuestion()
    {
        ouvrir(u"6A"_qs, u"DUPONT Élodie"_qs, u"05/03/2015"_qs);
        fenetre_->grille()->activerCase(1, 5);
        dialogues_.vider();
        QVERIFY(fenetre_->close());
        QVERIFY(dialogues_.messages.isEmpty());
        const QString fichier = QDir(dossier_.path()).filePath(u"6A/DUPONT Élodie.b2i"_qs);
        Compet relu;
        QVERIFY(ChargerFichierGlobal(relu, fichier));
        QCOMPARE(relu.Eleves[1].Acquis[3], Oui);
        QCOMPARE(relu.Eleves[1].Maitrise[3], Oui);  // la validation du professeur voyage avec
    }

    // Un nom est une donnée, jamais un chemin : une classe « ../.. » ou « 5/3 »
    // donne un dossier de classe sûr, dans le dossier du fichier global ; un
    // dossier de classe qui refuse (un fichier à sa place, un lien) envoie le
    // fichier au secours, là où la fusion le trouve, et l'élève le sait.
    // Jamais l'élève ne quitte en perdant ses coches.
    void nomsEtDossiersDeClasse_data()
    {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("obstacle");  // ce qui occupe le dossier de la classe
        QTest::addColumn<QString>("ecrit");     // sous le dossier du fichier global
        QTest::addColumn<bool>("prevenu");
        QTest::newRow("classe ../..") << u"../.."_qs << QString() << u"_._../DUPONT Élodie.b2i"_qs << false;
        QTest::newRow("classe 5/3") << u"5/3"_qs << QString() << u"5_3/DUPONT Élodie.b2i"_qs << false;
        QTest::newRow("un fichier à la place du dossier")
            << u"6A"_qs << u"fichier"_qs << u"Secours - 6A - DUPONT Élodie.b2i"_qs << true;
        QTest::newRow("un lien à la place du dossier")
            << u"6A"_qs << u"lien"_qs << u"Secours - 6A - DUPONT Élodie.b2i"_qs << true;
    }
    void nomsEtDossiersDeClasse()
    {
        QFETCH(QString, classe);
        QFETCH(QString, obstacle);
        QFETCH(QString, ecrit);
        QFETCH(bool, prevenu);
        QTemporaryDir racine;
        const QDir dossier(QDir(racine.path()).filePath(u"global"_qs));
        QVERIFY(dossier.mkpath(u"."_qs));
        Compet d = DocumentEssai();
        d.Eleves[1].Classe = classe;
        const QString global = dossier.filePath(u"classes.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(d, global));
        if (obstacle == u"fichier"_qs) {
            QFile f(dossier.filePath(classe));
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (obstacle == u"lien"_qs) {
            QVERIFY(QDir(racine.path()).mkpath(u"ailleurs"_qs));
            QVERIFY(QFile::link(QDir(racine.path()).filePath(u"ailleurs"_qs), dossier.filePath(classe)));
        }
        ouvrir(classe, u"DUPONT Élodie"_qs, u"05/03/2015"_qs, global);
        fenetre_->grille()->activerCase(1, 3);
        dialogues_.vider();
        QVERIFY(fenetre_->close());
        QCOMPARE(dialogues_.messages.size(), prevenu ? 1 : 0);
        if (prevenu)
            QVERIFY2(dialogues_.dernier().texte.contains(u"préviens ton professeur"_qs), qPrintable(dialogues_.dernier().texte));
        Compet relu;
        QVERIFY2(ChargerFichierGlobal(relu, dossier.filePath(ecrit)), qPrintable(dossier.filePath(ecrit)));
        QCOMPARE(relu.Eleves[1].Acquis[2], Oui);
        // Rien hors du dossier du fichier global ; rien à travers le lien.
        QCOMPARE(QDir(racine.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
        QVERIFY(!QFileInfo::exists(QDir(racine.path()).filePath(u"ailleurs/DUPONT Élodie.b2i"_qs)));
    }

    // Deux DUPONT Élodie dans la même classe : chacune écrit son fichier, que
    // la date de naissance départage, avec sa propre fiche.
    void homonymesDansLaClasse()
    {
        QTemporaryDir racine;
        Compet d = DocumentEssai();
        Eleve autre = NouvelEleve(u"6A"_qs, u"DUPONT"_qs, u"Élodie"_qs, u"11/11/2014"_qs);
        d.Eleves.inserer(1, autre);
        d.NbEleves = d.Eleves.taille();
        const QString global = QDir(racine.path()).filePath(u"classes.b2i"_qs);
        QVERIFY(EcrireFichierGlobal(d, global));
        ouvrir(u"6A"_qs, u"DUPONT Élodie"_qs, u"05/03/2015"_qs, global);
        QCOMPARE(fenetre_->eleveConnecte(), 2);
        fenetre_->grille()->activerCase(1, 3);
        QVERIFY(fenetre_->close());
        Compet relu;
        QVERIFY(ChargerFichierGlobal(relu, QDir(racine.path()).filePath(u"6A/DUPONT Élodie (05-03-2015).b2i"_qs)));
        QCOMPARE(relu.Eleves[1].DateNaissance, u"05/03/2015"_qs);
        QCOMPARE(relu.Eleves[1].Acquis[2], Oui);
        QVERIFY(!QFileInfo::exists(QDir(racine.path()).filePath(u"6A/DUPONT Élodie.b2i"_qs)));
    }

    void classeNePrendPasLeClavier()
    {
        ouvrir(u"6A"_qs, u"MARTIN Loïc"_qs);
        auto *classes = fenetre_->findChild<QComboBox *>(u"cmbClasse"_qs);
        const int avant = classes->currentIndex();
        classes->setFocus();
        QTest::keyClick(classes, Qt::Key_Down);
        QTest::keyClicks(classes, u"5"_qs);
        QCOMPARE(classes->currentIndex(), avant);
    }
};

TESSERA_TEST_MAIN(TestFrmSaisieEleve)
#include "test_frmsaisieeleve.moc"
