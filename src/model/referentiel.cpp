#include "model/referentiel.h"

#include "model/encodage.h"
#include "model/fichiertexte.h"
#include "model/repertoires.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

// 200 compétences d'un paragraphe chacune tiennent dans bien moins qu'un
// mégaoctet : au-delà, ce n'est pas un référentiel, et on ne le découpe pas.
constexpr qint64 TailleMaxReferentiel = 1024 * 1024;

void ViderReferentiel(Referentiel &r)
{
    r.NumCompet.vider();
    r.DomaineCompet.vider();
    r.TexteCompet.vider();
    r.CommentCompet.vider();
    r.NbCompet = 0;
    r.NbCompetNum = 0;
    r.LigneLivret.vider();
    r.NbLignesLivret = 0;
    r.NbLignesCol1 = 0;
    r.NbLignesCol2 = 0;
    r.FinCol1 = 0;
    r.Domaines.vider();
    r.NbDomaines = 0;
    r.Chaines.clear();
    r.ChaineCompet.vider();
    r.NiveauCompet.vider();
}

// Une déclaration de niveaux telle qu'elle est écrite, avec sa ligne.
struct DeclarationNiveaux
{
    int ligne;
    QStringList champs;  // après la marque : code, titre, numéros des niveaux
};

// Vrai quand la ligne déclare des niveaux : la marque seule, ou suivie du séparateur.
bool EstDeclarationNiveaux(const QString &ligne, QChar sep)
{
    return ligne.startsWith(MarqueNiveaux)
        && (ligne.size() == MarqueNiveaux.size() || ligne.at(MarqueNiveaux.size()) == sep);
}

// Met en place les déclarations qui se tiennent ; rend ce qui a été ignoré.
QStringList ResoudreNiveaux(Referentiel &r, const std::vector<DeclarationNiveaux> &declarations)
{
    r.ChaineCompet = Tableau1<int>(r.NbCompet);
    r.NiveauCompet = Tableau1<int>(r.NbCompet);
    if (declarations.empty())
        return {};
    // Un numéro porté par deux compétences ne désigne rien : -1.
    QHash<QString, int> parNumero;
    for (int j = 1; j <= r.NbCompet; ++j)
        parNumero[r.NumCompet[j]] = parNumero.contains(r.NumCompet[j]) ? -1 : j;

    QStringList ignorees;
    for (const DeclarationNiveaux &d : declarations) {
        const QString code = d.champs.value(0).trimmed();
        const QString titre = d.champs.value(1).trimmed();
        QStringList numeros;
        for (qsizetype k = 2; k < d.champs.size(); ++k)
            if (!d.champs[k].trimmed().isEmpty())
                numeros << d.champs[k].trimmed();
        QString defaut;
        if (code.isEmpty())
            defaut = QStringLiteral("le code de la compétence manque");
        else if (numeros.isEmpty())
            defaut = QStringLiteral("« %1 » n'a aucun niveau").arg(code);
        else if (std::any_of(r.Chaines.cbegin(), r.Chaines.cend(),
                             [&code](const ChaineNiveaux &ch) { return ch.Code == code; }))
            defaut = QStringLiteral("« %1 » est déjà déclarée").arg(code);
        ChaineNiveaux chaine{code, titre, {}};
        for (const QString &numero : std::as_const(numeros)) {
            if (!defaut.isEmpty())
                break;
            const int j = parNumero.value(numero, 0);
            if (j == 0)
                defaut = QStringLiteral("« %1 » ne numérote aucune compétence").arg(numero);
            else if (j < 0)
                defaut = QStringLiteral("« %1 » numérote plusieurs compétences").arg(numero);
            else if (r.ChaineCompet[j] != 0 || chaine.Niveaux.contains(j))
                defaut = QStringLiteral("« %1 » est déjà un niveau de « %2 »")
                             .arg(numero, r.ChaineCompet[j] ? r.Chaines[r.ChaineCompet[j] - 1].Code : code);
            else
                chaine.Niveaux.append(j);
        }
        if (!defaut.isEmpty()) {
            ignorees << QStringLiteral("- ligne %1 : %2.").arg(d.ligne).arg(defaut);
            continue;
        }
        r.Chaines.append(chaine);
        for (qsizetype n = 0; n < chaine.Niveaux.size(); ++n) {
            r.ChaineCompet[chaine.Niveaux[n]] = int(r.Chaines.size());
            r.NiveauCompet[chaine.Niveaux[n]] = int(n) + 1;
        }
    }
    return ignorees;
}

// Découpe une ligne de compétence ; `sep` est le séparateur en cours.
void AjouterCompetence(Referentiel &r, const QString &ligne, QChar sep, QString &commentairePrecedent)
{
    const qsizetype p1 = ligne.indexOf(sep);
    const qsizetype p2 = p1 < 0 ? -1 : ligne.indexOf(sep, p1 + 1);
    const qsizetype p3 = p2 < 0 ? -1 : ligne.indexOf(sep, p2 + 1);

    const QString numero = p1 < 0 ? ligne : ligne.first(p1);
    QString domaine;
    if (p1 >= 0)
        domaine = p2 < 0 ? ligne.sliced(p1 + 1) : ligne.sliced(p1 + 1, p2 - p1 - 1);
    QString texte;
    if (p2 >= 0)
        texte = p3 < 0 ? ligne.sliced(p2 + 1) : ligne.sliced(p2 + 1, p3 - p2 - 1);
    // Un domaine n'a besoin de son commentaire que sur sa première ligne.
    const QString commentaire = p3 < 0 ? commentairePrecedent : ligne.sliced(p3 + 1);
    commentairePrecedent = commentaire;

    r.NumCompet.ajouter(numero);
    r.DomaineCompet.ajouter(domaine);
    r.TexteCompet.ajouter(texte);
    r.CommentCompet.ajouter(commentaire);
    ++r.NbCompet;
    if (!numero.startsWith(u'-'))
        ++r.NbCompetNum;
}

} // namespace

bool EstNumerotee(const Compet &c, int j)
{
    // Sans référentiel chargé, rien à quoi comparer : tout groupe compte.
    if (c.NumCompet.estVide())
        return j >= 1;
    return j >= 1 && j <= c.NumCompet.taille() && !c.NumCompet[j].startsWith(u'-');
}

CompteRendu ChargerReferentiel(Compet &c)
{
    // Un référentiel refusé (trop grand, illisible) laisse en place celui qui
    // était chargé ; seul un fichier introuvable laisse les tables vides.
    const QString nom = c.FichierCompet;
    // Le nom vient des réglages ou de la première ligne d'un fichier global :
    // il désigne un fichier du dossier du programme, jamais un autre chemin.
    if (nom.isEmpty() || QFileInfo(nom).fileName() != nom || nom == QStringLiteral("..")) {
        ViderReferentiel(c);
        c.FichierCompet.clear();
        c.ExtFichier.clear();
        if (nom.isEmpty())
            return CompteRendu::echec(QString());
        return CompteRendu::echec(
            QStringLiteral("Le nom de référentiel « %1 » n'est pas un simple nom de fichier : "
                           "il n'a pas été lu.")
                .arg(nom));
    }

    const QString chemin = CheminReferentiel(c, nom);
    if (QFileInfo(chemin).isFile() && QFileInfo(chemin).size() > TailleMaxReferentiel)
        return CompteRendu::echec(
            QStringLiteral("Le référentiel « %1 » est trop volumineux pour être un référentiel (%2 Ko) : "
                           "il n'a pas été chargé.")
                .arg(NomAffiche(chemin))
                .arg(QFileInfo(chemin).size() / 1024));
    FichierLu lu;
    if (CompteRendu cr = LireLignes(chemin, lu); !cr) {
        if (cr.introuvable()) {
            ViderReferentiel(c);
            // Le nom est gardé (réglages, fichier global) : remettre le fichier
            // à côté du programme suffit à tout réparer au prochain lancement.
            QStringList dossiers;
            for (const QString &rep : DossiersReferentiels(c))
                dossiers << NomAffiche(rep);
            cr.message = QStringLiteral("Le référentiel « %1 » est introuvable. Il a été cherché dans :\n%2\n"
                                        "Remettez ce fichier dans l'un de ces dossiers puis relancez Tessera : "
                                        "le fichier global et le choix du programme sont conservés.")
                             .arg(nom, dossiers.join(u'\n'));
        }
        return cr;
    }

    const std::vector<QByteArrayView> &lignesBrutes = lu.lignes;
    const Encodage encodage = lu.encodage;
    Referentiel r;
    r.FichierCompet = c.FichierCompet;
    r.TitreProgramme = c.TitreProgramme;
    r.ExtFichier = c.ExtFichier;

    auto refus = [&](const QString &quoi) {
        return CompteRendu::echec(
            QStringLiteral("Le référentiel « %1 » compte %2 ; Tessera n'en accepte pas davantage. "
                           "Il n'a pas été chargé.")
                .arg(nom, quoi));
    };
    QChar sep = u';';
    QString commentairePrecedent;
    int domaines = 0;
    std::vector<DeclarationNiveaux> declarations;
    auto ajouterLigneLivret = [&r](const QString &ligne) {
        r.LigneLivret.ajouter(ligne);
        ++r.NbLignesLivret;
        if (r.FinCol1 == 0)
            ++r.NbLignesCol1;
        else
            ++r.NbLignesCol2;
    };

    const qsizetype nbLignes = static_cast<qsizetype>(lignesBrutes.size());
    for (qsizetype i = 0; i < nbLignes; ++i) {
        const QString ligne = DecoderTexte(SansBlancsFin(lignesBrutes[size_t(i)]), encodage);
        auto ligneSuivante = [&]() -> std::optional<QString> {
            if (i + 1 >= nbLignes)
                return std::nullopt;
            ++i;
            return DecoderTexte(SansBlancsFin(lignesBrutes[size_t(i)]), encodage);
        };
        if (ligne.contains(u'\t'))
            sep = u'\t';
        if (ligne.contains(u';'))
            sep = u';';

        if (EstDeclarationNiveaux(ligne, sep)) {
            QStringList champs = ligne.split(sep);
            champs.removeFirst();
            declarations.push_back({int(i) + 1, champs});
        } else if (ligne.startsWith(u'\'')) {
            continue;
        } else if (ligne == QStringLiteral("[Options]")) {
            if (const auto options = ligneSuivante()) {
                const qsizetype b1 = options->indexOf(u'|');
                const qsizetype b2 = b1 < 0 ? -1 : options->indexOf(u'|', b1 + 1);
                // Sans « | », le titre est vide et le fichier et l'extension ne changent pas.
                r.TitreProgramme = b1 < 0 ? QString() : options->first(b1);
                if (b1 >= 0) {
                    r.FichierCompet = b2 < 0 ? options->sliced(b1 + 1) : options->sliced(b1 + 1, b2 - b1 - 1);
                    r.ExtFichier = b2 < 0 ? options->sliced(b1 + 1) : options->sliced(b2 + 1);
                }
            }
        } else if (ligne == QStringLiteral("[Commentaire]")) {
            if (const auto legende = ligneSuivante())
                ajouterLigneLivret(QStringLiteral("Commentaire") + *legende);
        } else if (ligne == QStringLiteral("[Col2]")) {
            r.LigneLivret.ajouter(QStringLiteral("Col2"));
            ++r.NbLignesLivret;
            r.FinCol1 = r.NbCompet;
        } else if (ligne.isEmpty()) {
            ajouterLigneLivret(QStringLiteral("Saut"));
        } else {
            if (r.NbCompet == MaxCompet)
                return refus(QStringLiteral("plus de %1 compétences").arg(MaxCompet));
            AjouterCompetence(r, ligne, sep, commentairePrecedent);
            if (r.NbCompet == 1 || r.DomaineCompet[r.NbCompet] != r.DomaineCompet[r.NbCompet - 1])
                ++domaines;
            if (domaines > MaxDomaines)
                return refus(QStringLiteral("plus de %1 domaines").arg(MaxDomaines));
            ajouterLigneLivret(r.TexteCompet[r.NbCompet]);
        }
        // On s'arrête dès qu'une borne est dépassée, sans lire la suite.
        if (r.NbLignesLivret > MaxLignesLivret)
            return refus(QStringLiteral("plus de %1 lignes de livret").arg(MaxLignesLivret));
    }
    if (r.FinCol1 == 0)
        r.FinCol1 = r.NbCompet;
    const QStringList ignorees = ResoudreNiveaux(r, declarations);

    static_cast<Referentiel &>(c) = std::move(r);
    if (ignorees.isEmpty())
        return {};
    constexpr qsizetype Montrees = 8;
    QStringList message{
        QStringLiteral("Dans le référentiel « %1 », des déclarations de niveaux ne se tiennent pas ; elles sont "
                       "ignorées (ces niveaux ne s'entraînent pas) :")
            .arg(nom)};
    message << ignorees.first(std::min(Montrees, ignorees.size()));
    if (ignorees.size() > Montrees)
        message << QStringLiteral("- et %1 autre(s).").arg(ignorees.size() - Montrees);
    return CompteRendu::partiel(message.join(u'\n'));
}

namespace {

// Ce que le bloc [Options] d'un fichier dit de lui : son titre et l'extension
// de ses fichiers (comme les lit ChargerReferentiel). Titre vide sans
// [Options] : ce n'est alors pas un référentiel qu'on propose (une liste
// d'élèves se lit aussi comme des compétences).
std::pair<QString, QString> OptionsDeclarees(const QString &chemin)
{
    if (QFileInfo(chemin).size() > TailleMaxReferentiel)
        return {};
    FichierLu lu;
    if (!LireLignes(chemin, lu))
        return {};
    for (size_t i = 0; i + 1 < lu.lignes.size(); ++i)
        if (SansBlancsFin(lu.lignes[i]) == "[Options]") {
            const QString options = DecoderTexte(SansBlancsFin(lu.lignes[i + 1]), lu.encodage);
            const qsizetype b1 = options.indexOf(u'|');
            if (b1 < 0)
                return {};
            const qsizetype b2 = options.indexOf(u'|', b1 + 1);
            QString extension = options.sliced(b2 < 0 ? b1 + 1 : b2 + 1).trimmed();
            // Une extension qui ne ferait pas un motif de fichier sûr n'est pas proposée.
            if (extension.size() > 8 || std::any_of(extension.cbegin(), extension.cend(),
                                                    [](QChar ch) { return !ch.isLetterOrNumber(); }))
                extension.clear();
            return {options.first(b1).trimmed(), extension};
        }
    return {};
}

// Rang d'un référentiel dans la liste : le B2i, le CRCN, puis les autres.
int RangLivre(const QString &fichier)
{
    if (fichier.compare(FichierB2i, Qt::CaseInsensitive) == 0)
        return 0;
    if (fichier.compare(FichierCRCN, Qt::CaseInsensitive) == 0)
        return 1;
    return 2;
}

} // namespace

QList<ReferentielDisponible> ListerReferentiels(const Programme &p)
{
    QList<ReferentielDisponible> liste;
    QStringList vus;
    for (const QString &dossier : DossiersReferentiels(p)) {
        const QFileInfoList fichiers
            = QDir(dossier).entryInfoList({QStringLiteral("*.txt"), QStringLiteral("*.TXT")}, QDir::Files, QDir::Name);
        for (const QFileInfo &f : fichiers) {
            if (vus.contains(f.fileName()))
                continue;
            vus << f.fileName();
            const auto [titre, extension] = OptionsDeclarees(f.filePath());
            if (!titre.isEmpty())
                liste.append({titre, f.fileName(), f.filePath(), extension});
        }
    }
    std::stable_sort(liste.begin(), liste.end(), [](const ReferentielDisponible &a, const ReferentielDisponible &b) {
        const int ra = RangLivre(a.fichier), rb = RangLivre(b.fichier);
        if (ra != rb)
            return ra < rb;
        return a.titre.localeAwareCompare(b.titre) < 0;
    });
    return liste;
}

bool AdopterReferentiel(Compet &c, const QString &nom, QString &remarque)
{
    remarque.clear();
    if (nom.isEmpty())
        return false;
    // Le même nom, écrit autrement sous Windows, désigne le même fichier.
    const bool memeNom = nom.compare(c.FichierCompet, Qt::CaseInsensitive) == 0;
    if (memeNom && !c.NumCompet.estVide())
        return false;
    Compet essai;
    static_cast<Programme &>(essai) = c;
    essai.FichierCompet = nom;
    // Ce que le bloc [Options] du référentiel ne dirait pas.
    essai.ExtFichier = ExtensionB2i;
    essai.TitreProgramme = nom.compare(FichierB2i, Qt::CaseInsensitive) == 0 ? TitreB2i : nom;
    const CompteRendu cr = ChargerReferentiel(essai);
    if (!cr) {
        // Le référentiel en place, déjà annoncé s'il manque, n'a rien à ajouter.
        if (!memeNom)
            remarque = QStringLiteral("Ce fichier a été fait avec le référentiel « %1 », qui n'a pas pu être lu : "
                                      "les compétences montrées sont celles du référentiel en cours, et ses "
                                      "résultats sont gardés tels quels.\n%2")
                           .arg(nom, cr.message)
                           .trimmed();
        return false;
    }
    static_cast<Referentiel &>(c) = std::move(static_cast<Referentiel &>(essai));
    ConstruireDomaines(c);
    remarque = cr.message;
    return true;
}

QStringList ConstruireDomaines(Compet &c)
{
    c.Domaines.vider();
    c.Domaines.ajouter(Domaine{});
    c.Domaines[1].Numero = 1;
    int courant = 1;
    for (int j = 1; j <= c.NbCompet && j <= c.TexteCompet.taille(); ++j) {
        if (j > 1 && c.DomaineCompet[j] != c.DomaineCompet[j - 1]) {
            if (courant == MaxDomaines)
                break;
            c.Domaines.ajouter(Domaine{});
            ++courant;
        }
        Domaine &d = c.Domaines[courant];
        d.Nom = c.DomaineCompet[j];
        d.Numero = courant;
        d.Comment = c.CommentCompet[j];
        d.Compet.ajouter(c.TexteCompet[j]);
        d.IndexCompet.ajouter(j);
        ++d.NbCompet;
    }
    c.NbDomaines = courant;

    QStringList noms;
    noms.reserve(c.NbDomaines);
    for (const Domaine &d : c.Domaines)
        noms.append(d.Nom);
    return noms;
}
