#pragma once

#include <QString>
#include <QUrl>

// Les coordonnées de l'éditeur (adresse de l'assistance, page web) ne sont
// écrites qu'à un endroit : editeur.json, rangé dans les ressources du
// programme et lu une seule fois.
struct Editeur
{
    QString assistance;
    QString site;
};

const Editeur &EditeurProgramme();

// Courrier à l'assistance, avec son objet : « mailto:adresse?Subject=... ».
QUrl LienAssistance();

// Page web de l'éditeur.
QUrl LienSite();
