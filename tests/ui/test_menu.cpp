// Les commandes du menu de l'espace du professeur : nouveau, ouvrir, les
// commandes qui vérifient la classe choisie, le programme, l'aide et À propos.

#include "bancprof.h"
#include "environnement.h"
#include "help/frmabout.h"
#include "help/frmaide.h"
#include "views/frmlivret.h"
#include "workspace/modelegrille.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <shapefil.h>

namespace {

// Un fichier GEP écrit par shapelib : 3A DURAND et 3B NOEL de l'année ; un
// élève sans division et un autre parti en 2001 ne sont pas importés.
QByteArray TableGep()
{
    QTemporaryDir dossier;
    const QString chemin = QDir(dossier.path()).filePath(u"F_ELE.dbf"_qs);
    DBFHandle h = DBFCreateEx(QFile::encodeName(chemin).constData(), "LDID/2");
    for (const char *champ : {"ETOCOD_AD", "DIVCOD", "ELENOM", "ELEPRE", "ELEDATNAIS", "ELEMEFDD", "ELEMEFDF"})
        DBFAddField(h, champ, FTString, 20, 0);
    const char *lignes[][7] = {{"0750001A", "3A", "DURAND", "Jeanne", "01/01/2013", "", ""},
                               {"0750001A", "#NULL#", "SANS", "Classe", "01/01/2013", "", ""},
                               {"0750001A", "3B", "NOEL", "Paul", "02/02/2013", "", ""},
                               {"0750001A", "3A", "ANCIEN", "Paul", "02/02/1987", "01/09/1998", "30/06/2001"}};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 7; ++k)
            DBFWriteStringAttribute(h, r, k, lignes[r][k]);
    DBFClose(h);
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// L'export XML de la base élèves : 3A DURAND et 3B NOEL ; un élève parti en
// 2001 et un autre dans « Inactifs » ne sont pas importés.
QByteArray ExportBaseEleves()
{
    QByteArray eleves;
    QByteArray structures;
    const char *lignes[][5] = {{"1", "NOEL", "Paul", "", "3B"},
                               {"2", "ANCIEN", "Luc", "30/06/2001", "3A"},
                               {"3", "DURAND", "Jeanne", "", "3A"},
                               {"4", "INACTIF", "Tom", "", "Inactifs"}};
    for (const auto &l : lignes) {
        eleves += QByteArray("<ELEVE ELEVE_ID=\"") + l[0] + "\"><NOM_DE_FAMILLE>" + l[1] + "</NOM_DE_FAMILLE><PRENOM>"
            + l[2] + "</PRENOM><DATE_NAISS>01/01/2013</DATE_NAISS><DATE_SORTIE>" + l[3] + "</DATE_SORTIE></ELEVE>";
        structures += QByteArray("<STRUCTURES_ELEVE ELEVE_ID=\"") + l[0] + "\"><STRUCTURE><CODE_STRUCTURE>" + l[4]
            + "</CODE_STRUCTURE><TYPE_STRUCTURE>D</TYPE_STRUCTURE></STRUCTURE></STRUCTURES_ELEVE>";
    }
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?><BEE_ELEVES><PARAMETRES><UAJ>0750001A</UAJ>"
           "<ANNEE_SCOLAIRE>2026</ANNEE_SCOLAIRE></PARAMETRES><DONNEES><ELEVES>"
        + eleves + "</ELEVES><STRUCTURES>" + structures + "</STRUCTURES></DONNEES></BEE_ELEVES>";
}

} // namespace

class TestMenu : public QObject, public BancProf
{
    Q_OBJECT

    QPushButton *menu(int k) { return fenetre_->findChild<QPushButton *>(u"cmdMenu_%1"_qs.arg(k)); }

    QStringList classes()
    {
        auto *cmb = controle<QComboBox>("cmbClasse");
        QStringList liste;
        for (int k = 0; k < cmb->count(); ++k)
            liste << cmb->itemText(k);
        return liste;
    }

    // Ouvre sur le fichier d'essai, puis valide une case : document modifié.
    void ouvrirModifie()
    {
        ouvrir(fichierEssai());
        cliquer(1, 2);
        QVERIFY(document_.modifie());
        dialogues_.vider();
    }

    // Ferme la prochaine fenêtre modale de type T après l'avoir inspectée.
    template <class T>
    void inspecterPuisFermer(std::function<void(T *)> inspecter)
    {
        QTimer::singleShot(0, this, [inspecter] {
            auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
            QVERIFY(w);
            inspecter(w);
            w->reject();
        });
    }

private slots:
    void cleanup() { fenetre_.reset(); }

    void legendesEtBulles()
    {
        ouvrir();
        const QStringList legendes = {u"&Nouveau"_qs, u"&Ouvrir..."_qs, u"&Enregistrer..."_qs,
                                      u"F&usionner..."_qs, u"E&clater..."_qs, u"E&xploiter..."_qs,
                                      u"&Résultats / Classe"_qs, u"&Livret / Elève"_qs, u"Im&primante"_qs,
                                      u"Aide &? "_qs, u"&A propos"_qs, u"&Quitter"_qs};
        for (int k = 1; k <= 12; ++k) {
            QCOMPARE(menu(k)->text(), legendes[k - 1]);
            QVERIFY(menu(k)->isEnabled());
        }
        QCOMPARE(menu(4)->toolTip(), u"Enregistrer les résultats élèves dans le fichier global ouvert"_qs);
    }

    void nouveau_data()
    {
        QTest::addColumn<Reponse>("reponse");
        QTest::addColumn<bool>("remplace");
        QTest::newRow("Non") << Reponse::Non << true;
        // « Annuler » arrête tout : la saisie en cours n'est pas perdue.
        QTest::newRow("Annuler") << Reponse::Annuler << false;
        QTest::newRow("Oui puis boîte annulée") << Reponse::Oui << false;
    }

    void nouveau()
    {
        QFETCH(Reponse, reponse);
        QFETCH(bool, remplace);
        ouvrirModifie();
        dialogues_.reponses.enqueue(reponse);
        QTest::mouseClick(menu(1), Qt::LeftButton);
        QCOMPARE(dialogues_.messages.first().texte, u"Voulez-vous enregistrer ?"_qs);
        QCOMPARE(dialogues_.messages.first().titre, u"Enregistrer"_qs);
        if (!remplace) {
            QCOMPARE(c_.NbEleves, 4);
            QVERIFY(document_.modifie());
            return;
        }
        QCOMPARE(c_.NbEleves, 20);
        QCOMPARE(classes(), QStringList{u"Nouvelle"_qs});
        QCOMPARE(fenetre_->modeleGrille()->eleves().size(), 20);
        QVERIFY(c_.NomFichier.isEmpty());
        QCOMPARE(fenetre_->windowTitle(), u"Ruve da Zazudedodov"_qs);
        QVERIFY(!document_.modifie());
    }

    void ouvrirUnFichier_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<int>("filtre");
        QTest::addColumn<int>("nbEleves");   // -1 : rien n'a changé
        QTest::addColumn<QString>("message"); // début du message attendu, vide : aucun
        const QByteArray liste = "3A;DURAND;Jeanne;01/01/2013\r\n3B;NOEL;Paul;02/02/2013\r\n";
        QTest::newRow("fichier global") << u"autre.b2i"_qs << QByteArray() << 0 << 4 << QString();
        QTest::newRow("liste .csv") << u"liste.csv"_qs << liste << 2 << 2 << QString();
        // L'extension se compare sans la casse : la liste est bien lue.
        QTest::newRow("liste .CSV") << u"liste.CSV"_qs << liste << 2 << 2 << QString();
        QTest::newRow("liste à tabulations") << u"liste.txt"_qs << QByteArray(liste).replace(';', '\t') << 1 << 2
                                             << QString();
        QTest::newRow("GEP") << u"F_ELE.DBF"_qs << TableGep() << 3 << 2 << QString();
        // L'extension d'un fichier GEP s'écrit .dbf ou .DBF ; refusé avec la raison.
        QTest::newRow("GEP .Dbf") << u"F_ELE.Dbf"_qs << TableGep() << 3 << -1 << u"Importation non réussie\r\n"_qs;
        QTest::newRow("GEP abîmé") << u"F_ELE.DBF"_qs << QByteArray("x") << 3 << -1
                                   << u"Importation non réussie\r\n"_qs;
        QTest::newRow("fichier global abîmé") << u"abime.b2i"_qs << QByteArray("n'importe quoi\r\n") << 0 << -1
                                               << u"Le fichier"_qs;
        QTest::newRow("liste vide") << u"vide.csv"_qs << QByteArray("\r\n") << 2 << -1 << u"La liste"_qs;
        // Un tableur : colonnes dans son ordre, reconnues par leurs intitulés.
        QTest::newRow("liste à intitulés") << u"liste.csv"_qs
                                           << QByteArray("Nom,Pr\xC3\xA9nom,Classe\r\nDURAND,Jeanne,3A\r\nNOEL,Paul,3B\r\n")
                                           << 2 << 2 << QString();
        QTest::newRow("export de la base élèves .xml") << u"ElevesSansAdresses.xml"_qs << ExportBaseEleves() << 4 << 2
                                                       << QString();
        QTest::newRow("export de la base élèves abîmé")
            << u"ElevesSansAdresses.xml"_qs << ExportBaseEleves().chopped(20) << 4 << -1 << u"Le fichier"_qs;
        QTest::newRow("archive abîmée") << u"ElevesSansAdresses.zip"_qs << QByteArray("PK\x03\x04 abîmée") << 4 << -1
                                        << u"L'archive"_qs;
        // Le filtre choisi ne décide de rien : chaque fichier s'ouvre selon ce qu'il est.
        QTest::newRow("liste sous le filtre de l'export") << u"liste.csv"_qs << liste << 4 << 2 << QString();
        QTest::newRow("GEP sous le filtre des fichiers Tessera") << u"F_ELE.DBF"_qs << TableGep() << 0 << 2 << QString();
        QTest::newRow("GEP sous le filtre des listes") << u"F_ELE.DBF"_qs << TableGep() << 2 << 2 << QString();
        QTest::newRow("fichier global sous le filtre GEP") << u"autre.b2i"_qs << QByteArray() << 3 << 4 << QString();
        QTest::newRow("liste sous le filtre des fichiers Tessera") << u"liste.csv"_qs << liste << 0 << 2 << QString();
        QTest::newRow("export sous le filtre des fichiers Tessera")
            << u"ElevesSansAdresses.xml"_qs << ExportBaseEleves() << 0 << 2 << QString();
        // Une table dBase renommée reste une table dBase ; un fichier d'un autre genre est refusé.
        QTest::newRow("GEP nommé .b2i") << u"gep.b2i"_qs << TableGep() << 0 << -1 << u"Importation non réussie\r\n"_qs;
        QTest::newRow("autre genre") << u"notes.ods"_qs << QByteArray("PK?") << 0 << -1 << u"« "_qs;
    }

    void ouvrirUnFichier()
    {
        QFETCH(QString, nom);
        QFETCH(QByteArray, octets);
        QFETCH(int, filtre);
        QFETCH(int, nbEleves);
        QFETCH(QString, message);
        const QString chemin = octets.isEmpty() ? fichierEssai(nom) : QDir(dossier_.path()).filePath(nom);
        if (!octets.isEmpty()) {
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(octets);
        }
        // Un document modifié, sur les classes de démonstration.
        ouvrir();
        cliquer(1, 2);
        dialogues_.vider();
        dialogues_.reponses.enqueue(Reponse::Non);
        dialogues_.ouvertures.enqueue({chemin, filtre});
        QTest::mouseClick(menu(2), Qt::LeftButton);
        QCOMPARE(dialogues_.titresFichiers.first(), u"Ouvrir un fichier"_qs);
        // Les fichiers globaux du programme d'abord, puis ceux du CRCN, qui s'ouvrent aussi.
        QCOMPARE(dialogues_.filtresProposes.first(), frmSaisieProf::FiltresOuverture(u"b2i"_qs, {u"crn"_qs}));
        QCOMPARE(dialogues_.filtresProposes.first().first(), u"Fichiers Tessera (*.b2i *.crn)"_qs);
        QVERIFY(QDir(dialogues_.dossiersProposes.first()).exists());
        QCOMPARE(dialogues_.messages.size(), message.isEmpty() ? 1 : 2);
        if (!message.isEmpty())
            QVERIFY2(dialogues_.dernier().texte.startsWith(message), qPrintable(dialogues_.dernier().texte));
        if (message.startsWith(u"Importation"_qs))
            QCOMPARE(dialogues_.dernier().titre, u"Erreur"_qs);
        if (nbEleves < 0) {
            // Rien n'a changé : ni le document, ni le fichier attaché.
            QCOMPARE(c_.NbEleves, 9);
            QVERIFY(c_.NomFichier.isEmpty());
            return;
        }
        QCOMPARE(c_.NbEleves, nbEleves);
        QCOMPARE(c_.NomFichier, chemin);
        QCOMPARE(fenetre_->windowTitle(), u"Ruve da Zazudedodov ["_qs + chemin + u']');
        QVERIFY(!document_.modifie());
        QCOMPARE(classes().first(), octets.isEmpty() ? u"6A"_qs : u"3A"_qs);
        if (nom.endsWith(u".DBF"_qs) || nom.startsWith(u"ElevesSansAdresses"_qs)) {
            // Le code de l'établissement vient du fichier GEP ou de l'export ; la première classe est choisie.
            QCOMPARE(controle<QLineEdit>("txtCode")->text(), u"0750001A"_qs);
            QCOMPARE(controle<QComboBox>("cmbClasse")->currentText(), u"3A"_qs);
        }
    }

    // Par la vraie boîte de Qt, menée par ses contrôles : le filtre choisi au
    // clavier, le nom tapé, Entrée. Le filtre montré ne change rien à ce qui
    // s'ouvre.
    void ouvrirParLaBoiteDeQt_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<int>("filtre");
        QTest::addColumn<int>("nbEleves");
        const QByteArray liste = "3A;DURAND;Jeanne;01/01/2013\r\n3B;NOEL;Paul;02/02/2013\r\n";
        QTest::newRow("GEP sous son filtre") << u"F_ELE.DBF"_qs << TableGep() << 3 << 2;
        QTest::newRow("GEP sous le filtre des fichiers Tessera") << u"F_ELE.DBF"_qs << TableGep() << 0 << 2;
        QTest::newRow("liste sous son filtre") << u"liste.csv"_qs << liste << 2 << 2;
        QTest::newRow("fichier global sous le filtre GEP") << u"autre.b2i"_qs << QByteArray() << 3 << 4;
        QTest::newRow("export sous son filtre") << u"ElevesSansAdresses.xml"_qs << ExportBaseEleves() << 4 << 2;
    }

    void ouvrirParLaBoiteDeQt()
    {
        QFETCH(QString, nom);
        QFETCH(QByteArray, octets);
        QFETCH(int, filtre);
        QFETCH(int, nbEleves);
        static int essai = 0;
        const QString dossier = QDir(dossier_.path()).filePath(u"boite_%1"_qs.arg(++essai));
        QVERIFY(QDir().mkpath(dossier));
        const QString chemin = QDir(dossier).filePath(nom);
        if (octets.isEmpty()) {
            QVERIFY(EcrireFichierGlobal(DocumentEssai(), chemin));
        } else {
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(octets);
        }
        ouvrir(fichierEssai(QDir(dossier).filePath(u"classes.b2i"_qs)));
        DialoguesQt qt;
        // Le rang du filtre que rend la boîte, bien que Qt en resserre les blancs.
        int rangRendu = -2;
        dialogues_.boiteOuverture = [&qt, &rangRendu](QWidget *parent, const QString &titre, const QString &ou,
                                                      const QStringList &filtres, int *) {
            return qt.fichierAOuvrir(parent, titre, ou, filtres, &rangRendu);
        };
        bool menee = false;
        // La boîte, dès qu'elle est ouverte (et modale).
        QTimer attente;
        attente.setInterval(10);
        connect(&attente, &QTimer::timeout, this, [&] {
            auto *boite = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!boite || !boite->isVisible())
                return;
            attente.stop();
            // Un échec laisse la boîte fermée, jamais ouverte pour toujours.
            const auto fermer = qScopeGuard([boite, &menee] {
                if (!menee)
                    boite->reject();
            });
            auto *saisie = boite->findChild<QLineEdit *>(u"fileNameEdit"_qs);
            auto *types = boite->findChild<QComboBox *>(u"fileTypeCombo"_qs);
            QVERIFY(saisie && types);
            // Ouverte dans le dossier du fichier attaché, sur le premier filtre.
            QCOMPARE(QDir(boite->directory()).absolutePath(), dossier);
            QCOMPARE(types->currentIndex(), 0);
            for (int k = 0; k < filtre; ++k)
                QTest::keyClick(types, Qt::Key_Down);
            QCOMPARE(types->currentIndex(), filtre);
            saisie->setText(nom);
            menee = true;
            QTest::keyClick(saisie, Qt::Key_Return);
        });
        attente.start();
        QTest::mouseClick(menu(2), Qt::LeftButton);
        QVERIFY(menee);
        QVERIFY2(dialogues_.messages.size() <= 1, qPrintable(dialogues_.dernier().texte));
        QCOMPARE(c_.NbEleves, nbEleves);
        QCOMPARE(c_.NomFichier, chemin);
        QCOMPARE(rangRendu, filtre);
    }

    void ouvrirAnnule()
    {
        ouvrirModifie();
        dialogues_.reponses.enqueue(Reponse::Non);
        QTest::mouseClick(menu(2), Qt::LeftButton);
        QCOMPARE(c_.NbEleves, 4);
        // « Non », puis la boîte d'ouverture annulée : rien n'a remplacé le
        // document, qui reste à enregistrer (Quitter le demandera).
        QVERIFY(document_.modifie());
    }

    void commandesSansClasse_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("Résultats / Classe") << 7;
        QTest::newRow("Livret / Elève") << 8;
    }

    void commandesSansClasse()
    {
        QFETCH(int, index);
        ouvrir(fichierEssai());
        for (int k = 0; k < 2; ++k) {
            dialogues_.reponses.enqueue(Reponse::Oui);
            QTest::mouseClick(controle<QPushButton>("cmdEnleverClasse"), Qt::LeftButton);
        }
        dialogues_.vider();
        QTest::mouseClick(menu(index), Qt::LeftButton);
        QCOMPARE(dialogues_.dernier().texte, u"Vous devez créer ou sélectionner une classe ! "_qs);
        QCOMPARE(dialogues_.dernier().titre, u"Tessera"_qs);
    }

    void livretDeLEleveChoisi()
    {
        ouvrir(fichierEssai());
        fenetre_->grille()->setCurrentIndex(fenetre_->grille()->model()->index(2, 1));
        // Le livret s'ouvre, modal, sur l'élève choisi : on le lit puis on le ferme.
        QString livret;
        QStringList pages;
        int eleve = 0;
        QTimer::singleShot(0, this, [&] {
            if (QWidget *modale = QApplication::activeModalWidget()) {
                livret = modale->objectName();
                if (auto *f = qobject_cast<frmLivret *>(modale)) {
                    eleve = f->eleveAffiche();
                    for (int i : f->listeClasse())
                        pages << c_.Eleves[i].NomComplet();
                }
                modale->close();
            }
        });
        QTest::mouseClick(menu(8), Qt::LeftButton);
        QCOMPARE(livret, u"frmLivret"_qs);
        // La classe et l'élève choisis dans la grille, donnés à la fenêtre.
        QCOMPARE(pages, (QStringList{u"DUPONT Élodie"_qs, u"MARTIN Loïc"_qs, u"PETIT Anaïs"_qs}));
        QCOMPARE(eleve, 4);
    }

    void fusionnerSansFichier()
    {
        ouvrir();
        QTest::mouseClick(menu(4), Qt::LeftButton);
        QVERIFY(dialogues_.dernier().texte.contains(u"fichier global"_qs));
    }

    void programme_data()
    {
        QTest::addColumn<Reponse>("reponse");
        QTest::newRow("Non") << Reponse::Non;
        QTest::newRow("Oui") << Reponse::Oui;
    }

    void programme()
    {
        QFETCH(Reponse, reponse);
        ouvrirModifie();
        dialogues_.reponses.enqueue(reponse);
        auto *programmes = controle<QComboBox>("cmbProgramme");
        emit programmes->activated(0);
        QCOMPARE(dialogues_.dernier().texte,
                 u"Etes-vous sûr de votre choix ? Avez-vous enregistré les résultats précédents ? "_qs);
        if (reponse == Reponse::Non) {
            QVERIFY(document_.modifie());
            QCOMPARE(c_.Eleves[1].Maitrise[1], Oui);
            return;
        }
        // Le référentiel et le fichier global sont relus : la validation non
        // enregistrée disparaît.
        QVERIFY(!document_.modifie());
        QVERIFY(c_.Eleves[1].Maitrise[1].isEmpty());
        QCOMPARE(c_.Eleves[1].Acquis[1], Oui);
        QCOMPARE(c_.NbCompet, 52);
    }

    void aide()
    {
        ouvrir();
        QString texte;
        bool bulletins = false;
        inspecterPuisFermer<frmAide>([&](frmAide *aide) {
            texte = aide->findChild<QTextEdit *>(u"txtAide"_qs)->toPlainText();
            bulletins = aide->findChild<QPushButton *>(u"cmdBO_0"_qs)->isEnabled();
        });
        QTest::mouseClick(menu(10), Qt::LeftButton);
        QVERIFY2(texte.startsWith(u"Ce programme vous permet de saisir les compétences qui ont été "_qs),
                 qPrintable(texte.left(80)));
        QVERIFY(bulletins);
    }

    void aPropos()
    {
        ouvrir();
        QString titre;
        inspecterPuisFermer<frmAbout>([&](frmAbout *a) { titre = a->windowTitle(); });
        QTest::mouseClick(menu(11), Qt::LeftButton);
        QCOMPARE(titre, u"A propos... de Tessera"_qs);
    }
};

TESSERA_TEST_MAIN(TestMenu)
#include "test_menu.moc"
