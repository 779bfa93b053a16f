/*
 * Builds the cross table of the results window. ElevesDesClasses picks pupil numbers grouped by
 * ticked class. The Cocher and DomaineCoche functions keep the list of chosen competence texts in
 * step with the domain checkboxes, and CompetencesChoisies turns that list into the competence
 * numbers of the columns. ConstruireTableau fills a TableauCroise, a row-major grid of strings,
 * with headers, each pupil's validations, count and rate, and a bottom row of rates per
 * competence. CopierTableau, CollerDansTableau and ModifierCellule then move the grid to and from
 * tab-separated text or edit one cell, and they never touch the document.
 */
#include "model/tableaucroise.h"

#include "model/niveaux.h"

#include <QHash>

#include <algorithm>

// ---------------------------------------------------------------- élèves

QList<int> ElevesDesClasses(const Document &d, const QStringList &classesCochees)
{
    // Each distinct ticked class gets its position in the list. For example, ticked 6A, 5B, 6A
    // gives 6A→0 and 5B→1.
    QHash<QString, int> rang;
    for (const QString &classe : classesCochees)
        if (!rang.contains(classe))  // une classe cochée deux fois compte une fois
            rang.insert(classe, int(rang.size()));
    // There is one bucket per class, so a single pass over the pupils keeps file order inside each
    // class, and the concatenation below follows the ticked order. Pupils whose class is not
    // ticked fail the lookup and are left out. For example, pupils 1:5B, 2:6A, 3:5B with 6A, 5B
    // ticked give 2, 1, 3.
    std::vector<QList<int>> parClasse(size_t(rang.size()));
    for (int i = 1; i <= d.NbEleves; ++i) {
        const auto it = rang.constFind(d.Eleves[i].Classe);
        if (it != rang.cend())
            parClasse[size_t(*it)].append(i);
    }
    QList<int> eleves;
    for (const QList<int> &classe : parClasse)
        eleves += classe;
    return eleves;
}

// ---------------------------------------------------------------- compétences

namespace {

// A domain number outside 1..taille gives null. Callers then return an empty list or false, or
// change nothing, instead of tripping the Tableau1 assertion.
const Domaine *DomaineNumero(const Compet &c, int domaine)
{
    if (domaine < 1 || domaine > c.Domaines.taille())
        return nullptr;
    return &c.Domaines[domaine];
}

// Les compétences lisibles : celles qui ont un texte dans le référentiel.
int NbCompetAvecTexte(const Compet &c)
{
    // Taking the smallest of the declared count, the text array size and MaxCompet keeps every
    // TexteCompet index in range, even when NbCompet disagrees with the arrays.
    return std::min({c.NbCompet, c.TexteCompet.taille(), MaxCompet});
}

// Ce qui se choisit dans un domaine : le texte de chaque compétence, ou une
// seule fois l'intitulé d'une compétence par niveaux.
QStringList TextesDuDomaine(const Compet &c, const Domaine &d)
{
    QStringList textes;
    // The loop stops at whichever of NbCompet and IndexCompet ends first. A chain index of zero
    // means a plain competence, and its text is appended even if it repeats. Several levels of one
    // chain in the domain add their chain title only once.
    for (int k = 1; k <= d.NbCompet && k <= d.IndexCompet.taille(); ++k) {
        const int chaine = ChaineDe(c, d.IndexCompet[k]);
        const QString texte = chaine ? IntituleChaine(c.Chaines[chaine - 1]) : d.Compet[k];
        if (!chaine || !textes.contains(texte))
            textes.append(texte);
    }
    return textes;
}

} // namespace

// The checked flag is a plain text membership test. A text chosen through another domain therefore
// also shows checked here.
QList<CompetenceDuDomaine> CompetencesDuDomaine(const Compet &c, int domaine, const QStringList &choisies)
{
    QList<CompetenceDuDomaine> liste;
    if (const Domaine *d = DomaineNumero(c, domaine))
        for (const QString &texte : TextesDuDomaine(c, *d))
            liste.append({texte, choisies.contains(texte)});
    return liste;
}

// Unchecking uses removeAll, so every copy of the text goes. Checking appends at the end without
// duplicating, and the append order becomes the column order.
void CocherCompetence(QStringList &choisies, const QString &texte, bool cochee)
{
    if (!cochee)
        choisies.removeAll(texte);
    else if (!choisies.contains(texte))
        choisies.append(texte);
}

// Each text of the domain goes through CocherCompetence. Unchecking a domain therefore also
// removes texts chosen one by one or through another domain with the same text.
void CocherDomaine(const Compet &c, QStringList &choisies, int domaine, bool coche)
{
    if (const Domaine *d = DomaineNumero(c, domaine))
        for (const QString &texte : TextesDuDomaine(c, *d))
            CocherCompetence(choisies, texte, coche);
}

// A domain whose Compet list is empty reports false. Otherwise all_of over an empty list would
// show it checked.
bool DomaineCoche(const Compet &c, const QStringList &choisies, int domaine)
{
    const Domaine *d = DomaineNumero(c, domaine);
    if (!d || d->Compet.estVide())
        return false;
    const QStringList textes = TextesDuDomaine(c, *d);
    return std::all_of(textes.begin(), textes.end(),
                       [&choisies](const QString &texte) { return choisies.contains(texte); });
}

QList<int> CompetencesChoisies(const Compet &c, const QStringList &choisies)
{
    // insert overwrites, so filling from the end leaves the lowest number for a repeated text:
    // texts at 4 and 9 map to 4. Chain titles are inserted afterwards and replace any plain
    // competence carrying the same text.
    QHash<QString, int> premiere;
    const int n = NbCompetAvecTexte(c);
    for (int j = n; j >= 1; --j)  // à rebours : la première du référentiel reste
        premiere.insert(c.TexteCompet[j], j);
    // Une compétence par niveaux se désigne par son premier niveau.
    for (const ChaineNiveaux &chaine : c.Chaines)
        premiere.insert(IntituleChaine(chaine), chaine.Niveaux.constFirst());
    QList<int> competences;
    // Choices are read in list order, so the columns follow the order in which texts were ticked.
    // Texts absent from the reference are skipped, and at most MaxCompet columns are produced.
    for (const QString &texte : choisies) {
        if (competences.size() == MaxCompet)
            break;
        const auto it = premiere.constFind(texte);
        if (it != premiere.cend())
            competences.append(*it);
    }
    return competences;
}

// A leveled competence shows its chain title. Any other competence shows its number and text
// joined by a space.
QStringList LegendeCompetences(const Compet &c, const QList<int> &competences)
{
    QStringList legende;
    for (int j : competences) {
        const int chaine = ChaineDe(c, j);
        legende.append(chaine ? IntituleChaine(c.Chaines[chaine - 1])
                              : QString(c.NumCompet[j] + u' ' + c.TexteCompet[j]));
    }
    return legende;
}

// Same choice as the legend, without the number, and with the chain's Titre instead of its full
// title.
QString TexteDeColonne(const Compet &c, int competence)
{
    const int chaine = ChaineDe(c, competence);
    return chaine ? c.Chaines[chaine - 1].Titre : c.TexteCompet[competence];
}

QString IntituleColonne(const QString &numCompet)
{
    // The range '1'..':' accepts the digits 1 to 9 and ':', which comes right after '9'. For
    // example, "12" gives "C 12", "0" stays "0", and "1.2.3" is too long and stays as is.
    if (numCompet.size() <= 3 && !numCompet.isEmpty() && numCompet[0] >= u'1' && numCompet[0] <= u':')
        return QStringLiteral("C ") + numCompet;
    return numCompet;
}

// A non-positive total or count gives "0 %". The count is capped at the total, so the rate never
// exceeds 100 %.
QString FormaterTaux(int nombre, int total)
{
    if (total <= 0 || nombre <= 0)
        return QStringLiteral("0 %");
    // Arrondi au plus proche, la moitié vers le haut, sans flottant : 2 sur 3 font 67 %.
    nombre = std::min(nombre, total);
    // This computes floor(100·n/t + 1/2) in integers: 2 of 3 gives (400+3)/6 = 67, and 1 of 8
    // gives 208/16 = 13, so 12.5 rounds up. long long keeps 200·nombre from overflowing.
    const long long pourcent = (200LL * nombre + total) / (2LL * total);
    return QString::number(pourcent) + QStringLiteral(" %");
}

// ---------------------------------------------------------------- grille

TableauCroise::TableauCroise(int lignes, int colonnes)
    : lignes_(std::max(lignes, 0)), colonnes_(std::max(colonnes, 0)),
      cellules_(size_t(lignes_) * size_t(colonnes_))
{
}

// Cells are stored row by row: cell (l, c) sits at l·colonnes + c. The range check exists only as
// an assertion.
const QString &TableauCroise::cellule(int ligne, int colonne) const
{
    Q_ASSERT(ligne >= 0 && ligne < lignes_ && colonne >= 0 && colonne < colonnes_);
    return cellules_[size_t(ligne) * size_t(colonnes_) + size_t(colonne)];
}

QString &TableauCroise::cellule(int ligne, int colonne)
{
    Q_ASSERT(ligne >= 0 && ligne < lignes_ && colonne >= 0 && colonne < colonnes_);
    return cellules_[size_t(ligne) * size_t(colonnes_) + size_t(colonne)];
}

// Rows are contiguous, so growing the vector appends empty rows at the bottom and leaves existing
// cells where they are. The column count never changes.
void TableauCroise::ajouterLignes(int n)
{
    if (n <= 0)
        return;
    lignes_ += n;
    cellules_.resize(size_t(lignes_) * size_t(colonnes_));
}

// The grid has n+2 rows (header, one per pupil, rates) and k+5 columns (three identity columns, k
// competences, count, rate). For example, 25 pupils and 4 competences give 27×9, with NbMaît. at
// column 7, Bilan at 8 and the rates in row 26.
TableauCroise ConstruireTableau(const Compet &c, const QList<int> &eleves, const QList<int> &competences)
{
    const int n = int(eleves.size());
    const int k = int(competences.size());
    TableauCroise t(n + 2, k + 5);
    t.nbEleves_ = n;
    t.nbCompetences_ = k;

    t.cellule(0, 0) = QStringLiteral("N°");
    t.cellule(0, 1) = QStringLiteral("Classe");
    t.cellule(0, 2) = QStringLiteral("Nom & Prénom(s)");
    // Par niveaux, une colonne par compétence : le code de la compétence, son niveau.
    for (int j = 1; j <= k; ++j) {
        const int chaine = ChaineDe(c, competences[j - 1]);
        t.cellule(0, 2 + j) = chaine ? c.Chaines[chaine - 1].Code : IntituleColonne(c.NumCompet[competences[j - 1]]);
    }
    t.cellule(0, t.colonneNbMaitrise()) = QStringLiteral("NbMaît.");
    t.cellule(0, t.colonneBilan()) = QStringLiteral("Bilan");

    // Slot 0 is unused, so slot j counts the validations of competence column j.
    std::vector<int> ouiParColonne(size_t(k) + 1, 0);
    for (int r = 1; r <= n; ++r) {
        const Eleve &e = c.Eleves[eleves[r - 1]];
        t.cellule(r, 0) = QString::number(r);
        t.cellule(r, 1) = e.Classe;
        t.cellule(r, 2) = e.NomComplet();
        int valides = 0;
        for (int j = 1; j <= k; ++j) {
            // For a leveled competence, the cell shows the text of the pupil's level, and any
            // level above zero counts as a validation.
            if (const int chaine = ChaineDe(c, competences[j - 1])) {
                const int niveau = NiveauValide(c, e, chaine);
                t.cellule(r, 2 + j) = TexteNiveau(niveau);
                if (niveau > 0) {
                    ++valides;
                    ++ouiParColonne[size_t(j)];
                }
                continue;
            }
            // For a plain competence, the stored value is shown as is, and only a value EstOui
            // accepts is counted.
            const QString &maitrise = e.Maitrise[competences[j - 1]];
            t.cellule(r, 2 + j) = maitrise;
            if (EstOui(maitrise)) {
                ++valides;
                ++ouiParColonne[size_t(j)];
            }
        }
        t.cellule(r, t.colonneNbMaitrise()) = u' ' + QString::number(valides);
        // The pupil's rate is taken over the k chosen competences.
        t.cellule(r, t.colonneBilan()) = FormaterTaux(valides, k);
    }

    // Each column's rate is taken over all n pupils. In this row, columns 0 and 1 and the last two
    // columns stay empty.
    const int bas = t.ligneTaux();
    t.cellule(bas, 2) = QStringLiteral("% de réussite élèves par compétence");
    for (int j = 1; j <= k; ++j)
        t.cellule(bas, 2 + j) = FormaterTaux(ouiParColonne[size_t(j)], n);
    return t;
}

// ---------------------------------------------------------------- presse-papier

CompteRendu CopierTableau(const TableauCroise &t, QString &texte)
{
    // The text is cleared first, so a refused copy leaves it empty. The limit counts only rows
    // below the header.
    texte.clear();
    if (t.nbLignes() - 1 > MaxLignesTableau)
        return CompteRendu::echec(QStringLiteral(" Nombre de lignes sélectionnées trop important ! ")
                                  + QStringLiteral("\r\n") + QStringLiteral(" Recommencez la sélection "));
    // The reserve is exact. Each row needs its cells, nbColonnes−1 tabs and two characters for CR
    // LF. One extra per cell plus one per row adds up to that.
    qsizetype taille = 0;
    for (int l = 0; l < t.nbLignes(); ++l)
        for (int col = 0; col < t.nbColonnes(); ++col)
            taille += t.cellule(l, col).size() + 1;
    texte.reserve(taille + t.nbLignes());
    for (int l = 0; l < t.nbLignes(); ++l) {
        for (int col = 0; col < t.nbColonnes(); ++col) {
            // Tabs go only between cells, and every row ends with CR LF, the last one included.
            if (col > 0)
                texte += u'\t';
            texte += t.cellule(l, col);
        }
        texte += QStringLiteral("\r\n");
    }
    return CompteRendu{};
}

namespace {

// Les lignes d'un texte collé : CR, LF ou CR LF les finissent ; une dernière
// ligne sans fin de ligne compte aussi.
QList<QStringView> LignesCollees(QStringView texte)
{
    // For example, "a\r\nb\nc" gives a, b, c, and "a\n\nb" keeps the empty middle line. A trailing
    // line ending adds no empty line, and empty text gives no lines.
    QList<QStringView> lignes;
    qsizetype debut = 0;
    for (qsizetype k = 0; k < texte.size(); ++k) {
        const QChar ch = texte[k];
        if (ch != u'\r' && ch != u'\n')
            continue;
        lignes.append(texte.sliced(debut, k - debut));
        // A CR directly followed by LF is one line ending, not two.
        if (ch == u'\r' && k + 1 < texte.size() && texte[k + 1] == u'\n')
            ++k;
        debut = k + 1;
    }
    if (debut < texte.size())
        lignes.append(texte.sliced(debut));
    return lignes;
}

} // namespace

CompteRendu CollerDansTableau(TableauCroise &t, int ligne, const QString &texte)
{
    const QList<QStringView> lignes = LignesCollees(texte);
    // Both refusals happen before any change, so a refused paste leaves the grid as it was.
    if (lignes.isEmpty())
        return CompteRendu::echec(QStringLiteral("Collage incompatible ! "));
    // Row 0 holds the headers, so a paste starts at row 1 or lower.
    ligne = std::max(ligne, 1);
    // For example, 4 lines pasted at row 3 end at row 6. If the grid has only 5 rows,
    // ajouterLignes(2) makes room first.
    const qsizetype derniere = ligne + lignes.size() - 1;
    if (derniere > MaxLignesTableau)
        return CompteRendu::echec(
            QStringLiteral("Collage impossible") + QStringLiteral("\r\n")
            + QStringLiteral("Le tableau ne peut compter plus de %1 lignes sous les intitulés : les %2 lignes "
                             "collées à partir de la ligne %3 le dépasseraient.")
                  .arg(MaxLignesTableau)
                  .arg(lignes.size())
                  .arg(ligne));
    if (derniere >= t.nbLignes())
        t.ajouterLignes(int(derniere) - t.nbLignes() + 1);

    bool horsGrille = false;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const int l = ligne + int(i);
        int col = 0;
        // Each line fills cells from column 0. Cells to the right of the last piece keep their old
        // text. Pieces past the last column stop the line and are reported below.
        for (const QStringView piece : lignes[i].tokenize(u'\t')) {
            if (col == t.nbColonnes()) {
                horsGrille = true;
                break;
            }
            t.cellule(l, col++) = piece.toString();
        }
    }
    // A default report means success. A message is set only when pieces were dropped.
    CompteRendu cr;
    if (horsGrille)
        cr.message = QStringLiteral("Des cases collées dépassaient la dernière colonne du tableau (%1 colonnes) : "
                                    "elles n'ont pas été collées.")
                         .arg(t.nbColonnes());
    return cr;
}

bool ModifierCellule(TableauCroise &t, int ligne, int colonne, const QString &texte)
{
    // Row 0, the header, is refused. The count, rate and bottom rate cells can be edited like any
    // other.
    if (ligne < 1 || ligne >= t.nbLignes() || colonne < 0 || colonne >= t.nbColonnes())
        return false;
    // Une tabulation ou un saut de ligne décalerait les cases à la copie.
    QString propre = texte;
    for (QChar &ch : propre)
        if (ch == u'\t' || ch == u'\r' || ch == u'\n')
            ch = u' ';
    t.cellule(ligne, colonne) = propre;
    return true;
}
