/*
 * Tests the frmDem2 session window. It covers the student or teacher choice, teacher login and
 * first password creation with hashed storage, and finding the global file from the argument, the
 * settings or the program folder. It also covers the class and name lists, the student's date
 * check, cancelling, and reloading through charger. Each test builds a Banc, which owns a
 * DocumentOuvert, scripted dialogues and the shown, active window. init clears the settings before
 * every test, so Options/ejsm (the stored password) and Options/NomFichier start out absent.
 * Helpers write global files into temporary folders and measure the contrast of text as it is
 * drawn.
 */
#include "dialoguesscriptes.h"
#include "environnement.h"
#include "model/document.h"
#include "model/documentouvert.h"
#include "model/fichierglobal.h"
#include "model/reglages.h"
#include "model/repertoires.h"
#include "session/frmdem2.h"

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// How the teacher validates: Enter in the password box, Enter in the confirmation box, or a click
// on OK.
enum Validation { EntreePasse, EntreeConfirme, BoutonOK };

// Exact message texts that the window must show, compared character by character.
const QString Differents =
    QStringLiteral("Les deux mots de passe tapés sont différents : tapez à nouveau la confirmation.");
const QString PasseFaux = QStringLiteral("Ce mot de passe n'est pas le bon : tapez-le à nouveau.");

// Contraste (au sens des règles d'accessibilité du web) entre deux couleurs.
double Contraste(QColor a, QColor b)
{
    // Relative luminance: each sRGB channel is linearised, with a linear segment up to 0.03928 and
    // a 2.4 power curve above it, and the channels are weighted 0.2126, 0.7152 and 0.0722.
    const auto luminance = [](QColor c) {
        const auto lineaire = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lineaire(c.redF()) + 0.7152 * lineaire(c.greenF()) + 0.0722 * lineaire(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The ratio runs from 1 for equal colours to 21. Example: white on black gives (1 + 0.05) / (0
    // + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Contraste d'un texte tel qu'il est dessiné : le fond est la couleur la plus
// fréquente de l'étiquette, le texte la couleur qui s'en détache le plus.
double ContrasteAffiche(QWidget *etiquette)
{
    // The whole window is grabbed, so backgrounds painted by parent widgets such as cadreConseil
    // appear in the pixels.
    const QImage image = etiquette->window()->grab().toImage();
    // The label's rectangle is mapped into window coordinates so it can be looked up in the
    // grabbed image.
    const QRect zone(etiquette->mapTo(etiquette->window(), QPoint(0, 0)), etiquette->size());
    QHash<QRgb, int> frequences;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            ++frequences[image.pixel(x, y)];
    QRgb fond = 0;
    // The background is the colour with the highest pixel count. On a tie, the colour met first in
    // hash order is kept.
    for (auto i = frequences.cbegin(); i != frequences.cend(); ++i)
        if (i.value() > frequences.value(fond))
            fond = i.key();
    // Starting at 1.0, the lowest possible ratio, the best contrast against the background is
    // taken. Anti-aliased edge pixels with weaker contrast therefore do not lower the result.
    double meilleur = 1.0;
    for (auto i = frequences.cbegin(); i != frequences.cend(); ++i)
        meilleur = std::max(meilleur, Contraste(QColor(i.key()), QColor(fond)));
    return meilleur;
}

QSettings Reglages()
{
    return MagasinReglages();
}

void Regler(const QString &cle, const QString &valeur)
{
    QSettings s = Reglages();
    s.setValue(cle, valeur);
    // sync writes the value out at once, so the window constructed next reads it.
    s.sync();
}

QString Regle(const QString &cle)
{
    return Reglages().value(cle).toString();
}

// Les élèves du fichier global de test, dans l'ordre des lignes :
// deux DUPONT Jean dans deux classes, deux MARTIN Léa dans la même.
const QList<QStringList> Eleves3e = {
    {u"3A"_qs, u"DUPONT"_qs, u"Jean"_qs, u"01/02/2010"_qs},
    {u"3B"_qs, u"MARTIN"_qs, u"Léa"_qs, u"03/04/2010"_qs},
    {u"3B"_qs, u"DUPONT"_qs, u"Jean"_qs, u"05/06/2011"_qs},
    {u"3A"_qs, u"BERNARD"_qs, u"Paul"_qs, u"07/08/2010"_qs},
    {u"3B"_qs, u"ARNAUD"_qs, u"Zoé"_qs, u"09/10/2010"_qs},
    {u"3B"_qs, u"MARTIN"_qs, u"Léa"_qs, u"11/12/2010"_qs},
};
const QList<QStringList> Eleves4e = {
    {u"4C"_qs, u"PETIT"_qs, u"Anne"_qs, u"02/02/2011"_qs},
    {u"4A"_qs, u"GRAND"_qs, u"Marc"_qs, u"03/03/2011"_qs},
};

// Écrit un fichier global (dossiers créés au besoin) et rend son chemin.
QString EcrireGlobal(const QString &chemin, const QList<QStringList> &lignes)
{
    // Only the student list and the competence file name are set before writing. qFatal stops the
    // run if the file cannot be written, since later tests depend on it.
    Compet c;
    c.FichierCompet = QStringLiteral("CompetB2i.txt");
    Tableau1<Eleve> eleves;
    for (const QStringList &l : lignes)
        eleves.ajouter(NouvelEleve(l[0], l[1], l[2], l[3]));
    RemplacerEleves(c, std::move(eleves));
    // mkpath creates nested folders such as prog/rangement before the file is written.
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    if (!EcrireFichierGlobal(c, chemin))
        qFatal("Fichier global de test impossible à écrire");
    return chemin;
}

// Une fenêtre de session avec son propre état, affichée et active.
struct Banc
{
    // Members are initialised in declaration order. The document therefore exists before c refers
    // into it, and dialogues exists before the window receives it.
    DocumentOuvert document;
    const Compet &c = document.c();
    DialoguesScriptes dialogues;
    // Members are destroyed in reverse order, so the window is destroyed before the dialogues and
    // the document it was given.
    std::unique_ptr<frmDem2> fenetre;
    bool pret = false;

    explicit Banc(const QString &argument = QString(), const QString &repProgramme = QString())
    {
        // RepProgramme is set before the window is constructed, because the constructor's file
        // lookup can search next to the program (see the chargement rows).
        document.programme().RepProgramme = repProgramme;
        fenetre = std::make_unique<frmDem2>(document, dialogues, argument);
        fenetre->show();
        fenetre->activateWindow();
        // QVERIFY cannot be used in a constructor, so readiness is stored and each test checks
        // b.pret.
        pret = QTest::qWaitForWindowActive(fenetre.get());
    }

    template <class W = QWidget>
    W *w(const char *nom) const
    {
        auto *widget = fenetre->findChild<W *>(QLatin1StringView(nom));
        // A missing control stops the run with its name, instead of letting a test dereference
        // null.
        if (widget == nullptr)
            qFatal("Contrôle introuvable : %s", nom);
        return widget;
    }
    QLineEdit *saisie(const char *nom) const { return w<QLineEdit>(nom); }
    QComboBox *liste(const char *nom) const { return w<QComboBox>(nom); }
    // Index 0 is the student option and index 1 the teacher option.
    QRadioButton *option(int i) const { return w<QRadioButton>(i == 0 ? "optEleveProf_0" : "optEleveProf_1"); }

    void cliquer(const char *nom) const { QTest::mouseClick(w(nom), Qt::LeftButton); }
    void choisirOption(int i) const { QTest::mouseClick(option(i), Qt::LeftButton); }

    // Choix au clavier, comme un élève qui parcourt la liste avec les flèches.
    bool choisir(const char *nom, const QString &texte) const
    {
        QComboBox *l = liste(nom);
        const int cible = l->findText(texte);
        if (cible < 0)
            return false;
        // Each key moves one step toward the target. The guard allows at most count() + 2 keys, so
        // a list that ignores keys cannot loop forever.
        for (int garde = 0; l->currentIndex() != cible && garde <= l->count() + 1; ++garde)
            QTest::keyClick(l, l->currentIndex() < cible ? Qt::Key_Down : Qt::Key_Up);
        // Returns true only if the keys actually reached the target index.
        return l->currentIndex() == cible;
    }

    QStringList elements(const char *nom) const
    {
        QStringList textes;
        for (int i = 0; i < liste(nom)->count(); ++i)
            textes << liste(nom)->itemText(i);
        return textes;
    }
};

// Le dossier courant du processus, rendu à la fin du test.
struct DossierCourant
{
    // The old folder is captured by the member initialiser, which runs before the constructor body
    // changes the current folder.
    QString ancien = QDir::currentPath();
    explicit DossierCourant(const QString &nouveau) { QDir::setCurrent(nouveau); }
    ~DossierCourant() { QDir::setCurrent(ancien); }
};

} // namespace

// Lets the Validation column of login_data be stored in QVariant.
Q_DECLARE_METATYPE(Validation)

class TestFrmDem2 : public QObject
{
    Q_OBJECT

private slots:
    // init runs before each test function and each data row, so no stored password or file name
    // leaks from one row into the next.
    void init()
    {
        QSettings s = Reglages();
        s.clear();
        s.sync();
    }

    void presentation()
    {
        // With a stored hash, the teacher side opens in login mode rather than password creation.
        Regler(u"Options/ejsm"_qs, EmpreinteMotDePasse(u"abcd"_qs));
        Banc b;
        QVERIFY(b.pret);

        QCOMPARE(b.fenetre->windowTitle(), u"Tessera "_qs + DescriptionProgramme());
        const QRect dispo = b.fenetre->screen()->availableGeometry();
        QVERIFY(dispo.contains(b.fenetre->geometry()));
        // Le cadre de la fenêtre n'est pas connu avant son affichage.
        QVERIFY((b.fenetre->geometry().center() - dispo.center()).manhattanLength() <= 8);

        const std::pair<const char *, QString> textes[] = {
            {"lblInfo", u"Choisir une option, répondre aux demandes puis valider"_qs},
            {"lblPasse", u"Taper votre mot de passe"_qs},
            {"lblConfirme", u"Confirmer votre mot de passe"_qs},
            {"lblClasseEleve", u"Sélectionner votre classe"_qs},
            {"lblNomEleve", u"Sélectionner vos nom et prénom"_qs},
            {"lblDateNaissance", u"Saisir votre date de naissance sous la forme : jj/mm/aaaa"_qs},
            {"lblProduit", u"Conçu et réalisé par l'atelier Corvane"_qs},
            {"lblConseilEleve",
             u"Faites apparaître la liste des classes en cliquant sur la flèche et sélectionnez votre classe.\n"
             " Sélectionnez votre nom et tapez votre date de naissance puis cliquez sur 'OK'."_qs},
        };
        for (const auto &[nom, texte] : textes)
            QCOMPARE(b.w<QLabel>(nom)->text(), texte);
        QCOMPARE(b.w<QGroupBox>("fraChoix")->title(), u"Votre choix"_qs);
        QCOMPARE(b.w<QGroupBox>("fraChoix")->toolTip(), u"Choisir une option"_qs);
        QCOMPARE(b.option(0)->text(), u"&Elève"_qs);
        QCOMPARE(b.option(1)->text(), u"&Professeur"_qs);
        QCOMPARE(b.saisie("txtDateNaissance")->toolTip(), u"Saisir la date de naissance élève (jj/mm/aaaa)"_qs);
        QCOMPARE(b.w<QPushButton>("cmdOKButton")->text(), u"OK"_qs);
        // As the default button, OK is triggered by Enter anywhere in the dialog that does not
        // consume the key.
        QVERIFY(b.w<QPushButton>("cmdOKButton")->isDefault());
        QCOMPARE(b.w<QPushButton>("cmdCancelButton")->text(), u"&Annuler"_qs);
        QCOMPARE(b.w<QPushButton>("cmdQuitter")->text(), u"&Quitter"_qs);
        QVERIFY(!b.liste("cmbClasse")->isEditable());
        for (const char *nom : {"txtPasse", "txtConfirme"})
            QCOMPARE(b.saisie(nom)->echoMode(), QLineEdit::Password);

        // Disposition professeur : rien de l'élève ne reste visible.
        b.choisirOption(1);
        for (const char *nom : {"lblConseilEleve", "lblClasseEleve", "cmbClasse", "lblNomEleve", "cmbNomEleve",
                                "lblDateNaissance", "txtDateNaissance", "lblConfirme", "txtConfirme"})
            QVERIFY2(!b.w(nom)->isVisible(), nom);
        QCOMPARE(b.w<QLabel>("lblConseilProf")->text(),
                 u"Après installation, vous devez choisir l'option Professeur, puis saisir un mot de passe de 4 "
                 "caractères, confirmez ce mot de passe puis validez.\n"
                 "Dans le cas d'une mise à jour de l'installation, reprenez l'ancien mot de passe. "_qs);
        QVERIFY(b.w("lblConseilProf")->isVisible());
        QVERIFY(b.w("lblPasse")->isVisible());
        // QTRY_VERIFY is used because the focus may move to the password box only after the event
        // loop runs.
        QTRY_VERIFY(b.saisie("txtPasse")->hasFocus());

        // Retour à l'élève : l'inverse.
        b.choisirOption(0);
        for (const char *nom : {"lblPasse", "txtPasse", "lblConseilProf"})
            QVERIFY2(!b.w(nom)->isVisible(), nom);
        for (const char *nom : {"lblConseilEleve", "lblClasseEleve", "cmbClasse"})
            QVERIFY2(b.w(nom)->isVisible(), nom);

        QSignalSpy fin(b.fenetre.get(), &frmDem2::finProgramme);
        b.cliquer("cmdQuitter");
        // Quitter must emit finProgramme exactly once.
        QCOMPARE(fin.count(), 1);
    }

    void login_data()
    {
        QTest::addColumn<QString>("enregistre");
        QTest::addColumn<QString>("passe");
        QTest::addColumn<QString>("confirme");
        QTest::addColumn<Validation>("validation");
        QTest::addColumn<bool>("accepte");
        QTest::addColumn<bool>("confirmationVisible");
        QTest::addColumn<bool>("message");
        // Mot de passe que l'état doit reconnaître après coup ; vide : aucun.
        QTest::addColumn<QString>("reconnu");
        // Le mauvais mot de passe est effacé et dit dans la zone de conseil.
        QTest::addColumn<bool>("refuse");

        const QString abcd = EmpreinteMotDePasse(u"abcd"_qs);
        // Rows with a stored hash: the right password is accepted in any letter case, a wrong one
        // is refused and cleared, and a three-letter entry is rejected without the refusal line.
        QTest::newRow("juste, Entrée") << abcd << u"abcd"_qs << QString() << EntreePasse << true << false << false << u"abcd"_qs << false;
        QTest::newRow("juste, OK") << abcd << u"abcd"_qs << QString() << BoutonOK << true << false << false << u"abcd"_qs << false;
        QTest::newRow("faux, Entrée") << abcd << u"abce"_qs << QString() << EntreePasse << false << false << false << u"abcd"_qs << true;
        QTest::newRow("faux, OK") << abcd << u"abce"_qs << QString() << BoutonOK << false << false << false << u"abcd"_qs << true;
        QTest::newRow("autre casse") << abcd << u"ABCD"_qs << QString() << EntreePasse << true << false << false << u"abcd"_qs << false;
        QTest::newRow("trois caractères, Entrée") << abcd << u"abc"_qs << QString() << EntreePasse << false << false << false << u"abcd"_qs << false;
        QTest::newRow("trois caractères, OK") << abcd << u"abc"_qs << QString() << BoutonOK << false << false << false << u"abcd"_qs << false;
        // A stored plain-text password (AbCd) is still accepted in any case, and on acceptance the
        // in-memory value becomes a hash.
        QTest::newRow("ancien en clair, Entrée") << u"AbCd"_qs << u"abcd"_qs << QString() << EntreePasse << true << false << false << u"abcd"_qs << false;
        QTest::newRow("ancien en clair, OK") << u"AbCd"_qs << u"ABCD"_qs << QString() << BoutonOK << true << false << false << u"abcd"_qs << false;
        QTest::newRow("ancien en clair, faux") << u"AbCd"_qs << u"abce"_qs << QString() << BoutonOK << false << false << false << u"abcd"_qs << true;
        // Rows with nothing stored are creations. They need four characters and a matching
        // confirmation, with case ignored. A differing confirmation triggers the Differents
        // warning.
        QTest::newRow("création, Entrée puis Entrée") << QString() << u"wxyz"_qs << u"wxyz"_qs << EntreeConfirme << true << false << false << u"wxyz"_qs << false;
        QTest::newRow("création, OK, autre casse") << QString() << u"wxyz"_qs << u"WXYZ"_qs << BoutonOK << true << false << false << u"wxyz"_qs << false;
        // Only the first box is filled, so the window waits for the confirmation: no session, the
        // confirmation stays visible, and no message appears.
        QTest::newRow("création, première case, Entrée") << QString() << u"wxyz"_qs << QString() << EntreePasse << false << true << false << QString() << false;
        QTest::newRow("création, première case, OK") << QString() << u"wxyz"_qs << QString() << BoutonOK << false << true << false << QString() << false;
        QTest::newRow("création, confirmation différente, Entrée") << QString() << u"wxyz"_qs << u"wxya"_qs << EntreeConfirme << false << true << true << QString() << false;
        QTest::newRow("création, confirmation différente, OK") << QString() << u"wxyz"_qs << u"wxya"_qs << BoutonOK << false << true << true << QString() << false;
        QTest::newRow("création, trois caractères, Entrée") << QString() << u"wxy"_qs << u"wxy"_qs << EntreeConfirme << false << true << false << QString() << false;
        QTest::newRow("création, trois caractères, OK") << QString() << u"wxy"_qs << u"wxy"_qs << BoutonOK << false << true << false << QString() << false;
    }

    void login()
    {
        QFETCH(QString, enregistre);
        QFETCH(QString, passe);
        QFETCH(QString, confirme);
        QFETCH(Validation, validation);
        QFETCH(bool, accepte);
        QFETCH(bool, confirmationVisible);
        QFETCH(bool, message);
        QFETCH(QString, reconnu);
        QFETCH(bool, refuse);

        // An empty enregistre writes an empty value, which puts the window in creation mode.
        Regler(u"Options/ejsm"_qs, enregistre);
        Banc b;
        QVERIFY(b.pret);
        QSignalSpy professeur(b.fenetre.get(), &frmDem2::sessionProfesseur);
        QSignalSpy eleve(b.fenetre.get(), &frmDem2::sessionEleve);
        QSignalSpy fin(b.fenetre.get(), &frmDem2::finProgramme);
        QLineEdit *txtPasse = b.saisie("txtPasse");
        QLineEdit *txtConfirme = b.saisie("txtConfirme");

        b.choisirOption(1);
        // The confirmation box is visible on entering the teacher layout only when nothing is
        // stored.
        QCOMPARE(txtConfirme->isVisible(), enregistre.isEmpty());
        QTest::keyClicks(txtPasse, passe);
        switch (validation) {
        case EntreePasse:
            QTest::keyClick(txtPasse, Qt::Key_Return);
            break;
        case EntreeConfirme:
            QTest::keyClick(txtPasse, Qt::Key_Return);
            QVERIFY(txtConfirme->isVisible());
            QTest::keyClicks(txtConfirme, confirme);
            QTest::keyClick(txtConfirme, Qt::Key_Return);
            break;
        case BoutonOK:
            // With OK, the confirmation is typed only in rows that have one, so first-box-only
            // rows click OK with it empty.
            if (!confirme.isEmpty())
                QTest::keyClicks(txtConfirme, confirme);
            b.cliquer("cmdOKButton");
            break;
        }

        QCOMPARE(professeur.count(), accepte ? 1 : 0);
        QCOMPARE(eleve.count(), 0);
        QCOMPARE(fin.count(), 0);
        QCOMPARE(txtConfirme->isVisible(), confirmationVisible);
        QCOMPARE(b.w("lblPasseFaux")->isVisible(), refuse);
        if (refuse)
            QVERIFY(txtPasse->text().isEmpty());
        // The teacher path never marks a student session, accepted or not.
        QVERIFY(!b.c.SessionEleve);
        if (accepte) {
            QVERIFY(!txtPasse->isVisible());
            QVERIFY(txtPasse->text().isEmpty());
            // After acceptance, MotDePasse holds a hash that recognises reconnu, even when the
            // stored value was plain text.
            QVERIFY(EstEmpreinte(b.c.MotDePasse));
            QVERIFY(MotDePasseCorrect(b.c.MotDePasse, reconnu));
        } else {
            // A refusal leaves the in-memory password exactly as it was loaded.
            QCOMPARE(b.c.MotDePasse, enregistre);
        }
        // Seule une création enregistre aussitôt, et jamais le mot de passe en clair.
        const QString stocke = Regle(u"Options/ejsm"_qs);
        // Only a creation writes to the settings. Accepting an old plain-text password changes the
        // value in memory only.
        if (accepte && enregistre.isEmpty()) {
            QCOMPARE(stocke, b.c.MotDePasse);
            // The stored hash must not contain the password in any letter case.
            QVERIFY(!stocke.contains(reconnu, Qt::CaseInsensitive));
        } else {
            QCOMPARE(stocke, enregistre);
        }

        if (message) {
            QCOMPARE(b.dialogues.messages.size(), 1);
            QCOMPARE(b.dialogues.dernier().titre, u"Tessera"_qs);
            QCOMPARE(b.dialogues.dernier().texte, Differents);
            QCOMPARE(b.dialogues.dernier().icone, Icone::Avertissement);
            QVERIFY(txtConfirme->text().isEmpty());
        } else {
            QVERIFY(b.dialogues.messages.isEmpty());
        }
        // Le professeur tape ensuite la confirmation là où le curseur l'attend.
        if (confirmationVisible && passe.size() == 4)
            QTRY_VERIFY(txtConfirme->hasFocus());
    }

    void motDePasseFaux()
    {
        Regler(u"Options/ejsm"_qs, EmpreinteMotDePasse(u"abcd"_qs));
        Banc b;
        QVERIFY(b.pret);
        QSignalSpy professeur(b.fenetre.get(), &frmDem2::sessionProfesseur);
        QLineEdit *txtPasse = b.saisie("txtPasse");
        auto *avis = b.w<QLabel>("lblPasseFaux");

        b.choisirOption(1);
        QVERIFY(!avis->isVisible());
        QTest::keyClicks(txtPasse, u"abce"_qs);
        QTest::keyClick(txtPasse, Qt::Key_Return);

        // Aucune boîte : une ligne dans la zone de conseil, la case vide et prête.
        QVERIFY(b.dialogues.messages.isEmpty());
        QVERIFY(avis->isVisible());
        QCOMPARE(avis->text(), PasseFaux);
        // The refusal line must sit inside the advice frame, not in a dialog box.
        QVERIFY(b.w("cadreConseil")->isAncestorOf(avis));
        QVERIFY(txtPasse->text().isEmpty());
        QTRY_VERIFY(txtPasse->hasFocus());
        // 4.5 is the usual accessibility minimum for normal text. On failure the measured ratio is
        // printed.
        QVERIFY2(ContrasteAffiche(avis) >= 4.5, qPrintable(QString::number(ContrasteAffiche(avis))));
        // Les lecteurs d'écran la lisent sur l'étiquette et avec la case.
        QCOMPARE(QAccessible::queryAccessibleInterface(avis)->text(QAccessible::Name), PasseFaux);
        QCOMPARE(QAccessible::queryAccessibleInterface(txtPasse)->text(QAccessible::Description), PasseFaux);

        // Le professeur retape : la ligne s'en va.
        QTest::keyClicks(txtPasse, u"x"_qs);
        QVERIFY(!avis->isVisible());
        QVERIFY(QAccessible::queryAccessibleInterface(txtPasse)->text(QAccessible::Description).isEmpty());

        // Refusé par OK, elle revient ; une autre option l'ôte, le retour au professeur ne la remet pas.
        QTest::keyClicks(txtPasse, u"yzw"_qs);
        b.cliquer("cmdOKButton");
        QVERIFY(avis->isVisible());
        QVERIFY(txtPasse->text().isEmpty());
        // Switching to the student option hides the line, and coming back to the teacher does not
        // show it again.
        b.choisirOption(0);
        QVERIFY(!avis->isVisible());
        b.choisirOption(1);
        QVERIFY(!avis->isVisible());

        // Le bon mot de passe passe ensuite comme d'habitude.
        QTest::keyClicks(txtPasse, u"abcd"_qs);
        QTest::keyClick(txtPasse, Qt::Key_Return);
        QCOMPARE(professeur.count(), 1);
        QVERIFY(b.dialogues.messages.isEmpty());
    }

    void effacementParSuppr_data()
    {
        QTest::addColumn<QString>("passe");
        QTest::addColumn<bool>("toutSelectionner");
        QTest::addColumn<bool>("efface");
        QTest::addColumn<QString>("texteApres");

        // With the right password fully selected, Delete erases the stored password. Home then
        // Delete only removes the first character (abcd becomes bcd). A wrong password, even fully
        // selected, is just cleared.
        QTest::newRow("bon mot de passe tout sélectionné") << u"abcd"_qs << true << true << QString();
        QTest::newRow("bon mot de passe sans sélection") << u"abcd"_qs << false << false << u"bcd"_qs;
        QTest::newRow("mauvais mot de passe tout sélectionné") << u"abce"_qs << true << false << QString();
    }

    void effacementParSuppr()
    {
        QFETCH(QString, passe);
        QFETCH(bool, toutSelectionner);
        QFETCH(bool, efface);
        QFETCH(QString, texteApres);

        const QString enregistre = EmpreinteMotDePasse(u"abcd"_qs);
        Regler(u"Options/ejsm"_qs, enregistre);
        Banc b;
        QVERIFY(b.pret);
        QSignalSpy professeur(b.fenetre.get(), &frmDem2::sessionProfesseur);
        QLineEdit *txtPasse = b.saisie("txtPasse");
        QLineEdit *txtConfirme = b.saisie("txtConfirme");

        b.choisirOption(1);
        QTest::keyClicks(txtPasse, passe);
        if (toutSelectionner)
            QTest::keyClick(txtPasse, Qt::Key_A, Qt::ControlModifier);
        else
            QTest::keyClick(txtPasse, Qt::Key_Home);
        QTest::keyClick(txtPasse, Qt::Key_Delete);

        QCOMPARE(txtPasse->text(), texteApres);
        // Erasing clears the password in memory and in the settings, and shows the confirmation
        // box as in creation mode.
        QCOMPARE(b.c.MotDePasse, efface ? QString() : enregistre);
        QCOMPARE(Regle(u"Options/ejsm"_qs), efface ? QString() : enregistre);
        QCOMPARE(txtConfirme->isVisible(), efface);
        QCOMPARE(professeur.count(), 0);

        if (efface) {
            // Le mot de passe suivant se choisit et se confirme comme au premier jour.
            QTest::keyClicks(txtPasse, u"mnop"_qs);
            QTest::keyClick(txtPasse, Qt::Key_Return);
            QTest::keyClicks(txtConfirme, u"mnop"_qs);
            QTest::keyClick(txtConfirme, Qt::Key_Return);
            QCOMPARE(professeur.count(), 1);
            // The new password is stored as a hash that recognises mnop.
            QVERIFY(MotDePasseCorrect(Regle(u"Options/ejsm"_qs), u"mnop"_qs));
        }
    }

    void chargement_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("reglage");   // NomFichier des réglages ; %1 : dossier du test
        QTest::addColumn<QString>("attendu");   // fichier ouvert, relatif au dossier du test
        QTest::addColumn<QStringList>("classes");

        const QStringList de3e{u"3A"_qs, u"3B"_qs};
        const QStringList de4e{u"4C"_qs, u"4A"_qs};
        // Un nom relatif se cherche dans le dossier courant, puis à côté du programme.
        QTest::newRow("nom seul, à côté du programme") << u"classes"_qs << QString() << u"prog/classes.b2i"_qs << de3e;
        QTest::newRow("nom et extension, à côté du programme") << u"classes.b2i"_qs << QString() << u"prog/classes.b2i"_qs << de3e;
        // double.b2i exists in both folders, and the copy in the current folder (4e classes) wins.
        QTest::newRow("nom seul, ici et à côté du programme") << u"double"_qs << QString() << u"double.b2i"_qs << de4e;
        QTest::newRow("dossier relatif, à côté du programme") << u"rangement/5e"_qs << QString() << u"prog/rangement/5e.b2i"_qs << de4e;
        // Introuvable : le chemin du dossier courant, que le message citera.
        QTest::newRow("nom introuvable") << u"absent"_qs << QString() << u"absent.b2i"_qs << QStringList();
        QTest::newRow("dossier relatif") << u"listes/4e"_qs << QString() << u"listes/4e.b2i"_qs << de4e;
        QTest::newRow("dossier relatif et extension") << u"listes/4e.b2i"_qs << QString() << u"listes/4e.b2i"_qs << de4e;
        // ../t climbs out of t and back in, relative to the current folder t.
        QTest::newRow("dossier parent") << u"../t/listes/4e"_qs << QString() << u"listes/4e.b2i"_qs << de4e;
        QTest::newRow("chemin absolu") << u"%1/listes/4e.b2i"_qs << QString() << u"listes/4e.b2i"_qs << de4e;
        QTest::newRow("fichier des réglages") << QString() << u"%1/listes/4e.b2i"_qs << u"listes/4e.b2i"_qs << de4e;
        // When both are given, the argument is used and the setting is ignored.
        QTest::newRow("l'argument avant les réglages") << u"classes"_qs << u"%1/listes/4e.b2i"_qs << u"prog/classes.b2i"_qs << de3e;
        // With neither an argument nor a setting, no file name is set and the lists stay empty.
        QTest::newRow("aucun fichier") << QString() << QString() << QString() << QStringList();
    }

    void chargement()
    {
        QFETCH(QString, argument);
        QFETCH(QString, reglage);
        QFETCH(QString, attendu);
        QFETCH(QStringList, classes);

        QTemporaryDir racine;
        QVERIFY(racine.isValid());
        // Files live in a subfolder t so that the ../t row can name it.
        const QDir t(racine.filePath(u"t"_qs));
        EcrireGlobal(t.filePath(u"prog/classes.b2i"_qs), Eleves3e);
        EcrireGlobal(t.filePath(u"listes/4e.b2i"_qs), Eleves4e);
        EcrireGlobal(t.filePath(u"double.b2i"_qs), Eleves4e);
        EcrireGlobal(t.filePath(u"prog/double.b2i"_qs), Eleves3e);
        EcrireGlobal(t.filePath(u"prog/rangement/5e.b2i"_qs), Eleves4e);
        // DossierCourant is declared before the Banc, so the window is destroyed first and the old
        // current folder is restored afterwards.
        const DossierCourant courant(t.path());
        // %1 in the argument becomes the test folder. The setting column uses arg() for the same
        // substitution.
        argument.replace(u"%1"_qs, t.path());
        if (!reglage.isEmpty())
            Regler(u"Options/NomFichier"_qs, reglage.arg(t.path()));

        Banc b(argument, t.filePath(u"prog"_qs));
        QVERIFY(b.pret);

        if (attendu.isEmpty()) {
            QVERIFY(b.c.NomFichier.isEmpty());
        } else {
            QVERIFY(QFileInfo(b.c.NomFichier).isAbsolute());
            // Le dossier se compare sans liens symboliques ; le fichier peut manquer.
            const auto reel = [](const QString &chemin) -> QString {
                const QFileInfo f(chemin);
                return QFileInfo(f.absolutePath()).canonicalFilePath() + u'/' + f.fileName();
            };
            QCOMPARE(reel(b.c.NomFichier), reel(t.filePath(attendu)));
            QCOMPARE(b.c.ExtFichier, u"b2i"_qs);
        }
        // NomFichierCourt keeps the argument as given, after the %1 substitution.
        if (!argument.isEmpty())
            QCOMPARE(b.c.NomFichierCourt, argument);
        QCOMPARE(b.elements("cmbClasse"), classes);
        QCOMPARE(b.liste("cmbClasse")->currentIndex(), -1);
        // The student option starts checked only when a file was found.
        QCOMPARE(b.option(0)->isChecked(), !attendu.isEmpty());
        QVERIFY(!b.option(1)->isChecked());
        // Disposition élève dans tous les cas, le nom et la date attendent la classe.
        for (const char *nom : {"lblConseilEleve", "lblClasseEleve", "cmbClasse"})
            QVERIFY2(b.w(nom)->isVisible(), nom);
        for (const char *nom : {"cmbNomEleve", "txtDateNaissance", "txtPasse", "txtConfirme", "lblConseilProf"})
            QVERIFY2(!b.w(nom)->isVisible(), nom);
    }

    void listesEleves()
    {
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        Regler(u"Options/NomFichier"_qs, EcrireGlobal(dossier.filePath(u"college.b2i"_qs), Eleves3e));
        Banc b;
        QVERIFY(b.pret);
        QSignalSpy eleve(b.fenetre.get(), &frmDem2::sessionEleve);
        QSignalSpy fin(b.fenetre.get(), &frmDem2::finProgramme);

        // Classes appear once each, in order of first appearance in the file: 3A, then 3B.
        QCOMPARE(b.elements("cmbClasse"), (QStringList{u"3A"_qs, u"3B"_qs}));
        // OK with no class chosen must not start anything. The counts at the end of the test check
        // this.
        b.cliquer("cmdOKButton");

        QVERIFY(b.choisir("cmbClasse", u"3B"_qs));
        // The names of class 3B are listed in file order, and the two MARTIN Léa entries both
        // appear.
        QCOMPARE(b.elements("cmbNomEleve"),
                 (QStringList{u"MARTIN Léa"_qs, u"DUPONT Jean"_qs, u"ARNAUD Zoé"_qs, u"MARTIN Léa"_qs}));
        QCOMPARE(b.liste("cmbNomEleve")->currentIndex(), -1);
        QVERIFY(b.w("lblNomEleve")->isVisible() && b.w("cmbNomEleve")->isVisible());
        QVERIFY(!b.w("txtDateNaissance")->isVisible());
        b.cliquer("cmdOKButton");

        QVERIFY(b.choisir("cmbNomEleve", u"ARNAUD Zoé"_qs));
        QVERIFY(b.w("lblDateNaissance")->isVisible() && b.w("txtDateNaissance")->isVisible());
        QTRY_VERIFY(b.saisie("txtDateNaissance")->hasFocus());
        QTest::keyClicks(b.saisie("txtDateNaissance"), u"09/10"_qs);

        // Une autre classe efface le nom et la date déjà commencés.
        QVERIFY(b.choisir("cmbClasse", u"3A"_qs));
        QCOMPARE(b.elements("cmbNomEleve"), (QStringList{u"DUPONT Jean"_qs, u"BERNARD Paul"_qs}));
        QVERIFY(b.saisie("txtDateNaissance")->text().isEmpty());
        QVERIFY(!b.w("txtDateNaissance")->isVisible());

        // Sans classe et nom choisis, OK ne fait rien.
        QCOMPARE(eleve.count(), 0);
        QCOMPARE(fin.count(), 0);
    }

    void choixEleve_data()
    {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("parEntree");
        QTest::addColumn<QString>("fichierEleve");  // vide : le programme s'arrête

        // The date is compared as typed. A name found with its date gives the student file
        // class/NAME.b2i next to the global file.
        QTest::newRow("date juste") << u"3A"_qs << u"DUPONT Jean"_qs << u"01/02/2010"_qs << false << u"3A/DUPONT Jean.b2i"_qs;
        QTest::newRow("date juste, Entrée") << u"3B"_qs << u"ARNAUD Zoé"_qs << u"09/10/2010"_qs << true << u"3B/ARNAUD Zoé.b2i"_qs;
        QTest::newRow("homonyme, sa date") << u"3B"_qs << u"DUPONT Jean"_qs << u"05/06/2011"_qs << false << u"3B/DUPONT Jean.b2i"_qs;
        // La classe n'est pas comparée : le DUPONT Jean de 3A est trouvé, et
        // le fichier est celui de sa fiche, dans le dossier de sa classe.
        QTest::newRow("homonyme, date de l'autre classe") << u"3B"_qs << u"DUPONT Jean"_qs << u"01/02/2010"_qs << false << u"3A/DUPONT Jean.b2i"_qs;
        // Deux homonymes dans la classe : la date de naissance départage leurs fichiers.
        QTest::newRow("doublon dans la classe, seconde date") << u"3B"_qs << u"MARTIN Léa"_qs << u"11/12/2010"_qs << true << u"3B/MARTIN Léa (11-12-2010).b2i"_qs;
        // A classmate's date, an empty date or a date followed by a space is refused, and
        // finProgramme is emitted.
        QTest::newRow("date d'un camarade") << u"3A"_qs << u"DUPONT Jean"_qs << u"03/04/2010"_qs << false << QString();
        QTest::newRow("date vide") << u"3A"_qs << u"BERNARD Paul"_qs << QString() << false << QString();
        QTest::newRow("date suivie d'un blanc") << u"3A"_qs << u"DUPONT Jean"_qs << u"01/02/2010 "_qs << true << QString();
    }

    void choixEleve()
    {
        QFETCH(QString, classe);
        QFETCH(QString, nom);
        QFETCH(QString, date);
        QFETCH(bool, parEntree);
        QFETCH(QString, fichierEleve);

        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        const QString global = EcrireGlobal(dossier.filePath(u"college.b2i"_qs), Eleves3e);
        Regler(u"Options/NomFichier"_qs, global);
        Banc b;
        QVERIFY(b.pret);
        QSignalSpy eleve(b.fenetre.get(), &frmDem2::sessionEleve);
        QSignalSpy fin(b.fenetre.get(), &frmDem2::finProgramme);
        QSignalSpy professeur(b.fenetre.get(), &frmDem2::sessionProfesseur);

        QVERIFY(b.choisir("cmbClasse", classe));
        QVERIFY(b.choisir("cmbNomEleve", nom));
        QTest::keyClicks(b.saisie("txtDateNaissance"), date);
        if (parEntree)
            QTest::keyClick(b.saisie("txtDateNaissance"), Qt::Key_Return);
        else
            b.cliquer("cmdOKButton");

        // The chosen class, name and date are recorded even when the date is refused.
        QVERIFY(b.c.SessionEleve);
        QCOMPARE(b.c.ClasseSession, classe);
        QCOMPARE(b.c.NomSession, nom);
        QCOMPARE(b.c.DateSession, date);
        QCOMPARE(eleve.count(), fichierEleve.isEmpty() ? 0 : 1);
        QCOMPARE(fin.count(), fichierEleve.isEmpty() ? 1 : 0);
        QCOMPARE(professeur.count(), 0);
        // The student file path is built from the global file's folder plus the relative name in
        // the row.
        QCOMPARE(b.c.FichierEleve,
                 fichierEleve.isEmpty() ? QString() : QFileInfo(global).absolutePath() + u'/' + fichierEleve);
        // Jamais de message : rien ne renseigne sur les dates des autres.
        QVERIFY(b.dialogues.messages.isEmpty());
    }

    void annulation_data()
    {
        QTest::addColumn<bool>("fichier");
        QTest::addColumn<bool>("professeur");

        QTest::newRow("élève en cours de saisie") << true << false;
        QTest::newRow("premier mot de passe en cours de saisie") << true << true;
        QTest::newRow("sans fichier ni option") << false << false;
    }

    void annulation()
    {
        QFETCH(bool, fichier);
        QFETCH(bool, professeur);

        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        if (fichier)
            Regler(u"Options/NomFichier"_qs, EcrireGlobal(dossier.filePath(u"college.b2i"_qs), Eleves3e));
        Banc b;
        QVERIFY(b.pret);
        QSignalSpy eleve(b.fenetre.get(), &frmDem2::sessionEleve);
        QSignalSpy prof(b.fenetre.get(), &frmDem2::sessionProfesseur);
        if (fichier) {
            QVERIFY(b.choisir("cmbClasse", u"3B"_qs));
            QVERIFY(b.choisir("cmbNomEleve", u"ARNAUD Zoé"_qs));
            QTest::keyClicks(b.saisie("txtDateNaissance"), u"09/10/2010"_qs);
        }
        if (professeur) {
            b.choisirOption(1);
            // Two characters in each box, so nothing is validated before Annuler is clicked.
            QTest::keyClicks(b.saisie("txtPasse"), u"wx"_qs);
            QTest::keyClicks(b.saisie("txtConfirme"), u"wx"_qs);
        }

        b.cliquer("cmdCancelButton");

        QVERIFY(b.option(0)->isChecked());
        QVERIFY(!b.option(1)->isChecked());
        for (const char *nom : {"lblPasse", "txtPasse", "lblConfirme", "txtConfirme", "lblConseilProf", "lblNomEleve",
                                "cmbNomEleve", "lblDateNaissance", "txtDateNaissance"})
            QVERIFY2(!b.w(nom)->isVisible(), nom);
        for (const char *nom : {"lblConseilEleve", "lblClasseEleve", "cmbClasse"})
            QVERIFY2(b.w(nom)->isVisible(), nom);
        QVERIFY(b.saisie("txtPasse")->text().isEmpty());
        QVERIFY(b.saisie("txtDateNaissance")->text().isEmpty());
        QCOMPARE(b.liste("cmbClasse")->currentIndex(), -1);
        // Cancelling keeps the class list loaded (two classes when a file exists) but clears the
        // selection and the names.
        QCOMPARE(b.liste("cmbClasse")->count(), fichier ? 2 : 0);
        QCOMPARE(b.liste("cmbNomEleve")->count(), 0);
        QCOMPARE(eleve.count() + prof.count(), 0);

        // L'élève repart de zéro sans rien d'autre à faire.
        if (fichier) {
            QVERIFY(b.choisir("cmbClasse", u"3A"_qs));
            QCOMPARE(b.elements("cmbNomEleve"), (QStringList{u"DUPONT Jean"_qs, u"BERNARD Paul"_qs}));
        }
    }

    void rechargement()
    {
        QTemporaryDir dossier;
        QVERIFY(dossier.isValid());
        Regler(u"Options/NomFichier"_qs, EcrireGlobal(dossier.filePath(u"college.b2i"_qs), Eleves3e));
        Regler(u"Options/ejsm"_qs, EmpreinteMotDePasse(u"abcd"_qs));
        Banc b;
        QVERIFY(b.pret);
        QSignalSpy eleve(b.fenetre.get(), &frmDem2::sessionEleve);
        QSignalSpy prof(b.fenetre.get(), &frmDem2::sessionProfesseur);

        QVERIFY(b.choisir("cmbClasse", u"3A"_qs));
        QVERIFY(b.choisir("cmbNomEleve", u"DUPONT Jean"_qs));
        QTest::keyClicks(b.saisie("txtDateNaissance"), u"01/02/2010"_qs);
        b.cliquer("cmdOKButton");
        QCOMPARE(eleve.count(), 1);

        // La fenêtre revient après l'espace de travail, sablier encore posé.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Two nested override cursors are pushed. The check that follows passes only if charger
        // removes every one of them, since overrideCursor() is null only when the stack is empty.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        b.fenetre->charger();
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        // charger clears the previous student's class, name and date, and resets the lists to a
        // fresh start.
        QVERIFY(b.c.ClasseSession.isEmpty() && b.c.NomSession.isEmpty() && b.c.DateSession.isEmpty());
        QCOMPARE(b.elements("cmbClasse"), (QStringList{u"3A"_qs, u"3B"_qs}));
        QCOMPARE(b.liste("cmbClasse")->currentIndex(), -1);
        QCOMPARE(b.liste("cmbNomEleve")->count(), 0);
        QVERIFY(!b.w("cmbNomEleve")->isVisible());
        QVERIFY(b.saisie("txtDateNaissance")->text().isEmpty());

        b.choisirOption(1);
        QTest::keyClicks(b.saisie("txtPasse"), u"abcd"_qs);
        QTest::keyClick(b.saisie("txtPasse"), Qt::Key_Return);
        QCOMPARE(prof.count(), 1);
        // After a teacher session, charger goes back to the student option and clears the typed
        // password.
        b.fenetre->charger();
        QVERIFY(b.option(0)->isChecked());
        QVERIFY(!b.w("txtPasse")->isVisible());
        QVERIFY(b.saisie("txtPasse")->text().isEmpty());
    }
};

TESSERA_TEST_MAIN(TestFrmDem2)
#include "test_frmdem2.moc"
