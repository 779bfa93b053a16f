#include "views/fenetrepages.h"

#include "commun/bandesouple.h"

#include "commun/curseur.h"
#include "commun/dialogues.h"
#include "commun/nommer.h"
#include "help/frmaide.h"
#include "model/compet.h"
#include "pages/geometrie.h"
#include "pages/imprimantes.h"
#include "pages/peintre.h"
#include "views/sortieresultats.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace {

const QString Titre = QStringLiteral("Tessera");
// Blanc autour de la feuille dans le fond, en pixels.
constexpr int BordFond = 8;


} // namespace

// ---------------------------------------------------------------- feuille

FeuillePage::FeuillePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picFeuilleA4"));
    setAccessibleName(QStringLiteral("Page affichée"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    picImp = Nommer(new QWidget(this), QStringLiteral("picImp"));
    picImp->setAccessibleName(QStringLiteral("Zone d'impression"));
}

void FeuillePage::fixer(const GeometriePage &geometrie, double echelle)
{
    geometrie_ = geometrie;
    echelle_ = echelle;
    resize(int(std::lround(geometrie.LargeurPapier * echelle)), int(std::lround(geometrie.HauteurPapier * echelle)));
    picImp->setGeometry(int(std::lround(geometrie.gaucheZone() * echelle)),
                        int(std::lround(geometrie.hautZone() * echelle)),
                        int(std::lround(geometrie.LargeurImpression * echelle)),
                        int(std::lround(geometrie.HauteurImpression * echelle)));
    update();
}

void FeuillePage::fixerPage(PageDessin page)
{
    page_ = std::move(page);
    // Le lecteur d'écran lit la page comme elle s'imprime.
    setAccessibleDescription(page_.textes().join(u'\n'));
    update();
}

void FeuillePage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.translate(geometrie_.gaucheZone() * echelle_, geometrie_.hautZone() * echelle_);
    DessinerPage(p, page_, echelle_);
}

// ---------------------------------------------------------------- fenêtre

FenetrePages::FenetrePages(const Compet &c, Dialogues &dialogues, EtatImpression &etat, QWidget *parent)
    : QDialog(parent), c_(c), dialogues_(dialogues), e_(etat), mesureur_(std::make_unique<Mesureur>())
{
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
}

QString FenetrePages::TexteAide()
{
    const QStringList paragraphes = {
        QStringLiteral("Situation : modification possible du texte en double-cliquant sur la cellule, validez "
                       "ensuite par 'Entrée' ou annulez par 'Echap'. "),
        QStringLiteral("'Copier' : vous permet de transférer dans le Presse-papier de Windows le contenu d'une ou "
                       "plusieurs lignes sélectionnées dans la liste des 'Competences'. "),
        QStringLiteral("La sélection des lignes doit précéder l'action 'Copier'. "),
        QStringLiteral("'Coller' : est disponible si le Presse-papier contient du Texte, que vous pourrez dupliquer "
                       "à partir de la ligne de votre choix, au risque de remplacer les lignes existantes. "),
        QStringLiteral("La sélection d'un emplacement doit précéder l'action 'Coller'. "),
        QStringLiteral("Vous pouvez également utiliser ces commandes pour le transfert avec d'autres programmes. "),
        QStringLiteral("Pour Imprimer, l'orientation par défaut est 'Paysage', conseillée avec le format A4. "),
        QStringLiteral("------------------------------------ Fin ------------------------------------- "),
    };
    return paragraphes.join(QStringLiteral("\r\n\r\n"));
}

void FenetrePages::construire(const QString &nom, const QString &titre, const QList<QWidget *> &navigation)
{
    setObjectName(nom);
    setWindowTitle(titre);

    picMenuLivret = Nommer(new QFrame(this), QStringLiteral("picMenuLivret"));
    picMenuLivret->setFrameShape(QFrame::StyledPanel);
    bande_ = new BandeSouple(picMenuLivret);
    bande_->setContentsMargins(6, 4, 6, 4);
    bande_->setSpacing(4);
    for (QWidget *w : navigation) {
        w->setParent(picMenuLivret);
        bande_->addWidget(w);
    }
    bande_->ajouterEspace(8);

    cmbPolices = Nommer(new QComboBox(picMenuLivret), QStringLiteral("cmbPolices"));
    cmbPolices->setToolTip(QStringLiteral("Choisir une autre police"));
    cmbPolices->setAccessibleName(QStringLiteral("Police"));
    cmbPolices->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(cmbPolices, &QComboBox::activated, this, &FenetrePages::choisirPolice);
    cmbOrient = Nommer(new QComboBox(picMenuLivret), QStringLiteral("cmbOrient"));
    cmbOrient->setAccessibleName(QStringLiteral("Orientation"));
    cmbOrient->setToolTip(QStringLiteral("Les pages s'impriment toujours en paysage"));
    cmbOrient->addItem(QStringLiteral("Paysage"));
    cmbOrient->setEnabled(false);
    // Sous Linux, une liste déroulante ne dit que son texte : c'est l'étiquette
    // liée qui dit aux lecteurs d'écran ce qu'elle choisit.
    auto *lblPolices = Etiquette(picMenuLivret, QStringLiteral("lblPolices"), QStringLiteral("Police :"), cmbPolices);
    auto *lblOrient = Etiquette(picMenuLivret, QStringLiteral("lblOrient"), QStringLiteral("Orientation :"), cmbOrient);
    cmdConfigurer = Bouton(picMenuLivret, QStringLiteral("cmdConfigurer"), QStringLiteral("Imp&rimante"),
                           QStringLiteral("Configurer les choix d'impression"));
    cmdCopier = Bouton(picMenuLivret, QStringLiteral("cmdCopier"), QStringLiteral("&Copier"),
                       QStringLiteral("Copier la page comme une image"));
    cmdColler = Bouton(picMenuLivret, QStringLiteral("cmdColler"), QStringLiteral("Co&ller"),
                       QStringLiteral("Lire le texte du presse-papier"));
    cmdImprimer = Bouton(picMenuLivret, QStringLiteral("cmdImprimer"), QStringLiteral("&Imprimer"),
                         QStringLiteral("Imprimer la feuille affichée"));
    cmdPdf = Bouton(picMenuLivret, QStringLiteral("cmdPdf"), QStringLiteral("P&DF..."),
                    QStringLiteral("Enregistrer la feuille affichée, des pages ou toutes les pages en PDF"));
    cmdAide = Bouton(picMenuLivret, QStringLiteral("cmdAide"), QStringLiteral("&Aide"),
                     QStringLiteral("Afficher l'aide"));
    cmdFermer = Bouton(picMenuLivret, QStringLiteral("cmdFermer"), QStringLiteral("&Fermer"),
                       QStringLiteral("Fermer la fenêtre d'affichage"));
    for (QWidget *w : std::initializer_list<QWidget *>{lblPolices, cmbPolices, lblOrient, cmbOrient, cmdConfigurer, cmdCopier, cmdColler,
                                                        cmdImprimer, cmdPdf, cmdAide, cmdFermer})
        bande_->addWidget(w);

    connect(cmdConfigurer, &QPushButton::clicked, this, &FenetrePages::configurer);
    connect(cmdCopier, &QPushButton::clicked, this, &FenetrePages::copier);
    connect(cmdColler, &QPushButton::clicked, this, &FenetrePages::coller);
    connect(cmdImprimer, &QPushButton::clicked, this, &FenetrePages::imprimer);
    connect(cmdPdf, &QPushButton::clicked, this, &FenetrePages::enregistrerPdf);
    connect(cmdAide, &QPushButton::clicked, this, &FenetrePages::aide);
    connect(cmdFermer, &QPushButton::clicked, this, &QDialog::accept);

    picFond = Nommer(new QWidget(this), QStringLiteral("picFond"));
    picFond->setAutoFillBackground(true);
    QPalette fond = picFond->palette();
    fond.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    picFond->setPalette(fond);
    picFeuilleA4 = new FeuillePage(picFond);
    picImp = picFeuilleA4->zone();

    auto *tout = new QVBoxLayout(this);
    tout->setContentsMargins(0, 0, 0, 0);
    tout->setSpacing(0);
    tout->addWidget(picMenuLivret);
    tout->addWidget(picFond, 1);

    // Aussi grande que l'écran : agrandie, pour que le gestionnaire de
    // fenêtres compte sa barre de titre et ses bords ; la taille sert quand
    // la fenêtre est rétablie.
    if (const QScreen *ecran = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
        resize(ecran->availableGeometry().size());
    setWindowState(windowState() | Qt::WindowMaximized);
}

void FenetrePages::preparer()
{
    PreparerEtatResultats(e_);
    remplirPolices();
    cmdImprimer->setEnabled(e_.aUneImprimante());
    disposerFeuille();
}

void FenetrePages::remplirPolices()
{
    RemplirListePolices(cmbPolices, e_);
}

void FenetrePages::disposerFeuille()
{
    const GeometriePage &g = e_.Geometrie;
    const QSize place = picFond->size() - QSize(2 * BordFond, 2 * BordFond);
    // L'échelle suit la hauteur du fond ; la largeur la borne quand la fenêtre est étroite.
    Echelle = std::min(double(std::max(place.height(), 50)) / g.HauteurPapier,
                       double(std::max(place.width(), 50)) / g.LargeurPapier);
    picFeuilleA4->fixer(g, Echelle);
    picFeuilleA4->move(std::max(0, (picFond->width() - picFeuilleA4->width()) / 2),
                       std::max(0, (picFond->height() - picFeuilleA4->height()) / 2));
}

void FenetrePages::resizeEvent(QResizeEvent *evenement)
{
    QDialog::resizeEvent(evenement);
    if (isMinimized() || !picFond)
        return;
    // Le fond suit la fenêtre (par sa disposition) ; la feuille s'y replace.
    QMetaObject::invokeMethod(this, [this] { disposerFeuille(); redessiner(); }, Qt::QueuedConnection);
}

void FenetrePages::showEvent(QShowEvent *evenement)
{
    QDialog::showEvent(evenement);
    disposerFeuille();
    redessiner();
}

const PageDessin &FenetrePages::pageAffichee() const
{
    return picFeuilleA4->page();
}

void FenetrePages::choisirPolice(int index)
{
    if (index != 1)
        return;
    ChoisirPoliceResultats(this, dialogues_, e_, cmbPolices, QStringLiteral("Police des pages"));
    redessiner();
}

void FenetrePages::configurer()
{
    const QString choisie = dialogues_.choisirImprimante(
        this, QStringLiteral("Imprimante"), e_.aUneImprimante() ? e_.NomImprimante : QString());
    if (choisie.isEmpty())
        return;
    e_.ImprimanteChoisie = choisie;
    LireImprimante(e_);
    LireFormatPage(e_);
    PreparerPage(e_);
    remplirPolices();
    cmdImprimer->setEnabled(e_.aUneImprimante());
    disposerFeuille();
    recomposer();
}

void FenetrePages::copier()
{
    QClipboard *pressePapier = QGuiApplication::clipboard();
    bool copie = false;
    {
        CurseurOccupe sablier;
        pressePapier->clear();
        const QImage image = picFeuilleA4->grab().toImage();
        if (!image.isNull()) {
            pressePapier->setImage(image);
            copie = true;
        }
    }
    if (!copie) {
        dialogues_.information(this, Titre, QStringLiteral("Copie impossible"));
        return;
    }
    int contenu = 0;
    if (const QMimeData *donnees = pressePapier->mimeData()) {
        if (donnees->hasText())
            contenu += 1;
        if (donnees->hasImage())
            contenu += 2 + 4;
    }
    QString texte;
    switch (contenu) {
    case 1: texte = QStringLiteral("The Clipboard contains only text."); break;
    case 2:
    case 4:
    case 6: texte = QStringLiteral("The Clipboard contains only a bitmap."); break;
    case 3:
    case 5:
    case 7: texte = QStringLiteral("The Clipboard contains text and a bitmap."); break;
    default: texte = QStringLiteral("There is nothing on the Clipboard."); break;
    }
    dialogues_.message(this, Titre, texte, Icone::Aucune, Boutons::Ok, Reponse::Ok);
}

void FenetrePages::coller()
{
    const QMimeData *donnees = QGuiApplication::clipboard()->mimeData();
    if (!donnees || !donnees->hasText()) {
        dialogues_.message(this, QStringLiteral("Presse-papier"), QStringLiteral("Collage incompatible ! "),
                           Icone::Critique, Boutons::Ok, Reponse::Ok);
        return;
    }
    // Le texte est lu ; une page de résultats n'a rien où le coller.
    (void)donnees->text();
}

void FenetrePages::aide()
{
    frmAide::ouvrir(this, c_, dialogues_, TexteAide(), c_.SessionEleve);
}

bool FenetrePages::demanderChoix(frmImp::Sortie sortie)
{
    preparerChoix();
    e_.nouveauChoix();
    if (boite_)
        return boite_(e_, sortie);
    return frmImp::demander(this, e_, dialogues_, sortie);
}

void FenetrePages::imprimer()
{
    if (!e_.aUneImprimante() || !demanderChoix(frmImp::Sortie::Imprimante))
        return;
    const TravailImpression t = travail();
    e_.ImpressionValidee = false;
    ImprimerTravailSignale(this, dialogues_, e_, t, imprimeur_);
    apresImpression();
}

void FenetrePages::enregistrerPdf()
{
    if (!demanderChoix(frmImp::Sortie::Pdf))
        return;
    e_.ImpressionValidee = false;
    EnregistrerPdfSignale(this, dialogues_, travail(), nomPdf());
    apresImpression();
}
