#pragma once

// Outils des tests des fenêtres de résultats : une imprimante imaginaire, un
// document d'une classe nombreuse, la boîte « Imprimer » jouée d'avance.

#include "model/compet.h"
#include "model/document.h"
#include "pages/etatimpression.h"
#include "views/frmimp.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// Une imprimante A4 imaginaire (ou aucune).
inline void ImprimanteEssai(EtatImpression &e, bool existe)
{
    e.source = [existe](const QString &choisie) {
        InfosImprimante i;
        if (!existe)
            return i;
        i.existe = true;
        i.nom = choisie.isEmpty() ? u"Bureau"_qs : choisie;
        i.port = u"Salle 12"_qs;
        i.largeurPapierMm = 210;
        i.hauteurPapierMm = 297;
        i.largeurMm = 202;
        i.hauteurMm = 289;
        return i;
    };
}

// Un référentiel de 25 compétences numérotées et d'une non numérotée, sur deux colonnes.
inline void ReferentielPages(Compet &c)
{
    c.TitreProgramme = u"Brevet informatique et internet"_qs;
    for (int k = 1; k <= 26; ++k) {
        const QString numero = k == 26 ? u"-"_qs : QString::number(k);
        const QString texte = u"Compétence %1 : savoir faire une chose précise et l'expliquer"_qs.arg(k);
        c.NumCompet.ajouter(numero);
        c.DomaineCompet.ajouter(k <= 13 ? u"Domaine un"_qs : u"Domaine deux"_qs);
        c.TexteCompet.ajouter(texte);
        c.CommentCompet.ajouter(QString());
        c.LigneLivret.ajouter(texte);
        if (k == 13) {
            c.LigneLivret.ajouter(u"Col2"_qs);
            c.FinCol1 = 13;
        }
    }
    c.NbCompet = 26;
    c.NbCompetNum = 25;
    c.NbLignesLivret = c.LigneLivret.taille();
}

// `n` élèves de 6A, plus deux de 5B glissés au milieu.
inline void ClasseEssai(Compet &c, int n)
{
    Tableau1<Eleve> eleves;
    for (int k = 1; k <= n; ++k) {
        eleves.ajouter(NouvelEleve(u"6A"_qs, u"NOM_%1"_qs.arg(k), u"Prénom_%1"_qs.arg(k), u"01/02/2014"_qs));
        if (k == 2) {
            eleves.ajouter(NouvelEleve(u"5B"_qs, u"AUTRE"_qs, u"Un"_qs, u"01/02/2013"_qs));
            eleves.ajouter(NouvelEleve(u"5B"_qs, u"AUTRE"_qs, u"Deux"_qs, u"01/02/2013"_qs));
        }
    }
    RemplacerEleves(c, std::move(eleves));
}

// La boîte « Imprimer » jouée : plage (0 : la page courante) et copies.
inline auto ChoixImpression(int debut, int fin, int copies, int *ouvertures = nullptr)
{
    return [=](EtatImpression &e, frmImp::Sortie) {
        if (ouvertures)
            ++*ouvertures;
        e.PageDebut = debut == 0 ? e.PageCourante : debut;
        e.PageFin = debut == 0 ? e.PageCourante : fin;
        e.NbCopies = copies;
        e.ImpressionValidee = true;
        return true;
    };
}

// Nombre de pages d'un PDF.
inline int PagesDuPdf(const QString &chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(u"/Type\\s*/Page(?!s)"_qs)));
}

// Largeur et hauteur de la première page du PDF, en points.
inline QSizeF PapierDuPdf(const QString &chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const auto trouve = QRegularExpression(u"/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)"_qs)
                            .match(QString::fromLatin1(f.readAll()));
    return trouve.hasMatch() ? QSizeF(trouve.captured(1).toDouble(), trouve.captured(2).toDouble()) : QSizeF();
}

// Un A4 (842 × 595 points), en paysage ou en portrait.
inline bool EstA4(const QSizeF &points, bool paysage)
{
    const QSize arrondi = points.toSize();
    return arrondi == (paysage ? QSize(842, 595) : QSize(595, 842));
}
