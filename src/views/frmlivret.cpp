/*
 * Shows one pupil's booklet exactly as it prints, lets the user step through the pupils of one
 * class, edit the four signature fields and place logos on the page. The constructor builds the
 * navigation buttons, the hidden signature panel and one transparent LogoEtab per logo already in
 * the print state e_, then composes the layout and shows a pupil. redessiner is the hub: it
 * rebuilds the layout when the font or geometry changed, hands the page to the sheet, keeps each
 * logo widget over its rectangle (twips times Echelle) and repositions an open signature panel.
 * Printing numbers its pages by the list from listeClasse, and apresImpression then shows the last
 * pupil printed.
 */
#include "views/frmlivret.h"

#include "commun/dialogues.h"
#include "commun/dossiers.h"
#include "commun/nommer.h"
#include "model/cheminseleve.h"
#include "model/compet.h"
#include "model/document.h"
#include "model/documentouvert.h"
#include "model/modification.h"
#include "views/frmliste.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace {

// Taille d'un logo sans image, et plus grand côté d'une image posée, en twips.
constexpr double CoteLogoVide = 1200.0;
constexpr double CoteLogoMax = 2400.0;
// Pas d'un déplacement au clavier, en twips (un millimètre).
constexpr double PasClavier = 56.7;

} // namespace

// Un logo posé sur la page : l'image elle-même est dessinée par la page (comme
// sur papier) ; ce contrôle transparent la saisit, la déplace à la souris ou
// aux flèches, choisit son image (double-clic, Entrée) et l'ôte (Suppr).
class LogoEtab : public QWidget
{
public:
    // The object and accessible names count from 1, so index 0 gives "imgLogoEtab_1" and "Logo 1".
    LogoEtab(QWidget *parent, int index) : QWidget(parent), index_(index)
    {
        setObjectName(QStringLiteral("imgLogoEtab_%1").arg(index + 1));
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(QStringLiteral("Logo %1").arg(index + 1));
        setAccessibleDescription(QStringLiteral("Double-clic ou Entrée : choisir l'image ; flèches : déplacer ; "
                                                "Suppr : ôter le logo"));
        setToolTip(QStringLiteral("Double-cliquer pour choisir l'image, glisser pour la déplacer"));
        setCursor(Qt::SizeAllCursor);
    }

    // Callbacks set by frmLivret::creerLogo; each one is tested before the call, so a widget with
    // none set ignores the gesture. deplacer receives an offset in twips.
    std::function<void(QPointF deplacementTwips)> deplacer;
    std::function<void()> fini;
    std::function<void()> choisir;
    std::function<void()> retirer;
    // vide draws the dashed placeholder; echelle is pixels per twip, copied from the window's
    // Echelle by redessiner, and a non-positive value blocks dragging.
    bool vide = true;
    double echelle = 0.05;

protected:
    // The logo image itself is painted by the page underneath, so this only draws the empty
    // placeholder frame and the focus ring.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (vide) {
            p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
            p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Image"));
        }
        if (hasFocus()) {
            p.setPen(QPen(palette().color(QPalette::Highlight), 2));
            p.drawRect(rect().adjusted(1, 1, -1, -1));
        }
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton) {
            // prise_ is the grab point in the widget's own coordinates.
            prise_ = e->position();
            glisse_ = true;
        }
        setFocus();
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        // Pixels become twips by dividing by the scale: 20 px at 0.05 gives 400 twips. Because
        // redessiner moves the widget by that amount, the cursor is back over prise_ and the next
        // event carries only the new increment.
        if (glisse_ && deplacer && echelle > 0)
            deplacer((e->position() - prise_) / echelle);
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (glisse_ && fini)
            fini();
        glisse_ = false;
    }
    void mouseDoubleClickEvent(QMouseEvent *) override
    {
        // Clearing the drag flag keeps the release that follows a double-click from calling fini.
        glisse_ = false;
        if (choisir)
            choisir();
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        // An arrow moves one millimetre, or ten (567 twips) with Shift; each step is followed by
        // fini, as a mouse release would be. Other keys go to QWidget.
        QPointF d;
        switch (e->key()) {
        case Qt::Key_Left: d = {-PasClavier, 0}; break;
        case Qt::Key_Right: d = {PasClavier, 0}; break;
        case Qt::Key_Up: d = {0, -PasClavier}; break;
        case Qt::Key_Down: d = {0, PasClavier}; break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (choisir)
                choisir();
            return;
        case Qt::Key_Delete:
            if (retirer)
                retirer();
            return;
        default: QWidget::keyPressEvent(e); return;
        }
        if (deplacer)
            deplacer(d * ((e->modifiers() & Qt::ShiftModifier) ? 10 : 1));
        if (fini)
            fini();
    }
    void focusInEvent(QFocusEvent *e) override
    {
        QWidget::focusInEvent(e);
        // Repaints to show or erase the focus ring.
        update();
    }
    void focusOutEvent(QFocusEvent *e) override
    {
        QWidget::focusOutEvent(e);
        update();
    }

private:
    int index_;
    QPointF prise_;
    bool glisse_ = false;
};

frmLivret::frmLivret(DocumentOuvert &document, const QString &classe, int eleve, Dialogues &dialogues,
                     EtatImpression &etat, QWidget *parent)
    : FenetrePages(document.c(), dialogues, etat, parent), document_(document), classe_(classe)
{
    // The buttons must exist before construire lays them out.
    construireNavigation();
    construire(QStringLiteral("frmLivret"), QStringLiteral("Livret / Elève"),
               {cmdDebut, cmdAR, cmdPrecedente, lblCptEleve, cmdSuivante, cmdAV, cmdFin, cmdImage, cmdSignatures});
    // Alt+D est à « Début » : le bouton PDF, qui le porte dans les autres
    // fenêtres, s'en passe ici.
    cmdPdf->setText(QStringLiteral("PDF..."));
    // Les deux boutons n'ont pas d'action : ils suivent les autres, sans se montrer.
    cmdAR->hide();
    cmdAV->hide();
    construireSignatures();
    // Double-clicks on the page are caught in eventFilter to open the signature panel.
    picImp->installEventFilter(this);

    preparer();
    // In a pupil session these stay disabled, since majNavigation returns early in that mode.
    if (c_.SessionEleve) {
        for (QWidget *w : std::initializer_list<QWidget *>{cmdDebut, cmdAR, cmdPrecedente, cmdSuivante, cmdAV, cmdFin,
                                                            cmbPolices, cmdImage, cmdSignatures})
            w->setEnabled(false);
    }
    // The layout has to exist before afficherEleve, because redessiner does nothing while
    // miseEnPage_ is null.
    composerMiseEnPage();
    for (qsizetype k = 0; k < e_.Logos.size(); ++k)
        creerLogo(int(k));
    // max(1, …) keeps the clamp bounds ordered even with no pupils; afficherEleve handles that
    // case itself.
    afficherEleve(std::clamp(eleve, 1, std::max(1, c_.NbEleves)));
}

frmLivret::~frmLivret() = default;

void frmLivret::ouvrir(QWidget *parent, DocumentOuvert &document, const QString &classe, int eleve,
                       Dialogues &dialogues, EtatImpression &etat)
{
    // The window lives on the stack; exec blocks until it closes.
    frmLivret fenetre(document, classe, eleve, dialogues, etat, parent);
    fenetre.exec();
}

QString frmLivret::TexteCompteur(int eleve, int total)
{
    const auto champ = [](int n) -> QString {
        const QString chiffres = QString::number(n);
        // Padding is 4 minus the digit count, never negative: (12, 1234) gives "__12/1234", and a
        // five-digit number stays unpadded.
        return QString(std::max<qsizetype>(0, 4 - chiffres.size()), u'_') + chiffres;
    };
    return champ(eleve) + u'/' + champ(total);
}

void frmLivret::construireNavigation()
{
    const auto bouton = [](const QString &nom, const QString &legende, const QString &bulle) {
        auto *b = Nommer(new QPushButton(legende), nom);
        b->setToolTip(bulle);
        // Without auto-default, a focused navigation button never becomes the dialog's default, so
        // Enter in a signature field does not press it.
        b->setAutoDefault(false);
        return b;
    };
    cmdDebut = bouton(QStringLiteral("cmdDebut"), QStringLiteral("&Début"),
                      QStringLiteral("Afficher les résultats du premier élève"));
    cmdAR = bouton(QStringLiteral("cmdAR"), QStringLiteral("<<"), QString());
    cmdPrecedente = bouton(QStringLiteral("cmdPrecedente"), QStringLiteral(" < &Préc."),
                           QStringLiteral("Afficher les résultats de l'élève précédent"));
    cmdSuivante = bouton(QStringLiteral("cmdSuivante"), QStringLiteral(" &Suiv. >"),
                         QStringLiteral("Afficher les résultats de l'élève suivant"));
    cmdAV = bouton(QStringLiteral("cmdAV"), QStringLiteral(">>"), QString());
    cmdFin = bouton(QStringLiteral("cmdFin"), QStringLiteral("Fi&n"), QStringLiteral("Afficher les résultats du dernier élève"));
    cmdImage = bouton(QStringLiteral("cmdImage"), QStringLiteral("I&mage"),
                      QStringLiteral("Poser un logo sur le livret (double-cliquer dessus pour choisir l'image)"));
    cmdSignatures = bouton(QStringLiteral("cmdSignatures"), QStringLiteral("Si&gnatures..."),
                           QStringLiteral("Saisir les noms du professeur et du principal et la date"));
    lblCptEleve = Nommer(new QLabel(TexteCompteur(1, 1)), QStringLiteral("lblCptEleve"));
    lblCptEleve->setAccessibleName(QStringLiteral("Elève"));
    lblCptEleve->setAlignment(Qt::AlignCenter);
    // A fixed-width font keeps the counter the same width as the digits change.
    QFont fixe(QStringLiteral("Monospace"));
    fixe.setStyleHint(QFont::TypeWriter);
    lblCptEleve->setFont(fixe);

    // Each button looks for the nearest pupil of the same class: Début scans forward from 1 to
    // just before the current pupil, Fin backward from the last record to just after it. When
    // chercher finds none it returns 0, and aller only refreshes the buttons.
    connect(cmdSuivante, &QPushButton::clicked, this, [this] { aller(chercher(eleve_ + 1, c_.NbEleves, 1)); });
    connect(cmdPrecedente, &QPushButton::clicked, this, [this] { aller(chercher(eleve_ - 1, 1, -1)); });
    connect(cmdDebut, &QPushButton::clicked, this, [this] { aller(chercher(1, eleve_ - 1, 1)); });
    connect(cmdFin, &QPushButton::clicked, this, [this] { aller(chercher(c_.NbEleves, eleve_ + 1, -1)); });
    connect(cmdImage, &QPushButton::clicked, this, &frmLivret::ajouterLogo);
    connect(cmdSignatures, &QPushButton::clicked, this, &frmLivret::ouvrirSignatures);
}

void frmLivret::construireSignatures()
{
    // The panel is a child of picFond, so it floats over the page; it stays hidden until
    // ouvrirSignatures.
    picProf = Nommer(new QFrame(picFond), QStringLiteral("picProf"));
    picProf->setFrameShape(QFrame::Panel);
    picProf->setFrameShadow(QFrame::Raised);
    picProf->setAutoFillBackground(true);
    picProf->setAccessibleName(QStringLiteral("Signatures"));

    const auto champ = [this](const QString &nom, const QString &bulle) {
        auto *t = Nommer(new QLineEdit(picProf), nom);
        t->setToolTip(bulle);
        // Each field's Enter, Escape and focus events are handled in eventFilter.
        t->installEventFilter(this);
        return t;
    };
    txtNomProf = champ(QStringLiteral("txtNomProf"), QStringLiteral("Saisie Nom Professeur"));
    txtDisciplineProf = champ(QStringLiteral("txtDisciplineProf"), QStringLiteral("Saisie Discipline"));
    txtNomPrincipal = champ(QStringLiteral("txtNomPrincipal"), QStringLiteral("Saisie Nom Principal"));
    txtDatePrincipal = champ(QStringLiteral("txtDatePrincipal"), QStringLiteral("Saisie Date de validation (jj/mm/aaaa)"));
    cmdValiderProf = Nommer(new QPushButton(QStringLiteral("&Valider"), picProf), QStringLiteral("cmdValiderProf"));
    cmdValiderProf->setToolTip(QStringLiteral("Valider les données affichées"));
    cmdValiderProf->setAutoDefault(false);
    cmdAnnulerProf = Nommer(new QPushButton(QStringLiteral("Annuler"), picProf), QStringLiteral("cmdAnnulerProf"));
    cmdAnnulerProf->setToolTip(QStringLiteral("Annuler les modifications en cours"));
    cmdAnnulerProf->setAutoDefault(false);

    auto *grille = new QGridLayout(picProf);
    const std::array<std::pair<QLineEdit *, const char16_t *>, 4> champs = {{
        {txtNomProf, u"Nom du Pr&ofesseur"},
        {txtDisciplineProf, u"Disciplin&e"},
        {txtNomPrincipal, u"Nom d&u Principal"},
        {txtDatePrincipal, u"Da&te"},
    }};
    // Label names come from the field names ("txtNomProf" gives "lblNomProf"); row 0 holds labels,
    // row 1 fields and row 2 the buttons across all four columns.
    for (int k = 0; k < 4; ++k) {
        QLineEdit *t = champs[size_t(k)].first;
        auto *etiquette = Etiquette(picProf, QStringLiteral("lbl") + t->objectName().mid(3),
                                    QString::fromUtf16(champs[size_t(k)].second), t);
        grille->addWidget(etiquette, 0, k);
        grille->addWidget(t, 1, k);
    }
    auto *boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(cmdValiderProf);
    boutons->addWidget(cmdAnnulerProf);
    grille->addLayout(boutons, 2, 0, 1, 4);

    connect(cmdValiderProf, &QPushButton::clicked, this, &frmLivret::validerSignatures);
    connect(cmdAnnulerProf, &QPushButton::clicked, this, &frmLivret::annulerSignatures);
    setTabOrder(txtNomProf, txtDisciplineProf);
    setTabOrder(txtDisciplineProf, txtNomPrincipal);
    setTabOrder(txtNomPrincipal, txtDatePrincipal);
    setTabOrder(txtDatePrincipal, cmdValiderProf);
    setTabOrder(cmdValiderProf, cmdAnnulerProf);
    picProf->hide();
}

bool frmLivret::signaturesOuvertes() const
{
    return picProf->isVisible();
}

void frmLivret::placerSignatures()
{
    picProf->adjustSize();
    const QRect feuille = picFeuilleA4->geometry();
    // The panel is at least two thirds of the sheet and at least its size hint, but never wider
    // than picFond. Example: sheet 600 px at x 50, hint 300: width 400, x = 50 + 100 = 150.
    const int largeur = std::min(std::max(picProf->sizeHint().width(), feuille.width() * 2 / 3), picFond->width());
    picProf->resize(largeur, picProf->sizeHint().height());
    const int x = feuille.x() + (feuille.width() - largeur) / 2;
    // Its bottom sits the scaled hautZone above the sheet's bottom, and both coordinates are
    // clamped to 0.
    const int y = feuille.bottom() - picProf->height() - int(e_.Geometrie.hautZone() * Echelle);
    picProf->move(std::max(0, x), std::max(0, y));
}

void frmLivret::ouvrirSignatures()
{
    // In a pupil session the panel never opens.
    if (c_.SessionEleve)
        return;
    // The fields are reloaded from the document at each opening, dropping anything typed and then
    // cancelled.
    txtNomProf->setText(c_.NomProf);
    txtDisciplineProf->setText(c_.DisciplineProf);
    txtNomPrincipal->setText(c_.NomPrincipal);
    txtDatePrincipal->setText(c_.DatePrincipal);
    placerSignatures();
    picProf->show();
    picProf->raise();
    txtNomProf->setFocus();
}

void frmLivret::validerSignatures()
{
    // Les quatre champs changés forment un seul pas de l'historique du document.
    const std::array<std::pair<QLineEdit *, QString Document::*>, 4> liens = {{
        {txtNomProf, &Document::NomProf},
        {txtDisciplineProf, &Document::DisciplineProf},
        {txtNomPrincipal, &Document::NomPrincipal},
        {txtDatePrincipal, &Document::DatePrincipal},
    }};
    // Each text is cleaned by NettoyerSaisie and compared with the document; only fields that
    // differ are recorded in the Modification and written.
    document_.modifier([&liens](Compet &c) {
        Modification m(QStringLiteral("Modifier les signatures du livret"));
        for (const auto &[champ, membre] : liens) {
            const QString valeur = NettoyerSaisie(champ->text());
            if (valeur != c.*membre) {
                m.noterEnTete(membre, c.*membre, valeur);
                c.*membre = valeur;
            }
        }
        return m;
    });
    // The panel closes and focus returns to its button; redrawing then shows the new names on the
    // page.
    picProf->hide();
    cmdSignatures->setFocus();
    redessiner();
}

void frmLivret::annulerSignatures()
{
    // Rien de tapé n'a atteint le document : le panneau se ferme, simplement.
    picProf->hide();
    cmdSignatures->setFocus();
    redessiner();
}

bool frmLivret::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet == picImp && evenement->type() == QEvent::MouseButtonDblClick) {
        const auto *souris = static_cast<QMouseEvent *>(evenement);
        // Sous la règle des signatures : le panneau s'ouvre.
        if (!c_.SessionEleve && Echelle > 0 && souris->position().y() / Echelle > miseEnPage_->hautSignatures())
            ouvrirSignatures();
        return true;
    }
    auto *champ = qobject_cast<QLineEdit *>(objet);
    if (champ && champ->parent() == picProf) {
        if (evenement->type() == QEvent::KeyPress) {
            const int touche = static_cast<QKeyEvent *>(evenement)->key();
            if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
                // Enter walks the fields in order; from the date it lands on Valider instead of
                // validating.
                QWidget *suivant = champ == txtNomProf          ? static_cast<QWidget *>(txtDisciplineProf)
                                   : champ == txtDisciplineProf ? static_cast<QWidget *>(txtNomPrincipal)
                                   : champ == txtNomPrincipal   ? static_cast<QWidget *>(txtDatePrincipal)
                                                                : static_cast<QWidget *>(cmdValiderProf);
                suivant->setFocus();
                return true;
            }
            if (touche == Qt::Key_Escape) {
                annulerSignatures();
                return true;
            }
        } else if (evenement->type() == QEvent::FocusIn) {
            // Le début du champ choisi : ce qu'on tape le remplace.
            const int longueur = champ == txtDatePrincipal ? 10 : 30;
            QMetaObject::invokeMethod(champ, [champ, longueur] { champ->setSelection(0, longueur); },
                                      Qt::QueuedConnection);
        }
    }
    return FenetrePages::eventFilter(objet, evenement);
}

void frmLivret::composerMiseEnPage()
{
    ParametresLivret p;
    p.geometrie = e_.Geometrie;
    p.police = e_.NomPolice;
    // The font and geometry used are kept so that redessiner can tell when the layout is stale.
    miseEnPage_ = std::make_unique<MiseEnPageLivret>(c_, p, *mesureur_);
    policeComposee_ = e_.NomPolice;
    geometrieComposee_ = e_.Geometrie;
}

QList<int> frmLivret::listeClasse() const
{
    QList<int> liste;
    // Un élève n'imprime que son propre livret.
    if (c_.SessionEleve) {
        // Out of range, the pupil-session list is empty.
        if (eleve_ >= 1 && eleve_ <= c_.NbEleves)
            liste.append(eleve_);
        return liste;
    }
    // Pupil records are numbered from 1; the order is that of the records.
    for (int i = 1; i <= c_.NbEleves; ++i)
        if (c_.Eleves[i].Classe == classe_)
            liste.append(i);
    return liste;
}

int frmLivret::chercher(int depuis, int jusqua, int pas) const
{
    // Walks from depuis to jusqua inclusive by pas, skipping numbers outside 1..NbEleves. When
    // depuis is already past jusqua the loop never runs and 0 comes back: Suivante on the last
    // record scans NbEleves + 1 to NbEleves.
    for (int i = depuis; pas > 0 ? i <= jusqua : i >= jusqua; i += pas)
        if (i >= 1 && i <= c_.NbEleves && c_.Eleves[i].Classe == classe_)
            return i;
    return 0;
}

void frmLivret::aller(int eleve)
{
    // 0 means no pupil was found in that direction; the display stays and only the buttons are
    // refreshed.
    if (eleve < 1) {
        majNavigation();
        return;
    }
    afficherEleve(eleve);
}

void frmLivret::afficherEleve(int eleve)
{
    // With no pupils the page is blank, the counter reads "___0/___0" and navigation and output
    // buttons are disabled.
    if (c_.NbEleves < 1) {
        picFeuilleA4->fixerPage(PageDessin{});
        lblCptEleve->setText(TexteCompteur(0, 0));
        for (QWidget *w : std::initializer_list<QWidget *>{cmdDebut, cmdAR, cmdPrecedente, cmdSuivante, cmdAV, cmdFin,
                                                            cmdImprimer, cmdPdf, cmdCopier})
            w->setEnabled(false);
        return;
    }
    eleve_ = std::clamp(eleve, 1, c_.NbEleves);
    lblCptEleve->setText(TexteCompteur(eleve_, c_.NbEleves));
    // Les « _ » du compteur ne se lisent pas : le lecteur d'écran dit la phrase.
    lblCptEleve->setAccessibleName(
        QStringLiteral("Fiche %1 sur %2 : %3").arg(eleve_).arg(c_.NbEleves).arg(c_.Eleves[eleve_].NomComplet()));
    redessiner();
    majNavigation();
}

void frmLivret::majNavigation()
{
    if (c_.SessionEleve || c_.NbEleves < 1)
        return;
    // Les boutons suivent ce qui reste dans la classe, de part et d'autre.
    const bool avant = chercher(eleve_ - 1, 1, -1) > 0;
    const bool apres = chercher(eleve_ + 1, c_.NbEleves, 1) > 0;
    for (QPushButton *b : {cmdDebut, cmdAR, cmdPrecedente})
        b->setEnabled(avant);
    for (QPushButton *b : {cmdSuivante, cmdAV, cmdFin})
        b->setEnabled(apres);
}

void frmLivret::redessiner()
{
    // Nothing is drawn before the layout exists or when there are no pupils.
    if (!miseEnPage_ || c_.NbEleves < 1)
        return;
    // Une autre police change toute la mise en page.
    if ((e_.NomPolice != policeComposee_ || !(e_.Geometrie == geometrieComposee_)))
        composerMiseEnPage();
    picFeuilleA4->fixerPage(miseEnPage_->page(c_, eleve_, e_.Logos));
    // Bounded by both lists, since a logo in the state may still lack its widget.
    for (qsizetype k = 0; k < imgLogoEtab.size() && k < e_.Logos.size(); ++k) {
        LogoEtab *logo = imgLogoEtab[k];
        // Jamais hors de la zone sûre, même après un changement de papier :
        // l'écran montre le logo là où il s'imprime.
        if (!e_.Logos[k].rect.isEmpty())
            e_.Logos[k].rect = LogoDansLaZone(e_.Logos[k].rect, e_.Geometrie);
        const QRectF r = e_.Logos[k].rect;
        logo->echelle = Echelle;
        logo->vide = e_.Logos[k].chemin.isEmpty();
        // Twips to pixels: a 1200-twip logo at 0.05 is 60 px wide. An empty rectangle (a removed
        // logo) hides its widget.
        logo->setGeometry(QRectF(r.x() * Echelle, r.y() * Echelle, r.width() * Echelle, r.height() * Echelle)
                              .toAlignedRect());
        logo->setVisible(!r.isEmpty());
        logo->update();
    }
    if (picProf && picProf->isVisible())
        placerSignatures();
}

void frmLivret::recomposer()
{
    // Rebuilds even when the font and geometry have not changed.
    composerMiseEnPage();
    redessiner();
}

// Les pages sont les élèves de la classe, dans l'ordre des fiches : la page
// courante est le rang du livret affiché, « Pages De 5 A 5 » le cinquième
// élève, comme le dit le pied « Livret - Page 5 ».
void frmLivret::preparerChoix()
{
    const QList<int> liste = listeClasse();
    // At least one page even for an empty class; a current pupil missing from the list (indexOf
    // gives -1) makes page 1 current.
    e_.NbPages = std::max(1, int(liste.size()));
    e_.PageCourante = std::max(1, int(liste.indexOf(eleve_)) + 1);
}

int frmLivret::eleveDeLaPage(int page) const
{
    const QList<int> liste = listeClasse();
    return page >= 1 && page <= liste.size() ? liste[page - 1] : 0;
}

TravailImpression frmLivret::travail()
{
    TravailImpression t;
    t.geometrie = e_.Geometrie;
    const QList<int> liste = listeClasse();
    // The end is capped at the class size: pages 1 to 30 in a class of 25 print 25 booklets.
    t.ordre = OrdreImpression(std::max(1, e_.PageDebut), std::min(e_.PageFin, int(liste.size())), e_.NbCopies);
    // A single-page choice titles the job with that pupil's name.
    const int seul = e_.PageDebut == e_.PageFin ? eleveDeLaPage(e_.PageDebut) : 0;
    t.titre = seul ? QStringLiteral("Livret ") + c_.Eleves[seul].NomComplet() : QStringLiteral("Livrets ") + classe_;
    dernierImprime_ = 0;
    // The list is captured by value, so the job prints the class as it was when created; a page
    // past its end falls back to the displayed pupil.
    t.fabrique = [this, liste](int page) {
        const int eleve = liste.value(page - 1, eleve_);
        dernierImprime_ = eleve;
        return miseEnPage_->page(c_, eleve, e_.Logos);
    };
    return t;
}

void frmLivret::apresImpression()
{
    // Après une série, l'élève courant est le dernier imprimé.
    if (dernierImprime_ >= 1 && dernierImprime_ != eleve_)
        afficherEleve(dernierImprime_);
    // Reset so that a later job that builds no page does not move the display.
    dernierImprime_ = 0;
}

QString frmLivret::nomPdf() const
{
    if (const int seul = e_.PageDebut == e_.PageFin ? eleveDeLaPage(e_.PageDebut) : 0)
        return NomDeFichierSur(QStringLiteral("Livret ") + c_.Eleves[seul].NomComplet()) + QStringLiteral(".pdf");
    return NomDeFichierSur(QStringLiteral("Livrets ") + classe_) + QStringLiteral(".pdf");
}

// ---------------------------------------------------------------- logos

void frmLivret::ajouterLogo()
{
    const GeometriePage &g = e_.Geometrie;
    Logo logo;
    // The new logo is a CoteLogoVide square centred in the printable area: a width of 11000 twips
    // puts x at 4900.
    logo.rect = QRectF((g.LargeurImpression - CoteLogoVide) / 2, (g.HauteurImpression - CoteLogoVide) / 2,
                       CoteLogoVide, CoteLogoVide);
    e_.Logos.append(logo);
    creerLogo(int(e_.Logos.size() - 1));
    redessiner();
    // The new widget takes focus so the arrows move it at once.
    imgLogoEtab.constLast()->setFocus();
}

void frmLivret::creerLogo(int index)
{
    auto *logo = new LogoEtab(picImp, index);
    // The callbacks hold the index, not the Logo, and check it against e_.Logos before use.
    logo->deplacer = [this, index](QPointF d) {
        if (index >= e_.Logos.size())
            return;
        // Le logo reste dans la zone sûre du papier (redessiner l'y ramène).
        e_.Logos[index].rect.translate(d);
        redessiner();
    };
    logo->fini = [this, index] { logoDeplace(index); };
    logo->choisir = [this, index] { choisirImageLogo(index); };
    logo->retirer = [this, index] { retirerLogo(index); };
    logo->show();
    logo->raise();
    imgLogoEtab.append(logo);
}

void frmLivret::logoDeplace(int)
{
    // The index is ignored; a full redraw is enough.
    redessiner();
}

void frmLivret::choisirImageLogo(int index)
{
    if (index >= e_.Logos.size())
        return;
    const QString actuel = e_.Logos[index].chemin;
    // The dialog opens in the current image's folder if it still exists, else the Pictures folder,
    // else home.
    QString dossier = actuel.isEmpty() ? QString() : QFileInfo(actuel).absolutePath();
    if (dossier.isEmpty() || !QDir(dossier).exists()) {
        const QString images = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        dossier = !images.isEmpty() && QDir(images).exists() ? images : QDir::homePath();
    }
    const QString chemin = dialogues_.choisirImage(this, dossier);
    if (chemin.isEmpty())
        return;
    QImageReader lecteur(chemin);
    const QSize taille = lecteur.size();
    // On an unreadable or zero-size image the logo keeps its previous image and size.
    if (!lecteur.canRead() || taille.isEmpty()) {
        dialogues_.information(this, QStringLiteral("Tessera"),
                               QStringLiteral("L'image « %1 » ne peut pas être lue : choisissez un fichier PNG, "
                                              "JPEG, BMP ou SVG.")
                                   .arg(QDir::toNativeSeparators(chemin)));
        return;
    }
    // L'image à sa taille d'écran (15 twips par pixel), ramenée à 4 cm au plus.
    QRectF &r = e_.Logos[index].rect;
    double l = taille.width() * 15.0;
    double h = taille.height() * 15.0;
    // The factor never exceeds 1, so images only shrink: 400×200 px gives 6000×3000 twips, factor
    // 0.4, hence 2400×1200, re-centred on the old centre.
    const double reduction = std::min(1.0, CoteLogoMax / std::max(l, h));
    l *= reduction;
    h *= reduction;
    r = QRectF(r.center().x() - l / 2, r.center().y() - h / 2, l, h);
    e_.Logos[index].chemin = chemin;
    redessiner();
}

void frmLivret::retirerLogo(int index)
{
    if (index >= e_.Logos.size())
        return;
    // L'emplacement reste (les numéros des autres logos ne bougent pas), vide et minuscule.
    e_.Logos[index].chemin.clear();
    e_.Logos[index].rect.setSize(QSizeF(0, 0));
    // The hidden widget loses focus, so focus goes to the Image button.
    imgLogoEtab[index]->hide();
    cmdImage->setFocus();
    redessiner();
}
