// La grille du professeur : une classe de 2000 élèves face à un domaine de
// 100 compétences. Changer de classe ou de domaine, et valider toute la classe
// par l'en-tête, doivent tenir dans une image (16 ms) : remise à zéro du
// modèle, mise en page et dessin des cases visibles, hors écran.

#include "mesures.h"

#include "commun/dialogues.h"
#include "model/compet.h"
#include "model/document.h"
#include "model/documentouvert.h"
#include "workspace/frmsaisieprof.h"
#include "workspace/grille.h"
#include "workspace/modelegrille.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Répond « Oui » à tout, sans fenêtre.
class DialoguesOui : public Dialogues
{
public:
    Reponse message(QWidget *, const QString &, const QString &, Icone, Boutons b, Reponse) override
    {
        return b == Boutons::Ok ? Reponse::Ok : Reponse::Oui;
    }
    QString fichierAEnregistrer(QWidget *, const QString &, const QString &, const QString &, const QString &,
                                const QString &) override
    {
        return QString();
    }
    QString fichierAOuvrir(QWidget *, const QString &, const QString &, const QStringList &, int *) override
    {
        return QString();
    }
    QString saisirTexte(QWidget *, const QString &, const QString &, const QString &) override { return QString(); }
    std::optional<QFont> choisirPolice(QWidget *, const QString &, const QFont &) override { return std::nullopt; }
    QString choisirImprimante(QWidget *, const QString &, const QString &) override { return QString(); }
};

struct Banc
{
    QTemporaryDir dossier;
    DocumentOuvert document;
    DialoguesOui dialogues;
    std::unique_ptr<frmSaisieProf> fenetre;
    QComboBox *classes = nullptr;
    QComboBox *domaines = nullptr;

    Banc()
    {
        // Référentiel de deux domaines de 100 compétences.
        QByteArray ref;
        for (int j = 1; j <= 200; ++j)
            ref += QByteArray::number(j) + ";Domaine " + (j <= 100 ? "A" : "B") + ";Je sais faire la t\xE2" "che "
                + QByteArray::number(j) + " avec soin et m\xE9thode.;Commentaire\r\n";
        QFile f(QDir(dossier.path()).filePath(QStringLiteral("ref.txt")));
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        f.write(ref);
        f.close();

        document.programme().RepProgramme = dossier.path();
        document.referentiel().FichierCompet = QStringLiteral("ref.txt");
        fenetre = std::make_unique<frmSaisieProf>(document, dialogues);
        fenetre->resize(1280, 800);
        fenetre->charger();
        // 2000 élèves dans la classe « Grande », 10 dans « Petite ».
        Tableau1<Eleve> eleves;
        for (int i = 1; i <= 2010; ++i) {
            Eleve e = NouvelEleve(i <= 2000 ? QStringLiteral("Grande") : QStringLiteral("Petite"),
                                  QStringLiteral("NOM%1").arg(i), QStringLiteral("Prénom"), QString());
            for (int j = 1; j <= 200; j += 3) {
                e.Acquis[j] = Oui;
                e.DateAcquis[j] = QStringLiteral("05/10/26");
            }
            eleves.ajouter(std::move(e));
        }
        Importation importation;
        importation.eleves = std::move(eleves);
        document.importer(std::move(importation), QString());
        classes = fenetre->findChild<QComboBox *>(QStringLiteral("cmbClasse"));
        domaines = fenetre->findChild<QComboBox *>(QStringLiteral("cmbDomaine"));
        fenetre->show();
        QCoreApplication::processEvents();
    }

    // Mise en page et dessin des cases visibles.
    void dessiner() { benchmark::DoNotOptimize(fenetre->grille()->grab()); }
};

Banc *banc = nullptr;

void BM_ChangerDomaine(benchmark::State &state)
{
    banc->classes->setCurrentIndex(0);
    int d = 0;
    for (auto _ : state) {
        d = 1 - d;
        banc->domaines->setCurrentIndex(d);
        banc->dessiner();
    }
}

void BM_ChangerClasse(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        banc->classes->setCurrentIndex(1);
        state.ResumeTiming();
        banc->classes->setCurrentIndex(0);
        banc->dessiner();
    }
}

void BM_ValiderClasseParEnTete(benchmark::State &state)
{
    banc->classes->setCurrentIndex(0);
    for (auto _ : state) {
        // Un clic sur l'en-tête « Maît. » de la première compétence : validation
        // de toute la classe, puis retrait au clic suivant.
        emit banc->fenetre->grille()->cliqueEnTete(2);
        banc->dessiner();
    }
}

BENCHMARK(BM_ChangerDomaine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChangerClasse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ValiderClasseParEnTete)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Banc b;
    banc = &b;
    benchmark::Initialize(&argc, argv);
    RapporteurMedianes rapporteur;
    benchmark::RunSpecifiedBenchmarks(&rapporteur);
    benchmark::Shutdown();
    for (const auto &[nom, ms] : rapporteur.medianes)
        std::printf("%s : %.2f ms (plafond 16 ms)\n", nom.c_str(), ms);
    return 0;
}
