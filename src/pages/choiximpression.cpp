/*
 * Turns what is typed in the print dialog's copies and page-range fields into stored values.
 * ChangerChamp runs on each edit and stores a value only when it is accepted; QuitterChamp runs
 * when the field loses focus and resets a refused value to a default. Both parse the text with
 * ValeurTexte, check its range with Accepte against the current page bounds in EtatImpression,
 * then write it with Poser.
 */
#include "pages/choiximpression.h"

#include <cmath>
#include <limits>

namespace {

// Capping at the qint32 maximum lets Poser cast the value to int without overflow.
constexpr qint64 Borne = std::numeric_limits<qint32>::max();

bool Accepte(const EtatImpression &e, ChampImpression champ, qint64 v, bool enQuittant)
{
    switch (champ) {
    case ChampImpression::Copies:
        return v > 0 && v < 100;
    case ChampImpression::PageDebut:
        // While typing, the start may not pass the current end; on leaving, it is only checked
        // against NbPages, so it can then exceed PageFin.
        return v >= 1 && v <= (enQuittant ? e.NbPages : e.PageFin);
    case ChampImpression::PageFin:
        return v >= e.PageDebut && v <= e.NbPages;
    }
    return false;
}

void Poser(EtatImpression &e, ChampImpression champ, int v)
{
    switch (champ) {
    case ChampImpression::Copies: e.NbCopies = v; break;
    case ChampImpression::PageDebut: e.PageDebut = v; break;
    case ChampImpression::PageFin: e.PageFin = v; break;
    }
}

} // namespace

qint64 ValeurTexte(const QString &texte)
{
    qsizetype i = 0;
    while (i < texte.size() && texte.at(i).isSpace())
        ++i;
    bool negatif = false;
    if (i < texte.size() && (texte.at(i) == u'-' || texte.at(i) == u'+')) {
        negatif = texte.at(i) == u'-';
        ++i;
    }
    // Chiffres saturés : au-delà de la borne, la valeur reste à la borne.
    double valeur = 0;
    bool chiffre = false;
    for (; i < texte.size() && texte.at(i).isDigit() && texte.at(i).unicode() < 128; ++i) {
        chiffre = true;
        // Saturation example: "99999999999" stops growing at 2147483647 instead of overflowing.
        valeur = std::min(valeur * 10 + (texte.at(i).unicode() - u'0'), double(Borne));
    }
    // Either decimal mark is read, so "2,6" and "2.6" both give 2.6, which rounds to 3.
    if (i < texte.size() && (texte.at(i) == u'.' || texte.at(i) == u',')) {
        double echelle = 0.1;
        for (++i; i < texte.size() && texte.at(i).isDigit() && texte.at(i).unicode() < 128; ++i) {
            chiffre = true;
            valeur += (texte.at(i).unicode() - u'0') * echelle;
            echelle /= 10;
        }
    }
    if (!chiffre)
        return 0;
    // llround rounds halves away from zero: "2.5" gives 3 and "-0.4" gives 0.
    const qint64 arrondi = std::min<qint64>(std::llround(valeur), Borne);
    return negatif ? -arrondi : arrondi;
}

bool ChangerChamp(EtatImpression &e, ChampImpression champ, const QString &texte)
{
    const qint64 v = ValeurTexte(texte);
    if (!Accepte(e, champ, v, false))
        return false;
    Poser(e, champ, int(v));
    return true;
}

QString QuitterChamp(EtatImpression &e, ChampImpression champ, const QString &texte)
{
    const qint64 v = ValeurTexte(texte);
    if (Accepte(e, champ, v, true)) {
        Poser(e, champ, int(v));
        return texte;
    }
    switch (champ) {
    case ChampImpression::Copies:
        e.NbCopies = 1;
        return QStringLiteral("1");
    case ChampImpression::PageDebut:
        e.PageDebut = 1;
        return QStringLiteral("1");
    case ChampImpression::PageFin:
        // A refused end page falls back to the last page; with NbPages at 12, the field shows
        // "12".
        e.PageFin = e.NbPages;
        return QString::number(e.NbPages);
    }
    return texte;
}
