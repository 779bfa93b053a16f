#pragma once

#include "views/sortieresultats.h"

#include "pages/etatimpression.h"
#include "pages/operations.h"
#include "pages/sortiepages.h"
#include "views/frmimp.h"

#include <QDialog>

#include <functional>
#include <memory>

struct Compet;
class Dialogues;
class QComboBox;
class QFrame;
class BandeSouple;
class QLabel;
class QPushButton;

// La feuille à l'écran (picFeuilleA4) : le papier à l'échelle, et dessus la
// page composée, dessinée par le même peintre que le papier et le PDF. La
// zone d'impression (picImp) est un enfant transparent qui reçoit les clics.
class FeuillePage : public QWidget
{
    Q_OBJECT

public:
    explicit FeuillePage(QWidget *parent);

    void fixer(const GeometriePage &geometrie, double echelle);
    void fixerPage(PageDessin page);
    const PageDessin &page() const { return page_; }
    QWidget *zone() const { return picImp; }
    double echelle() const { return echelle_; }

protected:
    void paintEvent(QPaintEvent *evenement) override;

private:
    GeometriePage geometrie_;
    double echelle_ = 0.05;
    PageDessin page_;
    QWidget *picImp = nullptr;
};

// Base des fenêtres de résultats en pages (résultats de la classe, livret) :
// la bande des commandes, le fond, la feuille à l'échelle, la police, le
// choix de l'imprimante, copier et coller, l'aide, l'impression par la boîte
// « Imprimer » et l'enregistrement en PDF.
class FenetrePages : public QDialog
{
    Q_OBJECT

public:
    // Remplaçants pour les tests : la boîte « Imprimer » (rend
    // ImpressionValidee) et la sortie d'un travail (imprimante ou PDF).
    using BoiteImpression = ::BoiteImpression;
    using Imprimeur = ::Imprimeur;
    void fixerBoiteImpression(BoiteImpression boite) { boite_ = std::move(boite); }
    void fixerImprimeur(Imprimeur imprimeur) { imprimeur_ = std::move(imprimeur); }

    double echelle() const { return Echelle; }
    FeuillePage *feuille() const { return picFeuilleA4; }
    // La page affichée, telle qu'elle s'imprime.
    const PageDessin &pageAffichee() const;

    // Le texte de l'aide des fenêtres de résultats.
    static QString TexteAide();

protected:
    FenetrePages(const Compet &c, Dialogues &dialogues, EtatImpression &etat, QWidget *parent);

    // Construit la bande ; `navigation` prend place à gauche des commandes communes.
    void construire(const QString &nom, const QString &titre, const QList<QWidget *> &navigation);
    // Imprimante, géométrie, échelle et liste des polices, comme à l'ouverture.
    void preparer();
    // Recalcule l'échelle et place la feuille dans le fond.
    void disposerFeuille();

    // Ce que chaque fenêtre précise.
    virtual void redessiner() = 0;
    // Après un changement d'imprimante : tout se recompose depuis le début.
    virtual void recomposer() = 0;
    // Prépare PageCourante et NbPages pour la boîte d'impression.
    virtual void preparerChoix() = 0;
    // Le travail des pages PageDebut à PageFin, NbCopies fois.
    virtual TravailImpression travail() = 0;
    virtual QString nomPdf() const = 0;
    virtual void apresImpression() {}

    void resizeEvent(QResizeEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;

    const Compet &c_;
    Dialogues &dialogues_;
    EtatImpression &e_;
    double Echelle = 0.05;

    QFrame *picMenuLivret = nullptr;
    BandeSouple *bande_ = nullptr;
    QComboBox *cmbPolices = nullptr;
    QComboBox *cmbOrient = nullptr;
    QPushButton *cmdConfigurer = nullptr;
    QPushButton *cmdCopier = nullptr;
    QPushButton *cmdColler = nullptr;
    QPushButton *cmdImprimer = nullptr;
    QPushButton *cmdPdf = nullptr;
    QPushButton *cmdAide = nullptr;
    QPushButton *cmdFermer = nullptr;
    QWidget *picFond = nullptr;
    FeuillePage *picFeuilleA4 = nullptr;
    QWidget *picImp = nullptr;
    std::unique_ptr<Mesureur> mesureur_;

private:
    void remplirPolices();
    void choisirPolice(int index);
    void configurer();
    void copier();
    void coller();
    void aide();
    void imprimer();
    void enregistrerPdf();
    bool demanderChoix(frmImp::Sortie sortie);

    BoiteImpression boite_;
    Imprimeur imprimeur_;
};
