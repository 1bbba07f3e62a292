// Window and page backgrounds, the dialog frames, the progress dialog, the
// popup, the splash picture and the support page.
#include "SkinDraw.h"

#include <QRadialGradient>

namespace skin {

namespace {

// A dialog frame: a rounded panel with a title strip.
QImage DialogFrame(int w, int h, int titleH, const QColor& outside = Qt::transparent) {
    QImage img = Canvas(w, h, outside);
    QPainter p;
    Begin(p, img);
    if (outside.alpha() != 0) p.setCompositionMode(QPainter::CompositionMode_Source);
    Panel(p, QRectF(0, 0, w, h), 8, kSurface2, kSurface1, kLineStrong);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (titleH <= 0) return img;
    // Title strip.
    QPainterPath strip;
    strip.addRoundedRect(QRectF(1, 1, w - 2, titleH + 8), 7, 7);
    QPainterPath cut;
    cut.addRect(QRectF(0, titleH, w, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(Alpha(Qt::black, 55));
    p.drawPath(strip.subtracted(cut));
    p.fillRect(QRectF(1, titleH, w - 2, 1), kLine);
    p.fillRect(QRectF(1, titleH / 2.0 - 8, 3, 16), kAccent);
    return img;
}

// A page: graphite with a gentle fall of light from the top.
QImage Page(int w, int h) {
    QImage img = Canvas(w, h);
    QPainter p;
    Begin(p, img);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(28, 31, 35));
    g.setColorAt(1, QColor(22, 24, 28));
    p.fillRect(QRectF(0, 0, w, h), g);
    return img;
}

void Glow(QPainter& p, QPointF c, qreal r, int alpha) {
    QRadialGradient g(c, r);
    g.setColorAt(0, Alpha(kAccent, alpha));
    g.setColorAt(1, Alpha(kAccent, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

QImage MainWindow(bool highlight) {
    const int w = 988, h = 700;
    QImage img = Canvas(w, h);
    QPainter p;
    Begin(p, img);
    Panel(p, QRectF(0, 0, w, h), 10, QColor(21, 23, 27), QColor(16, 18, 21), highlight ? kAccent : kLineStrong);
    // Title band with the logo and the accent line along the top.
    QLinearGradient top(0, 0, w, 0);
    top.setColorAt(0, Alpha(kAccent, 0));
    top.setColorAt(0.5, Alpha(kAccent, 200));
    top.setColorAt(1, Alpha(kAccent, 0));
    p.fillRect(QRectF(60, 1, w - 120, 1), top);
    DrawLogoMark(p, QRectF(18, 11, 22, 22));
    DrawWordmark(p, QPointF(50, 17), 10, kText, 1.7);
    // The band of the page buttons.
    p.fillRect(QRectF(1, 44, w - 2, 44), QColor(24, 27, 31));
    p.fillRect(QRectF(1, 44, w - 2, 1), kLine);
    p.fillRect(QRectF(1, 87, w - 2, 1), kLine);
    // The page area's frame.
    p.setPen(QPen(kLine, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(37.5, 91.5, 913, 501), 3, 3);
    // The bottom band: a quiet well behind the profile and apply controls.
    p.fillRect(QRectF(38, 637, 912, 1), Alpha(kLine, 180));
    return img;
}

QImage Progress(bool filled) {
    const int w = 530, h = 64;
    QImage img = DialogFrame(w, h, 0);
    QPainter p;
    Begin(p, img);
    const QRectF groove(45, 42, 441, 8);
    if (filled) {
        QLinearGradient g(groove.topLeft(), groove.topRight());
        g.setColorAt(0, kAccentLo);
        g.setColorAt(1, kAccentHi);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(groove, 4, 4);
    } else {
        Panel(p, groove, 4, kWell, kWell, kLine);
    }
    return img;
}

// The fading popup: drawn over its key colour 0x22,0x20,0x20, which the
// window then cuts away.
QImage Notify() {
    const int s = 200;
    QImage img = Canvas(s, s, QColor(0x22, 0x20, 0x20));
    QPainter p;
    Begin(p, img);
    QPainterPath body;
    body.addRoundedRect(QRectF(4, 4, s - 8, s - 8), 16, 16);
    p.setPen(Qt::NoPen);
    QLinearGradient g(0, 0, 0, s);
    g.setColorAt(0, QColor(30, 34, 39));
    g.setColorAt(1, QColor(14, 16, 19));
    p.setBrush(g);
    p.drawPath(body);
    p.setClipPath(body);
    Glow(p, QPointF(s / 2.0, 0), 110, 55);
    p.setClipping(false);
    p.setPen(QPen(Alpha(kAccent, 190), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4.75, 4.75, s - 9.5, s - 9.5), 15.5, 15.5);
    p.fillRect(QRectF(70, 4, 60, 2), kAccentHi);
    return img;
}

// The gun dialog: its window is cut along pure green.
QImage GunDialog() {
    const int w = 600, h = 620;
    QImage panel = DialogFrame(w, h, 38);
    // Hard edge against the green: every pixel is either the panel or green.
    QImage img = Canvas(w, h, QColor(0, 255, 0));
    for (int y = 0; y < h; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(panel.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = src[x];
            if (qAlpha(c) >= 128) {
                const int a = qAlpha(c);
                dst[x] = qRgb(qRed(c) * 255 / a, qGreen(c) * 255 / a, qBlue(c) * 255 / a);
            }
        }
    }
    QPainter p;
    Begin(p, img);
    // The header: a soft accent glow behind a scope reticle.
    const QPointF c(w - 120, 88);
    p.save();
    p.translate(c);
    p.scale(1.0, 0.42); // a flat glow that fades out before the list and the card
    Glow(p, QPointF(0, 0), 200, 36);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Alpha(kAccent, 150), 1.5));
    p.drawEllipse(c, 30, 30);
    p.setPen(QPen(Alpha(kAccent, 70), 1));
    p.drawEllipse(c, 40, 40);
    p.setPen(QPen(Alpha(kAccentHi, 190), 1.5, Qt::SolidLine, Qt::RoundCap));
    for (const QPointF d : {QPointF(1, 0), QPointF(-1, 0), QPointF(0, 1), QPointF(0, -1)})
        p.drawLine(c + d * 10, c + d * 46);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccentHi);
    p.drawEllipse(c, 2.5, 2.5);
    // The list well on the left, where the gun list sits.
    Panel(p, QRectF(33, 141, 165, 448), 6, kWell, kWell, kLine);
    // The card of the gun's settings beside it, above the OK button.
    Panel(p, QRectF(216, 141, 351, 410), 6, Mix(kSurface2, kSurface3, 0.35), kSurface2, kLine);
    return img;
}

QImage Welcome() {
    const int w = 520, h = 300;
    QImage img = Canvas(w, h, kBase);
    QPainter p;
    Begin(p, img);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(26, 29, 34));
    g.setColorAt(1, QColor(13, 15, 18));
    p.fillRect(QRectF(0, 0, w, h), g);
    Glow(p, QPointF(390, 150), 170, 60);
    DrawMouse(p, QRectF(330, 40, 132, 220), true);
    DrawLogoMark(p, QRectF(48, 86, 44, 44));
    DrawWordmark(p, QPointF(110, 94), 28, Qt::white, 3.6);
    p.fillRect(QRectF(50, 152, 232, 2), kAccent);
    p.fillRect(QRectF(50, 166, 150, 2), Alpha(kText, 70));
    p.fillRect(QRectF(50, 176, 110, 2), Alpha(kText, 40));
    p.setPen(QPen(kLineStrong, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    return img;
}

QImage Support() {
    QImage img = Page(912, 500);
    QPainter p;
    Begin(p, img);
    const QPointF c(456, 190);
    Glow(p, c, 190, 45);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        p.setPen(QPen(Alpha(kAccent, 60 - 18 * i), 1));
        p.drawEllipse(c, 100.0 + 40 * i, 100.0 + 40 * i);
    }
    p.setPen(QPen(kAccent, 3));
    p.setBrush(kAccentDeep);
    p.drawEllipse(c, 70, 70);
    StrokeText(p, "?", QPointF(c.x() - 18, c.y() - 30), 60, QPen(Qt::white, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The place of the support link.
    Panel(p, QRectF(160, 398, 610, 34), 17, kSurface2, kSurface1, kLineStrong);
    return img;
}

QImage KeyPage() {
    QImage img = Page(912, 500);
    QPainter p;
    Begin(p, img);
    Glow(p, QPointF(457, 265), 210, 26); // behind the mouse picture
    return img;
}

} // namespace

void DrawWindows(Output& out) {
    out.Add("skins/main_nr.png", MainWindow(false));
    out.Add("skins/main_ov.png", MainWindow(true));
    out.Add("skins/bk_nr.png", Page(912, 500));
    out.Add("skins/key_nr.png", KeyPage());
    out.Add("skins/macro_nr.png", Page(912, 500));
    out.Add("skins/Support_nr.png", Support());
    out.Add("skins/msg_nr.png", DialogFrame(530, 200, 38));
    out.Add("skins/msg2_nr.png", DialogFrame(400, 350, 38));
    out.Add("skins/progress_nr.png", Progress(false));
    out.Add("skins/progress_ov.png", Progress(true));
    out.Add("skins/notify.png", Notify());
    out.Add("skins/chiji/chiji_nr.png", GunDialog());
    out.Add("skins/welcome.png", Welcome());
}

} // namespace skin
