// Export de la base élèves dans son .zip : une archive refusée (abîmée,
// piégée, chiffrée, sans le seul fichier XML) laisse le document tel qu'il
// était et le dit ; une archive acceptée ne change de l'en-tête que le code de
// l'établissement et l'année scolaire, et ses élèves font l'aller-retour du
// fichier global.

#include "siecle.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *octets, size_t taille)
{
    return fuzz::Executer(
        [&] { fuzz::VerifierImportSiecle(fuzz::EcrireEntree(u"ElevesSansAdresses.zip"_s, octets, taille)); });
}
