#pragma once

#include <QString>

// Le programme une fois l'application graphique créée et nommée : l'icône,
// le français, la lecture d'écran, la touche Entrée, le propriétaire du
// document et l'enchaînement des fenêtres, jusqu'à la fin ; rend le code de
// sortie. `fichier` : le fichier global donné sur la ligne de commande.
int LancerFenetres(const QString &fichier);
