// Fusion de 1000 fichiers-élèves (sauvegardes comprises), recherche dans un
// arbre de 500 dossiers et 5000 fichiers, éclatement de 2000 élèves ; chacune
// comparée au même travail fait par les fonctions de fichiers les plus nues.

#include "mesures.h"

#include "model/compet.h"
#include "model/document.h"
#include "model/eclatement.h"
#include "model/fichierglobal.h"
#include "model/fusion.h"
#include "model/recherchefichiers.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

constexpr int NbCompet = 45;  // le B2i
constexpr int NbClasses = 20;

QString Racine()
{
    static const QString racine = QDir(DossierMesures()).filePath(QStringLiteral("tessera-bench-fusion"));
    return racine;
}

QString Chemin(const QString &relatif)
{
    return QDir(Racine()).filePath(relatif);
}

// Un document de `n` élèves répartis en 20 classes, la moitié des
// compétences cochées et datées, un tiers validées.
Compet Document(int n)
{
    Compet c;
    c.NbCompet = NbCompet;
    c.ExtFichier = QStringLiteral("b2i");
    c.FichierCompet = QStringLiteral("RudoZ2u.txt");
    c.College = QStringLiteral("Collège Jean Moulin");
    c.Code = QStringLiteral("0750001A");
    c.Ville = QStringLiteral("Paris");
    c.AnneeScolaire = QStringLiteral("2026/2027");
    c.DateSaisie = QStringLiteral("12/12/2026");
    c.NomProf = QStringLiteral("Mme Martin");
    c.DisciplineProf = QStringLiteral("Technologie");
    c.NomPrincipal = QStringLiteral("M. Léger");
    c.DatePrincipal = QStringLiteral("20/06/2027");
    Tableau1<Eleve> eleves;
    for (int i = 1; i <= n; ++i) {
        Eleve e = NouvelEleve(QStringLiteral("6%1").arg(QChar(u'A' + i % NbClasses)), QStringLiteral("NOM%1").arg(i),
                              QStringLiteral("Prénom"), QStringLiteral("05/03/2014"));
        for (int j = 1; j <= NbCompet; ++j) {
            if ((i + j) % 2 == 0) {
                e.Acquis[j] = Oui;
                e.DateAcquis[j] = QStringLiteral("%1/10/26").arg(1 + (i + j) % 28, 2, 10, QChar(u'0'));
            }
            if ((i + j) % 3 == 0)
                e.Maitrise[j] = Oui;
        }
        eleves.ajouter(std::move(e));
    }
    RemplacerEleves(c, std::move(eleves));
    return c;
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

// La référence : copier les mêmes 1000 fichiers, sans rien lire ni vérifier.
void BM_CopierFichiers(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Compet c;
        const QStringList fichiers = PreparerFusion(c);
        state.ResumeTiming();
        for (const QString &f : fichiers)
            if (!QFile::copy(f, f + QStringLiteral(".copie")))
                state.SkipWithError("copie");
    }
}

// 20 dossiers de 24 sous-dossiers (500 dossiers) ; 10 fichiers dans chacun,
// dont un sur dix d'un autre type (5000 fichiers).
void PreparerArbre()
{
    const QString arbre = Chemin(QStringLiteral("arbre"));
    QDir(arbre).removeRecursively();
    const auto remplir = [](const QString &dossier) {
        QDir().mkpath(dossier);
        for (int k = 0; k < 10; ++k) {
            QFile f(QDir(dossier).filePath(QStringLiteral("NOM%1 Prénom.%2").arg(k).arg(k == 9 ? u"bak"_qs : u"b2i"_qs)));
            if (!f.open(QIODevice::WriteOnly))
                std::abort();
        }
    };
    for (int a = 0; a < 20; ++a) {
        const QString haut = QDir(arbre).filePath(QStringLiteral("classe%1").arg(a));
        remplir(haut);
        for (int b = 0; b < 24; ++b)
            remplir(QDir(haut).filePath(QStringLiteral("groupe%1").arg(b)));
    }
}

void BM_ChercherFichiers(benchmark::State &state)
{
    const QString arbre = Chemin(QStringLiteral("arbre"));
    for (auto _ : state) {
        int trouves = 0;
        const FinRecherche fin = ChercherFichiers(
            arbre, QStringLiteral("*.b2i"), [] { return false; },
            [&trouves](const QString &) {
                ++trouves;
                return true;
            });
        if (fin != FinRecherche::Terminee || trouves != 4500)
            state.SkipWithError("recherche");
    }
}

// La référence : parcourir le même arbre par QDirIterator, sans tri ni filtre.
void BM_ParcoursBrut(benchmark::State &state)
{
    const QString arbre = Chemin(QStringLiteral("arbre"));
    for (auto _ : state) {
        int vus = 0;
        QDirIterator it(arbre, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++vus;
        }
        if (vus != 5500)
            state.SkipWithError("parcours");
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

// La référence : 2000 fichiers de mêmes tailles dans les mêmes dossiers, par QFile.
void BM_EcrireFichiersBruts(benchmark::State &state)
{
    const Compet c = Document(2000);
    EcrivainLignes ecrivain(c);
    std::vector<QByteArray> lignes;
    for (const Eleve &e : c.Eleves) {
        QByteArray ligne;
        ecrivain.ajouterLigne(ligne, e);
        lignes.push_back(ligne);
    }
    const QString dossier = Chemin(QStringLiteral("bruts"));
    for (auto _ : state) {
        state.PauseTiming();
        QDir(dossier).removeRecursively();
        QDir().mkpath(dossier);
        state.ResumeTiming();
        for (int i = 1; i <= c.NbEleves; ++i) {
            const Eleve &e = c.Eleves[i];
            const QString classe = QDir(dossier).filePath(e.Classe);
            QDir().mkdir(classe);
            QFile f(QDir(classe).filePath(e.NomComplet() + QStringLiteral(".b2i")));
            if (!f.open(QIODevice::WriteOnly) || f.write(lignes[size_t(i - 1)]) != lignes[size_t(i - 1)].size())
                state.SkipWithError("écriture");
        }
    }
}

BENCHMARK(BM_FusionnerFichiers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CopierFichiers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ChercherFichiers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParcoursBrut)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EclaterFichierGlobal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_EcrireFichiersBruts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    PreparerArbre();

    benchmark::Initialize(&argc, argv);
    RapporteurMedianes rapporteur;
    benchmark::RunSpecifiedBenchmarks(&rapporteur);
    benchmark::Shutdown();

    const auto mediane = [&rapporteur](const std::string &nom) { return rapporteur.mediane(nom); };
    struct Comparaison
    {
        const char *mesure;
        const char *reference;
        const char *texte;
        double plafondMs;
    };
    for (const Comparaison &k : {Comparaison{"BM_FusionnerFichiers", "BM_CopierFichiers",
                                             "Fusion de 1000 fichiers-élèves (sauvegardes comprises)", 2000},
                                 Comparaison{"BM_ChercherFichiers", "BM_ParcoursBrut",
                                             "Recherche dans 500 dossiers et 5000 fichiers", 1000},
                                 Comparaison{"BM_EclaterFichierGlobal", "BM_EcrireFichiersBruts",
                                             "Eclatement de 2000 élèves", 2000}}) {
        const double mesure = mediane(k.mesure);
        const double reference = mediane(k.reference);
        if (mesure < 0 || reference <= 0)
            continue;
        std::printf("%s : %.1f ms (plafond %.0f ms), soit %.2f fois la référence %s (%.1f ms)\n", k.texte,
                    mesure, k.plafondMs, mesure / reference, k.reference, reference);
    }
    QDir(Racine()).removeRecursively();
    return 0;
}
