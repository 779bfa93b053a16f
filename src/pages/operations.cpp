#include "operations.h"

#include <QFontMetricsF>

#include <cmath>

QFont Police::font() const
{
    QFont f;
    // Arial, ou Liberation Sans qui en a les mesures.
    if (famille.compare(QStringLiteral("Arial"), Qt::CaseInsensitive) == 0)
        f.setFamilies({famille, QStringLiteral("Liberation Sans")});
    else
        f.setFamilies({famille.isEmpty() ? QStringLiteral("Arial") : famille, QStringLiteral("Liberation Sans")});
    f.setPixelSize(std::max(1, int(std::lround(taille * 20.0))));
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
    if (dernieres_ && police == dernierePolice_)
        return *dernieres_;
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
