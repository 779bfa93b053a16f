#pragma once

#include "model/compet.h"

#include <QHash>
#include <QWidget>

#include <future>
#include <memory>

class QBoxLayout;
class QLabel;

// Fenêtre d'accueil montrée au démarrage : une touche ou un clic la congédie.
class frmDem1 : public QWidget
{
    Q_OBJECT

public:
    explicit frmDem1(const Compet &c, QWidget *parent = nullptr);
    ~frmDem1() override;

signals:
    // Émis une seule fois, quand l'accueil se ferme.
    void fermeture();

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;
    void keyPressEvent(QKeyEvent *evenement) override;
    void mousePressEvent(QMouseEvent *evenement) override;
    void closeEvent(QCloseEvent *evenement) override;
    void resizeEvent(QResizeEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;
    void paintEvent(QPaintEvent *evenement) override;

private:
    using Dessin = QImage (*)(QSize, qreal);
    struct Atelier;

    QLabel *NouvelleImage(const QString &nom, Dessin dessin);
    QLabel *NouveauTexte(const QString &nom, const QString &texte, const QString &police);
    void Redessiner(QLabel *image);
    void LancerDessins();
    void PoserDessins();
    void PoserCurseur(QImage dessin);
    void AjusterProportions();
    void AjusterCadre();
    void AjusterTextes();
    void AjusterDescription();
    void Fermer();

    const Compet &c;
    QHash<QLabel *, Dessin> dessins;
    // Premiers dessins des images, lancés dès que leurs tailles sont connues.
    std::shared_ptr<Atelier> atelier;
    std::future<void> travail;
    bool fermee = false;
    bool ecranSuivi = false;
    bool montree = false;  // déjà apparue : les images suivent sa taille
    QSize tailleAjustee;   // taille pour laquelle les proportions sont fixées

    QBoxLayout *general = nullptr;
    QBoxLayout *entete = nullptr;
    QBoxLayout *pied = nullptr;

    QLabel *picEcole = nullptr;
    QLabel *imgEcole = nullptr;
    QLabel *Picture1 = nullptr;
    QLabel *Picture2 = nullptr;
    QLabel *Picture3 = nullptr;
    QLabel *picTessera = nullptr;
    QLabel *picDescription = nullptr;
    QLabel *lblTitre = nullptr;
    QLabel *lblDescription = nullptr;
    QLabel *lblProduit = nullptr;
};
