/*
 * Works out the program's directories at startup and searches them for program files and
 * competence frameworks. InitialiserRepertoires fills RepProgramme, RepInstallation and
 * RepUtilisateur, which the lookup functions read, so it must run before them. Each lookup tries
 * its directories in order and returns the first path that exists; if none has the file, it falls
 * back to a path in the program directory.
 */
#include "model/repertoires.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// TESSERA_VERSION et TESSERA_REVISION : project() et la date du dernier commit.
#include "version.h"

#ifndef TESSERA_DATADIR
#define TESSERA_DATADIR "/usr/share/tessera"
#endif

void InitialiserRepertoires(Programme &c)
{
    c.RepProgramme = QCoreApplication::applicationDirPath();
    // Installé ailleurs que prévu à la construction (cmake --install --prefix) :
    // les données sont à côté, dans ../share/tessera.
    const QString voisin = QDir(c.RepProgramme).filePath(QStringLiteral("../share/tessera"));
    // A share/tessera directory beside the executable takes precedence over the data directory
    // fixed at build time.
    c.RepInstallation = QFileInfo(voisin).isDir() ? QDir::cleanPath(voisin) : QStringLiteral(TESSERA_DATADIR);
    c.RepUtilisateur = DossierReferentielsUtilisateur();
}

QString DossierReferentielsUtilisateur()
{
    // Le pendant, chez l'utilisateur, du dossier de données installé.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("tessera"));
}

QString CheminFichierProgramme(const Programme &c, const QString &nom)
{
    // Unlike frameworks, program files are not searched in the user directory.
    for (const QString &rep : {c.RepProgramme, c.RepInstallation}) {
        if (rep.isEmpty())
            continue;
        const QString chemin = QDir(rep).filePath(nom);
        if (QFileInfo::exists(chemin))
            return chemin;
    }
    // The returned path may not exist.
    return QDir(c.RepProgramme).filePath(nom);
}

QStringList DossiersReferentiels(const Programme &c)
{
    QStringList dossiers;
    // This order sets priority: program, then installation, then user. Paths are compared after
    // cleanPath, so two spellings of one directory count once, and empty entries are skipped.
    for (const QString &rep : {c.RepProgramme, c.RepInstallation, c.RepUtilisateur})
        if (!rep.isEmpty() && !dossiers.contains(QDir::cleanPath(rep)))
            dossiers << QDir::cleanPath(rep);
    return dossiers;
}

QString CheminReferentiel(const Programme &c, const QString &nom)
{
    for (const QString &rep : DossiersReferentiels(c)) {
        const QString chemin = QDir(rep).filePath(nom);
        if (QFileInfo::exists(chemin))
            return chemin;
    }
    return QDir(c.RepProgramme).filePath(nom);
}

QString DescriptionProgramme()
{
    return QStringLiteral("Version %1 du %2")
        .arg(QStringLiteral(TESSERA_VERSION), QStringLiteral(TESSERA_REVISION));
}
