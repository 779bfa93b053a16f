/*
 * Serves the skills grid as a Qt table model that reads Compet in place: rows are the displayed
 * pupils, and each skill of the chosen domain gets two columns, the pupil's own tick and the
 * "Maît." validation. construire replaces domain and pupils inside a model reset, and rafraichir
 * tells views that every cell and column header may have changed after the data was edited
 * elsewhere. Each accessor first shifts the Qt index to grid numbering (Qt row r is grid row r +
 * 1, Qt column c is grid column c + 1), then goes through eleve and competence, which return 0
 * outside the grid so that data, flags and headerData fall back to empty values.
 */
#include "workspace/modelegrille.h"

#include "model/document.h"

#include <QColor>
#include <QFont>

ModeleGrille::ModeleGrille(const Compet &c, QObject *parent) : QAbstractTableModel(parent), c_(c)
{
}

void ModeleGrille::construire(int domaine, QList<int> eleves)
{
    beginResetModel();
    // Any domain outside 1..NbDomaines becomes 0, which makes nbCompetences 0 and leaves the grid
    // with one empty column.
    domaine_ = domaine >= 1 && domaine <= c_.NbDomaines ? domaine : 0;
    eleves_ = std::move(eleves);
    // Must follow the domain change because nbCompetences reads domaine_. There is one flag per
    // skill position plus an unused index 0, since the "Maît." column 2k maps to k = colonne / 2
    // in the range 1..nbCompetences.
    enTetesCoches_.fill(false, nbCompetences() + 1);
    endResetModel();
}

void ModeleGrille::rafraichir()
{
    // The corner indexes are always valid because rowCount and columnCount never drop below 1.
    // Only horizontal headers are signalled, so pupil names in the vertical header are not
    // refreshed here.
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int ModeleGrille::nbCompetences() const
{
    // Un référentiel relu peut avoir moins de domaines que quand la grille a été faite.
    return domaine_ < 1 || domaine_ > c_.Domaines.taille() ? 0 : c_.Domaines[domaine_].NbCompet;
}

int ModeleGrille::eleve(int ligne) const
{
    // Grid row r reads eleves_[r - 1]. With three pupils, rows 1 to 3 give their file numbers,
    // while row 0 (the header) and row 4 give 0.
    return ligne >= 1 && ligne <= eleves_.size() ? eleves_[ligne - 1] : 0;
}

int ModeleGrille::competence(int colonne) const
{
    // Both columns of a skill share the same k: columns 3 and 4 both give k = 2, and column 0
    // gives k = 0.
    const int k = (colonne + 1) / 2;
    if (colonne < 1 || k > nbCompetences())
        return 0;
    // IndexCompet turns the position within the domain into the skill's number in the referential.
    return c_.Domaines[domaine_].IndexCompet[k];
}

bool ModeleGrille::enTeteCoche(int colonne) const
{
    const int k = colonne / 2;
    // The order of the tests matters: colonne / 2 is the skill position only for even columns, so
    // odd columns are rejected before the vector is read, and the size test rejects columns beyond
    // the current domain.
    return estColonneMaitrise(colonne) && k < enTetesCoches_.size() && enTetesCoches_[k];
}

void ModeleGrille::fixerEnTeteCoche(int colonne, bool coche)
{
    const int k = colonne / 2;
    if (!estColonneMaitrise(colonne) || k >= enTetesCoches_.size())
        return;
    enTetesCoches_[k] = coche;
    // Header sections use Qt numbering, so grid column colonne is section colonne - 1.
    emit headerDataChanged(Qt::Horizontal, colonne - 1, colonne - 1);
}

int ModeleGrille::rowCount(const QModelIndex &parent) const
{
    // Une classe sans élève garde une ligne vide.
    return parent.isValid() ? 0 : qMax(1, int(eleves_.size()));
}

int ModeleGrille::columnCount(const QModelIndex &parent) const
{
    // Un domaine sans compétence garde une colonne vide.
    return parent.isValid() ? 0 : qMax(1, 2 * nbCompetences());
}

QVariant ModeleGrille::data(const QModelIndex &index, int role) const
{
    // When either the row or the column lies outside the grid, every role returns an empty value.
    const int i = eleve(index.row() + 1);
    const int colonne = index.column() + 1;
    const int j = competence(colonne);
    if (i == 0 || j == 0)
        return QVariant();
    const Eleve &e = c_.Eleves[i];
    const bool maitrise = estColonneMaitrise(colonne);
    // Odd columns read the pupil's Acquis and even columns read Maitrise, both indexed by the
    // referential number j rather than by the position k.
    const bool coche = (maitrise ? e.Maitrise : e.Acquis).estOui(j);
    switch (role) {
    case RoleCoche:
        return coche;
    case Qt::CheckStateRole:
        // L'état que lisent les lecteurs d'écran, comme pour une case à cocher.
        return coche ? Qt::Checked : Qt::Unchecked;
    case Qt::AccessibleTextRole:
        return TexteAccessibleCase(index.row() + 1, colonne);
    case Qt::DisplayRole:
        // La date de la coche de l'élève s'affiche dans sa case.
        return !maitrise && coche ? e.DateAcquis[j] : QString();
    case Qt::BackgroundRole:
        if (!maitrise && coche)
            return QColor(192, 192, 192);
        return QVariant();
    case Qt::FontRole:
        if (!maitrise)
            return QFont(QStringLiteral("Arial Narrow"), 8);
        return QVariant();
    case Qt::ToolTipRole:
        // Both columns of a skill show the label at position k as their tooltip.
        return c_.Domaines[domaine_].Compet[(colonne + 1) / 2];
    default:
        return QVariant();
    }
}

bool ModeleGrille::estCaseActive(int colonne) const
{
    // In Maitrise mode only even columns count as active, and in Acquis mode only odd ones.
    return (casesActives_ == CasesActives::Maitrise) == estColonneMaitrise(colonne);
}

Qt::ItemFlags ModeleGrille::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    // Cells without a pupil, without a skill, or of the inactive kind are only enabled, so they
    // expose no check state to edit.
    if (eleve(index.row() + 1) && competence(index.column() + 1) && estCaseActive(index.column() + 1))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QString ModeleGrille::TexteAccessibleCase(int ligne, int colonne) const
{
    const int i = eleve(ligne);
    const int j = competence(colonne);
    if (i == 0 || j == 0)
        return QString();
    const Eleve &e = c_.Eleves[i];
    // The number spoken is the position k within the domain, not the referential number j.
    const int k = (colonne + 1) / 2;
    if (estColonneMaitrise(colonne))
        return QStringLiteral("%1, maîtrise de la compétence %2 : %3")
            .arg(e.NomComplet(), QString::number(k),
                 e.Maitrise.estOui(j) ? QStringLiteral("validée") : QStringLiteral("non validée"));
    if (!e.Acquis.estOui(j))
        return QStringLiteral("%1, compétence %2 : non cochée").arg(e.NomComplet(), QString::number(k));
    if (e.DateAcquis[j].isEmpty())
        return QStringLiteral("%1, compétence %2 : cochée").arg(e.NomComplet(), QString::number(k));
    return QStringLiteral("%1, compétence %2 : cochée le %3").arg(e.NomComplet(), QString::number(k), e.DateAcquis[j]);
}

QString ModeleGrille::TexteAccessibleEnTete(int colonne) const
{
    const int k = (colonne + 1) / 2;
    // Column 0 gives k = 0 and is rejected here, like any column past the last skill.
    if (k < 1 || k > nbCompetences())
        return QString();
    const QString libelle = c_.Domaines[domaine_].Compet[k];
    if (!estColonneMaitrise(colonne))
        return QStringLiteral("Compétence %1 : %2").arg(QString::number(k), libelle);
    return QStringLiteral("Maîtrise de la compétence %1 pour toute la classe : %2")
        .arg(QString::number(k), enTeteCoche(colonne) ? QStringLiteral("validée") : QStringLiteral("non validée"));
}

QVariant ModeleGrille::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // Section s is pupil row s + 1. The single row of an empty class gets an empty name.
        const int i = eleve(section + 1);
        if (role == Qt::DisplayRole)
            return i ? c_.Eleves[i].NomComplet() : QString();
        if (role == Qt::FontRole && nomsEnGras_) {
            QFont gras;
            gras.setBold(true);
            return gras;
        }
        return QVariant();
    }
    const int colonne = section + 1;
    const int k = (colonne + 1) / 2;
    // With domain 0 the lone column (section 0) gives k = 1 > 0, so it has no header data.
    if (k > nbCompetences())
        return QVariant();
    const bool maitrise = estColonneMaitrise(colonne);
    switch (role) {
    case Qt::DisplayRole:
        // "Maît." headers put the short label and the number on two lines, and tick columns show
        // the full skill label.
        return maitrise ? QStringLiteral("Maît.\n%1").arg(k) : c_.Domaines[domaine_].Compet[k];
    case Qt::ToolTipRole:
        return maitrise ? QStringLiteral("Maîtrise de la compétence %1").arg(k) : c_.Domaines[domaine_].Compet[k];
    case RoleCoche:
        // Only "Maît." headers carry RoleCoche, so the header above a tick column has no box.
        return maitrise ? QVariant(enTeteCoche(colonne)) : QVariant();
    default:
        return QVariant();
    }
}
