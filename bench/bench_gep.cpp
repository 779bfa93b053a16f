// Importation d'un fichier GEP de 2000 élèves de l'année (et 200 d'autres
// années), comparée à la lecture des mêmes champs de la même table par
// shapelib dans une boucle nue.

#include "mesures.h"

#include "model/compet.h"
#include "model/importgep.h"

#include <QFile>

#include <shapefil.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char *const Champs[] = {"ETOCOD_AD", "DIVCOD", "ELENOM", "ELEPRE", "ELEDATNAIS", "ELEMEFDD", "ELEMEFDF"};

QString Table()
{
    static const QString chemin = QDir(DossierMesures()).filePath(QStringLiteral("tessera-bench-F_ELE.dbf"));
    return chemin;
}

// Une table de la forme de celle de GEP : les champs lus et d'autres à côté
// (adresse, régime...), en page de code 850, les dates en dates dBase.
void EcrireTable()
{
    DBFHandle h = DBFCreateEx(QFile::encodeName(Table()).constData(), "LDID/2");
    if (!h)
        std::abort();
    for (const char *nom : {"ETOCOD_AD", "DIVCOD", "ELENOM", "ELEPRE"})
        DBFAddField(h, nom, FTString, 40, 0);
    for (const char *nom : {"ELEDATNAIS", "ELEMEFDD", "ELEMEFDF"})
        DBFAddNativeFieldType(h, nom, 'D', 8, 0);
    for (int k = 0; k < 20; ++k)
        DBFAddField(h, ("AUTRE" + std::to_string(k)).c_str(), FTString, 30, 0);
    for (int r = 0; r < 2200; ++r) {
        const bool ancien = r % 11 == 10;  // 200 élèves partis l'an dernier
        const std::string classe = (r % 4 == 0 ? "6" : "5") + std::string(1, char('A' + r % 20));
        DBFWriteStringAttribute(h, r, 0, "0750001A");
        DBFWriteStringAttribute(h, r, 1, classe.c_str());
        DBFWriteStringAttribute(h, r, 2, ("NOM" + std::to_string(r)).c_str());
        DBFWriteStringAttribute(h, r, 3, "H\x90L\x8ANE");
        DBFWriteAttributeDirectly(h, r, 4, const_cast<char *>("20140305"));
        DBFWriteAttributeDirectly(h, r, 5, const_cast<char *>(ancien ? "20240901" : "20260901"));
        DBFWriteAttributeDirectly(h, r, 6, const_cast<char *>(ancien ? "20260704" : "        "));
        for (int k = 0; k < 20; ++k)
            DBFWriteStringAttribute(h, r, 7 + k, "valeur d'un autre champ");
    }
    DBFClose(h);
}

void BM_ImporterGep(benchmark::State &state)
{
    for (auto _ : state) {
        Compet c;
        c.AnneeScolaire = QStringLiteral("2026/2027");
        if (!ImporterGep(c, Table()) || c.NbEleves != 2000)
            state.SkipWithError("importation");
        benchmark::DoNotOptimize(c.Eleves);
    }
}

// La référence : ouvrir la table et copier les sept champs de chaque ligne, sans rien décoder ni trier.
void BM_LectureShapelibNue(benchmark::State &state)
{
    const QByteArray nom = QFile::encodeName(Table());
    for (auto _ : state) {
        DBFHandle h = DBFOpen(nom.constData(), "rb");
        if (!h) {
            state.SkipWithError("ouverture");
            break;
        }
        int champs[7];
        for (int k = 0; k < 7; ++k)
            champs[k] = DBFGetFieldIndex(h, Champs[k]);
        std::vector<std::string> valeurs;
        valeurs.reserve(size_t(DBFGetRecordCount(h)) * 7);
        for (int r = 0; r < DBFGetRecordCount(h); ++r)
            for (int k = 0; k < 7; ++k)
                valeurs.emplace_back(DBFReadStringAttribute(h, r, champs[k]));
        DBFClose(h);
        benchmark::DoNotOptimize(valeurs);
    }
}

BENCHMARK(BM_ImporterGep)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LectureShapelibNue)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    EcrireTable();
    benchmark::Initialize(&argc, argv);
    RapporteurMedianes rapporteur;
    benchmark::RunSpecifiedBenchmarks(&rapporteur);
    benchmark::Shutdown();

    const double mesure = rapporteur.medianes["BM_ImporterGep"];
    const double reference = rapporteur.medianes["BM_LectureShapelibNue"];
    if (mesure > 0 && reference > 0)
        std::printf("Importation GEP de 2000 élèves (2200 lignes) : %.1f ms (plafond 200 ms), "
                    "soit %.2f fois la lecture nue par shapelib (%.1f ms)\n",
                    mesure, mesure / reference, reference);
    QFile::remove(Table());
    return 0;
}
