#include "model/verrou.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <unistd.h>

namespace {

const QByteArray PremiereLigne = QByteArrayLiteral("Tessera verrou 1");
constexpr qsizetype TailleMaxVerrou = 8192;

QByteArray ContenuVerrou(const Instance &moi, const QDateTime &depuis)
{
    QList<std::pair<QString, QString>> cles;
    moi.ecrire(cles);
    cles.append({QStringLiteral("depuis"), depuis.toString(Qt::ISODateWithMs)});
    return EcrireEnTete(PremiereLigne, cles);
}

// Écrit le verrou à part, puis le met en place sans rien remplacer : un lien
// physique, qui échoue quand le nom existe (même sur un partage NFS), ou, sur
// un système de fichiers qui n'en a pas, un renommage qui refuse de remplacer.
// De deux instances qui le posent en même temps, une seule réussit.
PriseVerrou Poser(const QString &chemin, const Instance &moi)
{
    const QString temporaire = chemin + QStringLiteral(".%1.tmp").arg(moi.jeton.left(8));
    QFile f(temporaire);
    const QByteArray contenu = ContenuVerrou(moi, QDateTime::currentDateTime());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(contenu) != contenu.size() || !f.flush()) {
        f.close();
        QFile::remove(temporaire);
        return PriseVerrou::Impossible;
    }
    f.close();
    const QByteArray source = QFile::encodeName(temporaire);
    const QByteArray cible = QFile::encodeName(chemin);
    if (::link(source.constData(), cible.constData()) == 0) {
        QFile::remove(temporaire);
        return PriseVerrou::Pris;
    }
    const int erreur = errno;
    if (erreur != EEXIST && QFile::rename(temporaire, chemin))
        return PriseVerrou::Pris;
    QFile::remove(temporaire);
    return QFileInfo::exists(chemin) || QFileInfo(chemin).isSymLink() ? PriseVerrou::Tenu : PriseVerrou::Impossible;
}

// Sur cet ordinateur, deux instances qui reprennent le même verrou périmé
// passent l'une après l'autre.
QString CheminReprise(const QString &verrou)
{
    const QByteArray cle =
        QCryptographicHash::hash(QFileInfo(verrou).absoluteFilePath().toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(QDir::tempPath()).filePath(QStringLiteral("tessera-reprise-%1.lock").arg(QString::fromLatin1(cle.left(16))));
}

} // namespace

QString CheminVerrou(const QString &fichier)
{
    const QFileInfo info(fichier);
    return info.absoluteDir().filePath(QStringLiteral(".~verrou.%1#").arg(info.fileName()));
}

std::optional<Verrou> LireVerrou(const QString &fichier)
{
    QFile f(CheminVerrou(fichier));
    // Un lien à la place du verrou n'est pas un verrou (ni suivi).
    if (QFileInfo(f.fileName()).isSymLink() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray octets = f.read(TailleMaxVerrou);
    const auto lu = LireEnTete(octets, PremiereLigne, TailleMaxVerrou);
    if (!lu)
        return std::nullopt;
    Verrou v;
    v.detenteur = Instance::Lire(lu->cles);
    v.depuis = QDateTime::fromString(lu->cles.value(QStringLiteral("depuis")), Qt::ISODateWithMs);
    if (v.detenteur.ordinateur.isEmpty() || v.detenteur.jeton.isEmpty())
        return std::nullopt;
    return v;
}

EtatVerrou EtudierVerrou(const QString &fichier, const Instance &moi, Verrou *verrou)
{
    const auto v = LireVerrou(fichier);
    if (!v)
        return EtatVerrou::Libre;
    if (verrou)
        *verrou = *v;
    if (v->detenteur.jeton == moi.jeton && v->detenteur.ordinateur == moi.ordinateur)
        return EtatVerrou::ANous;
    return v->detenteur.enMarche() ? EtatVerrou::Tenu : EtatVerrou::Perime;
}

PriseVerrou PrendreVerrou(const QString &fichier, const Instance &moi, Verrou *tenu)
{
    const QString chemin = CheminVerrou(fichier);
    for (int essai = 0; essai < 3; ++essai) {
        Verrou v;
        switch (EtudierVerrou(fichier, moi, &v)) {
        case EtatVerrou::ANous:
            return PriseVerrou::Pris;
        case EtatVerrou::Tenu:
            if (tenu)
                *tenu = v;
            return PriseVerrou::Tenu;
        case EtatVerrou::Libre: {
            // Un fichier illisible (abîmé, ou un lien) à la place du verrou :
            // son nom seul est ôté, puis le verrou posé.
            const QFileInfo present(chemin);
            if (present.exists() || present.isSymLink()) {
                QLockFile reprise(CheminReprise(chemin));
                if (!reprise.tryLock(2000))
                    return PriseVerrou::Impossible;
                if (!LireVerrou(fichier))
                    QFile::remove(chemin);
            }
            const PriseVerrou prise = Poser(chemin, moi);
            if (prise != PriseVerrou::Tenu)
                return prise;
            break;  // un autre l'a posé entre-temps : on le relit
        }
        case EtatVerrou::Perime: {
            QLockFile reprise(CheminReprise(chemin));
            if (!reprise.tryLock(2000))
                return PriseVerrou::Impossible;
            // Toujours le même verrou périmé ? Une autre instance de cet
            // ordinateur a pu le reprendre pendant qu'on attendait.
            const auto encore = LireVerrou(fichier);
            if (encore && encore->detenteur.jeton == v.detenteur.jeton)
                QFile::remove(chemin);
            const PriseVerrou prise = Poser(chemin, moi);
            if (prise != PriseVerrou::Tenu)
                return prise;
            break;
        }
        }
    }
    Verrou v;
    if (EtudierVerrou(fichier, moi, &v) == EtatVerrou::ANous)
        return PriseVerrou::Pris;
    if (tenu)
        *tenu = v;
    return PriseVerrou::Tenu;
}

void RendreVerrou(const QString &fichier, const Instance &moi)
{
    if (EtudierVerrou(fichier, moi) == EtatVerrou::ANous)
        QFile::remove(CheminVerrou(fichier));
}

QString DescriptionVerrou(const Verrou &verrou, const Instance &moi)
{
    const Instance &d = verrou.detenteur;
    const QString depuis = verrou.depuis.isValid()
        ? QStringLiteral(" depuis le %1").arg(verrou.depuis.toString(QStringLiteral("dd/MM/yyyy à HH:mm")))
        : QString();
    if (d.surCetOrdinateur() && d.utilisateur == moi.utilisateur)
        return QStringLiteral("par vous, dans une autre fenêtre de Tessera de cet ordinateur (« %1 »)%2")
            .arg(d.ordinateur, depuis);
    if (d.surCetOrdinateur())
        return QStringLiteral("par %1 sur cet ordinateur (« %2 »)%3").arg(d.designation(), d.ordinateur, depuis);
    return QStringLiteral("par %1 sur l'ordinateur « %2 »%3").arg(d.designation(), d.ordinateur, depuis);
}
