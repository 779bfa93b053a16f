// Le document d'un bout à l'autre de la session, par les vraies fenêtres :
// chaque façon de le changer, suivie de chaque façon de partir ou de se
// détourner. Après coup, Quitter doit demander d'enregistrer si et seulement
// si le document n'est pas celui du disque, et la copie de récupération doit
// être écrite dans ce même cas.

#include "bancprof.h"
#include "environnement.h"
#include "exchange/frmfusion.h"
#include "model/cheminseleve.h"
#include "model/sauvegardes.h"
#include "views/frmlivret.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Each value is one way of altering the document through the windows, and each has exactly one
// case in changer.
enum class Changement { Case, Colonne, Fiche, ClasseCreee, ClasseRenommee, ClasseEnlevee, Collage, EnTete,
                        Signature, Fusion, Import };
// Quitter and Cadre add no step in sortir; they only decide, in changerPuisPartir, whether the
// final quit goes through menu(12) or by closing the window.
enum class Sortie { Quitter, Cadre, Nouveau, Ouvrir, FusionNon, TableauNon, AnnulerJusquAuDebut, Retablir };

// The index k of a data row picks the entry here, the name in NomsSorties and the character k of
// the attendus string, so all three must keep this order; for example k = 6 is
// AnnulerJusquAuDebut, and in "11001101" its character is '0'.
constexpr Sortie Sorties[] = {Sortie::Quitter,   Sortie::Cadre,      Sortie::Nouveau,
                              Sortie::Ouvrir,    Sortie::FusionNon,  Sortie::TableauNon,
                              Sortie::AnnulerJusquAuDebut, Sortie::Retablir};
constexpr const char *NomsSorties[] = {"Quitter", "cadre", "Nouveau", "Ouvrir", "Fusionner et Non",
                                       "Exploiter et Non", "annuler jusqu'au début", "rétablir"};

// Recorded messages are compared to this exact text, so any change to the application's wording
// makes the test fail.
const QString Enregistrer = u"Voulez-vous enregistrer ?"_qs;

// Ferme la fenêtre modale qui va s'ouvrir, après `action` sur elle.
void QuandModale(QObject *contexte, std::function<void(QWidget *)> action = {})
{
    // With a zero delay the lambda runs at the next turn of the event loop, which comes once the
    // modal opened by the following click is running; that is why every caller sets this up before
    // the click. If no modal is active at that moment, nothing is done.
    QTimer::singleShot(0, contexte, [action] {
        if (QWidget *modale = QApplication::activeModalWidget()) {
            // An empty action only closes the window, which is how the FusionNon and TableauNon
            // exits leave without doing anything.
            if (action)
                action(modale);
            // Closing ends the modal, so the click that opened it can return to the test.
            modale->close();
        }
    });
}

} // namespace

// Needed so Changement can serve as a column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(Changement)

class TestTraversees : public QObject, public BancProf
{
    Q_OBJECT

    QString global_;
    // Semicolon-separated list of pupils written in initTestCase and fed to the import.
    QString liste_;
    // cleanup empties and recreates this folder after each row, so the merge only ever finds the
    // file from its own row.
    QString dossierEleves_;

    // For example, menu(12) looks up the button cmdMenu_12, which the test clicks to quit.
    QPushButton *menu(int k) { return controle<QPushButton>(qPrintable(u"cmdMenu_%1"_qs.arg(k))); }
    bool copieEcrite() const
    {
        // Only checks that at least one recuperation-*.recup file exists; its content is not read.
        return !QDir(DossierRecuperation()).entryList({u"recuperation-*.recup"_qs}).isEmpty();
    }

    // Un fichier-élève de DUPONT Élodie, à fusionner : une coche de plus.
    void ecrireFichierEleve()
    {
        // Pupil 1 gets Oui with a date on item 4, so after the merge c_.Eleves[1].Acquis[4] shows
        // that the file was taken in.
        Compet d = DocumentEssai();
        d.Eleves[1].Acquis.poser(4, Oui);
        d.Eleves[1].DateAcquis.poser(4, u"09/01/27"_qs);
        const CheminEleve chemin = PreparerFichierEleve(dossierEleves_, u"6A"_qs, u"DUPONT Élodie"_qs, u"b2i"_qs);
        QVERIFY(chemin.valide());
        QVERIFY(EcrireFichierEleve(d, 1, chemin.chemin));
    }

    // Any dialog answer the change needs is queued before the click that asks for it.
    void changer(Changement changement)
    {
        switch (changement) {
        case Changement::Case:
            cliquer(1, 2);
            break;
        case Changement::Colonne:
            // The header click asks for a confirmation, and the queued Oui lets the column change
            // go through.
            dialogues_.reponses.enqueue(Reponse::Oui);
            cliquerEnTete(2);
            break;
        case Changement::Fiche: {
            doubleCliquerNom(1);
            auto *nom = controle<QLineEdit>("txtNomEleve");
            nom->setText(u"DUPONT-MARTIN"_qs);
            QTest::keyClick(nom, Qt::Key_Return);
            break;
        }
        case Changement::ClasseCreee:
            controle<QComboBox>("cmbClasse")->setEditText(u"4C"_qs);
            QTest::mouseClick(controle<QPushButton>("cmdAjouterClasse"), Qt::LeftButton);
            break;
        case Changement::ClasseRenommee: {
            auto *classes = controle<QComboBox>("cmbClasse");
            classes->setEditText(u"6B"_qs);
            // Unlike ClasseCreee, which clicks the add button, Return in the combo's own line edit
            // renames the current class.
            QTest::keyClick(classes->lineEdit(), Qt::Key_Return);
            break;
        }
        case Changement::ClasseEnlevee:
            dialogues_.reponses.enqueue(Reponse::Oui);
            QTest::mouseClick(controle<QPushButton>("cmdEnleverClasse"), Qt::LeftButton);
            break;
        case Changement::Collage:
            // One semicolon-separated line ended by CRLF, pasted after the double-click on pupil
            // 1.
            QGuiApplication::clipboard()->setText(u"ZOLA;Émile;02/04/2014\r\n"_qs);
            doubleCliquerNom(1);
            QTest::mouseClick(controle<QPushButton>("cmdColler"), Qt::LeftButton);
            break;
        case Changement::EnTete: {
            auto *ville = controle<QLineEdit>("txtVille");
            ville->setFocus();
            QTest::keyClicks(ville, u" (Yvelines)"_qs);
            QTest::keyClick(ville, Qt::Key_Return);
            break;
        }
        case Changement::Signature:
            // The frmLivret cast checks that menu(8) really opened the booklet; its signatures are
            // edited inside that modal before it is closed.
            QuandModale(this, [](QWidget *modale) {
                auto *livret = qobject_cast<frmLivret *>(modale);
                QVERIFY(livret);
                livret->ouvrirSignatures();
                QTest::keyClicks(livret->findChild<QLineEdit *>(u"txtNomProf"_qs), u"Mme Roux"_qs);
                QTest::mouseClick(livret->findChild<QPushButton *>(u"cmdValiderProf"_qs), Qt::LeftButton);
            });
            QTest::mouseClick(menu(8), Qt::LeftButton);
            break;
        case Changement::Fusion:
            ecrireFichierEleve();
            // The pupil file is written first so the search in the merge window finds it, and
            // QTRY_VERIFY waits for the search to end before adding and merging.
            QuandModale(this, [this](QWidget *modale) {
                auto *fusion = qobject_cast<frmFusion *>(modale);
                QVERIFY(fusion);
                fusion->choisirDossier(dossierEleves_);
                QTest::mouseClick(fusion->findChild<QPushButton *>(u"cmdSearch"_qs), Qt::LeftButton);
                QTRY_VERIFY(!fusion->rechercheEnCours());
                QTest::mouseClick(fusion->findChild<QPushButton *>(u"cmdAjouter"_qs), Qt::LeftButton);
                QTest::mouseClick(fusion->findChild<QPushButton *>(u"cmdFusionner"_qs), Qt::LeftButton);
            });
            // Après la fusion : « Voulez-vous enregistrer ? » Non.
            dialogues_.reponses.enqueue(Reponse::Non);
            QTest::mouseClick(menu(4), Qt::LeftButton);
            // The Oui written into the pupil file is now in the document.
            QCOMPARE(c_.Eleves[1].Acquis[4], Oui);
            break;
        case Changement::Import:
            dialogues_.ouvertures.enqueue({liste_, 2});
            QTest::mouseClick(menu(2), Qt::LeftButton);
            // ZOLA is the first line of liste_, so it lands on pupil 1 and shows that the import
            // replaced the document.
            QCOMPARE(c_.Eleves[1].Nom, u"ZOLA"_qs);
            break;
        }
    }

    // Rend vrai quand la sortie elle-même a été Quitter (ou le cadre) et a demandé.
    void sortir(Sortie sortie)
    {
        switch (sortie) {
        case Sortie::Quitter:
        case Sortie::Cadre:
            break;  // la dernière étape
        // Non answers the save question, so leaving does not write the file to disk.
        case Sortie::Nouveau:
            dialogues_.reponses.enqueue(Reponse::Non);
            QTest::mouseClick(menu(1), Qt::LeftButton);
            break;
        case Sortie::Ouvrir:
            dialogues_.reponses.enqueue(Reponse::Non);
            // The same file as at the start of the row is opened again.
            dialogues_.ouvertures.enqueue({global_, 0});
            QTest::mouseClick(menu(2), Qt::LeftButton);
            break;
        case Sortie::FusionNon:
            // La fenêtre de fusion se ferme sans fichier ; à la question, « Non ».
            QuandModale(this);
            dialogues_.reponses.enqueue(Reponse::Non);
            QTest::mouseClick(menu(4), Qt::LeftButton);
            break;
        case Sortie::TableauNon:
            dialogues_.reponses.enqueue(Reponse::Non);
            QuandModale(this);
            QTest::mouseClick(menu(6), Qt::LeftButton);
            break;
        case Sortie::AnnulerJusquAuDebut:
            // Clicking until cmdDefaire is disabled brings the history back to where it began.
            while (controle<QPushButton>("cmdDefaire")->isEnabled())
                QTest::mouseClick(controle<QPushButton>("cmdDefaire"), Qt::LeftButton);
            break;
        case Sortie::Retablir:
            // Retablir undoes everything and then redoes everything, so the change is back;
            // expected '1' except for the import.
            while (controle<QPushButton>("cmdDefaire")->isEnabled())
                QTest::mouseClick(controle<QPushButton>("cmdDefaire"), Qt::LeftButton);
            while (controle<QPushButton>("cmdRefaire")->isEnabled())
                QTest::mouseClick(controle<QPushButton>("cmdRefaire"), Qt::LeftButton);
            break;
        }
    }

private slots:
    void initTestCase()
    {
        // La copie de récupération toutes les 40 ms.
        qputenv("TESSERA_DELAI_RECUPERATION", "40");
        // global_ is the document file that every row opens.
        global_ = fichierEssai();
        dossierEleves_ = QDir(dossier_.path()).filePath(u"eleves"_qs);
        QDir().mkpath(dossierEleves_);
        liste_ = QDir(dossier_.path()).filePath(u"liste.csv"_qs);
        QFile f(liste_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Two pupils, ZOLA first, which the import check relies on.
        f.write("3A;ZOLA;\xC9mile;02/04/2014\r\n3A;HUGO;Adèle;01/01/2014\r\n");
    }
    void cleanup()
    {
        // Runs after each row: the window goes, and so does the recovery folder, so copieEcrite
        // starts false on the next row.
        fenetre_.reset();
        QDir(DossierRecuperation()).removeRecursively();
        QDir(dossierEleves_).removeRecursively();
        QDir().mkpath(dossierEleves_);
        // The clipboard is cleared so the Collage text cannot reach another row.
        QGuiApplication::clipboard()->clear();
    }

    // Pour chaque changement, une suite de huit chiffres, un par sortie dans
    // l'ordre de Sorties : 1 quand Quitter doit ensuite demander d'enregistrer
    // (et la copie de récupération être écrite), 0 sinon.
    void changerPuisPartir_data()
    {
        // Each row carries one change, an index into Sorties and the expected result.
        QTest::addColumn<Changement>("changement");
        QTest::addColumn<int>("sortie");
        QTest::addColumn<bool>("attendu");
        const struct
        {
            const char *nom;
            Changement changement;
            const char *attendus;  // Quitter, cadre, Nouveau, Ouvrir, Fusion+Non, Exploiter+Non, annuler, rétablir
        } lignes[] = {
            {"case", Changement::Case, "11001101"},
            {"en-tête de colonne", Changement::Colonne, "11001101"},
            {"fiche de l'élève", Changement::Fiche, "11001101"},
            {"classe créée", Changement::ClasseCreee, "11001101"},
            {"classe renommée", Changement::ClasseRenommee, "11001101"},
            {"classe enlevée", Changement::ClasseEnlevee, "11001101"},
            {"collage", Changement::Collage, "11001101"},
            {"champ de l'établissement", Changement::EnTete, "11001101"},
            {"signature du livret", Changement::Signature, "11001101"},
            // Une fusion ne s'annule pas : elle reste à enregistrer.
            {"fusion", Changement::Fusion, "11001111"},
            // Une importation repart d'un document neuf, rien à enregistrer.
            {"importation", Changement::Import, "00000000"},
        };
        // Eleven changes times eight exits gives 88 rows; for example "case, puis Nouveau" takes
        // character 2 of "11001101", '0', so no question is expected.
        for (const auto &l : lignes)
            for (size_t k = 0; k < std::size(Sorties); ++k)
                QTest::addRow("%s, puis %s", l.nom, NomsSorties[k])
                    << l.changement << int(k) << (l.attendus[k] == '1');
    }
    void changerPuisPartir()
    {
        QFETCH(Changement, changement);
        QFETCH(int, sortie);
        QFETCH(bool, attendu);
        const Sortie s = Sorties[sortie];
        ouvrir(global_);
        // Precondition: the freshly opened file counts as unmodified, so whatever is pending later
        // comes from the change and the exit.
        QVERIFY(!document_.modifie());
        changer(changement);
        sortir(s);

        // La copie de récupération suit l'état du document.
        if (attendu)
            QTRY_VERIFY_WITH_TIMEOUT(copieEcrite(), 2000);
        else
            QTest::qWait(150);
        QCOMPARE(copieEcrite(), attendu);

        // Quitter (ou fermer par le cadre) : la question, et « Annuler ».
        dialogues_.vider();
        // If the save question comes, Annuler answers it and the quit is stopped.
        dialogues_.reponses.enqueue(Reponse::Annuler);
        if (s == Sortie::Cadre)
            fenetre_->close();
        else
            QTest::mouseClick(menu(12), Qt::LeftButton);
        // The question counts as asked if any recorded message has exactly the Enregistrer text.
        const bool demande = std::any_of(dialogues_.messages.cbegin(), dialogues_.messages.cend(),
                                         [](const DialoguesScriptes::Message &m) { return m.texte == Enregistrer; });
        QCOMPARE(demande, attendu);
        // Without the question the quit goes through and hides the window; with it, Annuler keeps
        // the window visible.
        QCOMPARE(fenetre_->isVisible(), attendu);  // « Annuler » la garde ouverte
    }
};

TESSERA_TEST_MAIN(TestTraversees)
#include "test_traversees.moc"
