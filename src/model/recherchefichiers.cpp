#include "model/recherchefichiers.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {

// Les motifs de l'utilisateur, compilés une fois pour toute la recherche.
class Motifs
{
public:
    explicit Motifs(const QString &texte)
    {
        for (const QString &m : texte.split(u';', Qt::SkipEmptyParts)) {
            const QString motif = m.trimmed();
            if (motif.isEmpty())
                continue;
            expressions_.append(QRegularExpression(
                QRegularExpression::wildcardToRegularExpression(motif, QRegularExpression::DefaultWildcardConversion),
                QRegularExpression::CaseInsensitiveOption));
        }
    }
    bool repond(const QString &nom) const
    {
        if (expressions_.isEmpty())
            return true;
        return std::any_of(expressions_.cbegin(), expressions_.cend(),
                           [&nom](const QRegularExpression &e) { return e.match(nom).hasMatch(); });
    }

private:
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

Cadre Lister(const QString &chemin, const Motifs &motifs)
{
    Cadre cadre;
    cadre.chemin = chemin;
    // Sans QDir::Hidden ni QDir::System : ni fichiers cachés, ni liens cassés.
    QDirIterator it(chemin, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir())
            cadre.sousDossiers.append(info.fileName());
        else if (motifs.repond(info.fileName()))
            cadre.fichiers.append(info.fileName());
    }
    std::sort(cadre.sousDossiers.begin(), cadre.sousDossiers.end(), AvantDans);
    std::sort(cadre.fichiers.begin(), cadre.fichiers.end(), AvantDans);
    return cadre;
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
    // Une pile plutôt que la récursion : la profondeur d'un arbre n'a pas de borne sûre.
    std::vector<Cadre> pile;
    if (annuler && annuler())
        return FinRecherche::Annulee;
    pile.push_back(Lister(racine, motifs));
    while (!pile.empty()) {
        Cadre &haut = pile.back();
        if (haut.suivant < haut.sousDossiers.size()) {
            const QString sousDossier = Joindre(haut.chemin, haut.sousDossiers[haut.suivant++]);
            if (annuler && annuler())
                return FinRecherche::Annulee;
            pile.push_back(Lister(sousDossier, motifs));
            continue;
        }
        for (const QString &nom : std::as_const(haut.fichiers))
            if (fichierTrouve && !fichierTrouve(Joindre(haut.chemin, nom)))
                return FinRecherche::Interrompue;
        pile.pop_back();
    }
    return FinRecherche::Terminee;
}
