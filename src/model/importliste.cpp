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
    if (v.startsWith('"'))
        v = v.sliced(1);
    if (v.endsWith('"'))
        v.chop(1);
    return DecoderTexte(SansBlancs(v), encodage);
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

    char sep = 0;
    Tableau1<Eleve> eleves;
    int ignorees = 0;
    int premiereIgnoree = 0;
    QString textePremiereIgnoree;
    for (size_t k = 0; k < lignes.size(); ++k) {
        const QByteArrayView ligne = SansBlancs(lignes[k]);
        if (ligne.isEmpty())
            continue;
        if (sep == 0)
            sep = ligne.contains(';') ? ';' : (ligne.contains('\t') ? '\t' : ';');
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
        if (eleves.taille() == MaxEleves)
            return CompteRendu::echec(
                QStringLiteral("La liste « %1 » compte plus de %2 élèves, la limite de Tessera : "
                               "elle n'a pas été importée.")
                    .arg(NomAffiche(chemin))
                    .arg(MaxEleves));
        eleves.ajouter(NouvelEleve(Champ(ligne.first(p1), encodage),
                                   Champ(ligne.sliced(p1 + 1, p2 - p1 - 1), encodage),
                                   Champ(ligne.sliced(p2 + 1, p3 - p2 - 1), encodage),
                                   Champ(ligne.sliced(p3 + 1), encodage)));
    }

    RemplacerEleves(c, std::move(eleves));

    CompteRendu cr;
    if (ignorees > 0)
        cr.message = QStringLiteral("%1 ligne(s) de « %2 » ignorée(s), faute des quatre champs "
                                    "« Classe ; Nom ; Prénom ; Date de naissance » "
                                    "(la première : ligne %3, « %4 »).")
                         .arg(ignorees)
                         .arg(NomAffiche(chemin))
                         .arg(premiereIgnoree)
                         .arg(textePremiereIgnoree.left(60));
    return cr;
}
