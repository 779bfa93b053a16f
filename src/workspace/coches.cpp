/*
 * Draws the checked and empty checkbox images for the grid at a fixed logical size. Each state is
 * drawn once per device pixel ratio and cached.
 */
#include "workspace/coches.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

QSize TailleCoche()
{
    // Fixed 22 × 22 logical pixels.
    return QSize(22, 22);
}

namespace {

QPixmap DessinerCoche(bool cochee, qreal rapportPixels);

} // namespace

QPixmap ImageCoche(bool cochee, qreal rapportPixels)
{
    // Dessinées une fois par rapport de pixels : la grille en peint des centaines.
    static QHash<QPair<bool, qreal>, QPixmap> cache;
    const auto cle = qMakePair(cochee, rapportPixels);
    auto it = cache.constFind(cle);
    if (it == cache.cend())
        it = cache.insert(cle, DessinerCoche(cochee, rapportPixels));
    return it.value();
}

namespace {

QPixmap DessinerCoche(bool cochee, qreal rapportPixels)
{
    const QSize taille = TailleCoche();
    // Physical size is the logical size times the ratio (22 × 2 gives 44 × 44). The ratio is set
    // on the pixmap so it still paints at 22 logical pixels.
    QPixmap image(taille * rapportPixels);
    image.setDevicePixelRatio(rapportPixels);
    image.fill(Qt::transparent);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A 3.5 inset leaves a 15 × 15 box on half-pixel edges.
    const QRectF boite(3.5, 3.5, taille.width() - 7.0, taille.height() - 7.0);
    if (cochee) {
        p.setPen(QPen(QColor(0x1d, 0x5f, 0x8a), 1.2));
        p.setBrush(QColor(0x2b, 0x7b, 0xb9));
        p.drawRoundedRect(boite, 3, 3);
        QPainterPath coche;
        // The tick points are fractions of the box; the start point is at (6.8, 11.45).
        coche.moveTo(boite.left() + boite.width() * 0.22, boite.top() + boite.height() * 0.53);
        coche.lineTo(boite.left() + boite.width() * 0.43, boite.top() + boite.height() * 0.74);
        coche.lineTo(boite.left() + boite.width() * 0.80, boite.top() + boite.height() * 0.28);
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(coche);
    } else {
        p.setPen(QPen(QColor(0x7a, 0x86, 0x92), 1.2));
        p.setBrush(Qt::white);
        p.drawRoundedRect(boite, 3, 3);
    }
    return image;
}

} // namespace
