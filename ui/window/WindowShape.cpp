#include "ui/window/WindowShape.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <vector>
#include <utility>

namespace vorla {

namespace {
// x * a / 255, rounded as the raster painter's source-over does it.
inline uint ByteMul(uint x, uint a) {
    const uint t = x * a;
    return (t + (t >> 8) + 0x80) >> 8;
}
// Whether a straight-alpha pixel belongs to the shape.
bool InShape(QRgb c, const std::optional<QColor>& key, int tolerance) {
    if (qAlpha(c) == 0) return false;
    return !(key && std::abs(qRed(c) - key->red()) <= tolerance && std::abs(qGreen(c) - key->green()) <= tolerance &&
             std::abs(qBlue(c) - key->blue()) <= tolerance);
}

} // namespace

QImage OverKeyColour(QImage picture, const QColor& key) {
    if (picture.isNull()) return QImage();
    if (picture.format() != QImage::Format_ARGB32_Premultiplied)
        picture = std::move(picture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const uint kr = uint(key.red()), kg = uint(key.green()), kb = uint(key.blue());
    const int width = picture.width(), height = picture.height();
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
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
    const auto inside = [&](QRgb c) { return InShape(c, key, tolerance); };
    const int width = argb.width(), height = argb.height();
    // The runs of each row; rows with the same runs as the row above make
    // that band taller. Bands of rectangles sorted by y, then x, that neither
    // overlap nor touch sideways: the form a region takes as it is.
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> runs, bandRuns;
    size_t bandStart = 0;
    int bandTop = 0;
    const auto closeBand = [&](int bottom) {
        for (size_t i = bandStart; i < rects.size(); ++i) rects[i].setBottom(bottom);
    };
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        runs.clear();
        for (int x = 0; x < width;) {
            if (!inside(line[x])) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < width && inside(line[x])) ++x;
            runs.emplace_back(from, x - 1);
        }
        if (y > 0 && runs == bandRuns) continue; // the band grows
        closeBand(y - 1);
        bandStart = rects.size();
        bandTop = y;
        for (const auto& [from, to] : runs) rects.push_back(QRect(QPoint(from, bandTop), QPoint(to, bandTop)));
        bandRuns = runs;
    }
    closeBand(height - 1);
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

bool ShapesByTransparency() { return QGuiApplication::platformName().startsWith("wayland"); }

void ShapeWindow(QWidget* window, QImage& picture, const std::optional<QColor>& key, int tolerance) {
    if (picture.isNull()) return;
    if (!ShapesByTransparency()) {
        window->setMask(ShapeRegion(picture, key, tolerance));
        return;
    }
    // The pixels outside the shape become transparent, and the window
    // shows what lies below them.
    QImage cut = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < cut.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(cut.scanLine(y));
        for (int x = 0; x < cut.width(); ++x)
            if (!InShape(line[x], key, tolerance)) line[x] = 0;
    }
    picture = std::move(cut).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->clearMask();
}

} // namespace vorla
