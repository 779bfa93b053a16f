#pragma once

#include "model/compet.h"
#include "pages/etatimpression.h"
#include "pages/operations.h"

#include <QList>

#include <functional>

class QPagedPaintDevice;

// Ordre des pages d'une impression : les pages `debut` à `fin`, `copies`
// fois (2, 3, 2, 3 pour les pages 2 à 3 en deux exemplaires) ; vide quand
// debut > fin.
QList<int> OrdreImpression(int debut, int fin, int copies);

// Un travail d'impression, quelle que soit la fenêtre qui le compose : la
// géométrie du papier, les pages dans l'ordre où elles sortent, et la
// fabrique qui compose la page n (appelée une fois par feuille, au moment de
// l'imprimer : un travail de 2000 livrets ne garde jamais qu'une page).
struct TravailImpression
{
    GeometriePage geometrie;
    QList<int> ordre;
    std::function<PageDessin(int page)> fabrique;
    QString titre;  // nom du document pour le système d'impression et le PDF
};

// Dessine le travail sur une sortie paginée déjà réglée, une feuille par
// entrée de l'ordre ; faux si la sortie a refusé une page.
bool DessinerTravail(QPagedPaintDevice &sortie, const TravailImpression &travail);

// Écrit le travail dans un PDF (par QSaveFile : un échec laisse l'ancien
// fichier intact), papier de la géométrie, dans son orientation (paysage
// sauf une géométrie plus haute que large).
CompteRendu EnregistrerTravailPdf(const QString &chemin, const TravailImpression &travail);

// Envoie le travail à l'imprimante de l'état, dans l'orientation de la géométrie.
CompteRendu ImprimerTravail(const EtatImpression &etat, const TravailImpression &travail);
