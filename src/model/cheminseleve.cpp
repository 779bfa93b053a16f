#include "model/cheminseleve.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString NomLisible(const QString &nom, qsizetype longueur)
{
    QString court = nom.left(longueur);
    for (QChar &ch : court)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            ch = u'?';
    return nom.size() > longueur ? court + QStringLiteral("...") : court;
}

namespace {

QString Montre(const QString &nom)
{
    return NomLisible(nom, 60);
}

CheminEleve Refus(QString raison)
{
    CheminEleve r;
    r.refus = std::move(raison);
    return r;
}

} // namespace

QString RefusNomDeFichier(const QString &nom, const QString &quoi)
{
    if (nom.trimmed().isEmpty())
        return QStringLiteral("%1 est vide").arg(quoi);
    if (nom == u'.' || nom == QStringLiteral(".."))
        return QStringLiteral("%1 « %2 » désignerait un dossier existant").arg(quoi, nom);
    if (nom.contains(u'/') || nom.contains(u'\\'))
        return QStringLiteral("%1 « %2 » contient « / » ou « \\ », qui séparent les dossiers").arg(quoi, Montre(nom));
    if (nom.startsWith(u'.'))
        return QStringLiteral("%1 « %2 » commence par un point (ce serait un fichier caché)").arg(quoi, Montre(nom));
    for (const QChar ch : nom)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            return QStringLiteral("%1 « %2 » contient un caractère de contrôle").arg(quoi, Montre(nom));
    if (QFile::encodeName(nom).size() > 255)
        return QStringLiteral("%1 « %2 » est trop long pour un nom de fichier").arg(quoi, Montre(nom));
    return QString();
}

CheminEleve CheminFichierEleve(const QString &dossier, const QString &classe, const QString &nomComplet,
                               const QString &extension)
{
    if (dossier.isEmpty())
        return Refus(QStringLiteral("aucun dossier de destination n'est choisi"));
    if (QString r = RefusNomDeFichier(classe, QStringLiteral("le nom de la classe")); !r.isEmpty())
        return Refus(r);
    if (QString r = RefusNomDeFichier(nomComplet, QStringLiteral("le nom de l'élève")); !r.isEmpty())
        return Refus(r);
    // L'extension vient du référentiel : trois lettres d'ordinaire, jamais un chemin.
    if (extension.contains(u'/') || extension.contains(u'\\') || extension.contains(u'.'))
        return Refus(QStringLiteral("l'extension « %1 » n'est pas une extension de fichier").arg(Montre(extension)));
    const QString nomFichier = extension.isEmpty() ? nomComplet : nomComplet + u'.' + extension;
    if (QString r = RefusNomDeFichier(nomFichier, QStringLiteral("le nom du fichier")); !r.isEmpty())
        return Refus(r);
    CheminEleve r;
    r.dossierClasse = QDir(dossier).filePath(classe);
    r.chemin = QDir(r.dossierClasse).filePath(nomFichier);
    return r;
}

CheminEleve PreparerFichierEleve(const QString &dossier, const QString &classe, const QString &nomComplet,
                                 const QString &extension)
{
    CheminEleve r = CheminFichierEleve(dossier, classe, nomComplet, extension);
    if (!r.valide())
        return r;
    const QFileInfo info(r.dossierClasse);
    if (info.isDir())
        return r;
    if (info.exists())
        return Refus(QStringLiteral("« %1 » existe déjà et n'est pas un dossier")
                         .arg(QDir::toNativeSeparators(r.dossierClasse)));
    if (!QDir().mkdir(r.dossierClasse) && !QFileInfo(r.dossierClasse).isDir())
        return Refus(QStringLiteral("le dossier « %1 » n'a pas pu être créé (nom refusé par le disque, ou "
                                    "dossier protégé en écriture ?)")
                         .arg(QDir::toNativeSeparators(r.dossierClasse)));
    return r;
}

QString CheminSauvegarde(const QString &chemin)
{
    const QFileInfo info(chemin);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".bak"));
}
