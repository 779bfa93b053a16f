#include "pages/peintre.h"

#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

void DessinerPage(QPainter &p, const PageDessin &page, double pixelsParTwip)
{
    if (pixelsParTwip <= 0)
        return;
    p.save();
    p.scale(pixelsParTwip, pixelsParTwip);
    // Un demi-point, et jamais moins d'un pixel.
    QPen trait(Qt::black);
    trait.setWidthF(std::max(EpaisseurTrait, 1.0 / pixelsParTwip));
    trait.setCapStyle(Qt::FlatCap);
    p.setPen(trait);
    p.setBrush(Qt::NoBrush);

    Police courante;
    bool policePosee = false;
    double ascendante = 0;
    for (const Operation &o : page.operations) {
        switch (o.genre) {
        case Operation::Texte: {
            if (o.texte.isEmpty())
                break;
            if (!policePosee || !(o.police == courante)) {
                const QFont f = o.police.font();
                p.setFont(f);
                ascendante = QFontMetricsF(f).ascent();
                courante = o.police;
                policePosee = true;
            }
            p.drawText(QPointF(o.x, o.y + ascendante), o.texte);
            break;
        }
        case Operation::Ligne:
            p.drawLine(QPointF(o.x, o.y), QPointF(o.x + o.l, o.y + o.h));
            break;
        case Operation::Rectangle:
            p.drawRect(QRectF(o.x, o.y, o.l, o.h));
            break;
        case Operation::Case: {
            const QRectF r(o.x, o.y, o.l, o.h);
            p.drawRect(r);
            if (o.cochee) {
                p.drawLine(r.topLeft(), r.bottomRight());
                p.drawLine(r.topRight(), r.bottomLeft());
            }
            break;
        }
        case Operation::Image: {
            if (o.texte.isEmpty())
                break;
            // Image lue à la taille où elle s'imprime : une image vectorielle reste nette.
            QImageReader lecteur(o.texte);
            const QSize voulue(std::max(1, int(std::lround(o.l * pixelsParTwip))),
                               std::max(1, int(std::lround(o.h * pixelsParTwip))));
            if (lecteur.supportsOption(QImageIOHandler::ScaledSize))
                lecteur.setScaledSize(voulue);
            const QImage image = lecteur.read();
            if (!image.isNull()) {
                p.setRenderHint(QPainter::SmoothPixmapTransform, true);
                p.drawImage(QRectF(o.x, o.y, o.l, o.h), image);
            }
            break;
        }
        }
    }
    p.restore();
}
