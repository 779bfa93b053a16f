// Chargement et écriture d'un fichier global de 2000 élèves × 200 compétences
// (environ 9 Mo), comparés à la lecture brute des mêmes octets.

#include "mesures.h"

#include "model/compet.h"
#include "model/fichierglobal.h"

#include <QFile>

#include <string_view>
#include <vector>

namespace {

QString CheminFichier(int nbCompet)
{
    return QDir(DossierMesures()).filePath(QStringLiteral("tessera-bench-%1.b2i").arg(nbCompet));
}

// Fichier global plein : chaque compétence cochée, datée et validée.
void GenererFichier(int nbEleves, int nbCompet)
{
    QByteArray octets = "RudoZ2u.txt\r\n";
    for (int i = 1; i <= nbEleves; ++i) {
        octets += "Coll\xE8ge Jean Moulin;0750001A;Paris;2026/2027;12/12/2026;";
        octets += "6" + QByteArray(1, char('A' + i % 8)) + ";NOM" + QByteArray::number(i) + ";Pr\xE9nom;05/03/2015; ";
        octets += QByteArray::number(nbCompet);
        for (int j = 1; j <= nbCompet; ++j) {
            const int jour = 1 + (i + j) % 28;
            octets += ";C" + QByteArray::number(j) + ";Oui;" + (jour < 10 ? "0" : "") + QByteArray::number(jour)
                + "/10/26;Oui";
        }
        octets += ";Mme Martin;Technologie;M. L\xE9ger;20/06/2027\r\n";
    }
    QFile f(CheminFichier(nbCompet));
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size())
        std::abort();
}

void BM_ChargerFichierGlobal(benchmark::State &state)
{
    const QString chemin = CheminFichier(200);
    for (auto _ : state) {
        Compet c;
        if (!ChargerFichierGlobal(c, chemin) || c.NbEleves != 2000)
            state.SkipWithError("chargement");
        benchmark::DoNotOptimize(c.Eleves);
    }
}

void BM_EcrireFichierGlobal(benchmark::State &state)
{
    Compet c;
    ChargerFichierGlobal(c, CheminFichier(200));
    const QString chemin = QDir(DossierMesures()).filePath(QStringLiteral("tessera-bench-ecrit.b2i"));
    for (auto _ : state) {
        if (!EcrireFichierGlobal(c, chemin))
            state.SkipWithError("écriture");
    }
    QFile::remove(chemin);
}

// La référence : lire les mêmes octets et les découper sur « ; » par la boucle la plus simple.
void BM_LectureBrute(benchmark::State &state)
{
    const QString chemin = CheminFichier(200);
    std::vector<std::string_view> champs;
    for (auto _ : state) {
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("lecture");
        const QByteArray octets = f.readAll();
        champs.clear();
        const char *debut = octets.constData();
        const char *fin = debut + octets.size();
        const char *champ = debut;
        for (const char *p = debut; p < fin; ++p) {
            if (*p == ';' || *p == '\n') {
                champs.emplace_back(champ, size_t(p - champ));
                champ = p + 1;
            }
        }
        benchmark::DoNotOptimize(champs.data());
    }
}

// Chaque groupe se trouve par son étiquette : le temps doit rester linéaire
// dans la longueur des lignes.
void BM_ChargerSelonNbCompet(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString chemin = CheminFichier(n);
    for (auto _ : state) {
        Compet c;
        ChargerFichierGlobal(c, chemin);
        benchmark::DoNotOptimize(c.Eleves);
    }
    state.SetComplexityN(n);
}

BENCHMARK(BM_ChargerFichierGlobal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EcrireFichierGlobal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LectureBrute)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChargerSelonNbCompet)
    ->Arg(25)->Arg(50)->Arg(100)->Arg(200)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    for (int n : {25, 50, 100, 200})
        GenererFichier(2000, n);

    // Mémoire de pointe du document chargé, au-dessus du processus vide.
    RemettrePointeAZero();
    const long avant = MemoireKo("VmRSS");
    {
        Compet c;
        ChargerFichierGlobal(c, CheminFichier(200));
        const long pointe = MemoireKo("VmHWM");
        std::printf("Mémoire de pointe du chargement (2000 × 200) : %.1f Mo au-dessus du processus "
                    "(plafond 64 Mo)\n",
                    double(pointe - avant) / 1024.0);
    }

    benchmark::Initialize(&argc, argv);
    RapporteurMedianes rapporteur;
    benchmark::RunSpecifiedBenchmarks(&rapporteur);
    benchmark::Shutdown();

    const auto &m = rapporteur.medianes;
    const auto brut = m.find("BM_LectureBrute");
    if (brut != m.end() && brut->second > 0) {
        for (const char *nom : {"BM_ChargerFichierGlobal", "BM_EcrireFichierGlobal"}) {
            const auto it = m.find(nom);
            if (it != m.end())
                std::printf("%s : %.1f ms, soit %.2f fois la lecture brute (%.1f ms ; plafond 4)\n", nom,
                            it->second, it->second / brut->second, brut->second);
        }
    }
    for (int n : {25, 50, 100, 200})
        QFile::remove(CheminFichier(n));
    return 0;
}
