// Liste de classe : une liste refusée laisse le document tel qu'il était ; une
// liste acceptée donne des élèves sans résultat sous le même en-tête, et ces
// élèves, enregistrés en fichier global puis relus, reviennent à l'identique.

#include "commun.h"
#include "fichierglobal.h"
#include "importliste.h"

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::PreparerEnvironnement();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *octets, size_t taille)
{
    return fuzz::Executer([&] {
        // Les deux extensions acceptées, tour à tour : le contenu décide seul du séparateur.
        const QString nom = taille % 2 == 0 ? u"liste.csv"_s : u"liste.txt"_s;
        Compet c;
        fuzz::RemplirDocumentConnu(c);
        const fuzz::Instantane avant = fuzz::Photographier(c);
        const CompteRendu cr = ImporterListe(c, fuzz::EcrireEntree(nom, octets, taille));
        if (!cr) {
            fuzz::VerifierMessageDeRefus(cr);
            fuzz::VerifierInchange(avant, c);
            return;
        }
        fuzz::VerifierInvariants(c);
        fuzz::Verifier(c.NbEleves > 0, "vide", u"liste acceptée sans aucun élève"_s);

        // L'en-tête, le référentiel et le nombre de compétences ne bougent pas.
        for (size_t k = 0; k < std::size(fuzz::ChampsEnTete); ++k)
            fuzz::Verifier(avant.document.*fuzz::ChampsEnTete[k] == c.*fuzz::ChampsEnTete[k], "entete",
                           u"%1 : %2 devenu %3"_s.arg(QLatin1StringView(fuzz::NomsEnTete[k]),
                                                      fuzz::Montrer(avant.document.*fuzz::ChampsEnTete[k]),
                                                      fuzz::Montrer(c.*fuzz::ChampsEnTete[k])));
        fuzz::Verifier(avant.fichierCompet == c.FichierCompet && avant.nbCompet == c.NbCompet, "entete",
                       u"FichierCompet ou NbCompet changé par l'import"_s);

        for (int i = 1; i <= c.NbEleves; ++i) {
            const Eleve &e = c.Eleves[i];
            for (int j = 1; j <= MaxCompet; ++j)
                fuzz::Verifier(e.Acquis[j].isEmpty() && e.DateAcquis[j].isEmpty() && e.Maitrise[j].isEmpty(),
                               "sans-resultat", [&] { return u"élève %1 importé avec un résultat en %2"_s.arg(i).arg(j); });
            fuzz::Verifier(e.NbAcquis == 0 && e.NbMaitrise == 0, "sans-resultat",
                           [&] { return u"élève %1 importé avec des compteurs non nuls"_s.arg(i); });
        }

        const QString sortie = fuzz::CheminPrive(u"sortie.b2i"_s);
        const CompteRendu ecrit = EcrireFichierGlobal(c, sortie);
        fuzz::Verifier(ecrit.reussi, "ecriture", u"enregistrement refusé : "_s + ecrit.message);
        Compet relu;
        fuzz::RemplirDocumentConnu(relu);
        const CompteRendu crRelu = ChargerFichierGlobal(relu, sortie);
        fuzz::Verifier(crRelu.reussi, "relecture", u"le fichier écrit est refusé : "_s + crRelu.message);
        fuzz::VerifierInvariants(relu);
        fuzz::VerifierRelu(c, fuzz::TousLesEleves(c), relu, true, ecrit);
    });
}
