/*
 * Applies a teacher's validation clicks to a pupil's Maitrise results, together with the knock-on
 * changes the reference requires. In a leveled reference, validating a level validates the lower
 * levels of its chain, and removing it removes the higher ones. Without levels, a line whose
 * number starts with '-' cascades over the lines before it. Each change goes through Poser, which
 * keeps the pupil's counters in step through AjusterBilan. The Question functions build the
 * confirmation text for a click, ColonnesTouchees gives the columns a click can change, and
 * AppliquerMaitriseClasse repeats one click over several pupils.
 */
#include "model/validation.h"

#include "model/document.h"
#include "model/niveaux.h"
#include "model/referentiel.h"

#include <algorithm>

// Cascade lines exist only without levels, and only for an index within NumCompet.
bool EstLigneCascade(const Compet &c, int j)
{
    return !ParNiveaux(c) && j >= 1 && j <= c.NumCompet.taille() && c.NumCompet[j].startsWith(u'-');
}

QList<int> ElevesDeClasse(const Document &d, const QString &classe)
{
    QList<int> eleves;
    for (int i = 1; i <= d.NbEleves; ++i)
        if (d.Eleves[i].Classe == classe)
            eleves.append(i);
    return eleves;
}

// Counts pupils of i's class from 1 up to i. For example, with classes A, B, A, A, pupil 4 has
// rank 3. An out-of-range i gives 0.
int RangDansLaClasse(const Document &d, int i)
{
    if (i < 1 || i > d.NbEleves)
        return 0;
    int rang = 0;
    for (int k = 1; k <= i; ++k)
        rang += d.Eleves[k].Classe == d.Eleves[i].Classe ? 1 : 0;
    return rang;
}

namespace {

// Les niveaux de la chaîne de j que valider (les inférieurs) ou retirer (les
// supérieurs) entraîne, dans l'ordre des niveaux ; vide hors chaîne.
QList<int> NiveauxEntraines(const Compet &c, int j, bool valider)
{
    const int chaine = ChaineDe(c, j);
    if (chaine == 0)
        return {};
    const QList<int> &niveaux = c.Chaines[chaine - 1].Niveaux;
    // niveau is the 1-based position in the chain. For a five-level chain with j at level 3,
    // validating yields the first 2 levels and removing yields the last 2.
    const int niveau = NiveauDe(c, j);
    return valider ? niveaux.first(niveau - 1) : niveaux.sliced(niveau);
}

// La validation de la case (i, k) posée ou retirée, et les compteurs de
// l'élève suivis case par case.
void Poser(Compet &c, int i, int k, bool valide)
{
    Resultats &maitrise = c.Eleves[i].Maitrise;
    // The old state is read before writing, so AjusterBilan receives both states. Removal stores
    // an empty string.
    const bool avant = maitrise.estOui(k);
    maitrise.poser(k, valide ? Oui : QString());
    AjusterBilan(c, i, k, true, avant, valide);
}

} // namespace

void ValiderMaitrise(Compet &c, int i, int j)
{
    // j is set first, then its chain levels. A cascade line then validates every line from 1 to
    // j−1, which includes the level 1 lines under a level 2 line.
    Poser(c, i, j, true);
    for (int k : NiveauxEntraines(c, j, true))
        Poser(c, i, k, true);
    if (EstLigneCascade(c, j))
        for (int k = 1; k < j; ++k)
            Poser(c, i, k, true);
}

void RetirerMaitrise(Compet &c, int i, int j)
{
    Poser(c, i, j, false);
    for (int k : NiveauxEntraines(c, j, false))
        Poser(c, i, k, false);
    if (EstLigneCascade(c, j)) {
        const int debut = j == LigneNiveau1 ? 1 : DebutNiveau2;
        for (int k = debut; k < j; ++k)
            Poser(c, i, k, false);
    }
}

std::pair<int, int> ColonnesTouchees(const Compet &c, int j)
{
    int premiere = j;
    int derniere = j;
    // Both directions are merged whatever the current state, so the span covers any click on j. A
    // cascade line stretches it to column 1.
    for (bool valider : {true, false})
        for (int k : NiveauxEntraines(c, j, valider)) {
            premiere = qMin(premiere, k);
            derniere = qMax(derniere, k);
        }
    if (EstLigneCascade(c, j))
        premiere = 1;
    return {premiere, derniere};
}

namespace {

// « son niveau 5 », « ses niveaux 1 et 2 », « ses niveaux 3 à 5 ».
QString Niveaux(int premier, int dernier)
{
    // (1,1) gives "son niveau 1", (1,2) gives "ses niveaux 1 et 2", and (3,5) gives "ses niveaux 3
    // à 5".
    if (premier == dernier)
        return QStringLiteral("son niveau %1").arg(premier);
    return QStringLiteral("ses niveaux %1 %2 %3")
        .arg(premier)
        .arg(dernier == premier + 1 ? QStringLiteral("et") : QStringLiteral("à"))
        .arg(dernier);
}

// La phrase qui annonce l'entraînement des niveaux de la compétence j ; vide
// quand j n'en entraîne aucun.
QString PhraseNiveaux(const Compet &c, int j, bool valider)
{
    const QList<int> entraines = NiveauxEntraines(c, j, valider);
    if (entraines.isEmpty())
        return QString();
    const ChaineNiveaux &chaine = c.Chaines[ChaineDe(c, j) - 1];
    const int niveau = NiveauDe(c, j);
    // The ranges named, 1..niveau−1 when validating and niveau+1..last when removing, match what
    // NiveauxEntraines returns.
    if (valider)
        return QStringLiteral("Le fait de valider le niveau %1 de la compétence %2 valide aussi %3.")
            .arg(QString::number(niveau), chaine.Code, Niveaux(1, niveau - 1));
    return QStringLiteral("Le fait d'invalider le niveau %1 de la compétence %2 invalide aussi %3.")
        .arg(QString::number(niveau), chaine.Code, Niveaux(niveau + 1, int(chaine.Niveaux.size())));
}

} // namespace

QString QuestionCaseMaitrise(const Compet &c, int i, int j)
{
    if (ChaineDe(c, j)) {
        // La question ne vient que si le clic change d'autres niveaux que le sien.
        const Eleve &e = c.Eleves[i];
        // The direction comes from the current state of j. For example, validating level 3 when
        // levels 1 and 2 are already validated asks nothing.
        const bool valider = !e.Maitrise.estOui(j);
        const QList<int> entraines = NiveauxEntraines(c, j, valider);
        const bool change = std::any_of(entraines.cbegin(), entraines.cend(),
                                        [&e, valider](int k) { return e.Maitrise.estOui(k) != valider; });
        return change ? PhraseNiveaux(c, j, valider) : QString();
    }
    // Without levels, only cascade lines ask. The validating text is the same for either cascade
    // line, while the removing text depends on whether j is the level 1 line.
    if (!EstLigneCascade(c, j))
        return QString();
    if (!c.Eleves[i].Maitrise.estOui(j))
        return QStringLiteral("Le fait de valider le B2I niveau 1 valide l'ensemble des compétences du B2I de niveau 1.")
            + QStringLiteral("\r\n")
            + QStringLiteral("Le fait de valider le B2I niveau 2, valide l'ensemble des compétences du B2I de "
                             "niveau 1 et de niveau 2.");
    if (j == LigneNiveau1)
        return QStringLiteral("Le fait d'invalider le B2I niveau 1 invalide l'ensemble des compétences du B2I niveau 1.");
    return QStringLiteral("Le fait d'invalider le B2I niveau 2, invalide l'ensemble des compétences du B2I niveau 2.");
}

void BasculerMaitrise(Compet &c, int i, int j)
{
    if (c.Eleves[i].Maitrise.estOui(j))
        RetirerMaitrise(c, i, j);
    else
        ValiderMaitrise(c, i, j);
}

namespace {

// Le début de la question de l'en-tête, selon qu'il valide ou retire.
QString DebutQuestionEnTete(bool enTeteCoche)
{
    // A checked header means the click removes validations, an unchecked one means it adds them.
    if (!enTeteCoche)
        return QStringLiteral("En cliquant ici, vous modifiez les validations des élèves affichés pour la "
                              "compétence choisie ! Confirmez par Oui ou Non ! ");
    return QStringLiteral("En cliquant ici, vous supprimez les validations de la compétence pour tous les "
                          "élèves affichés ! Confirmez par Oui ou Non ! ");
}

} // namespace

QString QuestionEnTeteMaitrise(bool enTeteCoche)
{
    if (!enTeteCoche)
        return DebutQuestionEnTete(enTeteCoche) + QStringLiteral("\r\n\r\n")
            + QStringLiteral("Le fait de valider le B2I niveau 1, valide l'ensemble des compétences du B2I niveau 1.")
            + QStringLiteral("\r\n")
            + QStringLiteral("Le fait de valider le B2I niveau 2, valide l'ensemble des compétences du B2I "
                             "niveau 1 et niveau 2.");
    return DebutQuestionEnTete(enTeteCoche) + QStringLiteral("\r\n\r\n")
        + QStringLiteral("Le fait d'invalider le B2I niveau 1, invalide l'ensemble des compétences du B2I niveau 1.")
        + QStringLiteral("\r\n")
        + QStringLiteral("Le fait d'invalider le B2I niveau 2, invalide l'ensemble des compétences du B2I niveau 2.");
}

QString QuestionEnTeteMaitrise(const Compet &c, int j, bool enTeteCoche)
{
    // In a leveled reference, the phrase comes from column j's chain, in the direction opposite to
    // the header's state. If no level is carried along, only the opening sentence remains.
    if (!ParNiveaux(c))
        return QuestionEnTeteMaitrise(enTeteCoche);
    QString question = DebutQuestionEnTete(enTeteCoche);
    if (const QString phrase = PhraseNiveaux(c, j, !enTeteCoche); !phrase.isEmpty())
        question += QStringLiteral("\r\n\r\n") + phrase;
    return question;
}

void AppliquerMaitriseClasse(Compet &c, const QList<int> &eleves, int j, bool valider)
{
    // Each pupil gets the same cascades as a single click. No question is built here, so callers
    // confirm beforehand.
    for (int i : eleves) {
        if (valider)
            ValiderMaitrise(c, i, j);
        else
            RetirerMaitrise(c, i, j);
    }
}
