#include "model/fichiertexte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString NomAffiche(const QString &chemin)
{
    return QDir::toNativeSeparators(chemin);
}

namespace {

CompteRendu TropGros(const QString &chemin, qint64 taille)
{
    return CompteRendu::echec(
        QStringLiteral("Le fichier « %1 » est trop volumineux (%2 Mo) pour être un fichier de Tessera.")
            .arg(NomAffiche(chemin))
            .arg(taille / (1024 * 1024)));
}

} // namespace

CompteRendu LireOctets(const QString &chemin, QByteArray &octets)
{
    if (CompteRendu cr = LireOctetsBruts(chemin, octets); !cr)
        return cr;
    return VerifierTexte(chemin, octets);
}

CompteRendu LireOctetsBruts(const QString &chemin, QByteArray &octets)
{
    const auto introuvable = [&chemin] {
        CompteRendu cr =
            CompteRendu::echec(QStringLiteral("Le fichier « %1 » est introuvable.").arg(NomAffiche(chemin)));
        cr.issue = CompteRendu::Issue::Introuvable;
        return cr;
    };
    const auto illisible = [&chemin] {
        return CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » ne peut pas être lu : vérifiez les droits d'accès.")
                .arg(NomAffiche(chemin)));
    };
    if (chemin.isEmpty())
        return introuvable();
    // Ouvert sans attendre, puis examiné par ce qui a été ouvert : un tube
    // nommé ou un périphérique (/dev/zero) n'a pas de taille, et n'est jamais lu.
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? introuvable() : illisible();
    struct Fermeture
    {
        int fd;
        ~Fermeture() { ::close(fd); }
    } fermeture{fd};
    struct stat etat;
    if (::fstat(fd, &etat) != 0)
        return illisible();
    if (S_ISDIR(etat.st_mode))
        return CompteRendu::echec(
            QStringLiteral("« %1 » est un dossier et non un fichier.").arg(NomAffiche(chemin)));
    if (!S_ISREG(etat.st_mode))
        return CompteRendu::echec(
            QStringLiteral("« %1 » n'est pas un fichier ordinaire : Tessera ne le lit pas.").arg(NomAffiche(chemin)));
    if (etat.st_size > TailleMaxFichier)
        return TropGros(chemin, etat.st_size);
    // Jamais plus que la limite et un octet, même si le fichier grandit pendant
    // la lecture ; et pas davantage réservé que ce que le fichier annonce.
    const qsizetype voulu = qsizetype(qMin(qint64(etat.st_size), TailleMaxFichier)) + 1;
    octets.resize(voulu);
    qsizetype lu = 0;
    while (lu < voulu) {
        const ssize_t n = ::read(fd, octets.data() + lu, size_t(voulu - lu));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            octets.clear();
            return CompteRendu::echec(
                QStringLiteral("Erreur de lecture du fichier « %1 ».").arg(NomAffiche(chemin)));
        }
        if (n == 0)
            break;
        lu += n;
    }
    octets.truncate(lu);
    if (octets.size() > TailleMaxFichier)
        return TropGros(chemin, octets.size());
    return {};
}

CompteRendu VerifierTexte(const QString &chemin, QByteArray &octets)
{
    if (octets.size() > TailleMaxFichier)
        return TropGros(chemin, octets.size());
    // Texte « Unicode » d'un tableur : UTF-16 avec BOM, ramené en UTF-8 avec
    // BOM. Ses caractères latins y laissent des octets nuls, que n'a jamais un
    // fichier Windows-1252 : un nom commençant par « ÿþ » n'est pas un BOM.
    if (std::memchr(octets.constData(), '\0', static_cast<size_t>(octets.size())) != nullptr)
        if (const auto utf16 = DecoderUtf16(octets))
            octets = "\xEF\xBB\xBF" + utf16->toUtf8();
    if (std::memchr(octets.constData(), '\0', static_cast<size_t>(octets.size())) != nullptr)
        return CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » n'est pas un fichier texte.").arg(NomAffiche(chemin)));
    return {};
}

CompteRendu DecouperLignes(const QString &chemin, QByteArrayView octets,
                           std::vector<QByteArrayView> &lignes)
{
    lignes.clear();
    const char *p = octets.data() + LongueurBom(octets);
    const char *fin = octets.data() + octets.size();
    if (p >= fin)
        return {};
    // Fins de ligne CR LF ou LF ; un fichier sans aucun LF est coupé sur les CR
    // (anciens fichiers Macintosh).
    const char fdl = std::memchr(p, '\n', size_t(fin - p)) ? '\n' : '\r';
    while (p < fin) {
        const char *q = static_cast<const char *>(std::memchr(p, fdl, size_t(fin - p)));
        const char *finLigne = q ? q : fin;
        const char *suivante = q ? q + 1 : fin;
        if (fdl == '\n' && finLigne > p && finLigne[-1] == '\r')
            --finLigne;
        if (finLigne - p > LongueurMaxLigne)
            return CompteRendu::echec(
                QStringLiteral("Le fichier « %1 » contient une ligne de plus d'un million de caractères : "
                               "ce n'est pas un fichier de Tessera.")
                    .arg(NomAffiche(chemin)));
        lignes.emplace_back(p, finLigne - p);
        p = suivante;
    }
    return {};
}

CompteRendu LireLignes(const QString &chemin, FichierLu &lu)
{
    if (CompteRendu cr = LireOctets(chemin, lu.octets); !cr)
        return cr;
    if (CompteRendu cr = DecouperLignes(chemin, lu.octets, lu.lignes); !cr)
        return cr;
    lu.encodage = DetecterEncodage(lu.octets);
    return {};
}

CompteRendu LireLignesDe(const QString &nom, QByteArray octets, FichierLu &lu)
{
    lu.octets = std::move(octets);
    if (CompteRendu cr = VerifierTexte(nom, lu.octets); !cr)
        return cr;
    if (CompteRendu cr = DecouperLignes(nom, lu.octets, lu.lignes); !cr)
        return cr;
    lu.encodage = DetecterEncodage(lu.octets);
    return {};
}

QByteArrayView SansBlancsFin(QByteArrayView ligne)
{
    qsizetype n = ligne.size();
    while (n > 0 && ligne[n - 1] == ' ')
        --n;
    return ligne.first(n);
}

QByteArrayView SansBlancs(QByteArrayView ligne)
{
    ligne = SansBlancsFin(ligne);
    qsizetype debut = 0;
    while (debut < ligne.size() && ligne[debut] == ' ')
        ++debut;
    return ligne.sliced(debut);
}

namespace {

CompteRendu EchecEcriture(const QString &chemin, qsizetype taille)
{
    const QString nom = NomAffiche(chemin);
    const QStorageInfo volume(QFileInfo(chemin).absolutePath());
    if (volume.isValid() && volume.bytesAvailable() < taille + 4096)
        return CompteRendu::echec(
            QStringLiteral("L'enregistrement de « %1 » a échoué : le disque est plein. "
                           "Le fichier précédent est intact. Libérez de la place ou enregistrez "
                           "ailleurs.")
                .arg(nom));
    return CompteRendu::echec(
        QStringLiteral("L'enregistrement de « %1 » a échoué (disque retiré ou protégé en écriture ?). "
                       "Le fichier précédent est intact.")
            .arg(nom));
}

CompteRendu DossierInaccessible(const QString &chemin)
{
    return CompteRendu::echec(QStringLiteral("Impossible d'enregistrer « %1 » : le dossier n'existe pas "
                                             "ou n'est pas accessible en écriture.")
                                  .arg(NomAffiche(chemin)));
}

// Le temporaire d'une écriture différée : caché, dans le dossier du fichier
// (le renommage doit rester sur le même disque), propre au processus.
QString NomTemporaire(const QString &chemin)
{
    static std::atomic<unsigned> compteur{0};
    const QFileInfo info(chemin);
    return info.absoluteDir().filePath(QStringLiteral(".%1.tessera-%2-%3")
                                           .arg(info.fileName())
                                           .arg(::getpid())
                                           .arg(compteur.fetch_add(1)));
}

CompteRendu EcrireDiffere(const QString &chemin, const QByteArray &contenu)
{
    const QString temporaire = NomTemporaire(chemin);
    QFile fichier(temporaire);
    // Créé avec les droits ordinaires (ceux du masque de l'utilisateur), comme
    // le ferait QSaveFile pour un nouveau fichier.
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return DossierInaccessible(chemin);
    const bool ecrit = fichier.write(contenu) == contenu.size() && fichier.flush();
    fichier.close();
    if (!ecrit || fichier.error() != QFileDevice::NoError
        || std::rename(QFile::encodeName(temporaire).constData(), QFile::encodeName(chemin).constData()) != 0) {
        QFile::remove(temporaire);
        return EchecEcriture(chemin, contenu.size());
    }
    return {};
}

} // namespace

CompteRendu EcrireFichierTexte(const QString &chemin, const QByteArray &contenu, Synchronisation synchronisation)
{
    const QFileInfo info(chemin);
    if (info.isDir())
        return CompteRendu::echec(
            QStringLiteral("Impossible d'enregistrer « %1 » : c'est un dossier.").arg(NomAffiche(chemin)));
    // QSaveFile écrirait le fichier que désigne le lien : un fichier-élève lié
    // à un autre fichier remplacerait celui-là.
    if (info.isSymLink())
        return CompteRendu::echec(QStringLiteral("Impossible d'enregistrer « %1 » : c'est un lien symbolique, et "
                                                 "Tessera n'écrit jamais à travers un lien. Enregistrez sous un "
                                                 "autre nom.")
                                      .arg(NomAffiche(chemin)));
    if (synchronisation == Synchronisation::Differee)
        return EcrireDiffere(chemin, contenu);
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        return DossierInaccessible(chemin);
    // QSaveFile garde les petites écritures dans son tampon : sans flush()
    // explicite, un disque plein ne se voit qu'à commit(), qui ne le signale
    // pas toujours. On vérifie donc chaque étape avant de remplacer le fichier.
    const bool ecrit = fichier.write(contenu) == contenu.size() && fichier.flush();
    if (!ecrit || !fichier.commit()) {
        fichier.cancelWriting();
        return EchecEcriture(chemin, contenu.size());
    }
    return {};
}

void NettoyerTemporairesAbandonnes(const QString &dossier)
{
    // « .nom.tessera-<pid>-<n> » : laissé par une écriture différée que son
    // programme n'a pas finie (arrêt brutal). Un programme encore en vie garde les siens.
    const QDir d(dossier);
    for (const QString &nom : d.entryList({QStringLiteral(".*.tessera-*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QStringList parties = nom.section(QStringLiteral(".tessera-"), -1).split(u'-');
        bool ok = false;
        const long pid = parties.value(0).toLong(&ok);
        if (!ok || parties.size() != 2 || pid <= 0)
            continue;
        if (pid != ::getpid() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
            QFile::remove(d.filePath(nom));
    }
}

CompteRendu SynchroniserDisque(const QString &dossier)
{
    const int fd = ::open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::syncfs(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    if (ok)
        return {};
    return CompteRendu::echec(QStringLiteral("L'écriture sur le disque des fichiers de « %1 » n'a pas pu être "
                                             "confirmée (disque retiré ou défectueux ?) : vérifiez-les avant de "
                                             "vous en servir.")
                                  .arg(NomAffiche(dossier)));
}

bool NomFichierInutilisable(const QString &chemin)
{
    return QFileInfo(chemin).fileName().startsWith(u'.');
}
