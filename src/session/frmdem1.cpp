#include "session/frmdem1.h"

#include "session/illustrations.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <QtMath>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <vector>

namespace {

using namespace Palette;

// Plus grande taille de police (en pixels), jusqu'à `taille`, à laquelle
// `texte` tient sur une ligne. La largeur d'un texte suit sa taille, à
// l'arrondi des pixels près : une mesure à la taille qu'a déjà la police (la
// police du bureau, ou celle fixée au redimensionnement précédent, souvent
// déjà chargée) donne l'estimation, une seconde la confirme d'ordinaire.
// Chaque taille mesurée coûte une police chargée.
int TailleQuiTient(QFont police, const QString &texte, int taille, int largeur)
{
    const QFontMetricsF actuelle(police);
    const qreal pixels = police.pixelSize() > 0 ? police.pixelSize() : police.pointSizeF() * actuelle.fontDpi() / 72.0;
    const qreal longueur = actuelle.horizontalAdvance(texte);
    int t = taille;
    if (pixels > 0 && longueur > 0)
        t = std::clamp(int(pixels * largeur / longueur), 8, taille);
    for (; t > 8; --t) {
        police.setPixelSize(t);
        if (QFontMetrics(police).horizontalAdvance(texte) <= largeur)
            break;
    }
    return t;
}

} // namespace

// Les premiers dessins de l'accueil. Le fil de travail est lancé dès le début
// de la construction et attend la liste : un fil tout neuf met parfois
// quelques millisecondes à trouver un processeur libre, un fil qui attend est
// réveillé aussitôt. La liste est publiée dès que la disposition a donné les
// tailles des images ; le fil les dessine pendant que la fenêtre ajuste ses
// textes et se crée, et à l'apparition, la fenêtre prend celles qui restent.
// Chacun prend la suivante de la liste : aucune n'est faite deux fois. Le fil
// ne voit que des tailles et des fonctions de dessin, jamais un widget.
struct frmDem1::Atelier {
    struct Commande {
        QLabel *image;  // jamais touchée hors du fil de la fenêtre ; nulle pour le curseur
        Dessin dessin;
        QSize taille;
        qreal ratio;
    };
    std::vector<Commande> commandes;
    std::vector<QImage> faits;
    std::atomic<std::size_t> suivant{0};
    std::mutex verrou;
    std::condition_variable signal;
    bool publiee = false;

    // Rend la liste (remplie ou vide) au fil de travail ; une seule fois.
    void publier()
    {
        {
            const std::lock_guard<std::mutex> garde(verrou);
            if (publiee)
                return;
            publiee = true;
        }
        signal.notify_one();
    }

    void attendreEtTravailler()
    {
        {
            std::unique_lock<std::mutex> garde(verrou);
            signal.wait(garde, [this] { return publiee; });
        }
        travailler();
    }

    void travailler()
    {
        for (std::size_t k = suivant.fetch_add(1); k < commandes.size(); k = suivant.fetch_add(1))
            faits[k] = commandes[k].dessin(commandes[k].taille, commandes[k].ratio);
    }
};

frmDem1::frmDem1(const Compet &c, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), c(c)
{
    setObjectName(QStringLiteral("frmDem1"));
    setWindowTitle(QStringLiteral("Tessera"));
    setAttribute(Qt::WA_DeleteOnClose);
    atelier = std::make_shared<Atelier>();
    try {
        travail = std::async(std::launch::async, [a = atelier] { a->attendreEtTravailler(); });
    } catch (const std::system_error &) {
        // Pas de fil disponible : la fenêtre fera tous les dessins elle-même.
    }
    // La fenêtre garde le clavier pour elle : aucune étiquette ne le prend.
    setFocusPolicy(Qt::StrongFocus);
    // Le curseur du programme est dessiné avec les images (LancerDessins) et
    // posé avant la première apparition.

    picTessera = NouvelleImage(QStringLiteral("picTessera"), DessinerMosaique);
    lblTitre = NouveauTexte(QStringLiteral("lblTitre"), QStringLiteral("Dezara ri Zudavirodar"),
                            QStringLiteral("Times New Roman"));
    picEcole = NouvelleImage(QStringLiteral("picEcole"), DessinerEcole);
    picDescription = NouvelleImage(QStringLiteral("picDescription"), DessinerBandeau);
    lblDescription = NouveauTexte(
        QStringLiteral("lblDescription"),
        QStringLiteral("Logiciel d'évaluation des compétences acquises par les élèves en informatique"),
        QStringLiteral("Times New Roman"));
    Picture1 = NouvelleImage(QStringLiteral("Picture1"), DessinerEcran);
    Picture2 = NouvelleImage(QStringLiteral("Picture2"), DessinerReseau);
    Picture3 = NouvelleImage(QStringLiteral("Picture3"), DessinerListe);
    imgEcole = NouvelleImage(QStringLiteral("imgEcole"), DessinerPetiteEcole);
    lblProduit = NouveauTexte(
        QStringLiteral("lblProduit"),
        QStringLiteral("Conçu et réalisé par l'atelier Corvane — outil libre pour les établissements scolaires"),
        QString());

    // Ces deux-là ont une taille fixée à chaque redimensionnement de la fenêtre.
    picTessera->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    imgEcole->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    QFont titre = lblTitre->font();
    titre.setBold(true);
    lblTitre->setFont(titre);
    lblTitre->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    QFont description = lblDescription->font();
    description.setItalic(true);
    lblDescription->setFont(description);
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Posé sur le bandeau hors de toute disposition : le texte à la ligne ne
    // doit pas dicter la hauteur du bandeau, c'est lui qui règle la police.
    lblDescription->setParent(picDescription);
    QPalette blanc = lblDescription->palette();
    blanc.setColor(QPalette::WindowText, Qt::white);
    lblDescription->setPalette(blanc);

    QPalette douce = lblProduit->palette();
    douce.setColor(QPalette::WindowText, EncreDouce);
    lblProduit->setPalette(douce);
    lblProduit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    general = new QVBoxLayout(this);
    // Les proportions suivent la fenêtre, jamais l'inverse.
    general->setSizeConstraint(QLayout::SetNoConstraint);

    entete = new QHBoxLayout;
    entete->addWidget(picTessera);
    entete->addWidget(lblTitre, 1);
    general->addLayout(entete);

    auto *corps = new QHBoxLayout;
    corps->addWidget(picEcole, 5);
    auto *droite = new QVBoxLayout;
    droite->addWidget(picDescription, 3);
    auto *emblemes = new QHBoxLayout;
    emblemes->addWidget(Picture1);
    emblemes->addWidget(Picture2);
    emblemes->addWidget(Picture3);
    droite->addLayout(emblemes, 2);
    corps->addLayout(droite, 6);
    general->addLayout(corps, 1);

    pied = new QHBoxLayout;
    pied->addWidget(imgEcole);
    pied->addWidget(lblProduit, 1);
    general->addLayout(pied);

    // Un clic sur une étiquette ou une image vaut un clic sur la fenêtre.
    for (QWidget *enfant : findChildren<QWidget *>())
        enfant->installEventFilter(this);

    // 60 % de l'écran disponible, au centre.
    const QRect dispo = screen()->availableGeometry();
    const QSize taille(qRound(dispo.width() * 0.6), qRound(dispo.height() * 0.6));
    resize(taille);
    // Les tailles des images ne suivent que les proportions de la fenêtre : une
    // première disposition les donne, et leurs dessins commencent aussitôt,
    // pendant que les textes prennent leur taille. Titre et signature, moins
    // hauts que leurs emblèmes, ne les changent pas ; un écart serait refait à
    // l'apparition. Cette disposition mesure les textes aux polices par défaut,
    // celles d'où partent les estimations de leurs tailles.
    tailleAjustee = size();
    AjusterCadre();
    general->activate();
    LancerDessins();
    AjusterTextes();
    general->activate();
    // La description, hors disposition, prendrait sinon à l'apparition la
    // taille de son texte, mesurée pour rien à la police par défaut.
    AjusterDescription();
    move(dispo.topLeft()
         + QPoint((dispo.width() - taille.width()) / 2, (dispo.height() - taille.height()) / 2));
}

frmDem1::~frmDem1()
{
    // Le fil de travail ne touche que l'atelier, qu'il partage : on l'attend
    // tout de même, pour ne rien laisser tourner derrière la fenêtre.
    if (atelier)
        atelier->publier();
    if (travail.valid())
        travail.wait();
}

QLabel *frmDem1::NouvelleImage(const QString &nom, Dessin dessin)
{
    auto *image = new QLabel(this);
    image->setObjectName(nom);
    image->setAlignment(Qt::AlignCenter);
    // L'image est redessinée à la taille de sa case : sa taille propre ne compte pas.
    image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    image->setMinimumSize(16, 16);
    dessins.insert(image, dessin);
    return image;
}

QLabel *frmDem1::NouveauTexte(const QString &nom, const QString &texte, const QString &police)
{
    auto *etiquette = new QLabel(texte, this);
    etiquette->setObjectName(nom);
    // Sans famille nommée, la police du bureau, déjà chargée.
    if (!police.isEmpty())
        etiquette->setFont(QFont(police));
    etiquette->setTextFormat(Qt::PlainText);
    QPalette encre = etiquette->palette();
    encre.setColor(QPalette::WindowText, Encre);
    etiquette->setPalette(encre);
    return etiquette;
}

void frmDem1::Redessiner(QLabel *image)
{
    const Dessin dessin = dessins.value(image);
    if (dessin == nullptr || image->width() <= 0 || image->height() <= 0)
        return;
    image->setPixmap(QPixmap::fromImage(dessin(image->size(), image->devicePixelRatioF())));
}

void frmDem1::LancerDessins()
{
    for (auto it = dessins.cbegin(); it != dessins.cend(); ++it)
        if (!it.key()->size().isEmpty())
            atelier->commandes.push_back({it.key(), it.value(), it.key()->size(), it.key()->devicePixelRatioF()});
    atelier->commandes.push_back({nullptr, [](QSize, qreal ratio) { return DessinerCurseur(ratio); }, QSize(),
                                  devicePixelRatioF()});
    // Les plus grands d'abord : le fil de travail prend le premier.
    std::stable_sort(atelier->commandes.begin(), atelier->commandes.end(), [](const auto &a, const auto &b) {
        return qint64(a.taille.width()) * a.taille.height() > qint64(b.taille.width()) * b.taille.height();
    });
    atelier->faits.resize(atelier->commandes.size());
    atelier->publier();
}

void frmDem1::PoserDessins()
{
    QList<QLabel *> restes = dessins.keys();
    if (atelier) {
        atelier->publier();
        atelier->travailler();
        if (travail.valid())
            travail.get();
        for (std::size_t k = 0; k < atelier->commandes.size(); ++k) {
            const Atelier::Commande &commande = atelier->commandes[k];
            if (commande.image == nullptr) {
                PoserCurseur(commande.ratio == devicePixelRatioF() ? std::move(atelier->faits[k]) : QImage());
                continue;
            }
            // Une taille ou une densité changée depuis : l'image est refaite.
            if (commande.image->size() == commande.taille && commande.image->devicePixelRatioF() == commande.ratio) {
                commande.image->setPixmap(QPixmap::fromImage(std::move(atelier->faits[k])));
                restes.removeOne(commande.image);
            }
        }
        atelier.reset();
    } else {
        PoserCurseur(QImage());
    }
    for (QLabel *image : std::as_const(restes))
        Redessiner(image);
}

void frmDem1::PoserCurseur(QImage dessin)
{
    if (dessin.isNull())
        dessin = DessinerCurseur(devicePixelRatioF());
    setCursor(QCursor(QPixmap::fromImage(std::move(dessin)), PointeCurseur.x(), PointeCurseur.y()));
}

void frmDem1::AjusterProportions()
{
    if (size() == tailleAjustee)
        return;
    tailleAjustee = size();
    AjusterCadre();
    AjusterTextes();
}

void frmDem1::AjusterCadre()
{
    const int h = height();
    const int marge = std::max(8, qRound(h * 0.05));
    const int espace = std::max(6, qRound(h * 0.035));
    general->setContentsMargins(marge, marge, marge, qRound(marge * 0.6));
    general->setSpacing(espace);
    for (QLayout *sous : general->findChildren<QLayout *>())
        sous->setSpacing(espace);

    const int embleme = qRound(h * 0.17);
    picTessera->setFixedSize(embleme, embleme);
    const int pictogramme = std::max(16, qRound(h * 0.065));
    imgEcole->setFixedSize(pictogramme, pictogramme);
}

void frmDem1::AjusterTextes()
{
    const int h = height();
    const int l = width();
    const QMargins marges = general->contentsMargins();
    const int espace = general->spacing();
    QFont titre = lblTitre->font();
    titre.setPixelSize(TailleQuiTient(titre, lblTitre->text(), qRound(h * 0.105),
                                      l - marges.left() - marges.right() - picTessera->width() - espace - 4));
    lblTitre->setFont(titre);

    QFont produit = lblProduit->font();
    produit.setPixelSize(TailleQuiTient(produit, lblProduit->text(), std::max(10, qRound(h * 0.029)),
                                        l - marges.left() - marges.right() - imgEcole->width() - espace - 4));
    lblProduit->setFont(produit);
}

void frmDem1::AjusterDescription()
{
    const int l = picDescription->width();
    const int h = picDescription->height();
    // Les marges suivent le petit côté : un bandeau plus haut que large (écran
    // en portrait) garde de la place pour le texte.
    const int marge = qRound(std::min(l, h) * 0.13);
    // À droite, place laissée aux tesselles du bandeau ; en bas, à son liseré.
    const QMargins retraits(qRound(marge * 1.4), marge, qRound(std::min(h * 0.42, l * 0.35)), qRound(marge * 1.2));
    lblDescription->setGeometry(picDescription->rect());
    lblDescription->setContentsMargins(retraits);

    const QRect zone = picDescription->rect().marginsRemoved(retraits);
    if (zone.width() <= 0 || zone.height() <= 0)
        return;
    // La plus grande taille (de 9 à la taille voulue), à un pixel près, à
    // laquelle le texte à la ligne tient dans la zone. Chaque taille essayée
    // coûte une police chargée : la mesure à la taille voulue donne la longueur
    // du texte et la hauteur d'une ligne, d'où une estimation que l'on vérifie.
    QFont police = lblDescription->font();
    const QString &texte = lblDescription->text();
    const auto tient = [&](int taille) {
        police.setPixelSize(taille);
        const QRect requis = QFontMetrics(police).boundingRect(zone, Qt::TextWordWrap, texte);
        return requis.height() <= zone.height() && requis.width() <= zone.width();
    };
    const int haut = std::max(10, qRound(height() * 0.052));
    int bas = haut;
    if (!tient(haut)) {
        const QFontMetricsF mesure(police);
        const qreal longueur = mesure.horizontalAdvance(texte);
        const qreal interligne = mesure.lineSpacing();
        // Les coupures entre les mots laissent un peu de chaque ligne vide.
        const qreal ligneUtile = zone.width() * 0.88;
        for (bas = haut - 1; bas > 9; --bas) {
            const qreal echelle = qreal(bas) / haut;
            if (qCeil(longueur * echelle / ligneUtile) * interligne * echelle <= zone.height())
                break;
        }
        while (bas > 9 && !tient(bas))
            --bas;
    }
    police.setPixelSize(bas);
    lblDescription->setFont(police);
}

void frmDem1::Fermer()
{
    if (fermee)
        return;
    fermee = true;
    // Cacher avant le signal : la fenêtre suivante peut ouvrir une boucle modale.
    hide();
    const QPointer<frmDem1> garde(this);
    emit fermeture();
    if (garde)
        close();
}

bool frmDem1::eventFilter(QObject *objet, QEvent *evenement)
{
    switch (evenement->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
        Fermer();
        return true;
    case QEvent::Resize:
        // Avant la première apparition, la disposition retaille les images
        // plusieurs fois : elles ne sont dessinées qu'une fois, à leur taille
        // finale (showEvent).
        if (!montree)
            break;
        if (auto *image = qobject_cast<QLabel *>(objet); image != nullptr && dessins.contains(image))
            Redessiner(image);
        if (objet == picDescription)
            AjusterDescription();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(objet, evenement);
}

void frmDem1::keyPressEvent(QKeyEvent *evenement)
{
    evenement->accept();
    Fermer();
}

void frmDem1::mousePressEvent(QMouseEvent *evenement)
{
    evenement->accept();
    Fermer();
}

void frmDem1::closeEvent(QCloseEvent *evenement)
{
    // Fermée autrement que par une touche ou un clic : on prévient quand même.
    if (!fermee) {
        fermee = true;
        emit fermeture();
    }
    QWidget::closeEvent(evenement);
}

void frmDem1::resizeEvent(QResizeEvent *evenement)
{
    AjusterProportions();
    QWidget::resizeEvent(evenement);
}

void frmDem1::showEvent(QShowEvent *evenement)
{
    // Sur un écran d'une autre densité, images et curseur sont refaits nets.
    if (!ecranSuivi && windowHandle() != nullptr) {
        ecranSuivi = true;
        connect(windowHandle(), &QWindow::screenChanged, this, [this] {
            PoserCurseur(QImage());
            for (auto it = dessins.cbegin(); it != dessins.cend(); ++it)
                Redessiner(it.key());
        });
    }
    if (!montree) {
        // Polices et disposition ont été fixées à la construction. Si la taille
        // a changé depuis, la disposition est appliquée tout de suite : les
        // images sont posées une seule fois, à leur taille finale, et seules
        // celles dont la taille a changé sont refaites.
        general->activate();
        montree = true;
        PoserDessins();
        if (lblDescription->size() != picDescription->size())
            AjusterDescription();
    }
    QWidget::showEvent(evenement);
    // Une touche doit suffire : l'accueil réclame le clavier, même sans gestionnaire de fenêtres.
    activateWindow();
}

void frmDem1::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Fond);

    // Liseré aux trois couleurs en haut, filet au-dessus de la signature.
    const qreal bande = std::max(3.0, height() * 0.008);
    QLinearGradient couleurs(0, 0, width(), 0);
    couleurs.setColorAt(0.0, Bleu);
    couleurs.setColorAt(0.55, Sarcelle);
    couleurs.setColorAt(1.0, Orange);
    p.fillRect(QRectF(0, 0, width(), bande), couleurs);

    const QRect bas = pied->geometry();
    const qreal y = bas.top() - general->spacing() / 2.0;
    p.setPen(QPen(QColor(0x1B, 0x2F, 0x45, 40), 1));
    p.drawLine(QPointF(bas.left(), y), QPointF(bas.right(), y));

    p.setPen(QPen(QColor(0x1B, 0x2F, 0x45, 90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
