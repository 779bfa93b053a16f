/*
 * Turns the fields of student records into file names and builds the paths where student files,
 * fallback copies and backups go. NomDeFichierSur is the one sanitizer for both class and name, so
 * every caller derives the same file for the same record. The naming functions add the birth date
 * when two records of one class share a full name, ignoring case. CheminFichierEleve only composes
 * a path; PreparerFichierEleve then checks or creates the class folder. Refusals are returned as
 * lowercase phrases in CheminEleve::refus or as the string from RefusNomDeFichier, to be placed
 * inside a sentence.
 */
#include "model/cheminseleve.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

QString NomDeFichierSur(const QString &nom)
{
    static const QString Interdits = QStringLiteral("/\\:*?\"<>|");
    QString sur;
    sur.reserve(nom.size());
    for (const QChar ch : nom)
        sur += (ch.unicode() < 0x20 || ch.unicode() == 0x7F || Interdits.contains(ch)) ? QChar(u'_') : ch;
    sur = sur.trimmed();
    // Coupé à 200 octets sur le disque, sans couper un caractère en deux.
    while (QFile::encodeName(sur).size() > 200)
        sur.chop(sur.size() >= 2 && sur.back().isLowSurrogate() ? 2 : 1);
    sur = sur.trimmed();
    // Trimming happens first, so " .notes" becomes "_notes". Only the first character is replaced:
    // "..x" gives "_.x".
    if (sur.startsWith(u'.'))
        sur[0] = u'_';
    // An empty or all-blank input gives "_", so the result is never empty.
    return sur.isEmpty() ? QStringLiteral("_") : sur;
}

namespace {

// Deux fiches sont homonymes quand leurs classes sont égales et leurs noms
// complets égaux sans regarder la casse : une seule clé le dit.
QString CleHomonyme(const Eleve &e)
{
    // The class length prefix keeps class and name apart in the joined key. Class "3A" and name
    // "DUPONT Jean" give "2:3Adupont jean". Only the name is case-folded; the class must match
    // exactly.
    return QString::number(e.Classe.size()) + u':' + e.Classe + e.NomComplet().toCaseFolded();
}

QString NomAvecDate(const Eleve &e, bool homonyme)
{
    if (!homonyme)
        return NomDeFichierSur(e.NomComplet());
    QString date = e.DateNaissance;
    // A date "01/02/2010" becomes "01-02-2010"; otherwise NomDeFichierSur would turn each "/" into
    // "_".
    date.replace(u'/', u'-');
    return NomDeFichierSur(QStringLiteral("%1 (%2)").arg(e.NomComplet(), date));
}

} // namespace

QString NomFichierEleve(const Document &d, int i)
{
    const Eleve &e = d.Eleves[i];
    const QString cle = CleHomonyme(e);
    // Each call scans all records, so a call costs one pass over the document; record i itself is
    // skipped. The class comparison is a cheap check before the key is built.
    for (int k = 1; k <= d.NbEleves; ++k)
        if (k != i && d.Eleves[k].Classe == e.Classe && CleHomonyme(d.Eleves[k]) == cle)
            return NomAvecDate(e, true);
    return NomAvecDate(e, false);
}

QStringList NomsFichiersEleves(const Document &d)
{
    // First pass counts each key, second pass marks a name as a homonym when its key was seen more
    // than once. Records start at 1, so entry 0 of the list is record 1.
    QHash<QString, int> fiches;
    fiches.reserve(d.NbEleves);
    for (int i = 1; i <= d.NbEleves; ++i)
        ++fiches[CleHomonyme(d.Eleves[i])];
    QStringList noms;
    noms.reserve(d.NbEleves);
    for (int i = 1; i <= d.NbEleves; ++i)
        noms << NomAvecDate(d.Eleves[i], fiches.value(CleHomonyme(d.Eleves[i])) > 1);
    return noms;
}

int FicheDeSession(const Document &d, const QString &nomComplet, const QString &dateNaissance)
{
    // The first match wins and the class is not compared. Zero means no match, because records are
    // numbered from 1.
    for (int i = 1; i <= d.NbEleves; ++i)
        if (d.Eleves[i].NomComplet() == nomComplet && d.Eleves[i].DateNaissance == dateNaissance)
            return i;
    return 0;
}

QString NomLisible(const QString &nom, qsizetype longueur)
{
    QString court = nom.left(longueur);
    for (QChar &ch : court)
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
            ch = u'?';
    // Length is counted in UTF-16 units: a 65-unit name with length 60 gives its first 60 units
    // followed by "...".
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

// Returns an empty string when the name is acceptable. "." and ".." are tested before the
// leading-dot rule so that they get their own message. The 255 limit counts encoded bytes, not
// characters.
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

CheminEleve CheminFichierEleve(const QString &dossier, const QString &classe, const QString &nom,
                               const QString &extension)
{
    if (dossier.isEmpty())
        return Refus(QStringLiteral("aucun dossier de destination n'est choisi"));
    // L'extension vient du référentiel : trois lettres d'ordinaire, jamais un chemin.
    if (extension.contains(u'/') || extension.contains(u'\\') || extension.contains(u'.'))
        return Refus(QStringLiteral("l'extension « %1 » n'est pas une extension de fichier").arg(Montre(extension)));
    const QString base = NomDeFichierSur(nom);
    CheminEleve r;
    // The sanitized class is a single path component, so the file stays one level under the chosen
    // folder.
    r.dossierClasse = QDir(dossier).filePath(NomDeFichierSur(classe));
    // Le dossier de classe finit par un nom sûr, jamais par « / ».
    r.chemin = r.dossierClasse + u'/' + base + (extension.isEmpty() ? QString() : u'.' + extension);
    return r;
}

CheminEleve PreparerFichierEleve(const QString &dossier, const QString &classe, const QString &nom,
                                 const QString &extension)
{
    CheminEleve r = CheminFichierEleve(dossier, classe, nom, extension);
    if (!r.valide())
        return r;
    // isSymLink is tested before isDir, because isDir follows the link and would accept a link
    // that points to a folder.
    const QFileInfo info(r.dossierClasse);
    // Un dossier de classe qui est un lien mènerait l'écriture hors du dossier choisi.
    if (info.isSymLink())
        return Refus(QStringLiteral("le dossier de la classe « %1 » est un lien symbolique : Tessera n'écrit pas à "
                                    "travers un lien")
                         .arg(QDir::toNativeSeparators(r.dossierClasse)));
    if (info.isDir())
        return r;
    if (info.exists())
        return Refus(QStringLiteral("« %1 » existe déjà et n'est pas un dossier")
                         .arg(QDir::toNativeSeparators(r.dossierClasse)));
    // mkdir creates only the last level, so the chosen folder must already exist. If mkdir fails
    // but the folder now exists, for example because it was created in the meantime, the path is
    // still returned.
    if (!QDir().mkdir(r.dossierClasse) && !QFileInfo(r.dossierClasse).isDir())
        return Refus(QStringLiteral("le dossier « %1 » n'a pas pu être créé (nom refusé par le disque, ou "
                                    "dossier protégé en écriture ?)")
                         .arg(QDir::toNativeSeparators(r.dossierClasse)));
    return r;
}

QString DossierSecoursEleves()
{
    // Gives the "secours" subfolder of the per-user application data location; nothing is created
    // here.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("secours"));
}

QString CheminSauvegarde(const QString &chemin)
{
    const QFileInfo info(chemin);
    // completeBaseName removes only the last suffix, so a name without a dot keeps its whole name
    // before ".bak".
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".bak"));
}
