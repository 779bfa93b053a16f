/*
 * Turns test text into file bytes: CR LF line ends, then EncoderTexte.
 */
#include "outils.h"

#include "model/encodage.h"

QByteArray Cp1252(const QString &texte)
{
    QString crlf = texte;
    // Collapsing CR LF to LF first keeps an existing CR LF from becoming CR CR LF.
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    return EncoderTexte(crlf);
}
