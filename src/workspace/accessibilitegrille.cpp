/*
 * Presents the competence grid to screen readers as a table whose children are the model cells,
 * the column headers, the student-name row headers and the corner. AccessibleGrille creates an
 * AccessibleCase for a row and column only when one is asked for. It registers that case with
 * QAccessible and keeps its id in a hash keyed by Cle, so later requests return the same
 * interface. modelChange and the destructor delete every registered child, so positions are
 * rebuilt from the current model. Each case holds only a guarded pointer to the grid and its model
 * row and column, and reads its text, geometry and state afresh at each query. Its actions call
 * back into the grid with 1-based numbers.
 */
#include "workspace/accessibilitegrille.h"

#include "workspace/grille.h"
#include "workspace/modelegrille.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>

namespace {

// Une case de la grille, un en-tête de colonne, le nom d'un élève, ou le coin.
class AccessibleCase : public QAccessibleInterface,
                       public QAccessibleTableCellInterface,
                       public QAccessibleActionInterface
{
public:
    // A row of -1 stands for the column-header row and a column of -1 for the name column; both at
    // -1 is the corner.
    AccessibleCase(GrilleCompetences *grille, int ligne, int colonne)
        : grille_(grille), ligne_(ligne), colonne_(colonne)
    {
    }

    // With a negative row and column, none of these three tests is true, which is how the corner
    // is recognised in the methods below.
    bool estCase() const { return ligne_ >= 0 && colonne_ >= 0; }
    bool estEnTeteColonne() const { return ligne_ < 0 && colonne_ >= 0; }
    bool estNom() const { return ligne_ >= 0 && colonne_ < 0; }
    ModeleGrille *modele() const { return grille_ ? grille_->modele() : nullptr; }
    QModelIndex index() const { return modele() ? modele()->index(ligne_, colonne_) : QModelIndex(); }
    // Colonne « Maît. » dont l'en-tête porte une case.
    bool enTeteACase() const
    {
        return estEnTeteColonne()
            && modele()->headerData(colonne_, Qt::Horizontal, ModeleGrille::RoleCoche).isValid();
    }
    bool aUneCase() const { return estCase() && index().data(ModeleGrille::RoleCoche).isValid(); }

    // QAccessibleInterface
    bool isValid() const override
    {
        // Only upper bounds are tested, because -1 is a legitimate header position; a case becomes
        // invalid when the grid is destroyed or the model shrinks below its position.
        return grille_ && modele() && ligne_ < modele()->rowCount() && colonne_ < modele()->columnCount();
    }
    // A case is not backed by any QObject of its own.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return grille_ ? grille_->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(grille_); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}

    // The model's accessible texts take 1-based numbers, so the cell at model row 0, column 2 asks
    // for (1, 3).
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        ModeleGrille *m = modele();
        if (t == QAccessible::Name) {
            if (estCase())
                return m->TexteAccessibleCase(ligne_ + 1, colonne_ + 1);
            if (estEnTeteColonne())
                return m->TexteAccessibleEnTete(colonne_ + 1);
            if (estNom())
                return m->headerData(ligne_, Qt::Vertical, Qt::DisplayRole).toString();
            return QStringLiteral("Consignes");
        }
        if (t == QAccessible::Description) {
            if (estCase() || estEnTeteColonne())
                return m->headerData(colonne_, Qt::Horizontal, Qt::ToolTipRole).toString();
            if (estNom())
                return QStringLiteral("F2 ou double-clic : fiche de l'élève");
            // The corner takes its description from the grid widget itself.
            return grille_->accessibleDescription();
        }
        return QString();
    }

    // Each kind of child is measured in the coordinates of the widget that draws it (grid
    // viewport, top header, side header or corner button), then mapped to global screen
    // coordinates. When no button is found for the corner, r stays empty and the result is a
    // zero-size rectangle at the viewport's origin.
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        QHeaderView *haut = grille_->horizontalHeader();
        QHeaderView *cote = grille_->verticalHeader();
        QRect r;
        QWidget *repere = grille_->viewport();
        if (estCase()) {
            r = grille_->visualRect(index());
        } else if (estEnTeteColonne()) {
            repere = haut->viewport();
            r = QRect(haut->sectionViewportPosition(colonne_), 0, haut->sectionSize(colonne_), haut->height());
        } else if (estNom()) {
            repere = cote->viewport();
            r = QRect(0, cote->sectionViewportPosition(ligne_), cote->width(), cote->sectionSize(ligne_));
        } else if (auto *coin = grille_->findChild<QAbstractButton *>()) {
            repere = coin;
            r = coin->rect();
        }
        return QRect(repere->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override
    {
        if (estCase())
            return QAccessible::Cell;
        if (estEnTeteColonne())
            return QAccessible::ColumnHeader;
        if (estNom())
            return QAccessible::RowHeader;
        return QAccessible::StaticText;
    }

    // A cell is reported as focused only when the grid has keyboard focus and its current index is
    // this cell. A checkbox the model does not flag as user-checkable is reported as read-only.
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        if (estCase()) {
            s.focusable = true;
            s.focused = grille_->hasFocus() && grille_->currentIndex() == index();
            if (aUneCase()) {
                s.checkable = true;
                s.checked = index().data(ModeleGrille::RoleCoche).toBool();
                s.readOnly = !(modele()->flags(index()) & Qt::ItemIsUserCheckable);
            }
        } else if (enTeteACase()) {
            s.checkable = true;
            s.checked = modele()->headerData(colonne_, Qt::Horizontal, ModeleGrille::RoleCoche).toBool();
        }
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return false; }
    // The parent is cast to AccessibleGrille so that the header cell comes from the same cache as
    // every other child.
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        auto *table = static_cast<AccessibleGrille *>(parent());
        return table && colonne_ >= 0 ? QList<QAccessibleInterface *>{table->enfant(-1, colonne_)}
                                      : QList<QAccessibleInterface *>{};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override
    {
        auto *table = static_cast<AccessibleGrille *>(parent());
        return table && ligne_ >= 0 ? QList<QAccessibleInterface *>{table->enfant(ligne_, -1)}
                                    : QList<QAccessibleInterface *>{};
    }
    // Returns -1 for the name column and the corner; indexOfChild adds 1 to this value to produce
    // the child index.
    int columnIndex() const override { return colonne_; }
    int rowIndex() const override { return ligne_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    // QAccessibleActionInterface
    QStringList actionNames() const override
    {
        // Editable cells offer toggle and focus, other cells only focus, and a header with a
        // checkbox only toggle. A name offers press only when the model has a student at that
        // 1-based row.
        if (!isValid())
            return {};
        if (estCase() && (modele()->flags(index()) & Qt::ItemIsUserCheckable))
            return {toggleAction(), setFocusAction()};
        if (estCase())
            return {setFocusAction()};
        if (enTeteACase())
            return {toggleAction()};
        if (estNom() && modele()->eleve(ligne_ + 1))
            return {pressAction()};
        return {};
    }

    QString localizedActionName(const QString &nom) const override
    {
        if (nom == toggleAction())
            return estEnTeteColonne() ? QStringLiteral("Valider ou retirer pour toute la classe")
                                      : QStringLiteral("Cocher ou décocher");
        if (nom == pressAction())
            return QStringLiteral("Ouvrir la fiche de l'élève");
        if (nom == setFocusAction())
            return QStringLiteral("Aller à cette case");
        return QAccessibleActionInterface::localizedActionName(nom);
    }

    void doAction(const QString &nom) override
    {
        // Names that are not offered for this kind of child are ignored, so doAction follows the
        // same rules as actionNames.
        if (!isValid() || !actionNames().contains(nom))
            return;
        QPointer<GrilleCompetences> grille = grille_;
        // The cell is made current and focused first, so the grid acts on the cell the reader
        // points at and later focus announcements match it.
        if (estCase()) {
            grille->setCurrentIndex(index());
            grille->setFocus();
            if (nom == toggleAction())
                grille->activerCase(ligne_ + 1, colonne_ + 1);
        } else if (estEnTeteColonne()) {
            // For a header, the current index moves to the first row of that column before the
            // whole column is toggled.
            grille->setCurrentIndex(modele()->index(0, colonne_));
            grille->activerEnTete(colonne_ + 1);
        } else if (estNom()) {
            grille->activerNom(ligne_ + 1);
        }
    }

    QStringList keyBindingsForAction(const QString &nom) const override
    {
        // A header toggles with Shift+Space, a cell with Space, and a name opens the student's
        // record with F2.
        if (nom == toggleAction())
            return {estEnTeteColonne() ? QStringLiteral("Shift+Space") : QStringLiteral("Space")};
        if (nom == pressAction())
            return {QStringLiteral("F2")};
        return {};
    }

private:
    // Becomes null when the grid is destroyed; isValid and window rely on this.
    QPointer<GrilleCompetences> grille_;
    int ligne_;
    int colonne_;
};

quint64 Cle(int ligne, int colonne)
{
    // Both numbers are shifted by one so that -1 becomes 0, then the row goes in the high 32 bits
    // and the column in the low 32 bits. For example, (-1, 2) gives 3 and (0, -1) gives 1 << 32.
    return (quint64(quint32(ligne + 1)) << 32) | quint32(colonne + 1);
}

} // namespace

AccessibleGrille::AccessibleGrille(GrilleCompetences *grille) : QAccessibleWidget(grille, QAccessible::Table)
{
}

AccessibleGrille::~AccessibleGrille()
{
    // Registered children belong to the QAccessible cache, so they must be deleted by id here.
    oublierEnfants();
}

GrilleCompetences *AccessibleGrille::grille() const
{
    // The constructor only ever receives a GrilleCompetences, which makes this cast hold.
    return static_cast<GrilleCompetences *>(widget());
}

QAccessible::Role AccessibleGrille::role() const
{
    return QAccessible::Table;
}

QString AccessibleGrille::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        const QString nom = widget()->accessibleName();
        return nom.isEmpty() ? QStringLiteral("Grille des compétences") : nom;
    }
    if (t == QAccessible::Description)
        return widget()->accessibleDescription();
    return QAccessibleWidget::text(t);
}

int AccessibleGrille::columnCount() const
{
    return grille()->model() ? grille()->model()->columnCount() : 0;
}

int AccessibleGrille::rowCount() const
{
    return grille()->model() ? grille()->model()->rowCount() : 0;
}

int AccessibleGrille::childCount() const
{
    // One extra row for the headers and one extra column for the names: 25 students and 10 columns
    // give 26 × 11 = 286 children.
    return (rowCount() + 1) * (columnCount() + 1);
}

int AccessibleGrille::indexEnfant(int ligne, int colonne) const
{
    // Row-major order with the corner first. With 10 columns, (-1, -1) gives 0 and (0, 0) gives 1
    // × 11 + 1 = 12.
    return (ligne + 1) * (columnCount() + 1) + colonne + 1;
}

QAccessibleInterface *AccessibleGrille::enfant(int ligne, int colonne) const
{
    // The bounds accept -1 for the header row and the name column; any position outside them
    // returns null.
    if (ligne < -1 || colonne < -1 || ligne >= rowCount() || colonne >= columnCount())
        return nullptr;
    const quint64 cle = Cle(ligne, colonne);
    if (const auto it = enfants_.constFind(cle); it != enfants_.cend())
        return QAccessible::accessibleInterface(it.value());
    // The new case is registered, and its id is cached so the next request returns the same
    // interface.
    auto *interface = new AccessibleCase(grille(), ligne, colonne);
    enfants_.insert(cle, QAccessible::registerAccessibleInterface(interface));
    return interface;
}

QAccessibleInterface *AccessibleGrille::child(int index) const
{
    const int largeur = columnCount() + 1;
    if (index < 0 || index >= childCount())
        return nullptr;
    // Reverses indexEnfant: with 11 children per row, index 12 gives row 12 / 11 − 1 = 0 and
    // column 12 % 11 − 1 = 0.
    return enfant(index / largeur - 1, index % largeur - 1);
}

QAccessibleInterface *AccessibleGrille::cellAt(int ligne, int colonne) const
{
    // Only model cells are returned here; headers are reached through enfant.
    if (ligne < 0 || colonne < 0)
        return nullptr;
    return enfant(ligne, colonne);
}

int AccessibleGrille::indexOfChild(const QAccessibleInterface *enfant) const
{
    if (!enfant)
        return -1;
    const QAccessibleInterface *brut = enfant;
    // tableCellInterface is non-const, hence the cast. Any child that is not a table cell gets -1.
    auto *cellule = const_cast<QAccessibleInterface *>(brut)->tableCellInterface();
    if (cellule)
        return indexEnfant(cellule->rowIndex(), cellule->columnIndex());
    return -1;
}

// The global point is tested against the grid viewport first, then the top header, then the side
// header; a point outside all three gives null.
QAccessibleInterface *AccessibleGrille::childAt(int x, int y) const
{
    GrilleCompetences *g = grille();
    const QPoint dansVue = g->viewport()->mapFromGlobal(QPoint(x, y));
    if (g->viewport()->rect().contains(dansVue)) {
        const QModelIndex i = g->indexAt(dansVue);
        return i.isValid() ? enfant(i.row(), i.column()) : nullptr;
    }
    const QPoint dansHaut = g->horizontalHeader()->viewport()->mapFromGlobal(QPoint(x, y));
    if (g->horizontalHeader()->viewport()->rect().contains(dansHaut))
        return enfant(-1, g->horizontalHeader()->logicalIndexAt(dansHaut));
    const QPoint dansCote = g->verticalHeader()->viewport()->mapFromGlobal(QPoint(x, y));
    if (g->verticalHeader()->viewport()->rect().contains(dansCote))
        return enfant(g->verticalHeader()->logicalIndexAt(dansCote), -1);
    return nullptr;
}

QAccessibleInterface *AccessibleGrille::focusChild() const
{
    const QModelIndex i = grille()->currentIndex();
    // No child has focus unless the grid itself has focus and a valid current index.
    return grille()->hasFocus() && i.isValid() ? enfant(i.row(), i.column()) : nullptr;
}

void *AccessibleGrille::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QString AccessibleGrille::columnDescription(int colonne) const
{
    ModeleGrille *m = grille()->modele();
    // The model numbers its columns from 1, as in text.
    return m ? m->TexteAccessibleEnTete(colonne + 1) : QString();
}

QString AccessibleGrille::rowDescription(int ligne) const
{
    ModeleGrille *m = grille()->modele();
    return m ? m->headerData(ligne, Qt::Vertical, Qt::DisplayRole).toString() : QString();
}

void AccessibleGrille::modelChange(QAccessibleTableModelChangeEvent *)
{
    // Les places changent : les cases se recréent à la demande.
    oublierEnfants();
}

void AccessibleGrille::oublierEnfants() const
{
    // Deleting by id also removes each interface from the QAccessible cache; the hash is then
    // cleared so no stale id remains.
    for (QAccessible::Id id : std::as_const(enfants_))
        QAccessible::deleteAccessibleInterface(id);
    enfants_.clear();
}
