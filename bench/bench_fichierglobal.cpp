// Chargement et enregistrement d'un fichier global de 2000 élèves × 200
// compétences, aux données d'un vrai collège : le chargement comparé à la
// lecture brute des mêmes octets, l'enregistrement tel que le fait le menu
// (version précédente gardée, fichier écrit et mis sur le disque) comparé à
// une boucle nue qui écrit et synchronise autant d'octets, sur un vrai disque.

#include "donnees.h"
#include "mesures.h"

#include "model/compet.h"
#include "model/documentouvert.h"
#include "model/fichierglobal.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <emmintrin.h>

#include <bit>
#include <string_view>
#include <vector>

namespace {

QString CheminFichier(int nbCompet)
{
    return QDir(DossierMesures()).filePath(QStringLiteral("tessera-bench-%1.b2i").arg(nbCompet));
}

void GenererFichier(int nbEleves, int nbCompet)
{
    donnees::EcrireFichier(CheminFichier(nbCompet), nbEleves, nbCompet);
}

// Un dossier sur un vrai disque (pas /dev/shm, où synchroniser ne coûte rien) :
// TESSERA_BENCH_DISQUE, ou le dossier courant.
QString DossierDisque()
{
    const QString choisi = qEnvironmentVariable("TESSERA_BENCH_DISQUE");
    return !choisi.isEmpty() && QDir(choisi).exists() ? choisi : QDir::currentPath();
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

// L'enregistrement du menu : la version remplacée gardée, puis le fichier écrit
// et mis sur le disque.
void BM_EnregistrerCommeLeMenu(benchmark::State &state)
{
    QTemporaryDir dossier(QDir(DossierDisque()).filePath(QStringLiteral("tessera-bench-XXXXXX")));
    const QString chemin = QDir(dossier.path()).filePath(QStringLiteral("notes.b2i"));
    DocumentOuvert document;
    if (!document.ouvrir(CheminFichier(200)))
        state.SkipWithError("chargement");
    if (!document.enregistrer(chemin))
        state.SkipWithError("écriture");
    for (auto _ : state) {
        if (!document.enregistrer(chemin))
            state.SkipWithError("écriture");
    }
}

// La référence : le même document mis en lignes par la boucle la plus simple
// (chaque valeur en Latin-1, « ; » entre elles), écrit d'un coup et
// synchronisé. Ni version gardée, ni fichier temporaire, ni contrôle.
void BM_EcritureEtSyncBrutes(benchmark::State &state)
{
    Compet c;
    if (!ChargerFichierGlobal(c, CheminFichier(200)))
        state.SkipWithError("chargement");
    QTemporaryDir dossier(QDir(DossierDisque()).filePath(QStringLiteral("tessera-bench-XXXXXX")));
    const QByteArray chemin = QFile::encodeName(QDir(dossier.path()).filePath(QStringLiteral("brut.b2i")));
    for (auto _ : state) {
        QByteArray octets = c.FichierCompet.toLatin1() + "\r\n";
        for (const Eleve &e : c.Eleves) {
            for (const QString *v : std::initializer_list<const QString *>{&c.College, &c.Code, &c.Ville, &c.AnneeScolaire, &c.DateSaisie, &e.Classe,
                                     &e.Nom, &e.Prenom, &e.DateNaissance})
                octets += v->toLatin1() + ';';
            octets += ' ' + QByteArray::number(c.NbCompet);
            for (int j = 1; j <= c.NbCompet; ++j)
                octets += ";C" + QByteArray::number(j) + ';' + e.Acquis[j].toLatin1() + ';'
                    + e.DateAcquis[j].toLatin1() + ';' + e.Maitrise[j].toLatin1();
            for (const QString *v : std::initializer_list<const QString *>{&c.NomProf, &c.DisciplineProf, &c.NomPrincipal, &c.DatePrincipal})
                octets += ';' + v->toLatin1();
            octets += "\r\n";
        }
        const int fd = ::open(chemin.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, octets.constData(), size_t(octets.size())) != octets.size() || ::fsync(fd) != 0)
            state.SkipWithError("écriture");
        ::close(fd);
    }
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
        // Le découpage le plus rapide qu'on sache écrire, celui du lecteur :
        // seize octets comparés d'un coup, à « ; » et à la fin de ligne.
        const char *debut = octets.constData();
        const qsizetype n = octets.size();
        qsizetype champ = 0;
        qsizetype k = 0;
        const __m128i pointVirgule = _mm_set1_epi8(';');
        const __m128i finLigne = _mm_set1_epi8('\n');
        for (; k + 16 <= n; k += 16) {
            const __m128i bloc = _mm_loadu_si128(reinterpret_cast<const __m128i *>(debut + k));
            for (unsigned masque = unsigned(_mm_movemask_epi8(
                     _mm_or_si128(_mm_cmpeq_epi8(bloc, pointVirgule), _mm_cmpeq_epi8(bloc, finLigne))));
                 masque != 0; masque &= masque - 1) {
                const qsizetype p = k + std::countr_zero(masque);
                champs.emplace_back(debut + champ, size_t(p - champ));
                champ = p + 1;
            }
        }
        for (; k < n; ++k)
            if (debut[k] == ';' || debut[k] == '\n') {
                champs.emplace_back(debut + champ, size_t(k - champ));
                champ = k + 1;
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
BENCHMARK(BM_EnregistrerCommeLeMenu)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EcritureEtSyncBrutes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LectureBrute)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChargerSelonNbCompet)
    ->Arg(25)->Arg(50)->Arg(100)->Arg(200)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    // Les versions gardées vont dans un dossier à part, sur le même disque que
    // le fichier, jamais dans celui de l'utilisateur.
    QTemporaryDir maison(QDir(DossierDisque()).filePath(QStringLiteral("tessera-bench-maison-XXXXXX")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(maison.path() + QStringLiteral("/donnees")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(maison.path() + QStringLiteral("/config")));
    QCoreApplication app(argc, argv);
    for (int n : {25, 50, 100, 200})
        GenererFichier(2000, n);

    Plafonds plafonds;
    // La mémoire que prend le document chargé, au-dessus du processus sans lui.
    RendreMemoireLiberee();
    {
        const long avant = MemoireKo("VmRSS");
        Compet c;
        ChargerFichierGlobal(c, CheminFichier(200));
        plafonds.valeur("Mémoire du document chargé (2000 × 200)", double(MemoireKo("VmRSS") - avant) / 1024.0,
                        64.0, "Mo");
    }
    RendreMemoireLiberee();

    benchmark::Initialize(&argc, argv);
    RapporteurMedianes rapporteur;
    benchmark::RunSpecifiedBenchmarks(&rapporteur);
    benchmark::Shutdown();

    const auto m = [&rapporteur](const char *nom) { return rapporteur.mediane(nom); };
    plafonds.rapport("Chargement de 2000 × 200", m("BM_ChargerFichierGlobal"), m("BM_LectureBrute"), 2.0,
                     "la lecture et le découpage bruts");
    plafonds.rapport("Enregistrement comme le fait le menu", m("BM_EnregistrerCommeLeMenu"),
                     m("BM_EcritureEtSyncBrutes"), 1.3, "une mise en lignes, écriture et synchronisation brutes");
    for (int n : {25, 50, 100, 200})
        QFile::remove(CheminFichier(n));
    return plafonds.code();
}
