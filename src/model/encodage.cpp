#include "encodage.h"

#include <array>
#include <cstring>

namespace {

// Windows-1252 : 0x80..0x9F ; les positions non définies gardent leur point de code
// (comme le fait Windows), pour qu'un octet lu puis réécrit ne change pas.
constexpr std::array<char16_t, 32> Cp1252Haut = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool EstAscii(QByteArrayView octets)
{
    const char *p = octets.data();
    qsizetype n = octets.size();
    while (n >= 8) {
        quint64 mot;
        std::memcpy(&mot, p, 8);
        if (mot & 0x8080808080808080ULL)
            return false;
        p += 8;
        n -= 8;
    }
    for (; n > 0; --n, ++p)
        if (static_cast<unsigned char>(*p) & 0x80)
            return false;
    return true;
}

bool EstUtf8Valide(QByteArrayView octets)
{
    const auto *p = reinterpret_cast<const unsigned char *>(octets.data());
    const auto *fin = p + octets.size();
    while (p < fin) {
        // Saut rapide des suites ASCII.
        while (fin - p >= 8) {
            quint64 mot;
            std::memcpy(&mot, p, 8);
            if (mot & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p >= fin)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int suite;
        char32_t minimum;
        char32_t code;
        if ((c & 0xE0) == 0xC0) {
            suite = 1;
            minimum = 0x80;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            suite = 2;
            minimum = 0x800;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            suite = 3;
            minimum = 0x10000;
            code = c & 0x07;
        } else {
            return false;
        }
        if (fin - p <= suite)
            return false;
        for (int k = 1; k <= suite; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[k] & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += suite + 1;
    }
    return true;
}

} // namespace

qsizetype LongueurBom(QByteArrayView octets)
{
    return octets.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

Encodage DetecterEncodage(QByteArrayView octets)
{
    if (LongueurBom(octets) > 0)
        return Encodage::Utf8;
    return EstUtf8Valide(octets) ? Encodage::Utf8 : Encodage::Windows1252;
}

Encodage EncodageFichierDuProgramme(QByteArrayView octets)
{
    return LongueurBom(octets) > 0 ? Encodage::Utf8 : Encodage::Windows1252;
}

std::optional<QString> DecoderUtf16(QByteArrayView octets)
{
    const bool petitBoutiste = octets.startsWith("\xFF\xFE");
    if (!petitBoutiste && !octets.startsWith("\xFE\xFF"))
        return std::nullopt;
    QString texte;
    texte.reserve((octets.size() - 2) / 2);
    for (qsizetype k = 2; k + 1 < octets.size(); k += 2) {
        const auto a = static_cast<unsigned char>(octets[k]);
        const auto b = static_cast<unsigned char>(octets[k + 1]);
        texte.append(QChar(char16_t(petitBoutiste ? (b << 8 | a) : (a << 8 | b))));
    }
    return texte;
}

QString DecoderTexte(QByteArrayView octets, Encodage encodage)
{
    if (octets.isEmpty())
        return QString();
    if (EstAscii(octets))
        return QString::fromLatin1(octets);
    if (encodage == Encodage::Utf8)
        return QString::fromUtf8(octets);
    QString texte(octets.size(), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(texte.data());
    for (char c : octets) {
        const auto u = static_cast<unsigned char>(c);
        *d++ = (u >= 0x80 && u < 0xA0) ? Cp1252Haut[u - 0x80] : char16_t(u);
    }
    return texte;
}

QString DecoderTexte(QByteArrayView octets)
{
    const Encodage encodage = DetecterEncodage(octets);
    return DecoderTexte(octets.sliced(LongueurBom(octets)), encodage);
}

void EncoderDans(char *dest, QStringView texte, bool *perte)
{
    for (QChar qc : texte) {
        const char16_t u = qc.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *dest++ = static_cast<char>(u);
            continue;
        }
        char octet = '?';
        bool trouve = false;
        for (int k = 0; k < 32; ++k) {
            if (Cp1252Haut[size_t(k)] == u) {
                octet = static_cast<char>(0x80 + k);
                trouve = true;
                break;
            }
        }
        if (!trouve && perte)
            *perte = true;
        *dest++ = octet;
    }
}

void AjouterEncode(QByteArray &dest, QStringView texte, bool *perte)
{
    const qsizetype debut = dest.size();
    dest.resize(debut + texte.size());
    EncoderDans(dest.data() + debut, texte, perte);
}

QByteArray EncoderTexte(QStringView texte, bool *perte)
{
    QByteArray octets;
    octets.reserve(texte.size());
    AjouterEncode(octets, texte, perte);
    return octets;
}
