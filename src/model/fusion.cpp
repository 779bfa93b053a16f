#include "model/fusion.h"

#include "model/cheminseleve.h"
#include "model/document.h"
#include "model/fichierglobal.h"
#include "model/dates.h"
#include "model/fichiertexte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdio>
#include <optional>

#include <sys/stat.h>

namespace {

// Au-delà, le rapport résume : une boîte de message doit tenir à l'écran.
constexpr qsizetype LignesMontrees = 15;

QString Cle(const QString &chemin)
{
    return QDir::cleanPath(QFileInfo(chemin).absoluteFilePath());
}

// Les messages du lecteur parlent d'ouvrir un fichier ; ici on le fusionne.
QString MessageDeFusion(QString message)
{
    message.replace(QStringLiteral("il n'a pas été ouvert"), QStringLiteral("il n'a pas été fusionné"));
    return message;
}

void AjouterListe(QStringList &lignes, const QStringList &elements)
{
    for (qsizetype k = 0; k < elements.size() && k < LignesMontrees; ++k)
        lignes << QStringLiteral("- ") + elements[k];
    if (elements.size() > LignesMontrees)
        lignes << QStringLiteral("- et %1 autre(s).").arg(elements.size() - LignesMontrees);
}

QString Resume(const RapportFusion &r)
{
    QStringList lignes;
    lignes << (r.fusionnes.isEmpty() ? QStringLiteral("Aucun fichier n'a été fusionné.")
                                     : QStringLiteral("%1 fichier(s) fusionné(s) : %2 élève(s) mis à jour, %3 "
                                                      "ajouté(s), %4 laissé(s) de côté.")
                                           .arg(r.fusionnes.size())
                                           .arg(r.misAJour)
                                           .arg(r.ajoutes)
                                           .arg(r.laissesDeCote.size()));
    if (!r.laissesDeCote.isEmpty()) {
        lignes << QString()
               << QStringLiteral("Laissés de côté, parce que leur élève n'est pas dans le document (ils restent en "
                                 ".bak) :");
        AjouterListe(lignes, r.laissesDeCote);
    }
    if (!r.nonFusionnes.isEmpty()) {
        lignes << QString() << QStringLiteral("%1 fichier(s) non fusionné(s) :").arg(r.nonFusionnes.size());
        QStringList raisons;
        for (const FichierNonFusionne &f : r.nonFusionnes)
            raisons << f.raison;
        AjouterListe(lignes, raisons);
    }
    if (!r.avertissements.isEmpty()) {
        lignes << QString() << QStringLiteral("Remarques :");
        AjouterListe(lignes, r.avertissements);
    }
    return lignes.join(u'\n');
}

} // namespace

namespace {

// Un fichier ordinaire (au bout des liens) désigné par son disque et son
// numéro : deux chemins vers le même fichier, par un lien ou un autre
// chemin, se reconnaissent d'un seul appel au système par fichier.
std::optional<std::pair<dev_t, ino_t>> FichierSurDisque(const QString &chemin)
{
    struct stat etat;
    if (::stat(QFile::encodeName(chemin).constData(), &etat) != 0 || !S_ISREG(etat.st_mode))
        return std::nullopt;
    return std::pair{etat.st_dev, etat.st_ino};
}

// Les élèves du document par identité (nom, prénom, date de naissance) : mille
// fichiers trouvent chacun leur élève sans parcourir tout le document. Deux
// fiches de même identité : la première, comme le ferait un parcours.
class IndexEleves
{
public:
    explicit IndexEleves(const Document &d)
    {
        index_.reserve(d.NbEleves);
        for (int i = 1; i <= d.NbEleves; ++i)
            ajouter(d.Eleves[i], i);
    }
    int trouver(const Eleve &e) const { return index_.value(Cle(e), 0); }
    void ajouter(const Eleve &e, int i)
    {
        const QString cle = Cle(e);
        if (!index_.contains(cle))
            index_.insert(cle, i);
    }

private:
    static QString Cle(const Eleve &e)
    {
        return e.Nom + QChar(0x1F) + e.Prenom + QChar(0x1F) + e.DateNaissance;
    }
    QHash<QString, int> index_;
};

// La fusion d'une lecture réussie : `nom` est le nom du fichier, pour les messages.
CompteRendu FusionnerLecture(Compet &c, IndexEleves &index, LectureGlobale lecture, const QString &nom,
                             const OptionsFusion &options, SortFusion *sort)
{
    Document &lu = lecture.document;
    const int nbLus = lu.NbEleves;
    Eleve e = std::move(lu.Eleves[lu.NbEleves]);
    int i = index.trouver(e);
    if (i == 0 && options.seulementPresents) {
        if (sort)
            *sort = SortFusion::LaisseDeCote;
        return {};
    }
    if (i == 0 && c.Eleves.taille() >= MaxEleves)
        return CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » n'a pas été fusionné : son élève, %2, n'est pas dans le document, "
                           "qui compte déjà %3 élèves, la limite de Tessera.")
                .arg(nom, e.NomComplet())
                .arg(MaxEleves));

    // Les validations (« Maît. ») sont au professeur : celles du document
    // restent, un fichier-élève ne les change jamais. Seul un fichier d'une
    // autre année scolaire (la rentrée : les fichiers éclatés de l'an dernier)
    // apporte les siennes, en plus de celles du document.
    const auto anneeFichier = LireAnneeScolaire(lu.AnneeScolaire);
    const auto anneeDocument = LireAnneeScolaire(c.AnneeScolaire);
    const bool autreAnnee = anneeFichier && anneeDocument && anneeFichier->debut != anneeDocument->debut;
    const bool present = i > 0;
    if (present) {
        Eleve &x = c.Eleves[i];
        // Les coches de l'élève et leurs dates viennent de son fichier ; la
        // classe, l'identité et les validations restent celles du document.
        x.Acquis = std::move(e.Acquis);
        x.DateAcquis = std::move(e.DateAcquis);
        if (autreAnnee)
            for (int j = 1; j <= MaxCompet; ++j)
                if (e.Maitrise.estOui(j) && !x.Maitrise.estOui(j))
                    x.Maitrise.poser(j, Oui);
    } else {
        if (!autreAnnee)
            e.Maitrise = Resultats(MaxCompet);
        c.Eleves.ajouter(std::move(e));
        c.NbEleves = c.Eleves.taille();
        i = c.NbEleves;
        index.ajouter(c.Eleves[i], i);
    }
    if (sort)
        *sort = present ? SortFusion::MisAJour : SortFusion::Ajoute;

    // L'en-tête et les signatures restent ceux du document : à la rentrée, les
    // fichiers de l'an dernier fusionnés dans la nouvelle année ne doivent pas
    // y remettre l'ancienne année scolaire ni les anciennes signatures.
    // Les compétences gagnées sont vides chez les autres élèves : seuls les
    // compteurs de l'élève fusionné sont à refaire.
    c.NbCompet = qMin(qMax(c.NbCompet, lecture.nbCompet), MaxCompet);
    CalculerBilan(c, i);
    c.ClasseSession = c.Eleves[i].Classe;
    c.NomSession = c.Eleves[i].NomComplet();

    QStringList remarques;
    if (!lecture.compteRendu.message.isEmpty())
        remarques << MessageDeFusion(lecture.compteRendu.message);
    if (nbLus > 1)
        remarques << QStringLiteral("Le fichier « %1 » contient %2 élèves, ce n'est pas un fichier-élève : seul le "
                                    "dernier, %3, a été fusionné.")
                         .arg(nom)
                         .arg(nbLus)
                         .arg(c.Eleves[i].NomComplet());
    return CompteRendu::partiel(remarques.join(u'\n'));
}

// La lecture d'un fichier-élève, refusée avec un message qui parle de fusion ;
// les messages nomment le fichier `nom` même quand on lit sa copie.
LectureGlobale LireFichierEleve(const QString &chemin, const QString &nom)
{
    LectureGlobale lecture = LireFichierGlobal(chemin);
    if (!lecture.compteRendu.message.isEmpty())
        lecture.compteRendu.message.replace(NomAffiche(chemin), nom);
    if (!lecture.compteRendu)
        lecture.compteRendu = CompteRendu::echec(
            lecture.compteRendu.message.isEmpty()
                ? QStringLiteral("Le fichier « %1 » n'a pas pu être lu : il n'a pas été fusionné.").arg(nom)
                : MessageDeFusion(lecture.compteRendu.message));
    return lecture;
}

} // namespace

CompteRendu FusionnerFichierEleve(Compet &c, const QString &chemin, const OptionsFusion &options, SortFusion *sort)
{
    const QString nom = NomAffiche(chemin);
    if (NomFichierInutilisable(chemin))
        return CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » n'a pas été fusionné : son nom commence par un point.").arg(nom));
    // Lu à part : un fichier refusé ne laisse rien dans le document.
    LectureGlobale lecture = LireFichierEleve(chemin, nom);
    if (!lecture.compteRendu)
        return lecture.compteRendu;
    IndexEleves index(c);
    return FusionnerLecture(c, index, std::move(lecture), nom, options, sort);
}

bool FichiersDUneAutreAnnee(const Document &d, const QStringList &chemins)
{
    const auto annee = LireAnneeScolaire(d.AnneeScolaire);
    if (!annee)
        return false;
    for (const QString &chemin : chemins) {
        const LectureGlobale lu = LireFichierGlobal(chemin);
        if (!lu.compteRendu)
            continue;
        if (const auto autre = LireAnneeScolaire(lu.document.AnneeScolaire); autre && autre->debut != annee->debut)
            return true;
    }
    return false;
}

CompteRendu CopierEtVerifier(const QString &source, const QString &cible)
{
    const QString nomSource = NomAffiche(source);
    const QString nomCible = NomAffiche(cible);
    QByteArray octets;
    if (CompteRendu lu = LireOctetsBruts(source, octets); !lu)
        return lu;
    // Une copie qui serait un lien écrirait ailleurs : le lien est remplacé par la copie.
    if (QFileInfo(cible).isSymLink() && !QFile::remove(cible))
        return CompteRendu::echec(QStringLiteral("« %1 » est un lien qui n'a pas pu être remplacé.").arg(nomCible));
    if (CompteRendu cr = EcrireFichierTexte(cible, octets); !cr)
        return cr;
    QByteArray relue;
    if (!LireOctetsBruts(cible, relue) || relue != octets)
        return CompteRendu::echec(
            QStringLiteral("La copie « %1 » ne correspond pas à « %2 » une fois relue.").arg(nomCible, nomSource));
    return {};
}

CompteRendu DeplacerEnSauvegarde(const QString &source, const QString &cible)
{
    // Un renommage dans le même dossier : rien n'est réécrit, la sauvegarde
    // porte les octets mêmes du fichier, et une ancienne sauvegarde est
    // remplacée d'un coup (le système le garantit : rien à revérifier). Rien à
    // attendre du disque, même pour mille fichiers.
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(cible).constData()) == 0)
        return {};
    // Renommage refusé (système de fichiers qui ne le permet pas) : copie
    // vérifiée, puis suppression.
    if (CompteRendu copie = CopierEtVerifier(source, cible); !copie)
        return copie;
    if (!QFile::remove(source))
        return CompteRendu::echec(QStringLiteral("Il a été copié dans « %1 », mais il n'a pas pu être supprimé "
                                                 "(dossier protégé en écriture ?).")
                                      .arg(NomAffiche(cible)));
    return {};
}

RapportFusion FusionnerFichiers(Compet &c, const QString &fichierGlobal, const QStringList &chemins,
                                const std::function<void(int fait, int total)> &progression,
                                const OptionsFusion &options)
{
    RapportFusion r;
    if (chemins.isEmpty())
        return r;
    const QFileInfo global(fichierGlobal);
    if (fichierGlobal.isEmpty() || !global.isFile() || NomFichierInutilisable(fichierGlobal)) {
        r.compteRendu = CompteRendu::echec(
            QStringLiteral("Aucun fichier n'a été fusionné : le document doit d'abord être enregistré dans un "
                           "fichier global, qui sera copié avant la fusion."));
        return r;
    }
    const QString sauvegardeGlobale = CheminSauvegarde(fichierGlobal);
    if (CompteRendu cr = CopierEtVerifier(fichierGlobal, sauvegardeGlobale); !cr) {
        r.compteRendu = CompteRendu::echec(
            QStringLiteral("Aucun fichier n'a été fusionné : la copie de sauvegarde du fichier global « %1 » "
                           "dans « %2 » a échoué.\n%3")
                .arg(NomAffiche(fichierGlobal), NomAffiche(sauvegardeGlobale), cr.message));
        return r;
    }

    // Chemins qu'aucune copie de sauvegarde ne doit remplacer.
    QSet<QString> proteges{Cle(fichierGlobal), Cle(sauvegardeGlobale)};
    const auto globalSurDisque = FichierSurDisque(fichierGlobal);
    IndexEleves index(c);
    int fait = 0;
    for (const QString &chemin : chemins) {
        if (progression && fait > 0)
            progression(fait, int(chemins.size()));
        ++fait;
        const QString nom = NomAffiche(chemin);
        const auto surDisque = FichierSurDisque(chemin);
        const QString sauvegarde = CheminSauvegarde(chemin);
        auto refuser = [&](const QString &raison) { r.nonFusionnes.append({chemin, raison}); };
        if (NomFichierInutilisable(chemin)) {
            refuser(QStringLiteral("Le fichier « %1 » n'a pas été fusionné : son nom commence par un point.").arg(nom));
            continue;
        }
        if (!surDisque) {
            refuser(QStringLiteral("Le fichier « %1 » est introuvable : il n'a pas été fusionné.").arg(nom));
            continue;
        }
        if (surDisque == globalSurDisque) {
            refuser(QStringLiteral("« %1 » est le fichier global ouvert : il n'est pas fusionné dans lui-même.")
                        .arg(nom));
            continue;
        }
        const QString cleSauvegarde = Cle(sauvegarde);
        if (cleSauvegarde == Cle(chemin)) {
            refuser(QStringLiteral("Le fichier « %1 » n'a pas été fusionné : sa copie de sauvegarde porterait "
                                   "son propre nom.")
                        .arg(nom));
            continue;
        }
        if (proteges.contains(cleSauvegarde)) {
            refuser(QStringLiteral("Le fichier « %1 » n'a pas été fusionné : sa copie de sauvegarde « %2 » "
                                   "remplacerait le fichier global, sa sauvegarde ou celle d'un fichier fusionné "
                                   "juste avant.")
                        .arg(nom, NomAffiche(sauvegarde)));
            continue;
        }
        // Le fichier est d'abord mis de côté, puis fusionné depuis sa copie : un
        // enregistrement de l'élève qui arrive entre les deux crée un nouveau
        // fichier, fusionné la fois suivante, au lieu d'être renommé sans avoir été lu.
        if (CompteRendu deplace = DeplacerEnSauvegarde(chemin, sauvegarde); !deplace) {
            refuser(QStringLiteral("Le fichier « %1 » n'a pas été fusionné : il n'a pas pu être mis de côté sous "
                                   "« %2 » (%3). Il reste en place, et sera fusionné la prochaine fois.")
                        .arg(nom, NomAffiche(sauvegarde), deplace.message));
            continue;
        }
        proteges.insert(cleSauvegarde);
        if (options.apresRenommage)
            options.apresRenommage(chemin);
        SortFusion sort = SortFusion::MisAJour;
        LectureGlobale lecture = LireFichierEleve(sauvegarde, nom);
        const CompteRendu fusion = lecture.compteRendu
            ? FusionnerLecture(c, index, std::move(lecture), nom, options, &sort)
            : lecture.compteRendu;
        if (!fusion) {
            // Le fichier reprend sa place, sauf si l'élève en a enregistré un autre depuis.
            const bool remis = !QFileInfo::exists(chemin) && QFile::rename(sauvegarde, chemin);
            refuser(remis ? fusion.message
                          : fusion.message + QStringLiteral(" Il est gardé sous « %1 ».").arg(NomAffiche(sauvegarde)));
            continue;
        }
        r.fusionnes.append(chemin);
        switch (sort) {
        case SortFusion::MisAJour: ++r.misAJour; break;
        case SortFusion::Ajoute: ++r.ajoutes; break;
        case SortFusion::LaisseDeCote: r.laissesDeCote.append(nom); break;
        }
        if (!fusion.message.isEmpty())
            r.avertissements.append(fusion.message);
    }
    if (progression)
        progression(fait, int(chemins.size()));
    r.compteRendu.message = Resume(r);
    if (!r.nonFusionnes.isEmpty())
        r.compteRendu.issue = CompteRendu::Issue::Partiel;
    return r;
}
