#pragma once

#include "pages/listeclasse.h"
#include "views/fenetrepages.h"

// « Résultats / Classe » : les résultats d'une classe, page après page, tels
// qu'ils s'impriment.
class frmListe : public FenetrePages
{
    Q_OBJECT

public:
    frmListe(const Compet &c, const QString &classe, Dialogues &dialogues, EtatImpression &etat,
             QWidget *parent = nullptr);

    // Ouvre la fenêtre, modale, sur la classe `classe`.
    static void ouvrir(QWidget *parent, const Compet &c, const QString &classe, Dialogues &dialogues,
                       EtatImpression &etat);

    const PaginationListe &pagination() const { return pagination_; }
    int pageCourante() const { return e_.PageCourante; }
    // La page `page` telle qu'elle s'imprime.
    PageDessin composer(int page);

protected:
    void redessiner() override;
    void recomposer() override;
    void preparerChoix() override;
    TravailImpression travail() override;
    QString nomPdf() const override;

private:
    void ajusterFeuille();
    void paginer();
    void majNavigation();

    QPushButton *cmdPrecedente = nullptr;
    QPushButton *cmdSuivante = nullptr;
    QLabel *lblCptPage = nullptr;
    QString classe_;
    PaginationListe pagination_;
};
