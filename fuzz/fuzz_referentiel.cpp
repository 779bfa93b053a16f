// Référentiel : le lecteur ne touche jamais au document ; un référentiel
// refusé laisse FichierCompet et NbCompet tels qu'ils étaient ; un référentiel
// accepté a des tables cohérentes entre elles, des domaines qui couvrent
// chaque compétence une fois, et des compétences par niveaux dont chaque
// niveau est une compétence du référentiel, dans une seule chaîne.

#include "commun.h"
#include "model/referentiel.h"

using namespace Qt::StringLiterals;

namespace {

// Checks that the competence tables agree with each other once a referential is accepted. Each
// failed condition is reported through fuzz::Verifier under the "invariant" category, with a
// message giving the numbers seen.
void VerifierTables(const Compet &c)
{
    // The lambda fixes the category, so each check below supplies only its condition and detail
    // text. Here the detail string is built before the call; the loops further down pass a
    // callable instead.
    const auto verifier = [](bool condition, const QString &detail) { fuzz::Verifier(condition, "invariant", detail); };
    verifier(c.NbCompet >= 0 && c.NbCompet <= MaxCompet, u"NbCompet %1 hors de 0..%2"_s.arg(c.NbCompet).arg(MaxCompet));
    // The four per-competence tables must each hold exactly NbCompet entries; for example,
    // NbCompet 3 with a TexteCompet of size 2 fails here.
    verifier(c.NumCompet.taille() == c.NbCompet && c.DomaineCompet.taille() == c.NbCompet
                 && c.TexteCompet.taille() == c.NbCompet && c.CommentCompet.taille() == c.NbCompet,
             u"tables de %1/%2/%3/%4 compétences pour NbCompet %5"_s.arg(c.NumCompet.taille())
                 .arg(c.DomaineCompet.taille())
                 .arg(c.TexteCompet.taille())
                 .arg(c.CommentCompet.taille())
                 .arg(c.NbCompet));
    // NbCompetNum is recounted by asking EstNumerotee about each competence 1..NbCompet, so the
    // stored count must match what the tables say.
    int numerotees = 0;
    for (int j = 1; j <= c.NbCompet; ++j)
        numerotees += EstNumerotee(c, j) ? 1 : 0;
    verifier(c.NbCompetNum == numerotees,
             u"NbCompetNum %1, mais %2 compétences numérotées"_s.arg(c.NbCompetNum).arg(numerotees));
    // The booklet lines must match their count and stay within MaxLignesLivret. The two columns
    // together may use fewer lines than the booklet has, but never more, and neither may be
    // negative.
    verifier(c.LigneLivret.taille() == c.NbLignesLivret && c.NbLignesLivret <= MaxLignesLivret,
             u"%1 lignes de livret pour NbLignesLivret %2"_s.arg(c.LigneLivret.taille()).arg(c.NbLignesLivret));
    verifier(c.NbLignesCol1 >= 0 && c.NbLignesCol2 >= 0 && c.NbLignesCol1 + c.NbLignesCol2 <= c.NbLignesLivret,
             u"colonnes de %1 et %2 lignes pour %3 lignes de livret"_s.arg(c.NbLignesCol1)
                 .arg(c.NbLignesCol2)
                 .arg(c.NbLignesLivret));
    // FinCol1 may be 0 or NbCompet itself, so an empty first column and a first column holding
    // every competence are both accepted.
    verifier(c.FinCol1 >= 0 && c.FinCol1 <= c.NbCompet,
             u"FinCol1 %1 hors de 0..%2"_s.arg(c.FinCol1).arg(c.NbCompet));
}

// Each chain in Chaines lists competence numbers, and ChaineCompet and NiveauCompet, indexed from
// 1, must point back to the 1-based chain and level that list each one.
void VerifierNiveaux(const Compet &c)
{
    const auto verifier = [](bool condition, const QString &detail) { fuzz::Verifier(condition, "niveaux", detail); };
    verifier(c.ChaineCompet.taille() == c.NbCompet && c.NiveauCompet.taille() == c.NbCompet,
             u"tables des niveaux de %1/%2 compétences pour NbCompet %3"_s.arg(c.ChaineCompet.taille())
                 .arg(c.NiveauCompet.taille())
                 .arg(c.NbCompet));
    int niveaux = 0;
    // k and n are 0-based positions, so a competence listed as the second level of the first chain
    // must have ChaineCompet 1 and NiveauCompet 2.
    for (qsizetype k = 0; k < c.Chaines.size(); ++k) {
        const ChaineNiveaux &chaine = c.Chaines[k];
        verifier(!chaine.Code.isEmpty() && !chaine.Niveaux.isEmpty(),
                 u"compétence par niveaux %1 sans code ou sans niveau"_s.arg(k + 1));
        for (qsizetype n = 0; n < chaine.Niveaux.size(); ++n) {
            const int j = chaine.Niveaux[n];
            // j is range-checked first in the same condition, so the tables are indexed only when
            // j lies in 1..NbCompet.
            fuzz::Verifier(j >= 1 && j <= c.NbCompet && c.ChaineCompet[j] == k + 1 && c.NiveauCompet[j] == n + 1,
                           "niveaux", [&] {
                               return u"niveau %1 de %2 : compétence %3 mal rangée"_s.arg(n + 1)
                                   .arg(fuzz::Montrer(chaine.Code))
                                   .arg(j);
                           });
            // niveaux counts every listed level across all chains, for comparison after the loop.
            ++niveaux;
        }
    }
    // Une compétence n'est le niveau que d'une seule chaîne.
    int rangees = 0;
    // A nonzero ChaineCompet marks a competence as placed in some chain. Equality with niveaux
    // rules out a competence that is marked as placed but listed in no chain.
    for (int j = 1; j <= c.ChaineCompet.taille(); ++j)
        rangees += c.ChaineCompet[j] != 0;
    verifier(rangees == niveaux, u"%1 compétences rangées pour %2 niveaux"_s.arg(rangees).arg(niveaux));
}

// Takes c by non-const reference because ConstruireDomaines is called on it. It then checks that
// the domains cover competences 1..NbCompet once each, in order.
void VerifierDomaines(Compet &c)
{
    const auto verifier = [](bool condition, const QString &detail) { fuzz::Verifier(condition, "domaines", detail); };
    const QStringList noms = ConstruireDomaines(c);
    // At least one domain is required even when NbCompet is 0, and the returned name list must
    // have one entry per domain.
    verifier(c.NbDomaines >= 1 && c.NbDomaines <= MaxDomaines && c.Domaines.taille() == c.NbDomaines
                 && noms.size() == c.NbDomaines,
             u"NbDomaines %1, %2 domaines, %3 noms"_s.arg(c.NbDomaines).arg(c.Domaines.taille()).arg(noms.size()));
    // Les domaines, mis bout à bout, donnent les compétences 1..NbCompet dans l'ordre.
    int suivante = 1;
    // suivante walks the competences across all domains. With two domains of 2 and 3 competences,
    // the first must index 1 and 2 and the second 3, 4 and 5.
    for (int d = 1; d <= c.Domaines.taille(); ++d) {
        const Domaine &dom = c.Domaines[d];
        verifier(dom.Numero == d && dom.Compet.taille() == dom.NbCompet && dom.IndexCompet.taille() == dom.NbCompet,
                 u"domaine %1 incohérent (numéro %2, %3 compétences)"_s.arg(d).arg(dom.Numero).arg(dom.NbCompet));
        for (int k = 1; k <= dom.NbCompet; ++k, ++suivante) {
            fuzz::Verifier(dom.IndexCompet[k] == suivante, "domaines", [&] {
                return u"domaine %1 : compétence %2 au lieu de %3"_s.arg(d).arg(dom.IndexCompet[k]).arg(suivante);
            });
            // Each competence's domain name and text must match the domain's own copy. suivante <=
            // NbCompet is tested first, so DomaineCompet and TexteCompet are not read past
            // NbCompet.
            fuzz::Verifier(suivante <= c.NbCompet && c.DomaineCompet[suivante] == dom.Nom
                               && c.TexteCompet[suivante] == dom.Compet[k],
                           "domaines", [&] {
                               return u"compétence %1 rangée dans le domaine %2"_s.arg(suivante).arg(
                                   fuzz::Montrer(dom.Nom));
                           });
        }
    }
    // After the loop, suivante is one past the last competence seen, so NbCompet 5 requires 6; a
    // smaller value means competences were left outside every domain.
    verifier(suivante == c.NbCompet + 1,
             u"les domaines portent %1 compétences sur %2"_s.arg(suivante - 1).arg(c.NbCompet));
}

} // namespace

// Each input becomes the referential file ref.txt of a document filled with known content. The
// document is snapshotted before loading so that both a refusal and a success can be compared with
// it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *octets, size_t taille)
{
    return fuzz::Executer([&] {
        Compet c;
        fuzz::RemplirDocumentConnu(c);
        c.RepProgramme = fuzz::Dossier();
        c.RepInstallation = fuzz::CheminPrive(u"installation"_s);
        c.FichierCompet = u"ref.txt"_s;
        // The input is written after FichierCompet is set, so the loader reads exactly these bytes
        // under that name.
        fuzz::EcrireEntree(c.FichierCompet, octets, taille);
        const fuzz::Instantane avant = fuzz::Photographier(c);
        const CompteRendu cr = ChargerReferentiel(c);

        // Whatever the outcome, the document part must come out unchanged.
        const QString difference = fuzz::DifferenceDocuments(avant.document, c);
        fuzz::Verifier(difference.isEmpty(), "document-touche", u"le référentiel a changé le document : "_s + difference);
        // On refusal, the message is checked and the whole snapshot must be unchanged; then this
        // input ends.
        if (!cr) {
            fuzz::VerifierMessageDeRefus(cr);
            fuzz::VerifierInchange(avant, c);
            return;
        }
        // These checks run only on accepted referentials. VerifierDomaines, the only one taking c
        // by non-const reference, runs last.
        VerifierTables(c);
        VerifierNiveaux(c);
        VerifierDomaines(c);
    });
}
