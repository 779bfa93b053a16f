#pragma once

#include <QPixmap>
#include <QPoint>
#include <QSize>

// Dessins de la fenêtre d'accueil, tracés en code pour rester nets à toute
// échelle : chaque fonction rend une image de `taille` pixels logiques, à la
// densité `ratio` de l'écran où elle s'affichera. Les emblèmes carrés sont
// centrés dans la taille demandée, le reste de l'image est transparent.

// Scène de l'école : ciel, cour, arbres et bâtiment.
QPixmap DessinerEcole(QSize taille, qreal ratio);
// Pictogramme d'école, pour les petites tailles.
QPixmap DessinerPetiteEcole(QSize taille, qreal ratio);
// Emblème : un écran d'ordinateur.
QPixmap DessinerEcran(QSize taille, qreal ratio);
// Emblème : un globe relié à un réseau.
QPixmap DessinerReseau(QSize taille, qreal ratio);
// Emblème : une liste cochée et son crayon.
QPixmap DessinerListe(QSize taille, qreal ratio);
// Emblème du programme : une mosaïque de tesselles formant un T.
QPixmap DessinerMosaique(QSize taille, qreal ratio);
// Bandeau décoratif sur lequel s'écrit la description.
QPixmap DessinerBandeau(QSize taille, qreal ratio);

// Curseur de souris du programme : une flèche accompagnée d'une tesselle.
QPixmap DessinerCurseur(qreal ratio);
// Pointe de la flèche, en pixels logiques.
inline constexpr QPoint PointeCurseur{2, 2};
