#pragma once

#include "workspace/frmsaisie.h"

// L'espace de travail de l'élève : la jumelle restreinte de l'espace du
// professeur. Une seule ligne, la sienne ; il coche les compétences qu'il
// pense avoir atteintes (datées du jour) et les enregistre dans son
// fichier-élève, que le professeur fusionnera puis validera.
class frmSaisieEleve : public frmSaisie
{
    Q_OBJECT

public:
    frmSaisieEleve(DocumentOuvert &document, Dialogues &dialogues, QWidget *parent = nullptr);

    // Enregistrer (menu 3) : le fichier-élève, dans le dossier de sa classe à
    // côté du fichier global. Vrai quand il a été écrit.
    bool enregistrer();

    // La fiche de l'élève connecté (0 : introuvable).
    int eleveConnecte() const;

    static QString TitreFenetre();
    static QString TexteCoin();
    static QString TextePremiereActivation();

protected:
    QString titreDeBase() const override { return TitreFenetre(); }
    QString entreeProgramme() const override;
    // L'élève ne change pas de programme : celui du fichier de sa classe.
    bool proposeTousLesProgrammes() const override { return false; }
    QString texteCoinGrille() const override { return TexteCoin(); }
    double facteurHauteurEnTete() const override { return 2.5; }
    void chargerDocument() override;
    void premiereActivation() override;
    QList<int> elevesAffiches() const override;
    void clicCellule(int ligne, int colonne) override;
    void clicEnTete(int) override {}
    void doubleClicNom(int) override {}
    bool preparerFermeture() override;
    bool eventFilter(QObject *objet, QEvent *evenement) override;
    QString fichierAffiche() const override;
    void rafraichirClasses() override;

private:
    void aide();
    void livret();
};
