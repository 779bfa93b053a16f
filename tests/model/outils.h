#pragma once

#include "model/compet.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Écrit `octets` tels quels dans `dossier/nom` et rend le chemin.
inline QString EcrireFichierTest(const QTemporaryDir &dossier, const QString &nom, const QByteArray &octets)
{
    const QString chemin = QDir(dossier.path()).filePath(nom);
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("écriture impossible");
    f.write(octets);
    return chemin;
}

inline QByteArray LireFichierTest(const QString &chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Texte UTF-8 du test converti en Windows-1252 avec des fins de ligne CR LF.
QByteArray Cp1252(const QString &texte);

// Un Compet dont le dossier du programme est `rep`.
inline Compet CompetAvecRepertoire(const QString &rep)
{
    Compet c;
    c.RepProgramme = rep;
    return c;
}

// « classe:NOM » de chaque élève, dans l'ordre des fiches.
inline QStringList NomsDesEleves(const Compet &c)
{
    QStringList noms;
    for (const Eleve &e : c.Eleves)
        noms << e.Classe + u':' + e.Nom;
    return noms;
}
