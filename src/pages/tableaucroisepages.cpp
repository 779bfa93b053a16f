#include "pages/tableaucroisepages.h"

#include "model/tableaucroise.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Blanc entre le texte et les traits d'une case, en twips (1 mm et un demi).
constexpr double RetraitX = 60.0;
constexpr double RetraitY = 30.0;
// Écart entre le titre et le tableau, et entre le tableau et le pied de page.
constexpr double Ecart = 120.0;
// Aucune colonne plus étroite que 5 mm : une case vide se voit encore.
constexpr double LargeurMin = 280.0;
// Des colonnes reprises plus larges que leur place (noms très longs, grande
// police) gardent au moins cette part de la largeur : il reste toujours de
// la place pour les résultats ; elles vont au-delà tant qu'aucune page ne
// s'ajoute.
constexpr double PartReprises = 0.45;
// Colonnes d'identité reprises sur chaque page : N°, Classe, Nom & Prénom(s).
constexpr int NbReprises = 3;

Police EnGras(Police p)
{
    p.gras = true;
    return p;
}

// Mesures des textes d'une page ou d'un tableau : les mêmes textes (« Oui »,
// « C 12 », les classes) reviennent dans des milliers de cases.
class Mesures
{
public:
    Mesures(Mesureur &m, const Police &normale) : m_(m), normale_(normale), gras_(EnGras(normale)) {}

    const Police &police(bool gras) const { return gras ? gras_ : normale_; }
    double largeur(const QString &texte, bool gras)
    {
        if (texte.isEmpty())
            return 0;
        QHash<QString, double> &cache = gras ? gras_cache_ : normale_cache_;
        const auto it = cache.constFind(texte);
        if (it != cache.cend())
            return *it;
        const double l = m_.largeur(texte, police(gras));
        cache.insert(texte, l);
        return l;
    }
    // Le texte coupé, terminé par « … », pour tenir dans `place`.
    QString ajuste(const QString &texte, bool gras, double place)
    {
        if (largeur(texte, gras) <= place)
            return texte;
        return Elider(m_, texte, police(gras), place);
    }

private:
    Mesureur &m_;
    Police normale_;
    Police gras_;
    QHash<QString, double> normale_cache_;
    QHash<QString, double> gras_cache_;
};

// La ligne des taux écrit son libellé sur les trois colonnes d'identité,
// dont les deux premières sont vides : le libellé n'élargit pas les noms.
bool LigneFusionnee(const TableauCroise &t, int ligne)
{
    return ligne == t.ligneTaux() && ligne < t.nbLignes() && t.nbColonnes() >= NbReprises
           && t.cellule(ligne, 0).isEmpty() && t.cellule(ligne, 1).isEmpty();
}

bool EnGrasLigne(const TableauCroise &t, int ligne)
{
    return ligne == 0 || ligne == t.ligneTaux();
}

enum class Alignement { Gauche, Centre, Droite };

Alignement AlignementCase(const TableauCroise &t, int ligne, int colonne)
{
    if (colonne >= NbReprises && colonne <= t.colonneNbMaitrise())
        return Alignement::Centre;
    if (ligne == 0)
        return colonne == t.colonneBilan() ? Alignement::Centre : Alignement::Gauche;
    if (colonne == 0 || colonne == t.colonneBilan())
        return Alignement::Droite;
    return Alignement::Gauche;
}

// Un texte coupé entre ses mots pour tenir dans `place` ; un mot plus long
// que la place est lui-même coupé.
QStringList Couper(Mesures &mesures, const QString &texte, double place)
{
    QStringList lignes;
    QString ligne;
    for (const QString &mot : texte.split(u' ', Qt::SkipEmptyParts)) {
        const QString essai = ligne.isEmpty() ? mot : ligne + u' ' + mot;
        if (ligne.isEmpty() || mesures.largeur(essai, false) <= place) {
            ligne = essai;
            continue;
        }
        lignes << ligne;
        ligne = mot;
    }
    if (!ligne.isEmpty() || lignes.isEmpty())
        lignes << ligne;
    for (QString &l : lignes)
        l = mesures.ajuste(l, false, place);
    return lignes;
}

const QString TitreLegende = QStringLiteral("Légende des colonnes");

// Hauteur d'une ligne de texte, maigre ou grasse (certaines polices ont un
// gras plus haut que leur maigre).
double HauteurTexte(Mesureur &m, const Police &p)
{
    return std::max(m.hauteur(p), m.hauteur(EnGras(p)));
}

double HauteurLigne(Mesureur &m, const Police &p)
{
    return HauteurTexte(m, p) + 2 * RetraitY;
}

Police PoliceTitre(const Police &p)
{
    Police titre = EnGras(p);
    titre.taille = p.taille + 2;
    return titre;
}

// Les colonnes reprises ramenées à `budget` en tout : les plus larges se
// réduisent d'abord, jusqu'à une même borne ; leurs textes seront coupés.
void ReduireReprises(QList<double> &largeurs, int reprises, double budget)
{
    double somme = 0;
    for (int col = 0; col < reprises; ++col)
        somme += largeurs[col];
    if (reprises == 0 || somme <= budget)
        return;
    QList<double> triees = largeurs.mid(0, reprises);
    std::sort(triees.begin(), triees.end());
    double reste = budget;
    double borne = LargeurMin;
    for (qsizetype k = 0; k < triees.size(); ++k) {
        const double part = reste / double(triees.size() - k);
        if (triees[k] > part) {
            borne = std::max(LargeurMin, part);
            break;
        }
        reste -= triees[k];
    }
    for (int col = 0; col < reprises; ++col)
        largeurs[col] = std::min(largeurs[col], borne);
}

// Largeur d'un bloc de colonnes, ramenée à la place d'une page.
double LargeurBloc(const QList<int> &bloc, const QList<double> &largeurs, double place)
{
    double somme = 0;
    for (int col : bloc)
        somme += largeurs[col];
    return std::min(somme, place);
}

// Les blocs répartis en pages de `place` de large (à côté des reprises),
// de gauche à droite ; un bloc ne se partage jamais entre deux pages.
QList<QList<int>> Trancher(const QList<QList<int>> &blocs, const QList<double> &largeurs, double place)
{
    QList<QList<int>> tranches;
    QList<int> tranche;
    double x = 0;
    for (const QList<int> &bloc : blocs) {
        const double l = LargeurBloc(bloc, largeurs, place);
        if (!tranche.isEmpty() && x + l > place) {
            tranches.append(tranche);
            tranche.clear();
            x = 0;
        }
        tranche += bloc;
        x += l;
    }
    tranches.append(tranche);
    return tranches;
}

} // namespace

// ---------------------------------------------------------------- orientation

GeometriePage GeometrieOrientee(const GeometriePage &paysage, Orientation orientation)
{
    if (orientation == Orientation::Paysage)
        return paysage;
    GeometriePage g = paysage;
    std::swap(g.LargeurPapier, g.HauteurPapier);
    std::swap(g.MargeGauche, g.MargeHaut);
    std::swap(g.MargeDroite, g.MargeBas);
    std::swap(g.LargeurImpression, g.HauteurImpression);
    std::swap(g.DecalageX, g.DecalageY);
    std::swap(g.BordX, g.BordY);
    return g;
}

// ---------------------------------------------------------------- pagination

int PaginationTableauCroise::nbTranchesLignes() const
{
    return std::max(1, int(debutsLignes.size()));
}

int PaginationTableauCroise::nbPagesTableau() const
{
    return nbTranchesLignes() * int(std::max<qsizetype>(1, tranches.size()));
}

int PaginationTableauCroise::nbPagesLegende() const
{
    return int((legende.size() + lignesLegendeParPage - 1) / lignesLegendeParPage);
}

int PaginationTableauCroise::nbPages() const
{
    return nbPagesTableau() + nbPagesLegende();
}

int PaginationTableauCroise::trancheColonnes(int page) const
{
    return (page - 1) % int(std::max<qsizetype>(1, tranches.size()));
}

int PaginationTableauCroise::trancheLignes(int page) const
{
    return (page - 1) / int(std::max<qsizetype>(1, tranches.size()));
}

int PaginationTableauCroise::premiereLigne(int page) const
{
    return debutsLignes.value(trancheLignes(page), 1);
}

int PaginationTableauCroise::derniereLigne(int page) const
{
    const int tranche = trancheLignes(page);
    return tranche + 1 < debutsLignes.size() ? debutsLignes[tranche + 1] - 1 : nbLignes;
}

PaginationTableauCroise PaginerTableauCroise(const TableauCroise &t, const ParametresTableauCroise &p,
                                             Mesureur &m)
{
    PaginationTableauCroise pagination;
    const double W = p.geometrie.LargeurImpression;
    const double H = p.geometrie.HauteurImpression;
    const int colonnes = t.nbColonnes();
    pagination.nbLignes = std::max(0, t.nbLignes() - 1);

    // Largeurs : le plus long texte de chaque colonne, intitulé compris.
    Mesures mesures(m, p.police);
    pagination.largeurs.fill(0.0, colonnes);
    for (int l = 0; l < t.nbLignes(); ++l) {
        const bool gras = EnGrasLigne(t, l);
        const bool fusionnee = LigneFusionnee(t, l);
        for (int col = 0; col < colonnes; ++col) {
            if (fusionnee && col < NbReprises)
                continue;
            double &largeur = pagination.largeurs[col];
            largeur = std::max(largeur, mesures.largeur(t.cellule(l, col), gras));
        }
    }
    for (double &largeur : pagination.largeurs)
        largeur = std::max(LargeurMin, largeur + 2 * RetraitX);

    const int reprises = std::min(NbReprises, colonnes);
    for (int col = 0; col < reprises; ++col)
        pagination.colonnesReprises.append(col);
    const auto largeurReprises = [&pagination, reprises] {
        double somme = 0;
        for (int col = 0; col < reprises; ++col)
            somme += pagination.largeurs[col];
        return somme;
    };
    // Le libellé de la ligne des taux tient sur les colonnes reprises : la
    // colonne des noms s'élargit au besoin.
    if (reprises == NbReprises && LigneFusionnee(t, t.ligneTaux())) {
        const double libelle = mesures.largeur(t.cellule(t.ligneTaux(), 2), true) + 2 * RetraitX;
        pagination.largeurs[2] += std::max(0.0, libelle - largeurReprises());
    }
    // Les autres colonnes par blocs : chaque compétence seule, « NbMaît. » et
    // « Bilan » ensemble (le bilan ne se lit jamais loin de son nombre).
    QList<QList<int>> blocs;
    for (int col = reprises; col < colonnes; ++col) {
        if (col == t.colonneBilan() && !blocs.isEmpty() && blocs.constLast().constLast() == t.colonneNbMaitrise())
            blocs.last().append(col);
        else
            blocs.append(QList<int>{col});
    }
    // Les colonnes reprises à la largeur de leurs textes, tant que cela ne
    // coûte aucune page de plus qu'en leur laissant 45 % de la largeur ;
    // au-delà, leurs textes sont coupés.
    const double naturelle = largeurReprises();
    pagination.reprisesNaturelles = pagination.largeurs.mid(0, reprises);
    const double plancher = PartReprises * W;
    if (reprises > 0 && naturelle > plancher) {
        double plusLarge = LargeurMin;
        for (const QList<int> &bloc : blocs)
            plusLarge = std::max(plusLarge, LargeurBloc(bloc, pagination.largeurs, W));
        const auto nbTranches = [&](double largeur) {
            return Trancher(blocs, pagination.largeurs, std::max(LargeurMin, W - largeur)).size();
        };
        const qsizetype attendu = nbTranches(plancher);
        double bas = plancher;
        double haut = std::max(plancher, std::min(naturelle, W - plusLarge));
        if (nbTranches(haut) == attendu) {
            bas = haut;
        } else {
            for (int k = 0; k < 40 && haut - bas > 1; ++k) {
                const double milieu = (bas + haut) / 2;
                (nbTranches(milieu) == attendu ? bas : haut) = milieu;
            }
        }
        ReduireReprises(pagination.largeurs, reprises, bas);
    }
    // Tout autre bloc tient sur une page à côté des colonnes reprises.
    const double place = std::max(LargeurMin, W - largeurReprises());
    for (const QList<int> &bloc : blocs) {
        double somme = 0;
        for (int col : bloc)
            somme += pagination.largeurs[col];
        if (somme > place)
            for (int col : bloc)
                pagination.largeurs[col] *= place / somme;
    }
    pagination.tranches = Trancher(blocs, pagination.largeurs, place);

    // Lignes : sous le titre et les intitulés, au-dessus du pied de page.
    pagination.hauteurLigne = HauteurLigne(m, p.police);
    pagination.hautTableau = p.titre.isEmpty() ? 0.0 : m.hauteur(PoliceTitre(p.police)) + Ecart;
    const double pied = m.hauteur(p.police) + Ecart;
    const double dispo = H - pagination.hautTableau - pagination.hauteurLigne - pied;
    pagination.lignesParPage = std::max(1, int(std::floor(dispo / pagination.hauteurLigne)));
    for (int debut = 1; debut <= pagination.nbLignes; debut += pagination.lignesParPage)
        pagination.debutsLignes.append(debut);
    // Jamais une ligne seule sur la dernière page (la ligne des taux loin de
    // ses élèves) : la page d'avant en cède une.
    if (pagination.debutsLignes.size() > 1 && pagination.lignesParPage > 1
        && pagination.debutsLignes.constLast() == pagination.nbLignes)
        --pagination.debutsLignes.last();

    // La légende : l'intitulé de chaque colonne de compétence, puis son texte.
    const int k = std::min(t.nbCompetences(), int(p.competences.size()));
    for (int j = 0; j < k && t.nbLignes() > 0; ++j)
        pagination.largeurIntitules = std::max(pagination.largeurIntitules,
                                               mesures.largeur(t.cellule(0, 3 + j), true) + Ecart);
    pagination.largeurIntitules = std::min(pagination.largeurIntitules, 0.3 * W);
    const double placeTexte = W - pagination.largeurIntitules;
    for (int j = 0; j < k && t.nbLignes() > 0; ++j) {
        const QStringList lignes = Couper(mesures, p.competences[j], placeTexte);
        for (qsizetype n = 0; n < lignes.size(); ++n)
            pagination.legende.append({n == 0 ? t.cellule(0, 3 + j) : QString(), lignes[n]});
    }
    const double dispoLegende = H - pagination.hautTableau - m.hauteur(EnGras(p.police)) - Ecart - pied;
    pagination.lignesLegendeParPage = std::max(1, int(std::floor(dispoLegende / HauteurTexte(m, p.police))));
    return pagination;
}

// ---------------------------------------------------------------- pages

PageDessin PageTableauCroise(const TableauCroise &t, const ParametresTableauCroise &p,
                             const PaginationTableauCroise &pagination, int page, Mesureur &m)
{
    PageDessin dessin;
    dessin.largeur = p.geometrie.LargeurImpression;
    dessin.hauteur = p.geometrie.HauteurImpression;
    const double W = dessin.largeur;
    const double H = dessin.hauteur;
    Mesures mesures(m, p.police);

    if (!p.titre.isEmpty()) {
        const Police titre = PoliceTitre(p.police);
        Mesures mesuresTitre(m, titre);
        dessin.texte(0, 0, mesuresTitre.ajuste(p.titre, false, W), titre);
    }
    const QString numero = QStringLiteral("Page %1 / %2").arg(page).arg(pagination.nbPages());
    dessin.texte((W - mesures.largeur(numero, false)) / 2, H - m.hauteur(p.police), numero, p.police);

    if (page > pagination.nbPagesTableau()) {
        // Une page de la légende.
        double y = pagination.hautTableau;
        dessin.texte(0, y, TitreLegende, mesures.police(true));
        y += m.hauteur(mesures.police(true)) + Ecart;
        const qsizetype debut = qsizetype(page - pagination.nbPagesTableau() - 1) * pagination.lignesLegendeParPage;
        const qsizetype fin = std::min(pagination.legende.size(), debut + pagination.lignesLegendeParPage);
        for (qsizetype n = debut; n < fin; ++n) {
            const LigneLegende &ligne = pagination.legende[n];
            if (!ligne.intitule.isEmpty())
                dessin.texte(0, y, mesures.ajuste(ligne.intitule, true, pagination.largeurIntitules - Ecart),
                             mesures.police(true));
            dessin.texte(pagination.largeurIntitules, y, ligne.texte, p.police);
            y += HauteurTexte(m, p.police);
        }
        return dessin;
    }

    // Les colonnes de la page et leurs bords.
    QList<int> colonnes = pagination.colonnesReprises;
    if (!pagination.tranches.isEmpty())
        colonnes += pagination.tranches[pagination.trancheColonnes(page)];
    // Une page qui garde du blanc à droite le rend aux colonnes reprises
    // coupées (la dernière d'une suite de pages, souvent) : ses noms s'y lisent.
    QList<double> largeurs = pagination.largeurs;
    const int nbReprises = int(pagination.reprisesNaturelles.size());
    double occupe = 0;
    double reprisesIci = 0;
    double naturelles = 0;
    for (int col : colonnes)
        occupe += largeurs[col];
    for (int col = 0; col < nbReprises; ++col) {
        reprisesIci += largeurs[col];
        naturelles += pagination.reprisesNaturelles[col];
    }
    if (naturelles > reprisesIci && W > occupe) {
        for (int col = 0; col < nbReprises; ++col)
            largeurs[col] = pagination.reprisesNaturelles[col];
        ReduireReprises(largeurs, nbReprises, std::min(naturelles, reprisesIci + W - occupe));
    }
    QList<double> bords{0.0};
    for (int col : colonnes)
        bords.append(bords.constLast() + largeurs[col]);
    const double largeurTableau = bords.constLast();

    // Les lignes de la page, sous la ligne des intitulés.
    QList<int> lignes{0};
    for (int l = pagination.premiereLigne(page); l <= pagination.derniereLigne(page); ++l)
        lignes.append(l);
    const double h = pagination.hauteurLigne;
    const double haut = pagination.hautTableau;
    const int reprises = int(pagination.colonnesReprises.size());

    int rangFusionne = -1;
    for (int i = 0; i < lignes.size(); ++i) {
        const int l = lignes[i];
        const double y = haut + i * h + RetraitY;
        const bool gras = EnGrasLigne(t, l);
        int debut = 0;
        if (reprises == NbReprises && LigneFusionnee(t, l)) {
            rangFusionne = i;
            const QString libelle = mesures.ajuste(t.cellule(l, 2), true, bords[NbReprises] - 2 * RetraitX);
            dessin.texte(RetraitX, y, libelle, mesures.police(true));
            debut = NbReprises;
        }
        for (int j = debut; j < colonnes.size(); ++j) {
            const int col = colonnes[j];
            const QString &texte = t.cellule(l, col);
            if (texte.isEmpty())
                continue;
            const double place = bords[j + 1] - bords[j] - 2 * RetraitX;
            const QString ajuste = mesures.ajuste(texte, gras, place);
            const double largeur = mesures.largeur(ajuste, gras);
            double x = bords[j] + RetraitX;
            switch (AlignementCase(t, l, col)) {
            case Alignement::Gauche: break;
            case Alignement::Centre: x += (place - largeur) / 2; break;
            case Alignement::Droite: x += place - largeur; break;
            }
            dessin.texte(x, y, ajuste, mesures.police(gras));
        }
    }

    // Les traits : le cadre, une règle sous chaque ligne, une entre chaque
    // colonne (interrompue là où la ligne des taux réunit les colonnes reprises).
    const double bas = haut + lignes.size() * h;
    dessin.rectangle(0, haut, largeurTableau, bas - haut);
    for (int i = 1; i < lignes.size(); ++i)
        dessin.ligne(0, haut + i * h, largeurTableau, haut + i * h);
    for (int j = 1; j < colonnes.size(); ++j) {
        const double x = bords[j];
        if (rangFusionne >= 0 && j < NbReprises) {
            const double hautFusion = haut + rangFusionne * h;
            dessin.ligne(x, haut, x, hautFusion);
            if (hautFusion + h < bas)
                dessin.ligne(x, hautFusion + h, x, bas);
        } else {
            dessin.ligne(x, haut, x, bas);
        }
    }
    return dessin;
}

QList<PageDessin> PagesTableauCroise(const TableauCroise &t, const ParametresTableauCroise &p)
{
    Mesureur m;
    const PaginationTableauCroise pagination = PaginerTableauCroise(t, p, m);
    QList<PageDessin> pages;
    for (int page = 1; page <= pagination.nbPages(); ++page)
        pages.append(PageTableauCroise(t, p, pagination, page, m));
    return pages;
}
