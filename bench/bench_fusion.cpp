// Fusion de 1000 fichiers-élèves (sauvegardes comprises) et éclatement de 2000
// élèves ; chacun comparé au même travail fait par les fonctions de fichiers
// les plus nues. La recherche des fichiers se mesure avec sa fenêtre
// (bench_recherche).

#include "donnees.h"
#include "mesures.h"

#include "model/compet.h"
#include "model/document.h"
#include "model/eclatement.h"
#include "model/fichierglobal.h"
#include "model/fusion.h"

#include <QFile>
#include <QTemporaryDir>

#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace {

constexpr int NbCompet = 200;

QString Racine()
{
    static const QString racine = QDir(DossierMesures()).filePath(QStringLiteral("tessera-bench-fusion"));
    return racine;
}

QString Chemin(const QString &relatif)
{
    return QDir(Racine()).filePath(relatif);
}

// Un document de `n` élèves aux données d'un vrai collège (classes de 28).
Compet Document(int n)
{
    return donnees::Document(n, NbCompet);
}

// Le fichier global de 1000 élèves et, écrits par l'éclatement, les 1000
// fichiers-élèves de ces mêmes élèves ; rend leurs chemins.
QStringList PreparerFusion(Compet &c)
{
    QDir(Chemin(QStringLiteral("fusion"))).removeRecursively();
    QDir().mkpath(Chemin(QStringLiteral("fusion/eleves")));
    c = Document(1000);
    if (!EcrireFichierGlobal(c, Chemin(QStringLiteral("fusion/notes.b2i"))))
        std::abort();
    const RapportEclatement r = EclaterFichierGlobal(c, Chemin(QStringLiteral("fusion/eleves")));
    if (!r.compteRendu || r.fichiers.size() != 1000)
        std::abort();
    return r.fichiers;
}

void BM_FusionnerFichiers(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Compet c;
        const QStringList fichiers = PreparerFusion(c);
        state.ResumeTiming();
        const RapportFusion r = FusionnerFichiers(c, Chemin(QStringLiteral("fusion/notes.b2i")), fichiers);
        if (!r.compteRendu || r.fusionnes.size() != 1000)
            state.SkipWithError("fusion");
        benchmark::DoNotOptimize(c.Eleves);
    }
}

// La référence : ce que toute fusion doit faire au moins, par les fonctions
// de fichiers les plus nues : copier le fichier global (sa sauvegarde, faite
// avant toute fusion), puis lire chaque fichier, le renommer en .bak, le relire.
void BM_LireRenommerRelire(benchmark::State &state)
{
    const QString global = Chemin(QStringLiteral("fusion/notes.b2i"));
    for (auto _ : state) {
        state.PauseTiming();
        Compet c;
        const QStringList fichiers = PreparerFusion(c);
        state.ResumeTiming();
        qsizetype octets = 0;
        {
            QFile source(global);
            QFile copie(global.chopped(3) + QStringLiteral("bak"));
            if (!source.open(QIODevice::ReadOnly) || !copie.open(QIODevice::WriteOnly))
                state.SkipWithError("sauvegarde du fichier global");
            octets += copie.write(source.readAll());
        }
        for (const QString &f : fichiers) {
            QFile avant(f);
            if (!avant.open(QIODevice::ReadOnly))
                state.SkipWithError("lecture");
            octets += avant.readAll().size();
            avant.close();
            const QString bak = f.chopped(3) + QStringLiteral("bak");
            if (!QFile::rename(f, bak))
                state.SkipWithError("renommage");
            QFile apres(bak);
            if (!apres.open(QIODevice::ReadOnly))
                state.SkipWithError("relecture");
            octets += apres.readAll().size();
        }
        benchmark::DoNotOptimize(octets);
    }
}

void BM_EclaterFichierGlobal(benchmark::State &state)
{
    const Compet c = Document(2000);
    const QString dossier = Chemin(QStringLiteral("eclatement"));
    for (auto _ : state) {
        state.PauseTiming();
        QDir(dossier).removeRecursively();
        QDir().mkpath(dossier);
        state.ResumeTiming();
        const RapportEclatement r = EclaterFichierGlobal(c, dossier);
        if (!r.compteRendu || r.fichiers.size() != 2000)
            state.SkipWithError("éclatement");
    }
}

// La référence : les mêmes lignes, mises en forme par le même écrivain, dans
// les mêmes dossiers, écrites sans risque comme le fait l'éclatement (chacune
// sous un nom provisoire, puis renommée), et le disque attendu une fois à la
// fin : le rapport mesure ce que l'éclatement ajoute autour des fichiers.
void BM_EcrireFichiersBruts(benchmark::State &state)
{
    const Compet c = Document(2000);
    const QString dossier = Chemin(QStringLiteral("bruts"));
    QByteArray ligne;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(dossier).removeRecursively();
        QDir().mkpath(dossier);
        state.ResumeTiming();
        EcrivainLignes ecrivain(c);
        for (int i = 1; i <= c.NbEleves; ++i) {
            const Eleve &e = c.Eleves[i];
            ligne.clear();
            ecrivain.ajouterLigne(ligne, e);
            const QString classe = QDir(dossier).filePath(e.Classe);
            QDir().mkdir(classe);
            const QString fichier = QDir(classe).filePath(e.NomComplet() + QStringLiteral(".b2i"));
            QFile f(fichier + QStringLiteral(".tmp"));
            if (!f.open(QIODevice::WriteOnly) || f.write(ligne) != ligne.size())
                state.SkipWithError("écriture");
            f.close();
            if (::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(fichier).constData()) != 0)
                state.SkipWithError("renommage");
        }
        const int fd = ::open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY);
        ::syncfs(fd);
        ::close(fd);
    }
}

BENCHMARK(BM_FusionnerFichiers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LireRenommerRelire)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_EclaterFichierGlobal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_EcrireFichiersBruts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RapporteurMedianes rapporteur;
    benchmark::RunSpecifiedBenchmarks(&rapporteur);
    benchmark::Shutdown();

    const auto m = [&rapporteur](const char *nom) { return rapporteur.mediane(nom); };
    Plafonds plafonds;
    plafonds.rapport("Fusion de 1000 fichiers-élèves (sauvegardes comprises)", m("BM_FusionnerFichiers"),
                     m("BM_LireRenommerRelire"), 2.0,
                     "copier le fichier global, puis lire, renommer en .bak et relire chaque fichier");
    plafonds.rapport("Eclatement de 2000 élèves", m("BM_EclaterFichierGlobal"), m("BM_EcrireFichiersBruts"), 2.0,
                     "les mêmes lignes mises en forme, écrites puis renommées par QFile");
    QDir(Racine()).removeRecursively();
    return plafonds.code();
}
