#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>

// Dessins de la fenêtre d'accueil, tracés en code pour rester nets à toute
// échelle : chaque fonction rend une image de `taille` pixels logiques, à la
// densité `ratio` de l'écran où elle s'affichera. Les emblèmes carrés sont
// centrés dans la taille demandée, le reste de l'image est transparent. Les
// dessins ne touchent à aucune fenêtre : ils peuvent se faire dans un autre
// fil que celui de l'interface.

// La palette de l'accueil, commune aux dessins et à la fenêtre : bleu,
// sarcelle, orange, sur fond crème.
namespace Palette {
inline const QColor Bleu(0x1F, 0x5F, 0xA8);
inline const QColor Sarcelle(0x1A, 0x9E, 0x98);
inline const QColor SarcelleFoncee(0x12, 0x71, 0x6C);
inline const QColor Orange(0xF0, 0x8A, 0x24);
inline const QColor Encre(0x1B, 0x2F, 0x45);
inline const QColor EncreDouce(0x5A, 0x6B, 0x7D);
inline const QColor Fond(0xFB, 0xF7, 0xEF);
} // namespace Palette

// Scène de l'école : ciel, cour, arbres et bâtiment.
QImage DessinerEcole(QSize taille, qreal ratio);
// Pictogramme d'école, pour les petites tailles.
QImage DessinerPetiteEcole(QSize taille, qreal ratio);
// Emblème : un écran d'ordinateur.
QImage DessinerEcran(QSize taille, qreal ratio);
// Emblème : un globe relié à un réseau.
QImage DessinerReseau(QSize taille, qreal ratio);
// Emblème : une liste cochée et son crayon.
QImage DessinerListe(QSize taille, qreal ratio);
// Emblème du programme : une mosaïque de tesselles formant un T.
QImage DessinerMosaique(QSize taille, qreal ratio);
// Bandeau décoratif sur lequel s'écrit la description.
QImage DessinerBandeau(QSize taille, qreal ratio);

// Curseur de souris du programme : une flèche accompagnée d'une tesselle.
QImage DessinerCurseur(qreal ratio);
// Pointe de la flèche, en pixels logiques.
inline constexpr QPoint PointeCurseur{2, 2};
