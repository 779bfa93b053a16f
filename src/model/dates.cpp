#include "model/dates.h"

#include <QRegularExpression>

namespace {

// Lecture d'un texte caractère par caractère, sans jamais revenir en arrière :
// le temps reste proportionnel à la longueur du texte, quel qu'il soit.
class Lecteur
{
public:
    explicit Lecteur(const QString &texte) : t_(texte) {}

    bool fini() const { return i_ >= t_.size(); }

    void sauterBlancs()
    {
        while (!fini() && t_[i_].isSpace())
            ++i_;
    }

    // Des chiffres de 0 à 9 (les autres chiffres d'Unicode ne comptent pas) ;
    // rend leur nombre et leur valeur, au plus `maximum` chiffres lus.
    int chiffres(int &valeur, int maximum)
    {
        int n = 0;
        valeur = 0;
        while (!fini() && n <= maximum && t_[i_] >= u'0' && t_[i_] <= u'9') {
            valeur = valeur * 10 + (t_[i_].unicode() - u'0');
            ++n;
            ++i_;
        }
        return n;
    }

    enum Separation { Aucune, Espace, Signe };

    // Entre deux nombres : des blancs et un seul séparateur pris dans
    // `separateurs`, ou au moins une espace (l'espace sépare à elle seule).
    Separation separateur(QStringView separateurs)
    {
        bool espace = false;
        bool signe = false;
        while (!fini()) {
            const QChar ch = t_[i_];
            if (ch.isSpace()) {
                espace = espace || ch == u' ';
            } else if (!signe && separateurs.contains(ch)) {
                signe = true;
            } else {
                break;
            }
            ++i_;
        }
        return signe ? Signe : espace ? Espace : Aucune;
    }

private:
    const QString &t_;
    qsizetype i_ = 0;
};

int AnneeComplete(int annee, int chiffres)
{
    if (chiffres > 2)
        return annee;
    return annee < 30 ? 2000 + annee : 1900 + annee;
}

} // namespace

std::optional<QDate> LireDate(const QString &texte)
{
    Lecteur l(texte);
    int jour = 0, mois = 0, annee = 0;
    l.sauterBlancs();
    const int nj = l.chiffres(jour, 2);
    if (nj < 1 || nj > 2 || l.separateur(u"/.-") == Lecteur::Aucune)
        return std::nullopt;
    const int nm = l.chiffres(mois, 2);
    if (nm < 1 || nm > 2 || l.separateur(u"/.-") == Lecteur::Aucune)
        return std::nullopt;
    const int na = l.chiffres(annee, 4);
    if (na != 2 && na != 4)
        return std::nullopt;
    l.sauterBlancs();
    if (!l.fini())
        return std::nullopt;
    const QDate date(AnneeComplete(annee, na), mois, jour);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> LireDateTableur(const QString &texte)
{
    // Motifs sans retour en arrière possible : chiffres et séparateurs fixes.
    static const QRegularExpression heure(QStringLiteral("[T ]\\d{1,2}:\\d{2}(:\\d{2}(\\.\\d{1,6})?)?\\s*$"));
    static const QRegularExpression iso(QStringLiteral("^\\s*(\\d{4})([-/.])(\\d{1,2})\\2(\\d{1,2})\\s*$"));
    QString date = texte;
    if (const auto h = heure.match(date); h.hasMatch())
        date.truncate(h.capturedStart());
    if (const auto m = iso.match(date); m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
        return d.isValid() ? std::optional(d) : std::nullopt;
    }
    return LireDate(date);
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

std::optional<AnneeScolaire> LireAnneeScolaire(const QString &texte)
{
    Lecteur l(texte);
    int debut = 0;
    l.sauterBlancs();
    if (l.chiffres(debut, 4) != 4)
        return std::nullopt;
    const AnneeScolaire annee{debut, debut + 1};
    if (annee.fin > 9999)
        return std::nullopt;
    const auto separation = l.separateur(u"/-");
    if (l.fini())
        return separation == Lecteur::Signe ? std::nullopt : std::optional(annee);
    if (separation == Lecteur::Aucune)
        return std::nullopt;
    int fin = 0;
    const int n = l.chiffres(fin, 4);
    l.sauterBlancs();
    if (!l.fini())
        return std::nullopt;
    // La fin s'écrit en entier ou par ses deux derniers chiffres ; elle suit
    // toujours le début d'un an.
    if ((n == 4 && fin == annee.fin) || (n == 2 && fin == annee.fin % 100))
        return annee;
    return std::nullopt;
}

QString FormaterAnneeScolaire(const QString &texte)
{
    const auto annee = LireAnneeScolaire(texte);
    return annee ? annee->texte() : texte;
}
