#pragma once

#include "pages/choiximpression.h"

#include <QDialog>

#include <array>
#include <functional>

struct EtatImpression;
class Dialogues;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// La boîte « Imprimer » : ce qui s'imprime (la page affichée, des pages, tout)
// et en combien d'exemplaires. Elle n'imprime rien : elle rend son choix dans
// PageDebut, PageFin, NbCopies et ImpressionValidee. La même boîte prépare un
// enregistrement en PDF (un seul exemplaire).
class frmImp : public QDialog
{
    Q_OBJECT

public:
    enum class Sortie { Imprimante, Pdf };

    frmImp(EtatImpression &etat, Dialogues &dialogues, Sortie sortie = Sortie::Imprimante, QWidget *parent = nullptr);

    // Ouvre la boîte, modale, sur l'état que l'appelant a préparé
    // (EtatImpression::nouveauChoix), et rend ImpressionValidee.
    static bool demander(QWidget *parent, EtatImpression &etat, Dialogues &dialogues, Sortie sortie);

    // Le bip d'une valeur refusée (remplacé par les tests pour le compter).
    std::function<void()> bip;

    // Les textes des champs, tels que l'appelant les met avant d'ouvrir la boîte.
    void remplir();

    // Pour une fenêtre sans page affichée (tableau croisé) : « Page courante »
    // n'a pas de sens, la boîte part sur « Tout ».
    void sansPageCourante();

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override;
    void showEvent(QShowEvent *evenement) override;

private:
    void construire();
    void choisirOption(int index);
    void champModifie(ChampImpression champ, QLineEdit *texte);
    void valider();
    void annuler();
    QLineEdit *champ(ChampImpression c) const;

    EtatImpression &e_;
    Dialogues &dialogues_;
    Sortie sortie_;
    int option_ = 0;

    QLabel *lblImprimante = nullptr;
    QLabel *lblNomImp = nullptr;
    QGroupBox *fraImprimer = nullptr;
    std::array<QRadioButton *, 3> OptImprimer{};
    QLabel *lblDebut = nullptr;
    QLineEdit *txtPageDebut = nullptr;
    QLabel *lblFin = nullptr;
    QLineEdit *txtPageFin = nullptr;
    QLabel *lblNbCopies = nullptr;
    QLineEdit *txtNbCopies = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdAnnuler = nullptr;
    QPushButton *cmdAide = nullptr;
};
