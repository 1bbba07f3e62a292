/*
 * Cuts a window shape from a picture by a key colour: OverKeyColour flattens the picture onto the
 * key, so transparent pixels become the key, and KeyColourRegion keeps only pixels far from it.
 */
#include "ui/main/WindowShape.h"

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

QRegion KeyColourRegion(const QImage& composed, const QColor& key, int tolerance) {
    if (composed.isNull()) return QRegion();
    const QImage rgb = composed.convertToFormat(QImage::Format_RGB32);
    QImage mask(rgb.size(), QImage::Format_MonoLSB);
    // Index 1 is black so that the bitmap built from this mask counts set pixels as inside the
    // region; the fill starts every pixel outside.
    mask.setColor(0, qRgb(255, 255, 255));
    mask.setColor(1, qRgb(0, 0, 0));
    mask.fill(0);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = line[x];
            // With tolerance 8 and key (255,0,255), the pixel (250,3,252) stays outside, while
            // (255,0,200) is kept because its blue differs by 55.
            if (std::abs(qRed(c) - key.red()) > tolerance || std::abs(qGreen(c) - key.green()) > tolerance ||
                std::abs(qBlue(c) - key.blue()) > tolerance)
                mask.setPixel(x, y, 1);
        }
    }
    return QRegion(QBitmap::fromImage(mask));
}

} // namespace vorla
