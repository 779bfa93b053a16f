#include "model/sauvegardes.h"

#include "model/fichiertexte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

// À la milliseconde : deux enregistrements de la même seconde gardent chacun
// leur version.
const QString FormatDate = QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz");

QString DossierDonnees(const QString &sous)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(sous);
}

QString CheminCopie(const QString &dossier)
{
    return QDir(dossier).filePath(QStringLiteral("recuperation.b2i"));
}

QString CheminDescription(const QString &dossier)
{
    return QDir(dossier).filePath(QStringLiteral("recuperation.ini"));
}

} // namespace

EtatFichier LireEtatFichier(const QString &chemin)
{
    const QFileInfo info(chemin);
    if (!info.isFile())
        return {};
    return {info.size(), info.lastModified()};
}

bool FichierChangeDepuis(const EtatFichier &connu, const QString &chemin)
{
    if (!connu.estConnu())
        return false;
    const EtatFichier maintenant = LireEtatFichier(chemin);
    return maintenant.estConnu() && !(maintenant == connu);
}

QString DossierSauvegardes()
{
    return DossierDonnees(QStringLiteral("sauvegardes"));
}

QStringList VersionsGardees(const QString &chemin, const QString &dossier)
{
    const QFileInfo info(chemin);
    // « classes-2026-12-12_10-00-00-000.b2i » : le nom, un tiret, la date, l'extension.
    const QString motif = info.completeBaseName() + QStringLiteral("-\?\?\?\?-\?\?-\?\?_\?\?-\?\?-\?\?-\?\?\?.") + info.suffix();
    QStringList versions = QDir(dossier).entryList({motif}, QDir::Files, QDir::Name | QDir::Reversed);
    for (QString &v : versions)
        v = QDir(dossier).filePath(v);
    return versions;
}

CompteRendu GarderVersionPrecedente(const QString &chemin, const QString &dossier, const QDateTime &quand, int garder)
{
    const QFileInfo info(chemin);
    if (!info.isFile())
        return {};
    if (!QDir().mkpath(dossier))
        return CompteRendu::echec(QStringLiteral("Le dossier des versions précédentes « %1 » n'a pas pu être créé.")
                                      .arg(NomAffiche(dossier)));
    QByteArray octets;
    if (CompteRendu cr = LireOctets(chemin, octets); !cr)
        return cr;
    const QString copie = QDir(dossier).filePath(info.completeBaseName() + u'-' + quand.toString(FormatDate) + u'.'
                                                 + info.suffix());
    if (CompteRendu cr = EcrireFichierTexte(copie, octets); !cr)
        return cr;
    const QStringList versions = VersionsGardees(chemin, dossier);
    for (qsizetype k = garder; k < versions.size(); ++k)
        QFile::remove(versions[k]);
    return {};
}

QString DossierRecuperation()
{
    return DossierDonnees(QStringLiteral("recuperation"));
}

CompteRendu EcrireRecuperation(const QString &dossier, const QByteArray &contenu, const QString &original,
                               const QDateTime &quand)
{
    if (!QDir().mkpath(dossier))
        return CompteRendu::echec(QStringLiteral("Le dossier de récupération « %1 » n'a pas pu être créé.")
                                      .arg(NomAffiche(dossier)));
    if (CompteRendu cr = EcrireFichierTexte(CheminCopie(dossier), contenu); !cr)
        return cr;
    QSettings description(CheminDescription(dossier), QSettings::IniFormat);
    description.setValue(QStringLiteral("Original"), original);
    description.setValue(QStringLiteral("Quand"), quand.toString(Qt::ISODate));
    description.sync();
    if (description.status() != QSettings::NoError)
        return CompteRendu::echec(QStringLiteral("La copie de récupération n'a pas pu être décrite."));
    return {};
}

std::optional<CopieRecuperation> RecuperationEnAttente(const QString &dossier)
{
    const QString copie = CheminCopie(dossier);
    if (!QFileInfo(copie).isFile())
        return std::nullopt;
    QSettings description(CheminDescription(dossier), QSettings::IniFormat);
    CopieRecuperation r;
    r.copie = copie;
    r.original = description.value(QStringLiteral("Original")).toString();
    r.quand = QDateTime::fromString(description.value(QStringLiteral("Quand")).toString(), Qt::ISODate);
    if (!r.quand.isValid())
        r.quand = QFileInfo(copie).lastModified();
    // Enregistré après la copie : rien à récupérer.
    const QFileInfo original(r.original);
    if (!r.original.isEmpty() && original.isFile() && original.lastModified() >= QFileInfo(copie).lastModified())
        return std::nullopt;
    return r;
}

void SupprimerRecuperation(const QString &dossier)
{
    QFile::remove(CheminCopie(dossier));
    QFile::remove(CheminDescription(dossier));
}

QString MettreRecuperationDeCote(const QString &dossier)
{
    const QString date = QFileInfo(CheminCopie(dossier)).lastModified().toString(FormatDate);
    QString cible = QDir(dossier).filePath(QStringLiteral("recuperation-%1.b2i").arg(date));
    for (int n = 2; QFileInfo::exists(cible); ++n)
        cible = QDir(dossier).filePath(QStringLiteral("recuperation-%1-%2.b2i").arg(date).arg(n));
    if (!QFile::rename(CheminCopie(dossier), cible))
        return QString();
    QFile::rename(CheminDescription(dossier), QString(cible).replace(QStringLiteral(".b2i"), QStringLiteral(".ini")));
    return cible;
}
