// The main window and its popup as a native Wayland client of a private
// Weston (scripts/weston-test), checked in the compositor's own screenshots:
// the main window's cut corners and the popup's transparent border show what
// lies below them (no black square), the popup sits against the main window
// and never takes the keyboard, and while the main window is hidden the
// popup's texts go to the session's notification service.
// VORLA_DOCS_SHOTS=DIR keeps the screenshot of the popup there.
#include "../ui/MainWindowFixture.h"
#include "tests/support/Colours.h"
#include "tests/support/SessionServices.h"

#include "ui/main/DesktopNotice.h"
#include "ui/main/NotifyDlg.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace vorla;
using testsupport::Blend;
using testsupport::Near;
using testmain::MainWorld;

namespace {

QString g_runtime; // Weston's XDG_RUNTIME_DIR (the fixture points the program's elsewhere)

// The whole output as Weston draws it.
QImage CompositorShot() {
    QTemporaryDir dir;
    QProcess shooter;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", g_runtime);
    shooter.setProcessEnvironment(env);
    shooter.setWorkingDirectory(dir.path());
    shooter.start("weston-screenshooter", {});
    // Blocking: the popup's timers wait while the picture is taken.
    if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0) return QImage();
    const QStringList files = QDir(dir.path()).entryList({"*.png"});
    return files.isEmpty() ? QImage() : QImage(dir.filePath(files.first())).convertToFormat(QImage::Format_RGB32);
}

// The main window in a shot: the bounding box of its background colour.
QRect FindMainWindow(const QImage& shot) {
    const QColor bg(24, 26, 30);
    QRect box;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            if (QColor(shot.pixel(x, y)) == bg) box |= QRect(x, y, 1, 1);
    // Widen to the exact edges found on the rows and columns through the middle.
    if (box.isEmpty()) return box;
    int left = box.left(), top = box.top();
    while (left > 0 && QColor(shot.pixel(left - 1, box.center().y())) == bg) --left;
    while (top > 0 && QColor(shot.pixel(box.center().x(), top - 1)) == bg) --top;
    return QRect(left, top, 988, 700);
}

} // namespace

class MainWindowWaylandTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWorld> w;

private slots:
    void initTestCase() {
        if (!QGuiApplication::platformName().startsWith("wayland"))
            QSKIP("needs a Wayland compositor (run under scripts/weston-test)");
        g_runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    }
    void cleanup() { w.reset(); }

    void shapeAndPopupWithRealTransparency() {
        w = std::make_unique<MainWorld>("TrayIcon=2\nClrMask=1,1,1\n");
        CVorlaDlg* dlg = w->Open();
        QVERIFY(dlg);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
        // The window is complete once two shots in a row agree (pieces of
        // the skin arrive while it is shown).
        QImage before;
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(100);
            const QImage shot = CompositorShot();
            QVERIFY(!shot.isNull());
            if (shot == before) break;
            before = shot;
        }
        const QRect main = FindMainWindow(before);
        QVERIFY2(!main.isEmpty(), "the main window is not on the screen");
        // The cut corners show the desktop below, never black.
        const QColor corner(before.pixel(main.topLeft() + QPoint(1, 1)));
        QVERIFY2(!Near(corner, Qt::black, 12), qPrintable(corner.name()));
        QVERIFY(QColor(before.pixel(main.topLeft() + QPoint(20, 300))) == QColor(24, 26, 30));

        CNotifyDlg* popup = dlg->Popup();
        popup->Show("DPI-3", "1500", "", "Mode 1");
        QCOMPARE(popup->LastRoute(), CNotifyDlg::Route::BesideMainWindow);
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        QTest::qWait(100); // drawn and committed; the hold lasts 300 ms
        const QImage shot = CompositorShot();
        QVERIFY(!shot.isNull());
        // The popup lies 50, 50 into the main window: its transparent
        // 10-pixel border shows the main window unchanged, its panel the
        // panel's colour at the start opacity over it.
        const QPoint origin = main.topLeft() + QPoint(50, 50);
        for (QPoint border : {QPoint(3, 3), QPoint(196, 3), QPoint(3, 196), QPoint(100, 4)})
            QVERIFY2(QColor(shot.pixel(origin + border)) == QColor(before.pixel(origin + border)),
                     qPrintable(QString("at %1,%2: %3 before, %4 with the popup")
                                    .arg(border.x())
                                    .arg(border.y())
                                    .arg(QColor(before.pixel(origin + border)).name(),
                                         QColor(shot.pixel(origin + border)).name())));
        const QPoint panel = origin + QPoint(20, 180);
        const QColor expected = Blend(QColor(30, 34, 40), QColor(before.pixel(panel)), CNotifyDlg::kStartOpacity);
        QVERIFY2(Near(QColor(shot.pixel(panel)), expected, 6),
                 qPrintable(QColor(shot.pixel(panel)).name() + " " + expected.name()));
        // It never takes the keyboard.
        QVERIFY(QGuiApplication::focusWindow() != popup->windowHandle());
        QVERIFY(!popup->isActiveWindow());
        if (qEnvironmentVariableIsSet("VORLA_DOCS_SHOTS"))
            shot.copy(main.adjusted(-40, -40, 40, 40))
                .save(qEnvironmentVariable("VORLA_DOCS_SHOTS") + "/wayland-popup.png");
        // Left alone it fades out and goes.
        QTRY_VERIFY(!popup->isVisible());
    }

    void hiddenWindowSendsADesktopNotice() {
        // The session's notification service: dunst, shown on a private X
        // server of its own, on the test's private session bus.
        testsupport::PrivateXServer x;
        if (!x.Running()) QSKIP("Xvfb not installed");
        QProcess dunst;
        dunst.start("dunst", {});
        if (!dunst.waitForStarted(5000)) QSKIP("dunst not installed");
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                     "org.freedesktop.Notifications"),
                                 10000);

        w = std::make_unique<MainWorld>("TrayIcon=3\n");
        CVorlaDlg* dlg = w->Open();
        QVERIFY(dlg);
        dlg->hide();
        CNotifyDlg* popup = dlg->Popup();
        QSignalSpy shown(popup->Notice(), &DesktopNotice::shown);
        popup->Show("DPI-3", "1500", "", "Mode 1");
        QCOMPARE(popup->LastRoute(), CNotifyDlg::Route::DesktopNotice);
        QVERIFY(shown.wait(5000));
        const uint id = shown.takeFirst().at(0).toUInt();
        QVERIFY(id > 0);
        QVERIFY(!popup->isVisible());
        // The next change replaces the notice instead of piling up.
        popup->Show("DPI-4", "3200", "", "Mode 1");
        QVERIFY(shown.wait(5000));
        QCOMPARE(shown.takeFirst().at(0).toUInt(), id);
        dunst.terminate();
        dunst.waitForFinished(5000);
    }
};

QTEST_MAIN(MainWindowWaylandTest)
#include "main_window_wayland_test.moc"
