// Éclatement d'un fichier global lu (l'entrée) en fichiers-élèves : chaque
// élève est écrit ou refusé avec une raison ; tout fichier écrit est dans le
// dossier choisi, a un nom sûr, et se relit comme l'élève qu'il porte.

#include "commun.h"
#include "model/cheminseleve.h"
#include "model/eclatement.h"
#include "model/fichierglobal.h"

#include <QDirIterator>

using namespace Qt::StringLiterals;

// Loads the input as a global file, splits it into per-student files inside a fresh "choisi"
// folder, then checks both the report and the disk. Every student must end up in exactly one of
// the written, not-written or replaced lists, and each refusal must give a reason. Each written
// file must lie under the chosen folder and reload as a single student. Finally, the scratch root
// may hold only "choisi", and no hidden file may remain beneath it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *octets, size_t taille)
{
    return fuzz::Executer([&] {
        Compet c;
        if (!fuzz::ChargerEtVerifier(c, fuzz::EcrireEntree(u"entree.b2i"_s, octets, taille)))
            return;
        const QString racine = fuzz::CheminPrive(u"eclatement"_s);
        // Clearing the root first keeps leftovers from an earlier input from affecting the
        // directory checks below.
        QDir(racine).removeRecursively();
        const QString dossier = racine + u"/choisi"_s;
        QDir().mkpath(dossier);
        const RapportEclatement r = EclaterFichierGlobal(c, dossier);
        // Example: 5 students, 3 written, 1 refused, 1 replaced passes. A student counted twice or
        // skipped fails.
        fuzz::Verifier(r.fichiers.size() + r.nonEcrits.size() + r.remplaces.size() == c.NbEleves, "compte",
                       u"%1 écrits, %2 non écrits, %3 remplacés pour %4 élèves"_s.arg(r.fichiers.size())
                           .arg(r.nonEcrits.size())
                           .arg(r.remplaces.size())
                           .arg(c.NbEleves));
        for (const EleveNonEcrit &n : r.nonEcrits)
            fuzz::Verifier(!n.raison.trimmed().isEmpty(), "message", u"élève non écrit sans raison"_s);
        // The trailing slash keeps a sibling path such as "choisi2/x" from passing the startsWith
        // test.
        const QString prefixe = QDir(dossier).absolutePath() + u'/';
        for (const QString &f : r.fichiers) {
            fuzz::Verifier(QFileInfo(f).absoluteFilePath().startsWith(prefixe), "dehors",
                           u"fichier écrit hors du dossier choisi : "_s + fuzz::Montrer(f));
            Compet relu;
            fuzz::Verifier(ChargerFichierGlobal(relu, f).reussi() && relu.NbEleves == 1, "relecture",
                           u"fichier-élève illisible : "_s + fuzz::Montrer(f));
        }
        // Rien hors du dossier choisi ; aucun temporaire laissé.
        fuzz::Verifier(QDir(racine).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                           == QStringList{u"choisi"_s},
                       "dehors", u"quelque chose est écrit à côté du dossier choisi"_s);
        // QDir::Hidden makes the walk include dot-files, which are skipped by default.
        // Subdirectories also reaches files written in nested folders.
        for (QDirIterator it(dossier, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QString nom = QFileInfo(it.next()).fileName();
            fuzz::Verifier(!nom.startsWith(u'.'), "temporaire", u"fichier caché laissé : "_s + fuzz::Montrer(nom));
        }
    });
}
