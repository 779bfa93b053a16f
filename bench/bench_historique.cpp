// Annuler et rétablir une validation de toute une classe de 2000 élèves (avec
// la ligne de niveau 2, qui entraîne 51 autres compétences) : au plus une
// image (16 ms). Comparé à la simple écriture des mêmes valeurs.

#include "mesures.h"

#include "compet.h"
#include "document.h"
#include "modification.h"
#include "referentiel.h"
#include "validation.h"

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
                e.Maitrise[k] = Oui;
        for (Eleve &e : c.Eleves)
            for (int k = (j == 52 ? 1 : j); k <= j; ++k)
                e.Maitrise[k].clear();
        benchmark::DoNotOptimize(c.Eleves);
    }
}

BENCHMARK(BM_AnnulerRetablir)->Arg(5)->Arg(52)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EnregistrerModification)->Arg(5)->Arg(52)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EcritureBrute)->Arg(5)->Arg(52)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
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
    return 0;
}
