#include "dates.h"

#include <QRegularExpression>

namespace {

int AnneeComplete(int annee, qsizetype chiffres)
{
    if (chiffres > 2)
        return annee;
    return annee < 30 ? 2000 + annee : 1900 + annee;
}

} // namespace

std::optional<QDate> LireDate(const QString &texte)
{
    static const QRegularExpression motif(
        QStringLiteral(R"(^\s*(\d{1,2})\s*[/.\- ]\s*(\d{1,2})\s*[/.\- ]\s*(\d{2}|\d{4})\s*$)"));
    const auto m = motif.match(texte);
    if (!m.hasMatch())
        return std::nullopt;
    const int annee = AnneeComplete(m.captured(3).toInt(), m.capturedLength(3));
    const QDate date(annee, m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString FormaterDate(const QString &texte)
{
    const auto date = LireDate(texte);
    return date ? date->toString(QStringLiteral("dd/MM/yyyy")) : texte;
}

QString DateDuJour(QDate jour)
{
    return jour.toString(QStringLiteral("dd/MM/yyyy"));
}

QString DateDuJourCourte(QDate jour)
{
    return jour.toString(QStringLiteral("dd/MM/yy"));
}

QString AnneeScolaire::texte() const
{
    return QStringLiteral("%1/%2").arg(debut).arg(fin);
}

QString AnneeScolaire::premierJour() const
{
    return QStringLiteral("01/09/%1").arg(debut);
}

QString AnneeScolaire::dernierJour() const
{
    return QStringLiteral("31/08/%1").arg(fin);
}

std::optional<AnneeScolaire> AnneeScolaireDe(const QString &dateSaisie)
{
    const auto date = LireDate(dateSaisie);
    if (!date)
        return std::nullopt;
    const int a = date->year();
    if (*date < QDate(a, 8, 31))
        return AnneeScolaire{a - 1, a};
    return AnneeScolaire{a, a + 1};
}

QString FormaterAnneeScolaire(const QString &texte)
{
    static const QRegularExpression motif(
        QStringLiteral(R"(^\s*(\d{4})\s*(?:[/\- ]\s*(\d{2}|\d{4}))?\s*$)"));
    const auto m = motif.match(texte);
    if (!m.hasMatch())
        return texte;
    const int debut = m.captured(1).toInt();
    int fin = debut + 1;
    if (m.capturedLength(2) == 4)
        fin = m.captured(2).toInt();
    else if (m.capturedLength(2) == 2)
        fin = (debut / 100) * 100 + m.captured(2).toInt() + (m.captured(2).toInt() < debut % 100 ? 100 : 0);
    return AnneeScolaire{debut, fin}.texte();
}
