#include "model/resultats.h"

#include "model/compet.h"

namespace {

// Les dates « jj/mm/aa » : 31 jours, 12 mois, 100 années.
constexpr int NbDates = 31 * 12 * 100;

// Toutes les dates « jj/mm/aa », écrites une fois dans un tampon qui vit autant
// que le programme : leurs chaînes n'ont ni compteur ni libération.
const std::vector<QString> &Dates()
{
    static const std::vector<char16_t> tampon = [] {
        std::vector<char16_t> t(size_t(NbDates) * 8);
        for (int i = 0; i < NbDates; ++i)
            EcrireDateCourte(quint32(i), t.data() + size_t(i) * 8);
        return t;
    }();
    static const std::vector<QString> dates = [] {
        std::vector<QString> d;
        d.reserve(size_t(NbDates));
        for (int i = 0; i < NbDates; ++i)
            d.push_back(QString::fromRawData(reinterpret_cast<const QChar *>(tampon.data() + size_t(i) * 8), 8));
        return d;
    }();
    return dates;
}

} // namespace

const QString &Resultats::Connue(quint32 code)
{
    static const QString vide;
    if (code == Vide)
        return vide;
    if (code == CodeOui)
        return Oui;
    return Dates()[code - PremiereDate];
}

void Resultats::poser(int j, const QString &valeur)
{
    Q_ASSERT(j >= 1 && j <= taille());
    const qint64 connue = CodeDe(valeur.size(), [&valeur](qsizetype k) { return valeur[k].unicode(); });
    if (connue >= 0) {
        poserCode(j, quint32(connue));
        return;
    }
    quint32 &code = codes_[size_t(j - 1)];
    if (code & Autre) {
        autres_[code & ~Autre] = valeur;
        return;
    }
    // Les places libérées ne sont pas reprises une à une : quand il y en a
    // plus que de compétences, on ne garde que celles qui servent.
    if (autres_.size() >= codes_.size()) {
        std::vector<QString> gardees;
        for (quint32 &c : codes_)
            if (c & Autre) {
                const quint32 place = quint32(gardees.size());
                gardees.push_back(std::move(autres_[c & ~Autre]));
                c = Autre | place;
            }
        autres_ = std::move(gardees);
    }
    code = Autre | quint32(autres_.size());
    autres_.push_back(valeur);
}

void Resultats::redimensionner(int n)
{
    codes_.resize(size_t(n), Vide);
}

bool Resultats::operator==(const Resultats &autre) const
{
    if (codes_.size() != autre.codes_.size())
        return false;
    if (autres_.empty() && autre.autres_.empty())
        return codes_ == autre.codes_;
    // Une valeur connue a toujours son code : une valeur gardée à part n'égale
    // jamais une valeur codée.
    for (size_t k = 0; k < codes_.size(); ++k) {
        const quint32 a = codes_[k];
        const quint32 b = autre.codes_[k];
        if ((a & Autre) && (b & Autre)) {
            if (autres_[a & ~Autre] != autre.autres_[b & ~Autre])
                return false;
        } else if (a != b) {
            return false;
        }
    }
    return true;
}
