#pragma once

#include "pages/pagesaide.h"

class QPagedPaintDevice;

// Imprime l'aide (PagesAide) en paysage, sur le papier de `sortie` : une
// imprimante (QPrinter) ou un fichier PDF (QPrinter au format PDF,
// QPdfWriter). Faux quand l'impression n'a pas pu se faire.
bool ImprimerAide(QPagedPaintDevice &sortie, const QString &texte);
