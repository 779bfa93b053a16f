/*
 * Converts between bytes and QString for the encodings the program handles: Windows-1252, DOS page
 * 850, ISO-8859-15, UTF-8, and UTF-16 with a mark. Detection picks UTF-8 when the UTF-8 mark is
 * present or the bytes are valid UTF-8, and Windows-1252 otherwise; the program's own files count
 * as Windows-1252 unless they carry the mark. DecodeurProgressif decodes a stream chunk by chunk,
 * keeping incomplete trailing bytes in reste_ for the next chunk. DecoderSelonNom falls back to
 * Windows-1252 when text named as UTF-8 proves malformed. Encoding goes only to Windows-1252:
 * EncoderDans writes one byte per UTF-16 unit with « ? » for anything else, while VersWindows1252
 * first substitutes the nearest plain letters.
 */
#include "model/encodage.h"

#include <QHash>

#include <algorithm>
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

// Page de code 850 (DOS, Europe de l'Ouest) : 0x80..0xFF.
constexpr std::array<char16_t, 128> Cp850Haut = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Tests 8 bytes at a time. memcpy into a 64-bit word avoids unaligned reads, and the mask holds
// the high bit of each byte, so any byte of 0x80 or more makes it non-zero. The remaining bytes
// are checked one by one, and an empty view counts as ASCII.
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

// Strict UTF-8 check: it rejects stray continuation bytes, leads from 0xF8, truncated sequences,
// overlong forms, surrogates and code points above 0x10FFFF. An empty view is valid.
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
            // Reached for 0x80..0xBF (a continuation byte with no lead) and for 0xF8..0xFF.
            return false;
        }
        // A sequence needs suite + 1 bytes: a 0xE2 lead with only one byte after it leaves fin - p
        // = 2, which is not more than 2, so the text is refused.
        if (fin - p <= suite)
            return false;
        for (int k = 1; k <= suite; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[k] & 0x3F);
        }
        // Rejects overlong forms (C0 80 decodes to 0, below the minimum of 0x80), code points
        // beyond Unicode, and UTF-16 surrogates.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += suite + 1;
    }
    return true;
}

} // namespace

// Only the UTF-8 mark is counted; UTF-16 marks are handled by DecoderUtf16.
qsizetype LongueurBom(QByteArrayView octets)
{
    return octets.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

Encodage DetecterEncodage(QByteArrayView octets)
{
    if (LongueurBom(octets) > 0)
        return Encodage::Utf8;
    // Pure ASCII passes the UTF-8 test and is reported as UTF-8; either choice decodes it the same
    // way.
    return EstUtf8Valide(octets) ? Encodage::Utf8 : Encodage::Windows1252;
}

// Unlike DetecterEncodage, valid UTF-8 without the mark is still read as Windows-1252.
Encodage EncodageFichierDuProgramme(QByteArrayView octets)
{
    return LongueurBom(octets) > 0 ? Encodage::Utf8 : Encodage::Windows1252;
}

std::optional<QString> DecoderUtf16(QByteArrayView octets)
{
    // Returns nothing unless one of the two UTF-16 marks is present. The two mark bytes are
    // skipped, and each following pair gives one code unit, with surrogates passed through
    // unchanged.
    const bool petitBoutiste = octets.startsWith("\xFF\xFE");
    if (!petitBoutiste && !octets.startsWith("\xFE\xFF"))
        return std::nullopt;
    QString texte;
    texte.reserve((octets.size() - 2) / 2);
    // An odd trailing byte is dropped: 7 bytes give the mark and two units.
    for (qsizetype k = 2; k + 1 < octets.size(); k += 2) {
        const auto a = static_cast<unsigned char>(octets[k]);
        const auto b = static_cast<unsigned char>(octets[k + 1]);
        texte.append(QChar(char16_t(petitBoutiste ? (b << 8 | a) : (a << 8 | b))));
    }
    return texte;
}

QString DecoderTexte(QByteArrayView octets, Encodage encodage)
{
    // Empty input gives a null QString.
    if (octets.isEmpty())
        return QString();
    // ASCII is identical in every encoding handled here, so Latin-1 decoding is used whatever
    // encoding was asked for.
    if (EstAscii(octets))
        return QString::fromLatin1(octets);
    if (encodage == Encodage::Utf8)
        return QString::fromUtf8(octets);
    // Single-byte encodings give exactly one character per byte, so the string is sized once and
    // filled through a raw pointer.
    QString texte(octets.size(), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(texte.data());
    if (encodage == Encodage::Cp850) {
        for (char c : octets) {
            const auto u = static_cast<unsigned char>(c);
            *d++ = u >= 0x80 ? Cp850Haut[u - 0x80] : char16_t(u);
        }
        return texte;
    }
    // Any other encoding value reaches this Windows-1252 loop: only 0x80..0x9F go through the
    // table, and every other byte keeps its value as its code point.
    for (char c : octets) {
        const auto u = static_cast<unsigned char>(c);
        *d++ = (u >= 0x80 && u < 0xA0) ? Cp1252Haut[u - 0x80] : char16_t(u);
    }
    return texte;
}

QString DecoderTexte(QByteArrayView octets)
{
    const Encodage encodage = DetecterEncodage(octets);
    // The mark is cut before decoding, so it never appears as a character.
    return DecoderTexte(octets.sliced(LongueurBom(octets)), encodage);
}

QString DecoderIso885915(QByteArrayView octets)
{
    // ISO-8859-15 is Latin-1 except at the eight positions replaced below.
    QString texte = QString::fromLatin1(octets);
    for (QChar &ch : texte) {
        switch (ch.unicode()) {
        case 0xA4: ch = QChar(0x20AC); break;  // €
        case 0xA6: ch = QChar(0x0160); break;  // Š
        case 0xA8: ch = QChar(0x0161); break;  // š
        case 0xB4: ch = QChar(0x017D); break;  // Ž
        case 0xB8: ch = QChar(0x017E); break;  // ž
        case 0xBC: ch = QChar(0x0152); break;  // Œ
        case 0xBD: ch = QChar(0x0153); break;  // œ
        case 0xBE: ch = QChar(0x0178); break;  // Ÿ
        default: break;
        }
    }
    return texte;
}

std::optional<DecodeurProgressif::Forme> DecodeurProgressif::FormeSelonNom(QStringView nom)
{
    // Les alias usuels de chaque nom : casse, tirets et soulignés ne comptent pas.
    QString cle;
    // Reduces the name to a key: « ISO-8859-15 » becomes « iso885915 » and « Latin_1 » becomes «
    // latin1 ». Latin-1 and ASCII names map to the Windows-1252 form, unknown names give nothing,
    // and no name leads to the UTF-16 forms.
    for (QChar ch : nom)
        if (ch != u'-' && ch != u'_' && ch != u' ')
            cle.append(ch.toLower());
    if (cle == u"utf8")
        return Forme::Utf8;
    if (cle == u"iso885915" || cle == u"latin9" || cle == u"l9")
        return Forme::Iso885915;
    if (cle == u"iso88591" || cle == u"latin1" || cle == u"l1" || cle == u"windows1252" || cle == u"cp1252"
        || cle == u"usascii" || cle == u"ascii")
        return Forme::Windows1252;
    return std::nullopt;
}

namespace {

// Octets d'un caractère UTF-8 d'après son premier octet ; 0 s'il n'en commence aucun.
int LongueurUtf8(unsigned char premier)
{
    if (premier < 0x80)
        return 1;
    if ((premier & 0xE0) == 0xC0)
        return 2;
    if ((premier & 0xF0) == 0xE0)
        return 3;
    if ((premier & 0xF8) == 0xF0)
        return 4;
    return 0;
}

} // namespace

QString DecodeurProgressif::decoder(QByteArrayView morceau)
{
    // An empty chunk returns at once and leaves any pending bytes for the next call.
    if (morceau.isEmpty())
        return QString();
    QByteArray joint;
    if (!reste_.isEmpty()) {
        // Pending bytes from the previous chunk go in front; joint lives until the end of the
        // function, so the view onto it stays valid.
        joint = reste_ + morceau.toByteArray();
        reste_.clear();
        morceau = joint;
    }
    switch (forme_) {
    // Single-byte forms never leave bytes pending.
    case Forme::Windows1252: return DecoderTexte(morceau, Encodage::Windows1252);
    case Forme::Iso885915: return DecoderIso885915(morceau);
    case Forme::Utf16Le:
    case Forme::Utf16Be: {
        const qsizetype pairs = morceau.size() / 2;
        // An odd final byte waits for the next chunk.
        if (morceau.size() % 2)
            reste_ = morceau.last(1).toByteArray();
        QString texte(pairs, Qt::Uninitialized);
        char16_t *d = reinterpret_cast<char16_t *>(texte.data());
        const auto *p = reinterpret_cast<const unsigned char *>(morceau.data());
        for (qsizetype k = 0; k < pairs; ++k, p += 2)
            d[k] = forme_ == Forme::Utf16Le ? char16_t(p[1] << 8 | p[0]) : char16_t(p[0] << 8 | p[1]);
        return texte;
    }
    case Forme::Utf8: break;
    }
    // UTF-8 : le dernier caractère, s'il est coupé, attend le morceau suivant.
    qsizetype complet = morceau.size();
    // Looks back over at most the last four bytes for the lead of the final character, skipping
    // continuation bytes. If the lead announces more bytes than remain, the pending part starts at
    // it. For a chunk ending in E2 82, the lead E2 at size - 2 needs 3 bytes, so complet = size -
    // 2 and both bytes are kept.
    for (qsizetype k = morceau.size() - 1; k >= 0 && k >= morceau.size() - 4; --k) {
        const auto octet = static_cast<unsigned char>(morceau[k]);
        if ((octet & 0xC0) == 0x80)
            continue;
        if (k + LongueurUtf8(octet) > morceau.size())
            complet = k;
        break;
    }
    if (complet < morceau.size())
        reste_ = morceau.sliced(complet).toByteArray();
    const QByteArrayView entier = morceau.first(complet);
    // malForme_ is sticky: once one chunk fails the check, it stays set for the rest of the
    // stream.
    if (!malForme_ && !EstUtf8Valide(entier))
        malForme_ = true;
    return QString::fromUtf8(entier);
}

QString DecodeurProgressif::finir()
{
    if (reste_.isEmpty())
        return QString();
    reste_.clear();
    if (forme_ == Forme::Utf8)
        malForme_ = true;
    // Bytes still pending at the end stand for one unfinished character, returned as U+FFFD; only
    // in UTF-8 does this also mark the stream as malformed.
    return QString(QChar::ReplacementCharacter);
}

std::optional<QString> DecoderSelonNom(QByteArrayView octets, QStringView nom)
{
    const auto forme = DecodeurProgressif::FormeSelonNom(nom);
    if (!forme)
        return std::nullopt;
    DecodeurProgressif decodeur(*forme);
    QString texte = decodeur.decoder(octets);
    texte += decodeur.finir();
    // When text named as UTF-8 proves malformed, all the bytes are decoded again as Windows-1252.
    if (decodeur.malForme())
        return DecoderTexte(octets, Encodage::Windows1252);
    return texte;
}

bool EstWindows1252(char16_t u)
{
    // Encodable means ASCII, the Latin-1 upper half, or one of the 32 table values, including the
    // undefined positions the table keeps as their own code point.
    return u < 0x80 || (u >= 0xA0 && u <= 0xFF) || std::find(Cp1252Haut.begin(), Cp1252Haut.end(), u) != Cp1252Haut.end();
}

QString VersWindows1252(const QString &texte)
{
    // The text is returned as it is when every character already fits.
    if (std::all_of(texte.begin(), texte.end(), [](QChar ch) { return EstWindows1252(ch.unicode()); }))
        return texte;
    // Lettres sans décomposition, que l'on écrit d'ordinaire sans leur barre.
    static const QHash<char32_t, QString> SansDecomposition = {
        {U'Ł', QStringLiteral("L")}, {U'ł', QStringLiteral("l")}, {U'Đ', QStringLiteral("D")},
        {U'đ', QStringLiteral("d")}, {U'Ħ', QStringLiteral("H")}, {U'ħ', QStringLiteral("h")},
        {U'ı', QStringLiteral("i")}, {U'Ŧ', QStringLiteral("T")}, {U'ŧ', QStringLiteral("t")},
        {U'Ŋ', QStringLiteral("N")}, {U'ŋ', QStringLiteral("n")}, {U'ĸ', QStringLiteral("k")},
    };
    QString r;
    r.reserve(texte.size());
    for (qsizetype k = 0; k < texte.size(); ++k) {
        const QChar ch = texte[k];
        if (EstWindows1252(ch.unicode())) {
            r += ch;
            continue;
        }
        char32_t point = ch.unicode();
        // A surrogate pair is joined into one code point so that the lookups below see the real
        // character; a lone surrogate stays as it is and ends as « ? ».
        if (ch.isHighSurrogate() && k + 1 < texte.size() && texte[k + 1].isLowSurrogate())
            point = QChar::surrogateToUcs4(ch, texte[++k]);
        if (const auto it = SansDecomposition.constFind(point); it != SansDecomposition.cend()) {
            r += it.value();
            continue;
        }
        // La décomposition de compatibilité sépare la lettre de ses signes.
        QString base;
        // NFKD separates letters from their marks and expands compatibility forms: ő gives o plus
        // a combining mark, hence « o ». A result that still holds any character outside
        // Windows-1252 is dropped.
        for (const QChar d : QString::fromUcs4(&point, 1).normalized(QString::NormalizationForm_KD)) {
            const QChar::Category cat = d.category();
            if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing)
                continue;
            if (!EstWindows1252(d.unicode())) {
                base.clear();
                break;
            }
            base += d;
        }
        // A character that leaves nothing usable becomes a single « ? ».
        r += base.isEmpty() ? QStringLiteral("?") : base;
    }
    return r;
}

void EncoderDans(char *dest, QStringView texte, bool *perte)
{
    // Writes one byte per UTF-16 unit, so dest must have room for texte.size() bytes; a surrogate
    // pair becomes two « ? ».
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
        // perte is only ever set to true, never cleared, so a caller can share one flag across
        // several calls, as EcrivainLignes does with perte_.
        if (!trouve && perte)
            *perte = true;
        *dest++ = octet;
    }
}

void AjouterEncode(QByteArray &dest, QStringView texte, bool *perte)
{
    const qsizetype debut = dest.size();
    // Grows dest by exactly one byte per unit, then encodes in place.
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
