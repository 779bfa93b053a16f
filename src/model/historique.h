#pragma once

#include "model/modification.h"

#include <deque>

// L'historique du document : les modifications faites, qu'on annule et
// rétablit dans l'ordre. Il se borne en pas (200) et en mémoire (64 Mo) : au-delà,
// les plus anciens s'oublient. Il sait à quel pas le document est tel qu'il a
// été enregistré (l'état « propre ») ; quand ce pas s'est oublié, ou que le
// document a changé hors de l'historique, aucun pas n'est propre avant le
// prochain enregistrement.
class Historique
{
public:
    static constexpr int PasMax = 200;
    static constexpr qsizetype OctetsMax = qsizetype(64) * 1024 * 1024;

    explicit Historique(int pasMax = PasMax, qsizetype octetsMax = OctetsMax);

    // Range une modification déjà faite, après le pas courant (les pas
    // annulés qui suivaient s'oublient). Une modification plus grosse que la
    // borne de mémoire ne se range pas : l'historique se vide et le document
    // reste à enregistrer. Rend faux dans ce cas.
    bool pousser(Modification m);

    bool peutAnnuler() const { return index_ > 0; }
    bool peutRetablir() const { return index_ < nbPas(); }
    // Le pas à annuler (ou à rétablir), l'index suivant ; nul s'il n'y en a pas.
    const Modification *annuler();
    const Modification *retablir();
    QString texteAnnuler() const;
    QString texteRetablir() const;

    // Plus rien à annuler ; le document est propre, ou reste à enregistrer.
    void vider(bool propre);
    // Le document vient d'être enregistré.
    void marquerPropre() { propre_ = index_; }
    bool estPropre() const { return propre_ == index_; }

    int nbPas() const { return int(pas_.size()); }
    int index() const { return index_; }
    qsizetype octets() const { return octets_; }

private:
    void oublierLePlusAncien();

    int pasMax_;
    qsizetype octetsMax_;
    std::deque<Modification> pas_;
    std::deque<qsizetype> tailles_;
    int index_ = 0;
    // Le pas propre, -1 quand il n'y en a plus.
    int propre_ = 0;
    qsizetype octets_ = 0;
};
