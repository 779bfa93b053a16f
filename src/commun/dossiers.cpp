/*
 * Picks the folder a file box opens in, falling back from the attached file's folder to Documents
 * and then to the home folder.
 */
#include "commun/dossiers.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString DossierPropose(const QString &fichierAttache)
{
    if (!fichierAttache.isEmpty()) {
        const QFileInfo attache(fichierAttache);
        if (attache.absoluteDir().exists())
            return attache.absolutePath();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Documents may be unknown or not yet created; in either case the home folder is used.
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}
