#include "pages/livret.h"

#include "model/compet.h"
#include "model/niveaux.h"
#include "model/validation.h"
#include "pages/geometrie.h"
#include "pages/listeclasse.h"

#include <algorithm>
#include <array>
#include <set>

namespace {

constexpr double Retrait = 25.0;
// Le libellé commence à cette distance du numéro ; les cases ont ce côté (× f).
constexpr double EcartLibelle = 150.0;
constexpr double CoteCase = 100.0;
// Largeur au-delà de laquelle un libellé est coupé, en fraction de la largeur.
constexpr double FractionLibelle = 0.43;
// Blanc gardé entre la fin d'un libellé et la case « Elève ».
constexpr double EcartCase = 60.0;
// Le facteur d'ajustement ne grossit pas la liste au-delà de ce rapport.
constexpr double FacteurMax = 1.5;
// Blanc gardé entre un champ et le suivant sur la même ligne (1 mm), et entre
// les titres serrés des colonnes de cases.
constexpr double Blanc = 57.0;
constexpr double BlancSerre = 20.0;
// Les titres des colonnes de cases rapetissent jusqu'à cette part de leur taille.
constexpr double RapportTitresCases = 0.6;
// Les deux règles entre les colonnes ; un texte de la première colonne
// s'arrête avant elles.
constexpr double XRegle = 0.49;
constexpr double XRegle2 = 0.492;

struct ColonneLivret
{
    double domaine;
    double numero;  // fraction de la largeur (0 : le retrait)
    double eleve;  // cases
    double maitrise;
    double titreEleve;  // titres des colonnes de cases
    double titreMaitrise;
};

constexpr std::array<ColonneLivret, 2> ColonnesLivret = {{
    {0.2, 0.0, 0.45, 0.47, 0.435, 0.467},
    {0.7, 0.5, 0.95, 0.97, 0.935, 0.967},
}};

// Par niveaux : le niveau validé commence ici (fraction de la largeur), dans
// chaque colonne ; le libellé s'arrête avant lui.
constexpr std::array<double, 2> XNiveau = {0.415, 0.915};

bool EstCoupure(QChar c)
{
    return c == u' ' || c == u'-';
}

} // namespace

QStringList CouperLibelle(const QString &texte, double largeurMax,
                          const std::function<double(const QString &)> &largeur)
{
    if (largeur(texte) <= largeurMax)
        return {texte};
    QStringList morceaux;
    QString reste = texte;
    qsizetype i = reste.size() - 1;
    while (true) {
        bool trouve = false;
        for (i = std::min(i, reste.size() - 1); i >= 1; --i) {
            // Le caractère de coupure d'abord : on ne mesure que les candidats.
            if (EstCoupure(reste.at(i - 1)) && largeur(reste.left(i)) <= largeurMax) {
                trouve = true;
                break;
            }
        }
        if (!trouve)
            break;
        morceaux << reste.left(i);
        reste = reste.mid(i);
        --i;
        if (reste.isEmpty() || reste == QStringLiteral(" ") || largeur(reste) <= largeurMax)
            break;
    }
    if (!reste.isEmpty())
        morceaux << reste;
    return morceaux;
}

double MiseEnPageLivret::LargeurLibelle(double largeurZone, double x, int colonne)
{
    const double caseEleve = ColonnesLivret[colonne == 0 ? 0 : 1].eleve * largeurZone;
    return std::max(0.0, std::min(FractionLibelle * largeurZone, caseEleve - EcartCase - x));
}

MiseEnPageLivret::MiseEnPageLivret(const Compet &c, const ParametresLivret &p, Mesureur &mesureur)
    : p_(p), m_(mesureur), parNiveaux_(ParNiveaux(c))
{
    const Police titre{p_.police, 12, true, false};
    const Police texte{p_.police, 10, true, false};
    const Police entetes{p_.police, 9, true, false};
    // Hauteurs seules : l'en-tête a la même taille pour tous les élèves.
    double y = 10 + m_.hauteur(titre) + Retrait;
    const double h10 = m_.hauteur(texte);
    y += 2 * h10;
    // Les signatures au-dessus du pied de page (le bas de la zone, ou plus
    // haut quand le pied a dû remonter dans la zone sûre).
    pied_ = PlacerPied(p_.geometrie, m_.hauteur(policeDuPied()));
    hautSignatures_ = pied_.basContenu - 4 * m_.hauteur(texte);
    y += 0.4 * h10 + 2 * h10;
    y += m_.hauteur(entetes);  // une ligne plus bas
    y += m_.hauteur(entetes);
    hautListe_ = y;

    // Le facteur qui fait tenir la plus longue colonne entre le haut de la
    // liste et les signatures, recompté à chaque taille : une taille plus
    // grande coupe davantage de libellés.
    const double place = hautSignatures_ - hautListe_;
    const auto besoin = [&](double f) { return (composer(c, f, false) + 1) * hauteurLigne(f); };
    double f = 1.0;
    for (int k = 0; k < 100 && besoin(f) < place && f * 1.05 <= FacteurMax; ++k)
        f *= 1.05;
    for (int k = 0; k < 200 && besoin(f) > place; ++k)
        f *= 0.95;
    facteur_ = f;
    composer(c, f, true);
}

int MiseEnPageLivret::composer(const Compet &c, double f, bool dessiner)
{
    const double W = p_.geometrie.LargeurImpression;
    const Police normale{p_.police, 9 * f, false, false};
    const Police grasse{p_.police, 9 * f, true, false};
    const double h = hauteurLigne(f);
    const double cote = CoteCase * f;
    if (dessiner) {
        operations_.clear();
        cases_.clear();
        niveaux_.clear();
    }
    const auto ajouter = [&](Operation o) {
        if (dessiner)
            operations_.append(std::move(o));
    };

    std::array<int, 2> lignes = {0, 0};
    std::array<double, 2> bas = {hautListe_, hautListe_};
    int colonne = 0;
    double y = hautListe_;
    int k = 0;
    QString domainePrecedent;  // l'entrée 0 : vide, la première compétence ouvre un domaine
    const auto X = [W](double fraction) { return fraction == 0.0 ? Retrait : fraction * W; };
    // Les libellés d'une colonne s'alignent après le plus large des numéros.
    double numeroMax = 0;
    // Par niveaux, une compétence montre le code de sa chaîne.
    const auto numeroAffiche = [&](int j) -> QString {
        const int chaine = parNiveaux_ ? ChaineDe(c, j) : 0;
        return chaine ? c.Chaines[chaine - 1].Code : c.NumCompet[j];
    };
    for (int j = 1; j <= c.NbCompet && j <= c.NumCompet.taille(); ++j) {
        const QString n = numeroAffiche(j);
        if (!n.startsWith(u'-'))
            numeroMax = std::max(numeroMax, m_.largeur(n.startsWith(u'g') ? n.mid(1) : n, grasse));
    }
    for (int k = 0; k < 2; ++k)
        xLibelle_[k] = X(ColonnesLivret[size_t(k)].numero) + numeroMax + EcartLibelle;
    const auto ecrire = [&](double x, const QString &t, const Police &police) {
        ajouter(Operation{Operation::Texte, x, y, 0, 0, t, police, false});
    };
    // Un texte qui ne tiendrait pas dans sa place (mot sans coupure, domaine
    // très long) rapetisse, puis s'abrège.
    const auto ecrireDans = [&](double x, const QString &t, const Police &police, double place) {
        if (!dessiner)
            return;
        const TexteAjuste a = AjusterTexte(m_, t, police, place);
        ajouter(Operation{Operation::Texte, x, y + a.decalage, 0, 0, a.texte, a.police, false});
    };
    // Fin de la place d'un texte de la colonne : les règles, ou le bord droit.
    const auto finColonne = [W](int col) { return col == 0 ? XRegle * W - Blanc : W - Retrait; };
    const auto ligneSuivante = [&] {
        y += h;
        ++lignes[size_t(colonne)];
    };
    // Le niveau validé : de XNiveau à la fin de la colonne, dans la police
    // où tient le plus large des textes possibles (« niveau 8 », « — »).
    const auto placeNiveau = [&](int col) { return finColonne(col) - XNiveau[size_t(col)] * W; };
    std::array<Police, 2> policeNiveau = {normale, normale};
    std::array<double, 2> decalageNiveau = {0, 0};
    int niveauxMax = 0;
    for (const ChaineNiveaux &ch : c.Chaines)
        niveauxMax = std::max(niveauxMax, int(ch.Niveaux.size()));
    for (int col = 0; col < 2 && parNiveaux_; ++col)
        for (int n = 0; n <= niveauxMax; ++n) {
            const TexteAjuste a = AjusterTexte(m_, TexteNiveau(n), normale, placeNiveau(col));
            if (a.police.taille < policeNiveau[size_t(col)].taille) {
                policeNiveau[size_t(col)] = a.police;
                decalageNiveau[size_t(col)] = a.decalage;
            }
        }
    std::set<int> chainesVues;

    for (int r = 1; r <= c.NbLignesLivret && r <= c.LigneLivret.taille(); ++r) {
        const QString &ligne = c.LigneLivret[r];
        const ColonneLivret &col = ColonnesLivret[size_t(colonne)];
        if (ligne == QStringLiteral("Col2")) {
            bas[size_t(colonne)] = y;
            colonne = 1;
            y = hautListe_;
            continue;
        }
        if (ligne.left(11) == QStringLiteral("Commentaire")) {
            const double largeur = LargeurLibelle(W, X(col.numero), colonne);
            const auto morceaux
                = CouperLibelle(ligne.mid(11), largeur, [&](const QString &t) { return m_.largeur(t, grasse); });
            for (const QString &morceau : morceaux) {
                ecrireDans(X(col.numero), morceau, grasse, largeur);
                ligneSuivante();
            }
            continue;
        }
        if (ligne == QStringLiteral("Saut")) {
            ligneSuivante();
            continue;
        }
        ++k;
        // Par niveaux, une compétence n'a qu'une ligne, à la place de son premier niveau.
        const int chaine = parNiveaux_ ? ChaineDe(c, k) : 0;
        if (chaine != 0 && !chainesVues.insert(chaine).second)
            continue;
        const bool connue = k <= c.NumCompet.taille() && k <= c.TexteCompet.taille() && k <= c.DomaineCompet.taille();
        const QString numero = connue ? numeroAffiche(k) : QString();
        const QString domaine = connue ? c.DomaineCompet[k] : QString();
        const QString libelle = chaine ? c.Chaines[chaine - 1].Titre : connue ? c.TexteCompet[k] : ligne;
        const bool numerotee = !numero.startsWith(u'-');
        if (numerotee && domaine != domainePrecedent) {
            ecrireDans(X(col.domaine), domaine, grasse, finColonne(colonne) - X(col.domaine));
            ligneSuivante();
        }
        domainePrecedent = domaine;

        bool gras = false;
        QString texteNumero;
        if (!numerotee) {
            gras = numero.startsWith(QStringLiteral("-g"));
        } else if (numero.startsWith(u'g')) {
            texteNumero = numero.mid(1);
            gras = true;
        } else {
            texteNumero = numero;
        }
        const Police &police = gras ? grasse : normale;
        if (!texteNumero.isEmpty())
            ecrire(X(col.numero), texteNumero, police);
        const double xTexte = xLibelle_[size_t(colonne)];
        const double largeur = chaine ? std::max(0.0, XNiveau[size_t(colonne)] * W - EcartLibelle - xTexte)
                                      : LargeurLibelle(W, xTexte, colonne);
        const auto morceaux = CouperLibelle(libelle, largeur, [&](const QString &t) { return m_.largeur(t, police); });
        for (qsizetype n = 0; n < morceaux.size(); ++n) {
            ecrireDans(xTexte, morceaux[n], police, largeur);
            if (n + 1 < morceaux.size())
                ligneSuivante();
        }
        // Le niveau validé, sur la dernière ligne du libellé.
        if (chaine) {
            if (dessiner) {
                niveaux_.append({operations_.size(), chaine});
                ajouter(Operation{Operation::Texte, XNiveau[size_t(colonne)] * W, y + decalageNiveau[size_t(colonne)], 0,
                                  0, QString(), policeNiveau[size_t(colonne)], false});
            }
            ligneSuivante();
            continue;
        }
        // Les cases, sur la dernière ligne du libellé.
        const bool avecCases = colonne == 0 || (numerotee && !(libelle.isEmpty() && r == c.NbLignesLivret));
        if (avecCases && dessiner) {
            const double yCase = y + (h - cote) / 2.0;
            cases_.append({operations_.size(), k, false});
            operations_.append(Operation{Operation::Case, col.eleve * W, yCase, cote, cote, {}, {}, false});
            cases_.append({operations_.size(), k, true});
            operations_.append(Operation{Operation::Case, col.maitrise * W, yCase, cote, cote, {}, {}, false});
        }
        ligneSuivante();
    }
    bas[size_t(colonne)] = y;
    if (dessiner) {
        // Deux règles entre les colonnes, jusqu'au bas de chacune.
        for (double b : bas)
            if (b > hautListe_) {
                ajouter(Operation{Operation::Ligne, XRegle * W, hautListe_, 0, b - hautListe_, {}, {}, false});
                ajouter(Operation{Operation::Ligne, XRegle2 * W, hautListe_, 0, b - hautListe_, {}, {}, false});
            }
    }
    return std::max(lignes[0], lignes[1]);
}

double MiseEnPageLivret::hauteurLigne(double f) const
{
    return std::max(m_.hauteur(Police{p_.police, 9 * f, false, false}), m_.hauteur(Police{p_.police, 9 * f, true, false}));
}

Police MiseEnPageLivret::policeDuPied() const
{
    return Police{p_.police, 10, false, false};
}

void MiseEnPageLivret::ligneDeChamps(PageDessin &page, double y, const QList<Champ> &champs, const Police &police) const
{
    const double W = p_.geometrie.LargeurImpression;
    for (qsizetype k = 0; k < champs.size(); ++k) {
        const double x = champs[k].x == 0.0 ? Retrait : champs[k].x * W;
        const double fin = k + 1 < champs.size() ? champs[k + 1].x * W - Blanc : W - Retrait;
        page.texte(x, y, AjusterTexte(m_, champs[k].texte, police, fin - x));
    }
}

void MiseEnPageLivret::enTete(PageDessin &page, const Compet &c, const Eleve &e) const
{
    const double W = p_.geometrie.LargeurImpression;
    const Police titre{p_.police, 12, true, false};
    const Police texte{p_.police, 10, true, false};
    const Police entetes{p_.police, 9, true, false};
    const double h10 = m_.hauteur(texte);

    double y = 10;
    const TexteAjuste t
        = AjusterTexte(m_, QStringLiteral("Livret de Compétences : ") + c.TitreProgramme, titre, W - 2 * Retrait);
    page.texte((W - t.largeur) / 2.0, y, t);
    y += m_.hauteur(titre);
    page.ligne(0, y, W, y);
    y += Retrait;

    LignesEtablissement(page, m_, c, y, W, texte, QStringLiteral("Date de saisie : "));
    y += 2 * h10;
    page.ligne(0, y, W, y);

    y += 0.4 * h10;
    ligneDeChamps(page, y,
                  {{0.0, QStringLiteral("Classe : ") + e.Classe},
                   {0.25, QStringLiteral("Nom de l'élève : ") + e.Nom},
                   {0.5, QStringLiteral("Prénom : ") + e.Prenom},
                   {0.8, QStringLiteral("Date de Naissance : ") + e.DateNaissance}},
                  texte);
    y += h10;
    if (parNiveaux_)
        ligneDeChamps(page, y,
                      {{0.0, QStringLiteral("Compétences positionnées : ") + QString::number(NbPositionnees(c, e))},
                       {0.25, QStringLiteral("Compétences attendues : ") + QString::number(c.Chaines.size())},
                       {0.8, QStringLiteral("Bilan positionné : ") + FormaterTaux(TauxPositionnees(c, e))}},
                      texte);
    else
        ligneDeChamps(page, y,
                      {{0.0, QStringLiteral("Compétences maîtrisées : ") + QString::number(e.NbMaitrise)},
                       {0.25, QStringLiteral("Compétences attendues : ") + QString::number(c.NbCompetNum)},
                       {0.8, QStringLiteral("Bilan maîtrisé : ") + FormaterTaux(e.TauxMaitrise)}},
                      texte);
    y += h10;

    y += m_.hauteur(entetes);
    for (size_t k = 0; k < ColonnesLivret.size(); ++k) {
        const ColonneLivret &col = ColonnesLivret[k];
        const double x0 = col.numero == 0.0 ? Retrait : col.numero * W;
        // Les titres des cases sont serrés : « Maît. » de la première colonne
        // s'arrête à la règle, celui de la seconde au bord de la zone. Ces
        // deux mots courts rapetissent plus loin plutôt que de s'abréger.
        const double fin = k == 0 ? XRegle * W - EpaisseurTrait / 2 : W;
        if (parNiveaux_) {
            // Une seule colonne de résultats : le niveau validé.
            page.texte(x0, y, AjusterTexte(m_, QStringLiteral("Compétences par domaine :"), entetes,
                                           XNiveau[k] * W - Blanc - x0));
            page.texte(XNiveau[k] * W, y,
                       AjusterTexte(m_, QStringLiteral("Niveau validé"), entetes, fin - XNiveau[k] * W,
                                    RapportTitresCases));
            continue;
        }
        page.texte(x0, y, AjusterTexte(m_, QStringLiteral("Compétences par domaine :"), entetes,
                                       col.titreEleve * W - Blanc - x0));
        page.texte(col.titreEleve * W, y,
                   AjusterTexte(m_, QStringLiteral("Elève"), entetes,
                                (col.titreMaitrise - col.titreEleve) * W - BlancSerre, RapportTitresCases));
        page.texte(col.titreMaitrise * W, y, AjusterTexte(m_, QStringLiteral("Maît."), entetes,
                                                          fin - col.titreMaitrise * W, RapportTitresCases));
    }
}

PageDessin MiseEnPageLivret::page(const Compet &c, int eleve, const QList<Logo> &logos) const
{
    PageDessin dessin;
    const double W = p_.geometrie.LargeurImpression;
    dessin.largeur = W;
    dessin.hauteur = p_.geometrie.HauteurImpression;
    const Eleve &e = c.Eleves[eleve];
    dessin.operations.reserve(operations_.size() + 40);
    enTete(dessin, c, e);

    // Les compétences, cases barrées selon l'élève.
    const qsizetype debut = dessin.operations.size();
    dessin.operations.append(operations_);
    for (const CaseLivret &cl : cases_) {
        const Resultats &valeurs = cl.maitrise ? e.Maitrise : e.Acquis;
        dessin.operations[debut + cl.operation].cochee
            = cl.competence <= valeurs.taille() && EstOui(valeurs[cl.competence]);
    }
    for (const NiveauLivret &n : niveaux_)
        dessin.operations[debut + n.operation].texte = TexteNiveau(NiveauValide(c, e, n.chaine));

    // Les signatures.
    const Police texte{p_.police, 10, true, false};
    const double hNom = m_.hauteur(texte);
    dessin.ligne(0, hautSignatures_, W, hautSignatures_);
    const auto ouPoints = [](const QString &v) { return v.isEmpty() ? PointsSignature : v; };
    const QString date = c.DatePrincipal.isEmpty() ? p_.aujourdhui.toString(QStringLiteral("dd/MM/yyyy"))
                                                   : c.DatePrincipal;
    const std::array<QString, 3> gauche = {QStringLiteral("Professeur : ") + ouPoints(c.NomProf),
                                           QStringLiteral("Discipline : ") + ouPoints(c.DisciplineProf),
                                           QStringLiteral("Signature : ")};
    const std::array<QString, 3> droite = {QStringLiteral("Principal : ") + ouPoints(c.NomPrincipal),
                                           QStringLiteral("Date : ") + date, QStringLiteral("Signature : ")};
    double y = hautSignatures_ + 0.4 * hNom;
    for (size_t n = 0; n < 3; ++n) {
        ligneDeChamps(dessin, y, {{0.0, gauche[n]}, {0.75, droite[n]}}, texte);
        y += hNom;
    }

    // Pied de page, sous la zone d'impression (ou remonté dans la zone sûre).
    // Les pages d'une classe se numérotent dans la classe, comme la boîte
    // « Imprimer » les compte.
    const TexteAjuste t = AjusterTexte(m_, QStringLiteral("Livret - Page ") + QString::number(RangDansLaClasse(c, eleve)),
                                       policeDuPied(), W);
    dessin.texte((W - t.largeur) / 2.0, pied_.y, t);

    // Les logos par-dessus tout, jamais hors de la zone sûre du papier.
    for (const Logo &logo : logos)
        if (!logo.chemin.isEmpty() && !logo.rect.isEmpty()) {
            const QRectF r = LogoDansLaZone(logo.rect, p_.geometrie);
            dessin.image(r.x(), r.y(), r.width(), r.height(), logo.chemin);
        }
    return dessin;
}

QRectF LogoDansLaZone(const QRectF &rect, const GeometriePage &g)
{
    const QRectF zone = g.zoneSure();
    QRectF r = rect.normalized();
    // Trop grand : réduit, proportions gardées ; puis ramené dans la zone.
    const double reduction = std::min({1.0, zone.width() / std::max(r.width(), 1e-9),
                                       zone.height() / std::max(r.height(), 1e-9)});
    r.setSize(r.size() * reduction);
    r.moveTo(std::clamp(r.x(), zone.left(), zone.right() - r.width()),
             std::clamp(r.y(), zone.top(), zone.bottom() - r.height()));
    return r;
}
