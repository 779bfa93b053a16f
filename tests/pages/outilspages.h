#pragma once

// Outils communs des tests de pages : un référentiel écrit ligne à ligne, un
// main() avec QGuiApplication (les polices), la recherche dans les opérations.

#include "model/compet.h"
#include "model/document.h"
#include "model/referentiel.h"
// Les impressions tirent les widgets avec elles ; ces tests n'en ouvrent aucun.
#pragma push_macro("QT_WIDGETS_LIB")
#undef QT_WIDGETS_LIB
#include "environnement.h"
#pragma pop_macro("QT_WIDGETS_LIB")
#include "pages/operations.h"

#include <QGuiApplication>
#include <QtTest>

#include <optional>

// main() des tests de pages : les polices demandent QGuiApplication.
#define TESSERA_TEST_MAIN_PAGES(Classe)                                                                                \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        PreparerEnvironnementTest();                                                                                   \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                            \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        QGuiApplication app(argc, argv);                                                                               \
        Classe test;                                                                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }

// Référentiel tenu à la main : compétences et lignes du livret, dans l'ordre.
struct ReferentielEssai
{
    Compet &c;
    explicit ReferentielEssai(Compet &compet) : c(compet)
    {
        c.TitreProgramme = u"Brevet informatique et internet"_qs;
        c.NumCompet = Tableau1<QString>();
        c.DomaineCompet = Tableau1<QString>();
        c.TexteCompet = Tableau1<QString>();
        c.CommentCompet = Tableau1<QString>();
        c.LigneLivret = Tableau1<QString>();
        c.NbCompet = c.NbCompetNum = c.NbLignesLivret = c.NbLignesCol1 = c.NbLignesCol2 = c.FinCol1 = 0;
    }
    ReferentielEssai &competence(const QString &numero, const QString &domaine, const QString &texte)
    {
        c.NumCompet.ajouter(numero);
        c.DomaineCompet.ajouter(domaine);
        c.TexteCompet.ajouter(texte);
        c.CommentCompet.ajouter(QString());
        ++c.NbCompet;
        if (!numero.startsWith(u'-'))
            ++c.NbCompetNum;
        return ligne(texte);
    }
    ReferentielEssai &ligne(const QString &texte)
    {
        c.LigneLivret.ajouter(texte);
        ++c.NbLignesLivret;
        if (texte == u"Col2"_qs)
            c.FinCol1 = c.NbCompet;
        return *this;
    }
};

// Un document d'élèves de la classe `classe`, nommés NOM_n / Prénom_n.
inline void AjouterEleves(Compet &c, const QString &classe, int nombre)
{
    Tableau1<Eleve> eleves = c.Eleves;
    for (int n = 1; n <= nombre; ++n)
        eleves.ajouter(NouvelEleve(classe, u"NOM_%1"_qs.arg(c.NbEleves + n), u"Prénom_%1"_qs.arg(c.NbEleves + n),
                                   u"01/02/2014"_qs));
    RemplacerEleves(c, std::move(eleves));
}

// Le CRCN livré, et `nombre` élèves de la classe 6A : NOM_1 positionné sur
// 1.1 au niveau 3 et sur 3.4 au niveau 5, les autres sur rien.
inline void DocumentCRCN(Compet &c, int nombre = 3)
{
    c = Compet();
    c.RepProgramme = QStringLiteral(TESSERA_SHARE_DIR);
    c.FichierCompet = FichierCRCN;
    if (!ChargerReferentiel(c))
        qFatal("CRCN.txt illisible");
    ConstruireDomaines(c);
    c.College = u"Collège Jean Moulin"_qs;
    c.AnneeScolaire = u"2026/2027"_qs;
    AjouterEleves(c, u"6A"_qs, nombre);
    for (const auto &[chaine, niveau] : {std::pair{0, 3}, std::pair{10, 5}})
        for (int n = 0; n < niveau; ++n)
            c.Eleves[1].Maitrise.poser(c.Chaines[chaine].Niveaux[n], Oui);
    CalculerBilans(c);
}

// Les opérations de texte dont le texte vaut `texte`.
inline QList<Operation> Textes(const PageDessin &page, const QString &texte)
{
    QList<Operation> trouves;
    for (const Operation &o : page.operations)
        if (o.genre == Operation::Texte && o.texte == texte)
            trouves << o;
    return trouves;
}

inline std::optional<Operation> Texte(const PageDessin &page, const QString &texte)
{
    const QList<Operation> t = Textes(page, texte);
    return t.isEmpty() ? std::nullopt : std::optional<Operation>(t.constFirst());
}

inline QList<Operation> DuGenre(const PageDessin &page, Operation::Genre genre)
{
    QList<Operation> trouves;
    for (const Operation &o : page.operations)
        if (o.genre == genre)
            trouves << o;
    return trouves;
}
