/*
 * Paints a fixed 240 by 80 picture in two given colours and returns it as PNG bytes. The shapes go
 * on from back to front, so their order decides what covers what, and painting must be finished
 * before the image is encoded.
 */
#include "CompanyLogo.h"

#include "Error.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace mc {

QByteArray CompanyLogo::png(const QColor &primary, const QColor &secondary)
{
    QImage image(240, 80, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter;
        if (!painter.begin(&image))
            throw Error(QStringLiteral("Não foi possível desenhar o logotipo da empresa."));
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient sky(0, 0, 0, 80);
        sky.setColorAt(0, secondary.lighter(170));
        sky.setColorAt(1, Qt::white);
        painter.setPen(QPen(primary, 2));
        painter.setBrush(sky);
        // The 2-pixel pen is centred on the outline, so an inset of 1 keeps the border inside the
        // image.
        painter.drawRoundedRect(QRectF(1, 1, 238, 78), 12, 12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(secondary);
        painter.drawEllipse(QPointF(60, 52), 26, 26);
        QPainterPath hills;
        hills.moveTo(2, 60);
        hills.cubicTo(60, 30, 120, 78, 238, 46);
        hills.lineTo(238, 78);
        hills.lineTo(2, 78);
        hills.closeSubpath();
        painter.setBrush(primary);
        // Drawn after the circle so that it hides the circle's lower part.
        painter.drawPath(hills);
        painter.setBrush(primary.darker(130));
        // The bars share a base at y = 64 while they grow: the first spans 40 to 64, the last 16
        // to 64.
        for (int bar = 0; bar < 4; ++bar)
            painter.drawRect(QRectF(140 + bar * 20, 40 - bar * 8, 12, 24 + bar * 8));
        if (!painter.end())
            throw Error(QStringLiteral("Não foi possível desenhar o logotipo da empresa."));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        throw Error(QStringLiteral("Não foi possível gravar o logotipo da empresa em PNG."));
    return bytes;
}

} // namespace mc
