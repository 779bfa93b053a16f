/*
 * Lays out a table of rows and paired skill columns taken from ModeleGrille, and turns mouse and
 * keyboard actions into signals that use 1-based indices. A custom horizontal header paints
 * wrapped labels, and a check image for any section whose header data carries RoleCoche. A
 * delegate paints each cell's background, focus frame, check image and right-aligned date. Sizes
 * are recomputed by ajusterDimensions when the model resets, when the view is resized and when the
 * corner text changes. The corner button is repainted through an event filter, and a screen-reader
 * factory is installed once for every grid.
 */
#include "workspace/grille.h"

#include "workspace/accessibilitegrille.h"
#include "workspace/coches.h"
#include "workspace/modelegrille.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTextLayout>

// Splits the text on newlines and wraps each paragraph to the rect's width with QTextLayout,
// drawing one line after another from the top. It stops after the last line that still fits, and
// if text remains it ends that line with an ellipsis. Only AlignHCenter changes the horizontal
// position; every other value draws left-aligned, and vertical alignment is ignored.
void DessinerTexteAjuste(QPainter &p, const QRect &rect, const QString &texte, const QFont &police,
                         Qt::Alignment alignement)
{
    const QFontMetricsF fm(police);
    const qreal interligne = fm.lineSpacing();
    qreal y = rect.top();
    p.save();
    p.setFont(police);
    const QStringList paragraphes = texte.split(u'\n');
    for (qsizetype k = 0; k < paragraphes.size(); ++k) {
        QTextLayout mise(paragraphes[k], police);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        mise.setTextOption(option);
        mise.beginLayout();
        for (QTextLine ligne = mise.createLine(); ligne.isValid(); ligne = mise.createLine()) {
            ligne.setLineWidth(rect.width());
            // A line is the last one when a further line would pass the bottom. Example: top 0,
            // bottom 49, spacing 15: at y=30, 30+30 > 50, so three lines are drawn.
            const bool derniereQuiTient = y + 2 * interligne > rect.bottom() + 1;
            // Trimming drops the spaces left at the wrap point, so centring uses only the visible
            // width.
            QString morceau = paragraphes[k].mid(ligne.textStart(), ligne.textLength()).trimmed();
            // Text remains if this paragraph goes on past this line or another paragraph follows
            // it.
            const bool resteDuTexte = ligne.textStart() + ligne.textLength() < paragraphes[k].size()
                || k + 1 < paragraphes.size();
            if (derniereQuiTient && resteDuTexte)
                morceau = fm.elidedText(morceau + QStringLiteral(" …"), Qt::ElideRight, rect.width());
            const qreal largeur = fm.horizontalAdvance(morceau);
            qreal x = rect.left();
            if (alignement & Qt::AlignHCenter)
                x += (rect.width() - largeur) / 2;
            p.drawText(QPointF(x, y + fm.ascent()), morceau);
            y += interligne;
            // The early return has to end the layout and restore the painter itself, because the
            // cleanup after the loops is skipped.
            if (derniereQuiTient) {
                mise.endLayout();
                p.restore();
                return;
            }
        }
        mise.endLayout();
    }
    p.restore();
}

// ------------------------------------------------------------------ en-tête

EnTeteFixe::EnTeteFixe(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent)
{
    setSectionsClickable(true);
}

QSize EnTeteFixe::sizeHint() const
{
    // When the header's thickness is fixed (minimum equals maximum, as set by setFixedWidth or
    // setFixedHeight), that size is reported with the default section size along the other axis.
    if (orientation() == Qt::Vertical && minimumWidth() == maximumWidth())
        return {minimumWidth(), defaultSectionSize()};
    if (orientation() == Qt::Horizontal && minimumHeight() == maximumHeight())
        return {defaultSectionSize(), minimumHeight()};
    return QHeaderView::sizeHint();
}

EnTeteCompetences::EnTeteCompetences(QWidget *parent) : EnTeteFixe(Qt::Horizontal, parent)
{
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
}

void EnTeteCompetences::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    // The text is cleared so the style draws only the section background; the label is then drawn
    // wrapped, which the style would not do.
    option.text.clear();
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);

    const QAbstractItemModel *m = model();
    if (!m)
        return;
    const QString texte = m->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
    const QVariant coche = m->headerData(logicalIndex, Qt::Horizontal, ModeleGrille::RoleCoche);
    painter->setPen(palette().color(QPalette::ButtonText));
    const QRect interieur = rect.adjusted(4, 3, -3, -3);
    if (!coche.isValid()) {
        DessinerTexteAjuste(*painter, interieur, texte, font(), Qt::AlignLeft | Qt::AlignTop);
        return;
    }
    // Colonne « Maît. » : numéro en haut, case au-dessous, centrés.
    DessinerTexteAjuste(*painter, interieur, texte, font(), Qt::AlignHCenter | Qt::AlignTop);
    const QPixmap image = ImageCoche(coche.toBool(), devicePixelRatioF());
    const QSize taille = TailleCoche();
    // The check image sits under two label lines: 3 px of top margin, two line spacings and a 4 px
    // gap. With a line spacing of 16 it lands at top+39. This is why ajusterDimensions keeps the
    // header at least seven lines tall.
    const int haut = rect.top() + 3 + 2 * QFontMetrics(font()).lineSpacing() + 4;
    painter->drawPixmap(rect.left() + (rect.width() - taille.width()) / 2, haut, image);
}

// ------------------------------------------------------------------ cases

void DelegueCoches::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = option.rect;
    painter->save();
    // The background is filled first so the focus frame and the check image are drawn over it.
    const QVariant fond = index.data(Qt::BackgroundRole);
    if (fond.isValid())
        painter->fillRect(r, fond.value<QColor>());
    if (option.state & QStyle::State_HasFocus) {
        QColor cadre = option.palette.color(QPalette::Highlight);
        painter->setPen(QPen(cadre, 2));
        // The rectangle is inset by one pixel so the 2 px pen stays inside the cell.
        painter->drawRect(r.adjusted(1, 1, -1, -1));
    }
    const QVariant coche = index.data(ModeleGrille::RoleCoche);
    // Cells without RoleCoche get only their background and focus frame; their display text is not
    // painted.
    if (coche.isValid()) {
        const QSize taille = TailleCoche();
        const QString date = index.data(Qt::DisplayRole).toString();
        QFont police = index.data(Qt::FontRole).value<QFont>();
        const QFontMetrics fm(police);
        const int largeurDate = date.isEmpty() ? 0 : fm.horizontalAdvance(date);
        int x = r.left() + (r.width() - taille.width()) / 2;
        // La date à droite ; la case se décale à gauche si la colonne est étroite.
        if (largeurDate > 0 && x + taille.width() + 3 > r.right() - largeurDate - 3)
            x = qMax(r.left() + 2, r.right() - largeurDate - 6 - taille.width());
        painter->drawPixmap(x, r.top() + (r.height() - taille.height()) / 2,
                            ImageCoche(coche.toBool(), painter->device()->devicePixelRatioF()));
        if (largeurDate > 0) {
            painter->setFont(police);
            painter->setPen(Qt::black);
            painter->drawText(r.adjusted(0, 0, -3, 0), Qt::AlignRight | Qt::AlignVCenter, date);
        }
    }
    painter->restore();
}

// ------------------------------------------------------------------ grille

namespace {

// La grille se présente aux lecteurs d'écran comme un tableau dont chaque
// case se lit et se coche (AccessibleGrille).
QAccessibleInterface *FabriqueGrille(const QString &classe, QObject *objet)
{
    if (classe == QStringLiteral("GrilleCompetences"))
        if (auto *grille = qobject_cast<GrilleCompetences *>(objet))
            return new AccessibleGrille(grille);
    // For any other class a null result lets Qt try its other factories.
    return nullptr;
}

} // namespace

GrilleCompetences::GrilleCompetences(QWidget *parent) : QTableView(parent)
{
    // Une fois, avant que la première grille ne soit demandée.
    static const bool fabrique = [] {
        QAccessible::installFactory(FabriqueGrille);
        return true;
    }();
    Q_UNUSED(fabrique);
    setObjectName(QStringLiteral("MSGrille2"));
    setHorizontalHeader(new EnTeteCompetences(this));
    setVerticalHeader(new EnTeteFixe(Qt::Vertical, this));
    setItemDelegate(new DelegueCoches(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setCornerButtonEnabled(false);

    QHeaderView *noms = verticalHeader();
    noms->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is the check image's height plus 2 px.
    noms->setDefaultSectionSize(TailleCoche().height() + 2);
    noms->setMinimumSectionSize(TailleCoche().height());
    noms->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    noms->setHighlightSections(false);
    noms->setTextElideMode(Qt::ElideRight);

    // After a header click, the current cell moves to row 0 of that column and the 0-based section
    // is sent as a 1-based column.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Après un clic d'en-tête, la case courante est celle du premier élève.
        setCurrentIndex(model()->index(0, section));
        emit cliqueEnTete(section + 1);
    });
    // Qt émet « clicked » à chaque relâchement : un double-clic donne donc deux
    // clics, ce qui est bien « un clic, puis le double-clic qui vaut un clic ».
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &i) { emit cliqueCellule(i.row() + 1, i.column() + 1); });
    connect(noms, &QHeaderView::sectionDoubleClicked, this, [this](int section) { emit doubleCliqueNom(section + 1); });

    // QTableView's corner button is a QAbstractButton child; filtering its events lets peindreCoin
    // replace its painting.
    if (auto *coin = findChild<QAbstractButton *>())
        coin->installEventFilter(this);
}

void GrilleCompetences::fixerModele(ModeleGrille *modele)
{
    modele_ = modele;
    setModel(modele);
    // A reset can change the number of skills, so the column widths are recomputed.
    connect(modele, &QAbstractItemModel::modelReset, this, &GrilleCompetences::ajusterDimensions);
    // Une case basculée : le lecteur d'écran annonce son nouvel état.
    connect(modele, &QAbstractItemModel::dataChanged, this, [this] {
        const QModelIndex i = currentIndex();
        if (!QAccessible::isActive() || !i.isValid())
            return;
        // Only the current cell is reported as having changed its checked state, whatever range
        // dataChanged covered.
        QAccessible::State change;
        change.checked = true;
        QAccessibleStateChangeEvent evenement(this, change);
        // Children are counted as a table with one extra header row and one extra header column.
        // Example: row 0, column 0 with 4 columns gives 1*5+0+1 = 6.
        evenement.setChild((i.row() + 1) * (model()->columnCount() + 1) + i.column() + 1);
        QAccessible::updateAccessibility(&evenement);
    });
}

void GrilleCompetences::fixerTexteCoin(const QString &texte, double facteurHauteur)
{
    texteCoin_ = texte;
    // Les consignes peintes dans la case d'angle sont ce qu'un lecteur d'écran
    // annonce de la grille, avec les touches qui remplacent la souris.
    QString consignes = texte;
    // Newlines are flattened so the description reads as one run of text.
    consignes.replace(u'\n', u' ');
    setAccessibleDescription(consignes + u' ' + ConsignesClavier());
    facteurHauteur_ = facteurHauteur;
    ajusterDimensions();
}

QString GrilleCompetences::ConsignesClavier()
{
    return QStringLiteral("Au clavier : les flèches choisissent une case, Espace ou Entrée la cochent, "
                          "Maj+Espace agit sur l'en-tête de la colonne, F2 ouvre la fiche de l'élève.");
}

int GrilleCompetences::unite()
{
    // Example: a check width of 13 gives qRound(29.9) = 30.
    return qRound(2.3 * TailleCoche().width());
}

int GrilleCompetences::largeurGrille() const
{
    // Largeur utile : la grille moins son cadre et, quand les élèves débordent,
    // la barre de défilement verticale.
    const int cadre = 2 * frameWidth();
    // If the rows' total height is more than the space below the header, a vertical scroll bar
    // will appear, so its width is subtracted.
    const int hauteurLignes = model() ? model()->rowCount() * verticalHeader()->defaultSectionSize() : 0;
    const int hauteurUtile = height() - cadre - horizontalHeader()->height();
    const int barre = hauteurLignes > hauteurUtile ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    return qMax(0, width() - cadre - barre);
}

void GrilleCompetences::ajusterDimensions()
{
    const int largeur = largeurGrille();
    const int u = unite();
    // Taking the remainder rather than 0.2×width makes the name column and the 80 % share add up
    // exactly. Example: 1003 gives 802 + 201.
    const int colonne0 = largeur - int(0.8 * largeur);
    verticalHeader()->setFixedWidth(colonne0);

    // Ligne 0 : 3,5 fois (2,5 pour un élève) la hauteur du texte de la case d'en-tête.
    const QFontMetrics fm(horizontalHeader()->font());
    // With a huge rect and no wrap flag, the height counts only the explicit line breaks.
    const int hauteurTexte = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft, texteCoin_).height();
    // Au moins sept lignes : de quoi lire un libellé de compétence, et loger
    // « Maît. », son numéro et sa case (la consigne d'une ligne de l'élève
    // donnerait sinon un en-tête trop bas).
    horizontalHeader()->setFixedHeight(qMax(qRound(facteurHauteur_ * hauteurTexte), 7 * fm.lineSpacing()));

    const int n = modele_ ? modele_->nbCompetences() : 0;
    if (n > 0) {
        // Each skill takes a label column of width w and a check column of width u. Example: width
        // 1000, u 30, n 4 gives (800-120)/4 = 170. With n 20 the result is 10, which is raised to
        // 60, and the columns then run past the view.
        int w = int((0.8 * largeur - n * u) / n);
        if (w <= 2 * u)
            w = 2 * u;
        for (int k = 1; k <= n; ++k) {
            // Sections alternate: 2k-2 is skill k's label and 2k-1 is its check column.
            horizontalHeader()->resizeSection(2 * k - 2, w);
            horizontalHeader()->resizeSection(2 * k - 1, u);
        }
    } else if (model()) {
        // With no skills, the single column takes the whole 80 % share.
        horizontalHeader()->resizeSection(0, int(0.8 * largeur));
    }
}

void GrilleCompetences::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex i = currentIndex();
    const bool espaceOuEntree =
        event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    // Maj + Espace (ou Maj + Entrée) : l'en-tête de la colonne courante, comme
    // un clic en haut de colonne ; sans la souris, c'est le seul chemin.
    if (espaceOuEntree && (event->modifiers() & Qt::ShiftModifier)) {
        // Indices are sent 1-based, as for mouse clicks. The event is accepted even when there is
        // no current cell, so it never reaches QTableView.
        if (i.isValid()) {
            setCurrentIndex(model()->index(0, i.column()));
            emit cliqueEnTete(i.column() + 1);
        }
        event->accept();
        return;
    }
    // Entrée et la barre d'espace valent un clic sur la case courante.
    if (espaceOuEntree) {
        if (i.isValid())
            emit cliqueCellule(i.row() + 1, i.column() + 1);
        event->accept();
        return;
    }
    // F2 : la fiche de l'élève de la ligne, comme un double-clic sur son nom.
    if (event->key() == Qt::Key_F2) {
        if (i.isValid())
            emit doubleCliqueNom(i.row() + 1);
        event->accept();
        return;
    }
    // Other keys, the arrows among them, keep QTableView's navigation.
    QTableView::keyPressEvent(event);
}

void GrilleCompetences::resizeEvent(QResizeEvent *event)
{
    // The base handler runs first so the widths read in ajusterDimensions are already the new
    // ones.
    QTableView::resizeEvent(event);
    ajusterDimensions();
}

bool GrilleCompetences::eventFilter(QObject *objet, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        if (auto *coin = qobject_cast<QAbstractButton *>(objet)) {
            peindreCoin(coin);
            // Returning true stops the button from painting itself; all other events pass through.
            return true;
        }
    }
    return QTableView::eventFilter(objet, event);
}

void GrilleCompetences::peindreCoin(QWidget *coin)
{
    QPainter p(coin);
    QStyleOptionHeader option;
    option.initFrom(coin);
    option.rect = coin->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    style()->drawControl(QStyle::CE_HeaderSection, &option, &p, coin);
    // Les consignes se resserrent jusqu'à tenir dans la case.
    const QRect zone = coin->rect().adjusted(5, 4, -4, -3);
    QFont police = horizontalHeader()->font();
    // The font shrinks in 0.5 pt steps until the wrapped text fits, trying no size of 6.0 or
    // below. If nothing fits, the smallest size tried is kept and DessinerTexteAjuste elides the
    // rest.
    for (qreal taille = police.pointSizeF(); taille > 6.0; taille -= 0.5) {
        police.setPointSizeF(taille);
        const QRect besoin = QFontMetrics(police).boundingRect(zone, Qt::TextWordWrap, texteCoin_);
        if (besoin.height() <= zone.height())
            break;
    }
    p.setPen(palette().color(QPalette::ButtonText));
    DessinerTexteAjuste(p, zone, texteCoin_, police, Qt::AlignLeft | Qt::AlignTop);
}
