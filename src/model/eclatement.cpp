/*
 * Splits the document into one file per student. For each record in order, it resolves the
 * student's path inside the class folder and writes that student's line through an EcrivainLignes,
 * leaving disk synchronisation for later. Along the way it collects the records that could not be
 * written and the files that one record overwrote for another. Each class folder is prepared once
 * and cached by path together with its refusal, and the disk is synchronised once at the end.
 * Everything gathered, plus the writer's own report of corrections, becomes one French message in
 * the returned RapportEclatement.
 */
#include "model/eclatement.h"

#include "model/cheminseleve.h"
#include "model/fichierglobal.h"
#include "model/fichiertexte.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

// Longest list the message shows; AjouterListe sums up the rest in one line.
constexpr qsizetype LignesMontrees = 15;

QString Designation(const Eleve &e)
{
    return QStringLiteral("%1 (classe « %2 »)").arg(NomLisible(e.NomComplet()), NomLisible(e.Classe, 40));
}

// Un fichier commençant par les octets d'une marque d'encodage se relirait
// en UTF-8 ou en UTF-16 : comme pour le fichier global, le premier
// caractère devient « ? ».
bool OterMarque(QByteArray &contenu)
{
    if (!contenu.startsWith("\xEF\xBB\xBF") && !contenu.startsWith("\xFF\xFE") && !contenu.startsWith("\xFE\xFF"))
        return false;
    // Only the first byte is overwritten, which breaks the mark and keeps the line at the same
    // length.
    contenu[0] = '?';
    return true;
}

// Adds at most LignesMontrees items, then a count of the rest: with 20 reasons, that is 15 lines
// followed by « - et 5 autre(s). ».
void AjouterListe(QStringList &lignes, const QStringList &elements)
{
    for (qsizetype k = 0; k < elements.size() && k < LignesMontrees; ++k)
        lignes << QStringLiteral("- ") + elements[k];
    if (elements.size() > LignesMontrees)
        lignes << QStringLiteral("- et %1 autre(s).").arg(elements.size() - LignesMontrees);
}

} // namespace

RapportEclatement EclaterFichierGlobal(const Compet &c, const QString &dossier,
                                       const std::function<void(int fait, int total)> &progression)
{
    RapportEclatement r;
    // Checked before any class folder is prepared, so a refusal here leaves the disk untouched.
    if (dossier.isEmpty() || !QFileInfo(dossier).isDir()) {
        r.compteRendu = CompteRendu::echec(
            QStringLiteral("Le dossier « %1 » n'existe pas : aucun fichier-élève n'a été écrit.")
                .arg(NomAffiche(dossier)));
        return r;
    }

    EcrivainLignes ecrivain(c);
    QHash<QString, QString> dossiers;  // dossier de classe -> refus (vide : prêt)
    QHash<QString, int> ecritPar;      // fichier -> fiche qu'il contient
    bool marque = false;
    QByteArray ligne;
    // NomsFichiersEleves gives a zero-based list, while records run from 1 to NbEleves, hence
    // noms[i - 1].
    const QStringList noms = NomsFichiersEleves(c);
    for (int i = 1; i <= c.NbEleves; ++i) {
        // Reports the records finished before this one: with 3 students, the calls are (1, 3) and
        // (2, 3) inside the loop, then (3, 3) after it.
        if (progression && i > 1)
            progression(i - 1, c.NbEleves);
        const Eleve &e = c.Eleves[i];
        const QString &nom = noms[i - 1];
        CheminEleve chemin = CheminFichierEleve(dossier, e.Classe, nom, c.ExtFichier);
        if (chemin.valide()) {
            // A class folder is prepared only for the first student who needs it. Later students
            // of the same class reuse the stored refusal, so a refused folder costs one attempt
            // rather than one per student.
            auto dejaVu = dossiers.constFind(chemin.dossierClasse);
            if (dejaVu == dossiers.cend()) {
                const CheminEleve prepare = PreparerFichierEleve(dossier, e.Classe, nom, c.ExtFichier);
                dejaVu = dossiers.insert(chemin.dossierClasse, prepare.refus);
                // Temporary files left by an interrupted split are removed only from folders that
                // were prepared successfully.
                if (prepare.valide())
                    NettoyerTemporairesAbandonnes(prepare.dossierClasse);
            }
            chemin.refus = dejaVu.value();
        }
        if (!chemin.valide()) {
            r.nonEcrits.append({i, chemin.refus});
            continue;
        }
        ligne.clear();
        ecrivain.ajouterLigne(ligne, e);
        // OterMarque comes first so that it runs on every line; with the operands swapped, every
        // line after the first marked one would keep its mark.
        marque = OterMarque(ligne) || marque;
        // Le disque n'est attendu qu'une fois, à la fin : des milliers de
        // fichiers confirmés un à un prendraient des secondes, et le fichier
        // global, intact, permet toujours de recommencer.
        if (CompteRendu cr = EcrireFichierTexte(chemin.chemin, ligne, Synchronisation::Differee); !cr) {
            r.nonEcrits.append({i, cr.message});
            continue;
        }
        // A path already written means two records map to the same file, and the later line has
        // replaced the earlier one. The path therefore stays in fichiers only once, and a sentence
        // goes to remplaces.
        if (const auto precedent = ecritPar.constFind(chemin.chemin); precedent != ecritPar.cend())
            r.remplaces.append(QStringLiteral("%1 : les fiches n° %2 et %3 portent le même nom dans la même classe ; "
                                              "le fichier « %4 » ne garde que la seconde.")
                                   .arg(Designation(e))
                                   .arg(precedent.value())
                                   .arg(i)
                                   .arg(NomAffiche(chemin.chemin)));
        else
            r.fichiers.append(chemin.chemin);
        // Records the latest writer, so a third collision names the second record as the one that
        // was replaced.
        ecritPar.insert(chemin.chemin, i);
    }
    // Synchronisation is skipped when nothing was written; a default CompteRendu counts as
    // success.
    const CompteRendu disque = r.fichiers.isEmpty() ? CompteRendu{} : SynchroniserDisque(dossier);
    if (progression)
        progression(c.NbEleves, c.NbEleves);

    QStringList lignes;
    lignes << QStringLiteral("%1 fichier(s)-élève(s) écrit(s) dans « %2 ».")
                  .arg(r.fichiers.size())
                  .arg(NomAffiche(dossier));
    if (!r.nonEcrits.isEmpty()) {
        lignes << QString() << QStringLiteral("%1 élève(s) non écrit(s) :").arg(r.nonEcrits.size());
        QStringList raisons;
        for (const EleveNonEcrit &n : std::as_const(r.nonEcrits))
            raisons << Designation(c.Eleves[n.eleve]) + QStringLiteral(" : ") + n.raison
                    + (n.raison.endsWith(u'.') ? QString() : QStringLiteral("."));
        AjouterListe(lignes, raisons);
    }
    if (!r.remplaces.isEmpty()) {
        lignes << QString() << QStringLiteral("Fichiers remplacés :");
        AjouterListe(lignes, r.remplaces);
    }
    if (const QString corrections = ecrivain.rapport(); !corrections.isEmpty())
        lignes << QString() << corrections;
    if (marque)
        lignes << QStringLiteral("Dans certains fichiers, le premier caractère a été remplacé par « ? » : il aurait "
                                 "été pris pour une marque d'encodage à la relecture.");
    if (!disque)
        lignes << QString() << disque.message;
    // Refused as soon as one student is missing or the final synchronisation failed, even when
    // other files were written.
    r.compteRendu.issue = r.nonEcrits.isEmpty() && disque.reussi() ? CompteRendu::Issue::Reussi : CompteRendu::Issue::Refuse;
    r.compteRendu.message = lignes.join(u'\n');
    return r;
}
