#include "pages/peintre.h"

#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>

#include <algorithm>
#include <cmath>
#include <deque>

namespace {

// L'image d'un logo, lue une fois pour toutes les pages de même échelle : la
// même image (même clé de cache) n'est mise qu'une fois dans un PDF, quel que
// soit le nombre de pages qui la montrent. Le fichier changé sur le disque
// (date, taille) est relu.
QImage ImageLue(const QString &chemin, QSize voulue)
{
    struct Entree
    {
        QString chemin;
        QSize taille;
        QDateTime date;
        qint64 octets;
        QImage image;
    };
    static QMutex verrou;
    static std::deque<Entree> cache;
    constexpr size_t Gardees = 4;

    const QFileInfo info(chemin);
    const QDateTime date = info.lastModified();
    const qint64 octets = info.size();
    QMutexLocker garde(&verrou);
    for (const Entree &e : cache)
        if (e.chemin == chemin && e.taille == voulue && e.date == date && e.octets == octets)
            return e.image;
    // Une image vectorielle est lue à la taille où elle s'imprime, et reste
    // nette ; une image en pixels n'est jamais agrandie (le PDF grossirait
    // pour rien), seulement réduite quand elle est plus grande qu'imprimée.
    QImageReader lecteur(chemin);
    const QByteArray format = lecteur.format();
    const bool vectorielle = format == "svg" || format == "svgz";
    const QSize naturelle = lecteur.size();
    const bool reduire = naturelle.isValid()
        && (naturelle.width() > voulue.width() || naturelle.height() > voulue.height());
    if (lecteur.supportsOption(QImageIOHandler::ScaledSize) && (vectorielle || reduire))
        lecteur.setScaledSize(voulue);
    QImage image = lecteur.read();
    cache.push_front({chemin, voulue, date, octets, image});
    if (cache.size() > Gardees)
        cache.pop_back();
    return image;
}

} // namespace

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
            const QSize voulue(std::max(1, int(std::lround(o.l * pixelsParTwip))),
                               std::max(1, int(std::lround(o.h * pixelsParTwip))));
            const QImage image = ImageLue(o.texte, voulue);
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
