#pragma once

#include "pages/etatimpression.h"

#include <memory>

class QPrinter;

// Ce que le système sait de l'imprimante `choisie` (vide, ou disparue : celle
// par défaut) ; `existe` est faux quand il n'y a aucune imprimante.
InfosImprimante InfosImprimanteSysteme(const QString &choisie);

// Nom et port de l'imprimante : NomImprimante vaut « Pas d'imprimante » quand
// il n'y en a pas (le port garde alors sa valeur).
void LireImprimante(EtatImpression &e);

// Taille de la page de l'imprimante en twips et son orientation naturelle
// (« Portrait » quand elle est plus haute que large, « Paysage » sinon) ; ne
// fait rien sans imprimante.
void LireFormatPage(EtatImpression &e);

// L'imprimante de l'état, prête à recevoir des pages en paysage, papier
// entier adressable ; nul sans imprimante.
std::unique_ptr<QPrinter> CreerImprimante(const EtatImpression &e, const QString &nomDocument);
