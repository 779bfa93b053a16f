// Fichier-élève : il se lit avec le lecteur du fichier global. Un fichier
// refusé laisse le document tel qu'il était ; la ligne de l'élève de la
// session, écrite par EcrireFichierEleve puis relue, redonne cet élève.

#include "commun.h"
#include "model/fichierglobal.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *octets, size_t taille)
{
    return fuzz::Executer([&] {
        Compet c;
        if (!fuzz::ChargerEtVerifier(c, fuzz::EcrireEntree(u"DUPONT Élodie.b2i"_s, octets, taille)))
            return;
        if (c.NbEleves == 0)
            return;

        // La session est celle du premier élève lu.
        c.SessionEleve = true;
        const QString sortie = fuzz::CheminPrive(u"sortie.b2i"_s);
        const CompteRendu ecrit = EcrireFichierEleve(c, 1, sortie);
        fuzz::Verifier(ecrit.reussi(), "ecriture", u"enregistrement refusé : "_s + ecrit.message);

        // Exactement une ligne, finie par CR LF.
        QFile f(sortie);
        const QByteArray contenu = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        fuzz::Verifier(contenu.endsWith("\r\n") && contenu.count('\n') == 1 && contenu.count('\r') == 1, "une-ligne",
                       u"le fichier-élève écrit n'est pas une seule ligne finie par CR LF (%1 octets)"_s.arg(
                           contenu.size()));

        Compet relu;
        fuzz::RemplirDocumentConnu(relu);
        const CompteRendu crRelu = ChargerFichierGlobal(relu, sortie);
        fuzz::Verifier(crRelu.reussi(), "relecture", u"le fichier-élève écrit est refusé : "_s + crRelu.message);
        fuzz::VerifierInvariants(relu);
        fuzz::VerifierRelu(c, {1}, relu, false, ecrit);
    });
}
