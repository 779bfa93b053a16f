// La grille du professeur : une classe de 2000 élèves face à un domaine de
// 100 compétences, aux cases cochées et validées comme dans un vrai collège.
// Changer de classe ou de domaine, valider toute la classe par l'en-tête et
// l'annuler doivent tenir en 8 ms : mise à jour du modèle, mise en page et
// dessin des cases visibles, hors écran. Un fichier abîmé (des noms d'un
// million de caractères) s'ouvre, fenêtre redessinée, en moins d'une seconde.

#include "dialoguesoui.h"
#include "donnees.h"
#include "mesures.h"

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
        // Référentiel de deux domaines de 100 compétences ; la 52e est une
        // ligne de niveau, comme celle du niveau 2 du B2i : la valider valide
        // les 51 qui la précèdent.
        QByteArray ref;
        for (int j = 1; j <= 200; ++j)
            ref += (j == 52 ? QByteArray("-") : QByteArray()) + QByteArray::number(j) + ";Domaine " + (j <= 100 ? "A" : "B") + ";Je sais faire la t\xE2" "che "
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
        Tableau1<Eleve> eleves = donnees::Eleves(2000, 200, QStringLiteral("Grande"));
        for (Eleve &e : donnees::Eleves(10, 200, QStringLiteral("Petite"), 7))
            eleves.ajouter(std::move(e));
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

// La ligne de niveau validée pour toute la classe : 52 compétences par élève.
void BM_ValiderLigneDeNiveau(benchmark::State &state)
{
    banc->classes->setCurrentIndex(0);
    banc->domaines->setCurrentIndex(0);
    for (auto _ : state) {
        emit banc->fenetre->grille()->cliqueEnTete(2 * 52);
        banc->dessiner();
    }
}

// La validation de toute la classe par l'en-tête, annulée par le bouton.
void BM_AnnulerValidation(benchmark::State &state)
{
    banc->classes->setCurrentIndex(0);
    for (auto _ : state) {
        state.PauseTiming();
        emit banc->fenetre->grille()->cliqueEnTete(2);
        banc->dessiner();
        state.ResumeTiming();
        banc->document.annuler();
        banc->dessiner();
    }
}

// Un fichier abîmé : soixante élèves aux noms d'un million de caractères, ou
// une date d'un million de caractères, ouvert et montré.
QString FichierAbime(bool noms)
{
    const QString chemin = QDir(banc->dossier.path()).filePath(noms ? QStringLiteral("noms.b2i")
                                                                      : QStringLiteral("date.b2i"));
    if (QFile::exists(chemin))
        return chemin;
    QByteArray octets = "ref.txt\r\n";
    for (int i = 1; i <= 60; ++i) {
        const QByteArray nom = (noms ? QByteArray(1'000'000, 'N') : QByteArray("NOM")) + QByteArray::number(i);
        const QByteArray date = !noms && i == 1 ? QByteArray(1'000'000, '1') : QByteArray("05/03/2014");
        octets += "Coll\xE8ge;0001;Ville;2026/2027;12/12/2026;5A;" + nom + ";Pr\xE9nom;" + date
            + "; 2;C1;Oui;05/10/26;;C2;;;Oui;Prof;Techno;Principal;20/06/2027\r\n";
    }
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size())
        std::abort();
    return chemin;
}

void BM_OuvrirFichierAbime(benchmark::State &state)
{
    const QString chemin = FichierAbime(state.range(0) != 0);
    for (auto _ : state) {
        if (!banc->document.ouvrir(chemin))
            state.SkipWithError("refusé");
        QCoreApplication::processEvents();
        banc->dessiner();
    }
}

BENCHMARK(BM_ChangerDomaine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChangerClasse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ValiderClasseParEnTete)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ValiderLigneDeNiveau)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AnnulerValidation)->Unit(benchmark::kMillisecond)->UseRealTime();
// En dernier : ils remplacent le document.
BENCHMARK(BM_OuvrirFichierAbime)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Banc b;
    banc = &b;

    RapporteurMedianes rapporteur;
    Mesurer(argc, argv, rapporteur);
    // La mémoire résidente du programme, fenêtre montrée, avec le fichier de
    // 2000 × 200 ouvert, au-dessus de la même avec un fichier d'un élève (en
    // dernier : le document est remplacé).
    double memoire = -1;
    {
        const QString un = QDir(b.dossier.path()).filePath(QStringLiteral("un.b2i"));
        const QString grand = QDir(b.dossier.path()).filePath(QStringLiteral("grand.b2i"));
        donnees::EcrireFichier(un, 1, 200);
        donnees::EcrireFichier(grand, 2000, 200);
        auto ouvrir = [&b](const QString &chemin) {
            if (!b.document.ouvrir(chemin))
                qFatal("fichier de mesure refusé");
            QCoreApplication::processEvents();
            b.dessiner();
            return MemoireKo("VmRSS");
        };
        const long avant = ouvrir(un);
        memoire = double(ouvrir(grand) - avant) / 1024.0;
    }
    const auto m = [&rapporteur](const char *nom) { return rapporteur.mediane(nom); };
    Plafonds plafonds;
    plafonds.valeur("Mémoire résidente avec 2000 × 200 ouvert, au-dessus d'un fichier d'un élève", memoire, 32.0,
                    "Mo");
    plafonds.valeur("Changer de domaine, grille redessinée", m("BM_ChangerDomaine"), 8.0, "ms");
    plafonds.valeur("Changer de classe (2000 élèves), grille redessinée", m("BM_ChangerClasse"), 8.0, "ms");
    plafonds.valeur("Valider la classe par l'en-tête, grille redessinée", m("BM_ValiderClasseParEnTete"), 8.0, "ms");
    plafonds.valeur("Valider la ligne de niveau (52 compétences) pour la classe", m("BM_ValiderLigneDeNiveau"), 8.0,
                    "ms");
    plafonds.valeur("Annuler cette validation, grille redessinée", m("BM_AnnulerValidation"), 8.0, "ms");
    plafonds.valeur("Ouvrir 60 noms d'un million de caractères", m("BM_OuvrirFichierAbime/1"), 1000.0, "ms");
    plafonds.valeur("Ouvrir une date d'un million de caractères", m("BM_OuvrirFichierAbime/0"), 1000.0, "ms");
    return plafonds.code();
}
