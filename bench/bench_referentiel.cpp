// Lecture du référentiel du B2i (à chaque ouverture d'un espace de travail).

#include "mesures.h"

#include "model/compet.h"
#include "model/referentiel.h"

namespace {

void BM_ChargerReferentielB2i(benchmark::State &state)
{
    Compet c;
    c.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
    for (auto _ : state) {
        c.FichierCompet = FichierB2i;
        if (!ChargerReferentiel(c) || c.NbCompet != 52)
            state.SkipWithError("référentiel");
        ConstruireDomaines(c);
    }
}

BENCHMARK(BM_ChargerReferentielB2i)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
