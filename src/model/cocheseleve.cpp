/*
 * Lets a student toggle the "acquired" mark of one skill in their own record, keeping the derived
 * counter and rates in step and noting both changed values for undo.
 */
#include "model/cocheseleve.h"

#include "model/dates.h"
#include "model/modification.h"
#include "model/referentiel.h"

bool BasculerAcquis(Compet &c, int eleve, int competence, QDate jour, Modification *m)
{
    // A skill number above MaxCompet is refused even when NbCompet is larger, because each result
    // array holds MaxCompet entries.
    if (eleve < 1 || eleve > c.Eleves.taille() || competence < 1 || competence > qMin(c.NbCompet, MaxCompet))
        return false;
    Eleve &e = c.Eleves[eleve];
    // The old values are copied before the change so that undo gets the value before and the value
    // after.
    const QString acquisAvant = e.Acquis[competence];
    const QString dateAvant = e.DateAcquis[competence];
    const bool numerotee = EstNumerotee(c, competence);
    if (e.Acquis.estOui(competence)) {
        e.Acquis.vider(competence);
        e.DateAcquis.vider(competence);
        if (numerotee)
            e.NbAcquis = qMax(0, e.NbAcquis - 1);
    } else {
        e.Acquis.poser(competence, Oui);
        e.DateAcquis.poser(competence, DateDuJourCourte(jour.isValid() ? jour : QDate::currentDate()));
        if (numerotee)
            e.NbAcquis = qMax(0, e.NbAcquis) + 1;
    }
    if (c.NbCompetNum > 0) {
        // The rates are refreshed only when there are numbered skills: 3 acquired out of 12 gives
        // 0.25.
        e.TauxAcquis = float(e.NbAcquis) / float(c.NbCompetNum);
        e.TauxMaitrise = float(e.NbMaitrise) / float(c.NbCompetNum);
    }
    if (m) {
        m->noterResultat(eleve, Modification::Resultat::Acquis, competence, acquisAvant, e.Acquis[competence]);
        m->noterResultat(eleve, Modification::Resultat::DateAcquis, competence, dateAvant, e.DateAcquis[competence]);
    }
    return true;
}
