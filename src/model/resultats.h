#pragma once

#include <QByteArrayView>
#include <QString>

#include <iterator>
#include <vector>

// Les huit caractères de la date « jj/mm/aa » de rang `rang` parmi les
// 31 × 12 × 100 que code une colonne de résultats, écrits en `dest`.
template <class Car>
void EcrireDateCourte(quint32 rang, Car *dest)
{
    const quint32 annee = rang % 100, mois = (rang / 100) % 12 + 1, jour = rang / 1200 + 1;
    const char texte[8] = {char('0' + jour / 10), char('0' + jour % 10), '/', char('0' + mois / 10),
                           char('0' + mois % 10), '/', char('0' + annee / 10), char('0' + annee % 10)};
    for (int k = 0; k < 8; ++k)
        dest[k] = Car(texte[k]);
}

// Une colonne de résultats d'un élève (acquis, date d'acquisition ou
// maîtrise) : une valeur par compétence, numérotées à partir de 1.
//
// Un gros fichier en porte 2000 × 200 × 3 = 1,2 million, et ce sont presque
// toutes des valeurs vides, « Oui » ou une date « jj/mm/aa » : chacune de
// celles-là tient dans un code de quatre octets, sans chaîne à construire,
// copier ou détruire. Toute autre valeur (un fichier écrit par un tableur, une
// date longue) est gardée telle quelle à part. On lit une valeur par [j], on
// la change par poser(j, valeur).
class Resultats
{
public:
    Resultats() = default;
    explicit Resultats(int n) : codes_(size_t(n), Vide) {}

    const QString &operator[](int j) const
    {
        Q_ASSERT(j >= 1 && j <= taille());
        const quint32 code = codes_[size_t(j - 1)];
        return code & Autre ? autres_[code & ~Autre] : Connue(code);
    }
    bool estOui(int j) const
    {
        Q_ASSERT(j >= 1 && j <= taille());
        return codes_[size_t(j - 1)] == CodeOui;
    }
    // Une valeur gardée à part n'est jamais vide : le vide a son code.
    bool estVide(int j) const
    {
        Q_ASSERT(j >= 1 && j <= taille());
        return codes_[size_t(j - 1)] == Vide;
    }
    // Longueur de la valeur j, sans la construire.
    qsizetype longueur(int j) const
    {
        Q_ASSERT(j >= 1 && j <= taille());
        const quint32 code = codes_[size_t(j - 1)];
        return code & Autre ? autres_[code & ~Autre].size() : code == Vide ? 0 : code == CodeOui ? 3 : 8;
    }
    // Écrit en p les octets d'une valeur vide, « Oui » ou « jj/mm/aa » (les
    // mêmes dans tout encodage) et avance p ; faux, sans rien écrire, pour
    // une valeur gardée à part, que l'appelant encode.
    bool ecrireOctets(int j, char *&p) const
    {
        Q_ASSERT(j >= 1 && j <= taille());
        const quint32 code = codes_[size_t(j - 1)];
        if (code & Autre)
            return false;
        if (code == CodeOui) {
            *p++ = 'O';
            *p++ = 'u';
            *p++ = 'i';
        } else if (code != Vide) {
            EcrireDateCourte(code - PremiereDate, p);
            p += 8;
        }
        return true;
    }

    void poser(int j, const QString &valeur);
    void vider(int j) { poser(j, QString()); }
    // La valeur lue d'un fichier, telle que ses octets l'écrivent : vrai quand
    // elle est vide, « Oui » ou une date « jj/mm/aa » et qu'elle est posée ;
    // faux pour toute autre valeur, que l'appelant décode et pose.
    bool poserOctets(int j, QByteArrayView octets)
    {
        Q_ASSERT(j >= 1 && j <= taille());
        const qint64 code = CodeDe(octets.size(), [octets](qsizetype k) { return char16_t(uchar(octets[k])); });
        if (code < 0)
            return false;
        poserCode(j, quint32(code));
        return true;
    }

    int taille() const { return int(codes_.size()); }
    bool estVide() const { return codes_.empty(); }
    void redimensionner(int n);

    // Les valeurs, de la compétence 1 à taille().
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QString;
        using difference_type = std::ptrdiff_t;
        using pointer = const QString *;
        using reference = const QString &;

        const_iterator() = default;
        const_iterator(const Resultats *r, int j) : r_(r), j_(j) {}
        reference operator*() const { return (*r_)[j_]; }
        pointer operator->() const { return &(*r_)[j_]; }
        const_iterator &operator++()
        {
            ++j_;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator avant = *this;
            ++j_;
            return avant;
        }
        bool operator==(const const_iterator &autre) const { return j_ == autre.j_; }

    private:
        const Resultats *r_ = nullptr;
        int j_ = 1;
    };
    const_iterator begin() const { return const_iterator(this, 1); }
    const_iterator end() const { return const_iterator(this, taille() + 1); }

    // Égales quand elles portent les mêmes valeurs, aux mêmes places.
    bool operator==(const Resultats &autre) const;

private:
    static constexpr quint32 Vide = 0;
    static constexpr quint32 CodeOui = 1;
    static constexpr quint32 PremiereDate = 2;
    // Un code qui a ce bit désigne une valeur gardée à part (autres_).
    static constexpr quint32 Autre = 0x80000000u;

    // Le texte d'un code sans le bit Autre.
    static const QString &Connue(quint32 code);
    static int Chiffres(char16_t a, char16_t b)
    {
        if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
            return -1;
        return (a - u'0') * 10 + (b - u'0');
    }
    // Le code d'une valeur vide, « Oui » ou « jj/mm/aa » (31 × 12 × 100 dates),
    // -1 pour une autre ; `car(k)` donne son k-ième caractère.
    template <class Car>
    static qint64 CodeDe(qsizetype taille, Car car)
    {
        if (taille == 0)
            return Vide;
        if (taille == 3)
            return car(0) == u'O' && car(1) == u'u' && car(2) == u'i' ? qint64(CodeOui) : -1;
        if (taille != 8 || car(2) != u'/' || car(5) != u'/')
            return -1;
        const int jour = Chiffres(car(0), car(1));
        const int mois = Chiffres(car(3), car(4));
        const int annee = Chiffres(car(6), car(7));
        if (jour < 1 || jour > 31 || mois < 1 || mois > 12 || annee < 0)
            return -1;
        return PremiereDate + quint32(((jour - 1) * 12 + (mois - 1)) * 100 + annee);
    }
    // Pose un code connu à la place j, en libérant une valeur gardée à part.
    void poserCode(int j, quint32 code)
    {
        quint32 &place = codes_[size_t(j - 1)];
        if (place & Autre)
            autres_[place & ~Autre] = QString();
        place = code;
    }

    std::vector<quint32> codes_;
    std::vector<QString> autres_;
};
