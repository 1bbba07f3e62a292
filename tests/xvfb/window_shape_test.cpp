// On a real X server with a compositing manager: a skinned dialog keeps only
// the pixels of its picture (the rounded corners show what lies below), and
// a window's opacity lets the window below shine through.
#include "ui/skin/SkinImage.h"
#include "ui/dialogs/MsgDlg.h"

#include "../ui/MsgSkin.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QtTest>

using namespace vorla;

namespace {

// A frameless tool window filled with one colour: it serves as a known white backdrop, or as a
// black overlay whose blend with the backdrop the tests read back from the screen.
class Solid : public QWidget {
public:
    explicit Solid(QColor c) : m_color(c) { setWindowFlags(Qt::FramelessWindowHint | Qt::Tool); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

// Grabs a 1x1 area of the root window (id 0) rather than of a widget, so the colour is what the
// compositor put on screen at that point, with every window stacked there taken into account.
QColor ScreenPixel(QPoint at) {
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
    return QColor(shot.pixel(0, 0));
}

// A picture with transparent corners, like the skin's dialog frames.
QImage RoundedFrame(QSize size, QColor color) {
    // ARGB32 with a transparent fill, so everything outside the rounded rectangle keeps alpha 0
    // and can be cut away by the dialog's shape.
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(0, 0, size.width(), size.height()), 16, 16);
    return img;
}

// Compares only red, green and blue, each within the tolerance; alpha is left out because screen
// grabs are opaque. For example, (30,32,36) against (36,30,40) with tolerance 8 is near.
bool Near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class WindowShapeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != "xcb") QSKIP("needs the X server (run under scripts/xvfb-test)");
    }

    // The corner pixel (1,1) lies outside the 16-pixel rounded corner, so it must show the white
    // backdrop; a point well inside the frame must show the frame's colour.
    void dialogKeepsOnlyItsPicturesPixels() {
        TestSkin skin;
        AddDialogPictures(skin);
        // Puts a known 530x200 rounded frame into the test skin under msg_nr.png before the dialog
        // is built, so the shape the dialog takes comes from this picture.
        skin.Save("msg_nr.png", RoundedFrame(QSize(530, 200), QColor(30, 32, 36)));
        Solid backdrop(QColor(255, 255, 255));
        backdrop.setGeometry(50, 50, 700, 400);
        backdrop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&backdrop));

        CMsgDlg dlg(nullptr, CMsgDlg::KindMessage, "Shaped");
        dlg.move(100, 100);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // A non-empty mask shows that a shape was taken from the picture; without one the corner
        // check below would see the dialog's own paint.
        QVERIFY(!dlg.mask().isEmpty());
        const QPoint origin = dlg.mapToGlobal(QPoint(0, 0));
        QTRY_VERIFY(Near(ScreenPixel(origin + QPoint(265, 150)), QColor(30, 32, 36), 8));
        // QTRY retries until the compositor has drawn the shaped window; on failure the message
        // gives the colour actually found.
        QTRY_VERIFY2(Near(ScreenPixel(origin + QPoint(1, 1)), QColor(255, 255, 255), 8),
                     qPrintable(ScreenPixel(origin + QPoint(1, 1)).name()));
    }

    void opacityLetsTheWindowBelowShineThrough() {
        Solid backdrop(QColor(255, 255, 255));
        backdrop.setGeometry(50, 50, 400, 300);
        backdrop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
        Solid popup(QColor(0, 0, 0));
        // Kept on top so the overlay stays above the backdrop it is blended with.
        popup.setWindowFlags(popup.windowFlags() | Qt::WindowStaysOnTopHint);
        popup.setGeometry(100, 100, 180, 180);
        popup.setWindowOpacity(200 / 255.0);
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        // 200 of 255 black over white: about 55 on each channel.
        QTRY_VERIFY2(Near(ScreenPixel(QPoint(190, 190)), QColor(55, 55, 55), 12),
                     qPrintable(ScreenPixel(QPoint(190, 190)).name()));
        // 20 of 255 black over white: 255 × 235 / 255 = 235 on each channel, which also shows that
        // an opacity changed after show reaches the screen.
        popup.setWindowOpacity(20 / 255.0);
        QTRY_VERIFY2(Near(ScreenPixel(QPoint(190, 190)), QColor(235, 235, 235), 12),
                     qPrintable(ScreenPixel(QPoint(190, 190)).name()));
    }
};

QTEST_MAIN(WindowShapeTest)
#include "window_shape_test.moc"
