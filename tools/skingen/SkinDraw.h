// Drawing helpers and the palette of the default skin: dark graphite
// surfaces in a few steps of lightness, light grey lines, one cyan accent.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <functional>
#include <map>
#include <string>

namespace skin {

// Palette.
inline const QColor kBase(18, 20, 23);      // window background
inline const QColor kSurface1(26, 29, 33);  // pages
inline const QColor kSurface2(34, 38, 43);  // raised panels
inline const QColor kSurface3(43, 48, 54);  // controls
inline const QColor kSurface4(54, 60, 67);  // control hover
inline const QColor kLine(52, 54, 62);      // frames (the Line_clr of the layout)
inline const QColor kLineStrong(66, 72, 81);
inline const QColor kWell(13, 15, 18);      // grooves and fields
inline const QColor kMuted(120, 128, 138);  // inactive glyphs
inline const QColor kText(200, 204, 210);   // light grey
inline const QColor kAccent(0, 157, 192);   // the one accent colour
inline const QColor kAccentHi(38, 189, 222);
inline const QColor kAccentLo(0, 104, 128);
inline const QColor kAccentDeep(0, 62, 77);

QColor Mix(const QColor& a, const QColor& b, double t);
QColor Alpha(const QColor& c, int alpha);

// A transparent canvas and a painter with antialiasing on.
QImage Canvas(int w, int h, const QColor& fill = Qt::transparent);
void Begin(QPainter& p, QImage& img);

// A rounded rectangle with a vertical gradient fill and a one-pixel frame
// drawn on the pixel grid (crisp at 100 %).
void Panel(QPainter& p, const QRectF& r, qreal radius, const QColor& top, const QColor& bottom,
           const QColor& frame = QColor());

// Stroke text of the skin's own letters (digits, a few capitals, '?', '+'):
// `height` is the cap height in pixels; returns the width drawn.
qreal StrokeText(QPainter& p, const QString& text, QPointF topLeft, qreal height, const QPen& pen);
qreal StrokeTextWidth(const QString& text, qreal height);
// The path of one glyph in a box of 1 unit height (0.6 wide).
QPainterPath Glyph(QChar c);

// The output: every picture by its path below the product folder.
class Output {
public:
    void Add(const std::string& relPath, const QImage& image); // PNG or BMP by extension
    void AddBytes(const std::string& relPath, const QByteArray& bytes);
    const std::map<std::string, QByteArray>& Files() const { return m_files; }

private:
    std::map<std::string, QByteArray> m_files;
};

QByteArray EncodeImage(const QImage& image, const char* format);

// Drawing groups (one file each).
void DrawControls(Output& out);
void DrawWindows(Output& out);
void DrawPictures(Output& out);
QByteArray WriteIco(const std::function<QImage(int)>& drawAtSize, const int* sizes, int count);
QImage DrawAppIcon(int size);

// Shared pieces: the mouse seen from above (in a 240 x 400 design box
// scaled into `box`), the logo mark (a V in a rounded square), the wordmark.
void DrawMouse(QPainter& p, const QRectF& box, bool lit);
void DrawLogoMark(QPainter& p, const QRectF& box);
void DrawWordmark(QPainter& p, QPointF topLeft, qreal height, const QColor& color, qreal weight);

} // namespace skin
