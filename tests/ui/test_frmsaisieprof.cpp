#include "compet.h"
#include "dialoguesscriptes.h"
#include "document.h"
#include "environnement.h"
#include "fichierglobal.h"
#include "workspace/frmsaisieprof.h"
#include "workspace/grille.h"
#include "workspace/modelegrille.h"

#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {

// Une classe 6A de trois élèves et une classe 5B d'un élève ; DUPONT a coché
// la compétence 1 le 05/10/26.
Compet DocumentEssai()
{
    Compet c;
    c.FichierCompet = u"RudoZ2u.txt"_qs;
    c.NbCompet = 52;
    Tableau1<Eleve> eleves;
    eleves.ajouter(NouvelEleve(u"6A"_qs, u"DUPONT"_qs, u"Élodie"_qs, u"05/03/2015"_qs));
    eleves.ajouter(NouvelEleve(u"5B"_qs, u"LEGER"_qs, u"Hugo"_qs, u"01/02/2014"_qs));
    eleves.ajouter(NouvelEleve(u"6A"_qs, u"MARTIN"_qs, u"Loïc"_qs, u"jj/mm/aaaa"_qs));
    eleves.ajouter(NouvelEleve(u"6A"_qs, u"PETIT"_qs, u"Anaïs"_qs, u"12/12/2014"_qs));
    eleves[1].Acquis[1] = Oui;
    eleves[1].DateAcquis[1] = u"05/10/26"_qs;
    RemplacerEleves(c, std::move(eleves));
    c.EcritureAutorisee = true;
    return c;
}

} // namespace

class TestFrmSaisieProf : public QObject
{
    Q_OBJECT

    QTemporaryDir dossier_;
    Compet c_;
    DialoguesScriptes dialogues_;
    std::unique_ptr<frmSaisieProf> fenetre_;

    // Ouvre l'espace de travail sur `nomFichier` (vide : classes de démonstration).
    frmSaisieProf &ouvrir(const QString &nomFichier = QString())
    {
        c_ = Compet();
        c_.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
        c_.FichierCompet = u"RudoZ2u.txt"_qs;
        c_.NomFichier = nomFichier;
        dialogues_.vider();
        fenetre_ = std::make_unique<frmSaisieProf>(c_, dialogues_);
        fenetre_->charger();
        fenetre_->show();
        if (!QTest::qWaitForWindowExposed(fenetre_.get()))
            qWarning("fenêtre non exposée");
        QCoreApplication::processEvents();
        return *fenetre_;
    }

    QString fichierEssai()
    {
        Compet d = DocumentEssai();
        const QString chemin = QDir(dossier_.path()).filePath(u"classes.b2i"_qs);
        if (!EcrireFichierGlobal(d, chemin))
            qFatal("écriture du fichier d'essai");
        return chemin;
    }

    template <class T>
    T *controle(const char *nom)
    {
        return fenetre_->findChild<T *>(QString::fromLatin1(nom));
    }

    void choisirDomaine(const QString &nom)
    {
        auto *cmb = controle<QComboBox>("cmbDomaine");
        cmb->setCurrentIndex(cmb->findText(nom));
    }

    // Clic sur la case (ligne, colonne) de la grille, comptées à partir de 1.
    void cliquer(int ligne, int colonne)
    {
        GrilleCompetences *g = fenetre_->grille();
        const QRect r = g->visualRect(g->model()->index(ligne - 1, colonne - 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }

    void cliquerEnTete(int colonne)
    {
        QHeaderView *h = fenetre_->grille()->horizontalHeader();
        const int x = h->sectionViewportPosition(colonne - 1) + h->sectionSize(colonne - 1) / 2;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
    }

    // Compétences validées de l'élève i, « 1-21,22 ».
    QString valides(int i) const
    {
        QStringList liste;
        for (int j = 1; j <= 52; ++j)
            if (EstOui(c_.Eleves[i].Maitrise[j]))
                liste << QString::number(j);
        return liste.join(u',');
    }

private slots:
    void initTestCase() { QGuiApplication::clipboard()->clear(); }
    void cleanup() { fenetre_.reset(); }

    void chargementDemonstration()
    {
        frmSaisieProf &f = ouvrir();
        QCOMPARE(f.windowTitle(), u"Ruve da Zazudedodov"_qs);
        auto *classes = controle<QComboBox>("cmbClasse");
        QCOMPARE(classes->count(), 3);
        QCOMPARE(classes->currentText(), u"Classe_1"_qs);
        QCOMPARE(controle<QComboBox>("cmbProgramme")->currentText(), u"Brevet informatique et internet"_qs);
        QCOMPARE(f.grille()->model()->rowCount(), 3);
        QCOMPARE(f.grille()->model()->headerData(0, Qt::Vertical).toString(), u"Nom_1 Prénom_1"_qs);
        QCOMPARE(controle<QLabel>("lblNbCompV")->text(), u"4 / 50"_qs);
        QVERIFY(!controle<QLabel>("lblCommentDomaine")->text().isEmpty());
        QVERIFY(!c_.DocumentModifie);
        // Le message de première activation, une seule fois.
        QCOMPARE(dialogues_.messages.size(), 1);
        QCOMPARE(dialogues_.dernier().titre, u"Important"_qs);
        QCOMPARE(dialogues_.dernier().icone, Icone::Avertissement);
        QVERIFY(dialogues_.dernier().texte.startsWith(u"Après installation, vous devez créer ou charger"_qs));
        QVERIFY(dialogues_.dernier().texte.contains(u"GEP \r\nde votre établissement). \r\nUne fois, ce"_qs));
        QVERIFY(dialogues_.dernier().texte.endsWith(u"Lire les fichiers 'Lisezmoi', 'Réseau'. Consulter l'aide. "_qs));
        f.hide();
        f.show();
        QCoreApplication::processEvents();
        QCOMPARE(dialogues_.messages.size(), 1);
        QCOMPARE(controle<QPushButton>("cmdMenu_12")->toolTip(), u"Quitter le programme"_qs);
        QCOMPARE(controle<QPushButton>("cmdMenu_3")->text(), u"&Enregistrer..."_qs);
    }

    void chargementFichier()
    {
        const QString chemin = fichierEssai();
        frmSaisieProf &f = ouvrir(chemin);
        QCOMPARE(f.windowTitle(), u"Ruve da Zazudedodov ["_qs + chemin + u']');
        QCOMPARE(controle<QComboBox>("cmbClasse")->count(), 2);
        QAbstractItemModel *m = f.grille()->model();
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(m->headerData(2, Qt::Vertical).toString(), u"PETIT Anaïs"_qs);
        // La coche de l'élève montre sa date ; sa case « Maît. » reste vide.
        QCOMPARE(m->index(0, 0).data(ModeleGrille::RoleCoche).toBool(), true);
        QCOMPARE(m->index(0, 0).data().toString(), u"05/10/26"_qs);
        QCOMPARE(m->index(0, 1).data(ModeleGrille::RoleCoche).toBool(), false);
        QCOMPARE(m->index(1, 0).data().toString(), QString());
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), u"Maît.\n1"_qs);
        QVERIFY(m->headerData(0, Qt::Horizontal).toString().startsWith(u"Je sais désigner"_qs));
        QCOMPARE(c_.Eleves[1].NbAcquis, 1);
    }

    void fichierIllisible()
    {
        ouvrir(QDir(dossier_.path()).filePath(u"disparu.b2i"_qs));
        QVERIFY(dialogues_.messages.size() >= 1);
        QCOMPARE(dialogues_.messages.first().icone, Icone::Critique);
        QVERIFY(dialogues_.messages.first().texte.contains(u"disparu.b2i"_qs));
        QVERIFY(c_.NomFichier.isEmpty());
        QCOMPARE(controle<QComboBox>("cmbClasse")->count(), 3);
    }

    void formeDeLaGrille()
    {
        // Référentiel vide : un domaine sans compétence, 2 colonnes ; document
        // sans élève : aucune classe, 2 lignes dont la ligne 1 vide.
        const QString chemin = QDir(dossier_.path()).filePath(u"vide.b2i"_qs);
        {
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("vide.txt\r\n");
        }
        QFile ref(QDir(dossier_.path()).filePath(u"vide.txt"_qs));
        QVERIFY(ref.open(QIODevice::WriteOnly));
        ref.write("' rien\r\n");
        ref.close();
        c_ = Compet();
        c_.RepProgramme = dossier_.path();
        c_.FichierCompet = u"vide.txt"_qs;
        c_.NomFichier = chemin;
        dialogues_.vider();
        fenetre_ = std::make_unique<frmSaisieProf>(c_, dialogues_);
        fenetre_->charger();
        QAbstractItemModel *m = fenetre_->grille()->model();
        QCOMPARE(m->rowCount() + 1, 2);
        QCOMPARE(m->columnCount() + 1, 2);
        QCOMPARE(m->headerData(0, Qt::Vertical).toString(), QString());
        QVERIFY(!m->index(0, 0).data(ModeleGrille::RoleCoche).isValid());
        QCOMPARE(controle<QLabel>("lblNbCompV")->text(), u"0 / 0"_qs);
    }

    void validations_data()
    {
        QTest::addColumn<QString>("domaine");   // vide : le premier
        QTest::addColumn<bool>("enTete");
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QList<Reponse>>("reponses");
        QTest::addColumn<QString>("question");  // début de la question posée, vide : aucune
        QTest::addColumn<QString>("dupont");    // validations de DUPONT après
        QTest::addColumn<QString>("petit");     // validations de PETIT après
        QTest::addColumn<bool>("modifie");

        const QList<Reponse> oui{Reponse::Oui}, non{Reponse::Non};
        QTest::newRow("case simple") << QString() << false << 2 << QList<Reponse>{} << QString() << u"1"_qs
                                     << QString() << true;
        QTest::newRow("colonne de compétence") << QString() << false << 1 << QList<Reponse>{} << QString()
                                               << QString() << QString() << false;
        QTest::newRow("niveau 1, oui") << u"N1 - Validation du niveau 1"_qs << false << 2 << oui
                                       << u"Le fait de valider le B2I niveau 1 valide"_qs
                                       << u"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22"_qs
                                       << QString() << true;
        QTest::newRow("niveau 1, non") << u"N1 - Validation du niveau 1"_qs << false << 2 << non
                                       << u"Le fait de valider le B2I niveau 1 valide"_qs << QString()
                                       << QString() << false;
        QTest::newRow("en-tête, oui") << QString() << true << 4 << oui
                                      << u"En cliquant ici, vous modifiez les validations"_qs << u"2"_qs
                                      << u"2"_qs << true;
        QTest::newRow("en-tête, non") << QString() << true << 4 << non
                                      << u"En cliquant ici, vous modifiez les validations"_qs << QString()
                                      << QString() << false;
        QTest::newRow("en-tête de compétence") << QString() << true << 3 << QList<Reponse>{} << QString()
                                               << QString() << QString() << false;
    }

    void validations()
    {
        QFETCH(QString, domaine);
        QFETCH(bool, enTete);
        QFETCH(int, colonne);
        QFETCH(QList<Reponse>, reponses);
        ouvrir(fichierEssai());
        if (!domaine.isEmpty())
            choisirDomaine(domaine);
        dialogues_.vider();
        for (Reponse r : reponses)
            dialogues_.reponses.enqueue(r);
        if (enTete)
            cliquerEnTete(colonne);
        else
            cliquer(1, colonne);
        QFETCH(QString, question);
        if (question.isEmpty()) {
            QVERIFY(dialogues_.messages.isEmpty());
        } else {
            QCOMPARE(dialogues_.messages.size(), 1);
            QVERIFY2(dialogues_.dernier().texte.startsWith(question), qPrintable(dialogues_.dernier().texte));
            QCOMPARE(dialogues_.dernier().titre, u"Tessera"_qs);
            QCOMPARE(dialogues_.dernier().boutons, Boutons::OuiNon);
            QCOMPARE(dialogues_.dernier().icone, Icone::Avertissement);
        }
        QTEST(valides(1), "dupont");
        QTEST(valides(4), "petit");
        QCOMPARE(valides(2), QString());  // l'élève de l'autre classe
        QTEST(c_.DocumentModifie, "modifie");
        // Le compteur suit les validations numérotées (22 et 52 ne comptent pas).
        int numerotees = 0;
        for (const QString &j : valides(1).split(u',', Qt::SkipEmptyParts))
            numerotees += j != u"22"_qs && j != u"52"_qs;
        QCOMPARE(c_.Eleves[1].NbMaitrise, numerotees);
        // La case suit la fiche.
        const int k = (colonne + 1) / 2;
        QCOMPARE(fenetre_->grille()->model()->index(0, 2 * k - 1).data(ModeleGrille::RoleCoche).toBool(),
                 EstOui(c_.Eleves[1].Maitrise[fenetre_->modeleGrille()->competence(2 * k)]));
    }

    void enTeteDeuxFois()
    {
        ouvrir(fichierEssai());
        c_.Eleves[3].Maitrise[1] = Oui;  // classe en partie validée
        dialogues_.vider();
        dialogues_.reponses << Reponse::Oui << Reponse::Oui;
        cliquerEnTete(2);
        QCOMPARE(valides(1) + valides(3) + valides(4), u"111"_qs);
        QCOMPARE(c_.Eleves[3].NbMaitrise, 1);
        QVERIFY(fenetre_->modeleGrille()->enTeteCoche(2));
        cliquerEnTete(2);
        QVERIFY(dialogues_.dernier().texte.startsWith(u"En cliquant ici, vous supprimez"_qs));
        QCOMPARE(valides(1) + valides(3) + valides(4), QString());
        QVERIFY(!fenetre_->modeleGrille()->enTeteCoche(2));
        // L'en-tête coché n'est qu'un état d'affichage : chaque reconstruction
        // de la grille repart d'en-têtes vides, quelles que soient les validations.
        dialogues_.reponses << Reponse::Oui;
        cliquerEnTete(2);
        QVERIFY(fenetre_->modeleGrille()->enTeteCoche(2));
        choisirDomaine(u"N1 - Adopter une attitude responsable"_qs);
        choisirDomaine(u"N1 - S'approprier un environnement informatique de travail"_qs);
        QVERIFY(!fenetre_->modeleGrille()->enTeteCoche(2));
        QCOMPARE(valides(1), u"1"_qs);
    }

    void clavier_data()
    {
        QTest::addColumn<int>("touche");
        QTest::newRow("Entrée") << int(Qt::Key_Return);
        QTest::newRow("espace") << int(Qt::Key_Space);
    }

    void clavier()
    {
        QFETCH(int, touche);
        ouvrir(fichierEssai());
        GrilleCompetences *g = fenetre_->grille();
        g->setCurrentIndex(g->model()->index(2, 3));
        QTest::keyClick(g, Qt::Key(touche));
        QCOMPARE(valides(4), u"2"_qs);
        QTest::keyClick(g, Qt::Key(touche));
        QCOMPARE(valides(4), QString());
    }

    void doubleClic()
    {
        // Un double-clic vaut un clic de plus : la case bascule deux fois.
        ouvrir(fichierEssai());
        GrilleCompetences *g = fenetre_->grille();
        QSignalSpy clics(g, &GrilleCompetences::cliqueCellule);
        // Double-clic réel : il passe par la fenêtre, qui reconnaît le second clic.
        auto doubleCliquer = [this](QWidget *cible, QPoint point) {
            QWindow *fenetre = fenetre_->windowHandle();
            const QPoint p = cible->mapTo(fenetre_.get(), point);
            QTest::mouseClick(fenetre, Qt::LeftButton, {}, p);
            QTest::mouseDClick(fenetre, Qt::LeftButton, {}, p);
        };
        const QRect r = g->visualRect(g->model()->index(0, 1));
        doubleCliquer(g->viewport(), r.center());
        QCOMPARE(clics.count(), 2);
        QCOMPARE(valides(1), QString());
        QVERIFY(c_.DocumentModifie);
        // Sur la colonne des noms, rien ne change.
        c_.DocumentModifie = false;
        doubleCliquer(g->verticalHeader()->viewport(), QPoint(10, 5));
        QCOMPARE(valides(1), QString());
        QVERIFY(!c_.DocumentModifie);
    }

    void dimensions()
    {
        ouvrir(fichierEssai());
        GrilleCompetences *g = fenetre_->grille();
        const int u = GrilleCompetences::unite();
        QCOMPARE(u, qRound(2.3 * 22));
        for (int largeur : {1400, 700}) {
            fenetre_->resize(largeur, 700);
            QCoreApplication::processEvents();
            const int w = g->largeurGrille();
            const int n = fenetre_->modeleGrille()->nbCompetences();
            QCOMPARE(n, 4);
            QVERIFY(qAbs(g->verticalHeader()->width() - 0.2 * w) <= 1);
            QCOMPARE(g->horizontalHeader()->sectionSize(1), u);
            const int attendu = qMax(2 * u, int((0.8 * w - n * u) / n));
            QCOMPARE(g->horizontalHeader()->sectionSize(0), attendu);
            QCOMPARE(g->verticalHeader()->sectionSize(0), 22 + 2);
        }
        // Ligne 0 : 3,5 fois la hauteur des trois lignes de consignes.
        const int ligne = QFontMetrics(g->horizontalHeader()->font()).lineSpacing();
        QVERIFY(g->horizontalHeader()->height() >= 3 * 3 * ligne);
    }

    void fermeture_data()
    {
        QTest::addColumn<bool>("modifier");
        QTest::addColumn<QList<Reponse>>("reponses");
        QTest::addColumn<QString>("fichier");   // réponse de la boîte d'enregistrement
        QTest::addColumn<bool>("resteOuverte");
        QTest::addColumn<bool>("retourSession");
        QTest::newRow("rien en attente") << false << QList<Reponse>{} << QString() << false << true;
        QTest::newRow("annuler") << true << QList<Reponse>{Reponse::Annuler} << QString() << true << false;
        QTest::newRow("non") << true << QList<Reponse>{Reponse::Non} << QString() << false << false;
        QTest::newRow("oui puis enregistrement annulé") << true << QList<Reponse>{Reponse::Oui} << QString()
                                                        << true << false;
        QTest::newRow("oui puis enregistré") << true << QList<Reponse>{Reponse::Oui} << u"sauve.b2i"_qs << false
                                             << false;
    }

    void fermeture()
    {
        QFETCH(bool, modifier);
        QFETCH(QList<Reponse>, reponses);
        QFETCH(QString, fichier);
        ouvrir();
        if (modifier)
            cliquer(1, 2);
        dialogues_.vider();
        for (Reponse r : reponses)
            dialogues_.reponses.enqueue(r);
        const QString chemin = fichier.isEmpty() ? QString() : QDir(dossier_.path()).filePath(fichier);
        if (!chemin.isEmpty())
            dialogues_.fichiers.enqueue(chemin);
        QSignalSpy retour(fenetre_.get(), &frmSaisie::retourSession);
        QSignalSpy fin(fenetre_.get(), &frmSaisie::quitter);
        const bool fermee = fenetre_->close();
        QTEST(!fermee, "resteOuverte");
        QFETCH(bool, retourSession);
        QCOMPARE(retour.count(), fermee && retourSession ? 1 : 0);
        QCOMPARE(fin.count(), fermee && !retourSession ? 1 : 0);
        if (modifier) {
            QCOMPARE(dialogues_.messages.first().titre, u"Enregistrer"_qs);
            QCOMPARE(dialogues_.messages.first().texte, u"Voulez-vous enregistrer ?"_qs);
            QCOMPARE(dialogues_.messages.first().boutons, Boutons::OuiNonAnnuler);
        }
        if (!chemin.isEmpty()) {
            QVERIFY(QFileInfo::exists(chemin));
            QCOMPARE(QFileInfo(dialogues_.nomsProposes.first()).fileName(), u"SansNom.b2i"_qs);
            QCOMPARE(dialogues_.titresFichiers.first(), u"Enregistrer un fichier"_qs);
        }
    }

    void quitterEnregistreLesReglages()
    {
        const QString chemin = fichierEssai();
        ouvrir(chemin);
        QSignalSpy fin(fenetre_.get(), &frmSaisie::quitter);
        controle<QPushButton>("cmdMenu_12")->click();
        QCOMPARE(fin.count(), 1);
        QCOMPARE(QSettings(u"Tessera"_qs, u"Tessera"_qs).value(u"Options/NomFichier"_qs).toString(), chemin);
    }

    void pressePapierAuDepart()
    {
        ouvrir();
        QGuiApplication::clipboard()->setText(u"DUPONT;Élodie;05/03/2015"_qs);
        dialogues_.vider();
        dialogues_.reponses.enqueue(Reponse::Non);
        QVERIFY(fenetre_->close());
        QCOMPARE(dialogues_.dernier().texte, u"Souhaitez-vous conserver le contenu du Presse-papier ?"_qs);
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    }
};

TESSERA_TEST_MAIN(TestFrmSaisieProf)
#include "test_frmsaisieprof.moc"
