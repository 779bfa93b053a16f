#pragma once

#include <QString>

// Donne au contrôle le nom sous lequel le programme et les tests le retrouvent.
template <class W>
W *Nommer(W *widget, const QString &nom)
{
    widget->setObjectName(nom);
    return widget;
}
