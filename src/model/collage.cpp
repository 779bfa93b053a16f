/*
 * Exchanges student identity lists through the clipboard: copying writes one "Nom;Prénom;Date"
 * line, pasting splits text into identities and writes them over the class's records, appending
 * new ones when there are not enough records. The limit is checked before anything is written, so
 * a refused paste changes nothing. After a paste the totals are recomputed and, when a
 * Modification is given, each replacement and insertion is noted for undo.
 */
#include "model/collage.h"

#include "model/classes.h"
#include "model/document.h"
#include "model/modification.h"

QString LigneCopiee(const Eleve &e)
{
    return e.Nom + u';' + e.Prenom + u';' + e.DateNaissance + QStringLiteral("\r\n");
}

QList<Identite> DecouperCollage(const QString &texte)
{
    QList<Identite> lignes;
    qsizetype debut = 0;
    for (qsizetype k = 0; k < texte.size(); ++k) {
        const QChar ch = texte[k];
        if (ch != u'\r' && ch != u'\n')
            continue;
        // A line is taken only when a line break ends it, so text after the last break is dropped.
        // Two breaks in a row give an empty identity.
        const QString ligne = texte.mid(debut, k - debut);
        // CR LF counts as one break; a lone CR or LF each ends a line.
        if (ch == u'\r' && k + 1 < texte.size() && texte[k + 1] == u'\n')
            ++k;
        debut = k + 1;
        const QChar sep = ligne.contains(u'\t') ? u'\t' : u';';
        const qsizetype p1 = ligne.indexOf(sep);
        const qsizetype p2 = p1 < 0 ? -1 : ligne.indexOf(sep, p1 + 1);
        Identite id;
        // "DUPONT;Jean;01/02/2010" gives p1=6 and p2=11: nom "DUPONT", prenom "Jean", date
        // "01/02/2010". Any further separators stay in the date.
        id.nom = p1 < 0 ? ligne : ligne.first(p1);
        if (p1 >= 0)
            id.prenom = p2 < 0 ? ligne.sliced(p1 + 1) : ligne.sliced(p1 + 1, p2 - p1 - 1);
        if (p2 >= 0)
            id.dateNaissance = ligne.sliced(p2 + 1);
        lignes.append(id);
    }
    return lignes;
}

CompteRendu Coller(Compet &c, const QString &classe, int premiere, const QList<Identite> &lignes, int *ecrites,
                   Modification *m)
{
    if (ecrites)
        *ecrites = 0;
    // Les fiches de la classe, à partir de celle où l'on colle.
    QList<int> cibles;
    // Targets start at record `premiere` and include only records of this class. If `premiere` is
    // beyond the last record, every line is appended.
    bool atteinte = false;
    for (int i = 1; i <= c.NbEleves; ++i) {
        atteinte = atteinte || i == premiere;
        if (atteinte && c.Eleves[i].Classe == classe)
            cibles.append(i);
    }
    // The limit is checked before any record is touched.
    const qsizetype ajouts = qMax(qsizetype(0), lignes.size() - cibles.size());
    if (c.NbEleves + ajouts > MaxEleves)
        return CompteRendu::echec(MessageLimiteEleves());
    for (qsizetype k = 0; k < lignes.size(); ++k) {
        const Identite &id = lignes[k];
        // Each line becomes a new record with no results, so a replaced record loses its ticks and
        // validations.
        Eleve e = NouvelEleve(NettoyerSaisie(classe), NettoyerSaisie(id.nom), NettoyerSaisie(id.prenom),
                              NettoyerSaisie(id.dateNaissance));
        if (k < cibles.size()) {
            // Un autre élève prend la fiche : rien de l'ancien ne reste.
            if (m)
                m->noterRemplacement(cibles[k], c.Eleves[cibles[k]], e);
            c.Eleves[cibles[k]] = std::move(e);
        } else {
            c.Eleves.ajouter(std::move(e));
            if (m)
                m->noterInsertion(c.Eleves.taille(), c.Eleves[c.Eleves.taille()]);
        }
    }
    c.NbEleves = c.Eleves.taille();
    // The totals are recomputed once, after all records are written.
    CalculerBilans(c);
    if (ecrites)
        *ecrites = int(lignes.size());
    return {};
}
