/*
 * Answers, for a reference framework whose competencies are grouped in level chains, which chain
 * and level a competency column belongs to and how high a student reaches in each chain, and turns
 * those answers into display text and counts. NiveauValide is the core; NbPositionnees and
 * TauxPositionnees build on it chain by chain.
 */
#include "model/niveaux.h"

bool ParNiveaux(const Referentiel &r)
{
    return !r.Chaines.isEmpty();
}

int ChaineDe(const Referentiel &r, int j)
{
    // Columns are numbered from 1; any j outside 1..taille() gives 0 instead of indexing the
    // table.
    return j >= 1 && j <= r.ChaineCompet.taille() ? r.ChaineCompet[j] : 0;
}

int NiveauDe(const Referentiel &r, int j)
{
    return j >= 1 && j <= r.NiveauCompet.taille() ? r.NiveauCompet[j] : 0;
}

int NiveauValide(const Referentiel &r, const Eleve &e, int chaine)
{
    if (chaine < 1 || chaine > r.Chaines.size())
        return 0;
    // Le plus haut validé, même si un niveau plus bas manque (un fichier
    // modifié à la main) : c'est ce que le professeur a validé.
    const QList<int> &niveaux = r.Chaines[chaine - 1].Niveaux;
    // Scans from the top level down and returns the 1-based rank of the first validated one. With
    // levels {12, 13, 14} and "Oui" at columns 12 and 14, it returns 3.
    for (qsizetype n = niveaux.size(); n >= 1; --n) {
        const int j = niveaux[n - 1];
        // A level column beyond the student's Maitrise row counts as not validated.
        if (j <= e.Maitrise.taille() && e.Maitrise.estOui(j))
            return int(n);
    }
    return 0;
}

QString TexteNiveau(int niveau)
{
    return niveau > 0 ? QStringLiteral("niveau %1").arg(niveau) : QStringLiteral("—");
}

QString TexteNiveauCompetence(const ChaineNiveaux &chaine, int niveau)
{
    return chaine.Code + QStringLiteral(" : ") + TexteNiveau(niveau);
}

QString IntituleChaine(const ChaineNiveaux &chaine)
{
    if (chaine.Titre.isEmpty())
        return chaine.Code;
    return chaine.Code + u' ' + chaine.Titre;
}

int NbPositionnees(const Referentiel &r, const Eleve &e)
{
    int n = 0;
    for (int ch = 1; ch <= r.Chaines.size(); ++ch)
        n += NiveauValide(r, e, ch) > 0;
    return n;
}

double TauxPositionnees(const Referentiel &r, const Eleve &e)
{
    // With no chains it returns 0.0 rather than dividing by zero.
    return r.Chaines.isEmpty() ? 0.0 : double(NbPositionnees(r, e)) / double(r.Chaines.size());
}
