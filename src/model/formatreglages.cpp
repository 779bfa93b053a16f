#include "model/formatreglages.h"

#include <QIODevice>
#include <QString>

using namespace Qt::StringLiterals;

namespace {

// Au-delà, le fichier n'est pas un fichier de réglages : QSettings le tient
// pour illisible et le programme part de réglages vides.
constexpr qint64 TailleMax = 4 * 1024 * 1024;

const QString Generale = u"General"_s;

bool EstGenerale(QStringView section)
{
    return section.compare(Generale, Qt::CaseInsensitive) == 0;
}

bool EstHexa(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool EstBlanc(QChar c)
{
    return c == u' ' || c == u'\t';
}

// ------------------------------------------------------------------ clés

// « Options\Sous », « Cl%E9 », « %U0153uvre » : « \ » sépare les groupes,
// « %XX » et « %UXXXX » sont des caractères, le reste se lit tel quel.
QString DecoderCle(QStringView cle)
{
    QString r;
    r.reserve(cle.size());
    for (qsizetype i = 0; i < cle.size(); ++i) {
        const QChar c = cle[i];
        if (c == u'\\') {
            r += u'/';
            continue;
        }
        if (c == u'%') {
            const bool unicode = i + 1 < cle.size() && cle[i + 1] == u'U';
            const qsizetype debut = i + (unicode ? 2 : 1);
            const qsizetype longueur = unicode ? 4 : 2;
            bool ok = debut + longueur <= cle.size();
            for (qsizetype k = debut; ok && k < debut + longueur; ++k)
                ok = EstHexa(cle[k]);
            if (ok) {
                r += QChar(char16_t(cle.sliced(debut, longueur).toUInt(nullptr, 16)));
                i = debut + longueur - 1;
                continue;
            }
        }
        r += c;
    }
    return r;
}

QString EncoderCle(QStringView cle)
{
    QString r;
    r.reserve(cle.size());
    for (const QChar c : cle) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'
            || u == u'-' || u == u'.')
            r += c;
        else if (u == u'/')
            r += u'\\';
        else if (u < 0x100)
            r += u'%' + QString::number(u, 16).toUpper().rightJustified(2, u'0');
        else
            r += u"%U"_s + QString::number(u, 16).toUpper().rightJustified(4, u'0');
    }
    return r;
}

// Comme QSettings le fait de toute clé qu'on lui donne : ni « / » au bord,
// ni « // ».
QString Normaliser(const QString &cle)
{
    QString r;
    r.reserve(cle.size());
    for (const QChar c : cle) {
        if (c == u'/' && (r.isEmpty() || r.back() == u'/'))
            continue;
        r += c;
    }
    if (r.endsWith(u'/'))
        r.chop(1);
    return r;
}

// ---------------------------------------------------------------- valeurs

// Une valeur telle que QSettings l'écrit : blancs du bord ôtés hors
// guillemets, guillemets ôtés, « \ » suivi d'une lettre, de chiffres hexa
// (« \x41 ») ou octaux (« \101 »). Une virgule ou un point-virgule hors
// guillemets restent du texte.
QString DecoderValeur(QStringView v)
{
    QString r;
    r.reserve(v.size());
    bool guillemets = false;
    bool commence = false;
    qsizetype fin = 0;  // longueur de r sans les blancs finaux hors guillemets
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (c == u'"') {
            guillemets = !guillemets;
            commence = true;
            fin = r.size();
            continue;
        }
        if (!guillemets && EstBlanc(c)) {
            if (commence)
                r += c;
            continue;
        }
        commence = true;
        if (c == u'\\' && i + 1 < v.size()) {
            const QChar d = v[++i];
            switch (d.unicode()) {
            case u'a': r += QChar(7); break;
            case u'b': r += QChar(8); break;
            case u'f': r += QChar(12); break;
            case u'n': r += QChar(10); break;
            case u'r': r += QChar(13); break;
            case u't': r += QChar(9); break;
            case u'v': r += QChar(11); break;
            case u'x': {
                qsizetype k = i + 1;
                while (k < v.size() && k < i + 5 && EstHexa(v[k]))
                    ++k;
                if (k == i + 1) {
                    r += d;
                } else {
                    r += QChar(char16_t(v.sliced(i + 1, k - i - 1).toUInt(nullptr, 16)));
                    i = k - 1;
                }
                break;
            }
            default:
                if (d >= u'0' && d <= u'7') {
                    qsizetype k = i;
                    while (k < v.size() && k < i + 3 && v[k] >= u'0' && v[k] <= u'7')
                        ++k;
                    r += QChar(char16_t(v.sliced(i, k - i).toUInt(nullptr, 8)));
                    i = k - 1;
                } else {
                    r += d;
                }
            }
            fin = r.size();
            continue;
        }
        r += c;
        fin = r.size();
    }
    r.truncate(fin);

    // Les deux formes que QSettings écrit pour un texte : « @@… » pour un
    // texte qui commence par « @ », « @String(…) » pour un texte qui porte un
    // caractère nul. Toute autre forme « @… » est lue telle qu'elle est.
    if (r.startsWith(u"@@"))
        r.remove(0, 1);
    else if (r.startsWith(u"@String(") && r.endsWith(u')'))
        r = r.sliced(8).chopped(1);
    return r;
}

QString EncoderValeur(const QString &valeur)
{
    QString t = valeur;
    if (t.startsWith(u'@'))
        t.prepend(u'@');
    // Un blanc au bord (espace insécable compris) ne survivrait pas à la lecture.
    const bool guillemets = (!t.isEmpty() && (t.front().isSpace() || t.back().isSpace()))
        || t.contains(u',') || t.contains(u';') || t.contains(u'=');
    QString r;
    r.reserve(t.size() + 8);
    if (guillemets)
        r += u'"';
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        const char16_t u = c.unicode();
        if (c == u'\\' || c == u'"') {
            r += u'\\';
            r += c;
        } else if (u == u'\n') {
            r += u"\\n";
        } else if (u == u'\r') {
            r += u"\\r";
        } else if (u == u'\t') {
            r += u"\\t";
        } else if (u < 0x20 || u == 0x7F || (c.isSurrogate()
                                             && !(c.isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate())
                                             && !(c.isLowSurrogate() && i > 0 && t[i - 1].isHighSurrogate()))) {
            // Caractère de contrôle ou demi-paire isolée (que l'UTF-8 ne
            // porterait pas) : en hexadécimal ; deux guillemets séparent
            // l'échappement d'un chiffre hexa qui le suit.
            r += u"\\x"_s + QString::number(u, 16);
            if (i + 1 < t.size() && EstHexa(t[i + 1]))
                r += u"\"\"";
        } else {
            r += c;
        }
    }
    if (guillemets)
        r += u'"';
    return r;
}

// ---------------------------------------------------------------- QSettings

bool Lire(QIODevice &appareil, QSettings::SettingsMap &valeurs)
{
    if (appareil.size() > TailleMax)
        return false;
    valeurs = LireFormatReglages(appareil.readAll());
    return true;
}

bool Ecrire(QIODevice &appareil, const QSettings::SettingsMap &valeurs)
{
    const QByteArray contenu = EcrireFormatReglages(valeurs);
    return appareil.write(contenu) == contenu.size();
}

} // namespace

QSettings::SettingsMap LireFormatReglages(QByteArrayView contenu)
{
    if (contenu.startsWith("\xEF\xBB\xBF"))
        contenu = contenu.sliced(3);
    QSettings::SettingsMap valeurs;
    QString section;
    const QString texte = QString::fromUtf8(contenu);
    for (QStringView ligne : QStringView(texte).split(u'\n')) {
        // Seuls les blancs ASCII bordent une ligne : un espace insécable
        // appartient à la valeur.
        while (!ligne.isEmpty() && (EstBlanc(ligne.front()) || ligne.front() == u'\r'))
            ligne = ligne.sliced(1);
        while (!ligne.isEmpty() && (EstBlanc(ligne.back()) || ligne.back() == u'\r'))
            ligne.chop(1);
        if (ligne.isEmpty() || ligne.front() == u';' || ligne.front() == u'#')
            continue;
        if (ligne.front() == u'[') {
            const qsizetype fin = ligne.indexOf(u']');
            const QStringView brute = ligne.sliced(1, (fin < 0 ? ligne.size() : fin) - 1).trimmed();
            // Comme QSettings : « [General] » (en toute casse) tient les clés
            // sans groupe, « [%General] » le groupe qui s'appelle ainsi.
            if (EstGenerale(brute))
                section.clear();
            else if (brute.startsWith(u'%') && EstGenerale(brute.sliced(1)))
                section = brute.sliced(1).toString();
            else
                section = DecoderCle(brute);
            continue;
        }
        const qsizetype egal = ligne.indexOf(u'=');
        if (egal <= 0)
            continue;
        const QString cle = Normaliser(section + u'/' + DecoderCle(ligne.first(egal).trimmed()));
        if (cle.isEmpty())
            continue;
        valeurs.insert(cle, DecoderValeur(ligne.sliced(egal + 1)));
    }
    return valeurs;
}

QByteArray EcrireFormatReglages(const QSettings::SettingsMap &valeurs)
{
    // Section par section ; [General] (les clés sans groupe) en premier.
    QMap<QString, QString> sections;
    for (auto it = valeurs.cbegin(); it != valeurs.cend(); ++it) {
        const qsizetype barre = it.key().indexOf(u'/');
        QString section = barre < 0 ? Generale : EncoderCle(QStringView(it.key()).first(barre));
        if (barre >= 0 && EstGenerale(section))
            section.prepend(u'%');
        const QString cle = EncoderCle(barre < 0 ? QStringView(it.key()) : QStringView(it.key()).sliced(barre + 1));
        sections[section] += cle + u'=' + EncoderValeur(it.value().toString()) + u'\n';
    }
    QString r;
    auto ecrireSection = [&r](const QString &nom, const QString &lignes) {
        if (!r.isEmpty())
            r += u'\n';
        r += u"["_s + nom + u"]\n"_s + lignes;
    };
    if (sections.contains(Generale))
        ecrireSection(Generale, sections.take(Generale));
    for (auto it = sections.cbegin(); it != sections.cend(); ++it)
        ecrireSection(it.key(), it.value());
    return r.toUtf8();
}

QSettings::Format FormatReglages()
{
    static const QSettings::Format format = QSettings::registerFormat(u"conf"_s, Lire, Ecrire);
    return format;
}
