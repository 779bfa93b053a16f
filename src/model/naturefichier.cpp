#include "model/naturefichier.h"

#include "model/encodage.h"

#include <QFile>
#include <QFileInfo>

#include <cctype>

namespace {

bool EstZip(QByteArrayView debut)
{
    return debut.startsWith("PK\x03\x04") || debut.startsWith("PK\x05\x06");
}

// L'en-tête d'une table dBase : l'octet de version, une date aa mm jj, la
// longueur de l'en-tête (32 octets, au moins un champ de 32 et l'octet qui
// clôt la liste), celle d'une ligne, et ses deux derniers octets réservés,
// nuls (ce que n'a jamais un fichier texte).
bool EstDBase(QByteArrayView debut)
{
    if (debut.size() < 32)
        return false;
    const auto octet = [&debut](int k) { return static_cast<unsigned char>(debut[k]); };
    switch (octet(0)) {
    case 0x02: case 0x03: case 0x04: case 0x05: case 0x30: case 0x31: case 0x32:
    case 0x43: case 0x63: case 0x83: case 0x8B: case 0x8E: case 0xCB: case 0xF5: case 0xFB:
        break;
    default:
        return false;
    }
    const int mois = octet(2);
    const int jour = octet(3);
    const int entete = octet(8) | octet(9) << 8;
    const int ligne = octet(10) | octet(11) << 8;
    return mois <= 12 && jour <= 31 && entete >= 65 && ligne >= 1 && octet(30) == 0 && octet(31) == 0;
}

// Une déclaration XML ou une balise en tête, après un BOM et des blancs.
bool EstXml(QByteArrayView debut)
{
    QByteArray ascii;
    const bool petitBoutiste = debut.startsWith("\xFF\xFE");
    if (petitBoutiste || debut.startsWith("\xFE\xFF")) {
        // UTF-16 : les caractères ASCII du début, un octet sur deux.
        for (qsizetype k = petitBoutiste ? 2 : 3; k < debut.size() && ascii.size() < 64; k += 2)
            ascii += debut[k];
    } else {
        const QByteArrayView texte = debut.sliced(LongueurBom(debut));
        ascii = texte.first(qMin<qsizetype>(texte.size(), 64)).toByteArray();
    }
    const QByteArray t = ascii.trimmed();
    if (t.startsWith("<?xml") || t.startsWith("<!--"))
        return true;
    return t.size() >= 2 && t[0] == '<' && (std::isalpha(static_cast<unsigned char>(t[1])) || t[1] == '_');
}

// Une valeur de ligne, sans blancs ni guillemets autour.
QByteArrayView Valeur(QByteArrayView v)
{
    v = v.trimmed();
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.sliced(1, v.size() - 2).trimmed();
    return v;
}

// Une ligne d'élève de fichier global : la 10e valeur est le nombre de
// compétences ; la 11e est « C1 », ou, sans compétence, viennent les quatre
// signatures.
bool EstLigneGlobale(QByteArrayView ligne)
{
    const char sep = ligne.contains(';') ? ';' : '\t';
    QByteArrayView valeurs[11];
    qsizetype n = 0;
    qsizetype debut = 0;
    int separateurs = 0;
    for (qsizetype k = 0; k <= ligne.size(); ++k) {
        if (k < ligne.size() && ligne[k] != sep)
            continue;
        if (n < 11)
            valeurs[n++] = ligne.sliced(debut, k - debut);
        if (k < ligne.size())
            ++separateurs;
        debut = k + 1;
    }
    if (n < 11)
        return false;
    const QByteArrayView compte = Valeur(valeurs[9]);
    if (compte.isEmpty())
        return false;
    for (char ch : compte)
        if (ch < '0' || ch > '9')
            return false;
    if (compte.toInt() == 0)
        return separateurs >= 13;
    return Valeur(valeurs[10]) == "C1";
}

// Parmi les premières lignes non vides (dont la toute première peut nommer
// le référentiel), une ligne d'élève de fichier global.
bool EstFichierGlobal(QByteArrayView debut)
{
    debut = debut.sliced(LongueurBom(debut));
    int examinees = 0;
    while (!debut.isEmpty() && examinees < 5) {
        const qsizetype fin = debut.indexOf('\n');
        QByteArrayView ligne = fin < 0 ? debut : debut.first(fin);
        debut = fin < 0 ? QByteArrayView() : debut.sliced(fin + 1);
        if (ligne.endsWith('\r'))
            ligne.chop(1);
        if (ligne.trimmed().isEmpty())
            continue;
        ++examinees;
        if (EstLigneGlobale(ligne))
            return true;
    }
    return false;
}

} // namespace

NatureFichier ReconnaitreFichier(QStringView extension, QByteArrayView debut, QStringView extensionProgramme)
{
    if (EstZip(debut))
        return NatureFichier::ExportSiecle;
    if (EstDBase(debut))
        return NatureFichier::Gep;
    if (EstXml(debut))
        return NatureFichier::ExportSiecle;
    if (EstFichierGlobal(debut))
        return NatureFichier::Global;
    const auto est = [&extension](QStringView e) { return extension.compare(e, Qt::CaseInsensitive) == 0; };
    if (!extensionProgramme.isEmpty() && est(extensionProgramme))
        return NatureFichier::Global;
    if (est(u"txt") || est(u"csv"))
        return NatureFichier::Liste;
    if (est(u"dbf"))
        return NatureFichier::Gep;
    if (est(u"zip") || est(u"xml"))
        return NatureFichier::ExportSiecle;
    return NatureFichier::Inconnue;
}

NatureFichier NatureDuFichier(const QString &chemin, QStringView extensionProgramme)
{
    const QFileInfo info(chemin);
    QByteArray debut;
    // Un fichier ordinaire seulement : un tube ou un périphérique bloquerait.
    if (info.isFile()) {
        QFile fichier(chemin);
        if (fichier.open(QIODevice::ReadOnly))
            debut = fichier.read(TailleDebutFichier);
    }
    return ReconnaitreFichier(info.suffix(), debut, extensionProgramme);
}
