#pragma once

#include "model/compet.h"

class Modification;

// Les classes n'existent que par le nom écrit dans la fiche de chaque élève :
// les créer, les renommer ou les retirer, c'est modifier des fiches.

// Le message de la limite de 2000 élèves, le même partout.
QString MessageLimiteEleves();

// Renomme `ancienne` en `nouvelle` dans toutes les fiches. Ne fait rien et rend
// faux quand `nouvelle` est vide, identique, ou porte déjà une classe : deux
// classes ne sont jamais fusionnées par un renommage.
// Chaque opération note, quand `m` est donné, de quoi l'annuler.
bool RenommerClasse(Compet &c, const QString &ancienne, const QString &nouvelle, Modification *m = nullptr);

// Crée la classe `nom` avec un élève d'attente « Nom1 » « Prénom1 », en fin de
// fiches. Refusée (sans message) quand le nom est vide ou existe déjà, et avec
// un message à la limite de 2000 élèves. Rend le numéro de la nouvelle fiche.
CompteRendu CreerClasse(Compet &c, const QString &nom, int *fiche = nullptr, Modification *m = nullptr);

// Retire tous les élèves de la classe ; les autres gardent leur ordre et
// leurs résultats. Rend le nombre d'élèves retirés.
int SupprimerClasse(Compet &c, const QString &nom, Modification *m = nullptr);

// Nouveau document : la classe « Nouvelle » et ses 20 élèves vides.
void NouveauDocument(Compet &c);
