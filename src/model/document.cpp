/*
 * Builds pupils and applies imports to a document, keeps each pupil's tallies of "Oui" answers for
 * numbered competences, and cleans text that becomes file fields. The tally functions share one
 * pattern: Numerotees flags the counted competences once, and Bilan recounts one pupil against
 * those flags. CompleterBilansLus and AjusterBilan instead correct existing counters, so they must
 * use the same filter as Bilan to stay equal to a full recount. TranslitererImportation bounds and
 * converts an import's fields, then appends what changed to its report.
 */
#include "model/document.h"

#include "model/encodage.h"
#include "model/referentiel.h"

#include <QSet>

#include <vector>

Eleve NouvelEleve(const QString &classe, const QString &nom, const QString &prenom,
                  const QString &dateNaissance)
{
    Eleve e;
    e.Classe = classe;
    e.Nom = nom;
    e.Prenom = prenom;
    e.DateNaissance = dateNaissance;
    return e;
}

void AppliquerImportation(Compet &c, Importation importation)
{
    // Callers must pass only a successful import; Q_ASSERT checks this in debug builds only.
    Q_ASSERT(importation.compteRendu.reussi());
    // An empty code or school year keeps the document's current value.
    if (!importation.code.isEmpty())
        c.Code = importation.code;
    if (!importation.anneeScolaire.isEmpty())
        c.AnneeScolaire = importation.anneeScolaire;
    RemplacerEleves(c, std::move(importation.eleves));
}

CompteRendu ImporterSiReussie(Compet &c, Importation importation)
{
    CompteRendu cr = importation.compteRendu;
    // A failed import leaves the document untouched and only its report is returned.
    if (cr)
        AppliquerImportation(c, std::move(importation));
    return cr;
}

void RemplacerEleves(Document &d, Tableau1<Eleve> eleves)
{
    d.Eleves = std::move(eleves);
    d.NbEleves = d.Eleves.taille();
}

void InitCompetences(Compet &c)
{
    // Clamped to MaxCompet so j never goes past the pupils' competence slots, even if NbCompet is
    // larger.
    const int n = qMin(c.NbCompet, MaxCompet);
    for (Eleve &e : c.Eleves) {
        for (int j = 1; j <= n; ++j) {
            e.Acquis.vider(j);
            e.Maitrise.vider(j);
        }
        e.NbAcquis = 0;
        e.NbMaitrise = 0;
    }
}

void CreerDocumentDemo(Compet &c)
{
    Tableau1<Eleve> eleves;
    // (n - 1) / 3 + 1 gives class 1 for n = 1..3, 2 for 4..6 and 3 for 7..9.
    for (int n = 1; n <= 9; ++n)
        eleves.ajouter(NouvelEleve(QStringLiteral("Classe_%1").arg((n - 1) / 3 + 1),
                                   QStringLiteral("Nom_%1").arg(n),
                                   QStringLiteral("Prénom_%1").arg(n),
                                   QStringLiteral("jj/mm/aaaa")));
    RemplacerEleves(c, std::move(eleves));
}

namespace {

// Compétences qui entrent dans les totaux (1..NbCompet), calculées une fois par lot.
std::vector<char> Numerotees(const Compet &c)
{
    const int n = qMin(c.NbCompet, MaxCompet);
    // Size n + 1 so competence j indexes its own slot directly; slot 0 stays unused.
    std::vector<char> numerotees(size_t(n) + 1, 0);
    for (int j = 1; j <= n; ++j)
        numerotees[size_t(j)] = EstNumerotee(c, j);
    return numerotees;
}

// Les taux d'après les compteurs de l'élève (sans compétence numérotée, ils
// restent ce qu'ils étaient).
void CalculerTaux(const Compet &c, Eleve &e)
{
    // Guards the division: with no numbered competence the old rates are left as they were.
    if (c.NbCompetNum > 0) {
        e.TauxAcquis = float(e.NbAcquis) / float(c.NbCompetNum);
        e.TauxMaitrise = float(e.NbMaitrise) / float(c.NbCompetNum);
    }
}

void Bilan(Compet &c, int i, const std::vector<char> &numerotees)
{
    Eleve &e = c.Eleves[i];
    int acquis = 0;
    int maitrise = 0;
    for (size_t j = 1; j < numerotees.size(); ++j) {
        if (!numerotees[j])
            continue;
        // Each test adds 0 or 1.
        acquis += e.Acquis.estOui(int(j));
        maitrise += e.Maitrise.estOui(int(j));
    }
    e.NbAcquis = acquis;
    e.NbMaitrise = maitrise;
    CalculerTaux(c, e);
}

} // namespace

void CalculerBilan(Compet &c, int i)
{
    // Builds the flag table for a single pupil; the batch overloads below build it once for all
    // pupils.
    Bilan(c, i, Numerotees(c));
}

void CalculerBilans(Compet &c)
{
    const std::vector<char> numerotees = Numerotees(c);
    // Pupils are visited from 1 to NbEleves.
    for (int i = 1; i <= c.NbEleves; ++i)
        Bilan(c, i, numerotees);
}

void CalculerBilans(Compet &c, const QList<int> &eleves)
{
    const std::vector<char> numerotees = Numerotees(c);
    for (int i : eleves)
        Bilan(c, i, numerotees);
}

void CompleterBilansLus(Compet &c, int nbLus)
{
    const std::vector<char> numerotees = Numerotees(c);
    std::vector<int> horsComptes;
    // A competence read beyond NbCompet has no flag and counts as outside the totals.
    for (int j = 1; j <= qMin(nbLus, MaxCompet); ++j)
        if (size_t(j) >= numerotees.size() || !numerotees[size_t(j)])
            horsComptes.push_back(j);
    // Beaucoup de compétences hors des comptes (un fichier d'un autre
    // référentiel) : recompter coûte moins que retirer.
    if (horsComptes.size() * 4 > size_t(qMax(nbLus, 1))) {
        // More than a quarter outside the totals triggers a full recount: with nbLus = 200, 60
        // outside gives 240 > 200, a recount, while 40 gives 160, a subtraction.
        CalculerBilans(c);
        return;
    }
    // The read counters include every "Oui"; only the uncounted ones are taken off.
    for (Eleve &e : c.Eleves) {
        for (int j : horsComptes) {
            e.NbAcquis -= e.Acquis.estOui(j);
            e.NbMaitrise -= e.Maitrise.estOui(j);
        }
        CalculerTaux(c, e);
    }
}

void AjusterBilan(Compet &c, int i, int j, bool maitrise, bool avant, bool apres)
{
    // Same filter as Bilan, so adjusted counters match a full recount; no change, an out-of-range
    // j or an unnumbered competence leaves them alone.
    if (avant == apres || j < 1 || j > qMin(c.NbCompet, MaxCompet) || !EstNumerotee(c, j))
        return;
    Eleve &e = c.Eleves[i];
    (maitrise ? e.NbMaitrise : e.NbAcquis) += apres ? 1 : -1;
    CalculerTaux(c, e);
}

QStringList ListeClasses(const Document &d)
{
    QStringList classes;
    // The set answers membership; the list keeps first-appearance order.
    QSet<QString> vues;
    for (const Eleve &e : d.Eleves) {
        if (!vues.contains(e.Classe)) {
            vues.insert(e.Classe);
            classes.append(e.Classe);
        }
    }
    return classes;
}

int NbElevesDeClasse(const Document &d, const QString &classe)
{
    int n = 0;
    for (const Eleve &e : d.Eleves)
        if (e.Classe == classe)
            ++n;
    return n;
}

QString NettoyerSaisie(const QString &texte)
{
    // Les fichiers sont en Windows-1252 : « NGUYỄN » s'y écrit « NGUYEN »,
    // plutôt que « NGUY?N ».
    // Coupé avant (un texte démesuré ne se translittère pas en entier) et
    // après : « ℡ » devient « TEL », la forme proche peut être plus longue.
    QString ramene = VersWindows1252(texte.left(MaxLongueurValeur));
    BornerValeur(ramene);
    // NettoyerChamp swaps characters one for one, so the bound set just before still holds.
    return NettoyerChamp(ramene);
}

bool BornerValeur(QString &valeur)
{
    if (valeur.size() <= MaxLongueurValeur)
        return false;
    // Sans couper une paire de substitution en deux.
    qsizetype n = MaxLongueurValeur;
    // Dropping a trailing high surrogate keeps the pair whole, so the result can be one character
    // shorter than the maximum.
    if (valeur[n - 1].isHighSurrogate())
        --n;
    valeur.truncate(n);
    return true;
}

void TranslitererImportation(Importation &importation)
{
    if (!importation.compteRendu)
        return;
    QStringList changes, coupes;
    for (Eleve &e : importation.eleves) {
        bool coupe = false;
        // BornerValeur is written first so every field is bounded even once an earlier one was
        // cut.
        for (QString *champ : {&e.Classe, &e.Nom, &e.Prenom, &e.DateNaissance})
            coupe = BornerValeur(*champ) || coupe;
        // Names are clipped to 80 characters for the report.
        if (coupe)
            coupes << e.NomComplet().left(80);
        // Taken after bounding, so the change message reflects transliteration only.
        const QString avant = e.NomComplet();
        bool change = false;
        for (QString *champ : {&e.Classe, &e.Nom, &e.Prenom, &e.DateNaissance}) {
            QString ramene = VersWindows1252(*champ);
            // La forme proche peut être plus longue (« ℡ » devient « TEL »).
            if (BornerValeur(ramene) && !coupe) {
                coupe = true;
                coupes << e.NomComplet().left(80);
            }
            if (ramene != *champ) {
                *champ = ramene;
                change = true;
            }
        }
        if (change)
            changes << QStringLiteral("%1 devient %2").arg(avant, e.NomComplet());
    }
    // The code is bounded before and after conversion like the fields, but its changes are not
    // reported.
    BornerValeur(importation.code);
    importation.code = VersWindows1252(importation.code);
    BornerValeur(importation.code);
    if (changes.isEmpty() && coupes.isEmpty())
        return;
    // At most ten names per list: 13 pupils give ten lines plus "et 3 autre(s)".
    constexpr qsizetype Montres = 10;
    QStringList lignes;
    auto enumerer = [&lignes](const QString &titre, const QStringList &eleves) {
        if (eleves.isEmpty())
            return;
        lignes << titre;
        for (qsizetype k = 0; k < eleves.size() && k < Montres; ++k)
            lignes << QStringLiteral("- ") + eleves[k];
        if (eleves.size() > Montres)
            lignes << QStringLiteral("- et %1 autre(s).").arg(eleves.size() - Montres);
    };
    enumerer(QStringLiteral("%1 élève(s) dont une valeur dépassait %2 caractères (un fichier abîmé ?) : "
                            "elle a été coupée.")
                 .arg(coupes.size())
                 .arg(MaxLongueurValeur),
             coupes);
    enumerer(QStringLiteral("%1 élève(s) dont le nom portait des caractères que les fichiers de Tessera "
                            "(Windows-1252) n'ont pas : ils ont été écrits sans leurs signes.")
                 .arg(changes.size()),
             changes);
    CompteRendu &cr = importation.compteRendu;
    // Appended after any existing message, one line each.
    cr.message = cr.message.isEmpty() ? lignes.join(u'\n') : cr.message + u'\n' + lignes.join(u'\n');
    // Any cut or change downgrades the report to partial.
    cr.issue = CompteRendu::Issue::Partiel;
}

QString NettoyerChamp(const QString &texte)
{
    QString propre = texte;
    // One-for-one replacement keeps the text's length.
    for (QChar &ch : propre) {
        if (ch == u';')
            ch = u',';
        else if (ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == QChar(0))
            ch = u' ';
    }
    return propre;
}
