// Impression par le vrai système d'impression : une file CUPS « cups-pdf »
// par défaut écrit chaque travail en PDF dans le dossier que nomme
// TESSERA_TEST_PRINTER. Une série de résultats de classe et une série de
// livrets y passent ; on relit les PDF produits (pages, texte d'une page).
// Construit seulement avec l'option TESSERA_TEST_PRINTER (intégration continue).

#include "controles.h"
#include "dialoguesscriptes.h"
#include "environnement.h"
#include "model/documentouvert.h"
#include "pages/imprimantes.h"
#include "pagesessai.h"
#include "views/frmliste.h"
#include "views/frmlivret.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>

namespace {

// Empty when the variable is not set; initTestCase stops the whole run in that case.
QString DossierSortie()
{
    return qEnvironmentVariable("TESSERA_TEST_PRINTER");
}

QStringList PdfDuDossier()
{
    // Lists only regular .pdf files, sorted by name, so the list can be compared with an earlier
    // snapshot.
    return QDir(DossierSortie()).entryList({u"*.pdf"_qs}, QDir::Files, QDir::Name);
}

// Attend le PDF du travail (la file le convertit à part) ; vide après une minute.
QString NouveauPdf(const QStringList &avant)
{
    QElapsedTimer chrono;
    chrono.start();
    // Polls every 250 ms for up to 60000 ms before giving up with an empty string.
    while (chrono.elapsed() < 60000) {
        // The first name missing from the earlier snapshot is taken as the output of this job.
        for (const QString &nom : PdfDuDossier())
            if (!avant.contains(nom)) {
                const QString chemin = QDir(DossierSortie()).filePath(nom);
                // Écrit jusqu'au bout : sa taille ne bouge plus.
                qint64 taille = -1;
                // Starting from -1 forces at least one reading; the loop ends once two readings
                // 500 ms apart give the same size.
                while (QFileInfo(chemin).size() != taille) {
                    taille = QFileInfo(chemin).size();
                    QThread::msleep(500);
                }
                return chemin;
            }
        QThread::msleep(250);
    }
    return QString();
}

QString Sortie(const QString &programme, const QStringList &arguments)
{
    QProcess p;
    // Only standard output is returned; if the program fails or runs past 30 s, the result may be
    // empty or cut short.
    p.start(programme, arguments);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int Pages(const QString &pdf)
{
    // Reads the "Pages:" line from pdfinfo's report, for example "Pages:   3" gives 3; -1 if no
    // such line is found, which makes the page-count comparisons fail.
    const QRegularExpressionMatch m
        = QRegularExpression(u"^Pages:\\s+(\\d+)"_qs, QRegularExpression::MultilineOption)
              .match(Sortie(u"pdfinfo"_qs, {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString TexteDeLaPage(const QString &pdf, int page)
{
    // Giving the same number to -f and -l limits extraction to that one page; "-" sends the text
    // to standard output, and -layout keeps the columns in their printed positions.
    return Sortie(u"pdftotext"_qs, {u"-f"_qs, QString::number(page), u"-l"_qs, QString::number(page), u"-layout"_qs,
                                    pdf, u"-"_qs});
}

} // namespace

class TestImpressionReelle : public QObject
{
    Q_OBJECT

    DialoguesScriptes dialogues_;

private slots:
    // Runs once before all the tests: the output folder must be named, must exist or be creatable,
    // and a default printer must be configured.
    void initTestCase()
    {
        QVERIFY2(!DossierSortie().isEmpty(), "TESSERA_TEST_PRINTER doit nommer le dossier des PDF de cups-pdf");
        QVERIFY2(QDir(DossierSortie()).exists() || QDir().mkpath(DossierSortie()), qPrintable(DossierSortie()));
        EtatImpression e;
        LireImprimante(e);
        QVERIFY2(e.aUneImprimante(), "aucune imprimante par défaut");
    }

    void resultatsDeLaClasse()
    {
        Compet c;
        ReferentielPages(c);
        // With 70 students the list is expected to fill at least two pages, which lets page
        // numbering be checked on page 2.
        ClasseEssai(c, 70);
        c.Eleves[1].Prenom = u"Élodie"_qs;
        c.College = u"Collège Jean Moulin"_qs;
        EtatImpression e;  // l'imprimante du système
        frmListe fenetre(c, u"6A"_qs, dialogues_, e);
        fenetre.show();
        const int pages = fenetre.pagination().nbPages;
        QVERIFY(pages >= 2);
        // The print choice is set in advance, so clicking Imprimer sends the job without waiting
        // on a dialog.
        fenetre.fixerBoiteImpression(ChoixImpression(1, pages, 1));
        // The snapshot is taken before printing so the new PDF can be recognised among older ones.
        const QStringList avant = PdfDuDossier();
        Controle<QPushButton>(&fenetre, "cmdImprimer")->click();
        // No message must have been shown, since any message would point to a print error.
        QVERIFY(dialogues_.messages.isEmpty());
        const QString pdf = NouveauPdf(avant);
        QVERIFY2(!pdf.isEmpty(), "aucun PDF produit par la file d'impression");
        // The page count of the printed PDF must equal the window's own pagination.
        QCOMPARE(Pages(pdf), pages);
        const QString un = TexteDeLaPage(pdf, 1);
        QVERIFY2(un.contains(u"Élodie"_qs), qPrintable(un));
        QVERIFY(un.contains(u"Collège Jean Moulin"_qs));
        QVERIFY(un.contains(u"Liste 6A - Page 1"_qs));
        QVERIFY(TexteDeLaPage(pdf, 2).contains(u"Liste 6A - Page 2"_qs));
    }

    void livretsDeLaClasse()
    {
        Compet c;
        ReferentielPages(c);
        ClasseEssai(c, 3);
        c.Eleves[2].Prenom = u"Loïc"_qs;
        EtatImpression e;
        DocumentOuvert document(c);
        frmLivret fenetre(document, u"6A"_qs, 1, dialogues_, e);
        fenetre.show();
        fenetre.fixerBoiteImpression(ChoixImpression(1, 3, 1));
        const QStringList avant = PdfDuDossier();
        Controle<QPushButton>(&fenetre, "cmdImprimer")->click();
        const QString pdf = NouveauPdf(avant);
        QVERIFY2(!pdf.isEmpty(), "aucun PDF produit par la file d'impression");
        // Three students are expected to give three pages in the printed PDF.
        QCOMPARE(Pages(pdf), 3);
        const QString deux = TexteDeLaPage(pdf, 2);
        // Page 2 is checked for Loïc, the name given to Eleves[2] above.
        QVERIFY2(deux.contains(u"Prénom : Loïc"_qs), qPrintable(deux));
        QVERIFY(deux.contains(u"Livret de Compétences"_qs));
        QVERIFY(deux.contains(u"Compétences attendues : 25"_qs));
    }
};

TESSERA_TEST_MAIN(TestImpressionReelle)
#include "test_impressionreelle.moc"
