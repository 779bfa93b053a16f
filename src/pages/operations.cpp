/*
 * Builds Qt fonts sized so that one pixel is one twip, and measures text through Mesureur.
 * Mesureur keeps one QFontMetricsF per distinct font key, and reuses the last one directly when
 * the same font is asked for again. The width, height, ascent and box methods all go through that
 * cache. Elider and AjusterTexte rely on those widths: AjusterTexte first shrinks the font, then
 * hands whatever still overflows to Elider.
 */
#include "pages/operations.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

// Les polices se mesurent en twips : 20 par point.
constexpr double TwipsParPointPolice = 20.0;

} // namespace

QFont Police::font() const
{
    QFont f;
    // Arial, ou Liberation Sans qui en a les mesures.
    if (famille.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0)
        f.setFamilies({famille, QStringLiteral("Liberation Sans")});
    else
        f.setFamilies({famille.isEmpty() ? QStringLiteral("Arial") : famille, QStringLiteral("Liberation Sans")});
    // Pixel size is points × 20: a 10 pt font gets 200 pixels, which are twips. It is clamped to 1
    // so a zero or negative size still yields a usable font.
    f.setPixelSize(std::max(1, int(std::lround(taille * TwipsParPointPolice))));
    f.setBold(gras);
    f.setItalic(italique);
    // Mêmes chasses à toutes les échelles : l'écran montre la page du papier.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

QStringList PageDessin::textes() const
{
    QStringList liste;
    for (const Operation &o : operations)
        if (o.genre == Operation::Texte)
            liste << o.texte;
    return liste;
}

Mesureur::Mesureur() = default;
Mesureur::~Mesureur() = default;

const QFontMetricsF &Mesureur::mesures(const Police &police)
{
    // Consecutive measures in one font skip building the key; the pointer refers to metrics owned
    // by a shared_ptr held in cache_.
    if (dernieres_ && police == dernierePolice_)
        return *dernieres_;
    // The key joins family, size to ten significant digits, and g/n and i/d flags; Arial 10 bold
    // upright gives "Arial|10|gd".
    const QString cle = police.famille + u'|' + QString::number(police.taille, 'g', 10) + u'|'
                        + QChar(police.gras ? u'g' : u'n') + QChar(police.italique ? u'i' : u'd');
    auto &m = cache_[cle];
    if (!m)
        m = std::make_shared<QFontMetricsF>(police.font());
    dernierePolice_ = police;
    dernieres_ = m.get();
    return *m;
}

double Mesureur::largeur(const QString &texte, const Police &police)
{
    return mesures(police).horizontalAdvance(texte);
}

double Mesureur::hauteur(const Police &police)
{
    return mesures(police).height();
}

double Mesureur::ascendante(const Police &police)
{
    return mesures(police).ascent();
}

QRectF Mesureur::boite(const Operation &o)
{
    const double demi = EpaisseurTrait / 2.0;
    switch (o.genre) {
    case Operation::Texte:
        return QRectF(o.x, o.y, largeur(o.texte, o.police), hauteur(o.police));
    case Operation::Ligne:
        // Normalized because l or h may be negative, then widened by half the 10-twip stroke, 5
        // twips, on every side.
        return QRectF(QPointF(o.x, o.y), QPointF(o.x + o.l, o.y + o.h)).normalized().adjusted(-demi, -demi, demi, demi);
    case Operation::Rectangle:
    case Operation::Case:
        return QRectF(o.x, o.y, o.l, o.h).normalized().adjusted(-demi, -demi, demi, demi);
    case Operation::Image:
        return QRectF(o.x, o.y, o.l, o.h);
    }
    return {};
}

QString Elider(Mesureur &m, const QString &texte, const Police &police, double place)
{
    if (m.largeur(texte, police) <= place)
        return texte;
    const QString points = QStringLiteral("…");
    // debut(n) backs off one character rather than split a surrogate pair, and drops trailing
    // blanks before the ellipsis.
    const auto debut = [&texte](qsizetype n) {
        // Jamais la moitié d'un caractère hors du plan de base.
        if (n > 0 && n < texte.size() && texte.at(n - 1).isHighSurrogate())
            --n;
        QString d = texte.left(n);
        while (!d.isEmpty() && d.back().isSpace())
            d.chop(1);
        return d;
    };
    // Binary search for the longest prefix that still fits with "…". The top starts at size − 1
    // because the whole text is already known not to fit. The midpoint rounds up so that setting
    // bas = milieu always makes progress.
    qsizetype bas = 0;
    qsizetype haut = texte.size() - 1;
    while (bas < haut) {
        const qsizetype milieu = (bas + haut + 1) / 2;
        if (m.largeur(debut(milieu) + points, police) <= place)
            bas = milieu;
        else
            haut = milieu - 1;
    }
    const QString d = debut(bas);
    if (d.isEmpty())
        return m.largeur(points, police) <= place ? points : QString();
    return d + points;
}

TexteAjuste AjusterTexte(Mesureur &m, const QString &texte, const Police &police, double place, double rapportMin)
{
    TexteAjuste t{texte, police, m.largeur(texte, police), 0};
    if (t.largeur <= place || texte.isEmpty())
        return t;
    // Les chasses suivent la taille (sans hinting) : la taille qui tient se
    // calcule, puis se vérifie, au vingtième de point près.
    const double tailleMin = police.taille * rapportMin;
    // Proportional estimate: a 10 pt text 3000 twips wide in a place of 2400 gives 8 pt, floored
    // to a twentieth of a point. It is then raised to the minimum if needed, 7.5 pt at ratio 0.75.
    double taille = std::floor(police.taille * std::max(0.0, place) / t.largeur * TwipsParPointPolice) / TwipsParPointPolice;
    Police petite = police;
    petite.taille = std::max(taille, tailleMin);
    // The estimate is checked by measuring; while still too wide, the size steps down by 1/20 pt,
    // never below the minimum.
    while (petite.taille > tailleMin && m.largeur(texte, petite) > place)
        petite.taille = std::max(tailleMin, petite.taille - 1.0 / TwipsParPointPolice);
    t.police = petite;
    // At the minimum size the text may still overflow, so Elider cuts it. A text that now fits
    // comes back whole.
    t.texte = Elider(m, texte, petite, place);
    t.largeur = m.largeur(t.texte, petite);
    // The smaller font has a smaller ascent; adding the difference to y keeps both baselines on
    // the same line.
    t.decalage = m.ascendante(police) - m.ascendante(petite);
    return t;
}
