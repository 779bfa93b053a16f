#pragma once

// Ce que les tests du verrou et de la copie de récupération fabriquent : une
// instance arrêtée, un verrou posé par une autre, le contenu d'un fichier global.

#include "model/compet.h"
#include "model/fichierglobal.h"
#include "model/instance.h"
#include "model/verrou.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>

// Le numéro d'un processus qui vient de se terminer.
inline qint64 PidArrete()
{
    QProcess p;
    p.start(QStringLiteral("true"), {});
    if (!p.waitForStarted())
        qFatal("true ne démarre pas");
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

// Une instance de cet ordinateur qui ne tourne plus.
inline Instance Arretee(const QString &jeton = QStringLiteral("arretee"))
{
    Instance i = Instance::Courante(jeton);
    i.processus = PidArrete();
    return i;
}

// Le verrou de `fichier` tel que `detenteur` l'aurait posé à `depuis`.
inline void PoserVerrou(const QString &fichier, const Instance &detenteur, const QDateTime &depuis)
{
    QList<std::pair<QString, QString>> cles;
    detenteur.ecrire(cles);
    cles.append({QStringLiteral("depuis"), depuis.toString(Qt::ISODateWithMs)});
    QFile f(CheminVerrou(fichier));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("verrou");
    f.write(EcrireEnTete("Tessera verrou 1", cles));
}

// Les octets du fichier global de `c`, comme la copie de récupération les écrit.
inline QByteArray ContenuGlobal(const Compet &c)
{
    ContenuProgressif progressif(c);
    while (!progressif.avancer(c, 100)) {
    }
    return progressif.contenu();
}
