// Les livrets de 2000 élèves enregistrés en un seul PDF, sans et avec un logo,
// comparés à autant de textes, traits, cases et logos dessinés tout droit dans
// un QPdfWriter ; un livret composé et dessiné à l'écran, comme le fait la
// fenêtre à chaque élève.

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

// Every PDF written here goes to this one path, so each run overwrites the previous file; the size
// read afterwards is always that of the last document written, and main deletes it at the end.
QString CheminPdf()
{
    return QDir(DossierMesures()).filePath(QStringLiteral("tessera-bench-livrets.pdf"));
}

// Le référentiel du B2i et 2000 élèves d'une classe, la moitié des cases cochées.
Compet &Classe3A()
{
    // Built once, on first call, then shared by every benchmark and by main. Student i gets
    // competence k acquired when i + k is even and mastered when it is a multiple of three:
    // student 1 has competence 1 acquired only, competence 2 mastered only, and competence 5 both.
    static Compet c = [] {
        Compet d;
        d.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
        d.FichierCompet = QStringLiteral("RudoZ2u.txt");
        // The competence count used in the loop below is only known once the referential is
        // loaded, so loading must come first; failure stops the program.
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
                    e.Acquis.poser(k, Oui);
                if ((i + k) % 3 == 0)
                    e.Maitrise.poser(k, Oui);
            }
            eleves.ajouter(std::move(e));
        }
        RemplacerEleves(d, std::move(eleves));
        return d;
    }();
    return c;
}

// A fresh value on each call: the benchmarks call it again for the geometry, which therefore
// always matches the layout's.
ParametresLivret Parametres()
{
    ParametresLivret p;
    p.geometrie = GeometrieSansImprimante();
    p.police = QStringLiteral("Arial");
    return p;
}

// Un logo de 300 × 200 pixels comme en ont les établissements (dégradé et
// bruit : il ne se comprime pas à rien).
QString CheminLogo()
{
    // Written once, then the same path is returned. The generator's seed is fixed, so the noise
    // and the PNG size are the same on every run; the noise keeps bits 16 to 20, from 0 to 31,
    // added to the gradient and wrapped at 256.
    static const QString chemin = [] {
        const QString f = QDir(DossierMesures()).filePath(QStringLiteral("tessera-bench-logo.png"));
        QImage logo(300, 200, QImage::Format_RGB32);
        quint32 alea = 12345;
        for (int y = 0; y < logo.height(); ++y)
            for (int x = 0; x < logo.width(); ++x) {
                alea = alea * 1103515245u + 12345u;
                const int bruit = int((alea >> 16) % 32);
                logo.setPixel(x, y, qRgb((x * 255 / 300 + bruit) % 256, (y * 255 / 200 + bruit) % 256, 160));
            }
        if (!logo.save(f))
            qFatal("logo non écrit");
        return f;
    }();
    return chemin;
}

QList<Logo> Logos(bool avecLogo)
{
    if (!avecLogo)
        return {};
    // The 2250 × 1500 rectangle has the 3:2 ratio of the 300 × 200 image, and BM_PdfBrut draws at
    // the same place.
    return {Logo{CheminLogo(), QRectF(600, 600, 2250, 1500)}};
}

// Les livrets de la classe en un PDF, sans ou avec le logo de l'établissement.
void BM_LivretsPdf(benchmark::State &etat)
{
    Compet &c = Classe3A();
    const QList<Logo> logos = Logos(etat.range(0) != 0);
    for (auto _ : etat) {
        // Measurer and layout are rebuilt in each iteration, so their construction counts in the
        // time, as it would for a real print.
        Mesureur m;
        const MiseEnPageLivret miseEnPage(c, Parametres(), m);
        TravailImpression t;
        t.geometrie = Parametres().geometrie;
        t.ordre = OrdreImpression(1, NbEleves, 1);
        t.titre = QStringLiteral("Livrets 3A");
        // Called with each student index of the order, from 1 to 2000; CalculerBilan is run for
        // that student just before its page is asked for, as on screen.
        t.fabrique = [&](int eleve) {
            CalculerBilan(c, eleve);
            return miseEnPage.page(c, eleve, logos);
        };
        if (!EnregistrerTravailPdf(CheminPdf(), t))
            etat.SkipWithError("PDF non écrit");
    }
    // A rate counter divides by the elapsed time: with one iteration per repetition, that is 2000
    // pages over the time of one whole PDF.
    etat.counters["pages/s"] = benchmark::Counter(double(NbEleves) * double(etat.iterations()),
                                                  benchmark::Counter::kIsRate);
    etat.counters["octets"] = double(QFile(CheminPdf()).size());
}

// Ce que dessine un livret : autant de textes, de traits, de rectangles.
struct Contenu
{
    int textes = 0, traits = 0, rectangles = 0;
};

Contenu ContenuLivret()
{
    // Counted once from student 1's page: plain texts, lines, and rectangles together with
    // checkboxes, each comparison adding 0 or 1.
    static const Contenu n = [] {
        Mesureur m;
        const MiseEnPageLivret miseEnPage(Classe3A(), Parametres(), m);
        CalculerBilan(Classe3A(), 1);
        Contenu k;
        for (const Operation &o : miseEnPage.page(Classe3A(), 1).operations) {
            k.textes += o.genre == Operation::Texte;
            k.traits += o.genre == Operation::Ligne;
            k.rectangles += o.genre == Operation::Rectangle || o.genre == Operation::Case;
        }
        return k;
    }();
    return n;
}

// Référence : autant de textes, de traits, de rectangles (et le même logo),
// sur autant de pages A4, tout droit dans un QPdfWriter.
void BM_PdfBrut(benchmark::State &etat)
{
    const Contenu n = ContenuLivret();
    // Loaded outside the loop so decoding the PNG is not timed; a null image when the argument is
    // 0 skips drawImage below.
    const QImage logo = etat.range(0) != 0 ? QImage(CheminLogo()) : QImage();
    for (auto _ : etat) {
        QFile fichier(CheminPdf());
        if (!fichier.open(QIODevice::WriteOnly)) {
            etat.SkipWithError("fichier");
            break;
        }
        QPdfWriter pdf(&fichier);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        QPainter p(&pdf);
        QFont police(QStringLiteral("Arial"));
        police.setPixelSize(180);
        p.setFont(police);
        // Scales so that 1440 units make one inch: at 1200 dpi the factor is 1200 / 1440 ≈ 0.83,
        // so x = 14000 lands about 9.7 inches from the left, inside landscape A4.
        p.scale(pdf.logicalDpiX() / 1440.0, pdf.logicalDpiX() / 1440.0);
        const QString texte = QStringLiteral("Compétence : savoir écrire un texte");
        for (int page = 1; page <= NbEleves; ++page) {
            // The writer starts with one page already open, so a new one is asked for only from
            // the second student on.
            if (page > 1)
                pdf.newPage();
            // Texts go in two columns 7000 units apart, two per 120-unit row: k = 5 goes to x =
            // 7100, y = 440.
            for (int k = 0; k < n.textes; ++k)
                p.drawText(QPointF(100 + (k % 2) * 7000, 200 + (k / 2) * 120), texte);
            for (int k = 0; k < n.traits; ++k)
                p.drawLine(QPointF(100, 300 + k * 100), QPointF(15000, 300 + k * 100));
            for (int k = 0; k < n.rectangles; ++k)
                p.drawRect(QRectF(14000, 300 + k * 100, 100, 100));
            if (!logo.isNull())
                p.drawImage(QRectF(600, 600, 2250, 1500), logo);
        }
        // Ends the painter, and so the PDF, inside the timed loop, before the file is closed.
        p.end();
    }
    etat.counters["octets"] = double(QFile(CheminPdf()).size());
}

// Un livret à l'écran : composé pour l'élève, puis dessiné à l'échelle d'une
// fenêtre de 1920 × 1080 (feuille d'environ 1400 × 960 pixels).
void BM_LivretEcran(benchmark::State &etat)
{
    Compet &c = Classe3A();
    Mesureur m;
    const MiseEnPageLivret miseEnPage(c, Parametres(), m);
    const GeometriePage g = Parametres().geometrie;
    // The sheet is 960 pixels tall, and its width keeps the paper's proportions.
    const double echelle = 960.0 / g.HauteurPapier;
    QImage feuille(int(g.LargeurPapier * echelle), int(g.HauteurPapier * echelle), QImage::Format_ARGB32_Premultiplied);
    int eleve = 0;
    for (auto _ : etat) {
        // Walks through students 1 to 2000 and wraps: 2000 % 2000 + 1 gives 1 again.
        eleve = eleve % NbEleves + 1;
        CalculerBilan(c, eleve);
        const PageDessin page = miseEnPage.page(c, eleve);
        feuille.fill(Qt::white);
        QPainter p(&feuille);
        p.setRenderHint(QPainter::Antialiasing, true);
        // Drawing coordinates are relative to the printable zone, so the painter is first moved to
        // that zone's corner at the same scale.
        p.translate(g.gaucheZone() * echelle, g.hautZone() * echelle);
        DessinerPage(p, page, echelle);
    }
}

// Une autre police : toute la mise en page recomposée (ajustement compris), puis dessinée.
void BM_LivretRecompose(benchmark::State &etat)
{
    Compet &c = Classe3A();
    const GeometriePage g = Parametres().geometrie;
    const double echelle = 960.0 / g.HauteurPapier;
    QImage feuille(int(g.LargeurPapier * echelle), int(g.HauteurPapier * echelle), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : etat) {
        // A new measurer and layout in each iteration, so the whole composition is timed each
        // time, not only the drawing.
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

// One iteration writes 2000 pages; three repetitions give main a median to compare.
BENCHMARK(BM_LivretsPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_PdfBrut)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_LivretEcran)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LivretRecompose)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // Runs without a display unless a platform is already chosen; the application object must
    // exist before fonts, images and painters are used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RapporteurMedianes rapporteur;
    benchmark::RunSpecifiedBenchmarks(&rapporteur);
    benchmark::Shutdown();

    const auto mediane = [&rapporteur](const std::string &nom) { return rapporteur.mediane(nom); };
    Plafonds plafonds;
    // The PDF of the booklets may take at most 1.5 times as long as the raw writer drawing the
    // same count of items.
    plafonds.rapport("Livrets de 2000 élèves en PDF", mediane("BM_LivretsPdf/0"), mediane("BM_PdfBrut/0"), 1.5,
                     "un QPdfWriter nu qui dessine autant");
    plafonds.rapport("Les mêmes avec un logo de 300 × 200", mediane("BM_LivretsPdf/1"), mediane("BM_PdfBrut/1"),
                     1.5, "un QPdfWriter nu qui dessine autant, logo compris");
    // Le logo n'est mis qu'une fois dans le PDF : le fichier ne grossit que de lui.
    {
        Compet &c = Classe3A();
        Mesureur m;
        const MiseEnPageLivret miseEnPage(c, Parametres(), m);
        const QList<Logo> logos = Logos(true);
        // Index 0 holds the size without the logo, index 1 with it, both for the same 2000 pages.
        qint64 octets[2] = {0, 0};
        for (int avec = 0; avec < 2; ++avec) {
            TravailImpression t;
            t.geometrie = Parametres().geometrie;
            t.ordre = OrdreImpression(1, NbEleves, 1);
            // avec is captured by reference and read at each page, so the second pass puts the
            // logo on every page.
            t.fabrique = [&](int eleve) { return miseEnPage.page(c, eleve, avec ? logos : QList<Logo>()); };
            EnregistrerTravailPdf(CheminPdf(), t);
            octets[avec] = QFile(CheminPdf()).size();
        }
        // The ceiling is twice the PNG's size plus 64 KB, for example 264 KB for a 100 KB logo;
        // the logo on 2000 pages stays below it only if the image is stored once.
        plafonds.valeur("Ce que le logo ajoute au PDF de 2000 livrets", double(octets[1] - octets[0]) / 1024.0,
                        2.0 * double(QFile(CheminLogo()).size()) / 1024.0 + 64.0, "ko");
    }
    const double ecran = mediane("BM_LivretEcran");
    plafonds.valeur("Un livret composé et dessiné à l'écran", ecran, 20.0, "ms");
    const double recompose = mediane("BM_LivretRecompose");
    // A median of zero means the benchmark did not run; this one is printed without a ceiling.
    if (recompose > 0)
        std::printf("Un livret recomposé (autre police) et dessiné : %.2f ms\n", recompose);
    QFile::remove(CheminPdf());
    QFile::remove(CheminLogo());
    // Non-zero when any ceiling checked by the Plafonds object was exceeded.
    return plafonds.code();
}
