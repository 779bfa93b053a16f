// Ce que voit un lecteur d'écran : chaque fenêtre du programme est parcourue
// par son arbre d'accessibilité ; un contrôle interactif ou qui prend le focus
// sans nom, une zone de saisie ou une liste déroulante sans étiquette liée, une
// liste sans nom à elle, fait échouer le test. Toute nouvelle fenêtre s'ajoute
// à la table `fenetres`.

#include "bancprof.h"
#include "environnement.h"
#include "exchange/frmeclater.h"
#include "exchange/frmfusion.h"
#include "help/frmabout.h"
#include "help/frmaide.h"
#include "help/textesaide.h"
#include "model/documentouvert.h"
#include "model/referentiel.h"
#include "model/reglages.h"
#include "pagesessai.h"
#include "session/frmdem1.h"
#include "session/frmdem2.h"
#include "session/illustrations.h"
#include "views/frmexploit.h"
#include "views/frmimp.h"
#include "views/frmliste.h"
#include "views/frmlivret.h"
#include "workspace/frmsaisieeleve.h"
#include "workspace/modelegrille.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QMultiHash>
#include <QLabel>

#include <cmath>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTableView>

#include <functional>

namespace {

bool EstInteractif(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Link:
    case QAccessible::Cell:
    case QAccessible::ColumnHeader:
    case QAccessible::RowHeader:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::Tree:
    case QAccessible::TreeItem:
    case QAccessible::PageTab:
        return true;
    default:
        return false;
    }
}

// Une zone de saisie ou une liste déroulante a son étiquette liée (setBuddy) :
// un nom donné ne suffit pas. Sous Linux, le nom d'une liste déroulante est le
// texte choisi (« Paysage », sans dire de quoi), et c'est par l'étiquette que
// les lecteurs d'écran présentent une zone.
bool AUneEtiquette(QAccessibleInterface *champ)
{
    for (const auto &relation : champ->relations(QAccessible::Label))
        if (relation.first && !relation.first->text(QAccessible::Name).trimmed().isEmpty())
            return true;
    return false;
}

// Les défauts de l'arbre sous `interface` : un par ligne, avec son chemin.
void Parcourir(QAccessibleInterface *interface, const QString &chemin, QStringList &defauts, int profondeur = 0)
{
    if (!interface || !interface->isValid() || profondeur > 40)
        return;
    const QAccessible::State etat = interface->state();
    if (etat.invisible)
        return;
    const QString nom = interface->text(QAccessible::Name).trimmed();
    QString ici = chemin + u'/' + (interface->object() ? interface->object()->objectName() : QString());
    if (ici.endsWith(u'/'))
        ici += QString::number(int(interface->role()), 16);
    // Les cases vides de la grille (ligne sans élève) n'ont rien à dire.
    const bool caseVide = interface->role() == QAccessible::Cell && !interface->object() && nom.isEmpty();
    if ((EstInteractif(interface->role()) || etat.focusable) && nom.isEmpty() && !caseVide)
        defauts << ici + QStringLiteral(" : contrôle sans nom");
    if ((interface->role() == QAccessible::EditableText || interface->role() == QAccessible::ComboBox)
        && !AUneEtiquette(interface))
        defauts << ici + QStringLiteral(" : zone de saisie sans étiquette (« %1 »)").arg(nom);
    auto *liste = qobject_cast<QComboBox *>(interface->object());
    if (!liste) {
        for (int k = 0; k < interface->childCount(); ++k)
            Parcourir(interface->child(k), ici, defauts, profondeur + 1);
        return;
    }
    // Une liste déroulante a aussi son nom à elle : celui que disent les
    // lecteurs d'écran quand elle est vide, ou qui ne lisent que les noms.
    if (liste->accessibleName().isEmpty())
        defauts << ici + QStringLiteral(" : liste sans nom propre");
    // Ses éléments fermés ne se lisent pas ; sa zone de saisie, si elle en a
    // une, se lit comme les autres.
    if (liste->lineEdit())
        Parcourir(QAccessible::queryAccessibleInterface(liste->lineEdit()), ici + u"/saisie"_qs, defauts,
                  profondeur + 1);
}

// Rapport de contraste de deux couleurs, au sens des règles d'accessibilité (WCAG).
double Contraste(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QStringList Defauts(QWidget *fenetre)
{
    QStringList defauts;
    QAccessibleInterface *racine = QAccessible::queryAccessibleInterface(fenetre);
    if (racine->role() != QAccessible::Window && racine->role() != QAccessible::Dialog)
        defauts << fenetre->objectName() + QStringLiteral(" : ni fenêtre ni boîte de dialogue");
    if (racine->text(QAccessible::Name) != fenetre->windowTitle() || fenetre->windowTitle().isEmpty())
        defauts << fenetre->objectName() + QStringLiteral(" : la fenêtre ne porte pas son titre");
    Parcourir(racine, fenetre->objectName(), defauts);
    return defauts;
}

} // namespace

// Deux raccourcis Alt+lettre identiques dans une fenêtre ne font plus que
// désigner leurs contrôles tour à tour, sans en actionner aucun : les paires
// trouvées sous `fenetre`, une par ligne.
QStringList RaccourcisEnDouble(QWidget *fenetre)
{
    QMultiHash<QKeySequence, QString> porteurs;
    for (QWidget *w : fenetre->findChildren<QWidget *>()) {
        if (w->window() != fenetre || !w->isVisibleTo(fenetre))
            continue;
        QKeySequence raccourci;
        if (auto *bouton = qobject_cast<QAbstractButton *>(w))
            raccourci = bouton->shortcut();
        else if (auto *etiquette = qobject_cast<QLabel *>(w); etiquette && etiquette->buddy())
            raccourci = QKeySequence::mnemonic(etiquette->text());
        else if (auto *cadre = qobject_cast<QGroupBox *>(w))
            raccourci = QKeySequence::mnemonic(cadre->title());
        if (!raccourci.isEmpty())
            porteurs.insert(raccourci, w->objectName());
    }
    QStringList doubles;
    for (const QKeySequence &raccourci : porteurs.uniqueKeys())
        if (porteurs.count(raccourci) > 1)
            doubles << raccourci.toString() + u" : "_qs + porteurs.values(raccourci).join(u", "_qs);
    return doubles;
}

class TestAccessibilite : public QObject, public BancProf
{
    Q_OBJECT

    // Montre une fenêtre le temps de la parcourir.
    void verifier(QWidget *fenetre)
    {
        fenetre->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenetre));
        const QStringList defauts = Defauts(fenetre);
        QVERIFY2(defauts.isEmpty(), qPrintable(defauts.join(u'\n')));
        const QStringList doubles = RaccourcisEnDouble(fenetre);
        QVERIFY2(doubles.isEmpty(), qPrintable(doubles.join(u'\n')));
    }

    QAccessibleInterface *caseDe(int ligne, int colonne)
    {
        auto *grille = QAccessible::queryAccessibleInterface(fenetre_->grille());
        return grille->tableInterface()->cellAt(ligne - 1, colonne - 1);
    }

private slots:
    void init()
    {
        MagasinReglages().clear();
    }
    void cleanup() { fenetre_.reset(); }

    void fenetres_data()
    {
        QTest::addColumn<QString>("fenetre");
        for (const char *nom : {"frmDem1", "frmDem2 élève", "frmDem2 professeur", "frmSaisieProf",
                                "frmSaisieProf fiche ouverte", "frmSaisieEleve", "frmAide", "frmAbout", "frmListe",
                                "frmLivret", "frmLivret signatures et logo", "frmImp", "frmExploit",
                                "frmExploit case en cours", "frmFusion", "frmEclater"})
            QTest::newRow(nom) << QString::fromUtf8(nom);
    }

    void fenetres()
    {
        QFETCH(QString, fenetre);
        Compet c;
        c.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
        if (fenetre == u"frmDem1"_qs) {
            frmDem1 w(c);
            verifier(&w);
        } else if (fenetre.startsWith(u"frmDem2"_qs)) {
            c.NomFichier = fichierEssai();
            MagasinReglages().setValue(u"Options/NomFichier"_qs, c.NomFichier);
            DocumentOuvert d(c);
            frmDem2 w(d, dialogues_, QString());
            if (fenetre.endsWith(u"professeur"_qs)) {
                w.findChild<QRadioButton *>(u"optEleveProf_1"_qs)->click();
            } else {
                auto *classes = w.findChild<QComboBox *>(u"cmbClasse"_qs);
                classes->setCurrentIndex(0);
                emit classes->activated(0);
                auto *noms = w.findChild<QComboBox *>(u"cmbNomEleve"_qs);
                noms->setCurrentIndex(0);
                emit noms->activated(0);
            }
            verifier(&w);
        } else if (fenetre.startsWith(u"frmSaisieProf"_qs)) {
            ouvrir(fichierEssai());
            if (fenetre.endsWith(u"ouverte"_qs))
                doubleCliquerNom(1);
            verifier(fenetre_.get());
        } else if (fenetre == u"frmSaisieEleve"_qs) {
            c.FichierCompet = u"RudoZ2u.txt"_qs;
            c.NomFichier = fichierEssai();
            c.SessionEleve = true;
            c.ClasseSession = u"6A"_qs;
            c.NomSession = u"MARTIN Loïc"_qs;
            DocumentOuvert d(c);
            frmSaisieEleve w(d, dialogues_);
            w.charger();
            verifier(&w);
        } else if (fenetre == u"frmAide"_qs) {
            frmAide w(c, dialogues_);
            w.fixerTexte(TexteAideProfesseur(), false);
            verifier(&w);
        } else if (fenetre == u"frmAbout"_qs) {
            frmAbout w;
            verifier(&w);
        } else if (fenetre == u"frmListe"_qs) {
            ReferentielPages(c);
            ClasseEssai(c, 4);
            EtatImpression e;
            ImprimanteEssai(e, true);
            frmListe w(c, u"6A"_qs, dialogues_, e);
            verifier(&w);
        } else if (fenetre.startsWith(u"frmLivret"_qs)) {
            ReferentielPages(c);
            ClasseEssai(c, 4);
            EtatImpression e;
            ImprimanteEssai(e, true);
            DocumentOuvert d(c);
            frmLivret w(d, u"6A"_qs, 1, dialogues_, e);
            if (fenetre.endsWith(u"logo"_qs)) {
                w.show();
                w.findChild<QPushButton *>(u"cmdImage"_qs)->click();
                w.ouvrirSignatures();
            }
            verifier(&w);
        } else if (fenetre.startsWith(u"frmExploit"_qs)) {
            ReferentielPages(c);
            ConstruireDomaines(c);
            ClasseEssai(c, 4);
            c.Eleves[1].Maitrise.poser(1, Oui);
            EtatImpression e;
            ImprimanteEssai(e, true);
            frmExploit w(c, dialogues_, e);
            // Une sélection validée : la grille a des cases à lire.
            w.findChild<QListWidget *>(u"lstClasses"_qs)->item(0)->setCheckState(Qt::Checked);
            w.findChild<QListWidget *>(u"lstDomaines"_qs)->item(0)->setCheckState(Qt::Checked);
            w.findChild<QPushButton *>(u"cmdValiderTri"_qs)->click();
            if (fenetre.endsWith(u"en cours"_qs)) {
                w.show();
                auto *grille = w.findChild<QTableView *>(u"MSFlexGrid1"_qs);
                grille->edit(grille->model()->index(0, 3));
                // L'éditeur de la case n'est pas dans l'arbre du tableau : lu à
                // part. Posé sur la case, il n'a pas d'étiquette à côté de lui,
                // mais un nom qui n'est pas son texte.
                auto *editeur = w.findChild<QLineEdit *>(u"txtSituation"_qs);
                QVERIFY(editeur);
                QAccessibleInterface *saisie = QAccessible::queryAccessibleInterface(editeur);
                QVERIFY(!saisie->text(QAccessible::Name).isEmpty());
                QVERIFY(saisie->text(QAccessible::Name) != saisie->text(QAccessible::Value));
            }
            verifier(&w);
        } else if (fenetre == u"frmFusion"_qs) {
            c.NomFichier = fichierEssai();
            frmFusion w(c, dialogues_);
            verifier(&w);
        } else if (fenetre == u"frmEclater"_qs) {
            c.NomFichier = fichierEssai();
            frmEclater w(c, dialogues_);
            verifier(&w);
        } else if (fenetre == u"frmImp"_qs) {
            EtatImpression e;
            ImprimanteEssai(e, true);
            e.NbPages = 3;
            frmImp w(e, dialogues_);
            verifier(&w);
        }
    }

    void contrastes()
    {
        Compet c;
        // L'accueil : le texte blanc sur tout le bandeau peint, la signature sur le fond.
        frmDem1 accueil(c);
        const QImage image = DessinerBandeau(QSize(600, 120), 1.0);
        for (double x : {0.1, 0.5, 0.9})
            for (double y : {0.3, 0.7}) {
                const QColor fond = image.pixelColor(int(x * image.width()), int(y * image.height()));
                QVERIFY2(Contraste(Qt::white, fond) >= 4.5, qPrintable(fond.name()));
            }
        auto *produit = accueil.findChild<QLabel *>(u"lblProduit"_qs);
        QVERIFY(Contraste(produit->palette().color(QPalette::WindowText), QColor(0xFB, 0xF7, 0xEF)) >= 4.5);
        // La fenêtre de session.
        DocumentOuvert d(c);
        frmDem2 sessions(d, dialogues_, QString());
        auto *signature = sessions.findChild<QLabel *>(u"lblProduit"_qs);
        QVERIFY(Contraste(signature->palette().color(QPalette::WindowText),
                          sessions.palette().color(QPalette::Window)) >= 4.5);
        // La date d'une coche, en noir sur le gris de la case.
        QVERIFY(Contraste(Qt::black, QColor(192, 192, 192)) >= 4.5);
    }

    void caseBasculeeParLAction()
    {
        ouvrir(fichierEssai());
        // Colonne 2 : « Maît. 1 » de DUPONT Élodie.
        QAccessibleInterface *cellule = caseDe(1, 2);
        QVERIFY(cellule);
        QCOMPARE(cellule->text(QAccessible::Name), u"DUPONT Élodie, maîtrise de la compétence 1 : non validée"_qs);
        QVERIFY(cellule->state().checkable);
        QVERIFY(!cellule->state().checked);
        QVERIFY(cellule->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        cellule->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(c_.Eleves[1].Maitrise[1], Oui);
        QVERIFY(caseDe(1, 2)->state().checked);
        QCOMPARE(caseDe(1, 2)->text(QAccessible::Name), u"DUPONT Élodie, maîtrise de la compétence 1 : validée"_qs);
        QVERIFY(document_.modifie());

        // La coche de l'élève se lit, mais ne se bascule pas chez le professeur.
        QAccessibleInterface *coche = caseDe(1, 1);
        QCOMPARE(coche->text(QAccessible::Name), u"DUPONT Élodie, compétence 1 : cochée le 05/10/26"_qs);
        QVERIFY(coche->state().checked);
        QVERIFY(coche->state().readOnly);
        QVERIFY(!coche->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));

        // Une ligne de niveau pose sa question, comme un clic : « Non » ne change rien.
        choisirDomaine(u"N1 - Validation du niveau 1"_qs);
        QCOMPARE(fenetre_->modeleGrille()->nbCompetences(), 1);
        dialogues_.vider();
        dialogues_.reponses.enqueue(Reponse::Non);
        caseDe(1, 2)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(dialogues_.messages.size(), 1);
        QVERIFY(dialogues_.dernier().texte.startsWith(u"Le fait de valider le B2I niveau 1"_qs));
        QVERIFY(!caseDe(1, 2)->state().checked);
        QVERIFY(c_.Eleves[1].Maitrise[22].isEmpty());
    }

    void enTeteBasculeParLAction()
    {
        ouvrir(fichierEssai());
        auto *grille = QAccessible::queryAccessibleInterface(fenetre_->grille());
        QAccessibleInterface *enTete = grille->child(2);  // ligne d'en-têtes, colonne 2
        QCOMPARE(enTete->role(), QAccessible::ColumnHeader);
        QVERIFY(enTete->state().checkable);
        QVERIFY(!enTete->state().checked);
        QVERIFY(enTete->text(QAccessible::Name).startsWith(u"Maîtrise de la compétence 1 pour toute la classe"_qs));
        dialogues_.reponses.enqueue(Reponse::Oui);
        enTete->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        for (int i : {1, 3, 4})
            QCOMPARE(c_.Eleves[i].Maitrise[1], Oui);
        QVERIFY(grille->child(2)->state().checked);
        // Au clavier : Maj+Espace sur une case de la colonne retire de même.
        fenetre_->grille()->setFocus();
        fenetre_->grille()->setCurrentIndex(fenetre_->grille()->model()->index(1, 1));
        dialogues_.reponses.enqueue(Reponse::Oui);
        QTest::keyClick(fenetre_->grille(), Qt::Key_Space, Qt::ShiftModifier);
        for (int i : {1, 3, 4})
            QVERIFY(c_.Eleves[i].Maitrise[1].isEmpty());
    }

    void grilleDecrite()
    {
        ouvrir(fichierEssai());
        auto *grille = QAccessible::queryAccessibleInterface(fenetre_->grille());
        QCOMPARE(grille->role(), QAccessible::Table);
        QVERIFY(grille->text(QAccessible::Description).startsWith(u"Cliquer en haut de colonne"_qs));
        QVERIFY(grille->text(QAccessible::Description).contains(u"F2"_qs));
        // Le nom d'un élève ouvre sa fiche.
        // Ligne 2 de la grille (1 du modèle), colonne des noms.
        QAccessibleInterface *nom = grille->child((1 + 1) * (grille->tableInterface()->columnCount() + 1));
        QCOMPARE(nom->role(), QAccessible::RowHeader);
        QCOMPARE(nom->text(QAccessible::Name), u"MARTIN Loïc"_qs);
        nom->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(fenetre_->ficheOuverte());
        QCOMPARE(fenetre_->eleveDeLaFiche(), 3);
    }

    void professeurAuClavier()
    {
        // Valider une case, ouvrir la fiche, renommer, enregistrer : sans souris.
        ouvrir(fichierEssai());
        dialogues_.vider();
        QWidget *grille = fenetre_->grille();
        grille->setFocus();
        QTest::keyClick(grille, Qt::Key_Right);
        QTest::keyClick(grille, Qt::Key_Space);
        QCOMPARE(c_.Eleves[1].Maitrise[1], Oui);
        QTest::keyClick(grille, Qt::Key_F2);
        QVERIFY(fenetre_->ficheOuverte());
        QLineEdit *nom = controle<QLineEdit>("txtNomEleve");
        QVERIFY(nom->hasFocus());
        QTest::keyClicks(nom, u"DUPONTEL"_qs);
        QTest::keyClick(nom, Qt::Key_Return);
        QCOMPARE(c_.Eleves[1].Nom, u"DUPONTEL"_qs);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!fenetre_->ficheOuverte());
        const QString chemin = QDir(dossier_.path()).filePath(u"au-clavier.b2i"_qs);
        dialogues_.fichiers.enqueue(chemin);
        // Alt+E (« &Enregistrer... ») ne passe pas par la plateforme hors écran :
        // le bouton pris au clavier, puis Espace.
        auto *enregistrer = controle<QPushButton>("cmdMenu_3");
        QCOMPARE(enregistrer->shortcut(), QKeySequence(u"Alt+E"_qs));
        enregistrer->setFocus();
        QTest::keyClick(enregistrer, Qt::Key_Space);
        QVERIFY(QFileInfo::exists(chemin));
        QVERIFY(!document_.modifie());
    }

    void ordreDeTabulation()
    {
        // Tab parcourt l'espace du professeur dans l'ordre de lecture.
        ouvrir(fichierEssai());
        doubleCliquerNom(1);
        QStringList ordre;
        QWidget *w = controle<QWidget>("txtCollege");
        for (int k = 0; k < 60 && !(k > 0 && w == controle<QWidget>("txtCollege")); ++k) {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty()
                && w->window() == fenetre_.get())
                ordre << w->objectName();
            w = w->nextInFocusChain();
        }
        QStringList attendu = {u"txtCollege"_qs, u"txtCode"_qs, u"txtVille"_qs, u"txtAnneeScolaire"_qs, u"txtDate"_qs};
        for (int k = 1; k <= 12; ++k)
            attendu << u"cmdMenu_%1"_qs.arg(k);
        attendu << u"cmbProgramme"_qs << u"cmbClasse"_qs << u"cmdAjouterClasse"_qs << u"cmdEnleverClasse"_qs
                << u"cmbDomaine"_qs << u"MSGrille2"_qs << u"txtNomEleve"_qs << u"txtPrenomEleve"_qs
                << u"txtDateNaissance"_qs << u"cmdValiderEleve"_qs << u"cmdAnnulerEleve"_qs << u"cmdAjoutEleve"_qs
                << u"cmdInsEleve"_qs << u"cmdSuppEleve"_qs << u"cmdCopier"_qs;
        QCOMPARE(ordre.mid(0, attendu.size()), attendu);
    }

    // Entrée, ou celle du pavé numérique, actionne le bouton qui a le focus, quel
    // qu'il soit et quelle que soit sa fenêtre ; dans une boîte de dialogue, pas
    // son bouton par défaut à sa place.
    void boutonsAEntree_data()
    {
        QTest::addColumn<QString>("fenetre");
        QTest::addColumn<QString>("bouton");
        QTest::addColumn<bool>("pave");
        QTest::newRow("nouvelle classe") << u"frmSaisieProf"_qs << u"cmdAjouterClasse"_qs << false;
        QTest::newRow("nouvelle classe, pavé") << u"frmSaisieProf"_qs << u"cmdAjouterClasse"_qs << true;
        QTest::newRow("bulletin de l'aide") << u"frmAide"_qs << u"cmdBO_1"_qs << false;
        QTest::newRow("tri du tableau croisé") << u"frmExploit"_qs << u"cmdValiderTri"_qs << true;
        QTest::newRow("fermer les résultats") << u"frmListe"_qs << u"cmdFermer"_qs << false;
        QTest::newRow("quitter") << u"frmDem2"_qs << u"cmdQuitter"_qs << true;
    }

    void boutonsAEntree()
    {
        QFETCH(QString, fenetre);
        QFETCH(QString, bouton);
        QFETCH(bool, pave);
        Compet c;
        c.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
        EtatImpression e;
        ImprimanteEssai(e, true);
        std::unique_ptr<DocumentOuvert> document;
        std::unique_ptr<QWidget> locale;
        QWidget *w = nullptr;
        if (fenetre == u"frmSaisieProf"_qs) {
            w = &ouvrir(fichierEssai());
            controle<QComboBox>("cmbClasse")->setEditText(u"4C"_qs);
        } else if (fenetre == u"frmAide"_qs) {
            auto *aide = new frmAide(c, dialogues_);
            aide->fixerTexte(TexteAideProfesseur(), false);
            locale.reset(w = aide);
        } else if (fenetre == u"frmExploit"_qs) {
            ReferentielPages(c);
            ConstruireDomaines(c);
            ClasseEssai(c, 4);
            auto *exploit = new frmExploit(c, dialogues_, e);
            exploit->findChild<QListWidget *>(u"lstClasses"_qs)->item(0)->setCheckState(Qt::Checked);
            exploit->findChild<QListWidget *>(u"lstDomaines"_qs)->item(0)->setCheckState(Qt::Checked);
            locale.reset(w = exploit);
        } else if (fenetre == u"frmListe"_qs) {
            ReferentielPages(c);
            ClasseEssai(c, 4);
            locale.reset(w = new frmListe(c, u"6A"_qs, dialogues_, e));
        } else if (fenetre == u"frmDem2"_qs) {
            document = std::make_unique<DocumentOuvert>(c);
            locale.reset(w = new frmDem2(*document, dialogues_, QString()));
        }
        QVERIFY(w);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto *cible = w->findChild<QPushButton *>(bouton);
        QVERIFY(cible);
        cible->setFocus();
        QVERIFY(cible->hasFocus());
        QSignalSpy clics(cible, &QPushButton::clicked);
        QTest::keyClick(cible, pave ? Qt::Key_Enter : Qt::Key_Return, pave ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(clics.count(), 1);
        // Ce que le bouton fait, et rien d'autre.
        if (fenetre == u"frmSaisieProf"_qs) {
            QCOMPARE(controle<QComboBox>("cmbClasse")->currentText(), u"4C"_qs);
            QVERIFY(controle<QComboBox>("cmbClasse")->findText(u"6A"_qs) >= 0);
            QVERIFY(document_.modifie());
        } else if (fenetre == u"frmAide"_qs) {
            QVERIFY(w->isVisible());  // OK, le bouton par défaut, n'a pas fermé l'aide
        } else if (fenetre == u"frmExploit"_qs) {
            QVERIFY(w->findChild<QTableView *>(u"MSFlexGrid1"_qs)->model()->rowCount() > 0);
        } else if (fenetre == u"frmListe"_qs) {
            QVERIFY(!w->isVisible());
        }
    }

    void eleveAuClavier()
    {
        // La connexion d'un élève : option, classe, nom, date, Entrée.
        Compet c;
        c.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
        c.NomFichier = fichierEssai();
        MagasinReglages().setValue(u"Options/NomFichier"_qs, c.NomFichier);
        DocumentOuvert d(c);
        frmDem2 w(d, dialogues_, QString());
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QSignalSpy eleve(&w, &frmDem2::sessionEleve);
        auto *classes = w.findChild<QComboBox *>(u"cmbClasse"_qs);
        classes->setFocus();
        QTest::keyClick(classes, Qt::Key_Down);  // 6A
        QTest::keyClick(classes, Qt::Key_Tab);
        auto *noms = w.findChild<QComboBox *>(u"cmbNomEleve"_qs);
        QVERIFY(noms->isVisible());
        QVERIFY(noms->hasFocus());
        QTest::keyClick(noms, Qt::Key_Down);  // DUPONT Élodie
        QTest::keyClick(noms, Qt::Key_Tab);
        auto *date = w.findChild<QLineEdit *>(u"txtDateNaissance"_qs);
        QVERIFY(date->hasFocus());
        QTest::keyClicks(date, u"05/03/2015"_qs);
        QTest::keyClick(date, Qt::Key_Return);
        QCOMPARE(eleve.count(), 1);
        QCOMPARE(d.c().NomSession, u"DUPONT Élodie"_qs);
    }
};

TESSERA_TEST_MAIN(TestAccessibilite)
#include "test_accessibilite.moc"
