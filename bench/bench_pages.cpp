// Les livrets de 2000 élèves enregistrés en un seul PDF, comparés au même
// nombre de textes écrits tout droit dans un QPdfWriter ; un livret composé
// et dessiné à l'écran, comme le fait la fenêtre à chaque élève.

#include "mesures.h"

#include "model/compet.h"
#include "model/document.h"
#include "model/referentiel.h"
#include "pages/geometrie.h"
#include "pages/livret.h"
#include "pages/peintre.h"
#include "pages/sortiepages.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <memory>

namespace {

constexpr int NbEleves = 2000;

QString CheminPdf()
{
    return QDir(DossierMesures()).filePath(QStringLiteral("tessera-bench-livrets.pdf"));
}

// Le référentiel du B2i et 2000 élèves d'une classe, la moitié des cases cochées.
Compet &Document()
{
    static Compet c = [] {
        Compet d;
        d.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
        d.FichierCompet = QStringLiteral("RudoZ2u.txt");
        if (!ChargerReferentiel(d))
            qFatal("référentiel introuvable");
        d.College = QStringLiteral("Collège Jean Moulin");
        d.Ville = QStringLiteral("Besançon");
        d.AnneeScolaire = QStringLiteral("2026/2027");
        Tableau1<Eleve> eleves;
        eleves.reserver(NbEleves);
        for (int i = 1; i <= NbEleves; ++i) {
            Eleve e = NouvelEleve(QStringLiteral("3A"), QStringLiteral("NOM_%1").arg(i),
                                  QStringLiteral("Prénom_%1").arg(i), QStringLiteral("01/02/2011"));
            for (int k = 1; k <= d.NbCompet; ++k) {
                if ((i + k) % 2 == 0)
                    e.Acquis[k] = Oui;
                if ((i + k) % 3 == 0)
                    e.Maitrise[k] = Oui;
            }
            eleves.ajouter(std::move(e));
        }
        RemplacerEleves(d, std::move(eleves));
        return d;
    }();
    return c;
}

ParametresLivret Parametres()
{
    ParametresLivret p;
    p.geometrie = GeometrieSansImprimante();
    p.police = QStringLiteral("Arial");
    return p;
}

// Nombre de textes d'un livret : la référence en écrit autant par page.
int TextesParPage()
{
    static const int n = [] {
        Mesureur m;
        const MiseEnPageLivret miseEnPage(Document(), Parametres(), m);
        CalculerBilan(Document(), 1);
        return int(miseEnPage.page(Document(), 1).textes().size());
    }();
    return n;
}

void BM_LivretsPdf(benchmark::State &etat)
{
    Compet &c = Document();
    for (auto _ : etat) {
        Mesureur m;
        const MiseEnPageLivret miseEnPage(c, Parametres(), m);
        TravailImpression t;
        t.geometrie = Parametres().geometrie;
        t.ordre = OrdreImpression(1, NbEleves, 1);
        t.titre = QStringLiteral("Livrets 3A");
        t.fabrique = [&](int eleve) {
            CalculerBilan(c, eleve);
            return miseEnPage.page(c, eleve);
        };
        if (!EnregistrerTravailPdf(CheminPdf(), t))
            etat.SkipWithError("PDF non écrit");
    }
    etat.counters["pages/s"] = benchmark::Counter(double(NbEleves) * double(etat.iterations()),
                                                  benchmark::Counter::kIsRate);
    etat.counters["octets"] = double(QFile(CheminPdf()).size());
}

// Référence : autant de textes, sur autant de pages, tout droit dans un QPdfWriter.
void BM_TextesPdfBruts(benchmark::State &etat)
{
    const int parPage = TextesParPage();
    for (auto _ : etat) {
        QFile fichier(CheminPdf());
        if (!fichier.open(QIODevice::WriteOnly)) {
            etat.SkipWithError("fichier");
            break;
        }
        QPdfWriter pdf(&fichier);
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(550, 800), QPageSize::Point), QPageLayout::Landscape,
                                      QMarginsF()));
        QPainter p(&pdf);
        QFont police(QStringLiteral("Arial"));
        police.setPixelSize(180);
        p.setFont(police);
        p.scale(pdf.logicalDpiX() / 1440.0, pdf.logicalDpiX() / 1440.0);
        const QString texte = QStringLiteral("Compétence : savoir écrire un texte");
        for (int page = 1; page <= NbEleves; ++page) {
            if (page > 1)
                pdf.newPage();
            for (int k = 0; k < parPage; ++k)
                p.drawText(QPointF(100 + (k % 2) * 7000, 200 + (k / 2) * 120), texte);
        }
        p.end();
    }
    etat.counters["textes/page"] = parPage;
}

// Un livret à l'écran : composé pour l'élève, puis dessiné à l'échelle d'une
// fenêtre de 1920 × 1080 (feuille d'environ 1400 × 960 pixels).
void BM_LivretEcran(benchmark::State &etat)
{
    Compet &c = Document();
    Mesureur m;
    const MiseEnPageLivret miseEnPage(c, Parametres(), m);
    const GeometriePage g = Parametres().geometrie;
    const double echelle = 960.0 / g.HauteurPapier;
    QImage feuille(int(g.LargeurPapier * echelle), int(g.HauteurPapier * echelle), QImage::Format_ARGB32_Premultiplied);
    int eleve = 0;
    for (auto _ : etat) {
        eleve = eleve % NbEleves + 1;
        CalculerBilan(c, eleve);
        const PageDessin page = miseEnPage.page(c, eleve);
        feuille.fill(Qt::white);
        QPainter p(&feuille);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.translate(g.gaucheZone() * echelle, g.hautZone() * echelle);
        DessinerPage(p, page, echelle);
    }
}

// Une autre police : toute la mise en page recomposée (ajustement compris), puis dessinée.
void BM_LivretRecompose(benchmark::State &etat)
{
    Compet &c = Document();
    const GeometriePage g = Parametres().geometrie;
    const double echelle = 960.0 / g.HauteurPapier;
    QImage feuille(int(g.LargeurPapier * echelle), int(g.HauteurPapier * echelle), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : etat) {
        Mesureur m;
        const MiseEnPageLivret miseEnPage(c, Parametres(), m);
        const PageDessin page = miseEnPage.page(c, 1);
        feuille.fill(Qt::white);
        QPainter p(&feuille);
        p.translate(g.gaucheZone() * echelle, g.hautZone() * echelle);
        DessinerPage(p, page, echelle);
    }
}

} // namespace

BENCHMARK(BM_LivretsPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_TextesPdfBruts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_LivretEcran)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LivretRecompose)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RapporteurMedianes rapporteur;
    benchmark::RunSpecifiedBenchmarks(&rapporteur);
    benchmark::Shutdown();

    const auto mediane = [&rapporteur](const std::string &nom) { return rapporteur.mediane(nom); };
    const double livrets = mediane("BM_LivretsPdf");
    const double bruts = mediane("BM_TextesPdfBruts");
    if (livrets > 0 && bruts > 0)
        std::printf("Livrets de %d élèves en PDF : %.0f ms (plafond 10000 ms), %.0f pages/s, soit %.2f fois la "
                    "référence BM_TextesPdfBruts (%d textes par page, %.0f ms)\n",
                    NbEleves, livrets, NbEleves / (livrets / 1000.0), livrets / bruts, TextesParPage(), bruts);
    const double ecran = mediane("BM_LivretEcran");
    if (ecran > 0)
        std::printf("Un livret composé et dessiné à l'écran : %.2f ms (plafond 20 ms)\n", ecran);
    const double recompose = mediane("BM_LivretRecompose");
    if (recompose > 0)
        std::printf("Un livret recomposé (autre police) et dessiné : %.2f ms\n", recompose);
    QFile::remove(CheminPdf());
    return 0;
}
