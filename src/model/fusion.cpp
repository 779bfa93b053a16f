#include "model/fusion.h"

#include "model/cheminseleve.h"
#include "model/document.h"
#include "model/fichierglobal.h"
#include "model/fichiertexte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <filesystem>
#include <system_error>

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
                                     : QStringLiteral("%1 fichier(s) fusionné(s).").arg(r.fusionnes.size()));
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

CompteRendu FusionnerFichierEleve(Compet &c, const QString &chemin)
{
    const QString nom = NomAffiche(chemin);
    if (NomFichierInutilisable(chemin))
        return CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » n'a pas été fusionné : son nom commence par un point.").arg(nom));

    // Lu à part : un fichier refusé ne laisse rien dans le document.
    Compet lu;
    const CompteRendu lecture = ChargerFichierGlobal(lu, chemin);
    if (!lecture)
        return CompteRendu::echec(
            lecture.message.isEmpty()
                ? QStringLiteral("Le fichier « %1 » n'a pas pu être lu : il n'a pas été fusionné.").arg(nom)
                : MessageDeFusion(lecture.message));

    Eleve e = std::move(lu.Eleves[lu.NbEleves]);
    int i = 0;
    for (int k = 1; k <= c.NbEleves; ++k) {
        const Eleve &x = c.Eleves[k];
        if (x.Prenom == e.Prenom && x.Nom == e.Nom && x.DateNaissance == e.DateNaissance) {
            i = k;
            break;
        }
    }
    if (i == 0 && c.Eleves.taille() >= MaxEleves)
        return CompteRendu::echec(
            QStringLiteral("Le fichier « %1 » n'a pas été fusionné : son élève, %2, n'est pas dans le document, "
                           "qui compte déjà %3 élèves, la limite de Tessera.")
                .arg(nom, e.NomComplet())
                .arg(MaxEleves));

    if (i > 0) {
        // Le professeur a pu changer l'élève de classe depuis : sa classe l'emporte.
        e.Classe = c.Eleves[i].Classe;
        c.Eleves[i] = std::move(e);
    } else {
        c.Eleves.ajouter(std::move(e));
        c.NbEleves = c.Eleves.taille();
        i = c.NbEleves;
    }

    // L'en-tête et les signatures restent ceux du document : à la rentrée, les
    // fichiers de l'an dernier fusionnés dans la nouvelle année ne doivent pas
    // y remettre l'ancienne année scolaire ni les anciennes signatures.
    // Les compétences gagnées sont vides chez les autres élèves : seuls les
    // compteurs de l'élève fusionné, faits à la lecture sans référentiel, sont à refaire.
    c.NbCompet = qMin(qMax(c.NbCompet, lu.NbCompet), MaxCompet);
    CalculerBilan(c, i);
    c.ClasseSession = c.Eleves[i].Classe;
    c.NomSession = c.Eleves[i].NomComplet();

    CompteRendu cr;
    QStringList remarques;
    if (!lecture.message.isEmpty())
        remarques << lecture.message;
    if (lu.NbEleves > 1)
        remarques << QStringLiteral("Le fichier « %1 » contient %2 élèves, ce n'est pas un fichier-élève : seul le "
                                    "dernier, %3, a été fusionné.")
                         .arg(nom)
                         .arg(lu.NbEleves)
                         .arg(c.Eleves[i].NomComplet());
    cr.message = remarques.join(u'\n');
    return cr;
}

CompteRendu CopierEtVerifier(const QString &source, const QString &cible)
{
    const QString nomSource = NomAffiche(source);
    const QString nomCible = NomAffiche(cible);
    QFile entree(source);
    if (!entree.open(QIODevice::ReadOnly))
        return CompteRendu::echec(QStringLiteral("« %1 » ne peut pas être lu.").arg(nomSource));
    const QByteArray octets = entree.readAll();
    if (entree.error() != QFileDevice::NoError)
        return CompteRendu::echec(QStringLiteral("Erreur de lecture de « %1 ».").arg(nomSource));
    entree.close();
    if (CompteRendu cr = EcrireFichierTexte(cible, octets); !cr)
        return cr;
    QFile relue(cible);
    if (relue.size() != octets.size() || !relue.open(QIODevice::ReadOnly) || relue.readAll() != octets)
        return CompteRendu::echec(
            QStringLiteral("La copie « %1 » ne correspond pas à « %2 » une fois relue.").arg(nomCible, nomSource));
    return {};
}

CompteRendu DeplacerEnSauvegarde(const QString &source, const QString &cible)
{
    const QFileInfo avant(source);
    const qint64 taille = avant.size();
    // Un renommage dans le même dossier : rien n'est réécrit, la sauvegarde
    // porte les octets mêmes du fichier, et une ancienne sauvegarde est
    // remplacée d'un coup. Rien à attendre du disque, même pour mille fichiers.
    std::error_code erreur;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(source).toStdString()),
                            std::filesystem::path(QFile::encodeName(cible).toStdString()), erreur);
    if (!erreur) {
        const QFileInfo apres(cible);
        if (!QFileInfo::exists(source) && apres.isFile() && apres.size() == taille)
            return {};
        return CompteRendu::echec(
            QStringLiteral("« %1 » ne correspond pas à « %2 » une fois renommé.").arg(NomAffiche(cible), NomAffiche(source)));
    }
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
                                const std::function<void(int fait, int total)> &progression)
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
    const QString globalCanonique = global.canonicalFilePath();
    int fait = 0;
    for (const QString &chemin : chemins) {
        if (progression && fait > 0)
            progression(fait, int(chemins.size()));
        ++fait;
        const QString nom = NomAffiche(chemin);
        const QFileInfo info(chemin);
        const QString sauvegarde = CheminSauvegarde(chemin);
        auto refuser = [&](const QString &raison) { r.nonFusionnes.append({chemin, raison}); };
        if (info.isFile()) {
            if (info.canonicalFilePath() == globalCanonique) {
                refuser(QStringLiteral("« %1 » est le fichier global ouvert : il n'est pas fusionné dans lui-même.")
                            .arg(nom));
                continue;
            }
            if (Cle(sauvegarde) == Cle(chemin)) {
                refuser(QStringLiteral("Le fichier « %1 » n'a pas été fusionné : sa copie de sauvegarde porterait "
                                       "son propre nom.")
                            .arg(nom));
                continue;
            }
            if (proteges.contains(Cle(sauvegarde))) {
                refuser(QStringLiteral("Le fichier « %1 » n'a pas été fusionné : sa copie de sauvegarde « %2 » "
                                       "remplacerait le fichier global, sa sauvegarde ou celle d'un fichier fusionné "
                                       "juste avant.")
                            .arg(nom, NomAffiche(sauvegarde)));
                continue;
            }
        }
        const CompteRendu fusion = FusionnerFichierEleve(c, chemin);
        if (!fusion) {
            refuser(fusion.message);
            continue;
        }
        r.fusionnes.append(chemin);
        if (!fusion.message.isEmpty())
            r.avertissements.append(fusion.message);
        if (CompteRendu deplace = DeplacerEnSauvegarde(chemin, sauvegarde); !deplace) {
            r.avertissements.append(QStringLiteral("Le fichier « %1 » a été fusionné, mais sa copie de sauvegarde "
                                                   "« %2 » a échoué : il reste en place. %3")
                                        .arg(nom, NomAffiche(sauvegarde), deplace.message));
            continue;
        }
        proteges.insert(Cle(sauvegarde));
    }
    if (progression)
        progression(fait, int(chemins.size()));
    r.compteRendu.message = Resume(r);
    return r;
}
