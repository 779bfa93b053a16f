#include "pages/listeclasse.h"

#include "model/compet.h"
#include "model/document.h"
#include "pages/geometrie.h"

#include <QLocale>

#include <algorithm>
#include <array>

namespace {

// Décalage des textes depuis le bord gauche de la zone, et entre une règle
// et le texte qui la suit, en twips.
constexpr double Retrait = 25.0;
// Blanc gardé entre un champ et le suivant sur la même ligne (1 mm).
constexpr double Blanc = 57.0;
// Les textes poussés contre le bord droit (année scolaire, date de saisie)
// ne prennent jamais plus de cette part de la largeur.
constexpr double PartDroite = 0.35;

// Une ligne d'en-tête : un champ à gauche (x donné) et un autre poussé contre
// le bord droit ; chacun tient dans sa place, le droit d'abord.
void LigneADroite(PageDessin &page, Mesureur &m, double y, double W, double xGauche, const QString &gauche,
                  const QString &droite, const Police &police)
{
    const TexteAjuste d = AjusterTexte(m, droite, police, PartDroite * W);
    const double xDroite = W - d.largeur - Retrait;
    page.texte(xDroite, y, d);
    page.texte(xGauche, y, AjusterTexte(m, gauche, police, xDroite - Blanc - xGauche));
}

struct Colonne
{
    const char16_t *titre;
    double xTitre;  // fraction de la largeur (0 : le retrait)
    double xValeur;
};

constexpr std::array<Colonne, 7> Colonnes = {{
    {u"N°", 0.0, 0.0},
    {u"Nom", 0.05, 0.05},
    {u"Prénom", 0.25, 0.25},
    {u"Date Naissance", 0.43, 0.45},
    {u"Maît. / Total", 0.61, 0.63},
    {u"Bilan élève", 0.71, 0.73},
    {u"Bilan maîtrisé", 0.81, 0.83},
}};

double X(double fraction, double largeur)
{
    return fraction == 0.0 ? Retrait : fraction * largeur;
}

// La place d'un champ de la colonne k : jusqu'au champ suivant, ou jusqu'au
// retrait du bord droit pour le dernier.
double Place(size_t k, bool titre, double largeur)
{
    const auto x = [&](size_t j) { return X(titre ? Colonnes[j].xTitre : Colonnes[j].xValeur, largeur); };
    const double fin = k + 1 < Colonnes.size() ? x(k + 1) - Blanc : largeur - Retrait;
    return fin - x(k);
}

Police PoliceDe(const ParametresListe &p, double taille, bool gras)
{
    return Police{p.police, taille, gras, false};
}

// L'en-tête de la page, cadre compris (jusqu'à `bas`) ; rend la position de
// la première ligne d'élève.
double EnTete(PageDessin *page, const Compet &c, const ParametresListe &p, Mesureur &m, double bas)
{
    const double W = p.geometrie.LargeurImpression;
    const Police titre = PoliceDe(p, 12, true);
    const Police texte = PoliceDe(p, 10, true);
    const double h10 = m.hauteur(texte);
    if (page)
        page->rectangle(0, 0, W, bas);

    double y = 10;
    if (page) {
        const TexteAjuste t = AjusterTexte(m, QStringLiteral("Livret de Compétences : ") + c.TitreProgramme
                                                  + QStringLiteral(" - Classe : ") + p.classe,
                                           titre, W - 2 * Retrait);
        page->texte((W - t.largeur) / 2.0, y, t);
    }
    y += m.hauteur(titre);
    if (page)
        page->ligne(0, y, W, y);
    y += Retrait;

    if (page)
        LignesEtablissement(*page, m, c, y, W, texte, QStringLiteral(" Date de saisie : "));
    y += 2 * h10;
    if (page)
        page->ligne(0, y, W, y);
    y += Retrait;
    if (page)
        for (size_t k = 0; k < Colonnes.size(); ++k)
            page->texte(X(Colonnes[k].xTitre, W), y,
                        AjusterTexte(m, QString::fromUtf16(Colonnes[k].titre), texte, Place(k, true, W)));
    y += h10 + Retrait;
    return y;
}

Police PoliceDuPied(const ParametresListe &p)
{
    return PoliceDe(p, 10, false);
}

} // namespace

int PaginationListe::debut(int page) const
{
    return (page - 1) * rangsParPage + 1;
}

int PaginationListe::fin(int page) const
{
    return std::min(int(eleves.size()), page * rangsParPage);
}

PaginationListe PaginerListe(const Compet &c, const ParametresListe &p, Mesureur &m)
{
    PaginationListe pagination;
    for (int i = 1; i <= c.NbEleves; ++i)
        if (c.Eleves[i].Classe == p.classe)
            pagination.eleves.append(i);
    // Une page est pleine quand la ligne suivante passerait le bas du
    // contenu (la zone, ou le haut du pied de page quand il a dû remonter).
    const double h = m.hauteur(PoliceDe(p, 10, true));
    const double bas = PlacerPied(p.geometrie, m.hauteur(PoliceDuPied(p))).basContenu;
    const double haut = EnTete(nullptr, c, p, m, bas);
    int rangs = 0;
    double y = haut;
    do {
        ++rangs;
        y += h;
    } while (y + h <= bas && rangs < 100000);
    pagination.rangsParPage = rangs;
    const int n = int(pagination.eleves.size());
    pagination.nbPages = std::max(1, (n + rangs - 1) / rangs);
    return pagination;
}

PageDessin PageListe(const Compet &c, const ParametresListe &p, const PaginationListe &pagination, int page,
                     Mesureur &m)
{
    PageDessin dessin;
    dessin.largeur = p.geometrie.LargeurImpression;
    dessin.hauteur = p.geometrie.HauteurImpression;
    const double W = dessin.largeur;
    const Police texte = PoliceDe(p, 10, true);
    const double h = m.hauteur(texte);
    const Police pied = PoliceDuPied(p);
    const PlacePied place = PlacerPied(p.geometrie, m.hauteur(pied));
    double y = EnTete(&dessin, c, p, m, place.basContenu);
    for (int r = pagination.debut(page); r <= pagination.fin(page); ++r) {
        const Eleve &e = c.Eleves[pagination.eleves[r - 1]];
        const std::array<QString, 7> valeurs = {
            FormaterRang(r),
            e.Nom,
            e.Prenom,
            e.DateNaissance,
            QString::number(e.NbMaitrise) + u'/' + QString::number(c.NbCompetNum),
            FormaterTaux(e.TauxAcquis),
            FormaterTaux(e.TauxMaitrise),
        };
        // Chaque valeur tient dans sa colonne : un nom très long rapetisse,
        // puis s'abrège, sans jamais mordre sur le prénom.
        for (size_t k = 0; k < Colonnes.size(); ++k)
            dessin.texte(X(Colonnes[k].xValeur, W), y, AjusterTexte(m, valeurs[k], texte, Place(k, false, W)));
        y += h;
    }
    const TexteAjuste t = AjusterTexte(
        m, QStringLiteral("Liste ") + p.classe + QStringLiteral(" - Page ") + QString::number(page), pied, W);
    dessin.texte((W - t.largeur) / 2.0, place.y, t);
    return dessin;
}

void LignesEtablissement(PageDessin &page, Mesureur &m, const Compet &c, double y, double largeur,
                         const Police &police, const QString &libelleSaisie)
{
    const double W = largeur;
    // L'établissement s'arrête avant la ville, la ville avant l'année.
    page.texte(Retrait, y,
               AjusterTexte(m, QStringLiteral("Etablissement : ") + c.College, police, 0.3 * W - Blanc - Retrait));
    LigneADroite(page, m, y, W, 0.3 * W, QStringLiteral("Ville : ") + c.Ville,
                 QStringLiteral("Année Scolaire : ") + c.AnneeScolaire, police);
    LigneADroite(page, m, y + m.hauteur(police), W, Retrait, QStringLiteral("Code : ") + c.Code,
                 libelleSaisie + c.DateSaisie, police);
}

QString FormaterTaux(double taux)
{
    // Un taux lu d'ailleurs que des comptes du référentiel ne s'imprime
    // jamais hors de 0 à 100 %.
    if (!(taux > 0.0))
        taux = 0.0;
    return QLocale().toString(std::min(taux, 1.0) * 100.0, 'f', 2) + u'%';
}

QString FormaterRang(int rang)
{
    return QStringLiteral("%1").arg(rang, 2, 10, QLatin1Char('0'));
}
