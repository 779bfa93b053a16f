// Le chemin d'une année scolaire, par les vraies fenêtres, dans un dossier
// temporaire : le professeur importe sa liste et l'enregistre ; des élèves
// cochent et enregistrent leurs fichiers ; le professeur les fusionne, valide
// et enregistre ; à la rentrée il éclate l'ancien fichier dans un dossier à
// part, importe la nouvelle liste, l'enregistre et y fusionne les fichiers de
// l'an dernier : les résultats des élèves restés le suivent.

#include "bancprof.h"
#include "environnement.h"
#include "exchange/frmeclater.h"
#include "exchange/frmfusion.h"
#include "model/cheminseleve.h"
#include "workspace/frmsaisieeleve.h"
#include "workspace/modelegrille.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

void Ecrire(const QString &chemin, const QByteArray &octets)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size())
        qFatal("écriture de %s", qPrintable(chemin));
}

QStringList Fichiers(const QString &dossier)
{
    QStringList liste;
    QDirIterator it(dossier, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        liste << QDir(dossier).relativeFilePath(it.next());
    liste.sort();
    return liste;
}

} // namespace

class TestAnneeScolaire : public QObject, public BancProf
{
    Q_OBJECT

    QString racine() const { return dossier_.path(); }
    QString chemin(const QString &relatif) const { return QDir(racine()).filePath(relatif); }
    QPushButton *menu(int k) { return fenetre_->findChild<QPushButton *>(u"cmdMenu_%1"_qs.arg(k)); }

    // Un professeur ouvre sa session sur `global` (vide : classes de démonstration).
    void sessionProfesseur(const QString &global)
    {
        ouvrir(global);
        dialogues_.vider();
    }

    // Importe une liste et l'enregistre comme fichier global (de l'année
    // scolaire `annee` quand elle est donnée).
    void importerEtEnregistrer(const QString &liste, const QString &global, const QString &annee = QString())
    {
        dialogues_.ouvertures.enqueue({liste, 2});
        QTest::mouseClick(menu(2), Qt::LeftButton);
        if (!annee.isEmpty()) {
            auto *champ = controle<QLineEdit>("txtAnneeScolaire");
            champ->setFocus();
            champ->selectAll();
            QTest::keyClicks(champ, annee);
            QTest::keyClick(champ, Qt::Key_Return);
            QCOMPARE(c_.AnneeScolaire, annee);
        }
        dialogues_.fichiers.enqueue(global);
        QTest::mouseClick(menu(3), Qt::LeftButton);
        QVERIFY(QFileInfo::exists(global));
        QVERIFY(!document_.modifie());
    }

    // Un élève se connecte (comme la fenêtre de session le fait), coche, quitte.
    void sessionEleve(const QString &global, const QString &classe, const QString &nom, QList<int> colonnes)
    {
        Compet c;
        c.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
        c.FichierCompet = u"RudoZ2u.txt"_qs;
        c.NomFichier = global;
        c.SessionEleve = true;
        c.ClasseSession = classe;
        c.NomSession = nom;
        c.FichierEleve = CheminFichierEleve(QFileInfo(global).absolutePath(), classe, nom, u"b2i"_qs).chemin;
        DocumentOuvert document(c);
        DialoguesScriptes dialogues;
        frmSaisieEleve espace(document, dialogues);
        espace.charger();
        espace.show();
        for (int colonne : colonnes)
            espace.grille()->activerCase(1, colonne);
        QVERIFY(espace.close());
    }

    // Fusionne, par la vraie fenêtre de fusion, les fichiers trouvés sous
    // `dossier` ; `seulementPresents` : ce que la case de la rentrée doit
    // montrer d'elle-même une fois les fichiers ajoutés.
    void fusionner(const QString &dossier, int attendus, bool seulementPresents = false)
    {
        QTimer::singleShot(0, this, [dossier, seulementPresents] {
            auto *fusion = qobject_cast<frmFusion *>(QApplication::activeModalWidget());
            QVERIFY(fusion);
            fusion->choisirDossier(dossier);
            QTest::mouseClick(fusion->findChild<QPushButton *>(u"cmdSearch"_qs), Qt::LeftButton);
            QTRY_VERIFY(!fusion->rechercheEnCours());
            QTest::mouseClick(fusion->findChild<QPushButton *>(u"cmdAjouter"_qs), Qt::LeftButton);
            QCOMPARE(fusion->findChild<QCheckBox *>(u"chkPresents"_qs)->isChecked(), seulementPresents);
            QTest::mouseClick(fusion->findChild<QPushButton *>(u"cmdFusionner"_qs), Qt::LeftButton);
        });
        // Après la fusion : « Voulez-vous enregistrer ? » Oui, sous le même nom.
        dialogues_.reponses.enqueue(Reponse::Oui);
        dialogues_.fichiers.enqueue(c_.NomFichier);
        QTest::mouseClick(menu(4), Qt::LeftButton);
        QVERIFY2(dialogues_.messages.first().texte.startsWith(u"%1 fichier(s) fusionné(s)"_qs.arg(attendus)),
                 qPrintable(dialogues_.messages.first().texte));
        QVERIFY(!document_.modifie());
    }

private slots:
    void cleanup() { fenetre_.reset(); }

    void uneAnneeEtLaSuivante()
    {
        // 1. La liste de l'année, importée puis enregistrée.
        const QString global = chemin(u"2026/classes.b2i"_qs);
        QDir().mkpath(chemin(u"2026"_qs));
        Ecrire(chemin(u"liste2026.csv"_qs), "3A;DUPONT;\xC9lodie;05/03/2012\r\n3A;MARTIN;Lo\xEF" "c;01/02/2012\r\n"
                                           "3B;PETIT;Ana\xEF" "s;12/12/2012\r\n");
        sessionProfesseur(QString());
        importerEtEnregistrer(chemin(u"liste2026.csv"_qs), global);
        fenetre_.reset();

        // 2. Deux élèves cochent et quittent : leurs fichiers sont dans les dossiers
        // des classes. Colonnes 1, 3, 5 : compétences 1, 2, 3.
        sessionEleve(global, u"3A"_qs, u"DUPONT Élodie"_qs, {1, 3});
        sessionEleve(global, u"3B"_qs, u"PETIT Anaïs"_qs, {5});
        QCOMPARE(Fichiers(chemin(u"2026"_qs)),
                 (QStringList{u"3A/DUPONT Élodie.b2i"_qs, u"3B/PETIT Anaïs.b2i"_qs, u"classes.b2i"_qs}));

        // 3. Le professeur fusionne, valide une coche d'Élodie, enregistre.
        sessionProfesseur(global);
        fusionner(chemin(u"2026"_qs), 2);
        QCOMPARE(Fichiers(chemin(u"2026"_qs)), (QStringList{u"3A/DUPONT Élodie.bak"_qs, u"3B/PETIT Anaïs.bak"_qs,
                                                            u"classes.b2i"_qs, u"classes.bak"_qs}));
        QCOMPARE(c_.Eleves[1].Acquis[1], Oui);
        QCOMPARE(c_.Eleves[3].Acquis[3], Oui);
        cliquer(1, 2);
        QCOMPARE(c_.Eleves[1].Maitrise[1], Oui);
        dialogues_.fichiers.enqueue(global);
        QTest::mouseClick(menu(3), Qt::LeftButton);

        // 4. La rentrée : l'ancien fichier éclaté dans un dossier à part.
        const QString ancien = chemin(u"2026-2027"_qs);
        QDir().mkpath(ancien);
        QTimer::singleShot(0, this, [ancien] {
            auto *eclater = qobject_cast<frmEclater *>(QApplication::activeModalWidget());
            QVERIFY(eclater);
            eclater->choisir(ancien);
            QTest::mouseClick(eclater->findChild<QPushButton *>(u"cmdOk"_qs), Qt::LeftButton);
        });
        dialogues_.vider();
        QTest::mouseClick(menu(5), Qt::LeftButton);
        QCOMPARE(Fichiers(ancien), (QStringList{u"3A/DUPONT Élodie.b2i"_qs, u"3A/MARTIN Loïc.b2i"_qs,
                                                u"3B/PETIT Anaïs.b2i"_qs}));
        fenetre_.reset();

        // 5. La nouvelle liste (Élodie et Anaïs restent, Loïc part, Zoé arrive),
        // enregistrée, puis les fichiers de l'an dernier fusionnés dedans.
        const QString nouveau = chemin(u"2027/classes.b2i"_qs);
        QDir().mkpath(chemin(u"2027"_qs));
        Ecrire(chemin(u"liste2027.csv"_qs), "4A;DUPONT;\xC9lodie;05/03/2012\r\n4A;ZOLA;Zo\xE9;03/03/2012\r\n"
                                           "4B;PETIT;Ana\xEF" "s;12/12/2012\r\n");
        sessionProfesseur(QString());
        importerEtEnregistrer(chemin(u"liste2027.csv"_qs), nouveau, u"2027/2028"_qs);
        dialogues_.vider();
        // Des fichiers de l'an dernier : seuls les élèves restés sont pris.
        fusionner(ancien, 3, true);
        QVERIFY2(dialogues_.messages.first().texte.contains(u"2 élève(s) mis à jour, 0 ajouté(s), 1 laissé(s) de côté"_qs),
                 qPrintable(dialogues_.messages.first().texte));
        // Les élèves restés gardent leur nouvelle classe, leurs coches et les
        // validations de l'an dernier ; celui qui est parti n'est pas ramené.
        QCOMPARE(c_.NbEleves, 3);
        QCOMPARE(c_.Eleves[1].NomComplet(), u"DUPONT Élodie"_qs);
        QCOMPARE(c_.Eleves[1].Classe, u"4A"_qs);
        QCOMPARE(c_.Eleves[1].Acquis[2], Oui);
        QCOMPARE(c_.Eleves[1].Maitrise[1], Oui);
        QCOMPARE(c_.Eleves[3].Classe, u"4B"_qs);
        QCOMPARE(c_.Eleves[3].Acquis[3], Oui);
        QVERIFY(c_.Eleves[2].Acquis[1].isEmpty());
        Compet relu;
        QVERIFY(ChargerFichierGlobal(relu, nouveau));
        QCOMPARE(relu.Eleves[1].Maitrise[1], Oui);
        QCOMPARE(Fichiers(ancien), (QStringList{u"3A/DUPONT Élodie.bak"_qs, u"3A/MARTIN Loïc.bak"_qs,
                                                u"3B/PETIT Anaïs.bak"_qs}));
    }
};

TESSERA_TEST_MAIN(TestAnneeScolaire)
#include "test_anneescolaire.moc"
