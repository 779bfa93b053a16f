/*
 * Records who is running the program, and where, so that a later process can judge whether that
 * instance still runs. Courante fills an Instance from the current user, host, process number,
 * executable name and boot identifier. ecrire and Lire turn it into key/value pairs and back.
 * enMarche checks the stored values against the live system. EcrireEnTete and LireEnTete write and
 * read these pairs as a text header: a fixed first line, then one « key=value » line per pair with
 * the value percent-encoded, then an empty line.
 */
#include "model/instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QUuid>

#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Le démarrage en cours de l'ordinateur (Linux) : un processus d'un autre
// démarrage est arrêté, même si son numéro a été redonné depuis.
QString DemarrageCourant()
{
    QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    // When boot_id cannot be read, the result is empty, and enMarche then skips the boot
    // comparison.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.read(64).trimmed());
}

QString NomProgramme(const QString &chemin)
{
    QString nom = QFileInfo(chemin).fileName();
    // Un programme remplacé pendant qu'il tourne (mise à jour du paquet).
    nom.remove(QStringLiteral(" (deleted)"));
    return nom;
}

} // namespace

Instance Instance::Courante(const QString &jeton)
{
    Instance i;
    // getpwuid can return null for an unknown uid; the empty user is then filled from USER, and
    // from LOGNAME when USER is unset.
    if (const passwd *pw = ::getpwuid(::getuid())) {
        i.utilisateur = QString::fromLocal8Bit(pw->pw_name);
        // Le champ GECOS : nom complet, puis bureau, téléphone... séparés par « , ».
        if (pw->pw_gecos)
            i.nom = QString::fromLocal8Bit(pw->pw_gecos).section(u',', 0, 0).trimmed();
    }
    if (i.utilisateur.isEmpty())
        i.utilisateur = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
    i.ordinateur = QSysInfo::machineHostName();
    i.processus = QCoreApplication::applicationPid();
    // applicationFilePath needs a QCoreApplication. Without one, programme stays empty, and
    // enMarche never rejects a process because its name differs.
    if (QCoreApplication::instance())
        i.programme = NomProgramme(QCoreApplication::applicationFilePath());
    i.demarrage = DemarrageCourant();
    i.jeton = jeton;
    return i;
}

QString Instance::NouveauJeton()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool Instance::surCetOrdinateur() const
{
    return ordinateur == QSysInfo::machineHostName();
}

bool Instance::enMarche() const
{
    // A process on another host cannot be checked from here, so it is taken as running.
    if (!surCetOrdinateur())
        return true;
    // Lire turns a missing or non-numeric « processus » value into 0, so such a record counts as
    // stopped.
    if (processus <= 0)
        return false;
    if (!demarrage.isEmpty()) {
        const QString courant = DemarrageCourant();
        if (!courant.isEmpty() && courant != demarrage)
            return false;
    }
    if (processus == QCoreApplication::applicationPid())
        return true;
    // Signal 0 is never delivered; it only tests whether the process exists. EPERM means the
    // process exists but belongs to another user, so only ESRCH counts as stopped.
    if (::kill(pid_t(processus), 0) != 0 && errno == ESRCH)
        return false;
    // Le numéro est pris : par le même programme ? Un lien illisible (le
    // processus d'un autre utilisateur) laisse dans le doute, donc en marche.
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(processus));
    if (!exe.isEmpty() && !programme.isEmpty() && NomProgramme(exe) != programme)
        return false;
    return true;
}

QString Instance::designation() const
{
    if (nom.isEmpty() || nom == utilisateur)
        return utilisateur;
    return QStringLiteral("%1 (%2)").arg(nom, utilisateur);
}

void Instance::ecrire(QList<std::pair<QString, QString>> &cles) const
{
    cles.append({QStringLiteral("utilisateur"), utilisateur});
    cles.append({QStringLiteral("nom"), nom});
    cles.append({QStringLiteral("ordinateur"), ordinateur});
    cles.append({QStringLiteral("processus"), QString::number(processus)});
    cles.append({QStringLiteral("programme"), programme});
    cles.append({QStringLiteral("demarrage"), demarrage});
    cles.append({QStringLiteral("jeton"), jeton});
}

Instance Instance::Lire(const QHash<QString, QString> &cles)
{
    Instance i;
    i.utilisateur = cles.value(QStringLiteral("utilisateur"));
    i.nom = cles.value(QStringLiteral("nom"));
    i.ordinateur = cles.value(QStringLiteral("ordinateur"));
    i.processus = cles.value(QStringLiteral("processus")).toLongLong();
    i.programme = cles.value(QStringLiteral("programme"));
    i.demarrage = cles.value(QStringLiteral("demarrage"));
    i.jeton = cles.value(QStringLiteral("jeton"));
    return i;
}

// ---------------------------------------------------------------- en-têtes

namespace {

QByteArray Encoder(const QString &valeur)
{
    const QByteArray utf8 = valeur.toUtf8();
    QByteArray r;
    r.reserve(utf8.size());
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        // Control bytes, DEL and « % » itself are escaped, so a value can never end its line
        // early. For example, a newline becomes « %0A » and « % » becomes « %25 ». UTF-8 multibyte
        // sequences pass through unchanged, and fromPercentEncoding in LireEnTete undoes the
        // escaping.
        if (u < 0x20 || u == 0x7F || c == '%') {
            r += '%';
            r += QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
        } else {
            r += c;
        }
    }
    return r;
}

} // namespace

QByteArray EcrireEnTete(const QByteArray &premiereLigne, const QList<std::pair<QString, QString>> &cles)
{
    QByteArray r = premiereLigne + '\n';
    for (const auto &[cle, valeur] : cles)
        r += cle.toUtf8() + '=' + Encoder(valeur) + '\n';
    // The empty line marks the end of the header for LireEnTete.
    r += '\n';
    return r;
}

std::optional<EnTeteLu> LireEnTete(QByteArrayView octets, QByteArrayView premiereLigne, qsizetype tailleMax)
{
    // Only the first tailleMax bytes are searched, so a header with no end inside them is refused.
    const QByteArrayView zone = octets.first(qMin(octets.size(), tailleMax));
    qsizetype debut = 0;
    const auto ligneSuivante = [&]() -> std::optional<QByteArrayView> {
        const qsizetype fin = zone.indexOf('\n', debut);
        if (fin < 0)
            return std::nullopt;
        QByteArrayView ligne = zone.sliced(debut, fin - debut);
        // Lines ending in CRLF are accepted as well.
        if (ligne.endsWith('\r'))
            ligne.chop(1);
        debut = fin + 1;
        return ligne;
    };
    const auto premiere = ligneSuivante();
    if (!premiere || *premiere != premiereLigne)
        return std::nullopt;
    EnTeteLu lu;
    for (;;) {
        const auto ligne = ligneSuivante();
        if (!ligne)
            return std::nullopt;
        if (ligne->isEmpty())
            break;
        const qsizetype egal = ligne->indexOf('=');
        // A line with no « = », or one that begins with « = », rejects the whole header.
        if (egal <= 0)
            return std::nullopt;
        const QString cle = QString::fromUtf8(ligne->first(egal));
        const QByteArray valeur = QByteArray::fromPercentEncoding(ligne->sliced(egal + 1).toByteArray());
        lu.cles.insert(cle, QString::fromUtf8(valeur));
    }
    // finEnTete is the offset just after the empty line. For « X\nk=v\n\nbody », that is 2 + 4 + 1
    // = 7, where « body » begins.
    lu.finEnTete = debut;
    return lu;
}
