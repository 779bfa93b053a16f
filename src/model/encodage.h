#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// Les fichiers du programme sont du texte 8 bits : on écrit en Windows-1252 avec
// des fins de ligne CR LF, comme les fichiers existants ; on lit le Windows-1252,
// et l'UTF-8 (avec ou sans BOM) quand les octets sont de l'UTF-8 valide, car les
// tableurs d'aujourd'hui enregistrent ainsi. Ce module est le seul à toucher aux
// encodages.

// Cp850 : la page de code DOS d'Europe de l'Ouest, celle des tables dBase
// écrites par les anciens logiciels de gestion des établissements. On la lit
// seulement, quand la table l'annonce ; on ne l'écrit jamais.
enum class Encodage { Utf8, Windows1252, Cp850 };

// Octets du BOM UTF-8 en tête de `octets` (0 ou 3).
qsizetype LongueurBom(QByteArrayView octets);

// UTF-8 s'il y a un BOM ou si les octets forment de l'UTF-8 valide, sinon Windows-1252.
Encodage DetecterEncodage(QByteArrayView octets);

// Un fichier que le programme a lui-même écrit (fichier global ou élève) est
// en Windows-1252, même quand ses octets forment par hasard de l'UTF-8 valide
// (« Ã‰LODIE ») ; seul un BOM dit qu'il a été réenregistré en UTF-8.
Encodage EncodageFichierDuProgramme(QByteArrayView octets);

// Texte UTF-16 annoncé par son BOM (FF FE ou FE FF), comme l'écrivent les
// tableurs en « texte Unicode » ; rien pour un autre contenu.
std::optional<QString> DecoderUtf16(QByteArrayView octets);

// Décode un morceau d'octets dont l'encodage est connu.
QString DecoderTexte(QByteArrayView octets, Encodage encodage);

// Décode un fichier entier : détecte l'encodage et ôte le BOM.
QString DecoderTexte(QByteArrayView octets);

// ISO-8859-15 (latin-9), l'encodage des exports XML de la base élèves : le
// Latin-1, sauf huit places qui portent € Š š Ž ž Œ œ Ÿ.
QString DecoderIso885915(QByteArrayView octets);

// Décode des octets dans l'encodage que nomme une déclaration XML
// (« ISO-8859-15 », « UTF-8 », « windows-1252 »..., sans casse), sans BOM ;
// rien pour un nom inconnu. Qt ne connaît pas tous ces noms sans ICU : c'est
// donc ici qu'on décode, et le lecteur XML reçoit du texte déjà décodé.
// « ISO-8859-1 » et « US-ASCII » se lisent en Windows-1252, qui les prolonge :
// un export qui se dit Latin-1 vient presque toujours de Windows. De l'UTF-8
// annoncé mais mal formé se lit aussi en Windows-1252, comme ailleurs.
std::optional<QString> DecoderSelonNom(QByteArrayView octets, QStringView nom);

// Décodage d'un texte qui arrive par morceaux (un export lu au fil de sa
// décompression) : un caractère coupé entre deux morceaux attend le suivant.
class DecodeurProgressif
{
public:
    enum class Forme { Utf8, Windows1252, Iso885915, Utf16Le, Utf16Be };

    explicit DecodeurProgressif(Forme forme) : forme_(forme) {}

    // La forme que nomme une déclaration XML, selon les règles de DecoderSelonNom ;
    // rien pour un nom inconnu.
    static std::optional<Forme> FormeSelonNom(QStringView nom);

    QString decoder(QByteArrayView morceau);
    // La fin du texte : un caractère resté coupé devient U+FFFD.
    QString finir();
    // UTF-8 seulement : vrai dès qu'une suite d'octets n'était pas de l'UTF-8
    // (décodée quand même, en U+FFFD) ; l'appelant peut alors tout relire
    // en Windows-1252.
    bool malForme() const { return malForme_; }

private:
    Forme forme_;
    QByteArray reste_;  // début d'un caractère coupé
    bool malForme_ = false;
};

// Vrai quand le caractère s'écrit tel quel en Windows-1252.
bool EstWindows1252(char16_t u);

// Le texte ramené à ce que Windows-1252 écrit : chaque caractère qui n'y est
// pas prend sa forme la plus proche, la lettre sans ses signes (« Ễ » → « E »,
// « ả » → « a », « Ł » → « L », « ﬁ » → « fi ») ; à défaut, « ? ». Le reste
// est inchangé.
QString VersWindows1252(const QString &texte);

// Encode `texte` en Windows-1252 dans `dest`, qui reçoit exactement
// texte.size() octets (un octet par unité UTF-16).
void EncoderDans(char *dest, QStringView texte, bool *perte = nullptr);

// Ajoute `texte` encodé en Windows-1252 à `dest`. Un caractère sans équivalent
// devient « ? » et `perte` passe à vrai.
void AjouterEncode(QByteArray &dest, QStringView texte, bool *perte = nullptr);

// Encode `texte` en Windows-1252.
QByteArray EncoderTexte(QStringView texte, bool *perte = nullptr);
