/*
 * Keeps dated copies of a file's earlier contents and recovery copies of unsaved edits, all under
 * the application's data folder. Each version is named base-date-hash.ext, where the hash is taken
 * from the file's absolute path; a hidden note beside it holds that path so the version can be
 * traced back. Each recovery copy occupies a slot recuperation-<16 hex>.recup: a header (original
 * path, time, student count, size, SHA-256, writer) followed by the document bytes. At startup,
 * ExaminerRecuperations reads every slot and leaves alone copies whose writer still runs. It moves
 * aside damaged copies with a message, deletes copies identical to their file and proposes the
 * rest.
 */
#include "model/sauvegardes.h"

#include "model/fichiertexte.h"
#include "model/verrou.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>

namespace {

// À la milliseconde : deux enregistrements de la même seconde gardent chacun
// leur version.
const QString FormatDate = QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz");
// Length of a date written with FormatDate: 4+1+2+1+2+1+2+1+2+1+2+1+3 = 23 characters.
// AnalyserNomVersion relies on it to cut the date out of a name.
constexpr qsizetype LongueurDate = 23;
// Hex digits of SHA-256 kept in a version name (12) and in a recovery slot name (16).
constexpr qsizetype LongueurEmpreinteVersion = 12;
constexpr qsizetype LongueurEmpreinteCopie = 16;

QString DossierDonnees(const QString &sous)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(sous);
}

// The first `longueur` hex digits of the SHA-256 of the UTF-8 text. toHex writes lowercase, which
// is the only form EstHexadecimal accepts back.
QString Empreinte(const QString &texte, qsizetype longueur)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(texte.toUtf8(), QCryptographicHash::Sha256).toHex().left(longueur));
}

// Lowercase only, matching Empreinte; an empty view passes, so callers check the length first.
bool EstHexadecimal(QStringView texte)
{
    return std::all_of(texte.begin(), texte.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

QString QuandLisible(const QDateTime &quand)
{
    return quand.toString(QStringLiteral("dd/MM/yyyy à HH:mm"));
}

// Un nom libre dans `dossier` : `base` + `extension`, sinon `base-2`...
QString NomLibre(const QString &dossier, const QString &base, const QString &extension)
{
    // QFileInfo::exists follows links and says false for a dangling one, so isSymLink is tested
    // too: a broken link also counts as taken. Names tried are base.ext, then base-2.ext,
    // base-3.ext and so on.
    QString cible = QDir(dossier).filePath(base + extension);
    for (int n = 2; QFileInfo::exists(cible) || QFileInfo(cible).isSymLink(); ++n)
        cible = QDir(dossier).filePath(QStringLiteral("%1-%2%3").arg(base).arg(n).arg(extension));
    return cible;
}

bool MemeContenu(const QString &chemin, const QByteArray &contenu)
{
    const QFileInfo info(chemin);
    // Different sizes settle it without reading; a missing file, a folder or a failed read also
    // give false.
    if (!info.isFile() || info.size() != contenu.size())
        return false;
    QByteArray octets;
    return LireOctets(chemin, octets) && octets == contenu;
}

// ------------------------------------------------------------ versions

// Le nom du fichier sans son extension, raccourci pour que le nom de la
// version tienne dans les 255 octets d'un nom de fichier.
QString BaseVersion(const QFileInfo &info)
{
    // Chops UTF-16 units until the UTF-8 form is at most 120 bytes, leaving room for the date
    // (23), the hash (12), two dashes, the extension and the note's leading dot and ".chemin".
    QString base = info.completeBaseName();
    while (base.toUtf8().size() > 120)
        base.chop(1);
    return base;
}

QString ExtensionVersion(const QFileInfo &info)
{
    // suffix() is only the last extension and completeBaseName() everything before it, so base +
    // this gives back the original name.
    return info.suffix().isEmpty() ? QString() : QString(u'.' + info.suffix());
}

QString NoteVersions(const QString &dossier, const QString &base, const QString &empreinte)
{
    // Hidden note ".base-hash.chemin" holding the designated path of the file whose versions carry
    // that hash.
    return QDir(dossier).filePath(QStringLiteral(".%1-%2.chemin").arg(base, empreinte));
}

// Le nom d'une version : base, date, empreinte (vide : ancien nom, sans
// empreinte), extension. Rien quand le nom n'a pas cette forme.
struct NomVersion
{
    // Name part before the date, compared with BaseVersion of the file.
    QString base;
    QDateTime quand;
    // Empty for an older name written without a hash.
    QString empreinte;
};

// Reads from the end: an optional "-" plus 12 hex digits, then "-" plus a 23-character date, the
// rest being the base. For "classe-<date>-<12 hex>.csv" the base is "classe". An invalid date
// rejects the whole name.
std::optional<NomVersion> AnalyserNomVersion(const QString &nomFichier)
{
    const QFileInfo info(nomFichier);
    const QString sans = info.completeBaseName();
    NomVersion v;
    QStringView reste(sans);
    // More than 13 characters are required, so something precedes the dash before the hash.
    if (reste.size() > LongueurEmpreinteVersion + 1 && reste[reste.size() - LongueurEmpreinteVersion - 1] == u'-'
        && EstHexadecimal(reste.last(LongueurEmpreinteVersion))) {
        v.empreinte = reste.last(LongueurEmpreinteVersion).toString();
        reste.chop(LongueurEmpreinteVersion + 1);
    }
    // At least 25 characters remain: the date, its dash and a base of one character or more.
    if (reste.size() < LongueurDate + 2 || reste[reste.size() - LongueurDate - 1] != u'-')
        return std::nullopt;
    v.quand = QDateTime::fromString(reste.last(LongueurDate).toString(), FormatDate);
    if (!v.quand.isValid())
        return std::nullopt;
    v.base = reste.first(reste.size() - LongueurDate - 1).toString();
    return v;
}

} // namespace

EtatFichier LireEtatFichier(const QString &chemin)
{
    const QFileInfo info(chemin);
    // A missing path or a folder gives the default, unknown state.
    if (!info.isFile())
        return {};
    return {info.size(), info.lastModified()};
}

bool FichierChangeDepuis(const EtatFichier &connu, const QString &chemin)
{
    // An unknown earlier state, or a file that has now vanished, is not reported as a change; only
    // two known states that differ are.
    if (!connu.estConnu())
        return false;
    const EtatFichier maintenant = LireEtatFichier(chemin);
    return maintenant.estConnu() && !(maintenant == connu);
}

QString CheminDesigne(const QString &chemin)
{
    // Absolute and cleaned but not canonical: links are not resolved, so the same file reached
    // through two spellings gets two different hashes.
    return chemin.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(chemin).absoluteFilePath());
}

QString DossierSauvegardes()
{
    return DossierDonnees(QStringLiteral("sauvegardes"));
}

QStringList VersionsGardees(const QString &chemin, const QString &dossier)
{
    const QFileInfo info(chemin);
    const QString base = BaseVersion(info);
    const QString extension = ExtensionVersion(info);
    // Versions whose name has no hash have an empty empreinte, never equal to these 12 digits, so
    // they are not listed.
    const QString empreinte = Empreinte(CheminDesigne(chemin), LongueurEmpreinteVersion);
    // Le nom exact, comparé tel quel : aucun caractère du nom n'est un motif.
    QList<std::pair<QDateTime, QString>> versions;
    const QStringList noms = QDir(dossier).entryList(QDir::Files);
    for (const QString &nom : noms) {
        // endsWith of an empty extension is always true, hence the second test: a file without a
        // suffix only matches names without a dot.
        if (!nom.endsWith(extension) || (extension.isEmpty() && nom.contains(u'.')))
            continue;
        const auto v = AnalyserNomVersion(nom);
        if (v && v->empreinte == empreinte && v->base == base)
            versions.append({v->quand, QDir(dossier).filePath(nom)});
    }
    // Newest first, so index k counts versions from the most recent one.
    std::sort(versions.begin(), versions.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList chemins;
    for (const auto &v : versions)
        chemins << v.second;
    return chemins;
}

CompteRendu GarderVersionPrecedente(const QString &chemin, const QString &dossier, const QDateTime &quand, int garder)
{
    const QFileInfo info(chemin);
    // No file yet: nothing to keep, and the default report is returned as on success.
    if (!info.isFile())
        return {};
    if (!QDir().mkpath(dossier))
        return CompteRendu::echec(QStringLiteral("Le dossier des versions précédentes « %1 » n'a pas pu être créé.")
                                      .arg(NomAffiche(dossier)));
    QByteArray octets;
    if (CompteRendu cr = LireOctets(chemin, octets); !cr)
        return cr;
    const QString designe = CheminDesigne(chemin);
    const QString base = BaseVersion(info);
    const QString empreinte = Empreinte(designe, LongueurEmpreinteVersion);
    const QString note = NoteVersions(dossier, base, empreinte);
    // The note is rewritten only when its content differs from the path; a failure to write it
    // stops before the copy is made.
    if (!MemeContenu(note, designe.toUtf8()))
        if (CompteRendu cr = EcrireFichierTexte(note, designe.toUtf8()); !cr)
            return cr;
    // The same base, date format, hash and extension that AnalyserNomVersion and VersionsGardees
    // expect, so the new copy is found again.
    const QString copie = QDir(dossier).filePath(base + u'-' + quand.toString(FormatDate) + u'-' + empreinte
                                                 + ExtensionVersion(info));
    if (CompteRendu cr = EcrireFichierTexte(copie, octets); !cr)
        return cr;
    const QStringList versions = VersionsGardees(chemin, dossier);
    // Everything past the `garder` newest is deleted, the copy just written included when `garder`
    // is 0. With garder 3 and five versions, indexes 3 and 4 (the two oldest) go. Removal failures
    // are ignored.
    for (qsizetype k = garder; k < versions.size(); ++k)
        QFile::remove(versions[k]);
    return {};
}

VersionGardee LireVersionGardee(const QString &version)
{
    VersionGardee r;
    const QFileInfo info(version);
    const auto nom = AnalyserNomVersion(info.fileName());
    if (!nom) {
        // A name not of the version form only gets its modification time.
        r.quand = info.lastModified();
        return r;
    }
    r.quand = nom->quand;
    if (nom->empreinte.isEmpty())
        return r;
    QFile note(NoteVersions(info.absolutePath(), nom->base, nom->empreinte));
    if (!note.open(QIODevice::ReadOnly))
        return r;
    // At most 64 KiB are read; a note is expected to hold a single path.
    const QString original = QString::fromUtf8(note.read(65536));
    // La note doit désigner le fichier dont la version porte l'empreinte.
    if (Empreinte(original, LongueurEmpreinteVersion) == nom->empreinte)
        r.original = original;
    return r;
}

bool DansDossierVersions(const QString &chemin, const QString &dossier)
{
    // canonicalFilePath resolves links and is empty for a missing path, in which case the answer
    // is false.
    const QString versions = QFileInfo(dossier).canonicalFilePath();
    const QString ici = QFileInfo(QFileInfo(chemin).absolutePath()).canonicalFilePath();
    // The added "/" keeps a sibling such as "versions2" from passing as inside "versions".
    return !versions.isEmpty() && !ici.isEmpty() && (ici == versions || ici.startsWith(versions + u'/'));
}

// ------------------------------------------------------------ récupération

namespace {

// First header line of a copy; LireEnTete refuses a header that does not start with it.
const QByteArray PremiereLigneCopie = QByteArrayLiteral("Tessera recuperation 2");
const QString ExtensionCopie = QStringLiteral(".recup");

// The slot name depends only on the key, so the same key always lands in the same slot.
QString CheminEmplacement(const QString &dossier, const QString &cle)
{
    return QDir(dossier).filePath(QStringLiteral("recuperation-%1%2")
                                      .arg(Empreinte(cle, LongueurEmpreinteCopie), ExtensionCopie));
}

// « recuperation-<16 chiffres hexadécimaux>.recup » : une copie en attente
// (les copies mises de côté portent une date).
bool EstEmplacement(const QString &nom)
{
    const QString prefixe = QStringLiteral("recuperation-");
    // The length is exactly 13 + 16 + 6 = 35; copies set aside carry a 23-character date instead
    // and are never taken for slots.
    return nom.size() == prefixe.size() + LongueurEmpreinteCopie + ExtensionCopie.size() && nom.startsWith(prefixe)
        && nom.endsWith(ExtensionCopie) && EstHexadecimal(QStringView(nom).sliced(prefixe.size(), LongueurEmpreinteCopie));
}

std::optional<CopieRecuperation> DescriptionDe(const QHash<QString, QString> &cles, const QString &chemin)
{
    // `original` may be empty for a never-saved document; only the count, the time and the
    // writer's token are required.
    CopieRecuperation c;
    c.copie = chemin;
    c.original = cles.value(QStringLiteral("original"));
    c.quand = QDateTime::fromString(cles.value(QStringLiteral("quand")), Qt::ISODateWithMs);
    bool ok = false;
    c.eleves = cles.value(QStringLiteral("eleves")).toInt(&ok);
    c.ecrivain = Instance::Lire(cles);
    if (!ok || c.eleves < 0 || !c.quand.isValid() || c.ecrivain.jeton.isEmpty())
        return std::nullopt;
    return c;
}

// L'en-tête seul, pour savoir à qui est une copie.
std::optional<CopieRecuperation> LireDescription(const QString &chemin)
{
    QFile f(chemin);
    // Links are refused. The header must fit in the first 64 KiB read here.
    if (QFileInfo(chemin).isSymLink() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray debut = f.read(65536);
    const auto entete = LireEnTete(debut, PremiereLigneCopie);
    return entete ? DescriptionDe(entete->cles, chemin) : std::nullopt;
}

QString CheminAncienneCopie(const QString &dossier)
{
    return QDir(dossier).filePath(QStringLiteral("recuperation.b2i"));
}

QString CheminAncienneDescription(const QString &dossier)
{
    return QDir(dossier).filePath(QStringLiteral("recuperation.ini"));
}

QString MessageMiseDeCote(const CopieRecuperation &copie, const QString &raison, const QString &deCote)
{
    QString texte;
    // Three forms, from the most to the least known: original and time, time only, else the copy's
    // file name.
    if (!copie.original.isEmpty() && copie.quand.isValid())
        texte = QStringLiteral("La copie de récupération de « %1 », écrite le %2, n'a pas été rouverte : %3.")
                    .arg(NomAffiche(copie.original), QuandLisible(copie.quand), raison);
    else if (copie.quand.isValid())
        texte = QStringLiteral("La copie de récupération d'un document jamais enregistré, écrite le %1, n'a pas été "
                               "rouverte : %2.")
                    .arg(QuandLisible(copie.quand), raison);
    else
        texte = QStringLiteral("La copie de récupération « %1 » n'a pas été rouverte : %2.")
                    .arg(QFileInfo(copie.copie).fileName(), raison);
    // An empty `deCote` means the rename failed, and the copy stays under its name.
    if (deCote.isEmpty())
        return texte + QStringLiteral("\r\nElle reste dans « %1 ».").arg(NomAffiche(QFileInfo(copie.copie).absolutePath()));
    return texte + QStringLiteral("\r\nElle est gardée dans « %1 » sous le nom « %2 ».")
                       .arg(NomAffiche(QFileInfo(deCote).absolutePath()), QFileInfo(deCote).fileName());
}

// La copie d'une version précédente : sans somme de contrôle, elle ne se
// vérifie qu'à demi. Elle est proposée quand elle se lit sans ligne abîmée et
// ne compte pas moins d'élèves que son fichier ; sinon, mise de côté.
void ExaminerAncienneCopie(const QString &dossier, Recuperations &r, QStringList &messages)
{
    const QString chemin = CheminAncienneCopie(dossier);
    if (!QFileInfo(chemin).isFile())
        return;
    // Old-format copies have no writer, so EcrivainEnMarche always treats them as abandoned.
    CopieRecuperation c;
    c.copie = chemin;
    c.ancienFormat = true;
    {
        const QSettings description(CheminAncienneDescription(dossier), QSettings::IniFormat);
        c.original = description.value(QStringLiteral("Original")).toString();
        c.quand = QDateTime::fromString(description.value(QStringLiteral("Quand")).toString(), Qt::ISODate);
    }
    // A missing or unreadable time in the .ini falls back on the copy's modification time.
    if (!c.quand.isValid())
        c.quand = QFileInfo(chemin).lastModified();
    const LectureGlobale lecture = LireFichierGlobal(chemin);
    c.eleves = lecture.document.NbEleves;
    QString raison;
    if (!lecture.compteRendu)
        raison = QStringLiteral("son contenu n'est pas lisible (%1)").arg(lecture.compteRendu.message);
    else if (lecture.compteRendu.issue == CompteRendu::Issue::Partiel)
        raison = QStringLiteral("des lignes y sont incomplètes, elle a sans doute été coupée");
    else if (!c.original.isEmpty() && QFileInfo(c.original).isFile()) {
        QByteArray contenu;
        // Only compared when the header-less reading found nothing wrong and the original still
        // exists.
        if (LireOctets(chemin, contenu) && MemeContenu(c.original, contenu)) {
            // Rien de plus que le fichier : rien à rendre.
            QFile::remove(chemin);
            QFile::remove(CheminAncienneDescription(dossier));
            return;
        }
        const LectureGlobale original = LireFichierGlobal(c.original);
        // Fewer students than the file is taken as a cut copy; an unreadable original leaves the
        // copy proposed.
        if (original.compteRendu && original.document.NbEleves > c.eleves)
            raison = QStringLiteral("elle compte %1 élève(s), et le fichier %2 : elle a sans doute été coupée")
                         .arg(c.eleves)
                         .arg(original.document.NbEleves);
    }
    if (!raison.isEmpty()) {
        messages << MessageMiseDeCote(c, raison, MettreRecuperationDeCote(c));
        return;
    }
    r.aProposer.append(c);
}

} // namespace

QString DossierRecuperation()
{
    return DossierDonnees(QStringLiteral("recuperation"));
}

QString EmplacementRecuperation(const QString &dossier, const QString &original, const Instance &moi,
                                const QString &adoptee)
{
    // A saved document first tries the slot keyed by its path, reused when free, when it is the
    // copy adopted at startup, or when this same instance wrote it.
    if (!original.isEmpty()) {
        const QString emplacement = CheminEmplacement(dossier, CheminDesigne(original));
        const QFileInfo info(emplacement);
        // A dangling link at the slot counts as occupied.
        if (!info.exists() && !info.isSymLink())
            return emplacement;
        if (emplacement == adoptee)
            return emplacement;
        if (const auto d = LireDescription(emplacement); d && d->ecrivain.jeton == moi.jeton)
            return emplacement;
    }
    // Otherwise a slot keyed by computer, process and token: a second instance editing the same
    // file, or any unsaved document, gets its own slot.
    return CheminEmplacement(dossier, QStringLiteral("document:%1:%2:%3")
                                          .arg(moi.ordinateur)
                                          .arg(moi.processus)
                                          .arg(moi.jeton));
}

CompteRendu EcrireRecuperation(const CopieRecuperation &description, const QByteArray &contenu)
{
    const QString dossier = QFileInfo(description.copie).absolutePath();
    const auto echec = [&](const QString &cause) {
        return CompteRendu::echec(
            QStringLiteral("La copie de récupération de vos modifications n'a pas pu être écrite dans « %1 » : %2. "
                           "Tant qu'elle ne peut pas l'être, un arrêt brutal de Tessera ou de l'ordinateur ferait "
                           "perdre les modifications non enregistrées : enregistrez souvent.")
                .arg(NomAffiche(dossier), cause));
    };
    // The copy's folder is the folder of description.copie, created when missing.
    if (!QDir().mkpath(dossier))
        return echec(QStringLiteral("le dossier n'a pas pu être créé"));
    // Jamais à travers un lien : c'est le lien lui-même qui est remplacé.
    if (QFileInfo(description.copie).isSymLink())
        QFile::remove(description.copie);
    // The order the header keys are written in; DescriptionDe and LireRecuperation read them back
    // by name.
    QList<std::pair<QString, QString>> cles = {
        {QStringLiteral("original"), CheminDesigne(description.original)},
        {QStringLiteral("quand"), description.quand.toString(Qt::ISODateWithMs)},
        {QStringLiteral("eleves"), QString::number(description.eleves)},
        {QStringLiteral("taille"), QString::number(contenu.size())},
        {QStringLiteral("sha256"),
         QString::fromLatin1(QCryptographicHash::hash(contenu, QCryptographicHash::Sha256).toHex())},
    };
    // The writer appends its own keys, which Instance::Lire reads back.
    description.ecrivain.ecrire(cles);
    const QByteArray octets = EcrireEnTete(PremiereLigneCopie, cles) + contenu;
    if (EcrireFichierTexte(description.copie, octets))
        return {};
    // When writing fails, less free space than the data plus 4096 bytes is reported as a full
    // disk, anything else as a folder not writable.
    const QStorageInfo volume(dossier);
    if (volume.isValid() && volume.bytesAvailable() < octets.size() + 4096)
        return echec(QStringLiteral("le disque est plein"));
    return echec(QStringLiteral("le dossier n'est pas accessible en écriture"));
}

CopieLue LireRecuperation(const QString &chemin)
{
    CopieLue r;
    r.copie.copie = chemin;
    // Clears the content and the reading but keeps whatever copie and enTeteLu were already set,
    // so the caller can still name the copy and its writer.
    const auto refus = [&r](const QString &raison) {
        r.compteRendu = CompteRendu::echec(raison);
        r.contenu.clear();
        r.lecture = LectureGlobale();
        return std::move(r);
    };
    QByteArray octets;
    if (QFileInfo(chemin).isSymLink())
        return refus(QStringLiteral("c'est un lien et non une copie"));
    if (CompteRendu cr = LireOctets(chemin, octets); !cr)
        return refus(QStringLiteral("elle n'a pas pu être lue (%1)").arg(cr.message));
    const auto entete = LireEnTete(octets, PremiereLigneCopie);
    if (!entete)
        return refus(QStringLiteral("son en-tête est illisible, elle a sans doute été coupée ou abîmée"));
    const auto description = DescriptionDe(entete->cles, chemin);
    bool tailleLue = false;
    const qint64 taille = entete->cles.value(QStringLiteral("taille")).toLongLong(&tailleLue);
    const QByteArray somme = entete->cles.value(QStringLiteral("sha256")).toLatin1();
    // The sum must be 64 characters, the hex length of SHA-256; its digits are checked later by
    // the comparison.
    if (!description || !tailleLue || taille < 0 || somme.size() != 64)
        return refus(QStringLiteral("son en-tête est incomplet"));
    r.copie = *description;
    // Set once the header is complete, before any content check, so a damaged copy whose writer
    // still runs is still left alone.
    r.enTeteLu = true;
    r.contenu = octets.sliced(entete->finEnTete);
    // The raw bytes are no longer needed once the content is sliced out.
    octets.clear();
    // Fewer bytes than announced means a cut copy, more means extra bytes; both are refused before
    // the sum is computed.
    if (r.contenu.size() < taille)
        return refus(QStringLiteral("elle est coupée : %1 octets sur les %2 annoncés")
                         .arg(QLocale().toString(r.contenu.size()), QLocale().toString(taille)));
    if (r.contenu.size() > taille)
        return refus(QStringLiteral("elle compte %1 octets au lieu des %2 annoncés")
                         .arg(QLocale().toString(r.contenu.size()), QLocale().toString(taille)));
    if (QCryptographicHash::hash(r.contenu, QCryptographicHash::Sha256).toHex() != somme)
        return refus(QStringLiteral("son contenu ne correspond pas à sa somme de contrôle, elle est abîmée"));
    r.lecture = LireContenuGlobal(chemin, r.contenu);
    if (!r.lecture.compteRendu)
        return refus(QStringLiteral("son contenu n'est pas lisible (%1)").arg(r.lecture.compteRendu.message));
    // The count written by EcrireRecuperation must match the count found in the content.
    if (r.lecture.document.NbEleves != r.copie.eleves)
        return refus(QStringLiteral("elle annonce %1 élève(s) et en contient %2")
                         .arg(r.copie.eleves)
                         .arg(r.lecture.document.NbEleves));
    r.compteRendu = r.lecture.compteRendu;
    return r;
}

bool EcrivainEnMarche(const CopieRecuperation &copie)
{
    if (copie.ancienFormat)
        return false;
    // On this computer, whether the writing process still runs is asked directly.
    if (copie.ecrivain.surCetOrdinateur())
        return copie.ecrivain.enMarche();
    // D'un autre ordinateur (dossier personnel sur le réseau) : elle tourne
    // tant qu'elle tient le verrou du fichier.
    if (copie.original.isEmpty())
        return false;
    // Without an original there is no lock to look at, so such a copy from another computer is
    // taken as abandoned.
    const auto verrou = LireVerrou(copie.original);
    return verrou && verrou->detenteur.jeton == copie.ecrivain.jeton;
}

Recuperations ExaminerRecuperations(const QString &dossier, const QString &prefere)
{
    Recuperations r;
    QStringList messages;
    // Sorted by name. Each entry still has to pass EstEmplacement, and links are refused by
    // LireRecuperation.
    const QStringList noms = QDir(dossier).entryList(QDir::Files | QDir::System, QDir::Name);
    for (const QString &nom : noms) {
        if (!EstEmplacement(nom))
            continue;
        const QString chemin = QDir(dossier).filePath(nom);
        CopieLue lue = LireRecuperation(chemin);
        // A copy whose writer still runs belongs to a live session: it is neither proposed, moved
        // nor deleted.
        if (lue.enTeteLu && EcrivainEnMarche(lue.copie))
            continue;
        if (!lue.compteRendu) {
            messages << MessageMiseDeCote(lue.copie, lue.compteRendu.message, MettreRecuperationDeCote(lue.copie));
            continue;
        }
        // A copy that matches the saved file byte for byte holds no unsaved change and is deleted.
        if (!lue.copie.original.isEmpty() && MemeContenu(lue.copie.original, lue.contenu)) {
            // Enregistrée juste avant l'arrêt : rien à rendre.
            QFile::remove(chemin);
            continue;
        }
        r.aProposer.append(lue.copie);
    }
    ExaminerAncienneCopie(dossier, r, messages);
    const QString voulu = CheminDesigne(prefere);
    // stable_sort: copies of `prefere` first, then newest first; equal ones keep the name order of
    // the listing.
    std::stable_sort(r.aProposer.begin(), r.aProposer.end(), [&voulu](const CopieRecuperation &a, const CopieRecuperation &b) {
        const bool pa = !voulu.isEmpty() && CheminDesigne(a.original) == voulu;
        const bool pb = !voulu.isEmpty() && CheminDesigne(b.original) == voulu;
        if (pa != pb)
            return pa;
        return a.quand > b.quand;
    });
    // Messages are separated by a blank line, with CRLF breaks as in MessageMiseDeCote.
    r.message = messages.join(QStringLiteral("\r\n\r\n"));
    return r;
}

void SupprimerRecuperation(const QString &chemin, const QString &jeton)
{
    if (chemin.isEmpty())
        return;
    // Only a copy whose header names this token is deleted, so one instance never removes
    // another's copy.
    if (const auto d = LireDescription(chemin); d && d->ecrivain.jeton == jeton)
        QFile::remove(chemin);
}

QString MettreRecuperationDeCote(const CopieRecuperation &copie)
{
    const QFileInfo info(copie.copie);
    const QString dossier = info.absolutePath();
    // The date in the new name comes from the header, else from the file's modification time.
    const QDateTime quand = copie.quand.isValid() ? copie.quand : info.lastModified();
    const QString base = QStringLiteral("recuperation-%1").arg(quand.toString(FormatDate));
    if (copie.ancienFormat) {
        // An old copy keeps its .b2i form, and its .ini is renamed to match; a failed .ini rename
        // does not undo the first.
        const QString cible = NomLibre(dossier, base, QStringLiteral(".b2i"));
        if (!QFile::rename(copie.copie, cible))
            return QString();
        QFile::rename(CheminAncienneDescription(dossier), QString(cible).replace(QStringLiteral(".b2i"), QStringLiteral(".ini")));
        return cible;
    }
    const QString cible = NomLibre(dossier, base, ExtensionCopie);
    // The new name carries a date, so EstEmplacement no longer matches it and later examinations
    // skip it. An empty result means the copy was not moved.
    return QFile::rename(copie.copie, cible) ? cible : QString();
}
