#include "pages/listeclasse.h"

#include "model/compet.h"
#include "model/document.h"
#include "model/niveaux.h"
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

// --- Résultats par niveau (référentiel qui déclare des compétences par
// niveaux) : après le nom et le prénom, une colonne par compétence, qui
// montre le plus haut niveau validé (« — » : aucun), seize au plus par ligne ;
// puis les compétences positionnées et leur part.

constexpr double XNomNiveaux = 0.04;
constexpr double XPrenomNiveaux = 0.155;
constexpr double XDebutNiveaux = 0.27;
constexpr double XPositionnees = 0.895;
constexpr int NiveauxParLigne = 16;

int ColonnesParLigne(const Compet &c)
{
    return std::max(1, std::min(int(c.Chaines.size()), NiveauxParLigne));
}

// Lignes qu'occupe un élève : une, et une de plus par tranche de seize compétences.
int LignesParEleve(const Compet &c)
{
    if (!ParNiveaux(c))
        return 1;
    return (int(c.Chaines.size()) + NiveauxParLigne - 1) / NiveauxParLigne;
}

// Une ligne par niveaux : les champs fixes (sur la première ligne de l'élève
// seulement, `fixes` vide sinon), puis les colonnes de la tranche `tranche`.
void LigneNiveaux(PageDessin &page, Mesureur &m, const Compet &c, double y, double W, const QStringList &fixes,
                  const QStringList &colonnes, const QString &fin, const Police &police)
{
    const double debut = XDebutNiveaux * W;
    const double pas = (XPositionnees - XDebutNiveaux) * W / ColonnesParLigne(c);
    const std::array<double, 3> x = {Retrait, XNomNiveaux * W, XPrenomNiveaux * W};
    for (qsizetype k = 0; k < fixes.size() && k < qsizetype(x.size()); ++k) {
        const double suivant = size_t(k) + 1 < x.size() ? x[size_t(k) + 1] : debut;
        page.texte(x[size_t(k)], y, AjusterTexte(m, fixes[k], police, suivant - Blanc - x[size_t(k)]));
    }
    // Chaque niveau au milieu de sa colonne.
    for (qsizetype k = 0; k < colonnes.size(); ++k) {
        const TexteAjuste t = AjusterTexte(m, colonnes[k], police, pas - Blanc);
        page.texte(debut + k * pas + (pas - t.largeur) / 2.0, y, t);
    }
    if (!fin.isEmpty())
        page.texte(XPositionnees * W, y, AjusterTexte(m, fin, police, W - Retrait - XPositionnees * W));
}

// Les intitulés des colonnes par niveaux ; rend la position qui suit.
double EnTeteNiveaux(PageDessin *page, const Compet &c, Mesureur &m, double y, double W, const Police &texte,
                     const Police &legende)
{
    if (page)
        page->texte(Retrait, y,
                    AjusterTexte(m,
                                 QStringLiteral("Par compétence, le plus haut niveau validé (— : aucun niveau "
                                                "validé)."),
                                 legende, W - 2 * Retrait));
    y += m.hauteur(legende);
    const int parLigne = ColonnesParLigne(c);
    for (int ligne = 0; ligne < LignesParEleve(c); ++ligne) {
        QStringList codes;
        for (int k = ligne * parLigne; k < std::min(int(c.Chaines.size()), (ligne + 1) * parLigne); ++k)
            codes << c.Chaines[k].Code;
        if (page)
            LigneNiveaux(*page, m, c, y, W,
                         ligne == 0 ? QStringList{QStringLiteral("N°"), QStringLiteral("Nom"), QStringLiteral("Prénom")}
                                    : QStringList{},
                         codes, ligne == 0 ? QStringLiteral("Positionnées") : QString(), texte);
        y += m.hauteur(texte);
    }
    return y;
}

// Les lignes d'un élève, à partir de y.
void EleveParNiveaux(PageDessin &page, Mesureur &m, const Compet &c, const Eleve &e, int rang, double y, double W,
                     const Police &police)
{
    const int parLigne = ColonnesParLigne(c);
    for (int ligne = 0; ligne < LignesParEleve(c); ++ligne) {
        QStringList niveaux;
        for (int k = ligne * parLigne; k < std::min(int(c.Chaines.size()), (ligne + 1) * parLigne); ++k) {
            const int niveau = NiveauValide(c, e, k + 1);
            niveaux << (niveau > 0 ? QString::number(niveau) : QStringLiteral("—"));
        }
        QString bilan;
        if (ligne == 0)
            bilan = QString::number(NbPositionnees(c, e)) + u'/' + QString::number(c.Chaines.size()) + u' '
                + FormaterTaux(TauxPositionnees(c, e));
        LigneNiveaux(page, m, c, y + ligne * m.hauteur(police), W,
                     ligne == 0 ? QStringList{FormaterRang(rang), e.Nom, e.Prenom} : QStringList{}, niveaux, bilan,
                     police);
    }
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
    if (ParNiveaux(c))
        return EnTeteNiveaux(page, c, m, y, W, texte, PoliceDe(p, 10, false)) + Retrait;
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
    const double h = m.hauteur(PoliceDe(p, 10, true)) * LignesParEleve(c);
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
        if (ParNiveaux(c)) {
            EleveParNiveaux(dessin, m, c, e, r, y, W, texte);
            y += h * LignesParEleve(c);
            continue;
        }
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
