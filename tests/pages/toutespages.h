#pragma once

// Toutes les pages de chaque mise en page (résultats de la classe, livret,
// aide, tableau croisé) sur une géométrie donnée, et les contrôles qu'on leur
// applique : rien hors de la zone sûre du papier, aucun texte sur un autre.

#include "model/niveaux.h"
#include "model/tableaucroise.h"
#include "outilspages.h"
#include "pages/geometrie.h"
#include "pages/listeclasse.h"
#include "pages/livret.h"
#include "pages/pagesaide.h"
#include "pages/tableaucroisepages.h"

#include <QPageLayout>

enum class MiseEnPage { Liste, Livret, Aide, CroiseDeFront, CroiseEnHauteur };

// Un nom de famille qui ne tient dans aucune colonne.
inline const QString NomLong = u"DE LA TOUR D'AUVERGNE-LAURAGUAIS"_qs;

// Des noms d'élèves, d'établissement et de signataires démesurés.
inline void ChampsLongs(Compet &c)
{
    c.Eleves[1].Nom = NomLong;
    c.Eleves[1].Prenom = u"Marie-Bérénice-Alexandrine"_qs;
    c.Eleves[2].Nom = QString(u'W').repeated(60);
    c.College = u"Collège d'enseignement général et technologique Marie-Madeleine de La Fayette"_qs;
    c.Ville = u"Saint-Rémy-en-Bouzemont-Saint-Genest-et-Isson"_qs;
    c.Code = u"0510001Z"_qs;
    c.AnneeScolaire = u"2026/2027"_qs;
    c.DateSaisie = u"14/03/2027"_qs;
    c.NomProf = u"Mme Anne-Charlotte de Montmorency-Laval"_qs;
    c.DisciplineProf = u"Technologie"_qs;
    c.NomPrincipal = u"M. Jean-Baptiste-Emmanuel de La Rochefoucauld-Liancourt"_qs;
    c.DatePrincipal = u"30/06/2027"_qs;
    CalculerBilans(c);
}

// Un document qui pousse chaque champ à ses limites : noms très longs, un
// établissement et un chef d'établissement aux noms démesurés, 60 compétences
// dont des libellés sans coupure possible, une classe de deux pages.
inline void DocumentCharge(Compet &c, int nbCompetences = 60)
{
    ReferentielEssai r(c);
    for (int k = 1; k <= nbCompetences; ++k) {
        QString texte = u"Compétence %1 : je sais retrouver, trier et présenter une information utile"_qs.arg(k);
        if (k == 5)
            texte = QString(u'M').repeated(120);
        if (k == 7)
            texte = u"Intercompréhensibilité"_qs.repeated(6);
        r.competence(k == 9 ? u"g9"_qs : QString::number(k), k <= nbCompetences / 2 ? u"Domaine un"_qs
                                                                 : u"Un domaine dont l'intitulé n'en finit pas, "
                                                                   u"tant il veut tout dire de ce qu'il contient"_qs,
                     texte);
        if (k == nbCompetences / 2)
            r.ligne(u"Col2"_qs);
    }
    AjouterEleves(c, u"6A"_qs, 45);
    for (int k = 1; k <= nbCompetences; k += 3) {
        c.Eleves[1].Acquis.poser(k, Oui);
        c.Eleves[1].Maitrise.poser(k, Oui);
    }
    ChampsLongs(c);
}

// Le CRCN livré (compétences par niveaux : une ligne ou une colonne par
// compétence et son niveau), avec les mêmes champs démesurés.
inline void DocumentCRCNCharge(Compet &c)
{
    DocumentCRCN(c, 45);
    ChampsLongs(c);
}

// Un texte d'aide de plusieurs pages : sections en retrait, lignes longues,
// une adresse sans blanc plus large que la page.
inline QString TexteAideLong()
{
    QStringList lignes{u"Ce programme vous permet de saisir les compétences du programme."_qs, QString()};
    for (int k = 1; k <= 12; ++k) {
        lignes << u"Section %1 : "_qs.arg(k);
        lignes << u"\tUne ligne de section assez longue pour passer le bord droit de la page et se couper "
                  u"au premier blanc trouvé, puis reprendre sous son retrait comme à l'écran, sans rien perdre."_qs;
        lignes << QString();
    }
    lignes << u"https://exemple.invalid/"_qs + QString(u'x').repeated(400);
    lignes << u"Fin de l'aide "_qs;
    return lignes.join(u"\r\n"_qs);
}

// La géométrie de l'aide sur le papier d'une géométrie de page (en paysage),
// avec les bords non imprimables de celle-ci.
inline GeometriePage GeometrieAidePour(const GeometriePage &g)
{
    const QPageSize papier(QSizeF(g.HauteurPapier / TwipsParMm, g.LargeurPapier / TwipsParMm), QPageSize::Millimeter,
                           QString(), QPageSize::ExactMatch);
    const double bord = std::max(g.BordX, g.BordY) / TwipsParMm;
    const QMarginsF minimum(bord, bord, bord, bord);
    return GeometrieAide(QPageLayout(papier, QPageLayout::Landscape, minimum, QPageLayout::Millimeter, minimum));
}

// Les pages d'une mise en page, et la géométrie sur laquelle elles se posent.
struct PagesComposees
{
    GeometriePage geometrie;
    QList<PageDessin> pages;
};

inline PagesComposees Composer(MiseEnPage mise, Compet &c, const GeometriePage &paysage, const QString &police,
                               Mesureur &m, const QList<Logo> &logos = {})
{
    PagesComposees r;
    r.geometrie = paysage;
    switch (mise) {
    case MiseEnPage::Liste: {
        const ParametresListe p{u"6A"_qs, paysage, police};
        const PaginationListe pagination = PaginerListe(c, p, m);
        for (int n = 1; n <= pagination.nbPages; ++n)
            r.pages << PageListe(c, p, pagination, n, m);
        break;
    }
    case MiseEnPage::Livret: {
        ParametresLivret p;
        p.geometrie = paysage;
        p.police = police;
        const MiseEnPageLivret livret(c, p, m);
        for (int eleve : {1, 2, 3}) {
            CalculerBilan(c, eleve);
            r.pages << livret.page(c, eleve, logos);
        }
        break;
    }
    case MiseEnPage::Aide:
        r.geometrie = GeometrieAidePour(paysage);
        r.pages = PagesAide(TexteAideLong(), r.geometrie, m);
        break;
    case MiseEnPage::CroiseDeFront:
    case MiseEnPage::CroiseEnHauteur: {
        QList<int> eleves;
        for (int i = 1; i <= c.NbEleves; ++i)
            eleves << i;
        // Toutes les compétences ; par niveaux, une colonne par compétence.
        QList<int> competences;
        for (int k = 1; k <= c.NbCompet; ++k)
            if (NiveauDe(c, k) <= 1)
                competences << k;
        const TableauCroise t = ConstruireTableau(c, eleves, competences);
        ParametresTableauCroise p;
        p.geometrie = GeometrieOrientee(
            paysage, mise == MiseEnPage::CroiseDeFront ? Orientation::Paysage : Orientation::Portrait);
        p.police = Police{police, 10, false, false};
        p.titre = u"Exploitation des résultats – "_qs + c.College;
        for (int k : competences)
            p.competences << TexteDeColonne(c, k);
        r.geometrie = p.geometrie;
        r.pages = PagesTableauCroise(t, p);
        break;
    }
    }
    return r;
}

// Les opérations qui sortent du rectangle `zone`, décrites pour un message.
inline QStringList HorsDe(const PageDessin &page, const QRectF &zone, Mesureur &m)
{
    QStringList hors;
    const QRectF large = zone.adjusted(-0.5, -0.5, 0.5, 0.5);
    for (const Operation &o : page.operations) {
        if (o.genre == Operation::Texte && o.texte.isEmpty())
            continue;
        const QRectF b = m.boite(o);
        if (!large.contains(b))
            hors << u"« %1 » (%2, %3)-(%4, %5) hors de (%6, %7)-(%8, %9)"_qs.arg(o.texte.left(40))
                        .arg(b.left())
                        .arg(b.top())
                        .arg(b.right())
                        .arg(b.bottom())
                        .arg(zone.left())
                        .arg(zone.top())
                        .arg(zone.right())
                        .arg(zone.bottom());
    }
    return hors;
}

// Les paires de textes de la page dont les boîtes se chevauchent.
inline QStringList Chevauchements(const PageDessin &page, Mesureur &m)
{
    QList<QPair<QRectF, QString>> boites;
    for (const Operation &o : page.operations)
        if (o.genre == Operation::Texte && !o.texte.isEmpty())
            boites.append({m.boite(o), o.texte});
    QStringList paires;
    for (qsizetype a = 0; a < boites.size(); ++a)
        for (qsizetype b = a + 1; b < boites.size(); ++b) {
            // Un demi-twip de tolérance : deux lignes qui se suivent se touchent.
            const QRectF commun = boites[a].first.intersected(boites[b].first);
            if (commun.width() > 0.5 && commun.height() > 0.5)
                paires << u"« %1 » et « %2 »"_qs.arg(boites[a].second, boites[b].second);
        }
    return paires;
}
