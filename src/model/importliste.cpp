#include "model/importliste.h"

#include "model/document.h"
#include "model/encodage.h"
#include "model/fiche.h"
#include "model/fichiertexte.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

// La fin commune des deux lectures : une liste sans élève est refusée.
Importation Terminer(Tableau1<Eleve> eleves, const QString &messageSiVide, const QString &remarque)
{
    Importation r;
    if (eleves.estVide()) {
        r.compteRendu = CompteRendu::echec(remarque.isEmpty() ? messageSiVide : messageSiVide + u'\n' + remarque);
        return r;
    }
    r.eleves = std::move(eleves);
    r.compteRendu = CompteRendu::partiel(remarque);
    return r;
}

// Les dates de naissance mises en « jj/mm/aaaa », le texte que l'élève tape
// pour entrer dans sa session. Une date qui ne se lit pas reste telle quelle
// (le professeur la corrige sur la fiche) et l'importation la signale, avec
// sa ligne et son élève.
class DatesDeNaissance
{
public:
    QString lire(const QString &texte, size_t ligne, const QString &nom, const QString &prenom)
    {
        if (const auto date = LireDateNaissance(texte))
            return *date;
        if (illisibles_++ < MaxCitees)
            citees_ << QStringLiteral("ligne %1, %2 : « %3 »")
                           .arg(ligne)
                           .arg(QStringLiteral("%1 %2").arg(nom, prenom).trimmed(), texte.left(40));
        return texte;
    }

    // Ajoutée à la remarque de l'importation.
    QString remarque(const QString &chemin, const QString &autre) const
    {
        if (illisibles_ == 0)
            return autre;
        QString texte = QStringLiteral("%1 date(s) de naissance de « %2 » illisible(s), gardée(s) telle(s) "
                                       "quelle(s) ; à corriger sur la fiche de l'élève (jj/mm/aaaa) : %3")
                            .arg(illisibles_)
                            .arg(NomAffiche(chemin), citees_.join(QStringLiteral(" ; ")));
        if (illisibles_ > MaxCitees)
            texte += QStringLiteral(" ; et %1 autre(s)").arg(illisibles_ - MaxCitees);
        texte += u'.';
        return autre.isEmpty() ? texte : autre + u'\n' + texte;
    }

private:
    static constexpr int MaxCitees = 10;
    int illisibles_ = 0;
    QStringList citees_;
};

Importation Refus(CompteRendu cr)
{
    Importation r;
    r.compteRendu = std::move(cr);
    return r;
}

// Le refus d'une liste qui dépasse la limite, pour les deux lectures.
Importation TropDEleves(const QString &chemin)
{
    return Refus(CompteRendu::echec(QStringLiteral("La liste « %1 » compte plus de %2 élèves, la limite de Tessera : "
                                             "elle n'a pas été importée.")
                                  .arg(NomAffiche(chemin))
                                  .arg(MaxEleves)));
}

QString Champ(QByteArrayView v, Encodage encodage)
{
    v = SansBlancs(v);
    // Valeur entre guillemets d'un tableur : la paire part, les "" intérieurs redeviennent ".
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') {
        v = SansBlancs(v.sliced(1, v.size() - 2));
        if (v.contains("\"\"")) {
            QByteArray sans = v.toByteArray();
            sans.replace("\"\"", "\"");
            return DecoderTexte(sans, encodage);
        }
    }
    return DecoderTexte(v, encodage);
}

// Un mot d'intitulé, sans casse ni accents : « Prénom » et « PRENOM » se valent.
QString SansAccents(const QString &texte)
{
    QString plat;
    for (QChar ch : texte.normalized(QString::NormalizationForm_D))
        if (ch.category() != QChar::Mark_NonSpacing)
            plat.append(ch.toLower());
    return plat.simplified();
}

bool EstMotIntitule(const QString &champ)
{
    static const QStringList mots = {
        QStringLiteral("classe"), QStringLiteral("division"), QStringLiteral("groupe"),
        QStringLiteral("nom"), QStringLiteral("nom de famille"), QStringLiteral("nom d'usage"),
        QStringLiteral("prenom"), QStringLiteral("prenoms"), QStringLiteral("date de naissance"),
        QStringLiteral("date naissance"), QStringLiteral("naissance"), QStringLiteral("ne(e) le"),
        QStringLiteral("ne le"), QStringLiteral("nee le"), QStringLiteral("date"),
    };
    return mots.contains(SansAccents(champ));
}

// --- Listes à ligne d'intitulés (tableur, logiciel de vie scolaire)

// Ce que dit une colonne. Le groupe ne sert de classe qu'à défaut d'une
// colonne « Classe » ou « Division ».
enum Colonne { ColClasse, ColGroupe, ColNom, ColNomUsage, ColPrenom, ColNaissance, NbColonnes };

std::optional<Colonne> ColonneDe(const QString &intitule)
{
    static const QHash<QString, Colonne> colonnes = {
        {QStringLiteral("classe"), ColClasse},
        {QStringLiteral("division"), ColClasse},
        {QStringLiteral("groupe"), ColGroupe},
        {QStringLiteral("nom"), ColNom},
        {QStringLiteral("nom de famille"), ColNom},
        {QStringLiteral("nom d'usage"), ColNomUsage},
        {QStringLiteral("nom usage"), ColNomUsage},
        {QStringLiteral("prenom"), ColPrenom},
        {QStringLiteral("prenoms"), ColPrenom},
        {QStringLiteral("date de naissance"), ColNaissance},
        {QStringLiteral("date naissance"), ColNaissance},
        {QStringLiteral("naissance"), ColNaissance},
        {QStringLiteral("ne(e) le"), ColNaissance},
        {QStringLiteral("ne le"), ColNaissance},
        {QStringLiteral("nee le"), ColNaissance},
        {QStringLiteral("date"), ColNaissance},
    };
    const auto trouve = colonnes.constFind(SansAccents(intitule));
    return trouve == colonnes.cend() ? std::nullopt : std::optional(*trouve);
}

// Les champs d'une ligne de tableur, séparés par `sep` : un champ entre
// guillemets peut porter le séparateur, et "" y vaut un guillemet. Un
// guillemet jamais refermé court jusqu'à la fin de la ligne.
std::vector<QByteArray> ChampsTableur(QByteArrayView ligne, char sep)
{
    std::vector<QByteArray> champs;
    const qsizetype n = ligne.size();
    qsizetype p = 0;
    for (;;) {
        QByteArray champ;
        while (p < n && ligne[p] == ' ')
            ++p;
        if (p < n && ligne[p] == '"') {
            for (++p; p < n; ++p) {
                if (ligne[p] != '"') {
                    champ += ligne[p];
                } else if (p + 1 < n && ligne[p + 1] == '"') {
                    champ += '"';
                    ++p;
                } else {
                    ++p;
                    break;
                }
            }
        }
        while (p < n && ligne[p] != sep)
            champ += ligne[p++];
        champs.push_back(std::move(champ));
        if (p >= n)
            return champs;
        ++p;
    }
}

QStringList ChampsDecodes(QByteArrayView ligne, char sep, Encodage encodage)
{
    QStringList champs;
    for (const QByteArray &champ : ChampsTableur(ligne, sep))
        champs << DecoderTexte(champ, encodage).trimmed();
    return champs;
}

struct Intitules
{
    char sep = ';';
    std::array<int, NbColonnes> colonnes{};  // indice du champ, -1 : absente
};

// Une ligne d'intitulés nomme au moins le nom et le prénom ; le premier
// séparateur qui en fait une telle ligne est celui du fichier.
std::optional<Intitules> LireIntitules(QByteArrayView ligne, Encodage encodage)
{
    for (const char sep : {';', '\t', ','}) {
        if (!ligne.contains(sep))
            continue;
        Intitules intitules;
        intitules.sep = sep;
        intitules.colonnes.fill(-1);
        const QStringList champs = ChampsDecodes(ligne, sep, encodage);
        for (int k = 0; k < champs.size(); ++k)
            if (const auto colonne = ColonneDe(champs[k]); colonne && intitules.colonnes[*colonne] < 0)
                intitules.colonnes[*colonne] = k;
        if ((intitules.colonnes[ColNom] >= 0 || intitules.colonnes[ColNomUsage] >= 0)
            && intitules.colonnes[ColPrenom] >= 0)
            return intitules;
    }
    return std::nullopt;
}

// Assez de séparateurs pour une ligne d'élève à quatre champs.
bool EstLigneDEleve(QByteArrayView ligne)
{
    return ligne.count(';') >= 3 || ligne.count('\t') >= 3 || ligne.count(',') >= 3;
}

// Les lignes qui suivent la ligne d'intitulés `debut`, lues colonne par colonne.
Importation ImporterSelonIntitules(const QString &chemin, const std::vector<QByteArrayView> &lignes,
                                   size_t debut, Intitules intitules, Encodage encodage)
{
    auto &col = intitules.colonnes;
    if (col[ColClasse] < 0)
        col[ColClasse] = col[ColGroupe];
    if (col[ColClasse] < 0)
        return Refus(CompteRendu::echec(
            QStringLiteral("La ligne d'intitulés de « %1 » n'a pas de colonne « Classe » (ou « Division ») : "
                           "rien n'a été importé.")
                .arg(NomAffiche(chemin))));
    const auto champ = [](const QStringList &champs, int k) { return k >= 0 && k < champs.size() ? champs[k] : QString(); };

    Tableau1<Eleve> eleves;
    DatesDeNaissance dates;
    int ignorees = 0;
    size_t premiereIgnoree = 0;
    QString textePremiereIgnoree;
    for (size_t k = debut + 1; k < lignes.size(); ++k) {
        const QByteArrayView ligne = SansBlancs(lignes[k]);
        if (ligne.trimmed().isEmpty())
            continue;
        const QStringList champs = ChampsDecodes(ligne, intitules.sep, encodage);
        // Les lignes vides d'un tableur (« ;;; ») ne disent rien ; les
        // intitulés répétés de listes mises bout à bout non plus.
        if (std::all_of(champs.cbegin(), champs.cend(), [](const QString &t) { return t.isEmpty(); }))
            continue;
        if (ColonneDe(champ(champs, col[ColPrenom])) == ColPrenom)
            continue;
        const QString classe = champ(champs, col[ColClasse]);
        const QString usage = champ(champs, col[ColNomUsage]);
        const QString nom = usage.isEmpty() ? champ(champs, col[ColNom]) : usage;
        const QString prenom = champ(champs, col[ColPrenom]);
        if (classe.isEmpty() || (nom.isEmpty() && prenom.isEmpty())) {
            if (ignorees++ == 0) {
                premiereIgnoree = k + 1;
                textePremiereIgnoree = DecoderTexte(ligne, encodage);
            }
            continue;
        }
        if (eleves.taille() == MaxEleves)
            return TropDEleves(chemin);
        // Un « ; » entre guillemets décalerait les champs du fichier global.
        eleves.ajouter(NouvelEleve(NettoyerChamp(classe), NettoyerChamp(nom), NettoyerChamp(prenom),
                                   NettoyerChamp(dates.lire(champ(champs, col[ColNaissance]), k + 1, nom, prenom))));
    }

    QString remarque;
    if (ignorees > 0)
        remarque = QStringLiteral("%1 ligne(s) de « %2 » ignorée(s), sans classe ou sans nom "
                                  "(la première : ligne %3, « %4 »).")
                       .arg(ignorees)
                       .arg(NomAffiche(chemin))
                       .arg(premiereIgnoree)
                       .arg(textePremiereIgnoree.left(60));
    return Terminer(std::move(eleves),
                    QStringLiteral("La liste « %1 » ne contient aucun élève sous sa ligne d'intitulés : "
                                   "rien n'a été importé.")
                        .arg(NomAffiche(chemin)),
                    dates.remarque(chemin, remarque));
}

} // namespace

namespace {
Importation LireListeBrute(const QString &chemin);
} // namespace

Importation LireListe(const QString &chemin)
{
    Importation r = LireListeBrute(chemin);
    TranslitererImportation(r);
    return r;
}

namespace {

Importation LireListeBrute(const QString &chemin)
{
    const QString extension = QFileInfo(chemin).suffix().toLower();
    if (extension != QStringLiteral("csv") && extension != QStringLiteral("txt"))
        return Refus(CompteRendu::echec(
            QStringLiteral("« %1 » n'est pas une liste d'élèves (fichier .txt ou .csv).")
                .arg(NomAffiche(chemin))));
    if (NomFichierInutilisable(chemin))
        return Refus(CompteRendu::echec(QString()));

    FichierLu lu;
    if (CompteRendu cr = LireLignes(chemin, lu); !cr)
        return Refus(std::move(cr));
    const std::vector<QByteArrayView> &lignes = lu.lignes;
    const Encodage encodage = lu.encodage;

    // Une ligne d'intitulés en tête (export d'un tableur ou d'un logiciel de
    // vie scolaire) : les colonnes se lisent par leurs noms. Elle vient avant
    // toute ligne d'élève, sous d'éventuels titres.
    for (size_t k = 0; k < lignes.size() && k < 10; ++k) {
        const QByteArrayView ligne = SansBlancs(lignes[k]);
        if (ligne.trimmed().isEmpty())
            continue;
        if (const auto intitules = LireIntitules(ligne, encodage))
            return ImporterSelonIntitules(chemin, lignes, k, *intitules, encodage);
        if (EstLigneDEleve(ligne))
            break;
    }

    // Sans intitulés, l'ordre fixe « Classe ; Nom ; Prénom ; Date de naissance ».
    // Le séparateur : la première ligne qui en porte un décide (« ; » l'emporte),
    // si bien qu'un titre sans séparateur en tête de liste ne gêne pas.
    char sep = ';';
    for (const QByteArrayView ligne : lignes) {
        if (ligne.contains(';'))
            break;
        if (ligne.contains('\t')) {
            sep = '\t';
            break;
        }
    }

    Tableau1<Eleve> eleves;
    DatesDeNaissance dates;
    int ignorees = 0;
    int premiereIgnoree = 0;
    QString textePremiereIgnoree;
    for (size_t k = 0; k < lignes.size(); ++k) {
        const QByteArrayView ligne = SansBlancs(lignes[k]);
        if (ligne.trimmed().isEmpty())
            continue;
        const qsizetype p1 = ligne.indexOf(sep);
        const qsizetype p2 = p1 < 0 ? -1 : ligne.indexOf(sep, p1 + 1);
        const qsizetype p3 = p2 < 0 ? -1 : ligne.indexOf(sep, p2 + 1);
        if (p3 < 0) {
            if (ignorees++ == 0) {
                premiereIgnoree = int(k) + 1;
                textePremiereIgnoree = DecoderTexte(ligne, encodage);
            }
            continue;
        }
        // Un cinquième champ (sexe, régime...) n'est pas collé à la date.
        const qsizetype p4 = ligne.indexOf(sep, p3 + 1);
        const QString champs[4] = {
            Champ(ligne.first(p1), encodage),
            Champ(ligne.sliced(p1 + 1, p2 - p1 - 1), encodage),
            Champ(ligne.sliced(p2 + 1, p3 - p2 - 1), encodage),
            Champ(p4 < 0 ? ligne.sliced(p3 + 1) : ligne.sliced(p3 + 1, p4 - p3 - 1), encodage),
        };
        // La ligne d'intitulés « Classe ; Nom ; Prénom ; Date de naissance ».
        int intitules = 0;
        for (const QString &champ : champs)
            intitules += EstMotIntitule(champ) ? 1 : 0;
        if (intitules >= 2)
            continue;
        if (eleves.taille() == MaxEleves)
            return TropDEleves(chemin);
        // Un « ; » dans un champ d'une liste à tabulations décalerait le fichier global.
        eleves.ajouter(NouvelEleve(NettoyerChamp(champs[0]), NettoyerChamp(champs[1]), NettoyerChamp(champs[2]),
                                   NettoyerChamp(dates.lire(champs[3], k + 1, champs[1], champs[2]))));
    }

    QString remarque;
    if (ignorees > 0)
        remarque = QStringLiteral("%1 ligne(s) de « %2 » ignorée(s), faute des quatre champs "
                                  "« Classe ; Nom ; Prénom ; Date de naissance » "
                                  "(la première : ligne %3, « %4 »).")
                       .arg(ignorees)
                       .arg(NomAffiche(chemin))
                       .arg(premiereIgnoree)
                       .arg(textePremiereIgnoree.left(60));
    return Terminer(std::move(eleves),
                    QStringLiteral("La liste « %1 » ne contient aucun élève : rien n'a été importé. "
                                   "Chaque ligne doit porter « Classe ; Nom ; Prénom ; Date de naissance », "
                                   "séparés par des points-virgules ou des tabulations.")
                        .arg(NomAffiche(chemin)),
                    dates.remarque(chemin, remarque));
}

} // namespace

CompteRendu ImporterListe(Compet &c, const QString &chemin)
{
    return ImporterSiReussie(c, LireListe(chemin));
}
