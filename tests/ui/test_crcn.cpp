// Le CRCN dans les vraies fenêtres : la liste des programmes, un fichier qui
// rouvre son référentiel, l'entraînement des niveaux cliqué dans la grille
// (Oui, Non, annuler, rétablir), l'élève qui coche un niveau et enregistre
// son fichier sous l'extension du programme.

#include "bancprof.h"
#include "environnement.h"
#include "model/niveaux.h"
#include "model/referentiel.h"
#include "workspace/frmsaisieeleve.h"
#include "workspace/modelegrille.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QString TitreCRCN = u"Cadre de référence des compétences numériques"_qs;

QByteArray Octets(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Le document d'essai sur le CRCN : 80 compétences.
Compet DocumentCRCN()
{
    Compet c = DocumentEssai();
    c.FichierCompet = FichierCRCN;
    c.NbCompet = 80;
    return c;
}

} // namespace

class TestCRCN : public QObject, public BancProf
{
    Q_OBJECT

    // Les niveaux de « 1.1 » validés pour l'élève i : « 1,2,3 ».
    QString Niveaux11(int i) const
    {
        QStringList v;
        for (int n = 1; n <= 5; ++n)
            if (EstOui(c_.Eleves[i].Maitrise[c_.Chaines[0].Niveaux[n - 1]]))
                v << QString::number(n);
        return v.join(u',');
    }

    void poser11(int i, const QString &niveaux)
    {
        for (const QString &n : niveaux.split(u',', Qt::SkipEmptyParts))
            preparer()->Eleves[i].Maitrise.poser(c_.Chaines[0].Niveaux[n.toInt() - 1], Oui);
    }

    frmSaisieProf &ouvrirCRCN()
    {
        Compet c;
        c.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
        c.FichierCompet = FichierCRCN;
        c.NomFichier = fichierEssai(u"classes.crn"_qs, DocumentCRCN());
        return ouvrir(std::move(c));
    }

    QPushButton *bouton(const char *nom) { return controle<QPushButton>(nom); }

private slots:
    void cleanup() { fenetre_.reset(); }

    // La liste des programmes : le B2i, le CRCN ; le fichier ouvert choisit.
    void listeDesProgrammes()
    {
        ouvrirCRCN();
        auto *programmes = controle<QComboBox>("cmbProgramme");
        QCOMPARE(programmes->count(), 2);
        QCOMPARE(programmes->itemText(0), TitreB2i);
        QCOMPARE(programmes->itemData(0).toString(), FichierB2i);
        QCOMPARE(programmes->itemText(1), TitreCRCN);
        QCOMPARE(programmes->currentIndex(), 1);
        auto *domaines = controle<QComboBox>("cmbDomaine");
        QCOMPARE(domaines->count(), 5);
        QCOMPARE(domaines->itemText(0), u"Information et données"_qs);
        QCOMPARE(controle<QLabel>("lblNbCompV")->text(), u"15 / 80"_qs);
        QCOMPARE(controle<QLabel>("lblCommentDomaine")->text(),
                 u"Niveaux de maîtrise : 1 et 2 novice, 3 et 4 indépendant, 5 avancé."_qs);
        QCOMPARE(fenetre_->grille()->model()->headerData(0, Qt::Horizontal).toString().simplified(),
                 u"1.1 Mener une recherche et une veille d'information : niveau 1"_qs);
    }

    // Un fichier du CRCN ouvert dans une session du B2i rouvre le CRCN ; un
    // ancien fichier du B2i ramène le B2i.
    void chaqueFichierSonReferentiel()
    {
        const QString b2i = fichierEssai(u"ancien.b2i"_qs);
        ouvrir(b2i);
        const QString crcn = fichierEssai(u"classes.crn"_qs, DocumentCRCN());
        auto *programmes = controle<QComboBox>("cmbProgramme");
        auto *domaines = controle<QComboBox>("cmbDomaine");
        QCOMPARE(programmes->currentText(), TitreB2i);

        dialogues_.ouvertures.enqueue({crcn, 0});
        QTest::mouseClick(controle<QPushButton>("cmdMenu_2"), Qt::LeftButton);
        QCOMPARE(c_.FichierCompet, FichierCRCN);
        QCOMPARE(c_.ExtFichier, ExtensionCRCN);
        QCOMPARE(programmes->currentText(), TitreCRCN);
        QCOMPARE(domaines->count(), 5);
        // La boîte d'ouverture suivante propose les fichiers du programme.
        dialogues_.ouvertures.enqueue({b2i, 0});
        QTest::mouseClick(controle<QPushButton>("cmdMenu_2"), Qt::LeftButton);
        QCOMPARE(dialogues_.filtresProposes.last().first(), u"Fichiers Tessera (*.crn *.b2i)"_qs);
        QCOMPARE(c_.FichierCompet, FichierB2i);
        QCOMPARE(c_.NbCompet, 52);
        QVERIFY(c_.Chaines.isEmpty());
        QCOMPARE(programmes->currentText(), TitreB2i);
        QCOMPARE(domaines->itemText(0), c_.Domaines[1].Nom);
        QCOMPARE(c_.Eleves[1].Acquis[1], Oui);
        QVERIFY(!document_.modifie());
    }

    // Choisir le CRCN dans la liste : le fichier global du programme (même
    // nom, extension .crn) est créé ; ce qui précède ne s'annule plus.
    void choisirLeCRCN()
    {
        ouvrir(fichierEssai(u"choix.b2i"_qs));
        changerUnPeu();
        QVERIFY(document_.peutAnnuler());
        dialogues_.reponses << Reponse::Oui << Reponse::Oui;
        auto *programmes = controle<QComboBox>("cmbProgramme");
        programmes->setCurrentIndex(1);
        emit programmes->activated(1);
        const QString crcn = QDir(dossier_.path()).filePath(u"choix.crn"_qs);
        QCOMPARE(dialogues_.dernier().texte, u"Le fichier "_qs + QDir::toNativeSeparators(crcn)
                                                 + u" n'existe pas, souhaitez-vous le créer ? "_qs);
        QCOMPARE(c_.FichierCompet, FichierCRCN);
        QCOMPARE(c_.NomFichier, crcn);
        QVERIFY(Octets(crcn).startsWith("CRCN.txt\r\n"));
        // Ni coche ni date de coche du B2i dans le fichier du CRCN.
        QVERIFY(c_.Eleves[1].Acquis[1].isEmpty());
        QVERIFY(c_.Eleves[1].DateAcquis[1].isEmpty());
        QVERIFY(!document_.peutAnnuler());
        QVERIFY(!document_.modifie());
        QCOMPARE(controle<QComboBox>("cmbDomaine")->count(), 5);

        // Et retour au B2i : son fichier est relu.
        dialogues_.reponses << Reponse::Oui;
        programmes->setCurrentIndex(0);
        emit programmes->activated(0);
        QCOMPARE(c_.FichierCompet, FichierB2i);
        QCOMPARE(c_.NomFichier, QDir(dossier_.path()).filePath(u"choix.b2i"_qs));
        QCOMPARE(c_.Eleves[1].Acquis[1], Oui);
    }

    // L'entraînement cliqué dans la grille : DUPONT est la ligne 1 de la
    // classe 6A ; le niveau n de 1.1 est la colonne « Maît. » 2n.
    void niveauxCliques_data()
    {
        QTest::addColumn<bool>("enTete");
        QTest::addColumn<QString>("avant");  // niveaux de 1.1 de toute la classe avant
        QTest::addColumn<int>("niveau");
        QTest::addColumn<Reponse>("reponse");
        QTest::addColumn<QString>("question");  // vide : aucune
        QTest::addColumn<QString>("apres");     // niveaux de DUPONT après

        const QString valider3 = u"Le fait de valider le niveau 3 de la compétence 1.1 valide aussi ses niveaux 1 et 2."_qs;
        const QString retirer2 =
            u"Le fait d'invalider le niveau 2 de la compétence 1.1 invalide aussi ses niveaux 3 à 5."_qs;
        QTest::newRow("case, niveau 3, Oui") << false << QString() << 3 << Reponse::Oui << valider3 << u"1,2,3"_qs;
        QTest::newRow("case, niveau 3, Non") << false << QString() << 3 << Reponse::Non << valider3 << QString();
        QTest::newRow("case, retirer le niveau 2, Oui")
            << false << u"1,2,3,4,5"_qs << 2 << Reponse::Oui << retirer2 << u"1"_qs;
        QTest::newRow("case, retirer le niveau 2, Non")
            << false << u"1,2,3,4,5"_qs << 2 << Reponse::Non << retirer2 << u"1,2,3,4,5"_qs;
        QTest::newRow("en-tête, niveau 3, Oui")
            << true << QString() << 3 << Reponse::Oui
            << u"En cliquant ici, vous modifiez les validations des élèves affichés pour la compétence choisie ! "
               "Confirmez par Oui ou Non ! \r\n\r\n"_qs + valider3
            << u"1,2,3"_qs;
        QTest::newRow("en-tête, niveau 3, Non") << true << QString() << 3 << Reponse::Non
                                                << u"En cliquant ici"_qs << QString();
        QTest::newRow("en-tête, retirer le niveau 2, Oui")
            << true << u"1,2,3,4,5"_qs << 2 << Reponse::Oui
            << u"En cliquant ici, vous supprimez les validations de la compétence pour tous les élèves affichés ! "
               "Confirmez par Oui ou Non ! \r\n\r\n"_qs + retirer2
            << u"1"_qs;
    }

    void niveauxCliques()
    {
        QFETCH(bool, enTete);
        QFETCH(QString, avant);
        QFETCH(int, niveau);
        QFETCH(Reponse, reponse);
        QFETCH(QString, question);
        QFETCH(QString, apres);
        ouvrirCRCN();
        const QList<int> classe6A = {1, 3, 4};
        for (int i : classe6A)
            poser11(i, avant);
        // L'en-tête coché d'une classe validée : le clic retire.
        if (enTete && !avant.isEmpty())
            fenetre_->modeleGrille()->fixerEnTeteCoche(2 * niveau, true);
        dialogues_.vider();
        dialogues_.reponses << reponse;
        if (enTete)
            fenetre_->grille()->activerEnTete(2 * niveau);
        else
            fenetre_->grille()->activerCase(1, 2 * niveau);
        QCOMPARE(dialogues_.messages.size(), 1);
        QVERIFY2(dialogues_.dernier().texte.startsWith(question), qPrintable(dialogues_.dernier().texte));
        QCOMPARE(Niveaux11(1), apres);
        // Le clic d'en-tête vaut pour toute la classe, et pour elle seule.
        for (int i : classe6A)
            QCOMPARE(Niveaux11(i), enTete ? apres : i == 1 ? apres : avant);
        QCOMPARE(Niveaux11(2), QString());
        // Ce que la grille montre suit le document.
        const QModelIndex caseNiveau = fenetre_->grille()->model()->index(0, 2 * niveau - 1);
        QCOMPARE(caseNiveau.data(ModeleGrille::RoleCoche).toBool(), apres.split(u',').contains(QString::number(niveau)));

        if (reponse == Reponse::Non) {
            QVERIFY(!document_.modifie());
            return;
        }
        QVERIFY(document_.modifie());
        QTest::mouseClick(bouton("cmdDefaire"), Qt::LeftButton);
        for (int i : classe6A)
            QCOMPARE(Niveaux11(i), avant);
        QVERIFY(!document_.modifie());
        QTest::mouseClick(bouton("cmdRefaire"), Qt::LeftButton);
        QCOMPARE(Niveaux11(1), apres);
        QCOMPARE(c_.Eleves[1].NbMaitrise, int(apres.split(u',', Qt::SkipEmptyParts).size()));
    }

    // L'élève coche un niveau : les autres restent ; son fichier prend
    // l'extension du programme, là où la connexion le cherchera.
    void sessionEleve()
    {
        const QString global = fichierEssai(u"eleves.crn"_qs, DocumentCRCN());
        DocumentOuvert document;
        Compet c;
        c.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
        c.NomFichier = global;
        c.SessionEleve = true;
        c.ClasseSession = u"6A"_qs;
        c.NomSession = u"MARTIN Loïc"_qs;
        document.remplacerTout(std::move(c));
        // Ce que fait la fenêtre de connexion : le fichier global d'abord.
        QVERIFY(document.ouvrir(global));
        QCOMPARE(document.c().ExtFichier, ExtensionCRCN);
        DialoguesScriptes dialogues;
        frmSaisieEleve fenetre(document, dialogues);
        fenetre.charger();
        auto *programmes = fenetre.findChild<QComboBox *>(u"cmbProgramme"_qs);
        QCOMPARE(programmes->count(), 1);
        QCOMPARE(programmes->currentText(), TitreCRCN);
        const int i = fenetre.eleveConnecte();
        QCOMPARE(i, 3);
        fenetre.grille()->activerCase(1, 5);  // la compétence du niveau 3 de 1.1
        const QList<int> &niveaux = document.c().Chaines[0].Niveaux;
        for (int n = 0; n < 5; ++n)
            QCOMPARE(EstOui(document.c().Eleves[i].Acquis[niveaux[n]]), n == 2);
        QVERIFY(fenetre.enregistrer());
        QCOMPARE(document.c().FichierEleve, QDir(dossier_.path()).filePath(u"6A/MARTIN Loïc.crn"_qs));
        QVERIFY(QFileInfo::exists(document.c().FichierEleve));
    }
};

TESSERA_TEST_MAIN(TestCRCN)
#include "test_crcn.moc"
