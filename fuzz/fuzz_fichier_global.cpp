// Fichier global : un fichier refusé laisse le document tel qu'il était ; un
// fichier accepté, enregistré puis relu, redonne le même document.

#include "commun.h"
#include "model/fichierglobal.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *octets, size_t taille)
{
    return fuzz::Executer([&] {
        Compet c;
        if (!fuzz::ChargerEtVerifier(c, fuzz::EcrireEntree(u"entree.b2i"_s, octets, taille)))
            return;

        const QString sortie = fuzz::CheminPrive(u"sortie.b2i"_s);
        const CompteRendu ecrit = EcrireFichierGlobal(c, sortie);
        fuzz::Verifier(ecrit.reussi(), "ecriture", u"enregistrement refusé : "_s + ecrit.message);
        Compet relu;
        fuzz::RemplirDocumentConnu(relu);
        const CompteRendu crRelu = ChargerFichierGlobal(relu, sortie);
        fuzz::Verifier(crRelu.reussi(), "relecture", u"le fichier écrit est refusé : "_s + crRelu.message);
        fuzz::VerifierInvariants(relu);
        fuzz::VerifierRelu(c, fuzz::TousLesEleves(c), relu, true, ecrit);
    });
}
