#include "ui/WindowShape.h"

#include <QBitmap>

#include <cstdlib>
#include <utility>

namespace vorla {

namespace {
// x * a / 255, rounded as the raster painter's source-over does it.
inline uint ByteMul(uint x, uint a) {
    const uint t = x * a;
    return (t + (t >> 8) + 0x80) >> 8;
}
} // namespace

QImage OverKeyColour(QImage picture, const QColor& key) {
    if (picture.isNull()) return QImage();
    if (picture.format() != QImage::Format_ARGB32_Premultiplied)
        picture = std::move(picture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const uint kr = uint(key.red()), kg = uint(key.green()), kb = uint(key.blue());
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = line[x];
            const uint a = qAlpha(c);
            if (a == 255) continue;
            // Premultiplied source over the opaque key colour.
            const uint rest = 255 - a;
            line[x] = qRgb(int(qRed(c) + ByteMul(kr, rest)), int(qGreen(c) + ByteMul(kg, rest)),
                           int(qBlue(c) + ByteMul(kb, rest)));
        }
    }
    // Every alpha is 255 now: the same pixels read as the opaque format.
    picture.reinterpretAsFormat(QImage::Format_RGB32);
    return picture;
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
