/*
 * Records document edits so they can be undone and redone. Each edit is a step (Pas) holding small
 * integers. Texts are stored once in textes_ and referred to by their rank, and whole students are
 * kept as Fiche entries referred to by their index. Steps are noted first, then terminer drops the
 * lookup table. After that, appliquer replays the steps forward for refaire or backward for
 * annuler. PhotoResultats and PhotoFiches take a snapshot before an action; their terminer
 * compares it with the document afterwards and builds the matching Modification.
 */
#include "model/modification.h"

#include "model/document.h"

#include <algorithm>

namespace {

// Les champs de l'en-tête et des signatures, par leur rang dans un pas.
constexpr QString Document::*ChampsEnTete[] = {
    &Document::College,  &Document::Code,           &Document::Ville,
    &Document::AnneeScolaire, &Document::DateSaisie, &Document::NomProf,
    &Document::DisciplineProf, &Document::NomPrincipal, &Document::DatePrincipal,
};
// Les quatre premiers sont aussi des réglages.
constexpr int NbChampsReglages = 4;
// Index into ChampsEnTete: entries 5 to 8 (NomProf through DatePrincipal) count as signatures in
// parties(), and 0 to 4 count as the header.
constexpr int PremiereSignature = 5;

// Les champs d'identité d'un élève, par leur rang.
constexpr QString Eleve::*ChampsIdentite[] = {&Eleve::Classe, &Eleve::Nom, &Eleve::Prenom, &Eleve::DateNaissance};

// La colonne d'un résultat (Resultats & ou const Resultats &, selon l'élève).
template <class E>
auto &Colonne(E &e, Modification::Resultat champ)
{
    // Any value other than Acquis or DateAcquis falls through to Maitrise, so a Resultat read back
    // from a quint8 always names a column.
    switch (champ) {
    case Modification::Resultat::Acquis: return e.Acquis;
    case Modification::Resultat::DateAcquis: return e.DateAcquis;
    case Modification::Resultat::Maitrise: break;
    }
    return e.Maitrise;
}

} // namespace

// Pas stores the column in a quint8, so Resultat must fit in one byte.
static_assert(sizeof(Modification::Resultat) == 1);

// Interns texts: the same text always gets the same rank. The empty text and Oui skip the hash
// once cached; a negative cache means that text has not been stored yet. For example, the first
// Oui is appended at rank k and cached, and every later Oui returns k directly.
quint32 Modification::rang(const QString &texte)
{
    // Les textes se répètent (« Oui », une date, le vide) : chacun une fois.
    qint64 *frequent = texte.isEmpty() ? &rangVide_ : texte.size() == 3 && texte == Oui ? &rangOui_ : nullptr;
    if (frequent && *frequent >= 0)
        return quint32(*frequent);
    const auto it = rangs_.constFind(texte);
    if (it != rangs_.cend())
        return it.value();
    // A rank is the text's index in textes_, and rangs_ maps the text back to that index.
    const quint32 k = quint32(textes_.size());
    textes_.append(texte);
    rangs_.insert(texte, k);
    if (frequent)
        *frequent = k;
    return k;
}

void Modification::noterResultat(int eleve, Resultat champ, int competence, const QString &avant,
                                 const QString &apres)
{
    // These ranges are checked before the student is narrowed to quint16 and the compétence to
    // quint8.
    Q_ASSERT(eleve >= 1 && eleve <= MaxEleves + 1 && competence >= 1 && competence <= MaxCompet);
    Pas p{};
    p.genre = quint8(Genre::Case);
    p.champ = quint8(champ);
    p.competence = quint8(competence);
    p.eleve = quint16(eleve);
    p.avant = rang(avant);
    p.apres = rang(apres);
    pas_.push_back(p);
}

// Only non-empty results are kept, each as column, compétence and rank. All three columns are read
// up to the size of Acquis. The return value is the fiche's index in fiches_.
quint32 Modification::noterFiche(const Eleve &e)
{
    Fiche f;
    for (int k = 0; k < 4; ++k)
        f.identite[k] = rang(e.*ChampsIdentite[k]);
    const int n = qMin(e.Acquis.taille(), MaxCompet);
    for (int j = 1; j <= n; ++j) {
        for (const Resultat champ : {Resultat::Acquis, Resultat::DateAcquis, Resultat::Maitrise}) {
            const QString &v = Colonne(e, champ)[j];
            if (!v.isEmpty())
                f.valeurs.push_back({quint8(champ), quint8(j), rang(v)});
        }
    }
    f.valeurs.shrink_to_fit();
    fiches_.push_back(std::move(f));
    return quint32(fiches_.size() - 1);
}

// Rebuilds a student from its fiche; results that were empty when noted are simply never set.
Eleve Modification::fiche(quint32 k) const
{
    const Fiche &f = fiches_[k];
    Eleve e;
    for (int i = 0; i < 4; ++i)
        e.*ChampsIdentite[i] = textes_[f.identite[i]];
    for (const ValeurFiche &v : f.valeurs)
        Colonne(e, Resultat(v.champ)).poser(v.competence, textes_[v.valeur]);
    return e;
}

void Modification::noterFicheEntiere(Genre genre, int position, const Eleve &eleve)
{
    Pas p{};
    p.genre = quint8(genre);
    p.eleve = quint16(position);
    // Both ranks hold the fiche index; insertion and deletion differ only by genre, and appliquer
    // reads p.avant.
    p.avant = p.apres = noterFiche(eleve);
    pas_.push_back(p);
}

void Modification::noterInsertion(int position, const Eleve &eleve)
{
    noterFicheEntiere(Genre::Insertion, position, eleve);
}

void Modification::noterSuppression(int position, const Eleve &eleve)
{
    noterFicheEntiere(Genre::Suppression, position, eleve);
}

void Modification::noterRemplacement(int position, const Eleve &avant, const Eleve &apres)
{
    for (int k = 0; k < 4; ++k) {
        const QString &a = avant.*ChampsIdentite[k];
        const QString &b = apres.*ChampsIdentite[k];
        if (a == b)
            continue;
        Pas p{};
        p.genre = quint8(Genre::Identite);
        p.champ = quint8(k);
        p.eleve = quint16(position);
        p.avant = rang(a);
        p.apres = rang(b);
        pas_.push_back(p);
    }
    // Only compétences present in both versions are compared; results beyond the shorter one are
    // not recorded.
    const int n = qMin(qMin(avant.Acquis.taille(), apres.Acquis.taille()), MaxCompet);
    for (int j = 1; j <= n; ++j) {
        for (const Resultat champ : {Resultat::Acquis, Resultat::DateAcquis, Resultat::Maitrise}) {
            const QString &a = Colonne(avant, champ)[j];
            const QString &b = Colonne(apres, champ)[j];
            // Les chaînes partagées (« Oui ») se comparent d'abord par leur adresse.
            if (a.constData() != b.constData() && a != b)
                noterResultat(position, champ, j, a, b);
        }
    }
}

void Modification::noterEnTete(QString Document::*champ, const QString &avant, const QString &apres)
{
    // The member pointer is stored as its index in ChampsEnTete, which appliquer and parties use.
    const auto it = std::find(std::begin(ChampsEnTete), std::end(ChampsEnTete), champ);
    Q_ASSERT(it != std::end(ChampsEnTete));
    Pas p{};
    p.genre = quint8(Genre::EnTete);
    p.champ = quint8(it - std::begin(ChampsEnTete));
    p.avant = rang(avant);
    p.apres = rang(apres);
    pas_.push_back(p);
}

// Merges another modification's steps after ours. Its texts are re-interned into our table. Its
// fiche indices are shifted by the number of fiches we had: with 3 fiches already here, its fiche
// 0 becomes 3.
void Modification::ajouter(const Modification &autre)
{
    // Les rangs de l'autre modification se traduisent dans notre table.
    std::vector<quint32> traduction(size_t(autre.textes_.size()));
    for (qsizetype k = 0; k < autre.textes_.size(); ++k)
        traduction[size_t(k)] = rang(autre.textes_[k]);
    const quint32 decalageFiches = quint32(fiches_.size());
    for (const Fiche &f : autre.fiches_) {
        Fiche g = f;
        for (quint32 &v : g.identite)
            v = traduction[v];
        for (ValeurFiche &v : g.valeurs)
            v.valeur = traduction[v.valeur];
        fiches_.push_back(std::move(g));
    }
    // Each step is copied, so the changed ranks do not touch autre.
    for (Pas p : autre.pas_) {
        if (Genre(p.genre) == Genre::Insertion || Genre(p.genre) == Genre::Suppression) {
            p.avant += decalageFiches;
            p.apres += decalageFiches;
        } else {
            p.avant = traduction[p.avant];
            p.apres = traduction[p.apres];
        }
        pas_.push_back(p);
    }
}

// Drops only the text-to-rank map; textes_ is kept, so every rank already stored stays valid for
// appliquer and fiche.
void Modification::terminer()
{
    rangs_ = {};
    pas_.shrink_to_fit();
    fiches_.shrink_to_fit();
    textes_.squeeze();
}

// Sums up which parts of the document the steps touch; a header step whose index is
// PremiereSignature or more counts as a signature.
Modification::Parties Modification::parties() const
{
    Parties r;
    for (const Pas &p : pas_) {
        switch (Genre(p.genre)) {
        case Genre::Case: r |= Partie::Resultats; break;
        case Genre::Identite: r |= Partie::Identites; break;
        case Genre::Insertion:
        case Genre::Suppression: r |= Partie::Fiches; break;
        case Genre::EnTete: r |= p.champ >= PremiereSignature ? Partie::Signatures : Partie::EnTete; break;
        }
    }
    return r;
}

// A rough memory estimate: about 48 bytes per hash entry, and 2 bytes per UTF-16 unit of each
// string's capacity.
qsizetype Modification::octets() const
{
    // Ce que coûtent une chaîne et son bloc de caractères, à peu près.
    constexpr qsizetype ParTexte = qsizetype(sizeof(QString)) + 32;
    qsizetype n = qsizetype(sizeof(*this)) + qsizetype(pas_.capacity() * sizeof(Pas)) + texte_.capacity() * 2;
    for (const QString &t : textes_)
        n += ParTexte + t.capacity() * 2;
    n += qsizetype(rangs_.size()) * 48;
    for (const Fiche &f : fiches_)
        n += qsizetype(sizeof(Fiche) + f.valeurs.capacity() * sizeof(ValeurFiche));
    return n;
}

// refaire picks the after text and undo picks the before one. For a result, the Oui state is read
// before poser, so AjusterBilan gets both the old and new states; DateAcquis never changes the
// counts.
void Modification::appliquer(Compet &c, const Pas &p, bool refaire) const
{
    const QString &valeur = textes_[refaire ? p.apres : p.avant];
    switch (Genre(p.genre)) {
    case Genre::Case: {
        Resultats &colonne = Colonne(c.Eleves[p.eleve], Resultat(p.champ));
        const bool avant = colonne.estOui(p.competence);
        colonne.poser(p.competence, valeur);
        if (Resultat(p.champ) != Resultat::DateAcquis)
            AjusterBilan(c, p.eleve, p.competence, Resultat(p.champ) == Resultat::Maitrise, avant, EstOui(valeur));
        break;
    }
    case Genre::Identite:
        c.Eleves[p.eleve].*ChampsIdentite[p.champ] = valeur;
        break;
    case Genre::Insertion:
    case Genre::Suppression:
        // Inserts the saved fiche when redoing an insertion or undoing a deletion, and removes the
        // student at that position otherwise.
        if ((Genre(p.genre) == Genre::Insertion) == refaire)
            c.Eleves.inserer(p.eleve, fiche(p.avant));
        else
            c.Eleves.retirer(p.eleve);
        c.NbEleves = c.Eleves.taille();
        break;
    case Genre::EnTete:
        c.*ChampsEnTete[p.champ] = valeur;
        // College, Code, Ville and AnneeScolaire are also settings, so changing them marks the
        // settings as modified.
        if (p.champ < NbChampsReglages)
            c.ReglagesModifies = true;
        break;
    }
}

namespace {

// Les cases suivent leurs compteurs une à une (appliquer) ; quand des fiches
// ont bougé, tous les compteurs sont refaits.
template <class Pas, class Genre>
void RecalculerBilans(Compet &c, const std::vector<Pas> &pas)
{
    for (const Pas &p : pas)
        if (Genre(p.genre) == Genre::Insertion || Genre(p.genre) == Genre::Suppression) {
            // One full recount covers every step, so the scan stops at the first insertion or
            // deletion.
            CalculerBilans(c);
            return;
        }
}

} // namespace

// Applies steps in recording order, so later steps see the state left by earlier ones.
void Modification::refaire(Compet &c) const
{
    for (const Pas &p : pas_)
        appliquer(c, p, true);
    RecalculerBilans<Pas, Genre>(c, pas_);
}

void Modification::annuler(Compet &c) const
{
    // À rebours : chaque pas retrouve le document tel qu'il l'avait laissé.
    for (auto it = pas_.rbegin(); it != pas_.rend(); ++it)
        appliquer(c, *it, false);
    RecalculerBilans<Pas, Genre>(c, pas_);
}

// ---------------------------------------------------------------- photos

PhotoResultats::PhotoResultats(const Compet &c, const QList<int> &eleves, int premiere, int derniere)
    : premiere_(qMax(1, premiere)), derniere_(qMin(derniere, MaxCompet))
{
    // Compétences per student; for example, premiere 3 and derniere 7 give 5, and an empty range
    // gives 0. etats_ is row-major: cell k*largeur + (j - premiere_).
    const size_t largeur = size_t(qMax(0, derniere_ - premiere_ + 1));
    eleves_.assign(eleves.cbegin(), eleves.cend());
    etats_.reserve(eleves_.size() * largeur);
    for (int i : eleves_)
        for (int j = premiere_; j <= derniere_; ++j) {
            const Resultats &maitrise = c.Eleves[i].Maitrise;
            if (maitrise.estVide(j)) {
                etats_.push_back(Vide);
            } else if (maitrise.estOui(j)) {
                etats_.push_back(ValeurOui);
            } else {
                // Only texts other than empty or Oui are kept, keyed by their cell in etats_.
                autres_.insert(etats_.size(), maitrise[j]);
                etats_.push_back(Autre);
            }
        }
}

Modification PhotoResultats::terminer(const Compet &c, const QString &texte) const
{
    Modification m(texte);
    // Compétences beyond the current NbCompet are not compared. For example, a snapshot of 1..50
    // with NbCompet now 40 checks only 1..40; the cell index still uses the original width.
    const int derniere = qMin(derniere_, qBound(0, c.NbCompet, MaxCompet));
    const size_t largeur = size_t(qMax(0, derniere_ - premiere_ + 1));
    // The empty before-text for cells that were empty in the snapshot.
    const QString vide;
    for (size_t k = 0; k < eleves_.size(); ++k) {
        const int i = eleves_[k];
        const Eleve &e = c.Eleves[i];
        for (int j = premiere_; j <= derniere; ++j) {
            const size_t place = k * largeur + size_t(j - premiere_);
            switch (etats_[place]) {
            case Vide:
                if (!e.Maitrise.estVide(j))
                    m.noterResultat(i, Modification::Resultat::Maitrise, j, vide, e.Maitrise[j]);
                break;
            case ValeurOui:
                if (!e.Maitrise.estOui(j))
                    m.noterResultat(i, Modification::Resultat::Maitrise, j, Oui, e.Maitrise[j]);
                break;
            default:
                if (const QString &avant = autres_[place]; avant != e.Maitrise[j])
                    m.noterResultat(i, Modification::Resultat::Maitrise, j, avant, e.Maitrise[j]);
            }
        }
    }
    m.terminer();
    return m;
}

// Keeps full copies of each listed student, paired with its index.
PhotoFiches::PhotoFiches(const Compet &c, const QList<int> &eleves)
{
    fiches_.reserve(size_t(eleves.size()));
    for (int i : eleves)
        fiches_.emplace_back(i, c.Eleves[i]);
}

// Each saved copy is compared with the student now at the same index; only the fields that differ
// become steps.
Modification PhotoFiches::terminer(const Compet &c, const QString &texte) const
{
    Modification m(texte);
    for (const auto &[i, avant] : fiches_)
        m.noterRemplacement(i, avant, c.Eleves[i]);
    m.terminer();
    return m;
}
