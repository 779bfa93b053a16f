#include "pages/pagesaide.h"

#include <QPageLayout>

#include <algorithm>
#include <cmath>

namespace {

const Police PoliceAide{QStringLiteral("Arial"), 10, false, false};

// Les morceaux d'une ligne entre ses tabulations, chacun à sa position : une
// tabulation saute à l'arrêt suivant (tous les centimètres).
struct Morceau
{
    double x;
    QString texte;
};

QList<Morceau> Morceaux(const QString &ligne, Mesureur &m)
{
    QList<Morceau> morceaux;
    double x = 0.0;
    const QStringList parties = ligne.split(u'\t');
    for (qsizetype k = 0; k < parties.size(); ++k) {
        if (k > 0)
            x = (std::floor(x / TwipsParCm) + 1.0) * TwipsParCm;
        morceaux.append({x, parties[k]});
        x += m.largeur(parties[k], PoliceAide);
    }
    return morceaux;
}

double Largeur(const QString &ligne, Mesureur &m)
{
    const QList<Morceau> morceaux = Morceaux(ligne, m);
    return morceaux.constLast().x + m.largeur(morceaux.constLast().texte, PoliceAide);
}

// Une ligne trop large pour la zone, coupée au dernier caractère qui tient ;
// la suite d'une ligne de section reprend sous son retrait.
QStringList CouperAuBord(const QString &ligne, double largeurZone, Mesureur &m)
{
    QStringList lignes;
    const QString retrait = ligne.startsWith(u'\t') ? QStringLiteral("\t") : QString();
    QString reste = ligne;
    while (Largeur(reste, m) > largeurZone) {
        // Le plus long début qui tient (au moins un caractère après le retrait).
        qsizetype bas = retrait.size() + 1;
        qsizetype haut = reste.size() - 1;
        while (bas < haut) {
            const qsizetype milieu = (bas + haut + 1) / 2;
            if (Largeur(reste.left(milieu), m) <= largeurZone)
                bas = milieu;
            else
                haut = milieu - 1;
        }
        if (bas < reste.size() && reste.at(bas - 1).isHighSurrogate())
            --bas;
        if (bas <= retrait.size())
            break;
        lignes << reste.left(bas);
        reste = retrait + reste.mid(bas);
    }
    lignes << reste;
    return lignes;
}

} // namespace

QStringList CouperLignesAide(const QString &texte, const std::function<double(const QString &)> &largeur,
                             double largeurImprimable)
{
    const double limite = largeurImprimable - MargeFinLigneAide;
    QStringList lignes;
    QString ligne;
    // Ligne du texte commencée par une tabulation (ligne de section) : sa
    // suite reprend sous le retrait, comme à l'écran.
    bool enRetrait = false;
    bool debutDeLigne = true;
    // Vrai juste après une coupure : un saut de ligne qui suit aussitôt la
    // termine déjà, il ne doit pas laisser une ligne vide au milieu d'un paragraphe.
    bool vientDeCouper = false;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar car = texte.at(i);
        if (car == u'\r' || car == u'\n') {
            if (car == u'\r' && i + 1 < texte.size() && texte.at(i + 1) == u'\n')
                ++i;
            if (!vientDeCouper)
                lignes.append(ligne);
            ligne.clear();
            vientDeCouper = false;
            debutDeLigne = true;
            continue;
        }
        if (debutDeLigne)
            enRetrait = car == u'\t';
        debutDeLigne = false;
        vientDeCouper = false;
        // Un blanc arrivé près du bord s'imprime et termine la ligne.
        if (car == u' ' && largeur(ligne) >= limite) {
            lignes.append(ligne + car);
            ligne = enRetrait ? QStringLiteral("\t") : QString();
            vientDeCouper = true;
            continue;
        }
        ligne += car;
    }
    if (!ligne.isEmpty() && !vientDeCouper)
        lignes.append(ligne);
    return lignes;
}

GeometriePage GeometrieAide(const QPageLayout &mise)
{
    QPageLayout marquable = mise;
    marquable.setMode(QPageLayout::StandardMode);
    marquable.setMargins(marquable.minimumMargins());
    // En millimètres, comme le papier des autres pages.
    const QRectF papier = marquable.fullRect(QPageLayout::Millimeter);
    const QRectF zone = marquable.paintRect(QPageLayout::Millimeter);
    // Le plus large des bords non imprimables vaut pour tous : le papier a pu
    // tourner sans que ses bords le suivent.
    const double bord = std::max({zone.left() - papier.left(), zone.top() - papier.top(),
                                  papier.right() - zone.right(), papier.bottom() - zone.bottom(), 0.0})
                        * TwipsParMm;
    GeometriePage g;
    g.LargeurPapier = int(std::lround(papier.width() * TwipsParMm));
    g.HauteurPapier = int(std::lround(papier.height() * TwipsParMm));
    g.DecalageX = g.DecalageY = 0;
    g.BordX = g.BordY = std::max(BordSur, bord);
    const double marge = std::max(MargeAide, g.BordX + EpaisseurTrait);
    g.MargeGauche = g.MargeDroite = g.MargeHaut = g.MargeBas = marge;
    g.LargeurImpression = g.LargeurPapier - 2 * marge;
    g.HauteurImpression = g.HauteurPapier - 2 * marge;
    return g;
}

QList<PageDessin> PagesAide(const QString &texte, const GeometriePage &g, Mesureur &m)
{
    const double W = g.LargeurImpression;
    const double H = g.HauteurImpression;
    QStringList lignes{QStringLiteral("Aide Tessera"), QString()};
    for (const QString &ligne : CouperLignesAide(
             texte, [&m](const QString &l) { return Largeur(l, m); }, W))
        lignes += CouperAuBord(ligne, W, m);

    const double interligne = m.hauteur(PoliceAide);
    QList<PageDessin> pages;
    const auto nouvelle = [&] {
        PageDessin page;
        page.largeur = W;
        page.hauteur = H;
        pages.append(page);
    };
    nouvelle();
    double y = 0.0;
    for (const QString &ligne : lignes) {
        if (y > 0.0 && y + interligne > H) {
            nouvelle();
            y = 0.0;
        }
        for (const Morceau &morceau : Morceaux(ligne, m))
            if (!morceau.texte.isEmpty())
                pages.last().texte(morceau.x, y, morceau.texte, PoliceAide);
        y += interligne;
    }
    return pages;
}
