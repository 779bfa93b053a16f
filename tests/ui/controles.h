#pragma once

#include <QWidget>
#include <QtGlobal>

// Le contrôle `nom` de la fenêtre ; un nom introuvable arrête le test tout de
// suite, avec le nom en cause, plutôt qu'un plantage plus loin.
template <class T>
T *Controle(const QWidget *fenetre, const char *nom)
{
    T *w = fenetre->findChild<T *>(QString::fromLatin1(nom));
    if (!w)
        qFatal("Contrôle introuvable : %s", nom);
    return w;
}
