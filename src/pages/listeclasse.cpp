#include "listeclasse.h"

#include "compet.h"
#include "document.h"

#include <QLocale>

#include <algorithm>

namespace {

// Décalage des textes depuis le bord gauche de la zone, et entre une règle
// et le texte qui la suit, en twips.
constexpr double Retrait = 25.0;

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

Police PoliceDe(const ParametresListe &p, double taille, bool gras)
{
    return Police{p.police, taille, gras, false};
}

// L'en-tête de la page ; rend la position de la première ligne d'élève.
double EnTete(PageDessin *page, const Compet &c, const ParametresListe &p, Mesureur &m)
{
    const double W = p.geometrie.LargeurImpression;
    const double H = p.geometrie.HauteurImpression;
    const Police titre = PoliceDe(p, 12, true);
    const Police texte = PoliceDe(p, 10, true);
    const double h10 = m.hauteur(texte);
    if (page)
        page->rectangle(0, 0, W, H);

    double y = 10;
    const QString t = QStringLiteral("Livret de Compétences : ") + c.TitreProgramme + QStringLiteral(" - Classe : ")
                      + p.classe;
    if (page)
        page->texte((W - m.largeur(t, titre)) / 2.0, y, t, titre);
    y += m.hauteur(titre);
    if (page)
        page->ligne(0, y, W, y);
    y += Retrait;

    if (page) {
        page->texte(Retrait, y, QStringLiteral("Etablissement : ") + c.College, texte);
        page->texte(0.3 * W, y, QStringLiteral("Ville : ") + c.Ville, texte);
        const QString annee = QStringLiteral("Année Scolaire : ") + c.AnneeScolaire;
        page->texte(W - m.largeur(annee, texte) - Retrait, y, annee, texte);
    }
    y += h10;
    if (page) {
        page->texte(Retrait, y, QStringLiteral("Code : ") + c.Code, texte);
        const QString saisie = QStringLiteral(" Date de saisie : ") + c.DateSaisie;
        page->texte(W - m.largeur(saisie, texte) - Retrait, y, saisie, texte);
    }
    y += h10;
    if (page)
        page->ligne(0, y, W, y);
    y += Retrait;
    if (page)
        for (const Colonne &col : Colonnes)
            page->texte(X(col.xTitre, W), y, QString::fromUtf16(col.titre), texte);
    y += h10 + Retrait;
    return y;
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
    // Une page est pleine quand la ligne suivante passerait le bas de la zone.
    const double h = m.hauteur(PoliceDe(p, 10, true));
    const double haut = EnTete(nullptr, c, p, m);
    int rangs = 0;
    double y = haut;
    do {
        ++rangs;
        y += h;
    } while (y + h <= p.geometrie.HauteurImpression && rangs < 100000);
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
    double y = EnTete(&dessin, c, p, m);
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
        for (size_t k = 0; k < Colonnes.size(); ++k)
            dessin.texte(X(Colonnes[k].xValeur, W), y, valeurs[k], texte);
        y += h;
    }
    const Police pied = PoliceDe(p, 10, false);
    const QString t = QStringLiteral("Liste ") + p.classe + QStringLiteral(" - Page ") + QString::number(page);
    dessin.texte((W - m.largeur(t, pied)) / 2.0, dessin.hauteur + 0.2 * m.hauteur(pied), t, pied);
    return dessin;
}

QString FormaterTaux(double taux)
{
    return QLocale().toString(taux * 100.0, 'f', 2) + u'%';
}

QString FormaterRang(int rang)
{
    return QStringLiteral("%1").arg(rang, 2, 10, QLatin1Char('0'));
}
