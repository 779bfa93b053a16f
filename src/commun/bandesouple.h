#pragma once

#include <QLayout>
#include <QList>

// Une bande de boutons qui passe à la ligne quand la fenêtre est trop étroite
// pour la tenir sur une seule : sur un écran de 1280 pixels, ou agrandi à
// 200 %, aucun bouton ne sort de la fenêtre. Les contrôles gardent leur
// taille naturelle, de gauche à droite puis de haut en bas, dans l'ordre où
// ils ont été ajoutés (celui de la tabulation) ; une étiquette reste sur la
// ligne de ce qu'elle nomme (son compagnon, ajouté juste après elle).
class BandeSouple : public QLayout
{
public:
    explicit BandeSouple(QWidget *parent = nullptr);
    ~BandeSouple() override;

    // Un espace de `largeur` pixels avant le contrôle suivant (pas en début de ligne).
    void ajouterEspace(int largeur);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int largeur) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Place les contrôles dans `rect` (sans rien bouger si `simuler`) ; rend
    // la hauteur occupée.
    int disposer(const QRect &rect, bool simuler) const;
    // La largeur de l'élément `k`, et de son compagnon s'il en a un.
    int largeurInseparable(qsizetype k, bool minimale) const;

    QList<QLayoutItem *> elements_;
    QList<int> espacesAvant_; // par élément
    int espaceSuivant_ = 0;
};
