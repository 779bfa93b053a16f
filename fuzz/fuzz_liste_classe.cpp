// Liste de classe : une liste refusée laisse le document tel qu'il était ; une
// liste acceptée donne des élèves sans résultat sous le même en-tête, et ces
// élèves, enregistrés en fichier global puis relus, reviennent à l'identique.

#include "commun.h"
#include "model/importliste.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *octets, size_t taille)
{
    return fuzz::Executer([&] {
        // Les deux extensions acceptées, tour à tour : le contenu décide seul du séparateur.
        const QString nom = taille % 2 == 0 ? u"liste.csv"_s : u"liste.txt"_s;
        Compet c;
        fuzz::RemplirDocumentConnu(c);
        const fuzz::Instantane avant = fuzz::Photographier(c);
        const CompteRendu cr = ImporterListe(c, fuzz::EcrireEntree(nom, octets, taille));
        // L'en-tête, le référentiel et le nombre de compétences ne bougent pas.
        fuzz::VerifierImport(avant, c, cr);
    });
}
