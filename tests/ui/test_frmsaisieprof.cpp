/*
 * Tests the teacher's entry window, frmSaisieProf, through the BancProf fixture it inherits. Each
 * test opens the window on the demonstration classes or on a test file, then drives the grid, the
 * header fields, the menu buttons and closing. It checks the in-memory document through c_, the
 * grid model, and what the scripted dialogues recorded. Replies and file paths are queued in
 * dialogues_ before the action that asks for them, because the window consumes them in order. The
 * dialogues also keep every message, file-box title, proposed folder and proposed name. cleanup
 * destroys the window after each test, so every ouvrir starts from a fresh window.
 */
#include "bancprof.h"
#include "dialoguesscriptes.h"
#include "environnement.h"
#include "model/compet.h"
#include "model/dates.h"
#include "model/document.h"
#include "model/fichierglobal.h"
#include "model/reglages.h"
#include "workspace/frmsaisieprof.h"
#include "workspace/grille.h"
#include "workspace/modelegrille.h"

#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include <memory>

namespace {

// Deux classes de 60 élèves : la grille défile dans les deux sens.
Compet DocumentLong()
{
    Compet c;
    c.FichierCompet = u"RudoZ2u.txt"_qs;
    // 52 competences and 120 pupils: pupils 1 to 60 are in 6A and 61 to 120 in 6B, so k = 61 gives
    // NOM61, the first row once the second class is chosen. That makes the grid taller and wider
    // than the window in both directions.
    c.NbCompet = 52;
    Tableau1<Eleve> eleves;
    for (int k = 1; k <= 120; ++k)
        eleves.ajouter(NouvelEleve(k <= 60 ? u"6A"_qs : u"6B"_qs, u"NOM%1"_qs.arg(k), u"Prénom"_qs, QString()));
    // The list is handed over by move, so eleves must not be read after this call.
    RemplacerEleves(c, std::move(eleves));
    return c;
}

// The two ways a header field's input can end: pressing Enter, or moving the focus to another
// field. enTete runs every row through one of them.
enum Validation { ParEntree, ParPerteDuFocus };

// Textes entiers des questions de validation.
const QString QuestionValiderNiveau =
    u"Le fait de valider le B2I niveau 1 valide l'ensemble des compétences du B2I de niveau 1.\r\n"
    "Le fait de valider le B2I niveau 2, valide l'ensemble des compétences du B2I de niveau 1 et de niveau 2."_qs;
// Compared in full, \r\n breaks included, with the last message after a click on a teacher column
// header; any change of wording fails the header rows of validations.
const QString QuestionValiderClasse =
    u"En cliquant ici, vous modifiez les validations des élèves affichés pour la compétence choisie ! "
    "Confirmez par Oui ou Non ! \r\n\r\n"
    "Le fait de valider le B2I niveau 1, valide l'ensemble des compétences du B2I niveau 1.\r\n"
    "Le fait de valider le B2I niveau 2, valide l'ensemble des compétences du B2I niveau 1 et niveau 2."_qs;
// Asked when a header click removes validations instead of granting them; enTeteDeuxFois checks
// only its opening words.
const QString QuestionRetirerClasse =
    u"En cliquant ici, vous supprimez les validations de la compétence pour tous les élèves affichés ! "
    "Confirmez par Oui ou Non ! \r\n\r\n"
    "Le fait d'invalider le B2I niveau 1, invalide l'ensemble des compétences du B2I niveau 1.\r\n"
    "Le fait d'invalider le B2I niveau 2, invalide l'ensemble des compétences du B2I niveau 2."_qs;

// Le dossier Documents du dossier personnel des tests, le temps d'un test.
struct DossierDocuments
{
    // Resolved from QDir::home() when the object is built, so it follows whatever home folder the
    // test environment sets.
    QString chemin = QDir::home().filePath(u"Documents"_qs);
    // Creates the folder only when the row asks for one; mkpath also creates missing parents and
    // succeeds if the folder already exists.
    explicit DossierDocuments(bool present)
    {
        if (present)
            QDir().mkpath(chemin);
    }
    // Removes the folder and everything in it when the object goes out of scope, whether or not
    // the constructor created it. The next row then starts from the state its own flag asks for.
    ~DossierDocuments() { QDir(chemin).removeRecursively(); }
};

} // namespace

// Registers the enum with the meta-type system, which QTest::addColumn and QFETCH need for a
// custom column type.
Q_DECLARE_METATYPE(Validation)

class TestFrmSaisieProf : public QObject, public BancProf
{
    Q_OBJECT

    // Comme une vraie boîte de message : une autre fenêtre prend le focus le
    // temps du message, puis le rend. Selon la version de Qt et la plateforme,
    // le champ ainsi quitté annonce aussi la fin de sa saisie.
    void volerLeFocusPendantLesMessages()
    {
        // The hook stored in dialogues_.pendantMessage runs while a scripted message is shown. It
        // reproduces the focus round trip of a real modal box, so enTete can check that one
        // refused entry still gives exactly one message.
        dialogues_.pendantMessage = [this] {
            // Taken before the box steals the focus, and held in a QPointer so the emit below is
            // skipped if the field is destroyed while events are processed.
            QPointer<QLineEdit> quitte = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QWidget boite;
            auto *bouton = new QPushButton(u"OK"_qs, &boite);
            boite.show();
            boite.activateWindow();
            // The OK button takes the focus only if the box really became active; on a platform
            // that never activates it, the focus stays where it was.
            if (QTest::qWaitForWindowActive(&boite))
                bouton->setFocus();
            // Emitted by hand because only some Qt versions and platforms send editingFinished
            // when the focus leaves this way. Every run then sees the second notification the
            // window has to ignore.
            if (quitte)
                emit quitte->editingFinished();
            QCoreApplication::processEvents();
            boite.hide();
            // Gives the activation back to the test window. A failure only warns, since later QTRY
            // checks on the focus report the real problem.
            fenetre_->activateWindow();
            if (!QTest::qWaitForWindowActive(fenetre_.get()))
                qWarning("fenêtre non rendue active");
            QCoreApplication::processEvents();
        };
    }

    // Tous les contrôles visibles de la fenêtre, hors des fenêtres surgissantes.
    QList<QWidget *> controlesVisibles() const
    {
        QList<QWidget *> visibles;
        // Popups are children of the window but have their own top-level window(), so this test
        // keeps them out and petitsEcrans measures only controls laid out in the window itself.
        for (QWidget *w : fenetre_->findChildren<QWidget *>())
            if (w->isVisible() && w->window() == fenetre_.get())
                visibles << w;
        return visibles;
    }

    // Compétences validées de l'élève i, « 1-21,22 ».
    QString valides(int i) const
    {
        QStringList liste;
        // Walks competences 1 to 52 and joins the validated numbers with commas. For example,
        // competences 1 and 22 validated give "1,22", and no validation gives an empty string.
        for (int j = 1; j <= 52; ++j)
            if (EstOui(c_.Eleves[i].Maitrise[j]))
                liste << QString::number(j);
        return liste.join(u',');
    }

private slots:
    // Cleared once before any test, because closing the window asks about a non-empty clipboard
    // (see pressePapierAuDepart). Without it, that extra question would upset the message counts
    // in other tests.
    void initTestCase() { QGuiApplication::clipboard()->clear(); }
    // Destroys the window after every test, including a failed one, so no window or pending
    // dialogue carries over into the next test.
    void cleanup() { fenetre_.reset(); }

    void chargementDemonstration()
    {
        // With no path, the window loads the built-in demonstration: three classes, the first one
        // shown with three rows.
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
        QVERIFY(!document_.modifie());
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

    // The test file holds two classes. Grid columns come in pairs: the even model column is the
    // pupil's check and the odd one the teacher's "Maît." for the same competence.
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
        // The pupil's check cell displays its stored short date rather than a tick, while
        // RoleCoche gives its checked state.
        QCOMPARE(m->index(0, 0).data().toString(), u"05/10/26"_qs);
        QCOMPARE(m->index(0, 1).data(ModeleGrille::RoleCoche).toBool(), false);
        QCOMPARE(m->index(1, 0).data().toString(), QString());
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), u"Maît.\n1"_qs);
        QVERIFY(m->headerData(0, Qt::Horizontal).toString().startsWith(u"Je sais désigner"_qs));
        QCOMPARE(c_.Eleves[1].NbAcquis, 1);
    }

    // A missing file gives a critical message naming it, detaches the document (NomFichier empty)
    // and leaves the three demonstration classes in place.
    void fichierIllisible()
    {
        ouvrir(QDir(dossier_.path()).filePath(u"disparu.b2i"_qs));
        QVERIFY(dialogues_.messages.size() >= 1);
        QCOMPARE(dialogues_.messages.first().icone, Icone::Critique);
        QVERIFY(dialogues_.messages.first().texte.contains(u"disparu.b2i"_qs));
        QVERIFY(c_.NomFichier.isEmpty());
        QCOMPARE(controle<QComboBox>("cmbClasse")->count(), 3);
    }

    // The model counts rows and columns without the header row and the name column, so the +1 on
    // each side compares with the visible counts. That is 3 pupil rows plus the header, and one
    // column plus the names for a domain with no competence.
    void formeDeLaGrille()
    {
        // Référentiel vide : un domaine sans compétence, 2 colonnes. Le fichier
        // global vide, lui, est refusé : on reste sur les classes de démonstration,
        // sans fichier attaché.
        const QString chemin = QDir(dossier_.path()).filePath(u"vide.b2i"_qs);
        {
            // Scoped so the QFile is closed and flushed before charger reads the global file.
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("vide.txt\r\n");
        }
        QFile ref(QDir(dossier_.path()).filePath(u"vide.txt"_qs));
        QVERIFY(ref.open(QIODevice::WriteOnly));
        // A reference holding a single line that yields no competence, which gives the empty
        // domain checked below.
        ref.write("' rien\r\n");
        ref.close();
        Compet c;
        c.RepProgramme = dossier_.path();
        c.FichierCompet = u"vide.txt"_qs;
        c.NomFichier = chemin;
        // The old window is destroyed before the document it refers to is replaced, the same order
        // ouvrir uses.
        fenetre_.reset();
        document_.remplacerTout(std::move(c));
        dialogues_.vider();
        fenetre_ = std::make_unique<frmSaisieProf>(document_, dialogues_);
        fenetre_->charger();
        QVERIFY(dialogues_.dernier().texte.contains(u"aucune ligne d'élève"_qs));
        QVERIFY(c_.NomFichier.isEmpty());
        QAbstractItemModel *m = fenetre_->grille()->model();
        QCOMPARE(m->rowCount() + 1, 4);
        QCOMPARE(m->columnCount() + 1, 2);
        QVERIFY(!m->index(0, 0).data(ModeleGrille::RoleCoche).isValid());
        QCOMPARE(controle<QLabel>("lblNbCompV")->text(), u"0 / 0"_qs);
    }

    // colonne is 1-based, as cliquer and cliquerEnTete take it. Column 2k is the teacher's column
    // for competence k and 2k - 1 the pupil's. For example, colonne 4 is the "Maît." of competence
    // 2, and colonne 1 or 3 is a pupil column, where a teacher's click changes nothing.
    void validations_data()
    {
        QTest::addColumn<QString>("domaine");   // vide : le premier
        QTest::addColumn<bool>("enTete");
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QList<Reponse>>("reponses");  // une par clic
        QTest::addColumn<QString>("question");  // la dernière question posée, vide : aucune
        QTest::addColumn<QString>("dupont");    // validations de DUPONT après
        QTest::addColumn<QString>("petit");     // validations de PETIT après
        QTest::addColumn<bool>("modifie");

        // Single-reply lists for rows that click once and answer the one question asked.
        const QList<Reponse> oui{Reponse::Oui}, non{Reponse::Non};
        const QString niveau1 = u"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22"_qs;
        QTest::newRow("case simple") << QString() << false << 2 << QList<Reponse>{} << QString() << u"1"_qs
                                     << QString() << true;
        QTest::newRow("colonne de compétence") << QString() << false << 1 << QList<Reponse>{} << QString()
                                               << QString() << QString() << false;
        // In the level-1 validation domain, one click on column 2 validates the whole of level 1,
        // competences 1 to 22, after the question.
        QTest::newRow("niveau 1, oui") << u"N1 - Validation du niveau 1"_qs << false << 2 << oui
                                       << QuestionValiderNiveau << niveau1 << QString() << true;
        QTest::newRow("niveau 1, non") << u"N1 - Validation du niveau 1"_qs << false << 2 << non
                                       << QuestionValiderNiveau << QString() << QString() << false;
        QTest::newRow("en-tête, oui") << QString() << true << 4 << oui << QuestionValiderClasse << u"2"_qs
                                      << u"2"_qs << true;
        QTest::newRow("en-tête, non") << QString() << true << 4 << non << QuestionValiderClasse << QString()
                                      << QString() << false;
        QTest::newRow("en-tête de compétence") << QString() << true << 3 << QList<Reponse>{} << QString()
                                               << QString() << QString() << false;
        // Le niveau 2 validé pour la classe puis retiré : seules 23 à 52 partent.
        QTest::newRow("en-tête du niveau 2, oui puis retrait")
            << u"N2 - Validation du niveau 2"_qs << true << 2 << QList<Reponse>{Reponse::Oui, Reponse::Oui}
            << QuestionRetirerClasse << niveau1 << niveau1 << true;
    }

    // Pupils 1, 3 and 4 are DUPONT, MARTIN and PETIT of the first class, and pupil 2 is in the
    // other class; the checks below rely on that order from the test file.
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
        // At least one click even when no reply is queued, and otherwise one click per reply. The
        // last row therefore clicks twice, and the "case simple" row clicks once with no question.
        for (qsizetype clic = 0; clic < qMax(qsizetype(1), reponses.size()); ++clic) {
            if (enTete)
                cliquerEnTete(colonne);
            else
                cliquer(1, colonne);
        }
        QFETCH(QString, question);
        if (question.isEmpty()) {
            QVERIFY(dialogues_.messages.isEmpty());
        } else {
            // Each click that needs confirmation asks exactly once, so the message count equals
            // the number of replies consumed.
            QCOMPARE(dialogues_.messages.size(), reponses.size());
            QCOMPARE(dialogues_.dernier().texte, question);
            QCOMPARE(dialogues_.dernier().titre, u"Tessera"_qs);
            QCOMPARE(dialogues_.dernier().boutons, Boutons::OuiNon);
            QCOMPARE(dialogues_.dernier().icone, Icone::Avertissement);
        }
        QTEST(valides(1), "dupont");
        QTEST(valides(4), "petit");
        if (enTete)
            QCOMPARE(valides(3), valides(4));  // MARTIN, de la même classe
        QCOMPARE(valides(2), QString());  // l'élève de l'autre classe
        QTEST(document_.modifie(), "modifie");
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

    // Pupil 3 already holds competence 1. The first header click must validate the other two
    // without counting pupil 3 twice, so NbMaitrise stays 1; the second click, with the next
    // queued yes, removes all three.
    void enTeteDeuxFois()
    {
        ouvrir(fichierEssai());
        preparer()->Eleves[3].Maitrise.poser(1, Oui);  // classe en partie validée
        dialogues_.vider();
        dialogues_.reponses << Reponse::Oui << Reponse::Oui;
        cliquerEnTete(2);
        // Each pupil contributes "1" when competence 1 is validated, so "111" means all three hold
        // it.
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

    // Both keys must toggle the current teacher cell the same way.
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
        // Model row 2 is PETIT, pupil 4, and model column 3 is the "Maît." of competence 2, so one
        // key press validates "2" and a second removes it.
        g->setCurrentIndex(g->model()->index(2, 3));
        QTest::keyClick(g, Qt::Key(touche));
        QCOMPARE(valides(4), u"2"_qs);
        QTest::keyClick(g, Qt::Key(touche));
        QCOMPARE(valides(4), QString());
    }

    // A double-click arrives as a click followed by a double-click event, and the grid treats each
    // as a toggle. DUPONT's first cell goes on then off, yet the document is still marked
    // modified.
    void doubleClic()
    {
        // Un double-clic vaut un clic de plus : la case bascule deux fois.
        ouvrir(fichierEssai());
        GrilleCompetences *g = fenetre_->grille();
        QSignalSpy clics(g, &GrilleCompetences::cliqueCellule);
        // Double-clic réel : il passe par la fenêtre, qui reconnaît le second clic.
        auto doubleCliquer = [this](QWidget *cible, QPoint point) {
            // Events are sent to the QWindow, not the widget, so Qt's own double-click detection
            // runs; mapTo converts the point from the target viewport into window coordinates.
            QWindow *fenetre = fenetre_->windowHandle();
            const QPoint p = cible->mapTo(fenetre_.get(), point);
            QTest::mouseClick(fenetre, Qt::LeftButton, {}, p);
            QTest::mouseDClick(fenetre, Qt::LeftButton, {}, p);
        };
        const QRect r = g->visualRect(g->model()->index(0, 1));
        doubleCliquer(g->viewport(), r.center());
        QCOMPARE(clics.count(), 2);
        QCOMPARE(valides(1), QString());
        QVERIFY(document_.modifie());
        // Sur la colonne des noms, rien ne change.
        const int pas = document_.historique().nbPas();
        doubleCliquer(g->verticalHeader()->viewport(), QPoint(10, 5));
        QCOMPARE(valides(1), QString());
        QCOMPARE(document_.historique().nbPas(), pas);
    }

    void dimensions()
    {
        ouvrir(fichierEssai());
        GrilleCompetences *g = fenetre_->grille();
        // The unit is round(2.3 × 22) = round(50.6) = 51 pixels, the width of each "Maît." column.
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
            // Competence columns share 80 % of the grid width minus the "Maît." columns, with a
            // floor of 2u. For example, a width of 1000 with n = 4 gives (800 − 204) / 4 = 149,
            // while a width of 400 gives 29, which the floor raises to 102.
            const int attendu = qMax(2 * u, int((0.8 * w - n * u) / n));
            QCOMPARE(g->horizontalHeader()->sectionSize(0), attendu);
            QCOMPARE(g->verticalHeader()->sectionSize(0), 22 + 2);
        }
        // Ligne 0 : 3,5 fois la hauteur des trois lignes de consignes.
        const int ligne = QFontMetrics(g->horizontalHeader()->font()).lineSpacing();
        // Only a lower bound of three times three lines is checked, which leaves room for font and
        // style rounding.
        QVERIFY(g->horizontalHeader()->height() >= 3 * 3 * ligne);
    }

    // The rows show how a date sets the school year. 30/08/2003 falls in 2002/2003, while
    // 31/08/2027 and 01/09/2003 start 2027/2028 and 2003/2004. A two-digit year such as 27 reads
    // as 2027. A value equal to the stored one but written differently leaves the document
    // unmodified.
    void enTete_data()
    {
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<Validation>("validation");
        QTest::addColumn<QString>("date");     // date affichée et gardée ensuite ; « aujourd'hui »
        QTest::addColumn<QString>("annee");    // année scolaire affichée et gardée ensuite
        QTest::addColumn<QString>("message");  // vide : aucun
        QTest::addColumn<bool>("modifie");

        const QString date = u"15/01/2027"_qs, annee = u"2026/2027"_qs;
        const QString dateRefusee = u"n'est pas une date possible : tapez la date de saisie sous la forme "
                                    "jj/mm/aaaa, par exemple 05/03/2026. La date précédente est remise."_qs;
        const QString anneeRefusee = u"n'est pas une année scolaire : tapez l'année de début puis celle de fin, "
                                     "qui la suit d'un an, par exemple 2026/2027. L'année scolaire précédente "
                                     "est remise."_qs;
        const QString txtDate = u"txtDate"_qs, txtAnnee = u"txtAnneeScolaire"_qs;
        QTest::newRow("date j/m/aaaa, Entrée") << txtDate << u"5/3/1990"_qs << ParEntree << u"05/03/1990"_qs
                                               << u"1989/1990"_qs << QString() << true;
        QTest::newRow("date du 31 août, perte du focus") << txtDate << u"31.8.27"_qs << ParPerteDuFocus
                                                         << u"31/08/2027"_qs << u"2027/2028"_qs << QString()
                                                         << true;
        QTest::newRow("30 août 2003") << txtDate << u"30/08/2003"_qs << ParEntree << u"30/08/2003"_qs
                                      << u"2002/2003"_qs << QString() << true;
        QTest::newRow("1er septembre 2003") << txtDate << u"01/09/2003"_qs << ParEntree << u"01/09/2003"_qs
                                            << u"2003/2004"_qs << QString() << true;
        QTest::newRow("même date autrement écrite") << txtDate << u"15-1-27"_qs << ParEntree << date << annee
                                                    << QString() << false;
        QTest::newRow("date impossible, Entrée") << txtDate << u"32/13/2026"_qs << ParEntree << date << annee
                                                 << u"« 32/13/2026 » "_qs + dateRefusee << false;
        QTest::newRow("texte, perte du focus") << txtDate << u"abc"_qs << ParPerteDuFocus << date << annee
                                               << u"« abc » "_qs + dateRefusee << false;
        // A refused entry is quoted with its first 40 characters followed by an ellipsis, so 60
        // nines show as 40.
        QTest::newRow("très long texte, cité en bref")
            << txtDate << QString(60, u'9') << ParEntree << date << annee
            << u"« "_qs + QString(40, u'9') + u"… » "_qs + dateRefusee << false;
        // An emptied date becomes today's date, and the school year follows from it; the
        // placeholder is resolved in enTete.
        QTest::newRow("date vide, perte du focus") << txtDate << QString() << ParPerteDuFocus
                                                   << u"aujourd'hui"_qs << QString() << QString() << true;
        QTest::newRow("année 2002-2003, Entrée") << txtAnnee << u"2002-2003"_qs << ParEntree << date
                                                 << u"2002/2003"_qs << QString() << true;
        QTest::newRow("année 2002/03, perte du focus") << txtAnnee << u"2002/03"_qs << ParPerteDuFocus << date
                                                       << u"2002/2003"_qs << QString() << true;
        QTest::newRow("même année autrement écrite") << txtAnnee << u"2026 27"_qs << ParEntree << date << annee
                                                     << QString() << false;
        QTest::newRow("année 2002-0023, Entrée") << txtAnnee << u"2002-0023"_qs << ParEntree << date << annee
                                                 << u"« 2002-0023 » "_qs + anneeRefusee << false;
        // The end year must follow the start year by exactly one, so 2002/2004 is refused and the
        // previous year is restored.
        QTest::newRow("année de deux ans, perte du focus") << txtAnnee << u"2002/2004"_qs << ParPerteDuFocus
                                                           << date << annee << u"« 2002/2004 » "_qs + anneeRefusee
                                                           << false;
        QTest::newRow("année effacée") << txtAnnee << QString() << ParPerteDuFocus << date << QString()
                                       << QString() << true;
    }

    void enTete()
    {
        QFETCH(QString, champ);
        QFETCH(QString, saisie);
        QFETCH(Validation, validation);
        QFETCH(QString, date);
        QFETCH(QString, annee);
        QFETCH(QString, message);
        QFETCH(bool, modifie);
        // The expected values for "aujourd'hui" are computed at run time from the clock and from
        // AnneeScolaireDe.
        if (date == u"aujourd'hui"_qs) {
            date = DateDuJour();
            annee = AnneeScolaireDe(date)->texte();
        }
        ouvrir(fichierEssai());
        // The test file starts on 15/01/2027 and 2026/2027, the values that refused or unchanged
        // rows expect to keep.
        QCOMPARE(c_.DateSaisie, u"15/01/2027"_qs);
        QVERIFY(!document_.modifie() && !c_.ReglagesModifies);
        dialogues_.vider();
        // Installed after vider so every message of this test goes through the focus round trip.
        volerLeFocusPendantLesMessages();
        auto *txtDate = controle<QLineEdit>("txtDate");
        auto *txtAnnee = controle<QLineEdit>("txtAnneeScolaire");
        QLineEdit *saisi = controle<QLineEdit>(qPrintable(champ));

        saisi->setFocus();
        QTRY_VERIFY(saisi->hasFocus());
        saisi->selectAll();
        // Selecting and deleting first means the typed text replaces the field instead of
        // appending to it.
        QTest::keyClick(saisi, Qt::Key_Backspace);
        QTest::keyClicks(saisi, saisie);
        if (validation == ParEntree)
            QTest::keyClick(saisi, Qt::Key_Return);
        else
            controle<QLineEdit>("txtCollege")->setFocus();
        QCoreApplication::processEvents();

        // Un seul message, même si la boîte ôte le focus au champ, et ce qui est
        // affiché est ce qui est gardé.
        if (message.isEmpty()) {
            QVERIFY(dialogues_.messages.isEmpty());
        } else {
            QCOMPARE(dialogues_.messages.size(), 1);
            QCOMPARE(dialogues_.dernier().titre, u"Tessera"_qs);
            QCOMPARE(dialogues_.dernier().texte, message);
            QCOMPARE(dialogues_.dernier().icone, Icone::Avertissement);
            // Le champ refusé garde le focus, prêt pour une autre saisie.
            QTRY_VERIFY(saisi->hasFocus());
        }
        QCOMPARE(txtDate->text(), date);
        QCOMPARE(txtAnnee->text(), annee);
        QCOMPARE(c_.DateSaisie, date);
        QCOMPARE(c_.AnneeScolaire, annee);
        QCOMPARE(document_.modifie(), modifie);
        QCOMPARE(c_.ReglagesModifies, modifie);
        if (validation == ParEntree && message.isEmpty()) {
            // Entrée passe au champ suivant.
            QWidget *suivant = saisi == txtDate ? static_cast<QWidget *>(controle<QComboBox>("cmbClasse")) : txtDate;
            QTRY_VERIFY(suivant->hasFocus());
        }

        // Le champ repris puis quitté sans changement ne redit rien.
        dialogues_.vider();
        saisi->setFocus();
        QTRY_VERIFY(saisi->hasFocus());
        controle<QLineEdit>("txtVille")->setFocus();
        QTRY_VERIFY(!saisi->hasFocus());
        QVERIFY(dialogues_.messages.isEmpty());
        QCOMPARE(document_.modifie(), modifie);
    }

    // The date is still being typed when the window closes. Closing must commit it, with its
    // derived year 2027/2028, before asking to save; the queued Annuler keeps the window open.
    void enTeteEnAttenteALaFermeture()
    {
        // Une date tapée sans Entrée, la fenêtre fermée par Quitter au clavier.
        ouvrir(fichierEssai());
        auto *txtDate = controle<QLineEdit>("txtDate");
        txtDate->setFocus();
        QTRY_VERIFY(txtDate->hasFocus());
        txtDate->selectAll();
        QTest::keyClicks(txtDate, u"1/9/2027"_qs);
        dialogues_.vider();
        dialogues_.reponses.enqueue(Reponse::Annuler);
        QVERIFY(!fenetre_->close());
        QCOMPARE(c_.DateSaisie, u"01/09/2027"_qs);
        QCOMPARE(c_.AnneeScolaire, u"2027/2028"_qs);
        QCOMPARE(dialogues_.dernier().texte, u"Voulez-vous enregistrer ?"_qs);
    }

    // The proposed folder is the attached file's folder if it still exists, otherwise Documents if
    // present, otherwise the home folder. The proposed name is the attached file's name, or
    // SansNom.b2i when no file is attached.
    void premierEnregistrement_data()
    {
        QTest::addColumn<QString>("attache");  // fichier attaché, sous le dossier du test ; vide : aucun
        QTest::addColumn<bool>("dossierDisparu");
        QTest::addColumn<bool>("documents");   // le dossier personnel a un dossier Documents
        QTest::addColumn<QString>("dossier");  // « attache », « Documents » ou « maison »
        QTest::addColumn<QString>("nom");

        const QString attache = u"sous/classes.b2i"_qs;
        QTest::newRow("sans fichier ni Documents") << QString() << false << false << u"maison"_qs
                                                   << u"SansNom.b2i"_qs;
        QTest::newRow("sans fichier, avec Documents") << QString() << false << true << u"Documents"_qs
                                                      << u"SansNom.b2i"_qs;
        QTest::newRow("fichier attaché") << attache << false << true << u"attache"_qs << u"classes.b2i"_qs;
        QTest::newRow("dossier du fichier disparu") << attache << true << true << u"Documents"_qs
                                                    << u"classes.b2i"_qs;
        QTest::newRow("dossier du fichier disparu, sans Documents") << attache << true << false << u"maison"_qs
                                                                   << u"classes.b2i"_qs;
    }

    void premierEnregistrement()
    {
        QFETCH(QString, attache);
        QFETCH(bool, dossierDisparu);
        QFETCH(bool, documents);
        QFETCH(QString, dossier);
        // Lives for the whole test, so Documents exists, or not, while the save box is built, and
        // is removed afterwards.
        const DossierDocuments docs(documents);
        const QString chemin = attache.isEmpty() ? QString() : fichierEssai(attache);
        ouvrir(chemin);
        // Removed after opening, so the window still holds a path whose folder no longer exists.
        if (dossierDisparu)
            QVERIFY(QDir(QFileInfo(chemin).absolutePath()).removeRecursively());
        dialogues_.vider();
        // No path is queued in dialogues_.fichiers, so the save box is cancelled.
        controle<QPushButton>("cmdMenu_3")->click();

        QCOMPARE(dialogues_.titresFichiers, QList<QString>{u"Enregistrer un fichier"_qs});
        const QString propose = dialogues_.dossiersProposes.first();
        QVERIFY2(QFileInfo(propose).isDir(), qPrintable(propose));
        const QString attendu = dossier == u"attache"_qs     ? QFileInfo(chemin).absolutePath()
                                : dossier == u"Documents"_qs ? docs.chemin
                                                             : QDir::homePath();
        // Canonical paths make the comparison hold whatever separators or links appear in the
        // proposed folder.
        QCOMPARE(QFileInfo(propose).canonicalFilePath(), QFileInfo(attendu).canonicalFilePath());
        QTEST(dialogues_.nomsProposes.first(), "nom");
        // Boîte annulée : rien n'est écrit, le fichier attaché ne change pas.
        QCOMPARE(c_.NomFichier, chemin);
    }

    void hautDeLaGrille()
    {
        // The long document is needed so both scroll bars have a range at a 900 × 600 window.
        ouvrir(fichierEssai(u"long.b2i"_qs, DocumentLong()));
        fenetre_->resize(900, 600);
        choisirDomaine(u"N2 - Adopter une attitude responsable"_qs);
        QCoreApplication::processEvents();
        GrilleCompetences *g = fenetre_->grille();
        const auto enBasADroite = [g] {
            g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
            g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
            // True only if both bars really moved. Otherwise the zero checks after a class or
            // domain change would prove nothing.
            return g->verticalScrollBar()->value() > 0 && g->horizontalScrollBar()->value() > 0;
        };
        QVERIFY(enBasADroite());
        // Index 1 is the second class, 6B, whose first pupil is NOM61.
        controle<QComboBox>("cmbClasse")->setCurrentIndex(1);
        QCOMPARE(g->model()->headerData(0, Qt::Vertical).toString(), u"NOM61 Prénom"_qs);
        QCOMPARE(g->verticalScrollBar()->value(), 0);
        QCOMPARE(g->horizontalScrollBar()->value(), 0);
        QCOMPARE(g->rowAt(0), 0);
        QCOMPARE(g->columnAt(0), 0);

        QVERIFY(enBasADroite());
        choisirDomaine(u"N2 - Créer, produire, traiter, exploiter des données"_qs);
        QCOMPARE(g->verticalScrollBar()->value(), 0);
        QCOMPARE(g->horizontalScrollBar()->value(), 0);
    }

    void petitsEcrans()
    {
        ouvrir(fichierEssai());
        // À l'ouverture, la fenêtre tient dans l'écran, quel qu'il soit.
        const QRect dispo = fenetre_->screen()->availableGeometry();
        QVERIFY2(dispo.contains(fenetre_->frameGeometry()),
                 qPrintable(u"%1x%2 dans %3x%4"_qs.arg(fenetre_->frameGeometry().width())
                                .arg(fenetre_->frameGeometry().height())
                                .arg(dispo.width())
                                .arg(dispo.height())));
        QScrollArea *zone = fenetre_->defilement();
        auto *quitter = controle<QPushButton>("cmdMenu_12");

        // Sur 1280 × 720, tout se voit sans défiler, Quitter compris.
        const QSize hd(1280, 720);
        QVERIFY(fenetre_->minimumSizeHint().boundedTo(hd) == fenetre_->minimumSizeHint());
        // Leaves 60 pixels of the 720 for the title bar, so the content fits without the scroll
        // area's bars.
        QVERIFY(zone->widget()->minimumSizeHint().height() <= 720 - 60);  // place pour la barre de titre
        fenetre_->resize(hd);
        QCoreApplication::processEvents();
        QCOMPARE(fenetre_->size(), hd);
        QCOMPARE(zone->verticalScrollBar()->maximum(), 0);
        QCOMPARE(zone->horizontalScrollBar()->maximum(), 0);
        const QList<QWidget *> visibles = controlesVisibles();
        QVERIFY(visibles.contains(quitter));
        // Each visible control's rectangle, mapped into window coordinates, must lie inside the
        // window: nothing is cut off at 1280 × 720.
        for (QWidget *w : visibles) {
            const QRect r(w->mapTo(fenetre_.get(), QPoint(0, 0)), w->size());
            QVERIFY2(fenetre_->rect().contains(r), qPrintable(w->objectName() + u' ' + QLatin1StringView(w->metaObject()->className())));
        }

        // Plus petit, la fenêtre ne grandit pas : elle défile, et Quitter s'atteint.
        const QSize petit(640, 400);
        fenetre_->resize(petit);
        QCoreApplication::processEvents();
        // The window keeps the smaller size instead of growing to its minimum hint; the scroll
        // area takes up the difference.
        QCOMPARE(fenetre_->size(), petit);
        QVERIFY(zone->verticalScrollBar()->maximum() > 0);
        QVERIFY(zone->verticalScrollBar()->isVisible());
        // Scrolling the Quitter button into view must bring it wholly inside the viewport.
        zone->ensureWidgetVisible(quitter);
        const QRect r(quitter->mapTo(zone->viewport(), QPoint(0, 0)), quitter->size());
        QVERIFY(zone->viewport()->rect().contains(r));
    }

    void fermeture_data()
    {
        QTest::addColumn<bool>("modifier");
        QTest::addColumn<QList<Reponse>>("reponses");
        QTest::addColumn<QString>("fichier");   // réponse de la boîte d'enregistrement
        QTest::addColumn<bool>("resteOuverte");
        QTest::addColumn<bool>("retourSession");
        // No change means no question: the window closes and sends retourSession. With a change,
        // Annuler, or Oui followed by a cancelled save box, keeps it open. Non, or Oui followed by
        // a save, closes it and sends quitter.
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
        // Column 2 is DUPONT's "Maît." of competence 1, one click that marks the document
        // modified.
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
        // A closed window sends exactly one of the two signals, and an open window sends neither.
        QCOMPARE(retour.count(), fermee && retourSession ? 1 : 0);
        QCOMPARE(fin.count(), fermee && !retourSession ? 1 : 0);
        if (modifier) {
            QCOMPARE(dialogues_.messages.first().titre, u"Enregistrer"_qs);
            QCOMPARE(dialogues_.messages.first().texte, u"Voulez-vous enregistrer ?"_qs);
            QCOMPARE(dialogues_.messages.first().boutons, Boutons::OuiNonAnnuler);
        }
        if (!chemin.isEmpty()) {
            QVERIFY(QFileInfo::exists(chemin));
            // A demonstration document has no attached file, so the save box proposes SansNom.b2i.
            QCOMPARE(dialogues_.nomsProposes.first(), u"SansNom.b2i"_qs);
            QCOMPARE(dialogues_.titresFichiers.first(), u"Enregistrer un fichier"_qs);
        }
    }

    // Quitter stores the attached file's path under Options/NomFichier in the settings store,
    // which MagasinReglages reads back.
    void quitterEnregistreLesReglages()
    {
        const QString chemin = fichierEssai();
        ouvrir(chemin);
        QSignalSpy fin(fenetre_.get(), &frmSaisie::quitter);
        controle<QPushButton>("cmdMenu_12")->click();
        QCOMPARE(fin.count(), 1);
        QCOMPARE(MagasinReglages().value(u"Options/NomFichier"_qs).toString(), chemin);
    }

    void pressePapierAuDepart()
    {
        ouvrir();
        QGuiApplication::clipboard()->setText(u"DUPONT;Élodie;05/03/2015"_qs);
        dialogues_.vider();
        // Non to the clipboard question empties it, and the window still closes.
        dialogues_.reponses.enqueue(Reponse::Non);
        QVERIFY(fenetre_->close());
        QCOMPARE(dialogues_.dernier().texte, u"Souhaitez-vous conserver le contenu du Presse-papier ?"_qs);
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    }
};

TESSERA_TEST_MAIN(TestFrmSaisieProf)
#include "test_frmsaisieprof.moc"
