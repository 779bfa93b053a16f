// Fusion d'un fichier-élève dans le document connu, par la fusion d'une liste
// comme le professeur la lance. Quel que soit le fichier : les validations
// (« Maît. ») des élèves du document ne changent pas quand le fichier est de
// la même année ; un fichier refusé reprend sa place et laisse le document
// tel qu'il était ; un fichier fusionné devient son .bak ; rien ne s'écrit
// hors du dossier de la fusion ; les invariants du document tiennent.

#include "commun.h"
#include "model/cheminseleve.h"
#include "model/dates.h"
#include "model/fichierglobal.h"
#include "model/fusion.h"

#include <QDirIterator>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *octets, size_t taille)
{
    return fuzz::Executer([&] {
        const QString dossier = fuzz::CheminPrive(u"fusion"_s);
        QDir(dossier).removeRecursively();
        QDir().mkpath(dossier + u"/6A"_s);
        Compet c;
        fuzz::RemplirDocumentConnu(c);
        const QString global = dossier + u"/classes.b2i"_s;
        fuzz::Verifier(EcrireFichierGlobal(c, global).reussi(), "ecriture", u"fichier global d'essai"_s);
        const QString eleve = fuzz::EcrireEntree(u"fusion/6A/DUPONT Élodie.b2i"_s, octets, taille);
        const fuzz::Instantane avant = fuzz::Photographier(c);
        // La moitié des entrées ne prennent que les élèves présents.
        OptionsFusion options;
        options.seulementPresents = taille % 2 == 1;
        const RapportFusion r = FusionnerFichiers(c, global, {eleve}, {}, options);

        fuzz::VerifierInvariants(c);
        if (r.fusionnes.isEmpty()) {
            fuzz::Verifier(r.nonFusionnes.size() == 1 && !r.nonFusionnes[0].raison.trimmed().isEmpty(), "message",
                           u"fichier ni fusionné ni refusé avec un message"_s);
            fuzz::VerifierInchange(avant, c);
            fuzz::Verifier(QFileInfo::exists(eleve), "remis", u"fichier refusé qui n'a pas repris sa place"_s);
        } else {
            fuzz::Verifier(!QFileInfo::exists(eleve) && QFileInfo::exists(CheminSauvegarde(eleve)), "bak",
                           u"fichier fusionné qui n'est pas devenu son .bak"_s);
            // Les validations du professeur, pour les élèves qui étaient là.
            const LectureGlobale lu = LireFichierGlobal(CheminSauvegarde(eleve));
            const auto anneeFichier = LireAnneeScolaire(lu.document.AnneeScolaire);
            const bool autreAnnee = anneeFichier && anneeFichier->debut != 2026;
            for (int i = 1; i <= avant.document.NbEleves; ++i)
                for (int j = 1; j <= MaxCompet; ++j) {
                    const QString &v0 = avant.document.Eleves[i].Maitrise[j];
                    const QString &v1 = c.Eleves[i].Maitrise[j];
                    fuzz::Verifier(v0 == v1 || (autreAnnee && EstOui(v1) && !EstOui(v0)), "validations", [&] {
                        return u"élève %1, compétence %2 : validation %3 devenue %4"_s.arg(i).arg(j).arg(
                            fuzz::Montrer(v0), fuzz::Montrer(v1));
                    });
                }
            fuzz::Verifier(!options.seulementPresents || c.NbEleves == avant.document.NbEleves, "presents",
                           u"élève ajouté alors que seuls les présents sont pris"_s);
        }
        // Rien d'autre que le fichier global, sa copie, et le fichier-élève ou sa copie.
        int fichiers = 0;
        for (QDirIterator it(dossier, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext(); it.next())
            ++fichiers;
        fuzz::Verifier(fichiers == 3, "fichiers", u"%1 fichiers dans le dossier de la fusion au lieu de 3"_s.arg(fichiers));
    });
}
