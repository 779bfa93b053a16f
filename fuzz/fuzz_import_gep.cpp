// Fichier GEP (table dBase) : une table refusée, même abîmée au milieu de son
// en-tête, laisse le document tel qu'il était et le dit (« Importation non
// réussie » puis la raison) ; une table acceptée ne change de l'en-tête que le
// code de l'établissement, et ses élèves font l'aller-retour du fichier global.

#include "commun.h"
#include "model/importgep.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *octets, size_t taille)
{
    return fuzz::Executer([&] {
        // L'année scolaire du document connu (2026/2027) décide seule des
        // élèves retenus : le résultat ne dépend pas du jour où l'on fuzze.
        Compet c;
        fuzz::RemplirDocumentConnu(c);
        const fuzz::Instantane avant = fuzz::Photographier(c);
        const CompteRendu cr = ImporterGep(c, fuzz::EcrireEntree(u"F_ELE.DBF"_s, octets, taille));
        if (!cr)
            fuzz::Verifier(cr.message.startsWith(ImportationNonReussie + u"\r\n"_s)
                               && cr.message.size() > ImportationNonReussie.size() + 2,
                           "message", [&] {
                               return u"refus sans « Importation non réussie » et sa raison : "_s
                                   + fuzz::Montrer(cr.message);
                           });
        if (fuzz::VerifierImport(avant, c, cr, {&Document::Code}))
            fuzz::VerifierElevesDansUneClasse(c);
    });
}
