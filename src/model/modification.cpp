#include "modification.h"

#include "document.h"

namespace {

template <class... F>
struct Selon : F...
{
    using F::operator()...;
};
template <class... F>
Selon(F...) -> Selon<F...>;

} // namespace

void Modification::noterResultat(int eleve, Resultat champ, int competence, QString avant, QString apres)
{
    pas_.push_back(ValeurResultat{eleve, champ, competence, std::move(avant), std::move(apres)});
}

void Modification::noterInsertion(int position, Eleve eleve)
{
    pas_.push_back(Insertion{position, std::move(eleve)});
}

void Modification::noterSuppression(int position, Eleve eleve)
{
    pas_.push_back(Suppression{position, std::move(eleve)});
}

void Modification::noterRemplacement(int position, Eleve avant, Eleve apres)
{
    pas_.push_back(Remplacement{position, std::move(avant), std::move(apres)});
}

void Modification::noterEnTete(QString Document::*champ, QString avant, QString apres)
{
    pas_.push_back(EnTete{champ, std::move(avant), std::move(apres)});
}

void Modification::ajouter(const Modification &autre)
{
    pas_.insert(pas_.end(), autre.pas_.begin(), autre.pas_.end());
}

namespace {

QString &Valeur(Eleve &e, Modification::Resultat champ, int j)
{
    switch (champ) {
    case Modification::Resultat::Acquis: return e.Acquis[j];
    case Modification::Resultat::DateAcquis: return e.DateAcquis[j];
    case Modification::Resultat::Maitrise: break;
    }
    return e.Maitrise[j];
}

} // namespace

void Modification::refaire(Compet &c) const
{
    for (const Pas &pas : pas_) {
        std::visit(Selon{
                       [&c](const ValeurResultat &v) { Valeur(c.Eleves[v.eleve], v.champ, v.competence) = v.apres; },
                       [&c](const Insertion &v) { c.Eleves.inserer(v.position, v.eleve); },
                       [&c](const Suppression &v) { c.Eleves.retirer(v.position); },
                       [&c](const Remplacement &v) { c.Eleves[v.position] = v.apres; },
                       [&c](const EnTete &v) {
                           c.*v.champ = v.apres;
                           c.ReglagesModifies = true;
                       },
                   },
                   pas);
        c.NbEleves = c.Eleves.taille();
    }
    CalculerBilans(c);
}

void Modification::annuler(Compet &c) const
{
    // À rebours : chaque pas retrouve le document tel qu'il l'avait laissé.
    for (auto it = pas_.rbegin(); it != pas_.rend(); ++it) {
        std::visit(Selon{
                       [&c](const ValeurResultat &v) { Valeur(c.Eleves[v.eleve], v.champ, v.competence) = v.avant; },
                       [&c](const Insertion &v) { c.Eleves.retirer(v.position); },
                       [&c](const Suppression &v) { c.Eleves.inserer(v.position, v.eleve); },
                       [&c](const Remplacement &v) { c.Eleves[v.position] = v.avant; },
                       [&c](const EnTete &v) {
                           c.*v.champ = v.avant;
                           c.ReglagesModifies = true;
                       },
                   },
                   *it);
        c.NbEleves = c.Eleves.taille();
    }
    CalculerBilans(c);
}

// ---------------------------------------------------------------- photos

PhotoResultats::PhotoResultats(const Compet &c, const QList<int> &eleves)
{
    fiches_.reserve(size_t(eleves.size()));
    for (int i : eleves) {
        const Eleve &e = c.Eleves[i];
        fiches_.push_back({i, e.Maitrise});
    }
}

Modification PhotoResultats::terminer(const Compet &c, const QString &texte) const
{
    Modification m(texte);
    const int n = qBound(0, c.NbCompet, MaxCompet);
    for (const Fiche &f : fiches_) {
        const Eleve &e = c.Eleves[f.eleve];
        for (int j = 1; j <= n; ++j) {
            // Les chaînes partagées (« Oui ») se comparent d'abord par leur adresse.
            const QString &avant = f.maitrise[j];
            const QString &apres = e.Maitrise[j];
            if (avant.constData() != apres.constData() && avant != apres)
                m.noterResultat(f.eleve, Modification::Resultat::Maitrise, j, avant, apres);
        }
    }
    return m;
}

PhotoFiches::PhotoFiches(const Compet &c, const QList<int> &eleves)
{
    fiches_.reserve(size_t(eleves.size()));
    for (int i : eleves)
        fiches_.emplace_back(i, c.Eleves[i]);
}

Modification PhotoFiches::terminer(const Compet &c, const QString &texte) const
{
    Modification m(texte);
    for (const auto &[i, avant] : fiches_) {
        const Eleve &apres = c.Eleves[i];
        if (apres.Classe != avant.Classe || apres.Nom != avant.Nom || apres.Prenom != avant.Prenom
            || apres.DateNaissance != avant.DateNaissance || apres.Acquis != avant.Acquis
            || apres.DateAcquis != avant.DateAcquis || apres.Maitrise != avant.Maitrise)
            m.noterRemplacement(i, avant, apres);
    }
    return m;
}
