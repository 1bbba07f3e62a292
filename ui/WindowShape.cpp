#include "ui/WindowShape.h"

#include <QBitmap>
#include <QPainter>

#include <cstdlib>

namespace vorla {

QImage OverKeyColour(const QImage& picture, const QColor& key) {
    QImage out(picture.size(), QImage::Format_RGB32);
    out.fill(key);
    QPainter p(&out);
    p.drawImage(QPoint(0, 0), picture);
    return out;
}

QRegion ShapeRegion(const QImage& picture, const std::optional<QColor>& key, int tolerance) {
    if (picture.isNull()) return QRegion();
    // Opaque and straight-alpha pixels are read as they are; other formats
    // (premultiplied ones too, whose colours would differ) are converted.
    const QImage argb = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                            ? picture
                            : picture.convertToFormat(QImage::Format_ARGB32);
    QImage mask(argb.size(), QImage::Format_MonoLSB);
    mask.setColor(0, qRgb(255, 255, 255));
    mask.setColor(1, qRgb(0, 0, 0));
    mask.fill(0);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* bits = mask.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = line[x];
            if (qAlpha(c) == 0) continue;
            if (key && std::abs(qRed(c) - key->red()) <= tolerance && std::abs(qGreen(c) - key->green()) <= tolerance &&
                std::abs(qBlue(c) - key->blue()) <= tolerance)
                continue;
            bits[x >> 3] |= uchar(1u << (x & 7)); // MonoLSB: bit x % 8 of byte x / 8
        }
    }
    return QRegion(QBitmap::fromImage(mask));
}

} // namespace vorla
