/*
 * Builds the modal about box: a painted logo button that opens the publisher's site, the
 * description and version labels, and an underlined support address that prepares a mail. Both
 * links call the replaceable opener ouvreur_, which defaults to the system and can be swapped
 * before exec, so tests can catch the URLs. The constructor builds everything, then fixes the
 * dialog to its layout's size hint and centres it on its screen.
 */
#include "help/frmabout.h"

#include "commun/nommer.h"
#include "help/editeur.h"
#include "help/textesaide.h"
#include "model/repertoires.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Le logo de l'atelier Corvane : un « C » blanc sur un disque bleu nuit, et
// le bec ambré d'un corbeau dans son ouverture.
QPixmap LogoCorvane(int cote, qreal densite)
{
    // The pixmap holds device pixels (side times density) and is tagged with the density, so
    // drawing in logical units of `cote` stays sharp. For example, cote 72 at density 2 gives a
    // 144 by 144 image shown at 72 by 72.
    QPixmap image(QSize(cote, cote) * densite);
    image.setDevicePixelRatio(densite);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disque(1.0, 1.0, cote - 2.0, cote - 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x15, 0x35, 0x5c));
    p.drawEllipse(disque);

    const qreal epaisseur = cote * 0.13;
    const QRectF anneau = disque.adjusted(cote * 0.22, cote * 0.22, -cote * 0.22, -cote * 0.22);
    p.setPen(QPen(Qt::white, epaisseur, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree. The arc starts at 40 degrees and runs for 280, which
    // leaves an 80-degree gap on the right, centred on the horizontal axis.
    p.drawArc(anneau, 40 * 16, 280 * 16);

    QPainterPath bec;
    const QPointF centre = disque.center();
    // The beak is a triangle that runs from just right of the centre out to 0.36 of the side,
    // passing through the arc's gap.
    bec.moveTo(centre + QPointF(cote * 0.02, -cote * 0.09));
    bec.lineTo(centre + QPointF(cote * 0.36, 0.0));
    bec.lineTo(centre + QPointF(cote * 0.02, cote * 0.09));
    bec.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf2, 0xa9, 0x00));
    p.drawPath(bec);
    p.setBrush(Qt::white);
    p.drawEllipse(centre + QPointF(-cote * 0.06, -cote * 0.02), cote * 0.045, cote * 0.045);
    return image;
}

// Une étiquette qui porte un lien : un clic sur le lien, ou Entrée et Espace
// quand elle a le focus, l'active ; le focus s'y voit par un cadre.
class EtiquetteLien : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void keyPressEvent(QKeyEvent *evenement) override
    {
        switch (evenement->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            evenement->accept();
            // The href is dropped: the slot connected in construireFenetre builds the support link
            // itself, so an empty string is enough.
            emit linkActivated(QString());
            return;
        default:
            QLabel::keyPressEvent(evenement);
        }
    }

    void paintEvent(QPaintEvent *evenement) override
    {
        QLabel::paintEvent(evenement);
        if (!hasFocus())
            return;
        QPainter p(this);
        QStyleOptionFocusRect cadre;
        cadre.initFrom(this);
        // Drawn after the label's own painting, so the style's focus frame sits on top of the
        // text.
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &cadre, &p, this);
    }
};

} // namespace

frmAbout::frmAbout(QWidget *parent) : QDialog(parent)
{
    construireFenetre();
    centrer();
}

int frmAbout::ouvrir(QWidget *parent, OuvreurDocuments ouvreur)
{
    // The dialog lives on the stack: exec runs the modal loop and the window is destroyed on
    // return. An empty opener keeps the system default.
    frmAbout fenetre(parent);
    if (ouvreur)
        fenetre.fixerOuvreur(std::move(ouvreur));
    return fenetre.exec();
}

void frmAbout::fixerOuvreur(OuvreurDocuments ouvreur)
{
    ouvreur_ = std::move(ouvreur);
}

void frmAbout::construireFenetre()
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("A propos... de Tessera"));

    fraAbout = Nommer(new QGroupBox(this), QStringLiteral("fraAbout"));

    const Editeur &editeur = EditeurProgramme();
    picCorvane = Nommer(new QToolButton(fraAbout), QStringLiteral("picCorvane"));
    const int cote = 72;
    picCorvane->setIcon(QIcon(LogoCorvane(cote, devicePixelRatioF())));
    picCorvane->setIconSize(QSize(cote, cote));
    picCorvane->setAutoRaise(true);
    picCorvane->setCursor(Qt::PointingHandCursor);
    picCorvane->setFocusPolicy(Qt::StrongFocus);
    picCorvane->setToolTip(editeur.site);
    picCorvane->setAccessibleName(QStringLiteral("Site de l'atelier Corvane"));
    picCorvane->setAccessibleDescription(editeur.site);
    connect(picCorvane, &QToolButton::clicked, this, [this] { ouvreur_(LienSite()); });

    QString description = TexteAPropos();
    // The description is written with CR LF line ends; the plain-text label gets LF only.
    description.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lblAbout = Nommer(new QLabel(description, fraAbout), QStringLiteral("lblAbout"));
    lblAbout->setTextFormat(Qt::PlainText);
    lblAbout->setWordWrap(true);
    lblAbout->setMinimumWidth(380);
    lblAbout->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    lblVersion = Nommer(new QLabel(DescriptionProgramme(), fraAbout), QStringLiteral("lblVersion"));
    lblVersion->setTextFormat(Qt::PlainText);

    // L'adresse de l'assistance, soulignée, comme un lien : un clic, ou Tab
    // puis Entrée, prépare un courrier.
    Label2 = Nommer(new EtiquetteLien(fraAbout), QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::RichText);
    // The label is rich text, so both the URL and the address are HTML-escaped. The fully encoded
    // URL keeps the subject query in the href, with its spaces percent-encoded.
    Label2->setText(QStringLiteral("<a href=\"%1\" style=\"text-decoration: underline\">%2</a>")
                        .arg(LienAssistance().toString(QUrl::FullyEncoded).toHtmlEscaped(),
                             editeur.assistance.toHtmlEscaped()));
    Label2->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    Label2->setMargin(2);
    // Qt does not open the link itself: activation only emits linkActivated, whose slot calls
    // ouvreur_ and so stays replaceable in tests.
    Label2->setOpenExternalLinks(false);
    Label2->setFocusPolicy(Qt::StrongFocus);
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->setToolTip(QStringLiteral("Ecrire à l'assistance de l'atelier Corvane"));
    Label2->setAccessibleName(QStringLiteral("Ecrire à l'assistance : %1").arg(editeur.assistance));
    connect(Label2, &QLabel::linkActivated, this, [this] { ouvreur_(LienAssistance()); });

    auto *grille = new QGridLayout(fraAbout);
    grille->setHorizontalSpacing(16);
    // The logo spans the three rows of column 0; column 1 stretches, so the texts take any extra
    // width.
    grille->addWidget(picCorvane, 0, 0, 3, 1, Qt::AlignTop | Qt::AlignHCenter);
    grille->addWidget(lblAbout, 0, 1);
    grille->addWidget(lblVersion, 1, 1);
    grille->addWidget(Label2, 2, 1, Qt::AlignLeft);
    grille->setColumnStretch(1, 1);

    cmdOk = Nommer(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOk"));
    cmdOk->setToolTip(QStringLiteral("Fermer la fenêtre"));
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    auto *bas = new QHBoxLayout;
    bas->addStretch(1);
    bas->addWidget(cmdOk);
    bas->addStretch(1);
    auto *tout = new QVBoxLayout(this);
    tout->addWidget(fraAbout);
    tout->addLayout(bas);

    // Tab moves from OK to the address, then to the logo. OK starts with focus and, as the default
    // button, answers Enter.
    setTabOrder(cmdOk, Label2);
    setTabOrder(Label2, picCorvane);
    cmdOk->setFocus();
}

void frmAbout::centrer()
{
    // The size hint is taken once the layout is complete, and fixing the size stops resizing.
    // Centring uses the screen's available area and is skipped when there is no screen.
    setFixedSize(sizeHint());
    if (const QScreen *ecran = screen()) {
        const QRect zone = ecran->availableGeometry();
        move(zone.center() - rect().center());
    }
}
