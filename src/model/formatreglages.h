#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSettings>

// Le fichier de réglages, lu et écrit par nous : un fichier .ini comme celui
// que QSettings écrit lui-même (sections, clés, guillemets et « \ » échappés,
// UTF-8), mais où toute valeur est un texte. QSettings donne un sens à lui aux
// valeurs qui commencent par « @Variant( », « @ByteArray( », « @Invalid() »… :
// une valeur abîmée de cette forme se lisait vide et revenait à l'enregistrement
// suivant. Ici, une valeur se lit telle qu'elle est écrite, et tout texte
// enregistré se relit à l'identique, « @ » en tête compris.
//
// Compatibilité : les fichiers écrits par QSettings se relisent comme il les
// relisait (« @@x » vaut « @x », « @String(x) » vaut « x ») ; nos fichiers
// se relisent aussi avec QSettings, pour tout texte sans caractère nul.

// Lit le contenu d'un fichier de réglages ; les clés sont « Section/cle »
// (« cle » seule pour la section [General]). Rien n'y échoue : une ligne qui
// n'est ni section, ni clé, ni commentaire est ignorée.
QSettings::SettingsMap LireFormatReglages(QByteArrayView contenu);

// Écrit les réglages, section par section, dans l'ordre des clés.
QByteArray EcrireFormatReglages(const QSettings::SettingsMap &valeurs);

// Le format enregistré auprès de QSettings (une seule fois par processus).
QSettings::Format FormatReglages();
