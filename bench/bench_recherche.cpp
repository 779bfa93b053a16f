// La recherche des fichiers-élèves par la fenêtre de fusion, comme le
// professeur la lance : 500 dossiers et 5000 fichiers (4500 du type cherché),
// du clic sur « 1- Rechercher » à la fin de la recherche, liste et compteur
// à jour et fenêtre redessinée. Elle doit tenir en 100 ms. La recherche seule,
// sans fenêtre, est comparée à un parcours nu du même arbre.

#include "arbre.h"
#include "dialoguesoui.h"
#include "mesures.h"

#include "exchange/frmfusion.h"
#include "model/compet.h"
#include "model/recherchefichiers.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

#include <dirent.h>

namespace {

constexpr int Attendus = 4500;

struct Banc
{
    QTemporaryDir dossier{QDir(DossierMesures()).filePath(QStringLiteral("tessera-bench-recherche-XXXXXX"))};
    QString arbre;
    Compet c;
    DialoguesOui dialogues;
    std::unique_ptr<frmFusion> fenetre;
    QPushButton *rechercher = nullptr;
    QListWidget *trouves = nullptr;
    QLabel *compteur = nullptr;

    Banc()
    {
        if (!dossier.isValid())
            std::abort();
        arbre = QDir(dossier.path()).filePath(QStringLiteral("b2i.2026"));
        PreparerArbre(arbre);
        // Le fichier global est rangé à la racine de l'arbre, comme au collège.
        c.ExtFichier = QStringLiteral("b2i");
        c.NomFichier = QDir(arbre).filePath(QStringLiteral("notes.b2i"));
        fenetre = std::make_unique<frmFusion>(c, dialogues);
        rechercher = fenetre->findChild<QPushButton *>(QStringLiteral("cmdSearch"));
        trouves = fenetre->findChild<QListWidget *>(QStringLiteral("lstFoundFiles"));
        compteur = fenetre->findChild<QLabel *>(QStringLiteral("lblCount"));
        if (!rechercher || !trouves || !compteur)
            std::abort();
        fenetre->show();
        QCoreApplication::processEvents();
        // Une première recherche, hors mesure : polices et icônes chargées.
        preparer();
        if (!chercher())
            qFatal("recherche de mise en route manquée");
    }

    // La fenêtre remise à zéro (« Réinitialiser »), l'arbre choisi.
    void preparer()
    {
        if (rechercher->text() != QStringLiteral("&1- Rechercher"))
            rechercher->click();
        fenetre->choisirDossier(arbre);
        QCoreApplication::processEvents();
    }

    // Un clic sur « 1- Rechercher » jusqu'à la fin de la recherche, la
    // fenêtre redessinée ; vrai quand tout est trouvé et compté.
    bool chercher()
    {
        rechercher->click();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(fenetre->grab());
        return !fenetre->rechercheEnCours() && rechercher->text() == QStringLiteral("&Réinitialiser")
            && trouves->count() == Attendus && compteur->text() == QString::number(Attendus);
    }
};

Banc *banc = nullptr;

void BM_RechercheParLaFenetre(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        banc->preparer();
        state.ResumeTiming();
        if (!banc->chercher())
            state.SkipWithError("recherche");
    }
}

BENCHMARK(BM_RechercheParLaFenetre)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(7);

// La même recherche sans fenêtre : ce que la recherche ajoute au simple
// parcours de l'arbre (noms décodés, motif, tri, chemins).
void BM_ChercherFichiers(benchmark::State &state)
{
    const QString arbre = banc->arbre;
    for (auto _ : state) {
        int trouves = 0;
        const FinRecherche fin = ChercherFichiers(
            arbre, QStringLiteral("*.b2i"), [] { return false; },
            [&trouves](const QString &) {
                ++trouves;
                return true;
            });
        if (fin != FinRecherche::Terminee || trouves != Attendus)
            state.SkipWithError("recherche");
    }
}

// La référence : parcourir le même arbre par opendir et readdir, les appels
// les plus nus du système, en donnant comme la recherche le chemin de chaque
// entrée (nom lu en UTF-8, joint à son dossier), mais sans motif, ni tri, ni
// pile.
int Parcourir(const QString &chemin)
{
    DIR *dossier = ::opendir(QFile::encodeName(chemin).constData());
    if (dossier == nullptr)
        return 0;
    int vus = 0;
    while (const dirent *entree = ::readdir(dossier)) {
        if (std::strcmp(entree->d_name, ".") == 0 || std::strcmp(entree->d_name, "..") == 0)
            continue;
        ++vus;
        const QString sousChemin = chemin + u'/' + QString::fromUtf8(entree->d_name);
        benchmark::DoNotOptimize(sousChemin.constData());
        if (entree->d_type == DT_DIR)
            vus += Parcourir(sousChemin);
    }
    ::closedir(dossier);
    return vus;
}

void BM_ParcoursBrut(benchmark::State &state)
{
    for (auto _ : state) {
        if (Parcourir(banc->arbre) != 5500)
            state.SkipWithError("parcours");
    }
}

BENCHMARK(BM_ChercherFichiers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParcoursBrut)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Banc b;
    banc = &b;

    RapporteurMedianes rapporteur;
    Mesurer(argc, argv, rapporteur);

    Plafonds plafonds;
    plafonds.valeur("Recherche de 5000 fichiers par la fenêtre de fusion", rapporteur.mediane("BM_RechercheParLaFenetre"),
                    100.0, "ms");
    plafonds.rapport("La même recherche sans fenêtre", rapporteur.mediane("BM_ChercherFichiers"),
                     rapporteur.mediane("BM_ParcoursBrut"), 2.0, "un parcours du même arbre par readdir, chemins compris");
    return plafonds.code();
}
