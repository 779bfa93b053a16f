#include "impressionaide.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace {

// Les lignes de section commencent par une tabulation : arrêts tous les centimètres.
constexpr double PasTabulation = TwipsParCm;
// Marges de la page imprimée, en millimètres.
constexpr double MargePage = 15.0;

// Mesure et trace une ligne en sautant aux arrêts de tabulation, en pixels de la sortie.
class Traceur
{
public:
    Traceur(const QFontMetricsF &mesures, double pas) : mesures_(mesures), pas_(pas) {}

    double largeur(const QString &ligne) const { return parcourir(ligne, nullptr, 0.0); }
    void tracer(QPainter &p, const QString &ligne, double y) const { parcourir(ligne, &p, y); }

private:
    double parcourir(const QString &ligne, QPainter *p, double y) const
    {
        double x = 0.0;
        const QStringList morceaux = ligne.split(u'\t');
        for (qsizetype k = 0; k < morceaux.size(); ++k) {
            if (k > 0)
                x = (std::floor(x / pas_) + 1.0) * pas_;
            if (p && !morceaux[k].isEmpty())
                p->drawText(QPointF(x, y + mesures_.ascent()), morceaux[k]);
            x += mesures_.horizontalAdvance(morceaux[k]);
        }
        return x;
    }

    const QFontMetricsF &mesures_;
    double pas_;
};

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

bool ImprimerAide(QPagedPaintDevice &sortie, const QString &texte)
{
    sortie.setPageOrientation(QPageLayout::Landscape);
    sortie.setPageMargins(QMarginsF(MargePage, MargePage, MargePage, MargePage), QPageLayout::Millimeter);

    QPainter p;
    if (!p.begin(&sortie))
        return false;
    QFont police(QStringLiteral("Arial"));
    // Arial, ou Liberation Sans qui en a les mêmes mesures.
    police.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    police.setPointSizeF(10.0);
    p.setFont(police);
    const QFontMetricsF mesures(p.font(), &sortie);
    const double pixelsParTwip = sortie.logicalDpiX() / TwipsParPouce;
    const Traceur traceur(mesures, PasTabulation * pixelsParTwip);

    QStringList lignes{QStringLiteral("Aide Tessera"), QString()};
    lignes += CouperLignesAide(
        texte, [&traceur, pixelsParTwip](const QString &ligne) { return traceur.largeur(ligne) / pixelsParTwip; },
        sortie.width() / pixelsParTwip);

    const double interligne = mesures.lineSpacing();
    double y = 0.0;
    for (const QString &ligne : lignes) {
        if (y > 0.0 && y + interligne > sortie.height()) {
            if (!sortie.newPage()) {
                p.end();
                return false;
            }
            y = 0.0;
        }
        traceur.tracer(p, ligne, y);
        y += interligne;
    }
    if (!p.end())
        return false;
    if (const auto *imprimante = dynamic_cast<const QPrinter *>(&sortie))
        return imprimante->printerState() != QPrinter::Error;
    return true;
}
