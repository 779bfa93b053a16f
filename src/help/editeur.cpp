/*
 * Reads the publisher's support address and web page once, from a JSON file in the program's
 * resources, and hands out the same copy on every later call. The two link functions build from it
 * a mailto URL that carries a subject, and the site URL.
 */
#include "help/editeur.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

Editeur LireEditeur()
{
    QFile fichier(QStringLiteral(":/aide/editeur.json"));
    if (!fichier.open(QIODevice::ReadOnly))
        qFatal("Ressource editeur.json absente du programme");
    const QJsonObject objet = QJsonDocument::fromJson(fichier.readAll()).object();
    // A missing key or a non-string value yields an empty string, which the check below catches.
    Editeur e{objet.value(QStringLiteral("assistance")).toString(), objet.value(QStringLiteral("site")).toString()};
    // Fichier livré avec le programme : incomplet, c'est une erreur de construction.
    if (e.assistance.isEmpty() || e.site.isEmpty())
        qFatal("editeur.json incomplet : « assistance » et « site » sont attendus");
    return e;
}

} // namespace

const Editeur &EditeurProgramme()
{
    static const Editeur editeur = LireEditeur();
    return editeur;
}

QUrl LienAssistance()
{
    QUrl lien;
    lien.setScheme(QStringLiteral("mailto"));
    lien.setPath(EditeurProgramme().assistance);
    QUrlQuery objet;
    objet.addQueryItem(QStringLiteral("Subject"), QStringLiteral("Utilisation Tessera !"));
    lien.setQuery(objet);
    return lien;
}

QUrl LienSite()
{
    return QUrl(EditeurProgramme().site);
}
