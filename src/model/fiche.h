#pragma once

#include "model/compet.h"

#include <optional>

class Modification;

// La fiche de l'élève : ajouter, insérer, supprimer un élève d'une classe.

struct Identite
{
    QString nom;
    QString prenom;
    QString dateNaissance;
};

// Date de naissance tapée dans la fiche ou lue dans une liste importée :
// « 5/3/1990 » ou « 1990-03-05 » devient « 05/03/1990 » ;
// le vide et « jj/mm/aaaa » (date inconnue) restent tels quels ; rien pour une
// date impossible (« 32/13/2026 », « abc »).
std::optional<QString> LireDateNaissance(const QString &texte);
QString MessageDateNaissance(const QString &texte);

// Ajoute l'élève en fin de fiches (il apparaît en dernier dans sa classe).
// Les textes sont nettoyés (NettoyerSaisie). Refusé à la limite de 2000 élèves.
// Chaque opération note, quand `m` est donné, de quoi l'annuler.
CompteRendu AjouterEleve(Compet &c, const QString &classe, const Identite &identite, int *fiche = nullptr,
                         Modification *m = nullptr);

// Insère l'élève à la place de la fiche `position` (1..NbEleves), qui descend
// d'un rang avec toutes les suivantes. Refusé à la limite de 2000 élèves.
CompteRendu InsererEleve(Compet &c, int position, const QString &classe, const Identite &identite,
                         Modification *m = nullptr);

// Retire la fiche i ; les suivantes remontent d'un rang.
void SupprimerEleve(Compet &c, int i, Modification *m = nullptr);
