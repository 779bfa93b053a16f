#pragma once

#include "fenetrepages.h"
#include "listeclasse.h"

// « Résultats / Classe » : les résultats de la classe choisie (ClasseCourante),
// page après page, tels qu'ils s'impriment.
class frmListe : public FenetrePages
{
    Q_OBJECT

public:
    frmListe(Compet &c, Dialogues &dialogues, EtatImpression &etat, QWidget *parent = nullptr);

    // Ouvre la fenêtre, modale, sur ClasseCourante.
    static void ouvrir(QWidget *parent, Compet &c, Dialogues &dialogues, EtatImpression &etat);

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
    PaginationListe pagination_;
};

// Un nom de fichier sans caractère interdit, tiré d'un nom de classe ou d'élève.
QString NomDeFichierSur(const QString &nom);
