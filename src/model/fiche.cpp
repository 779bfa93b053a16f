/*
 * Adds, inserts and removes students in a Compet, and normalises a typed birth date. Each change
 * goes through c.Eleves, whose positions are 1-based, and then resets c.NbEleves from its size so
 * the two always agree. When a Modification is given, it records the position and the student,
 * after an insertion and before a removal, so the change can be undone.
 */
#include "model/fiche.h"

#include "model/classes.h"
#include "model/dates.h"
#include "model/document.h"
#include "model/modification.h"

namespace {

const QString DateInconnue = QStringLiteral("jj/mm/aaaa");

Eleve EleveDeFiche(const QString &classe, const Identite &identite)
{
    return NouvelEleve(NettoyerSaisie(classe), NettoyerSaisie(identite.nom), NettoyerSaisie(identite.prenom),
                       NettoyerSaisie(identite.dateNaissance));
}

} // namespace

std::optional<QString> LireDateNaissance(const QString &texte)
{
    const QString t = texte.trimmed();
    // An empty or unknown date is returned as the trimmed text, not as nullopt, so the caller
    // keeps it.
    if (t.isEmpty() || t == DateInconnue)
        return t;
    // Whatever LireDateTableur accepts is rewritten with two-digit day and month, e.g. « 5/3/2012
    // » becomes « 05/03/2012 ».
    if (const auto date = LireDateTableur(t))
        return date->toString(QStringLiteral("dd/MM/yyyy"));
    return std::nullopt;
}

QString MessageDateNaissance(const QString &texte)
{
    return QStringLiteral("« %1 » n'est pas une date de naissance possible : tapez-la sous la forme "
                          "jj/mm/aaaa (par exemple 05/03/2012), ou laissez « jj/mm/aaaa » si elle est "
                          "inconnue.")
        .arg(texte);
}

CompteRendu AjouterEleve(Compet &c, const QString &classe, const Identite &identite, int *fiche, Modification *m)
{
    // The limit is checked before adding, so these calls never push NbEleves past MaxEleves.
    if (c.NbEleves >= MaxEleves)
        return CompteRendu::echec(MessageLimiteEleves());
    c.Eleves.ajouter(EleveDeFiche(classe, identite));
    c.NbEleves = c.Eleves.taille();
    // The new student is last, so its 1-based index equals the new count.
    if (fiche)
        *fiche = c.NbEleves;
    if (m)
        m->noterInsertion(c.NbEleves, c.Eleves[c.NbEleves]);
    return {};
}

CompteRendu InsererEleve(Compet &c, int position, const QString &classe, const Identite &identite, Modification *m)
{
    if (c.NbEleves >= MaxEleves)
        return CompteRendu::echec(MessageLimiteEleves());
    // Out-of-range positions are clamped: with 5 students, position 0 gives 1, and position 9
    // gives 6, which appends.
    const int place = qBound(1, position, c.NbEleves + 1);
    c.Eleves.inserer(place, EleveDeFiche(classe, identite));
    c.NbEleves = c.Eleves.taille();
    if (m)
        m->noterInsertion(place, c.Eleves[place]);
    return {};
}

void SupprimerEleve(Compet &c, int i, Modification *m)
{
    // An out-of-range index changes nothing and records nothing.
    if (i < 1 || i > c.NbEleves)
        return;
    // Recorded before retirer, while the student is still at position i.
    if (m)
        m->noterSuppression(i, c.Eleves[i]);
    c.Eleves.retirer(i);
    c.NbEleves = c.Eleves.taille();
}
