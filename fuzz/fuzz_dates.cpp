// Dates tapées : aucune entrée ne plante ; une date lue est une date valide
// que FormaterDate écrit de façon stable ; l'année scolaire se déduit de
// toute date lue ; le temps de lecture suit la longueur du texte.
//
// Les deux premiers octets de l'entrée découpent le reste en début, milieu
// et fin : le milieu répété jusqu'à une vingtaine de milliers de caractères
// donne un long texte de même forme, qui doit se lire aussi vite, à la
// longueur près, que les textes courts.

#include "commun.h"
#include "model/dates.h"

#include <ctime>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype LongueurGonflee = 20000;
// Une lecture linéaire de 20 000 caractères prend quelques dizaines de
// microsecondes ; une lecture quadratique, des secondes.
constexpr double BudgetSecondes = 0.25;

double TempsProcesseur()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void VerifierTexte(const QString &texte)
{
    const auto date = LireDate(texte);
    const QString formatee = FormaterDate(texte);
    if (date) {
        fuzz::Verifier(date->isValid(), "date-valide", u"%1 lu comme une date invalide"_s.arg(fuzz::Montrer(texte)));
        const auto relue = LireDate(formatee);
        fuzz::Verifier(relue && *relue == *date, "date-relue",
                       u"%1 lu %2, mis en forme %3 qui ne se relit pas pareil"_s.arg(
                           fuzz::Montrer(texte), date->toString(Qt::ISODate), fuzz::Montrer(formatee)));
    } else {
        fuzz::Verifier(formatee == texte, "date-intacte",
                       u"%1 n'est pas une date mais FormaterDate le change en %2"_s.arg(fuzz::Montrer(texte),
                                                                                         fuzz::Montrer(formatee)));
    }
    fuzz::Verifier(FormaterDate(formatee) == formatee, "date-idempotente",
                   u"FormaterDate(%1) = %2, mais FormaterDate(%2) = %3"_s.arg(fuzz::Montrer(texte), fuzz::Montrer(formatee),
                                                                            fuzz::Montrer(FormaterDate(formatee))));

    const auto annee = AnneeScolaireDe(texte);
    fuzz::Verifier(annee.has_value() == date.has_value(), "annee-scolaire",
                   u"%1 : date %2, année scolaire %3"_s.arg(fuzz::Montrer(texte), date ? u"lue"_s : u"non lue"_s,
                                                           annee ? annee->texte() : u"aucune"_s));
    if (annee && date)
        fuzz::Verifier(annee->fin == annee->debut + 1
                           && (annee->debut == date->year() || annee->debut == date->year() - 1),
                       "annee-scolaire",
                       u"la date %1 tombe dans l'année scolaire %2"_s.arg(date->toString(Qt::ISODate),
                                                                          annee->texte()));

    const QString anneeFormatee = FormaterAnneeScolaire(texte);
    fuzz::Verifier(FormaterAnneeScolaire(anneeFormatee) == anneeFormatee, "annee-idempotente",
                   u"FormaterAnneeScolaire(%1) = %2, qui se remet en forme en %3"_s.arg(
                       fuzz::Montrer(texte), fuzz::Montrer(anneeFormatee),
                       fuzz::Montrer(FormaterAnneeScolaire(anneeFormatee))));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *octets, size_t taille)
{
    return fuzz::Executer([&] {
        if (taille < 2) {
            VerifierTexte(QString::fromUtf8(reinterpret_cast<const char *>(octets), qsizetype(taille)));
            return;
        }
        const QString texte = QString::fromUtf8(reinterpret_cast<const char *>(octets) + 2, qsizetype(taille) - 2);
        VerifierTexte(texte);

        const qsizetype debut = octets[0] % (texte.size() + 1);
        const qsizetype milieu = octets[1] % (texte.size() - debut + 1);
        if (milieu == 0)
            return;
        const QString motif = texte.sliced(debut, milieu);
        const QString gonfle = texte.first(debut) + motif.repeated(LongueurGonflee / milieu + 1)
            + texte.sliced(debut + milieu);
        const double t0 = TempsProcesseur();
        VerifierTexte(gonfle);
        const double duree = TempsProcesseur() - t0;
        fuzz::Verifier(duree < BudgetSecondes, "temps-lineaire",
                       u"%1 caractères (motif %2 répété) lus en %3 s"_s.arg(gonfle.size())
                           .arg(fuzz::Montrer(motif))
                           .arg(duree, 0, 'f', 3));
    });
}
