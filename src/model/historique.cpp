/*
 * Keeps modifications in a deque with their sizes alongside, where index_ counts the steps applied
 * and propre_ marks the index at which the document was last saved; pushing drops any redo steps,
 * then trims the oldest steps until both bounds hold.
 */
#include "model/historique.h"

Historique::Historique(int pasMax, qsizetype octetsMax) : pasMax_(pasMax), octetsMax_(octetsMax) {}

bool Historique::pousser(Modification m)
{
    // Les pas annulés ne se rétabliront plus.
    while (nbPas() > index_) {
        octets_ -= tailles_.back();
        pas_.pop_back();
        tailles_.pop_back();
    }
    // A clean index beyond index_ sat among the dropped redo steps, e.g. clean at 3, undo to 2,
    // push: that state is gone.
    if (propre_ > index_)
        propre_ = -1;
    m.terminer();
    const qsizetype taille = m.octets();
    if (taille > octetsMax_) {
        vider(false);
        return false;
    }
    pas_.push_back(std::move(m));
    tailles_.push_back(taille);
    octets_ += taille;
    ++index_;
    // Sizes are summed once at push, so trimming pops the matching front size.
    while (nbPas() > pasMax_ || octets_ > octetsMax_)
        oublierLePlusAncien();
    return true;
}

void Historique::oublierLePlusAncien()
{
    octets_ -= tailles_.front();
    pas_.pop_front();
    tailles_.pop_front();
    --index_;
    // L'état d'avant le pas oublié ne se retrouve plus.
    propre_ = propre_ > 0 ? propre_ - 1 : -1;
}

const Modification *Historique::annuler()
{
    if (!peutAnnuler())
        return nullptr;
    // Pre-decrement returns the step being undone; retablir post-increments to return the next
    // one.
    return &pas_[size_t(--index_)];
}

const Modification *Historique::retablir()
{
    if (!peutRetablir())
        return nullptr;
    return &pas_[size_t(index_++)];
}

QString Historique::texteAnnuler() const
{
    return peutAnnuler() ? pas_[size_t(index_ - 1)].texte() : QString();
}

QString Historique::texteRetablir() const
{
    return peutRetablir() ? pas_[size_t(index_)].texte() : QString();
}

void Historique::vider(bool propre)
{
    pas_.clear();
    tailles_.clear();
    octets_ = 0;
    index_ = 0;
    propre_ = propre ? 0 : -1;
}
