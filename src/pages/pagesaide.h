#pragma once

#include "pages/etatimpression.h"
#include "pages/operations.h"

#include <QList>
#include <QStringList>

#include <functional>

class QPageLayout;

// Le texte de l'aide imprimé : « Aide Tessera », une ligne vide puis le
// texte, Arial 10 (ou sa jumelle Liberation Sans), en autant de pages qu'il
// faut ; les lignes de section (commencées par une tabulation) ont leurs
// arrêts de tabulation tous les centimètres.

// Mesures de la page en twips, comme les autres pages imprimées du programme.
inline constexpr double TwipsParPouce = 1440.0;
inline constexpr double TwipsParCm = TwipsParCentimetre;

// Une ligne de l'aide s'arrête au premier blanc trouvé quand il ne reste plus
// que cette marge avant le bord droit de la zone imprimable.
inline constexpr double MargeFinLigneAide = 1200.0;

// Marges de la page de l'aide, en twips (15 mm).
inline constexpr double MargeAide = 15 * TwipsParMm;

// Découpe le texte en lignes imprimées. `largeur` mesure, en twips, une ligne
// telle qu'elle s'imprime. Arrivé à un blanc, si la ligne en cours atteint
// déjà `largeurImprimable` − MargeFinLigneAide, le blanc termine la ligne ;
// un mot sans blanc n'est jamais coupé ; la suite d'une ligne commencée par
// une tabulation reprend sous son retrait. Les sauts de ligne du texte (CR LF,
// LF ou CR seul) commencent une nouvelle ligne ; celui qui suit aussitôt une
// coupure n'en ajoute pas une vide.
QStringList CouperLignesAide(const QString &texte, const std::function<double(const QString &)> &largeur,
                             double largeurImprimable);

// La géométrie de l'aide sur le papier d'une sortie déjà réglée : ses bords
// non imprimables, la zone d'impression à 15 mm des bords (plus loin quand
// le bord non imprimable l'exige).
GeometriePage GeometrieAide(const QPageLayout &mise);

// Les pages de l'aide dans la zone de `g`. Une ligne que la règle des blancs
// laisse plus large que la zone (un très long mot) s'y coupe au dernier
// caractère qui tient : rien ne sort du papier.
QList<PageDessin> PagesAide(const QString &texte, const GeometriePage &g, Mesureur &m);
