// The skin's own stroke letters: drawn from paths, so the pictures need no
// installed font and come out the same everywhere. Box: 0.6 wide, 1 high,
// y growing downwards.
#include "SkinDraw.h"

namespace skin {

namespace {

// Builds the stroke outline of one digit in the 0.6 x 1 box. A value outside 0..9 matches no case
// and returns an empty path, so nothing is drawn. Some curves reach slightly past the box, for
// example to y -0.04 or 1.04, so round strokes look even.
QPainterPath Digit(int d) {
    QPainterPath p;
    const qreal w = 0.6;
    switch (d) {
    case 0:
        p.addRoundedRect(QRectF(0, 0, w, 1), 0.3, 0.3);
        break;
    case 1:
        p.moveTo(0.06, 0.2);
        p.lineTo(0.3, 0);
        p.lineTo(0.3, 1);
        break;
    case 2:
        p.moveTo(0.02, 0.26);
        p.cubicTo(0.04, 0.02, 0.58, -0.04, 0.58, 0.28);
        p.cubicTo(0.58, 0.5, 0.2, 0.7, 0.02, 1);
        p.lineTo(0.6, 1);
        break;
    case 3:
        p.moveTo(0.04, 0.12);
        p.cubicTo(0.18, -0.04, 0.58, -0.04, 0.56, 0.25);
        p.cubicTo(0.55, 0.44, 0.36, 0.47, 0.22, 0.47);
        p.cubicTo(0.5, 0.47, 0.62, 0.58, 0.6, 0.74);
        p.cubicTo(0.58, 1.04, 0.14, 1.04, 0.02, 0.86);
        break;
    case 4:
        p.moveTo(0.46, 1);
        p.lineTo(0.46, 0);
        p.lineTo(0.0, 0.7);
        p.lineTo(0.6, 0.7);
        break;
    case 5:
        p.moveTo(0.55, 0);
        p.lineTo(0.08, 0);
        p.lineTo(0.05, 0.45);
        p.cubicTo(0.3, 0.33, 0.6, 0.4, 0.6, 0.68);
        p.cubicTo(0.6, 1.04, 0.14, 1.04, 0.02, 0.86);
        break;
    case 6:
        p.moveTo(0.52, 0.06);
        p.cubicTo(0.3, -0.06, 0.0, 0.1, 0.0, 0.62);
        // The hook runs from the top right down to (0, 0.62) on the left side of the lower loop.
        // The ellipse spans y 0.36 to 1 and is a separate closed subpath.
        p.addEllipse(QRectF(0.0, 0.36, 0.6, 0.64));
        break;
    case 7:
        p.moveTo(0.0, 0.0);
        p.lineTo(0.6, 0.0);
        p.lineTo(0.2, 1.0);
        break;
    case 8:
        // Two stacked loops meet at y 0.46. The upper one is narrower, spanning x 0.05 to 0.55
        // against 0 to 0.6 below.
        p.addEllipse(QRectF(0.05, 0.0, 0.5, 0.46));
        p.addEllipse(QRectF(0.0, 0.46, 0.6, 0.54));
        break;
    case 9:
        p.addEllipse(QRectF(0.0, 0.0, 0.6, 0.64));
        p.moveTo(0.6, 0.38);
        p.cubicTo(0.6, 0.9, 0.3, 1.06, 0.08, 0.94);
        break;
    }
    return p;
}

} // namespace

// Digits go to Digit through digitValue(). Only the listed uppercase letters and marks have
// shapes. Any other character, lowercase included, gives an empty path, and StrokeText still
// advances past it.
QPainterPath Glyph(QChar c) {
    if (c.isDigit()) return Digit(c.digitValue());
    QPainterPath p;
    switch (c.unicode()) {
    case 'V':
        p.moveTo(0, 0);
        p.lineTo(0.3, 1);
        p.lineTo(0.6, 0);
        break;
    case 'O':
        p.addRoundedRect(QRectF(0, 0, 0.6, 1), 0.3, 0.3);
        break;
    case 'R':
        p.moveTo(0.02, 1);
        p.lineTo(0.02, 0);
        p.lineTo(0.34, 0);
        p.cubicTo(0.62, 0, 0.62, 0.52, 0.34, 0.52);
        p.lineTo(0.02, 0.52);
        // The leg is its own subpath. It starts at x 0.32 where the bowl's bottom line sits, so it
        // does not join the stem.
        p.moveTo(0.32, 0.52);
        p.lineTo(0.6, 1);
        break;
    case 'L':
        p.moveTo(0.04, 0);
        p.lineTo(0.04, 1);
        p.lineTo(0.56, 1);
        break;
    case 'A':
        p.moveTo(0, 1);
        p.lineTo(0.3, 0);
        p.lineTo(0.6, 1);
        p.moveTo(0.12, 0.64);
        p.lineTo(0.48, 0.64);
        break;
    case 'I':
        p.moveTo(0.09, 0);
        p.lineTo(0.09, 1);
        break;
    case '?':
        p.moveTo(0.04, 0.24);
        p.cubicTo(0.06, -0.06, 0.58, -0.06, 0.56, 0.24);
        p.cubicTo(0.55, 0.44, 0.3, 0.44, 0.3, 0.68);
        // The dot is a stroke only 0.04 long. The caller's pen width and cap turn it into a
        // visible dot.
        p.moveTo(0.3, 0.96);
        p.lineTo(0.3, 1.0);
        break;
    case '!':
        p.moveTo(0.3, 0);
        p.lineTo(0.3, 0.66);
        p.moveTo(0.3, 0.96);
        p.lineTo(0.3, 1.0);
        break;
    case '+':
        p.moveTo(0.3, 0.2);
        p.lineTo(0.3, 0.8);
        p.moveTo(0.0, 0.5);
        p.lineTo(0.6, 0.5);
        break;
    default:
        break;
    }
    return p;
}

} // namespace skin
