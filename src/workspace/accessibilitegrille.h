#pragma once

#include <QAccessibleWidget>
#include <QHash>

class GrilleCompetences;

// La grille des compétences telle que la lisent les lecteurs d'écran. Les
// enfants se rangent comme ceux du tableau de Qt (ligne d'en-têtes, puis une
// ligne par élève, la colonne des noms en tête), pour que les annonces de
// focus de la vue désignent la bonne case. Chaque case dit son élève, sa
// compétence et son état (cochée ou non) ; son action « basculer » vaut un
// clic, questions comprises. L'en-tête d'une colonne « Maît. » se bascule de
// même, et le nom d'un élève ouvre sa fiche.
class AccessibleGrille : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit AccessibleGrille(GrilleCompetences *grille);
    ~AccessibleGrille() override;

    GrilleCompetences *grille() const;

    // QAccessibleInterface
    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *enfant) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTableInterface : lignes et colonnes du modèle (sans les en-têtes).
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int ligne, int colonne) const override;
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QString columnDescription(int colonne) const override;
    QString rowDescription(int ligne) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

    // Case, en-tête ou coin, ligne et colonne du modèle (-1 : ligne ou colonne d'en-tête).
    QAccessibleInterface *enfant(int ligne, int colonne) const;
    int indexEnfant(int ligne, int colonne) const;

private:
    void oublierEnfants() const;

    mutable QHash<quint64, QAccessible::Id> enfants_;
};
