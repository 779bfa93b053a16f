#pragma once

#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QString>

#include <functional>

// Mesures des pages : en twips (1440 par pouce, 567 par centimètre, 56,7 par millimètre).
inline constexpr double TwipsParMm = 56.7;
inline constexpr double TwipsParCentimetre = 567.0;
inline constexpr double TwipsParPoint = 20.0;

// Texte de l'imprimante quand le système n'en a aucune.
inline const QString PasDImprimante = QStringLiteral("Pas d'imprimante");

// Rien ne se dessine à moins de 5 mm du bord du papier : la plupart des
// imprimantes ne marquent pas plus près, et un PDF s'imprime n'importe où.
inline constexpr double BordSur = 5 * TwipsParMm;

// Géométrie de la page imprimée, en twips. La zone d'impression est le papier
// moins 1 cm de chaque côté ; l'origine (0, 0) des pages est son coin haut
// gauche. Sans autre précision, un A4 en paysage.
struct GeometriePage
{
    int LargeurPapier = 16840;
    int HauteurPapier = 11907;
    double MargeGauche = TwipsParCentimetre;
    double MargeDroite = TwipsParCentimetre;
    double MargeHaut = TwipsParCentimetre;
    double MargeBas = TwipsParCentimetre;
    double LargeurImpression = 16840 - 2 * TwipsParCentimetre;
    double HauteurImpression = 11907 - 2 * TwipsParCentimetre;
    // Bord non imprimable de l'imprimante (écart entre le papier et ce que
    // l'imprimante sait marquer), nul sans imprimante.
    double DecalageX = 0;
    double DecalageY = 0;
    // Distance au bord du papier en deçà de laquelle rien ne se dessine, à
    // gauche et à droite (X), en haut et en bas (Y) : 5 mm, ou le bord non
    // imprimable le plus large de l'axe quand il est plus grand.
    double BordX = BordSur;
    double BordY = BordSur;

    // Position de la zone d'impression sur le papier.
    double gaucheZone() const { return MargeGauche + DecalageX; }
    double hautZone() const { return MargeHaut + DecalageY; }
    // Ce que le papier permet de dessiner, dans les coordonnées des pages
    // (origine au coin haut gauche de la zone d'impression).
    QRectF zoneSure() const
    {
        return QRectF(BordX - gaucheZone(), BordY - hautZone(), LargeurPapier - 2 * BordX,
                      HauteurPapier - 2 * BordY);
    }
    bool operator==(const GeometriePage &) const = default;
};

// Ce que le système dit de l'imprimante par défaut (ou de celle choisie).
struct InfosImprimante
{
    bool existe = false;
    QString nom;    // nom de la file d'attente
    QString port;   // son emplacement, à défaut le nom de la file
    // Taille imprimable de la page dans l'orientation de l'imprimante, en mm.
    double largeurMm = 0;
    double hauteurMm = 0;
    // Taille du papier dans la même orientation, en mm.
    double largeurPapierMm = 0;
    double hauteurPapierMm = 0;
    // Bords non imprimables, dans la même orientation, en mm ; nuls quand le
    // système ne les donne pas (ils se déduisent alors des tailles).
    QMarginsF margesMm;
};

// Image placée par l'utilisateur sur le livret, en twips de la zone d'impression.
struct Logo
{
    QString chemin;  // vide : emplacement encore sans image
    QRectF rect;
};

// État de l'impression, des polices et de la pagination, partagé par les
// fenêtres de résultats et la boîte d'impression. L'espace de travail en
// possède un pour toute la session : la police et l'imprimante choisies
// survivent aux fenêtres, les logos aussi.
struct EtatImpression
{
    // Imprimante (LireImprimante) et format de sa page (LireFormatPage).
    QString NomImprimante = PasDImprimante;
    QString PortImprimante;
    int LargeurPage = 0;
    int HauteurPage = 0;
    QString OrientationImprimante;
    // L'imprimante choisie par l'utilisateur ; vide : celle du système.
    QString ImprimanteChoisie;

    // Géométrie de la page (PreparerPage).
    GeometriePage Geometrie;

    // Police de toutes les pages de résultats.
    QString NomPolice;
    double TaillePolice = 10;
    bool PoliceGras = false;
    bool PoliceItalique = false;

    // Pagination échangée avec la boîte d'impression.
    int PageCourante = 1;
    int NbPages = 1;
    int PageDebut = 1;
    int PageFin = 1;
    int NbCopies = 1;
    int PageImprimee = 1;
    bool ImpressionValidee = false;

    // Logos du livret, gardés pour la session.
    QList<Logo> Logos;

    // D'où viennent les imprimantes : le système, ou un remplaçant (tests).
    std::function<InfosImprimante(const QString &choisie)> source;

    bool aUneImprimante() const { return NomImprimante != PasDImprimante; }

    // Avant d'ouvrir la boîte d'impression : toutes les pages, un exemplaire,
    // rien de validé.
    void nouveauChoix()
    {
        PageImprimee = 1;
        PageDebut = 1;
        PageFin = NbPages;
        NbCopies = 1;
        ImpressionValidee = false;
    }
};
