/*
 * Provides the shared drawing helpers: colour arithmetic, canvases, painter setup, framed panels,
 * stroke text laid out from Glyph shapes, and image encoding. A picture is made with Canvas, then
 * Begin, then drawing calls, then Output::Add. Add picks BMP or PNG from the path's extension and
 * stores the bytes in m_files under the relative path. A later Add or AddBytes with the same path
 * replaces the earlier bytes. StrokeTextWidth and StrokeText use the same advance table and must
 * change together.
 */
#include "SkinDraw.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLinearGradient>

namespace skin {

// Interpolates each channel, alpha included, and rounds by adding 0.5 before truncating. t 0 gives
// a and t 1 gives b; red 0 to 255 at t 0.5 gives int(128.0) = 128.
QColor Mix(const QColor& a, const QColor& b, double t) {
    return QColor(int(a.red() + (b.red() - a.red()) * t + 0.5), int(a.green() + (b.green() - a.green()) * t + 0.5),
                  int(a.blue() + (b.blue() - a.blue()) * t + 0.5), int(a.alpha() + (b.alpha() - a.alpha()) * t + 0.5));
}

QColor Alpha(const QColor& c, int alpha) {
    QColor r = c;
    r.setAlpha(alpha);
    return r;
}

// The premultiplied format is the one QPainter draws into fastest. EncodeImage converts it to
// straight alpha when writing.
QImage Canvas(int w, int h, const QColor& fill) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

// Antialiasing is on for every picture. The painter must be ended, or destroyed, before the image
// is read.
void Begin(QPainter& p, QImage& img) {
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void Panel(QPainter& p, const QRectF& r, qreal radius, const QColor& top, const QColor& bottom, const QColor& frame) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.save();
    if (frame.isValid()) {
        // Frame as the outer ring, fill inset by one pixel: both on the grid.
        p.setPen(Qt::NoPen);
        p.setBrush(frame);
        p.drawRoundedRect(r, radius, radius);
        p.setBrush(g);
        // Shrinking the radius by 1 keeps the inner curve concentric with the frame. A radius of 1
        // or less gives square inner corners.
        const qreal inner = radius > 1 ? radius - 1 : 0;
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), inner, inner);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(r, radius, radius);
    }
    p.restore();
}

// Adds each character's advance times height, plus a 0.28 * height gap between characters but not
// after the last. For "VORLA" at height 10 this is 5 * 6 + 4 * 2.8 = 41.2.
qreal StrokeTextWidth(const QString& text, qreal height) {
    qreal w = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Spaces, '1' and 'I' have narrower advances. Everything else takes the full 0.6 box
        // width.
        const qreal adv = c == ' ' ? 0.5 : (c == '1' ? 0.42 : c == 'I' ? 0.18 : 0.6);
        w += adv * height + (i + 1 < text.size() ? 0.28 * height : 0);
    }
    return w;
}

qreal StrokeText(QPainter& p, const QString& text, QPointF topLeft, qreal height, const QPen& pen) {
    p.save();
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    qreal x = topLeft.x();
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const qreal adv = c == ' ' ? 0.5 : (c == '1' ? 0.42 : c == 'I' ? 0.18 : 0.6);
        if (c != ' ') {
            QTransform t;
            t.translate(x, topLeft.y());
            t.scale(height, height);
            // The transform is applied to the path rather than the painter, so the glyph scales by
            // height while the pen width stays in pixels.
            p.drawPath(t.map(Glyph(c)));
        }
        // The gap is added after every character, the last one included. The return value is
        // therefore 0.28 * height more than StrokeTextWidth for non-empty text, for example 44.0
        // against 41.2.
        x += adv * height + 0.28 * height;
    }
    p.restore();
    return x - topLeft.x();
}

QByteArray EncodeImage(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    QImage img = image;
    // 3780 dots per metre is about 96 dpi. Fixing it makes the same picture encode to the same
    // bytes.
    img.setDotsPerMeterX(3780); // 96 dpi, written the same way every time
    img.setDotsPerMeterY(3780);
    // BMP output drops alpha through RGB32. Other formats get straight, non-premultiplied ARGB32.
    if (QByteArray(format) == "bmp")
        img = img.convertToFormat(QImage::Format_RGB32);
    else
        img = img.convertToFormat(QImage::Format_ARGB32);
    writer.write(img);
    return bytes;
}

void Output::Add(const std::string& relPath, const QImage& image) {
    // The extension check is case-sensitive and needs a path longer than four characters. "x.BMP"
    // and ".bmp" are both encoded as PNG.
    const bool bmp = relPath.size() > 4 && relPath.compare(relPath.size() - 4, 4, ".bmp") == 0;
    m_files[relPath] = EncodeImage(image, bmp ? "bmp" : "png");
}

// Stores the bytes unchanged, for data already encoded such as the result of WriteIco.
void Output::AddBytes(const std::string& relPath, const QByteArray& bytes) { m_files[relPath] = bytes; }

} // namespace skin
