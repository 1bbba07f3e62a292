// The main window on a real X server with a compositing manager and a tray
// host: the popup's opacity and shape on screen, the main window's shape
// from its key colour, and the tray icon with its balloon, double-click and
// menu.
#include "../ui/MainWindowFixture.h"
#include "tests/support/Colours.h"

#include "ui/controls/PngBtn.h"
#include "ui/main/NotifyDlg.h"
#include "ui/main/MainMessages.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>

using namespace vorla;
using testsupport::Blend;
using testsupport::Near;
using testmain::MainWorld;

namespace {

class Solid : public QWidget {
public:
    explicit Solid(QColor c) : m_color(c) { setWindowFlags(Qt::FramelessWindowHint | Qt::Tool); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

QColor ScreenPixel(QPoint at) {
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
    return QColor(shot.pixel(0, 0));
}

} // namespace

class MainWindowXvfbTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWorld> w;

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != "xcb") QSKIP("needs the X server (run under scripts/xvfb-test)");
    }
    void cleanup() { w.reset(); }

    void popupOnScreen() {
        Solid backdrop(Qt::white);
        backdrop.setGeometry(0, 0, 400, 400);
        backdrop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        dlg->move(600, 300);
        CNotifyDlg* popup = dlg->Popup();
        const QColor panel(30, 34, 40); // the test picture's panel, inside a transparent border
        // Shown again and again, it stays at its start opacity while we look.
        QTRY_VERIFY2((popup->Show("DPI-3", "1500", "", "Mode 1"),
                      Near(ScreenPixel(QPoint(50 + 100, 50 + 100)), Blend(panel, Qt::white, 200), 10)),
                     qPrintable(ScreenPixel(QPoint(150, 150)).name()));
        // The transparent border is cut away: the backdrop shows.
        QVERIFY(Near(ScreenPixel(QPoint(50 + 4, 50 + 4)), Qt::white, 10));
        // Left alone it fades out and goes.
        QTRY_VERIFY(!popup->isVisible());
        QTRY_VERIFY(Near(ScreenPixel(QPoint(150, 150)), Qt::white, 10));
    }

    void windowShapeFromTheKeyColour() {
        w = std::make_unique<MainWorld>("TrayIcon=2\nClrMask=1,1,1\n");
        Solid backdrop(Qt::white);
        backdrop.setGeometry(0, 0, 1200, 900);
        backdrop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
        CVorlaDlg* dlg = w->Open();
        dlg->move(100, 100);
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        const QPoint origin = dlg->mapToGlobal(QPoint(0, 0));
        QTRY_VERIFY(Near(ScreenPixel(origin + QPoint(20, 300)), QColor(24, 26, 30), 6));
        QTRY_VERIFY2(Near(ScreenPixel(origin + QPoint(1, 1)), Qt::white, 6),
                     qPrintable(ScreenPixel(origin + QPoint(1, 1)).name()));
        QVERIFY(Near(ScreenPixel(origin + QPoint(986, 698)), Qt::white, 6));
    }

    void trayIcon() {
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);
        w = std::make_unique<MainWorld>("TrayIcon=3\n");
        CVorlaDlg* dlg = w->Open();
        QVERIFY(dlg->Tray().Exists());
        QCOMPARE(dlg->Tray().Icon()->toolTip(), QString("Vorla Gaming Mouse"));

        // Unplugging says so in a balloon; the window stays.
        w->vm->Do("unplug");
        QTRY_VERIFY(!dlg->Driver().IsOpen());
        QCOMPARE(dlg->Tray().LastBalloon(), QString("Info: No mouse found. Please connect the mouse and try again."));
        QVERIFY(dlg->isVisible());

        // Hidden by the close button, back by a double-click on the icon.
        QTest::mouseClick(dlg->CloseButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(!dlg->isVisible());
        emit dlg->Tray().Icon()->activated(QSystemTrayIcon::DoubleClick);
        QTRY_VERIFY(dlg->isVisible());

        // The icon's menu: show, start with the session, a separator, exit.
        QStringList texts;
        QTimer chooser;
        chooser.setInterval(10);
        QObject::connect(&chooser, &QTimer::timeout, [&] {
            QMenu* menu = dlg->TrayMenu();
            if (!menu || !menu->isVisible()) return;
            chooser.stop();
            for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QString("-") : a->text());
            menu->actions().at(3)->trigger();
            menu->close();
        });
        chooser.start();
        emit dlg->Tray().Icon()->activated(QSystemTrayIcon::Context);
        QTRY_VERIFY(dlg->Closed());
        QCOMPARE(texts, (QStringList{"Show Vorla", "Start with the session", "-", "Exit"}));
        QVERIFY(!dlg->Tray().Exists());
    }

    void noTrayIconWithTrayIcon2() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        QVERIFY(!dlg->Tray().Exists());
        w->vm->Do("unplug");
        QTRY_VERIFY(!dlg->Driver().IsOpen());
        QCOMPARE(dlg->Tray().LastBalloon(), QString());
        QVERIFY(dlg->isVisible());
    }
};

QTEST_MAIN(MainWindowXvfbTest)
#include "main_window_xvfb_test.moc"
