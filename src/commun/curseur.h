#pragma once

#include <QGuiApplication>

// Sablier le temps d'un travail long, rétabli sur tous les chemins.
class CurseurOccupe
{
public:
    CurseurOccupe() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CurseurOccupe() { QGuiApplication::restoreOverrideCursor(); }
    CurseurOccupe(const CurseurOccupe &) = delete;
    CurseurOccupe &operator=(const CurseurOccupe &) = delete;
};
