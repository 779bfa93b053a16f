#pragma once

#include "pages/etatimpression.h"

#include <QString>

// Les règles des champs de la boîte d'impression, sans fenêtre.

enum class ChampImpression { Copies, PageDebut, PageFin };

// Valeur d'un texte tapé : son début numérique (blancs de tête, signe,
// chiffres, décimales) arrondi à l'entier le plus proche ; un texte vide ou
// non numérique vaut 0. Jamais d'échec : un nombre démesuré est borné.
qint64 ValeurTexte(const QString &texte);

// Un changement du texte du champ : vrai quand la valeur est acceptée (la
// variable la prend), faux quand elle est refusée (la boîte bipe, la
// variable garde sa dernière valeur acceptée, le texte reste tel quel).
bool ChangerChamp(EtatImpression &e, ChampImpression champ, const QString &texte);

// Le champ perd le focus : une valeur acceptée passe dans la variable ; une
// valeur refusée est corrigée. Rend le texte que le champ doit montrer.
QString QuitterChamp(EtatImpression &e, ChampImpression champ, const QString &texte);
