// Annuler et rétablir une validation de toute une classe de 2000 élèves (avec
// la ligne de niveau 2, qui entraîne 51 autres compétences) : au plus une
// image (16 ms). Comparé à la simple écriture des mêmes valeurs.

#include "mesures.h"

#include "model/compet.h"
#include "model/document.h"
#include "model/historique.h"
#include "model/modification.h"
#include "model/referentiel.h"
#include "model/validation.h"

#include <cstdio>

namespace {

Compet ClasseDe2000()
{
    Compet c;
    c.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
    c.FichierCompet = FichierB2i;
    if (!ChargerReferentiel(c))
        std::abort();
    Tableau1<Eleve> eleves;
    for (int i = 1; i <= 2000; ++i)
        eleves.ajouter(NouvelEleve(QStringLiteral("3A"), QStringLiteral("NOM%1").arg(i), QStringLiteral("Prénom"),
                                   QString()));
    RemplacerEleves(c, std::move(eleves));
    return c;
}

// La validation de la colonne : compétence `j` pour toute la classe.
Modification ValiderClasse(Compet &c, int j)
{
    const QList<int> classe = ElevesDeClasse(c, QStringLiteral("3A"));
    PhotoResultats photo(c, classe);
    AppliquerMaitriseClasse(c, classe, j, true);
    return photo.terminer(c, QStringLiteral("Valider C%1 pour la classe 3A").arg(j));
}

void BM_AnnulerRetablir(benchmark::State &state)
{
    Compet c = ClasseDe2000();
    const Modification m = ValiderClasse(c, int(state.range(0)));
    for (auto _ : state) {
        m.annuler(c);
        m.refaire(c);
    }
}

void BM_EnregistrerModification(benchmark::State &state)
{
    Compet c = ClasseDe2000();
    const int j = int(state.range(0));
    for (auto _ : state) {
        const Modification m = ValiderClasse(c, j);
        benchmark::DoNotOptimize(m);
        m.annuler(c);
    }
}

// Le plancher : écrire puis effacer les mêmes valeurs, sans historique ni compteurs.
void BM_EcritureBrute(benchmark::State &state)
{
    Compet c = ClasseDe2000();
    const int j = int(state.range(0));
    for (auto _ : state) {
        for (Eleve &e : c.Eleves)
            for (int k = (j == 52 ? 1 : j); k <= j; ++k)
                e.Maitrise.poser(k, Oui);
        for (Eleve &e : c.Eleves)
            for (int k = (j == 52 ? 1 : j); k <= j; ++k)
                e.Maitrise.vider(k);
        benchmark::DoNotOptimize(c.Eleves);
    }
}

BENCHMARK(BM_AnnulerRetablir)->Arg(5)->Arg(52)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EnregistrerModification)->Arg(5)->Arg(52)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EcritureBrute)->Arg(5)->Arg(52)->Unit(benchmark::kMillisecond)->UseRealTime();

// La mémoire de l'historique, comparée à celle du document lui-même (la
// mémoire résidente que prend la classe de 2000 élèves) : une validation de
// la classe sur la ligne de niveau 2 (52), puis dix, puis deux cents pas.
struct MemoireHistorique
{
    qsizetype unPas = 0;
    qsizetype dixPas = 0;
    qsizetype deuxCents = 0;
    long documentKo = 0;
};

MemoireHistorique MesurerMemoire()
{
    MemoireHistorique r;
    const long avant = MemoireKo("VmRSS");
    Compet c = ClasseDe2000();
    r.documentKo = MemoireKo("VmRSS") - avant;
    Historique h;
    for (int k = 1; k <= 200; ++k) {
        // Valider puis retirer, tour à tour : chaque pas change les 2000 élèves.
        const QList<int> classe = ElevesDeClasse(c, QStringLiteral("3A"));
        PhotoResultats photo(c, classe);
        AppliquerMaitriseClasse(c, classe, 52, k % 2 == 1);
        h.pousser(photo.terminer(c, QStringLiteral("C52")));
        if (k == 1)
            r.unPas = h.octets();
        if (k == 10)
            r.dixPas = h.octets();
    }
    r.deuxCents = h.octets();
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    const MemoireHistorique memoire = MesurerMemoire();
    benchmark::Initialize(&argc, argv);
    RapporteurMedianes rapporteur;
    benchmark::RunSpecifiedBenchmarks(&rapporteur);
    benchmark::Shutdown();
    const auto &m = rapporteur.medianes;
    for (const char *arg : {"5", "52"}) {
        const auto brut = m.find(std::string("BM_EcritureBrute/") + arg);
        const auto aller = m.find(std::string("BM_AnnulerRetablir/") + arg);
        if (brut == m.end() || aller == m.end() || brut->second <= 0)
            continue;
        // Un aller-retour fait deux opérations : chacune prend la moitié.
        std::printf("Compétence %s, 2000 élèves : annuler ou rétablir %.2f ms (plafond 16), soit %.2f fois "
                    "l'écriture brute des mêmes valeurs (%.2f ms)\n",
                    arg, aller->second / 2, aller->second / brut->second, brut->second / 2);
    }
    const double mo = 1024.0 * 1024.0;
    std::printf("Historique, validation de la classe de 2000 élèves sur la ligne de niveau 2 : un pas %.2f Mo "
                "(plafond 2), dix pas %.1f Mo, deux cents pas %.1f Mo (plafond 64) ; le document lui-même "
                "%.1f Mo\n",
                double(memoire.unPas) / mo, double(memoire.dixPas) / mo, double(memoire.deuxCents) / mo,
                double(memoire.documentKo) / 1024.0);
    return memoire.unPas <= 2 * 1024 * 1024 && memoire.deuxCents <= Historique::OctetsMax ? 0 : 1;
}
