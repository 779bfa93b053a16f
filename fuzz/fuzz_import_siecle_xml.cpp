// Export XML de la base élèves, seul : un XML refusé (abîmé, encodage inconnu,
// autre racine, sans élève dans une classe) laisse le document tel qu'il était
// et le dit ; un XML accepté ne change de l'en-tête que le code de
// l'établissement et l'année scolaire, et ses élèves font l'aller-retour du
// fichier global.

#include "siecle.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *octets, size_t taille)
{
    return fuzz::Executer(
        [&] { fuzz::VerifierImportSiecle(fuzz::EcrireEntree(u"ElevesSansAdresses.xml"_s, octets, taille)); });
}
