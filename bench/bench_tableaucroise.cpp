// Tableau croisé de 2000 élèves face à 200 compétences : construction de la
// grille et copie en texte, chacune comparée à la même quantité de cases
// recopiées ou mises bout à bout dans une boucle nue.

#include "mesures.h"

#include "model/compet.h"
#include "model/document.h"
#include "model/tableaucroise.h"

#include <cstdio>
#include <vector>

namespace {

// A student's class letter is 'A' + i % NbClasses, so student 1 lands in 5B and student 20 in 5A.
// Classes() must use the same count to select every student.
constexpr int NbClasses = 20;

// 2000 élèves en 20 classes ; un tiers des validations posées.
const Compet &DocumentMesure()
{
    // The static lambda builds the document on the first call only. Every benchmark then shares
    // the same read-only document.
    static const Compet c = [] {
        Compet d;
        for (int j = 1; j <= MaxCompet; ++j) {
            // The number is domain.rank with ten competences per domain: j = 1 gives "1.1", j = 10
            // gives "1.10", and j = 11 gives "2.1".
            d.NumCompet.ajouter(QStringLiteral("%1.%2").arg(1 + (j - 1) / 10).arg(1 + (j - 1) % 10));
            d.DomaineCompet.ajouter(QStringLiteral("Domaine %1").arg(1 + (j - 1) / 10));
            d.TexteCompet.ajouter(QStringLiteral("Compétence numéro %1 du référentiel").arg(j));
            d.CommentCompet.ajouter(QString());
        }
        d.NbCompet = MaxCompet;
        Tableau1<Eleve> eleves;
        for (int i = 1; i <= MaxEleves; ++i) {
            Eleve e = NouvelEleve(QStringLiteral("5%1").arg(QChar(u'A' + i % NbClasses)), QStringLiteral("NOM%1").arg(i),
                                  QStringLiteral("Prénom"), QStringLiteral("05/03/2014"));
            for (int j = 1; j <= MaxCompet; ++j)
                if ((i + j) % 3 == 0)
                    e.Maitrise.poser(j, Oui);
            eleves.ajouter(std::move(e));
        }
        RemplacerEleves(d, std::move(eleves));
        return d;
    }();
    return c;
}

QStringList Classes()
{
    QStringList classes;
    for (int k = 0; k < NbClasses; ++k)
        classes << QStringLiteral("5%1").arg(QChar(u'A' + k));
    return classes;
}

QList<int> ToutesLesCompetences()
{
    QList<int> competences;
    for (int j = 1; j <= MaxCompet; ++j)
        competences << j;
    return competences;
}

void BM_ConstruireTableau(benchmark::State &state)
{
    const Compet &c = DocumentMesure();
    const QStringList classes = Classes();
    // Competences are chosen by their text, so CompetencesChoisies has to match every text back to
    // its number.
    const QStringList textes = [&c] {
        QStringList t;
        for (int j = 1; j <= MaxCompet; ++j)
            t << c.TexteCompet[j];
        return t;
    }();
    for (auto _ : state) {
        // Ce que fait la validation de la fenêtre : élèves, compétences, grille.
        const TableauCroise t = ConstruireTableau(c, ElevesDesClasses(c, classes), CompetencesChoisies(c, textes));
        // The grid has two more rows than students and five more columns than competences. A grid
        // of any other size marks the run as failed instead of timing a wrong result.
        if (t.nbLignes() != MaxEleves + 2 || t.nbColonnes() != MaxCompet + 5)
            state.SkipWithError("grille");
        benchmark::DoNotOptimize(t);
    }
}

// La référence : recopier les mêmes validations dans un tableau de cases de même taille.
void BM_RecopieNue(benchmark::State &state)
{
    const Compet &c = DocumentMesure();
    // This uses the grid's column count, and competence j goes in column j + 2 of rows 1 to
    // MaxEleves. The reference therefore fills as many cells as the real grid.
    const size_t colonnes = MaxCompet + 5;
    for (auto _ : state) {
        // The vector is allocated inside the loop, so each iteration pays for a full-size table,
        // as the real construction does.
        std::vector<QString> cases((MaxEleves + 2) * colonnes);
        for (int i = 1; i <= MaxEleves; ++i)
            for (int j = 1; j <= MaxCompet; ++j)
                cases[size_t(i) * colonnes + size_t(j + 2)] = c.Eleves[i].Maitrise[j];
        benchmark::DoNotOptimize(cases);
    }
}

void BM_CopierTableau(benchmark::State &state)
{
    const Compet &c = DocumentMesure();
    // The grid is built once, outside the timed loop, so only the text copy is measured.
    const TableauCroise t = ConstruireTableau(c, ElevesDesClasses(c, Classes()), ToutesLesCompetences());
    for (auto _ : state) {
        QString texte;
        if (!CopierTableau(t, texte))
            state.SkipWithError("copie");
        benchmark::DoNotOptimize(texte);
    }
}

// La référence : mettre les mêmes cases bout à bout, sans rien vérifier ni réserver.
void BM_ConcatenationNue(benchmark::State &state)
{
    const Compet &c = DocumentMesure();
    const TableauCroise t = ConstruireTableau(c, ElevesDesClasses(c, Classes()), ToutesLesCompetences());
    for (auto _ : state) {
        QString texte;
        // Each cell is followed by a tab, the last one included, and each row ends with a newline.
        // Nothing is reserved in advance.
        for (int l = 0; l < t.nbLignes(); ++l) {
            for (int col = 0; col < t.nbColonnes(); ++col) {
                texte += t.cellule(l, col);
                texte += u'\t';
            }
            texte += u'\n';
        }
        benchmark::DoNotOptimize(texte);
    }
}

BENCHMARK(BM_ConstruireTableau)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecopieNue)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopierTableau)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConcatenationNue)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Building the shared document before the runs keeps its cost out of the first benchmark's
    // timings.
    DocumentMesure();
    benchmark::Initialize(&argc, argv);
    RapporteurMedianes rapporteur;
    benchmark::RunSpecifiedBenchmarks(&rapporteur);
    benchmark::Shutdown();

    struct Comparaison
    {
        const char *mesure;
        const char *reference;
        const char *texte;
    };
    for (const Comparaison &k :
         {Comparaison{"BM_ConstruireTableau", "BM_RecopieNue", "Tableau croisé de 2000 élèves × 200 compétences"},
          Comparaison{"BM_CopierTableau", "BM_ConcatenationNue", "Copie en texte de ce tableau"}}) {
        // operator[] yields 0 for a benchmark that did not run, for example one excluded by a
        // filter. The test below then skips that comparison.
        const double mesure = rapporteur.medianes[k.mesure];
        const double reference = rapporteur.medianes[k.reference];
        // The ratio is the measurement divided by its reference: 40 ms against 10 ms prints 4.00.
        // The 100 ms ceiling is only printed here, never checked.
        if (mesure > 0 && reference > 0)
            std::printf("%s : %.1f ms (plafond 100 ms), soit %.2f fois la référence %s (%.1f ms)\n", k.texte,
                        mesure, mesure / reference, k.reference, reference);
    }
    return 0;
}
