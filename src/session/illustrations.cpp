#include "session/illustrations.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <array>

namespace {

using Palette::Bleu;
using Palette::Orange;
using Palette::Sarcelle;
const QColor &BleuNuit = Palette::Encre;
const QColor BleuFonce(0x17, 0x4C, 0x8A);
const QColor BleuVif(0x2F, 0x7B, 0xC9);
const QColor BleuPale(0xDC, 0xEA, 0xF7);
const QColor Vitre(0x9C, 0xC7, 0xEC);
const QColor SarcelleFoncee(0x13, 0x7F, 0x7A);
const QColor SarcelleClaire(0x8F, 0xD3, 0xCC);
const QColor SarcellePale(0xD5, 0xF0, 0xEC);
const QColor OrangeFonce(0xD2, 0x6F, 0x12);
const QColor OrangeClair(0xF7, 0xC0, 0x8A);
const QColor OrangePale(0xFC, 0xE8, 0xD3);
const QColor Mur(0xF4, 0xE7, 0xD0);
const QColor MurClair(0xFA, 0xF1, 0xE2);
const QColor Pierre(0xD9, 0xC8, 0xA9);
const QColor Gris(0xB8, 0xC2, 0xCC);

// Image transparente à la densité de l'écran : on y dessine ensuite en
// coordonnées logiques, Qt se charge des pixels physiques. Une QImage, pour
// que les dessins puissent se faire hors du fil de la fenêtre.
QImage Toile(QSize taille, qreal ratio)
{
    const QSize physique(std::max(1, qCeil(taille.width() * ratio)),
                         std::max(1, qCeil(taille.height() * ratio)));
    QImage toile(physique, QImage::Format_ARGB32_Premultiplied);
    toile.setDevicePixelRatio(ratio);
    toile.fill(Qt::transparent);
    return toile;
}

void PreparerPinceau(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// Les emblèmes se dessinent dans un carré de 100 unités, centré.
void CadrerCarre(QPainter &p, QSize taille)
{
    const qreal cote = std::min(taille.width(), taille.height());
    p.translate((taille.width() - cote) / 2.0, (taille.height() - cote) / 2.0);
    p.scale(cote / 100.0, cote / 100.0);
}

void Pastille(QPainter &p, const QColor &teinte)
{
    p.setPen(Qt::NoPen);
    p.setBrush(teinte);
    p.drawEllipse(QPointF(50, 50), 47, 47);
}

QPen Trait(const QColor &couleur, qreal epaisseur)
{
    return QPen(couleur, epaisseur, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Fenetre(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(r.adjusted(-1.2, -1.2, 1.2, 1.2));
    p.setBrush(Vitre);
    p.drawRect(r);
    // Reflet en biais : la vitre paraît moins plate.
    QPainterPath reflet;
    reflet.moveTo(r.left(), r.top() + r.height() * 0.55);
    reflet.lineTo(r.left() + r.width() * 0.55, r.top());
    reflet.lineTo(r.left() + r.width() * 0.85, r.top());
    reflet.lineTo(r.left(), r.top() + r.height() * 0.85);
    reflet.closeSubpath();
    p.setBrush(QColor(255, 255, 255, 80));
    p.drawPath(reflet);
    p.setPen(QPen(Qt::white, 1.0));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
}

void PorteVoutee(QPainter &p, const QRectF &r, const QColor &couleur)
{
    const qreal rayon = r.width() / 2.0;
    QPainterPath porte;
    porte.moveTo(r.left(), r.bottom());
    porte.lineTo(r.left(), r.top() + rayon);
    porte.arcTo(QRectF(r.left(), r.top(), r.width(), r.width()), 180, -180);
    porte.lineTo(r.right(), r.bottom());
    porte.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(couleur);
    p.drawPath(porte);
}

void Arbre(QPainter &p, QPointF pied, qreal hauteur)
{
    const qreal h = hauteur;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8C, 0x6E, 0x52));
    p.drawRect(QRectF(pied.x() - h * 0.05, pied.y() - h * 0.42, h * 0.10, h * 0.42));
    p.setBrush(SarcelleFoncee);
    p.drawEllipse(QPointF(pied.x(), pied.y() - h * 0.62), h * 0.30, h * 0.34);
    p.setBrush(Sarcelle);
    p.drawEllipse(QPointF(pied.x() - h * 0.06, pied.y() - h * 0.68), h * 0.22, h * 0.25);
}

void Nuage(QPainter &p, QPointF centre, qreal l)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRoundedRect(QRectF(centre.x() - l / 2, centre.y(), l, l * 0.22), l * 0.11, l * 0.11);
    p.drawEllipse(QPointF(centre.x() - l * 0.16, centre.y() + l * 0.02), l * 0.17, l * 0.15);
    p.drawEllipse(QPointF(centre.x() + l * 0.10, centre.y() - l * 0.02), l * 0.22, l * 0.20);
}

// « ÉCOLE » tracé en traits blancs au milieu de `plaque` : un dessin et non
// un texte, si bien que les images se dessinent sans charger de police (elles
// se font dans un fil à part, et le chargement des polices est commun à tous
// les fils : il ferait attendre la fenêtre).
void Lettrage(QPainter &p, const QRectF &plaque)
{
    const qreal h = 6.6;    // hauteur d'une lettre
    const qreal l = 4.4;    // largeur d'une lettre
    const qreal pas = 6.8;  // d'une lettre à la suivante
    const qreal x0 = plaque.center().x() - (4 * pas + l) / 2;
    const qreal y0 = plaque.center().y() - h / 2 + 0.6;  // un peu bas : l'accent tient au-dessus
    p.setPen(QPen(Qt::white, 1.15, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    const auto lettreE = [&](qreal x) {
        p.drawPolyline(QPolygonF({QPointF(x + l, y0), QPointF(x, y0), QPointF(x, y0 + h), QPointF(x + l, y0 + h)}));
        p.drawLine(QPointF(x, y0 + h / 2), QPointF(x + l * 0.8, y0 + h / 2));
    };
    lettreE(x0);
    p.drawLine(QPointF(x0 + l * 0.35, y0 - 1.0), QPointF(x0 + l * 0.8, y0 - 2.3));
    p.drawArc(QRectF(x0 + pas, y0, l, h), 40 * 16, 280 * 16);
    p.drawEllipse(QRectF(x0 + 2 * pas, y0, l, h));
    p.drawPolyline(QPolygonF({QPointF(x0 + 3 * pas, y0), QPointF(x0 + 3 * pas, y0 + h),
                              QPointF(x0 + 3 * pas + l, y0 + h)}));
    lettreE(x0 + 4 * pas);
}

// Le bâtiment, dans une boîte de -24..224 sur 0..140 unités, sol à y = 140.
void Batiment(QPainter &p)
{
    p.setPen(Qt::NoPen);

    // Allée qui mène à la porte.
    p.setBrush(QColor(0xF6, 0xEE, 0xDD));
    p.drawPolygon(QPolygonF({QPointF(90, 140), QPointF(110, 140), QPointF(128, 175), QPointF(72, 175)}));

    Arbre(p, QPointF(-10, 140), 62);
    Arbre(p, QPointF(210, 140), 54);

    // Ailes.
    p.setBrush(Mur);
    p.drawRect(QRectF(10, 72, 52, 68));
    p.drawRect(QRectF(138, 72, 52, 68));
    p.setBrush(Bleu);
    p.drawRect(QRectF(6, 66, 58, 7));
    p.drawRect(QRectF(136, 66, 58, 7));
    for (int rangee = 0; rangee < 2; ++rangee) {
        for (int colonne = 0; colonne < 3; ++colonne) {
            const qreal y = 82 + rangee * 27;
            Fenetre(p, QRectF(17 + colonne * 15, y, 9, 16));
            Fenetre(p, QRectF(145 + colonne * 15, y, 9, 16));
        }
    }

    // Corps central, fronton et horloge.
    p.setPen(Qt::NoPen);
    p.setBrush(MurClair);
    p.drawRect(QRectF(60, 56, 80, 84));
    p.setBrush(Bleu);
    p.drawPolygon(QPolygonF({QPointF(54, 52), QPointF(100, 20), QPointF(146, 52)}));
    p.setBrush(BleuFonce);
    p.drawRect(QRectF(54, 50, 92, 7));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(100, 38), 7.5, 7.5);
    p.setPen(Trait(BleuNuit, 1.4));
    p.drawLine(QPointF(100, 38), QPointF(100, 33));
    p.drawLine(QPointF(100, 38), QPointF(103.5, 39.5));

    // Mât et drapeau.
    p.setPen(Trait(BleuNuit, 1.5));
    p.drawLine(QPointF(100, 21), QPointF(100, 1));
    p.setPen(Qt::NoPen);
    p.setBrush(Orange);
    QPainterPath drapeau;
    drapeau.moveTo(100.8, 1.5);
    drapeau.cubicTo(106, -0.5, 110, 3.5, 117, 1.5);
    drapeau.lineTo(114, 6.5);
    drapeau.lineTo(117, 11.5);
    drapeau.cubicTo(110, 13.5, 106, 9.5, 100.8, 11.5);
    drapeau.closeSubpath();
    p.drawPath(drapeau);

    // Plaque au fronton du corps central.
    p.setBrush(Bleu);
    const QRectF plaque(74, 61, 52, 12);
    p.drawRoundedRect(plaque, 2, 2);
    Lettrage(p, plaque);

    Fenetre(p, QRectF(67, 80, 12, 20));
    Fenetre(p, QRectF(121, 80, 12, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(100, 88), 7.2, 7.2);
    p.setBrush(Vitre);
    p.drawEllipse(QPointF(100, 88), 6, 6);

    PorteVoutee(p, QRectF(89, 103, 22, 34), Sarcelle);
    p.setPen(Trait(SarcelleFoncee, 1.0));
    p.drawLine(QPointF(100, 108), QPointF(100, 137));
    p.setPen(Qt::NoPen);
    p.setBrush(OrangeClair);
    p.drawEllipse(QPointF(97, 122), 1.1, 1.1);
    p.drawEllipse(QPointF(103, 122), 1.1, 1.1);

    // Soubassement et marches.
    p.setBrush(Pierre);
    p.drawRect(QRectF(6, 137, 188, 3));
    p.setBrush(Gris);
    p.drawRect(QRectF(84, 137, 32, 3));
    p.drawRect(QRectF(80, 140, 40, 3));
}

} // namespace

QImage DessinerEcole(QSize taille, qreal ratio)
{
    QImage image = Toile(taille, ratio);
    QPainter p(&image);
    PreparerPinceau(p);
    const qreal l = taille.width();
    const qreal h = taille.height();
    const qreal arrondi = std::min(l, h) * 0.05;

    QPainterPath carte;
    carte.addRoundedRect(QRectF(0, 0, l, h), arrondi, arrondi);
    p.setClipPath(carte);

    QLinearGradient ciel(0, 0, 0, h);
    ciel.setColorAt(0.0, QColor(0xC4, 0xDE, 0xF4));
    ciel.setColorAt(0.8, QColor(0xF1, 0xF7, 0xFC));
    p.fillRect(QRectF(0, 0, l, h), ciel);

    const qreal sol = h * 0.80;
    const qreal unite = std::min(l, h);
    QRadialGradient halo(QPointF(l * 0.86, h * 0.17), unite * 0.16);
    halo.setColorAt(0.0, QColor(0xF0, 0x8A, 0x24, 90));
    halo.setColorAt(1.0, QColor(0xF0, 0x8A, 0x24, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(QPointF(l * 0.86, h * 0.17), unite * 0.16, unite * 0.16);
    p.setBrush(Orange);
    p.drawEllipse(QPointF(l * 0.86, h * 0.17), unite * 0.07, unite * 0.07);
    Nuage(p, QPointF(l * 0.20, h * 0.12), unite * 0.26);
    Nuage(p, QPointF(l * 0.62, h * 0.07), unite * 0.16);

    // Cour et pelouse.
    p.setBrush(SarcellePale);
    p.drawRect(QRectF(0, sol, l, h - sol));
    p.setBrush(QColor(0xBF, 0xE4, 0xDE));
    p.drawRect(QRectF(0, sol + (h - sol) * 0.55, l, h - sol));

    // Le bâtiment tient dans la largeur et dans la hauteur sous le ciel.
    const qreal echelle = std::min(l * 0.94 / 248.0, (sol - h * 0.05) / 140.0);
    p.translate(l / 2.0 - 100.0 * echelle, sol - 140.0 * echelle);
    p.scale(echelle, echelle);
    Batiment(p);
    return image;
}

QImage DessinerPetiteEcole(QSize taille, qreal ratio)
{
    QImage image = Toile(taille, ratio);
    QPainter p(&image);
    PreparerPinceau(p);
    CadrerCarre(p, taille);
    p.setPen(Qt::NoPen);
    p.setBrush(Mur);
    p.drawRect(QRectF(20, 44, 60, 42));
    p.setBrush(Bleu);
    p.drawPolygon(QPolygonF({QPointF(12, 46), QPointF(50, 18), QPointF(88, 46)}));
    p.setPen(Trait(BleuNuit, 3));
    p.drawLine(QPointF(50, 19), QPointF(50, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(Orange);
    p.drawPolygon(QPolygonF({QPointF(51.5, 4), QPointF(66, 7), QPointF(51.5, 11)}));
    p.setBrush(Vitre);
    p.drawRect(QRectF(26, 54, 11, 13));
    p.drawRect(QRectF(63, 54, 11, 13));
    PorteVoutee(p, QRectF(42, 58, 16, 28), Sarcelle);
    p.setBrush(BleuNuit);
    p.drawRoundedRect(QRectF(12, 86, 76, 6), 2, 2);
    return image;
}

QImage DessinerEcran(QSize taille, qreal ratio)
{
    QImage image = Toile(taille, ratio);
    QPainter p(&image);
    PreparerPinceau(p);
    CadrerCarre(p, taille);
    Pastille(p, BleuPale);

    p.setBrush(BleuNuit);
    p.drawRoundedRect(QRectF(18, 24, 64, 45), 4, 4);
    QLinearGradient dalle(0, 28, 0, 65);
    dalle.setColorAt(0, BleuVif);
    dalle.setColorAt(1, Sarcelle);
    p.setBrush(dalle);
    p.drawRect(QRectF(22, 28, 56, 37));

    // Une petite fenêtre ouverte à l'écran, et trois tesselles en écho à l'emblème.
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(QRectF(27, 33, 30, 22), 1.5, 1.5);
    p.setBrush(Orange);
    p.drawRect(QRectF(27, 33, 30, 4));
    p.setPen(Trait(Gris, 2));
    p.drawLine(QPointF(31, 42), QPointF(51, 42));
    p.drawLine(QPointF(31, 48), QPointF(45, 48));
    p.setPen(Qt::NoPen);
    p.setBrush(Orange);
    p.drawRect(QRectF(62, 35, 9, 9));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(62, 47, 9, 9));
    p.setBrush(OrangeClair);
    p.drawRect(QRectF(62, 59, 9, 3));

    p.setBrush(QColor(0x5A, 0x6B, 0x7D));
    p.drawPolygon(QPolygonF({QPointF(44, 69), QPointF(56, 69), QPointF(59, 78), QPointF(41, 78)}));
    p.setBrush(BleuNuit);
    p.drawRoundedRect(QRectF(33, 77, 34, 5), 2.5, 2.5);
    return image;
}

QImage DessinerReseau(QSize taille, qreal ratio)
{
    QImage image = Toile(taille, ratio);
    QPainter p(&image);
    PreparerPinceau(p);
    CadrerCarre(p, taille);
    Pastille(p, SarcellePale);

    const QPointF centre(50, 52);
    const std::array<QPointF, 3> noeuds{QPointF(20, 27), QPointF(81, 31), QPointF(75, 80)};
    p.setPen(QPen(BleuFonce, 2, Qt::DashLine, Qt::RoundCap));
    for (const QPointF &n : noeuds)
        p.drawLine(centre, n);

    // Le globe couvre le départ des liaisons.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, 23, 23);
    QPainterPath globe;
    globe.addEllipse(centre, 23, 23);
    p.save();
    p.setClipPath(globe);
    p.setPen(Trait(Sarcelle, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 10, 23);
    p.drawLine(QPointF(centre.x(), centre.y() - 23), QPointF(centre.x(), centre.y() + 23));
    for (qreal dy : {-12.0, 0.0, 12.0})
        p.drawLine(QPointF(centre.x() - 23, centre.y() + dy), QPointF(centre.x() + 23, centre.y() + dy));
    p.restore();
    p.setPen(Trait(SarcelleFoncee, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 23, 23);

    p.setPen(QPen(Qt::white, 2.5));
    p.setBrush(Orange);
    for (const QPointF &n : noeuds)
        p.drawEllipse(n, 6.5, 6.5);
    return image;
}

QImage DessinerListe(QSize taille, qreal ratio)
{
    QImage image = Toile(taille, ratio);
    QPainter p(&image);
    PreparerPinceau(p);
    CadrerCarre(p, taille);
    Pastille(p, OrangePale);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1B, 0x2F, 0x45, 40));
    p.drawRoundedRect(QRectF(27, 20, 44, 62), 3, 3);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(25, 17, 44, 62), 3, 3);

    for (int ligne = 0; ligne < 3; ++ligne) {
        const qreal y = 28 + ligne * 16;
        p.setPen(Trait(Bleu, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(31, y, 9, 9), 1.5, 1.5);
        p.setPen(Trait(Gris, 3));
        p.drawLine(QPointF(45, y + 4.5), QPointF(ligne == 2 ? 54 : 62, y + 4.5));
        if (ligne < 2) {
            p.setPen(Trait(Sarcelle, 3));
            p.drawPolyline(QPolygonF({QPointF(32.5, y + 4), QPointF(35.5, y + 7.5), QPointF(42, y - 1.5)}));
        }
    }

    // Crayon posé en travers, la mine vers la dernière case.
    p.save();
    p.translate(86, 36);
    p.rotate(qRadiansToDegrees(qAtan2(36.0, -26.0)));
    p.setPen(Qt::NoPen);
    p.setBrush(SarcelleClaire);
    p.drawRoundedRect(QRectF(0, -4.5, 7, 9), 2, 2);
    p.setBrush(Gris);
    p.drawRect(QRectF(5.5, -4.5, 4.5, 9));
    p.setBrush(Orange);
    p.drawRect(QRectF(10, -4.5, 24, 9));
    p.setBrush(OrangeFonce);
    p.drawRect(QRectF(10, -1.2, 24, 2.4));
    p.setBrush(Mur);
    p.drawPolygon(QPolygonF({QPointF(34, -4.5), QPointF(44, 0), QPointF(34, 4.5)}));
    p.setBrush(BleuNuit);
    p.drawPolygon(QPolygonF({QPointF(40.5, -1.6), QPointF(44, 0), QPointF(40.5, 1.6)}));
    p.restore();
    return image;
}

QImage DessinerMosaique(QSize taille, qreal ratio)
{
    QImage image = Toile(taille, ratio);
    QPainter p(&image);
    PreparerPinceau(p);
    CadrerCarre(p, taille);

    // Le T de Tessera en bleu, entouré de tesselles chaudes et froides.
    const std::array<QColor, 25> tesselles{
        Bleu,          BleuVif,        BleuFonce,      BleuVif,        Bleu,
        OrangeClair,   Sarcelle,       Bleu,           SarcelleClaire, Orange,
        SarcelleClaire, Orange,        BleuVif,        OrangeClair,    Sarcelle,
        Orange,        SarcelleClaire, BleuFonce,      Sarcelle,       OrangeClair,
        Sarcelle,      OrangeClair,    Bleu,           Orange,         SarcelleClaire,
    };
    constexpr qreal cote = 17.0;
    constexpr qreal joint = 3.0;
    constexpr qreal depart = (100.0 - (5 * cote + 4 * joint)) / 2.0;
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 25; ++i) {
        const QRectF tesselle(depart + (i % 5) * (cote + joint), depart + (i / 5) * (cote + joint), cote, cote);
        p.setBrush(tesselles[i]);
        p.drawRoundedRect(tesselle, 2.5, 2.5);
        // Léger éclat en haut à gauche, comme sur une pâte de verre.
        p.setBrush(QColor(255, 255, 255, 45));
        p.drawRoundedRect(QRectF(tesselle.topLeft(), QSizeF(cote, cote * 0.38)), 2.5, 2.5);
    }
    return image;
}

QImage DessinerBandeau(QSize taille, qreal ratio)
{
    QImage image = Toile(taille, ratio);
    QPainter p(&image);
    PreparerPinceau(p);
    const qreal l = taille.width();
    const qreal h = taille.height();
    const qreal arrondi = std::min(h * 0.10, 14.0);

    QPainterPath forme;
    forme.addRoundedRect(QRectF(0, 0, l, h), arrondi, arrondi);
    p.setClipPath(forme);
    // Le texte blanc posé dessus garde un contraste d'au moins 4,5:1 partout :
    // le dégradé finit sur une sarcelle foncée, non sur la sarcelle du liseré.
    QLinearGradient fond(0, 0, l, h);
    fond.setColorAt(0, Bleu);
    fond.setColorAt(1, SarcelleFoncee);
    p.fillRect(QRectF(0, 0, l, h), fond);

    // Tesselles translucides qui s'effacent vers le texte, à droite.
    const qreal t = h / 6.0;
    p.setPen(Qt::NoPen);
    for (int rangee = 0; rangee < 6; ++rangee) {
        for (int colonne = 0; colonne < 4; ++colonne) {
            if ((rangee + colonne) % 3 == 1)
                continue;
            // Assez discrètes pour que le texte blanc reste lisible par-dessus.
            const int alpha = 6 + 6 * colonne;
            p.setBrush(QColor(255, 255, 255, alpha));
            p.drawRoundedRect(QRectF(l - (4 - colonne) * t * 1.05, rangee * t * 1.05 - t * 0.4, t * 0.88, t * 0.88),
                              t * 0.12, t * 0.12);
        }
    }
    p.setBrush(Orange);
    p.drawRect(QRectF(0, h - std::max(3.0, h * 0.045), l, h));
    return image;
}

QImage DessinerCurseur(qreal ratio)
{
    QImage image = Toile(QSize(32, 32), ratio);
    QPainter p(&image);
    PreparerPinceau(p);
    const QPolygonF fleche({QPointF(2, 2), QPointF(2, 24), QPointF(8, 18.5), QPointF(12.5, 28),
                            QPointF(16.5, 26.2), QPointF(12, 17), QPointF(20, 17)});
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Bleu);
    p.drawPolygon(fleche);
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(Orange);
    p.drawRect(QRectF(19.5, 21.5, 6, 6));
    return image;
}
