/*
 * Lays out child items left to right and wraps to a new line when the next item would pass the
 * right edge. addItem records the extra space requested through ajouterEspace in espacesAvant_,
 * alongside elements_; takeAt removes from both, so the two lists stay the same length. disposer
 * places the items for setGeometry and, when simulating, computes the height for heightForWidth. A
 * label whose buddy is the next item is measured together with it, so the label wraps to a new
 * line along with its control.
 */
#include "commun/bandesouple.h"

#include <QLabel>
#include <QWidget>

BandeSouple::BandeSouple(QWidget *parent) : QLayout(parent) {}

// The layout deletes its items; takeAt(0) returns null once the list is empty, which ends the
// loop.
BandeSouple::~BandeSouple()
{
    while (QLayoutItem *element = takeAt(0))
        delete element;
}

// Space accumulates: calls with 10 and then 5 before the next item give that item 15 extra pixels.
void BandeSouple::ajouterEspace(int largeur)
{
    espaceSuivant_ += largeur;
}

void BandeSouple::addItem(QLayoutItem *item)
{
    // The pending space is attached to this item and reset, so it applies only once.
    elements_.append(item);
    espacesAvant_.append(espaceSuivant_);
    espaceSuivant_ = 0;
}

int BandeSouple::count() const
{
    return int(elements_.size());
}

QLayoutItem *BandeSouple::itemAt(int index) const
{
    return index >= 0 && index < elements_.size() ? elements_[index] : nullptr;
}

QLayoutItem *BandeSouple::takeAt(int index)
{
    if (index < 0 || index >= elements_.size())
        return nullptr;
    espacesAvant_.removeAt(index);
    return elements_.takeAt(index);
}

// Neither direction expands; items keep their sizeHint.
Qt::Orientations BandeSouple::expandingDirections() const
{
    return {};
}

bool BandeSouple::hasHeightForWidth() const
{
    return true;
}

// Height depends on where lines wrap, so it comes from a simulated layout at that width.
int BandeSouple::heightForWidth(int largeur) const
{
    return disposer(QRect(0, 0, largeur, 0), true);
}

QSize BandeSouple::minimumSize() const
{
    // Le plus large des contrôles : en dessous, même seul sur sa ligne, il
    // serait coupé.
    QSize taille;
    // Empty items are skipped. The width is the widest minimum of a label plus its buddy, and the
    // height is the tallest item minimum.
    for (qsizetype k = 0; k < elements_.size(); ++k)
        if (!elements_[k]->isEmpty())
            taille = taille.expandedTo(QSize(largeurInseparable(k, true), elements_[k]->minimumSize().height()));
    const QMargins marges = contentsMargins();
    return taille + QSize(marges.left() + marges.right(), marges.top() + marges.bottom());
}

QSize BandeSouple::sizeHint() const
{
    // Tout sur une ligne.
    int largeur = 0;
    int hauteur = 0;
    for (qsizetype k = 0; k < elements_.size(); ++k) {
        const QLayoutItem *element = elements_[k];
        if (element->isEmpty())
            continue;
        // Spacing and extra space are added only between visible items, never before the first
        // one.
        if (largeur > 0)
            largeur += spacing() + espacesAvant_[k];
        largeur += element->sizeHint().width();
        hauteur = qMax(hauteur, element->sizeHint().height());
    }
    const QMargins marges = contentsMargins();
    return {largeur + marges.left() + marges.right(), hauteur + marges.top() + marges.bottom()};
}

void BandeSouple::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    disposer(rect, false);
}

// When item k is a label whose buddy is the next non-empty item, the spacing, the buddy's extra
// space and the buddy's width are added. For example, a 60 px label, spacing 6, extra 0 and a 120
// px combo give 186.
int BandeSouple::largeurInseparable(qsizetype k, bool minimale) const
{
    const auto largeur = [minimale](const QLayoutItem *element) {
        return minimale ? element->minimumSize().width() : element->sizeHint().width();
    };
    int total = largeur(elements_[k]);
    const auto *etiquette = qobject_cast<const QLabel *>(elements_[k]->widget());
    if (etiquette && etiquette->buddy() && k + 1 < elements_.size() && !elements_[k + 1]->isEmpty()
        && elements_[k + 1]->widget() == etiquette->buddy())
        total += qMax(0, spacing()) + espacesAvant_[k + 1] + largeur(elements_[k + 1]);
    return total;
}

int BandeSouple::disposer(const QRect &rect, bool simuler) const
{
    // Margins are removed first, and a negative spacing() is treated as 0.
    const QRect zone = rect.marginsRemoved(contentsMargins());
    const int ecart = qMax(0, spacing());
    int x = zone.x();
    int y = zone.y();
    int hauteurLigne = 0;
    // Les éléments de la ligne en cours, posés une fois sa hauteur connue :
    // centrés sur elle, une étiquette est à la hauteur de sa liste.
    QList<QPair<QLayoutItem *, QRect>> ligne;
    // Items of the current line wait until its height is known, then each is centred vertically; a
    // 20 px item on a 30 px line moves down 5. When simulating, nothing is moved.
    const auto poserLigne = [&] {
        if (!simuler)
            for (const auto &[element, place] : std::as_const(ligne))
                element->setGeometry(place.translated(0, (hauteurLigne - place.height()) / 2));
        ligne.clear();
    };
    bool debutDeLigne = true;
    for (qsizetype k = 0; k < elements_.size(); ++k) {
        QLayoutItem *element = elements_[k];
        if (element->isEmpty())
            continue;
        const QSize taille = element->sizeHint();
        int avant = debutDeLigne ? 0 : ecart + espacesAvant_[k];
        // The first item of a line is placed even if it is too wide, so an item wider than the
        // zone gets a line of its own. zone.right() + 1 is the exclusive right edge.
        if (!debutDeLigne && x + avant + largeurInseparable(k, false) > zone.right() + 1) {
            poserLigne();
            x = zone.x();
            y += hauteurLigne + ecart;
            hauteurLigne = 0;
            avant = 0;
        }
        x += avant;
        ligne.append({element, QRect(QPoint(x, y), taille)});
        x += taille.width();
        hauteurLigne = qMax(hauteurLigne, taille.height());
        debutDeLigne = false;
    }
    poserLigne();
    const QMargins marges = contentsMargins();
    // The height is measured from rect's top, including both margins; an empty layout returns just
    // the top and bottom margins.
    return y + hauteurLigne - rect.y() + marges.bottom();
}
