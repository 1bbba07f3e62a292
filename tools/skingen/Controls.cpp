// Buttons, toggles, boxes, slider parts, small icons and the menu rows.
#include "SkinDraw.h"

namespace skin {

namespace {

// Nr, Ov and Dn are the rest, hover and pressed looks, valued 0, 1 and 2; DrawControls loops over
// them as integers and uses each value as an index into kSuffix, so the order must not change.
enum State { Nr, Ov, Dn };
// The order follows State, so state 1 (Ov) turns "skins/btn" into "skins/btn_ov.png".
const char* kSuffix[3] = {"_nr", "_ov", "_dn"};

// The standard button look: raised graphite, accent frame on hover, accent
// fill when pressed.
QImage Button(int w, int h, State s, qreal radius = 4) {
    QImage img = Canvas(w, h);
    QPainter p;
    Begin(p, img);
    const QRectF r(0, 0, w, h);
    switch (s) {
    case Nr:
        Panel(p, r, radius, Mix(kSurface3, kSurface4, 0.35), kSurface3, kLineStrong);
        break;
    case Ov:
        Panel(p, r, radius, Mix(kSurface4, kSurface3, 0.2), kSurface3, kAccent);
        break;
    case Dn:
        Panel(p, r, radius, kAccentLo, kAccentDeep, kAccent);
        break;
    }
    // The light line is inset by the corner radius at both ends so it stays inside the rounded
    // corners; for w=98 and radius 4 it runs from x 4 to 94, and the y of 1.5 puts the 1-pixel pen
    // on a single pixel row.
    if (s != Dn) { // a faint top light
        p.setPen(QPen(Alpha(Qt::white, 16), 1));
        p.drawLine(QPointF(radius, 1.5), QPointF(w - radius, 1.5));
    }
    return img;
}

// A page (navigation) button: transparent at rest, a soft lift on hover,
// an accent bar and glow when it is the page shown.
QImage NaviButton(int w, int h, State s) {
    QImage img = Canvas(w, h);
    // At rest the page button is the bare canvas, returned before any painter is opened.
    if (s == Nr) return img;
    QPainter p;
    Begin(p, img);
    // A vertical gradient that is transparent at the top and partly opaque at the bottom; hover
    // uses the raised surface colour and the shown page uses the accent.
    QLinearGradient g(0, 0, 0, h);
    if (s == Ov) {
        g.setColorAt(0, Alpha(kSurface4, 0));
        g.setColorAt(1, Alpha(kSurface4, 150));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0, 0, w, h), 4, 4);
        // Hover adds a 2-pixel accent stroke along the bottom, half the width and centred; for
        // w=120 it spans x 30 to 90.
        p.fillRect(QRectF(w * 0.25, h - 2, w * 0.5, 2), Alpha(kAccent, 170));
    } else {
        g.setColorAt(0, Alpha(kAccent, 0));
        g.setColorAt(1, Alpha(kAccent, 70));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0, 0, w, h), 4, 4);
        // The shown page gets a full-width, opaque 3-pixel accent bar on the bottom edge instead.
        p.fillRect(QRectF(0, h - 3, w, 3), kAccent);
    }
    return img;
}

QImage SmallGlyphButton(int size, State s, bool close) {
    QImage img = Canvas(size, size);
    QPainter p;
    Begin(p, img);
    // No plate is drawn at rest, so only the glyph shows; hover puts accent over accent-lo,
    // pressed uses the darker accent-lo over accent-deep pair.
    if (s != Nr) Panel(p, QRectF(0, 0, size, size), 4, s == Ov ? kAccent : kAccentLo, s == Ov ? kAccentLo : kAccentDeep);
    p.setPen(QPen(s == Nr ? kText : QColor(Qt::white), 1.6, Qt::SolidLine, Qt::RoundCap));
    // c is the centre and d the half-length of each stroke at 20% of the size; for size 22, c=11
    // and d=4.4, so the X runs from 6.6 to 15.4.
    const qreal c = size / 2.0, d = size * 0.2;
    if (close) {
        p.drawLine(QPointF(c - d, c - d), QPointF(c + d, c + d));
        p.drawLine(QPointF(c + d, c - d), QPointF(c - d, c + d));
    } else {
        // Without close, a single horizontal bar is drawn one pixel longer on each side than the X
        // arms and half a pixel below the centre.
        p.drawLine(QPointF(c - d - 1, c + 0.5), QPointF(c + d + 1, c + 0.5));
    }
    return img;
}

QImage Radio(int size, State s) {
    QImage img = Canvas(size, size);
    QPainter p;
    Begin(p, img);
    // The circle is inset half a pixel and made one pixel smaller so its stroke is not clipped at
    // the canvas edge.
    const QRectF r(0.5, 0.5, size - 1, size - 1);
    p.setPen(QPen(s == Nr ? kLineStrong.lighter(125) : kAccent, 1.2));
    p.setBrush(kWell);
    p.drawEllipse(r);
    // Pressed shows a filled centre dot of radius 26% of the size (4.68 for 18); hover shows a
    // faint, smaller one of 18% (3.24).
    if (s == Dn) {
        p.setPen(Qt::NoPen);
        p.setBrush(kAccentHi);
        const qreal d = size * 0.26;
        p.drawEllipse(r.center(), d, d);
    } else if (s == Ov) {
        p.setPen(Qt::NoPen);
        p.setBrush(Alpha(kAccent, 60));
        p.drawEllipse(r.center(), size * 0.18, size * 0.18);
    }
    return img;
}

QImage Check(int size, State s) {
    QImage img = Canvas(size, size);
    QPainter p;
    Begin(p, img);
    const QRectF r(0, 0, size, size);
    // The tick points scale with the size; for 17 the tick runs from (4.08, 8.84) through (7.31,
    // 11.9) to (13.09, 5.27).
    if (s == Dn) {
        Panel(p, r, 3, kAccentHi, kAccent);
        p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(size * 0.24, size * 0.52);
        tick.lineTo(size * 0.43, size * 0.70);
        tick.lineTo(size * 0.77, size * 0.31);
        p.drawPath(tick);
    } else {
        Panel(p, r, 3, kWell, kWell, s == Ov ? kAccent : kLineStrong.lighter(125));
    }
    return img;
}

QImage Combo(int w, int h, State s) {
    QImage img = Canvas(w, h);
    QPainter p;
    Begin(p, img);
    // Pressed swaps to a different pair of surface fills; the frame is the accent in every state
    // except rest.
    Panel(p, QRectF(0, 0, w, h), 4, s == Dn ? kSurface3 : kSurface2, s == Dn ? kSurface2 : kWell,
          s == Nr ? kLineStrong : kAccent);
    // The chevron sits right of the text area.
    const qreal cx = w - 11, cy = h / 2.0;
    p.setPen(QPen(s == Nr ? kMuted : kAccentHi, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath chevron;
    // The sign of dy flips the chevron: with 1.5 the middle point lies below the ends, so it
    // points down at rest and on hover; with -1.5 it points up when pressed.
    const qreal dy = s == Dn ? -1.5 : 1.5;
    chevron.moveTo(cx - 4, cy - dy);
    chevron.lineTo(cx, cy + dy);
    chevron.lineTo(cx + 4, cy - dy);
    p.drawPath(chevron);
    p.setPen(QPen(Alpha(kLineStrong, 200), 1));
    // A divider at w - 22.5 (77.5 for a width of 100), 6 pixels in from top and bottom, sets the
    // chevron area apart from the text area.
    p.drawLine(QPointF(w - 22.5, 6), QPointF(w - 22.5, h - 6));
    return img;
}

// A track groove of `grooveH` pixels, centred, plain or filled with the accent.
QImage Track(int w, int h, int grooveH, bool filled) {
    QImage img = Canvas(w, h);
    QPainter p;
    Begin(p, img);
    // The groove is centred vertically; h=12 with grooveH=6 spans y 3 to 9, and a corner radius of
    // half the groove height gives round ends.
    const QRectF r(0, (h - grooveH) / 2.0, w, grooveH);
    if (filled) {
        // The filled gradient spans only the groove's height, from accent-hi at its top to accent
        // at its bottom.
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, kAccentHi);
        g.setColorAt(1, kAccent);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(r, grooveH / 2.0, grooveH / 2.0);
    } else {
        Panel(p, r, grooveH / 2.0, kWell, kWell, kLine);
    }
    return img;
}

// A slider thumb: light (neutral) or accent, with three grip lines.
QImage Thumb(int w, int h, bool accent, bool outlined) {
    QImage img = Canvas(w, h);
    QPainter p;
    Begin(p, img);
    const QRectF r(0, 0, w, h);
    // The accent thumb uses accent colours; the neutral one uses fixed greys, with an accent frame
    // only when outlined.
    if (accent)
        Panel(p, r, 4, kAccentHi, kAccentLo, kAccentDeep);
    else
        Panel(p, r, 4, QColor(226, 230, 235), QColor(178, 185, 194), outlined ? kAccent : kWell);
    p.setPen(QPen(accent ? Alpha(Qt::white, 150) : QColor(118, 126, 136), 1));
    // Grip lines are 45% of the height but at most 8 pixels; both 18 (8.1) and 32 (14.4) are
    // capped to 8.
    const qreal cy = h / 2.0, len = std::min(h * 0.45, 8.0);
    for (int i = -1; i <= 1; ++i) {
        const qreal x = w / 2.0 + i * 3 + 0.5;
        p.drawLine(QPointF(x, cy - len / 2), QPointF(x, cy + len / 2));
    }
    return img;
}

QImage Dot(int size, const QColor& c) {
    QImage img = Canvas(size, size);
    QPainter p;
    Begin(p, img);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    return img;
}

QImage Plus(int size) {
    QImage img = Canvas(size, size);
    QPainter p;
    Begin(p, img);
    p.setPen(QPen(kAccent, 1.2));
    p.setBrush(Alpha(kAccent, 40));
    p.drawEllipse(QRectF(0.6, 0.6, size - 1.2, size - 1.2));
    p.setPen(QPen(kAccentHi, 1.6, Qt::SolidLine, Qt::RoundCap));
    const qreal c = size / 2.0;
    // The cross arms stop 4 pixels from each edge; for size 15 they run from 4 to 11 through the
    // centre 7.5.
    p.drawLine(QPointF(c, 4), QPointF(c, size - 4));
    p.drawLine(QPointF(4, c), QPointF(size - 4, c));
    return img;
}

// Event list pictures: a key going down, coming up, a pause.
QImage Arrow(bool down) {
    QImage img = Canvas(16, 16);
    QPainter p;
    Begin(p, img);
    const QColor c = down ? kAccentHi : kMuted;
    p.setPen(QPen(c, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath a;
    // Each arrow is one path: a shaft, then a moveTo to start the separate head; the down arrow
    // uses the bright accent and the up arrow the muted colour.
    if (down) {
        a.moveTo(8, 2.5);
        a.lineTo(8, 12.5);
        a.moveTo(3.5, 8.5);
        a.lineTo(8, 13);
        a.lineTo(12.5, 8.5);
    } else {
        a.moveTo(8, 13.5);
        a.lineTo(8, 3.5);
        a.moveTo(3.5, 7.5);
        a.lineTo(8, 3);
        a.lineTo(12.5, 7.5);
    }
    p.drawPath(a);
    return img;
}

QImage Clock() {
    QImage img = Canvas(16, 16);
    QPainter p;
    Begin(p, img);
    p.setPen(QPen(kText, 1.3));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(kAccentHi, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(8, 4.2));
    p.drawLine(QPointF(8, 8), QPointF(10.8, 9.6));
    return img;
}

QImage Folder(bool open) {
    QImage img = Canvas(16, 16);
    QPainter p;
    Begin(p, img);
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6, 3.5);
    back.lineTo(7.5, 5);
    back.lineTo(14.5, 5);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    // The back outline includes a tab at its top left; only the open folder adds a slanted front
    // panel drawn over it.
    p.setPen(QPen(open ? kAccent : kMuted, 1));
    p.setBrush(open ? kAccentDeep : kSurface3);
    p.drawPath(back);
    if (open) {
        QPainterPath front;
        front.moveTo(1.5, 13.5);
        front.lineTo(3.5, 7.5);
        front.lineTo(15.5, 7.5);
        front.lineTo(13.5, 13.5);
        front.closeSubpath();
        p.setBrush(kAccent);
        p.setPen(QPen(kAccentHi, 1));
        p.drawPath(front);
    }
    return img;
}

QImage NumberBadge(int n) {
    QImage img = Canvas(24, 24);
    QPainter p;
    Begin(p, img);
    Panel(p, QRectF(0, 0, 24, 24), 6, kSurface3, kSurface2, kLineStrong);
    const QString text = QString::number(n);
    const qreal h = 10;
    // The label is centred horizontally by its measured stroke width at height 10, so "10" starts
    // further left than a single digit; the top at y 7 is fixed.
    const qreal w = StrokeTextWidth(text, h);
    StrokeText(p, text, QPointF((24 - w) / 2.0, 7), h, QPen(kText, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    return img;
}

QImage MessageIcon() {
    QImage img = Canvas(48, 48);
    QPainter p;
    Begin(p, img);
    // The glow is the accent at alpha 60 out to 60% of the radius and fades to transparent at the
    // edge; a 36-pixel disc inset by 6 sits on top.
    QRadialGradient glow(24, 24, 24);
    glow.setColorAt(0.6, Alpha(kAccent, 60));
    glow.setColorAt(1, Alpha(kAccent, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QRectF(0, 0, 48, 48));
    p.setBrush(kAccentDeep);
    p.setPen(QPen(kAccent, 2));
    p.drawEllipse(QRectF(6, 6, 36, 36));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(24, 15.5), 2.4, 2.4);
    // The bar is 4.4 wide from x 21.8, which centres it on x 24 under the dot.
    p.drawRoundedRect(QRectF(21.8, 20.5, 4.4, 14), 2, 2);
    return img;
}

// Rows of the popup menu (BMP, no alpha): items and items with a sub-menu.
// The hover row lifts and gets an accent edge; its text keeps to the
// theme's hover colour (the accent), so the row itself stays graphite.
QImage MenuRow(bool hover, bool sub) {
    // The third Canvas argument gives the row's base colour, with a lighter one for the hover row.
    QImage img = Canvas(120, 20, hover ? QColor(52, 57, 64) : QColor(37, 40, 45));
    QPainter p;
    Begin(p, img);
    if (hover) {
        QLinearGradient g(0, 0, 0, 20);
        g.setColorAt(0, QColor(58, 64, 72));
        g.setColorAt(1, QColor(48, 53, 60));
        p.fillRect(QRectF(0, 0, 120, 20), g);
        // Hover paints a vertical gradient over the whole 120 by 20 row and then a 3-pixel accent
        // edge at the left.
        p.fillRect(QRectF(0, 0, 3, 20), kAccent);
    } else {
        // A plain row gets a 1-pixel separator on its bottom row (y 19) instead.
        p.fillRect(QRectF(0, 19, 120, 1), QColor(46, 50, 56));
    }
    if (sub) {
        p.setPen(QPen(hover ? kAccentHi : kMuted, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath c;
        // The sub-menu chevron points right and sits near the right end of the 120-pixel row, from
        // x 108 to 111.5.
        c.moveTo(108, 6.5);
        c.lineTo(111.5, 10);
        c.lineTo(108, 13.5);
        p.drawPath(c);
    }
    return img;
}

// The macro record button: a dot to start, a stop square while recording.
QImage RecordButton(bool recording) {
    // Starts from a 148 by 29 standard button, pressed while recording, and paints the symbol over
    // it with a new painter on the returned image.
    QImage img = Button(148, 29, recording ? Dn : Nr);
    QPainter p;
    Begin(p, img);
    p.setPen(Qt::NoPen);
    if (recording) {
        p.setBrush(Qt::white);
        // The 9-pixel square from (13, 10) has the same centre, (17.5, 14.5), as the dot below,
        // which is the vertical middle of the 29-pixel button.
        p.drawRoundedRect(QRectF(13, 10, 9, 9), 1.5, 1.5);
    } else {
        p.setBrush(Alpha(kAccent, 60));
        p.drawEllipse(QPointF(17.5, 14.5), 7, 7);
        p.setBrush(kAccentHi);
        p.drawEllipse(QPointF(17.5, 14.5), 4, 4);
    }
    return img;
}

// Two buttons side by side in one picture (each page button takes its half).
QImage SplitButton(int w, int h, State s) {
    QImage img = Button(w, h, s, 4);
    QPainter p;
    Begin(p, img);
    p.setPen(QPen(s == Dn ? kAccent : kLineStrong, 1));
    // A light (or accent, when pressed) line just left of the middle and a dark line just right of
    // it make a groove; for w=200 they are at x 99.5 and 100.5.
    p.drawLine(QPointF(w / 2.0 - 0.5, 4), QPointF(w / 2.0 - 0.5, h - 4));
    p.setPen(QPen(Alpha(Qt::black, 90), 1));
    p.drawLine(QPointF(w / 2.0 + 0.5, 4), QPointF(w / 2.0 + 0.5, h - 4));
    return img;
}

QImage ProfileButton(State s) {
    QImage img = Canvas(100, 30);
    QPainter p;
    Begin(p, img);
    if (s == Dn) {
        Panel(p, QRectF(0, 0, 100, 30), 4, kSurface3, kSurface2, kAccent);
        // Only the pressed look has the accent frame and an 80-pixel accent underline at y 26,
        // centred in the 100-pixel width.
        p.fillRect(QRectF(10, 26, 80, 2), kAccent);
    } else {
        Panel(p, QRectF(0, 0, 100, 30), 4, kSurface2, kSurface1, kLine);
    }
    return img;
}

// The key labels of the button page: a plate with an accent edge on the left.
QImage KeyPlate(State s) {
    QImage img = Button(134, 30, s, 4);
    QPainter p;
    Begin(p, img);
    p.setPen(Qt::NoPen);
    p.setBrush(s == Nr ? kLineStrong : kAccentHi);
    // The 2 by 14 edge bar starts at y 8, so it is centred in the 30-pixel plate (8 to 22).
    p.drawRoundedRect(QRectF(4, 8, 2, 14), 1, 1);
    return img;
}

} // namespace

void DrawControls(Output& out) {
    // The first loop writes every picture that has all three states; the pictures after it come in
    // fewer states or just one.
    for (int s = Nr; s <= Dn; ++s) {
        const State st = State(s);
        const std::string suf = kSuffix[s];
        out.Add("skins/btn" + suf + ".png", Button(98, 29, st));
        out.Add("skins/apply" + suf + ".png", Button(120, 32, st, 5));
        out.Add("skins/button" + suf + ".png", KeyPlate(st));
        out.Add("skins/radio" + suf + ".png", Radio(18, st));
        out.Add("skins/check" + suf + ".png", Check(17, st));
        out.Add("skins/combo" + suf + ".png", Combo(100, 27, st));
        out.Add("skins/macbtn" + suf + ".png", SplitButton(200, 28, st));
        // The four page buttons of the main window, each as wide as its place.
        const int naviWidths[4] = {120, 122, 130, 119};
        for (int i = 0; i < 4; ++i)
            out.Add("skins/navi/navi_btn" + std::to_string(i + 1) + suf + ".png", NaviButton(naviWidths[i], 30, st));
    }
    // The window buttons, profile button and record button come in two states only: exit and min
    // in rest and hover, the others in rest and pressed.
    out.Add("skins/exit_nr.png", SmallGlyphButton(22, Nr, true));
    out.Add("skins/exit_ov.png", SmallGlyphButton(22, Ov, true));
    out.Add("skins/min_nr.png", SmallGlyphButton(22, Nr, false));
    out.Add("skins/min_ov.png", SmallGlyphButton(22, Ov, false));
    out.Add("skins/profilebtn_nr.png", ProfileButton(Nr));
    out.Add("skins/profilebtn_dn.png", ProfileButton(Dn));
    out.Add("skins/recbtn_nr.png", RecordButton(false));
    out.Add("skins/recbtn_dn.png", RecordButton(true));

    // Slider parts: step sliders (269 x 18, 28-pixel thumb), DPI sliders
    // (344 wide, 20-pixel thumbs, the track 11 pixels down).
    out.Add("skins/bar2.png", Track(269, 12, 6, false));
    out.Add("skins/bar2_ov.png", Track(269, 12, 6, true));
    out.Add("skins/slider.png", Thumb(28, 18, false, false));
    out.Add("skins/dpi-bar.png", Track(344, 10, 6, false));
    out.Add("skins/dpi-bar-ov.png", Track(344, 10, 6, true));
    // slider1 is the accent thumb and slider2 the neutral, outlined thumb, both 20 by 32.
    out.Add("skins/slider1.png", Thumb(20, 32, true, false));
    out.Add("skins/slider2.png", Thumb(20, 32, false, true));
    out.Add("skins/bar_dot.png", Dot(6, QColor(92, 100, 110)));

    out.Add("skins/plus.png", Plus(15));
    out.Add("skins/UP_N.png", Arrow(false));
    out.Add("skins/DN_N.png", Arrow(true));
    out.Add("skins/TM_N.png", Clock());
    out.Add("skins/open.png", Folder(true));
    out.Add("skins/close.png", Folder(false));
    // Badges for 1 to 10 are written as number1.png through number10.png.
    for (int n = 1; n <= 10; ++n) out.Add("skins/number" + std::to_string(n) + ".png", NumberBadge(n));
    out.Add("skins/msgico.png", MessageIcon());

    // The four menu rows use .bmp names, which matches their opaque base colour.
    out.Add("skins/menu_nr.bmp", MenuRow(false, false));
    out.Add("skins/menu_ov.bmp", MenuRow(true, false));
    out.Add("skins/menusub_nr.bmp", MenuRow(false, true));
    out.Add("skins/menusub_ov.bmp", MenuRow(true, true));
}

} // namespace skin
