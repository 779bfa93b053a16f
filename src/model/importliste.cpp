#include "importliste.h"

#include "document.h"
#include "encodage.h"
#include "fichiertexte.h"

#include <QFileInfo>

#include <vector>

namespace {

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

} // namespace

CompteRendu ImporterListe(Compet &c, const QString &chemin)
{
    const QString extension = QFileInfo(chemin).suffix().toLower();
    if (extension != QStringLiteral("csv") && extension != QStringLiteral("txt"))
        return CompteRendu::echec(
            QStringLiteral("« %1 » n'est pas une liste d'élèves (fichier .txt ou .csv).")
                .arg(NomAffiche(chemin)));
    if (NomFichierInutilisable(chemin))
        return CompteRendu::echec(QString());

    FichierLu lu;
    if (CompteRendu cr = LireLignes(chemin, lu); !cr)
        return cr;
    const std::vector<QByteArrayView> &lignes = lu.lignes;
    const Encodage encodage = lu.encodage;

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
            return CompteRendu::echec(
                QStringLiteral("La liste « %1 » compte plus de %2 élèves, la limite de Tessera : "
                               "elle n'a pas été importée.")
                    .arg(NomAffiche(chemin))
                    .arg(MaxEleves));
        eleves.ajouter(NouvelEleve(champs[0], champs[1], champs[2], champs[3]));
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
    if (eleves.estVide()) {
        QString message = QStringLiteral("La liste « %1 » ne contient aucun élève : rien n'a été importé. "
                                         "Chaque ligne doit porter « Classe ; Nom ; Prénom ; Date de naissance », "
                                         "séparés par des points-virgules ou des tabulations.")
                              .arg(NomAffiche(chemin));
        if (!remarque.isEmpty())
            message += u'\n' + remarque;
        return CompteRendu::echec(message);
    }

    RemplacerEleves(c, std::move(eleves));
    CompteRendu cr;
    cr.message = remarque;
    return cr;
}
