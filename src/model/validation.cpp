#include "model/validation.h"

#include "model/document.h"
#include "model/referentiel.h"

bool EstLigneCascade(const Compet &c, int j)
{
    return j >= 1 && j <= c.NumCompet.taille() && c.NumCompet[j].startsWith(u'-');
}

QList<int> ElevesDeClasse(const Document &d, const QString &classe)
{
    QList<int> eleves;
    for (int i = 1; i <= d.NbEleves; ++i)
        if (d.Eleves[i].Classe == classe)
            eleves.append(i);
    return eleves;
}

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

void Valider(Compet &c, int i, int j)
{
    Eleve &e = c.Eleves[i];
    e.Maitrise[j] = Oui;
    if (EstLigneCascade(c, j))
        for (int k = 1; k < j; ++k)
            e.Maitrise[k] = Oui;
}

void Retirer(Compet &c, int i, int j)
{
    Eleve &e = c.Eleves[i];
    e.Maitrise[j].clear();
    if (EstLigneCascade(c, j)) {
        const int debut = j == LigneNiveau1 ? 1 : DebutNiveau2;
        for (int k = debut; k < j; ++k)
            e.Maitrise[k].clear();
    }
}

} // namespace

void ValiderMaitrise(Compet &c, int i, int j)
{
    Valider(c, i, j);
    CalculerBilan(c, i);
}

void RetirerMaitrise(Compet &c, int i, int j)
{
    Retirer(c, i, j);
    CalculerBilan(c, i);
}

QString QuestionCaseMaitrise(const Compet &c, int i, int j)
{
    if (!EstLigneCascade(c, j))
        return QString();
    if (!EstOui(c.Eleves[i].Maitrise[j]))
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
    if (EstOui(c.Eleves[i].Maitrise[j]))
        RetirerMaitrise(c, i, j);
    else
        ValiderMaitrise(c, i, j);
}

QString QuestionEnTeteMaitrise(bool enTeteCoche)
{
    if (!enTeteCoche)
        return QStringLiteral("En cliquant ici, vous modifiez les validations des élèves affichés pour la "
                              "compétence choisie ! Confirmez par Oui ou Non ! ")
            + QStringLiteral("\r\n\r\n")
            + QStringLiteral("Le fait de valider le B2I niveau 1, valide l'ensemble des compétences du B2I niveau 1.")
            + QStringLiteral("\r\n")
            + QStringLiteral("Le fait de valider le B2I niveau 2, valide l'ensemble des compétences du B2I "
                             "niveau 1 et niveau 2.");
    return QStringLiteral("En cliquant ici, vous supprimez les validations de la compétence pour tous les "
                          "élèves affichés ! Confirmez par Oui ou Non ! ")
        + QStringLiteral("\r\n\r\n")
        + QStringLiteral("Le fait d'invalider le B2I niveau 1, invalide l'ensemble des compétences du B2I niveau 1.")
        + QStringLiteral("\r\n")
        + QStringLiteral("Le fait d'invalider le B2I niveau 2, invalide l'ensemble des compétences du B2I niveau 2.");
}

void AppliquerMaitriseClasse(Compet &c, const QList<int> &eleves, int j, bool valider)
{
    for (int i : eleves) {
        if (valider)
            Valider(c, i, j);
        else
            Retirer(c, i, j);
    }
    CalculerBilans(c, eleves);
}
