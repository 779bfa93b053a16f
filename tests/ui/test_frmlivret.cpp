// « Livret / Elève » : l'élève choisi, le passage d'élève en élève dans la
// classe, les signatures (double-clic, frappe, Annuler, Valider), les logos,
// l'impression d'une page ou de toute la classe, le PDF, la session élève.

#include "controles.h"
#include "dialoguesscriptes.h"
#include "environnement.h"
#include "model/documentouvert.h"
#include "pagesessai.h"
#include "views/frmlivret.h"

#include <QFile>
#include <QImage>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

class TestFrmLivret : public QObject
{
    Q_OBJECT

    DocumentOuvert document_;
    const Compet &c_ = document_.c();
    EtatImpression e_;
    DialoguesScriptes dialogues_;
    std::unique_ptr<frmLivret> fenetre_;
    QTemporaryDir dossier_;
    int eleve_ = 1;

    // 6A : fiches 1, 2, 5 (et d'autres) ; 5B : fiches 3 et 4.
    frmLivret &ouvrir(int eleve, bool sessionEleve = false, int eleves = 4)
    {
        Compet c;
        ReferentielPages(c);
        ClasseEssai(c, eleves);
        c.SessionEleve = sessionEleve;
        fenetre_.reset();
        document_.remplacerTout(std::move(c));
        eleve_ = eleve;
        dialogues_.vider();
        return rouvrir();
    }
    frmLivret &rouvrir()
    {
        fenetre_ = std::make_unique<frmLivret>(document_, u"6A"_qs, eleve_, dialogues_, e_);
        fenetre_->resize(1000, 700);
        fenetre_->show();
        if (!QTest::qWaitForWindowExposed(fenetre_.get()))
            qWarning("fenêtre non montrée");
        QCoreApplication::processEvents();
        return *fenetre_;
    }
    template <class T>
    T *controle(const char *nom)
    {
        return Controle<T>(fenetre_.get(), nom);
    }
    QString nomAffiche() const
    {
        for (const QString &t : fenetre_->pageAffichee().textes())
            if (t.startsWith(u"Nom de l'élève : "_qs))
                return t.mid(17);
        return QString();
    }
    void cliquer(const char *nom) { controle<QPushButton>(nom)->click(); }

private slots:
    void init()
    {
        e_ = EtatImpression();
        ImprimanteEssai(e_, true);
    }
    void cleanup() { fenetre_.reset(); }

    void ouverture()
    {
        ouvrir(5);
        QCOMPARE(fenetre_->windowTitle(), u"Livret / Elève"_qs);
        QCOMPARE(nomAffiche(), u"NOM_3"_qs);
        QCOMPARE(controle<QLabel>("lblCptEleve")->text(), u"___5/___6"_qs);
        QCOMPARE(frmLivret::TexteCompteur(3, 25), u"___3/__25"_qs);
        QVERIFY(controle<QPushButton>("cmdImprimer")->isEnabled());
        // Fiche 0 : la première ; au-delà du fichier : la dernière.
        ouvrir(0);
        QCOMPARE(fenetre_->eleveAffiche(), 1);
        ouvrir(99);
        QCOMPARE(fenetre_->eleveAffiche(), 6);
    }

    // Sur un écran étroit (1280 pixels à 200 %), la bande de commandes passe
    // à la ligne : aucun bouton ne sort de la fenêtre, aucune étiquette n'est
    // séparée de sa liste.
    void bandeDansLaFenetre_data()
    {
        QTest::addColumn<int>("largeur");
        QTest::newRow("1000") << 1000;
        QTest::newRow("640") << 640;
        // « Police : » juste au bord : l'étiquette passe à la ligne avec sa liste.
        QTest::newRow("350") << 350;
    }
    void bandeDansLaFenetre()
    {
        QFETCH(int, largeur);
        ouvrir(1);
        fenetre_->setWindowState(Qt::WindowNoState);
        fenetre_->resize(largeur, 600);
        QCoreApplication::processEvents();
        QTRY_COMPARE(fenetre_->width(), largeur);
        auto *bande = controle<QFrame>("picMenuLivret");
        const auto boutons = bande->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        int visibles = 0;
        for (const QWidget *w : boutons) {
            if (!w->isVisible())
                continue;
            ++visibles;
            QVERIFY2(bande->rect().contains(w->geometry()),
                     qPrintable(w->objectName() + u" hors de la bande"_qs));
            // Une étiquette à la hauteur de ce qu'elle nomme.
            if (auto *etiquette = qobject_cast<const QLabel *>(w); etiquette && etiquette->buddy())
                QVERIFY2(qAbs(w->geometry().center().y() - etiquette->buddy()->geometry().center().y()) <= 1,
                         qPrintable(w->objectName()));
        }
        QVERIFY(visibles >= 14);
        QVERIFY(bande->geometry().bottom() < controle<QWidget>("picFond")->geometry().top());
    }

    void navigationDansLaClasse()
    {
        ouvrir(1);
        QVERIFY(!controle<QPushButton>("cmdPrecedente")->isEnabled());
        QVERIFY(!controle<QPushButton>("cmdDebut")->isEnabled());
        cliquer("cmdSuivante");
        QCOMPARE(fenetre_->eleveAffiche(), 2);
        cliquer("cmdSuivante");  // saute les deux fiches de 5B
        QCOMPARE(fenetre_->eleveAffiche(), 5);
        QCOMPARE(nomAffiche(), u"NOM_3"_qs);
        cliquer("cmdFin");
        QCOMPARE(fenetre_->eleveAffiche(), 6);
        // Le dernier de la classe : plus rien devant.
        QVERIFY(!controle<QPushButton>("cmdSuivante")->isEnabled());
        QVERIFY(!controle<QPushButton>("cmdFin")->isEnabled());
        QVERIFY(controle<QPushButton>("cmdPrecedente")->isEnabled());
        cliquer("cmdPrecedente");
        QCOMPARE(fenetre_->eleveAffiche(), 5);
        cliquer("cmdDebut");
        QCOMPARE(fenetre_->eleveAffiche(), 1);
        QCOMPARE(controle<QLabel>("lblCptEleve")->text(), u"___1/___6"_qs);
    }

    // Le dernier de sa classe éteint les boutons d'avance, même suivi d'autres classes.
    void dernierDeSaClasse()
    {
        ouvrir(2, false, 2);  // 6A : 1, 2 ; 5B : 3, 4
        QVERIFY(!controle<QPushButton>("cmdSuivante")->isEnabled());
        QVERIFY(!controle<QPushButton>("cmdAV")->isEnabled());
    }

    void signatures()
    {
        ouvrir(1);
        QWidget *zone = controle<QWidget>("picImp");
        const double echelle = fenetre_->echelle();
        const double ys = fenetre_->miseEnPage().hautSignatures();
        // Au-dessus de la règle : rien.
        QTest::mouseDClick(zone, Qt::LeftButton, {}, QPoint(20, int((ys - 300) * echelle)));
        QVERIFY(!fenetre_->signaturesOuvertes());
        QTest::mouseDClick(zone, Qt::LeftButton, {}, QPoint(20, int((ys + 200) * echelle)));
        QVERIFY(fenetre_->signaturesOuvertes());
        auto *nom = controle<QLineEdit>("txtNomProf");
        QVERIFY(nom->hasFocus());
        QVERIFY(!document_.modifie());
        QTest::keyClicks(nom, u"Mme Roux"_qs);
        // Ce qui est tapé n'atteint le document qu'à la validation.
        QVERIFY(c_.NomProf.isEmpty());
        QVERIFY(!document_.modifie());
        QTest::keyClick(nom, Qt::Key_Return);
        QVERIFY(controle<QLineEdit>("txtDisciplineProf")->hasFocus());
        QTest::keyClicks(controle<QLineEdit>("txtDisciplineProf"), u"Tech; nologie"_qs);
        cliquer("cmdAnnulerProf");
        QVERIFY(!fenetre_->signaturesOuvertes());
        QVERIFY(c_.NomProf.isEmpty());
        QVERIFY(c_.DisciplineProf.isEmpty());
        QVERIFY(!document_.modifie());
        QVERIFY(fenetre_->pageAffichee().textes().contains(u"Professeur : "_qs + QString(30, u'.')));
        // Par le bouton, au clavier, puis validé : un seul pas de l'historique.
        cliquer("cmdSignatures");
        QTest::keyClicks(controle<QLineEdit>("txtNomProf"), u"M. Durand"_qs);
        QTest::keyClicks(controle<QLineEdit>("txtDisciplineProf"), u"Tech; nologie"_qs);
        cliquer("cmdValiderProf");
        QCOMPARE(c_.NomProf, u"M. Durand"_qs);
        QCOMPARE(c_.DisciplineProf, u"Tech, nologie"_qs);  // un « ; » décalerait les champs du fichier
        QVERIFY(document_.modifie());
        QCOMPARE(document_.historique().nbPas(), 1);
        QVERIFY(fenetre_->pageAffichee().textes().contains(u"Professeur : M. Durand"_qs));
        // Annulé par l'historique du document, comme toute modification.
        document_.annuler();
        QVERIFY(c_.NomProf.isEmpty());
        QVERIFY(!document_.modifie());
    }

    void sessionEleve()
    {
        ouvrir(2, true);
        for (const char *nom : {"cmdDebut", "cmdPrecedente", "cmdSuivante", "cmdFin", "cmbPolices", "cmdImage",
                                "cmdSignatures"})
            QVERIFY2(!controle<QWidget>(nom)->isEnabled(), nom);
        QWidget *zone = controle<QWidget>("picImp");
        QTest::mouseDClick(zone, Qt::LeftButton, {}, QPoint(20, zone->height() - 3));
        QVERIFY(!fenetre_->signaturesOuvertes());
        // L'élève n'imprime que son livret.
        QCOMPARE(fenetre_->listeClasse(), QList<int>{2});
    }

    // Les pages sont les élèves de la classe dans l'ordre : la page courante
    // est le rang du livret affiché (NOM_2, page 2), « De 3 A 3 » le troisième
    // élève ; le pied de chaque page dit ce même rang.
    void impression_data()
    {
        QTest::addColumn<int>("debut");
        QTest::addColumn<int>("fin");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QStringList>("noms");
        QTest::addColumn<int>("courantApres");
        QTest::newRow("page affichée") << 0 << 0 << 1 << QStringList{u"NOM_2"_qs} << 2;
        QTest::newRow("plage d'une page") << 3 << 3 << 2 << QStringList{u"NOM_3"_qs, u"NOM_3"_qs} << 5;
        QTest::newRow("première page") << 1 << 1 << 1 << QStringList{u"NOM_1"_qs} << 1;
        QTest::newRow("toute la classe")
            << 1 << 4 << 1 << QStringList{u"NOM_1"_qs, u"NOM_2"_qs, u"NOM_3"_qs, u"NOM_4"_qs} << 6;
        QTest::newRow("pages 2 à 3, deux copies")
            << 2 << 3 << 2 << QStringList{u"NOM_2"_qs, u"NOM_3"_qs, u"NOM_2"_qs, u"NOM_3"_qs} << 5;
    }
    void impression()
    {
        QFETCH(int, debut);
        QFETCH(int, fin);
        QFETCH(int, copies);
        QFETCH(QStringList, noms);
        QFETCH(int, courantApres);
        ouvrir(2);
        QStringList imprimes;
        QStringList pieds;
        int pagesVues = 0;
        int courantVu = 0;
        fenetre_->fixerBoiteImpression([&](EtatImpression &e, frmImp::Sortie s) -> bool {
            pagesVues = e.NbPages;
            courantVu = e.PageCourante;
            return ChoixImpression(debut, fin, copies)(e, s);
        });
        fenetre_->fixerImprimeur([&](const EtatImpression &, const TravailImpression &t) {
            for (int p : t.ordre) {
                QString nom;
                QString pied;
                for (const QString &texte : t.fabrique(p).textes()) {
                    if (texte.startsWith(u"Nom de l'élève : "_qs))
                        nom = texte.mid(17);
                    if (texte.startsWith(u"Livret - Page "_qs))
                        pied = texte;
                }
                imprimes << nom;
                pieds << pied;
            }
            return CompteRendu{};
        });
        cliquer("cmdImprimer");
        // La boîte voit une page par élève de la classe, et le livret affiché à son rang.
        QCOMPARE(pagesVues, 4);
        QCOMPARE(courantVu, 2);
        QCOMPARE(imprimes, noms);
        // NOM_k est le k-ième élève de la classe : « Livret - Page k ».
        QStringList attendus;
        for (const QString &nom : noms)
            attendus << u"Livret - Page "_qs + nom.mid(4);
        QCOMPARE(pieds, attendus);
        QCOMPARE(fenetre_->eleveAffiche(), courantApres);
    }

    void pdfDeLaClasse()
    {
        e_ = EtatImpression();
        ImprimanteEssai(e_, false);
        ouvrir(1, false, 5);
        QVERIFY(!controle<QPushButton>("cmdImprimer")->isEnabled());
        fenetre_->fixerBoiteImpression(ChoixImpression(1, 5, 1));
        const QString chemin = dossier_.filePath(u"livrets.pdf"_qs);
        dialogues_.fichiers.enqueue(chemin);
        cliquer("cmdPdf");
        QCOMPARE(dialogues_.nomsProposes, QList<QString>{u"Livrets 6A.pdf"_qs});
        QCOMPARE(PagesDuPdf(chemin), 5);
        // Sans imprimante, le papier de la langue : A4 en France, en paysage.
        if (QLocale().measurementSystem() != QLocale::ImperialUSSystem)
            QVERIFY(EstA4(PapierDuPdf(chemin), true));
    }

    // Un logo : posé, son image choisie, dessiné comme sur papier, gardé pour la session.
    void logos()
    {
        ouvrir(1);
        const QString image = dossier_.filePath(u"logo.png"_qs);
        QImage dessin(40, 20, QImage::Format_RGB32);
        dessin.fill(Qt::blue);
        QVERIFY(dessin.save(image));
        cliquer("cmdImage");
        auto *logo = controle<QWidget>("imgLogoEtab_1");
        QVERIFY(logo->isVisible());
        QVERIFY(logo->hasFocus());
        // Annulé : rien.
        QTest::keyClick(logo, Qt::Key_Return);
        QVERIFY(e_.Logos.constFirst().chemin.isEmpty());
        dialogues_.ouvertures.enqueue({image, 0});
        QTest::mouseDClick(logo, Qt::LeftButton);
        QCOMPARE(dialogues_.titresFichiers.constLast(), u"Charger une image"_qs);
        QCOMPARE(dialogues_.filtresProposes.constLast(), Dialogues::FiltresImages());
        QCOMPARE(e_.Logos.constFirst().chemin, image);
        QCOMPARE(e_.Logos.constFirst().rect.width(), 600.0);  // 40 pixels à 15 twips
        const QPointF avant = e_.Logos.constFirst().rect.topLeft();
        QTest::keyClick(logo, Qt::Key_Right);
        QVERIFY(e_.Logos.constFirst().rect.left() > avant.x());
        bool dessine = false;
        for (const Operation &o : fenetre_->pageAffichee().operations)
            dessine = dessine || (o.genre == Operation::Image && o.texte == image);
        QVERIFY(dessine);
        // Fenêtre fermée puis rouverte : le logo est toujours là.
        rouvrir();
        QVERIFY(controle<QWidget>("imgLogoEtab_1")->isVisible());
        QTest::keyClick(controle<QWidget>("imgLogoEtab_1"), Qt::Key_Delete);
        QVERIFY(e_.Logos.constFirst().chemin.isEmpty());
        for (const Operation &o : fenetre_->pageAffichee().operations)
            QVERIFY(o.genre != Operation::Image);
    }

    void imageIllisible()
    {
        ouvrir(1);
        const QString faux = dossier_.filePath(u"faux.png"_qs);
        QFile f(faux);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("pas une image");
        f.close();
        cliquer("cmdImage");
        dialogues_.ouvertures.enqueue({faux, 0});
        QTest::keyClick(controle<QWidget>("imgLogoEtab_1"), Qt::Key_Return);
        QVERIFY(e_.Logos.constFirst().chemin.isEmpty());
        QVERIFY(dialogues_.dernier().texte.contains(u"ne peut pas être lue"_qs));
    }
};

TESSERA_TEST_MAIN(TestFrmLivret)
#include "test_frmlivret.moc"
