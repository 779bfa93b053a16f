#include "model/referentiel.h"

#include "model/encodage.h"
#include "model/fichiertexte.h"
#include "model/repertoires.h"

#include <QFileInfo>

#include <optional>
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

    const QString chemin = CheminFichierProgramme(c, nom);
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
            for (const QString &rep : {c.RepProgramme, c.RepInstallation})
                if (!rep.isEmpty() && !dossiers.contains(NomAffiche(rep)))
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

        if (ligne.startsWith(u'\'')) {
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

    static_cast<Referentiel &>(c) = std::move(r);
    return {};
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
