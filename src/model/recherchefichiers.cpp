#include "model/recherchefichiers.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Les motifs de l'utilisateur, compilés une fois pour toute la recherche.
// Le motif ordinaire, « *.b2i », se lit comme une fin de nom : sans
// expression rationnelle à essayer sur chaque fichier.
class Motifs
{
public:
    explicit Motifs(const QString &texte)
    {
        for (const QString &m : texte.split(u';', Qt::SkipEmptyParts)) {
            const QString motif = m.trimmed();
            if (motif.isEmpty())
                continue;
            const QStringView reste = QStringView(motif).mid(1);
            if (motif.startsWith(u'*') && !reste.contains(u'*') && !reste.contains(u'?') && !reste.contains(u'[')
                && !reste.contains(u'\\')) {
                fins_.append(reste.toString());
                continue;
            }
            expressions_.append(QRegularExpression(
                QRegularExpression::wildcardToRegularExpression(motif, QRegularExpression::DefaultWildcardConversion),
                QRegularExpression::CaseInsensitiveOption));
        }
    }
    bool repond(const QString &nom) const
    {
        if (expressions_.isEmpty() && fins_.isEmpty())
            return true;
        return std::any_of(fins_.cbegin(), fins_.cend(),
                           [&nom](const QString &fin) { return nom.endsWith(fin, Qt::CaseInsensitive); })
            || std::any_of(expressions_.cbegin(), expressions_.cend(),
                           [&nom](const QRegularExpression &e) { return e.match(nom).hasMatch(); });
    }

private:
    QStringList fins_;
    QList<QRegularExpression> expressions_;
};

bool AvantDans(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

QString Joindre(const QString &dossier, const QString &nom)
{
    return dossier.endsWith(u'/') ? QString(dossier + nom) : QString(dossier + u'/' + nom);
}

// Un dossier ouvert : ses sous-dossiers à visiter, puis ses fichiers retenus.
struct Cadre
{
    QString chemin;
    QStringList sousDossiers;
    QStringList fichiers;
    qsizetype suivant = 0;
};

// Le nom d'une entrée de dossier : un nom en ASCII est recopié tel quel ; les
// autres sont lus en UTF-8, l'encodage des noms de fichiers que Qt suppose
// sous Linux (QFile::decodeName en passe par un décodeur construit à chaque
// appel).
QString NomEntree(const char *nom)
{
    const qsizetype n = qsizetype(std::strlen(nom));
    if (std::all_of(nom, nom + n, [](char o) { return (uchar(o) & 0x80) == 0; }))
        return QString::fromLatin1(nom, n);
    return QString::fromUtf8(nom, n);
}

// Lit le dossier par readdir : le type de chaque entrée vient du dossier
// lui-même, sans un appel au système par fichier (sauf sur les systèmes de
// fichiers qui ne le donnent pas). `cadre` est réutilisé d'un dossier à
// l'autre : ses listes gardent leur place, rien n'est réalloué.
void Lister(Cadre &cadre, const QString &chemin, const Motifs &motifs)
{
    cadre.chemin = chemin;
    cadre.sousDossiers.clear();
    cadre.fichiers.clear();
    cadre.suivant = 0;
    DIR *dossier = ::opendir(QFile::encodeName(chemin).constData());
    if (dossier == nullptr)
        return;
    // Ni fichier ou dossier caché, ni lien (même vers un dossier), ni fichier
    // spécial (tube, prise, périphérique).
    while (const dirent *entree = ::readdir(dossier)) {
        const char *nom = entree->d_name;
        if (nom[0] == '.')
            continue;
        unsigned char type = entree->d_type;
        if (type == DT_UNKNOWN) {
            struct stat etat {};
            if (::fstatat(::dirfd(dossier), nom, &etat, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISDIR(etat.st_mode) ? DT_DIR : S_ISREG(etat.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        if (type == DT_DIR) {
            cadre.sousDossiers.append(NomEntree(nom));
        } else if (type == DT_REG) {
            QString fichier = NomEntree(nom);
            if (motifs.repond(fichier))
                cadre.fichiers.append(std::move(fichier));
        }
    }
    ::closedir(dossier);
    std::sort(cadre.sousDossiers.begin(), cadre.sousDossiers.end(), AvantDans);
    std::sort(cadre.fichiers.begin(), cadre.fichiers.end(), AvantDans);
}

} // namespace

bool NomRepondAuMotif(const QString &nomFichier, const QString &motif)
{
    return Motifs(motif).repond(nomFichier);
}

FinRecherche ChercherFichiers(const QString &racine, const QString &motif, const std::function<bool()> &annuler,
                              const std::function<bool(const QString &chemin)> &fichierTrouve)
{
    const Motifs motifs(motif);
    // Une pile plutôt que la récursion : la profondeur d'un arbre n'a pas de
    // borne sûre. Ses cadres servent d'un dossier à l'autre de même profondeur.
    std::vector<Cadre> pile(1);
    std::size_t profondeur = 1;
    if (annuler && annuler())
        return FinRecherche::Annulee;
    Lister(pile[0], racine, motifs);
    while (profondeur > 0) {
        Cadre &haut = pile[profondeur - 1];
        if (haut.suivant < haut.sousDossiers.size()) {
            const QString sousDossier = Joindre(haut.chemin, haut.sousDossiers[haut.suivant++]);
            if (annuler && annuler())
                return FinRecherche::Annulee;
            if (profondeur == pile.size())
                pile.emplace_back();  // `haut` n'est plus valable : il n'est plus lu
            Lister(pile[profondeur++], sousDossier, motifs);
            continue;
        }
        for (const QString &nom : std::as_const(haut.fichiers))
            if (fichierTrouve && !fichierTrouve(Joindre(haut.chemin, nom)))
                return FinRecherche::Interrompue;
        --profondeur;
    }
    return FinRecherche::Terminee;
}
