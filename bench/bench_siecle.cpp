// Importation de l'export XML de la base élèves : 2000 élèves inscrits (et
// 200 partis), en ISO-8859-15, dans son .zip et en .xml seul ; comparée à une
// lecture nue des mêmes octets par QXmlStreamReader, sans rien construire.
// Deux archives piégées : un export dont le texte gonfle (60 Mo de blancs, une
// soixantaine de ko compressés), et 750 000 fiches d'élèves sans classe ; pour
// chacune, le temps et la mémoire de pointe (plafonds : 1 s, 100 Mo).
// Et la liste d'un tableur à ligne d'intitulés, 2000 élèves.

#include "mesures.h"

#include "model/compet.h"
#include "model/importliste.h"
#include "model/importsiecle.h"

#include <QFile>
#include <QXmlStreamReader>

#include <zip.h>

#include <cstdio>
#include <cstdlib>

namespace {

const QDate Jour(2027, 3, 15);

QString Chemin(const char *extension)
{
    return QDir(DossierMesures()).filePath(QStringLiteral("tessera-bench-ElevesSansAdresses.") + QLatin1StringView(extension));
}

QString CheminPiege(const char *nom)
{
    return QDir(DossierMesures()).filePath(QStringLiteral("tessera-bench-") + QLatin1StringView(nom)
                                           + QStringLiteral(".zip"));
}

// Un export de la forme de celui de la base élèves : chaque élève porte
// bien plus de champs que ceux que lit Tessera, et trois structures (sa
// division et deux groupes). Les structures viennent après tous les élèves.
QByteArray Export()
{
    QByteArray eleves;
    QByteArray structures;
    for (int k = 1; k <= 2200; ++k) {
        const QByteArray id = QByteArray::number(100000 + k);
        const bool parti = k % 11 == 0;  // 200 élèves partis en janvier
        const QByteArray classe = QByteArray(k % 4 == 0 ? "6" : "5") + char('A' + k % 20);
        eleves += "<ELEVE ELEVE_ID=\"" + id + "\" ELENOET=\"" + id + "\">"
                  "<ID_NATIONAL>0" + id + "AB</ID_NATIONAL><ELENOET>" + id + "</ELENOET>"
                  "<NOM_DE_FAMILLE>NOM" + id + "</NOM_DE_FAMILLE><NOM_USAGE>" + (k % 7 == 0 ? QByteArray("USAGE" + id) : QByteArray())
                  + "</NOM_USAGE><PRENOM>H\xA6L\xBDNE</PRENOM><PRENOM2>Marie</PRENOM2><PRENOM3/>"
                    "<DATE_NAISS>05/03/2014</DATE_NAISS><DOUBLEMENT>N</DOUBLEMENT><CODE_PAYS>100</CODE_PAYS>"
                    "<CODE_SEXE>2</CODE_SEXE><VILLE_NAISS>PARIS</VILLE_NAISS><CODE_REGIME>2</CODE_REGIME>"
                    "<DATE_ENTREE>01/09/2026</DATE_ENTREE><DATE_SORTIE>"
                  + (parti ? "15/01/2027" : "")
                  + "</DATE_SORTIE><CODE_MEF>10010012110</CODE_MEF><CODE_STATUT>ST</CODE_STATUT>"
                    "<ADHESION_TRANSPORT>0</ADHESION_TRANSPORT><SCOLARITE_AN_DERNIER><CODE_STRUCTURE>6Z"
                    "</CODE_STRUCTURE><DENOM_COMPL>COLLEGE</DENOM_COMPL></SCOLARITE_AN_DERNIER></ELEVE>\n";
        structures += "<STRUCTURES_ELEVE ELEVE_ID=\"" + id + "\" ELENOET=\"" + id + "\">"
                      "<STRUCTURE><CODE_STRUCTURE>" + classe + "</CODE_STRUCTURE><TYPE_STRUCTURE>D</TYPE_STRUCTURE>"
                      "</STRUCTURE><STRUCTURE><CODE_STRUCTURE>LATIN</CODE_STRUCTURE><TYPE_STRUCTURE>G"
                      "</TYPE_STRUCTURE></STRUCTURE><STRUCTURE><CODE_STRUCTURE>ANGLAIS_" + classe
                    + "</CODE_STRUCTURE><TYPE_STRUCTURE>G</TYPE_STRUCTURE></STRUCTURE></STRUCTURES_ELEVE>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n<BEE_ELEVES VERSION=\"3.6\"><PARAMETRES>"
           "<UAJ>0750001A</UAJ><ANNEE_SCOLAIRE>2026</ANNEE_SCOLAIRE></PARAMETRES><DONNEES><ELEVES>\n"
        + eleves + "</ELEVES><STRUCTURES>\n" + structures + "</STRUCTURES></DONNEES></BEE_ELEVES>\n";
}

// L'export, gonflé de 60 Mo de blancs avant ses données.
QByteArray ExportGonfle(const QByteArray &xml)
{
    QByteArray gonfle = xml;
    gonfle.insert(gonfle.indexOf("<DONNEES>"), QByteArray(60 * 1024 * 1024, ' '));
    return gonfle;
}

// 750 000 fiches d'élèves, aucune structure : personne n'est dans une classe.
QByteArray ExportSansClasses()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\n<BEE_ELEVES VERSION=\"3.6\"><PARAMETRES>"
                     "<UAJ>0750001A</UAJ></PARAMETRES><DONNEES><ELEVES>\n";
    xml.reserve(40 * 1024 * 1024);
    for (int k = 1; k <= 750000; ++k)
        xml += "<ELEVE ELEVE_ID=\"" + QByteArray::number(k) + "\"><NOM>N" + QByteArray::number(k % 97)
            + "</NOM></ELEVE>\n";
    return xml + "</ELEVES><STRUCTURES/></DONNEES></BEE_ELEVES>\n";
}

// Un export de logiciel de vie scolaire : huit colonnes dans leur ordre à
// lui, des champs entre guillemets, en UTF-8.
QByteArray ListeTableur()
{
    QByteArray csv = "\"Élève\";\"Né(e) le\";\"Sexe\";\"Prénom\";\"Nom\";\"Régime\";\"Options\";\"Classe\"\r\n";
    for (int k = 1; k <= 2000; ++k)
        csv += "\"NOM" + QByteArray::number(k) + " Hélène\";05/03/2014;F;\"Hélène\";\"NOM" + QByteArray::number(k)
            + "\";\"Demi-pensionnaire\";\"LATIN; ANGLAIS LV1\";" + char('3' + k % 4) + char('A' + k % 8) + "\r\n";
    return csv;
}

void EcrireZip(const QString &chemin, const QByteArray &xml)
{
    int erreur = 0;
    zip_t *a = zip_open(QFile::encodeName(chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erreur);
    if (!a)
        std::abort();
    zip_source_t *source = zip_source_buffer(a, xml.constData(), zip_uint64_t(xml.size()), 0);
    if (zip_file_add(a, "ElevesSansAdresses.xml", source, 0) < 0 || zip_close(a) != 0)
        std::abort();
}

void EcrireFichiers(const QByteArray &xml)
{
    QFile liste(Chemin("csv"));
    if (!liste.open(QIODevice::WriteOnly) || liste.write(ListeTableur()) < 0)
        std::abort();
    liste.close();
    QFile f(Chemin("xml"));
    if (!f.open(QIODevice::WriteOnly) || f.write(xml) != xml.size())
        std::abort();
    f.close();
    EcrireZip(Chemin("zip"), xml);
    EcrireZip(CheminPiege("gonfle"), ExportGonfle(xml));
    EcrireZip(CheminPiege("sansclasses"), ExportSansClasses());
}

void Importer(benchmark::State &state, const char *extension)
{
    const QString chemin = Chemin(extension);
    for (auto _ : state) {
        Compet c;
        if (!ImporterSiecle(c, chemin, Jour) || c.NbEleves != 2000)
            state.SkipWithError("importation");
        benchmark::DoNotOptimize(c.Eleves);
    }
}

void BM_ImporterSiecleZip(benchmark::State &state)
{
    Importer(state, "zip");
}

void BM_ImporterSiecleXml(benchmark::State &state)
{
    Importer(state, "xml");
}

// Les archives piégées : lues ou refusées, peu importe, pourvu que ce soit vite.
void BM_ImporterSiecleGonfle(benchmark::State &state)
{
    for (auto _ : state) {
        Compet c;
        benchmark::DoNotOptimize(ImporterSiecle(c, CheminPiege("gonfle"), Jour));
    }
}

void BM_ImporterSiecleSansClasses(benchmark::State &state)
{
    for (auto _ : state) {
        Compet c;
        if (ImporterSiecle(c, CheminPiege("sansclasses"), Jour))
            state.SkipWithError("une archive sans classe importée");
    }
}

// Mémoire de pointe d'une importation, au-dessus du processus.
double PointeMo(const QString &chemin, QString *message)
{
    // La mémoire rendue par ce qui précède ne doit pas servir en cachette.
    RendreMemoireLiberee();
    RemettrePointeAZero();
    const long avant = MemoireKo("VmRSS");
    {
        Compet c;
        const CompteRendu cr = ImporterSiecle(c, chemin, Jour);
        *message = cr ? QStringLiteral("importée, %1 élèves").arg(c.NbEleves) : cr.message.left(90);
    }
    return double(MemoireKo("VmHWM") - avant) / 1024.0;
}

void BM_ImporterListeIntitules(benchmark::State &state)
{
    const QString chemin = Chemin("csv");
    for (auto _ : state) {
        Compet c;
        if (!ImporterListe(c, chemin) || c.NbEleves != 2000)
            state.SkipWithError("importation");
        benchmark::DoNotOptimize(c.Eleves);
    }
}

// La référence : lire le .xml et le parcourir d'un bout à l'autre avec
// QXmlStreamReader (qui décode l'ISO-8859-15 lui-même), sans rien garder.
void BM_LectureXmlNue(benchmark::State &state)
{
    for (auto _ : state) {
        QFile f(Chemin("xml"));
        if (!f.open(QIODevice::ReadOnly)) {
            state.SkipWithError("lecture");
            break;
        }
        QXmlStreamReader x(f.readAll());
        qint64 elements = 0;
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement)
                ++elements;
        if (x.hasError())
            state.SkipWithError("XML");
        benchmark::DoNotOptimize(elements);
    }
}

BENCHMARK(BM_ImporterSiecleZip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImporterSiecleXml)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImporterSiecleGonfle)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImporterSiecleSansClasses)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LectureXmlNue)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImporterListeIntitules)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    const QByteArray xml = Export();
    EcrireFichiers(xml);
    const char *pieges[] = {"gonfle", "sansclasses"};
    double pointes[2];
    QString messages[2];
    for (int k = 0; k < 2; ++k)
        pointes[k] = PointeMo(CheminPiege(pieges[k]), &messages[k]);
    benchmark::Initialize(&argc, argv);
    RapporteurMedianes rapporteur;
    benchmark::RunSpecifiedBenchmarks(&rapporteur);
    benchmark::Shutdown();

    const double zip = rapporteur.mediane("BM_ImporterSiecleZip");
    const double seul = rapporteur.mediane("BM_ImporterSiecleXml");
    const double reference = rapporteur.mediane("BM_LectureXmlNue");
    if (zip > 0 && seul > 0 && reference > 0)
        std::printf("Export de la base élèves, 2000 élèves (2200 dans le fichier, XML de %lld Ko, zip de %lld Ko) : "
                    ".zip %.1f ms, .xml %.1f ms (plafond 200 ms), soit %.2f et %.2f fois la lecture XML nue "
                    "(%.1f ms)\n",
                    static_cast<long long>(xml.size() / 1024),
                    static_cast<long long>(QFileInfo(Chemin("zip")).size() / 1024), zip, seul, zip / reference,
                    seul / reference, reference);
    const char *noms[] = {"BM_ImporterSiecleGonfle", "BM_ImporterSiecleSansClasses"};
    const char *textes[] = {"Archive qui gonfle (60 Mo de blancs)", "Archive de 750 000 fiches sans classe"};
    for (int k = 0; k < 2; ++k)
        std::printf("%s, zip de %lld Ko : %.1f ms, pointe de mémoire %.1f Mo (plafonds 1000 ms, 100 Mo) : %s\n",
                    textes[k], static_cast<long long>(QFileInfo(CheminPiege(pieges[k])).size() / 1024),
                    rapporteur.mediane(noms[k]), pointes[k], qPrintable(messages[k]));
    if (const double liste = rapporteur.mediane("BM_ImporterListeIntitules"); liste > 0)
        std::printf("Liste d'un tableur à ligne d'intitulés, 2000 élèves : %.1f ms (plafond 200 ms)\n", liste);
    QFile::remove(Chemin("xml"));
    QFile::remove(Chemin("zip"));
    QFile::remove(Chemin("csv"));
    for (const char *piege : pieges)
        QFile::remove(CheminPiege(piege));
    return 0;
}
