#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

class ModeleGrille;

// Dessine un texte coupé en lignes dans un rectangle ; la dernière ligne qui
// tient finit par « … » quand tout ne tient pas.
void DessinerTexteAjuste(QPainter &p, const QRect &rect, const QString &texte, const QFont &police,
                         Qt::Alignment alignement);

// En-tête dont l'épaisseur (largeur des noms, hauteur des libellés) est fixée
// par la grille : il ne mesure pas le texte de ses sections pour proposer une
// taille que la grille ne prendrait pas. QHeaderView mesure sinon ses cent
// premières et cent dernières sections à chaque changement de classe ou de
// domaine.
class EnTeteFixe : public QHeaderView
{
    Q_OBJECT
public:
    explicit EnTeteFixe(Qt::Orientation orientation, QWidget *parent = nullptr);
    QSize sizeHint() const override;
};

// En-tête des colonnes : libellés des compétences coupés en lignes, colonnes
// « Maît. » avec leur numéro et leur case.
class EnTeteCompetences : public EnTeteFixe
{
    Q_OBJECT
public:
    explicit EnTeteCompetences(QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};

// Les cases des élèves : image de case centrée, date de la coche.
class DelegueCoches : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Les clics sont ceux de la grille, avec leurs questions : le délégué ne
    // bascule jamais une case lui-même.
    bool editorEvent(QEvent *, QAbstractItemModel *, const QStyleOptionViewItem &, const QModelIndex &) override
    {
        return false;
    }
};

// La grille MSGrille2. Les signaux donnent lignes et colonnes de la grille
// (0 : en-têtes ; élèves à partir de 1, compétences à partir de 1).
class GrilleCompetences : public QTableView
{
    Q_OBJECT
public:
    explicit GrilleCompetences(QWidget *parent = nullptr);

    void fixerModele(ModeleGrille *modele);
    ModeleGrille *modele() const { return modele_; }

    // Texte de la case d'en-tête (ligne 0, colonne 0) et hauteur de la ligne 0
    // en multiple de la hauteur de ce texte.
    void fixerTexteCoin(const QString &texte, double facteurHauteur);
    QString texteCoin() const { return texteCoin_; }

    // Recalcule largeurs et hauteurs : colonne 0 = 0,2 × la largeur de la grille,
    // colonnes « Maît. » = u, colonnes de compétence = (0,8 × largeur - n × u) / n,
    // au moins 2u.
    void ajusterDimensions();

    // Ce que font un clic, un clic d'en-tête ou un double-clic sur un nom ;
    // le clavier et les lecteurs d'écran passent par là aussi.
    void activerCase(int ligne, int colonne) { emit cliqueCellule(ligne, colonne); }
    void activerEnTete(int colonne) { emit cliqueEnTete(colonne); }
    void activerNom(int ligne) { emit doubleCliqueNom(ligne); }

    // Les touches qui remplacent la souris, pour la description accessible.
    static QString ConsignesClavier();

    // Unité u : 2,3 fois la largeur de l'image de case.
    static int unite();
    int largeurGrille() const;

signals:
    void cliqueEnTete(int colonne);
    void cliqueCellule(int ligne, int colonne);
    void doubleCliqueNom(int ligne);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void peindreCoin(QWidget *coin);

    ModeleGrille *modele_ = nullptr;
    QString texteCoin_;
    double facteurHauteur_ = 3.5;
};
