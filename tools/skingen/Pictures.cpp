// The mouse picture, the gun pictures, the fire-key logo, the logo mark,
// the wordmark and the program icon.
#include "SkinDraw.h"

#include <QRadialGradient>

namespace skin {

namespace {

// The mouse in its 240 x 400 design box. Its buttons lie under the Mark1 ..
// Mark10 rectangles of the bundled cfg.ini: left 20,10,90,140; right
// 130,10,90,140; wheel 105,45,30,60; forward 0,170,18,50; back 0,230,18,50;
// DPI up 105,115,30,22; DPI down 105,142,30,22; side front 0,120,18,40;
// palm 95,300,50,25 and 95,330,50,22.
QPainterPath MouseBodyPath() {
    // The outline is symmetric about x 120, built from six cubics running clockwise from the top
    // centre back to it. It fills roughly x 18..222 and y 8..396 of the design box.
    QPainterPath body;
    body.moveTo(120, 8);
    body.cubicTo(178, 8, 214, 50, 218, 120);
    body.cubicTo(222, 190, 228, 262, 222, 316);
    body.cubicTo(214, 376, 174, 396, 120, 396);
    body.cubicTo(66, 396, 26, 376, 18, 316);
    body.cubicTo(12, 262, 18, 190, 22, 120);
    body.cubicTo(26, 50, 62, 8, 120, 8);
    body.closeSubpath();
    return body;
}

// Where the two main buttons end (a gentle curve across the body).
QPainterPath ButtonZone(bool left) {
    // The two halves stop at x 116.5 and 123.5, leaving a 7-unit gap down the middle for the
    // wheel. Each lower edge dips from y 154 at the outside to 172 at the centre. Intersecting
    // with the body trims the zones to the mouse outline.
    QPainterPath zone;
    if (left) {
        zone.moveTo(0, 0);
        zone.lineTo(116.5, 0);
        zone.lineTo(116.5, 172);
        zone.quadTo(60, 162, 0, 154);
    } else {
        zone.moveTo(123.5, 0);
        zone.lineTo(240, 0);
        zone.lineTo(240, 154);
        zone.quadTo(180, 162, 123.5, 172);
    }
    zone.closeSubpath();
    return MouseBodyPath().intersected(zone);
}

// The vertical gradient runs from lightAt - 60 to lightAt + 160. The same shading therefore lands
// in the same place relative to each shape's top. Lit shapes use the accent colours; unlit ones
// use greys.
void Shell(QPainter& p, const QPainterPath& path, bool lit, qreal lightAt) {
    QLinearGradient g(0, lightAt - 60, 0, lightAt + 160);
    if (lit) {
        g.setColorAt(0, kAccentHi);
        g.setColorAt(1, kAccentLo);
    } else {
        g.setColorAt(0, QColor(58, 64, 72));
        g.setColorAt(1, QColor(34, 38, 43));
    }
    p.setBrush(g);
    p.setPen(QPen(lit ? QColor(150, 230, 248) : QColor(74, 81, 90), 1.2));
    p.drawPath(path);
}

// Passes the key's own top as lightAt, so every small key is shaded from its top edge.
void SmallKey(QPainter& p, const QRectF& r, qreal radius, bool lit) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    Shell(p, path, lit, r.top());
}

} // namespace

// Maps the 240 x 400 design box onto box, with x and y scaled separately. save/restore keeps the
// caller's transform, pen and brush. Layers are painted in order: shadow, body, strips, logo, main
// buttons, wheel, then small keys, each over the ones before.
void DrawMouse(QPainter& p, const QRectF& box, bool lit) {
    p.save();
    p.translate(box.topLeft());
    p.scale(box.width() / 240.0, box.height() / 400.0);
    const QPainterPath body = MouseBodyPath();

    // Shadow, body, rim light.
    p.setPen(Qt::NoPen);
    // Radial stops start at 0.8, so the shadow stays at alpha 70 out to 160 units and fades to
    // nothing by 200. Horizontally the ellipse reaches only 118, so only its top and bottom fade.
    // Its bottom at y 402 is cut by the 400-high picture.
    QRadialGradient shadow(QPointF(120, 212), 200);
    shadow.setColorAt(0.8, QColor(0, 0, 0, 70));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(shadow);
    p.drawEllipse(QPointF(120, 210), 118, 192);
    // Horizontal gradient that is darkest at both flanks and lightest down the centre line.
    QLinearGradient bodyFill(0, 0, 240, 0);
    bodyFill.setColorAt(0, QColor(30, 33, 38));
    bodyFill.setColorAt(0.5, QColor(44, 49, 55));
    bodyFill.setColorAt(1, QColor(30, 33, 38));
    p.setBrush(bodyFill);
    p.setPen(QPen(QColor(78, 86, 96), 1.4));
    p.drawPath(body);

    // Light strips along both flanks of the palm, following the outline.
    p.setBrush(Qt::NoBrush);
    // Unlit strips still glow in the accent colour at alpha 210. Lit strips switch to the bright
    // accent.
    p.setPen(QPen(lit ? kAccentHi : Alpha(kAccent, 210), 3, Qt::SolidLine, Qt::RoundCap));
    QPainterPath leftStrip, rightStrip;
    leftStrip.moveTo(25, 292);
    leftStrip.cubicTo(25, 330, 34, 356, 50, 372);
    rightStrip.moveTo(215, 292);
    rightStrip.cubicTo(215, 330, 206, 356, 190, 372);
    p.drawPath(leftStrip);
    p.drawPath(rightStrip);
    // The logo in the middle of the palm.
    DrawLogoMark(p, QRectF(108, 236, 24, 24));

    // Main buttons.
    Shell(p, ButtonZone(true), lit, 20);
    // Both main buttons share lightAt 20, so their shading matches across the gap.
    Shell(p, ButtonZone(false), lit, 20);

    // Wheel channel and wheel.
    p.setPen(Qt::NoPen);
    // The dark channel is drawn first, and the wheel and DPI keys are then drawn inside it.
    p.setBrush(QColor(14, 16, 19));
    p.drawRoundedRect(QRectF(109, 40, 22, 130), 9, 9);
    SmallKey(p, QRectF(113, 47, 14, 56), 7, lit);
    p.setPen(QPen(lit ? Alpha(Qt::white, 140) : QColor(88, 96, 106), 1));
    // Draws ten ridges, at y 53, 58, ... 98. The +0.5 puts the 1-unit line on pixel centres when
    // the mouse is drawn at 1:1.
    for (int y = 53; y < 99; y += 5) p.drawLine(QPointF(115, y + 0.5), QPointF(125, y + 0.5));

    // DPI buttons behind the wheel.
    SmallKey(p, QRectF(112, 117, 16, 17), 4, lit);
    // DPI down sits at y 144, below DPI up at 117, both inside the channel that ends at y 170.
    SmallKey(p, QRectF(112, 144, 16, 17), 4, lit);
    // Side buttons along the left flank: front, forward, back.
    SmallKey(p, QRectF(4, 124, 12, 32), 5, lit);
    // Forward and back keys are 42 high, against 32 for the front side key above them.
    SmallKey(p, QRectF(4, 174, 12, 42), 5, lit);
    SmallKey(p, QRectF(4, 234, 12, 42), 5, lit);
    // Two buttons on the palm.
    SmallKey(p, QRectF(97, 302, 46, 21), 6, lit);
    // The second palm key is 2 units shorter so it stays inside the narrowing body near the
    // bottom.
    SmallKey(p, QRectF(97, 331, 46, 19), 6, lit);
    p.restore();
}

// Sizes everything from box.width() only, so a non-square box keeps the width's proportions and
// ignores its height. For a 24-wide box the corner radius is 5.76 and the stroke width is max(1.6,
// 3.12) = 3.12.
void DrawLogoMark(QPainter& p, const QRectF& box) {
    p.save();
    const qreal s = box.width();
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, kAccentHi);
    g.setColorAt(1, kAccentLo);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(box, s * 0.24, s * 0.24);
    QPainterPath v;
    v.moveTo(box.left() + s * 0.26, box.top() + s * 0.28);
    v.lineTo(box.left() + s * 0.5, box.top() + s * 0.74);
    v.lineTo(box.left() + s * 0.74, box.top() + s * 0.28);
    p.setPen(QPen(Qt::white, std::max(1.6, s * 0.13), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(v);
    p.restore();
}

// weight is the pen width in pixels. Glyphs are scaled by height but the pen is not, so strokes
// keep the same thickness at any height.
void DrawWordmark(QPainter& p, QPointF topLeft, qreal height, const QColor& color, qreal weight) {
    StrokeText(p, "VORLA", topLeft, height, QPen(color, weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

namespace {

// Draws the mouse at 1:1 on its own 240 x 400 canvas. The painter is destroyed on return, which
// ends painting before the image is used.
QImage MousePicture(bool lit) {
    QImage img = Canvas(240, 400);
    QPainter p;
    Begin(p, img);
    DrawMouse(p, QRectF(0, 0, 240, 400), lit);
    return img;
}

// Gun silhouettes, drawn from a few parts in a 150 x 56 picture.
struct GunShape {
    // Base file name. DrawPictures adds the directory, and the -ov suffix for the hover picture.
    const char* file;
    qreal stockLen;   // 0: no stock
    // Receiver rectangle edges in the gun's own units, before GunPicture scales the path to fit.
    qreal bodyLeft, bodyRight, bodyTop, bodyBottom;
    // x of the muzzle. The handguard and front sight are placed relative to it.
    qreal barrelEnd;
    int magazine;     // 0 straight, 1 curved, 2 drum, 3 in the grip
    // Each flag adds one optional part to the outline.
    bool carryHandle, rail, foregrip;
};

// Seven guns, each rendered twice, plain and hover.
const GunShape kGuns[7] = {
    {"gun-m4", 30, 34, 92, 20, 31, 142, 0, false, true, false},
    {"gun-akm", 34, 36, 96, 21, 31, 144, 1, false, false, false},
    {"gun-m16", 34, 36, 96, 20, 31, 146, 0, true, false, false},
    {"gun-p9", 26, 32, 90, 17, 33, 120, 0, false, true, false},
    {"gun-scar-l", 30, 34, 100, 17, 31, 140, 0, false, true, false},
    {"gun-TOMPSON", 32, 36, 92, 21, 31, 134, 2, false, false, true},
    {"gun-UZI", 12, 40, 100, 17, 33, 116, 3, false, false, false},
};

// Collects overlapping parts with winding fill. simplified() then merges them into one outline, so
// the fill shows no holes and the pen draws no seams where parts overlap.
QPainterPath GunPath(const GunShape& g) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // Receiver and handguard.
    path.addRoundedRect(QRectF(g.bodyLeft, g.bodyTop, g.bodyRight - g.bodyLeft, g.bodyBottom - g.bodyTop), 2, 2);
    // The handguard starts 2 units inside the receiver and covers half the barrel length, inset 2
    // at top and bottom. For gun-m4 that is (142 - 92) * 0.5 = 25 units.
    path.addRoundedRect(QRectF(g.bodyRight - 2, g.bodyTop + 2, (g.barrelEnd - g.bodyRight) * 0.5, g.bodyBottom - g.bodyTop - 4),
                        2, 2);
    // Barrel and front sight.
    const qreal by = g.bodyTop + 4;
    // The barrel is 3 units thick, 4 below the receiver top. The front sight stands 5 units above
    // it, 12 back from the muzzle.
    path.addRect(QRectF(g.bodyRight, by, g.barrelEnd - g.bodyRight, 3));
    path.addRect(QRectF(g.barrelEnd - 12, by - 5, 3, 5));
    // Stock.
    if (g.stockLen > 0) {
        QPolygonF stock;
        // Five-point stock polygon. It starts 1 unit inside the receiver so it joins the body, and
        // drops 9 below the body bottom at the butt.
        stock << QPointF(g.bodyLeft + 1, g.bodyTop + 2) << QPointF(g.bodyLeft - g.stockLen, g.bodyTop + 4)
              << QPointF(g.bodyLeft - g.stockLen, g.bodyBottom + 9) << QPointF(g.bodyLeft - g.stockLen + 6, g.bodyBottom + 9)
              << QPointF(g.bodyLeft + 1, g.bodyBottom - 1);
        path.addPolygon(stock);
        path.closeSubpath();
    }
    // Pistol grip.
    QPolygonF grip;
    // When the magazine sits in the grip (type 3), the grip moves 16 units forward. For gun-UZI gx
    // is 66 instead of 50.
    const qreal gx = g.magazine == 3 ? g.bodyLeft + 26 : g.bodyLeft + 10;
    grip << QPointF(gx, g.bodyBottom - 1) << QPointF(gx + 9, g.bodyBottom - 1) << QPointF(gx + 5, g.bodyBottom + 17)
         << QPointF(gx - 4, g.bodyBottom + 17);
    path.addPolygon(grip);
    path.closeSubpath();
    // Magazine.
    const qreal mx = g.bodyLeft + 30;
    if (g.magazine == 0) {
        QPolygonF mag;
        mag << QPointF(mx, g.bodyBottom - 1) << QPointF(mx + 9, g.bodyBottom - 1) << QPointF(mx + 11, g.bodyBottom + 18)
            << QPointF(mx + 2, g.bodyBottom + 19);
        path.addPolygon(mag);
        path.closeSubpath();
    } else if (g.magazine == 1) {
        QPainterPath mag;
        mag.moveTo(mx, g.bodyBottom - 1);
        mag.lineTo(mx + 9, g.bodyBottom - 1);
        mag.quadTo(mx + 12, g.bodyBottom + 12, mx + 20, g.bodyBottom + 20);
        mag.lineTo(mx + 11, g.bodyBottom + 23);
        mag.quadTo(mx + 3, g.bodyBottom + 14, mx, g.bodyBottom - 1);
        path.addPath(mag);
    } else if (g.magazine == 2) {
        // Drum: a circle of radius 10 centred 10 below the body, 6 ahead of mx.
        path.addEllipse(QPointF(mx + 6, g.bodyBottom + 10), 10, 10);
    } else {
        // Type 3 shows only the magazine base, a 7 x 6 block at x bodyLeft + 27 to + 34. It
        // overlaps the grip bottom at bodyBottom + 17 by one unit.
        path.addRect(QRectF(g.bodyLeft + 27, g.bodyBottom + 16, 7, 6));
    }
    if (g.foregrip) path.addRoundedRect(QRectF(g.bodyRight + 8, g.bodyBottom - 1, 6, 14), 2, 2);
    if (g.carryHandle) {
        QPainterPath handle;
        handle.addRoundedRect(QRectF(g.bodyLeft + 14, g.bodyTop - 7, 34, 8), 3, 3);
        path.addPath(handle);
    }
    if (g.rail) path.addRect(QRectF(g.bodyLeft + 4, g.bodyTop - 3, g.bodyRight - g.bodyLeft + 10, 3));
    return path.simplified();
}

// Scales uniformly by the smaller of the two fit ratios and centres the gun in the 138 x 46 area.
// For example, bounds of 150 x 40 give k = min(0.92, 1.15) = 0.92, so the width fills the area and
// the height is centred.
QImage GunPicture(const GunShape& g, bool hover) {
    QImage img = Canvas(150, 56);
    QPainter p;
    Begin(p, img);
    // Every gun fills the picture the same way, whatever its own length.
    QPainterPath path = GunPath(g);
    const QRectF b = path.boundingRect();
    const QRectF fit(6, 5, 138, 46);
    const qreal k = std::min(fit.width() / b.width(), fit.height() / b.height());
    QTransform t;
    t.translate(fit.center().x(), fit.center().y());
    t.scale(k, k);
    t.translate(-b.center().x(), -b.center().y());
    path = t.map(path);
    // The gradient is set in picture coordinates, so it spans y 10..50 whatever the gun's scale.
    QLinearGradient fill(0, 10, 0, 50);
    if (hover) {
        // The halo is painted before the gun, so the gun lies on top of the glow.
        QRadialGradient glow(QPointF(75, 28), 75);
        glow.setColorAt(0, Alpha(kAccent, 70));
        glow.setColorAt(1, Alpha(kAccent, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QPointF(75, 28), 75, 28);
        fill.setColorAt(0, kAccentHi);
        fill.setColorAt(1, kAccentLo);
        p.setPen(QPen(QColor(170, 236, 250), 1));
    } else {
        fill.setColorAt(0, QColor(150, 158, 168));
        fill.setColorAt(1, QColor(96, 104, 114));
        p.setPen(QPen(QColor(40, 44, 50), 1));
    }
    p.setBrush(fill);
    p.drawPath(path);
    return img;
}

// A crosshair centred at (28, 28): the ring spans 9..47, and each tick runs from 4 to 16 or 40 to
// 52, so it crosses the ring. The three chevrons at x 58, 68 and 78 have alpha 255, 185 and 115.
QImage FireKeyLogo() {
    QImage img = Canvas(90, 56);
    QPainter p;
    Begin(p, img);
    const QPointF c(28, 28);
    p.setPen(QPen(kAccent, 2.2));
    p.setBrush(Alpha(kAccent, 30));
    p.drawEllipse(c, 19, 19);
    p.setPen(QPen(kAccentHi, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x(), 4), QPointF(c.x(), 16));
    p.drawLine(QPointF(c.x(), 40), QPointF(c.x(), 52));
    p.drawLine(QPointF(4, c.y()), QPointF(16, c.y()));
    p.drawLine(QPointF(40, c.y()), QPointF(52, c.y()));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(c, 3, 3);
    // Rapid repeats: three chevrons fading out.
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(Alpha(kAccentHi, 255 - 70 * i), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath ch;
        const qreal x = 58 + i * 10;
        ch.moveTo(x, 18);
        ch.lineTo(x + 8, 28);
        ch.lineTo(x, 38);
        p.drawPath(ch);
    }
    return img;
}

} // namespace

// All sizes are fractions of size, so every size shows the same design. Pen widths have a floor: a
// 16 px icon gets a frame of max(1, 0.5) = 1 and a V of max(2, 1.92) = 2, while 256 gets 8 and
// 30.72.
QImage DrawAppIcon(int size) {
    QImage img = Canvas(size, size);
    QPainter p;
    Begin(p, img);
    const qreal s = size;
    const QRectF tile(s * 0.04, s * 0.04, s * 0.92, s * 0.92);
    QLinearGradient g(0, 0, 0, s);
    g.setColorAt(0, QColor(40, 45, 51));
    g.setColorAt(1, QColor(17, 19, 22));
    p.setPen(QPen(kAccent, std::max(1.0, s / 32.0)));
    p.setBrush(g);
    p.drawRoundedRect(tile, s * 0.22, s * 0.22);
    QPainterPath v;
    v.moveTo(s * 0.27, s * 0.3);
    v.lineTo(s * 0.5, s * 0.74);
    v.lineTo(s * 0.73, s * 0.3);
    p.setPen(QPen(kAccentHi, std::max(2.0, s * 0.12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(v);
    return img;
}

// Adds 17 pictures: two mouse states, two per gun and the fire-key logo. Their .png paths make
// Output::Add encode them as PNG.
void DrawPictures(Output& out) {
    out.Add("skins/mouse_nr.png", MousePicture(false));
    out.Add("skins/mouse_dn.png", MousePicture(true));
    for (const GunShape& g : kGuns) {
        out.Add(std::string("skins/chiji/") + g.file + ".png", GunPicture(g, false));
        out.Add(std::string("skins/chiji/") + g.file + "-ov.png", GunPicture(g, true));
    }
    out.Add("skins/firekeylogo.png", FireKeyLogo());
}

} // namespace skin
