#pragma once

// Vérifications communes aux deux formes de l'export de la base élèves (le
// .zip tel qu'il est téléchargé, le .xml seul).

#include "commun.h"
#include "model/dates.h"
#include "model/importsiecle.h"

#include <QDate>

namespace fuzz {

// Le jour de l'importation, fixe : une même entrée donne toujours les mêmes élèves.
inline const QDate JourSiecle(2027, 3, 15);

// Une importation refusée laisse le document intact ; acceptée, elle ne change
// de l'en-tête que le code de l'établissement et l'année scolaire, celle-ci
// toujours de la forme « 2026/2027 », et tous ses élèves sont dans une classe.
inline void VerifierImportSiecle(const QString &chemin)
{
    Compet c;
    RemplirDocumentConnu(c);
    const Instantane avant = Photographier(c);
    const CompteRendu cr = ImporterSiecle(c, chemin, JourSiecle);
    if (!VerifierImport(avant, c, cr, {&Document::Code, &Document::AnneeScolaire}))
        return;
    VerifierElevesDansUneClasse(c);
    if (c.AnneeScolaire != avant.document.AnneeScolaire) {
        const auto annee = LireAnneeScolaire(c.AnneeScolaire);
        Verifier(annee && annee->texte() == c.AnneeScolaire, "annee",
                 QStringLiteral("année scolaire importée illisible : ") + Montrer(c.AnneeScolaire));
    }
}

} // namespace fuzz
