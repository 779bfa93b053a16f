#pragma once

// Les données des mesures : un collège comme il y en a, pas un motif
// régulier. Classes de la 6e à la 3e, noms tirés d'une liste (avec des
// homonymes), cases cochées au hasard selon l'avancement de chaque élève,
// dates réparties sur l'année, validations sur une partie des cases
// cochées, et des blocs de dix compétences validés ensemble, comme le font
// les lignes de niveau du B2i. Graine fixe : les mêmes données à chaque
// passage, pour le chargement, la grille, le tableau croisé et la fusion.

#include "model/compet.h"
#include "model/document.h"
#include "model/fichierglobal.h"

#include <QString>

#include <array>
#include <random>

namespace donnees {

inline const std::array<const char16_t *, 40> Noms = {
    u"MARTIN",   u"BERNARD",  u"THOMAS",  u"PETIT",    u"ROBERT",   u"RICHARD", u"DURAND",  u"DUBOIS",
    u"MOREAU",   u"LAURENT",  u"SIMON",   u"MICHEL",   u"LEFEBVRE", u"LEROY",   u"ROUX",    u"DAVID",
    u"BERTRAND", u"MOREL",    u"FOURNIER", u"GIRARD",  u"BONNET",   u"DUPONT",  u"LAMBERT", u"FONTAINE",
    u"ROUSSEAU", u"VINCENT",  u"MULLER",  u"LEFÈVRE",  u"FAURE",    u"ANDRÉ",   u"MERCIER", u"BLANC",
    u"GUÉRIN",   u"BOYER",    u"GARNIER", u"CHEVALIER", u"FRANÇOIS", u"LEGRAND", u"GAUTHIER", u"N'DIAYE"};
inline const std::array<const char16_t *, 24> Prenoms = {
    u"Emma",  u"Louise", u"Jade",   u"Alice",  u"Chloé", u"Léa",   u"Manon",  u"Inès",
    u"Zoé",   u"Camille", u"Lina",  u"Anaïs",  u"Gabriel", u"Léo", u"Raphaël", u"Louis",
    u"Arthur", u"Jules", u"Noé",    u"Adam",   u"Lucas", u"Hugo",  u"Nathan", u"Maël"};

// `nbEleves` élèves et `nbCompet` compétences ; toutes dans la classe
// `classeUnique` si elle est donnée, sinon en classes de 28 (6A, 6B... 3H).
inline Tableau1<Eleve> Eleves(int nbEleves, int nbCompet, const QString &classeUnique = QString(),
                               unsigned graine = 2026)
{
    std::mt19937 alea(graine);
    auto tirage = [&alea](int n) { return int(alea() % unsigned(n)); };
    auto date = [&tirage](bool longue) -> QString {
        // Un jour de classe entre septembre et juin.
        const int mois = std::array{9, 10, 11, 12, 1, 2, 3, 4, 5, 6}[size_t(tirage(10))];
        const int an = mois >= 9 ? 26 : 27;
        const QString d = QStringLiteral("%1/%2/").arg(1 + tirage(28), 2, 10, QChar(u'0')).arg(mois, 2, 10, QChar(u'0'));
        return d + (longue ? QStringLiteral("20%1").arg(an) : QString::number(an));
    };
    static const QString niveaux[] = {QStringLiteral("6"), QStringLiteral("5"), QStringLiteral("4"),
                                      QStringLiteral("3")};
    Tableau1<Eleve> eleves;
    eleves.reserver(nbEleves);
    for (int i = 0; i < nbEleves; ++i) {
        const int classe = i / 28;
        const QString nomClasse = !classeUnique.isEmpty()
            ? classeUnique
            : niveaux[classe % 4] + QChar(u'A' + (classe / 4) % 26);
        Eleve e = NouvelEleve(nomClasse, QString::fromUtf16(Noms[size_t(tirage(int(Noms.size())))]),
                              QString::fromUtf16(Prenoms[size_t(tirage(int(Prenoms.size())))]),
                              QStringLiteral("%1/%2/20%3")
                                  .arg(1 + tirage(28), 2, 10, QChar(u'0'))
                                  .arg(1 + tirage(12), 2, 10, QChar(u'0'))
                                  .arg(11 + tirage(4)));
        // L'avancement de l'élève : de presque rien à presque tout.
        const int avancement = 5 + tirage(90);
        for (int j = 1; j <= nbCompet; ++j) {
            if (tirage(100) < avancement) {
                e.Acquis.poser(j, Oui);
                e.DateAcquis.poser(j, date(false));
                if (tirage(100) < 55)
                    e.Maitrise.poser(j, Oui);
            } else if (tirage(100) < 4) {
                e.Maitrise.poser(j, Oui);  // validée sans que l'élève l'ait cochée
            }
        }
        // Un bloc de dix validé d'un coup, pour un élève sur cinq.
        if (nbCompet >= 10 && tirage(5) == 0) {
            const int debut = 1 + tirage(nbCompet - 9);
            for (int j = debut; j < debut + 10; ++j)
                e.Maitrise.poser(j, Oui);
        }
        eleves.ajouter(std::move(e));
    }
    return eleves;
}

// Un document complet (en-tête, signatures) de ces élèves.
inline Compet Document(int nbEleves, int nbCompet, const QString &classeUnique = QString())
{
    Compet c;
    c.NbCompet = nbCompet;
    c.ExtFichier = QStringLiteral("b2i");
    c.FichierCompet = QStringLiteral("RudoZ2u.txt");
    c.College = QStringLiteral("Collège Jean Moulin");
    c.Code = QStringLiteral("0250001A");
    c.Ville = QStringLiteral("Besançon");
    c.AnneeScolaire = QStringLiteral("2026/2027");
    c.DateSaisie = QStringLiteral("12/12/2026");
    c.NomProf = QStringLiteral("Mme Martin");
    c.DisciplineProf = QStringLiteral("Technologie");
    c.NomPrincipal = QStringLiteral("M. Léger");
    c.DatePrincipal = QStringLiteral("20/06/2027");
    RemplacerEleves(c, Eleves(nbEleves, nbCompet, classeUnique));
    return c;
}

// Le même document écrit en fichier global.
inline void EcrireFichier(const QString &chemin, int nbEleves, int nbCompet)
{
    if (!EcrireFichierGlobal(Document(nbEleves, nbCompet), chemin))
        qFatal("fichier de mesure non écrit");
}

} // namespace donnees
