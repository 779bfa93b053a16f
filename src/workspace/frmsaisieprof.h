#pragma once

#include "frmsaisie.h"

// L'espace de travail du professeur : toute une classe face aux compétences
// d'un domaine ; le professeur valide (« Maît. ») par élève ou pour la classe.
class frmSaisieProf : public frmSaisie
{
    Q_OBJECT

public:
    frmSaisieProf(Compet &c, Dialogues &dialogues, QWidget *parent = nullptr);

    // Enregistrer sous (menu 3) : vrai quand le fichier a été écrit.
    bool enregistrerSous();

    static QString TitreFenetre();
    static QString TexteCoin();
    static QString TextePremiereActivation();

protected:
    QString titreDeBase() const override { return TitreFenetre(); }
    QString entreeProgramme() const override;
    QString texteCoinGrille() const override { return TexteCoin(); }
    double facteurHauteurEnTete() const override { return 3.5; }
    void chargerDocument() override;
    void premiereActivation() override;
    QList<int> elevesAffiches() const override;
    void clicCellule(int ligne, int colonne) override;
    void clicEnTete(int colonne) override;
    void doubleClicNom(int ligne) override;
    bool preparerFermeture() override;

private:
    // « Voulez-vous enregistrer ? » ; faux quand l'utilisateur annule.
    bool proposerEnregistrement();
};
