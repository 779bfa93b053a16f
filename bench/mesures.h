#pragma once

#include <benchmark/benchmark.h>

#include <QDir>
#include <QString>

#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <fstream>
#include <map>
#include <string>

// Dossier des fichiers de mesure : en mémoire (tmpfs) quand c'est possible,
// pour mesurer le programme et non le disque. TESSERA_BENCH_DOSSIER en donne
// un autre, pour mesurer sur un vrai disque.
inline QString DossierMesures()
{
    const QString choisi = qEnvironmentVariable("TESSERA_BENCH_DOSSIER");
    if (!choisi.isEmpty() && QDir(choisi).exists())
        return choisi;
    const QString shm = QStringLiteral("/dev/shm");
    return QDir(shm).exists() ? shm : QDir::tempPath();
}

// Mémoire résidente (ko) lue dans /proc : « VmRSS » ou « VmHWM » (pointe).
inline long MemoireKo(const char *cle)
{
    std::ifstream status("/proc/self/status");
    std::string ligne;
    const std::string prefixe = std::string(cle) + ":";
    while (std::getline(status, ligne))
        if (ligne.rfind(prefixe, 0) == 0)
            return std::stol(ligne.substr(prefixe.size()));
    return -1;
}

// Remet la pointe de mémoire au niveau actuel (Linux).
inline void RemettrePointeAZero()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Rend au système les pages libérées que la bibliothèque C garde, pour que la
// mémoire résidente mesurée ensuite ne compte que ce qui vit.
inline void RendreMemoireLiberee()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Rapporteur console qui retient la médiane (ou la mesure unique) de chaque
// mesure, pour en calculer des rapports à la fin du même passage.
class RapporteurMedianes : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> medianes;  // nom -> temps réel en ms

    // La médiane d'une mesure, cherchée par le début de son nom (« BM_x » trouve
    // « BM_x/iterations:3 ») ; -1 quand elle n'a pas tourné.
    double mediane(const std::string &nom) const
    {
        for (const auto &[cle, ms] : medianes)
            if (cle == nom || cle.rfind(nom + '/', 0) == 0)
                return ms;
        return -1.0;
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            // « BM_x/real_time » est rangé sous « BM_x ».
            std::string nom = r.run_name.str();
            if (const auto pos = nom.find("/real_time"); pos != std::string::npos)
                nom.erase(pos, 10);
            const double ms = r.GetAdjustedRealTime() * 1e3
                / benchmark::GetTimeUnitMultiplier(r.time_unit);
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name == "median")
                    medianes[nom] = ms;
            } else if (!medianes.count(nom)) {
                medianes[nom] = ms;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Fait tourner les mesures choisies sur la ligne de commande ; `rapporteur`
// en garde les médianes.
inline void Mesurer(int &argc, char **argv, RapporteurMedianes &rapporteur)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&rapporteur);
    benchmark::Shutdown();
}

// Les plafonds d'un programme de mesure : chaque mesure dit sa valeur, son
// rapport à la référence mesurée dans le même passage et son plafond ; le
// programme sort en échec (make bench aussi) quand un plafond est dépassé.
class Plafonds
{
public:
    // Un rapport mesure / référence, à ne pas dépasser.
    void rapport(const char *quoi, double mesureMs, double referenceMs, double plafond, const char *reference)
    {
        if (mesureMs <= 0 || referenceMs <= 0) {
            std::printf("%s : non mesuré\n", quoi);
            manques_ += 1;
            return;
        }
        const double r = mesureMs / referenceMs;
        const bool tenu = r <= plafond;
        std::printf("%s : %.2f ms, soit %.2f fois %s (%.2f ms) ; plafond %.2f fois : %s\n", quoi, mesureMs, r,
                    reference, referenceMs, plafond, tenu ? "tenu" : "DÉPASSÉ");
        manques_ += tenu ? 0 : 1;
    }

    // Une valeur absolue (ms, Mo...), à ne pas dépasser.
    void valeur(const char *quoi, double mesure, double plafond, const char *unite)
    {
        const bool tenu = mesure >= 0 && mesure <= plafond;
        std::printf("%s : %.2f %s ; plafond %.2f %s : %s\n", quoi, mesure, unite, plafond, unite,
                    tenu ? "tenu" : "DÉPASSÉ");
        manques_ += tenu ? 0 : 1;
    }

    // Le code de sortie du programme de mesure.
    int code() const
    {
        if (manques_ > 0)
            std::printf("%d plafond(s) dépassé(s)\n", manques_);
        return manques_ > 0 ? 1 : 0;
    }

private:
    int manques_ = 0;
};
