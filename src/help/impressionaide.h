#pragma once

#include <QStringList>

#include <functional>

class QPagedPaintDevice;

// Mesures de la page en twips, comme les autres pages imprimées du programme.
inline constexpr double TwipsParPouce = 1440.0;
inline constexpr double TwipsParCm = 567.0;

// Une ligne de l'aide s'arrête au premier blanc trouvé quand il ne reste plus
// que cette marge avant le bord droit de la zone imprimable.
inline constexpr double MargeFinLigneAide = 1200.0;

// Découpe le texte en lignes imprimées. `largeur` mesure, en twips, une ligne
// telle qu'elle s'imprime. Arrivé à un blanc, si la ligne en cours atteint
// déjà `largeurImprimable` − MargeFinLigneAide, le blanc termine la ligne ;
// un mot sans blanc n'est jamais coupé ; la suite d'une ligne commencée par
// une tabulation reprend sous son retrait. Les sauts de ligne du texte (CR LF,
// LF ou CR seul) commencent une nouvelle ligne ; celui qui suit aussitôt une
// coupure n'en ajoute pas une vide.
QStringList CouperLignesAide(const QString &texte, const std::function<double(const QString &)> &largeur,
                             double largeurImprimable);

// Imprime « Aide Tessera », une ligne vide puis le texte, en paysage, police
// Arial 10 (ou sa jumelle Liberation Sans), avec autant de pages qu'il faut.
// `sortie` : une imprimante (QPrinter) ou un fichier PDF (QPrinter au format
// PDF, QPdfWriter). Faux quand l'impression n'a pas pu se faire.
bool ImprimerAide(QPagedPaintDevice &sortie, const QString &texte);
