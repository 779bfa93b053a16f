#pragma once

#include <QString>

// Dossier où ouvrir une boîte de fichiers : celui du fichier attaché s'il
// existe encore, sinon Documents s'il existe, sinon le dossier personnel.
// Une boîte ne propose jamais un dossier qui n'existe pas.
QString DossierPropose(const QString &fichierAttache);
