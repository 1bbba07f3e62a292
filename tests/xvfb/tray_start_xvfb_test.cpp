// `vorla --tray` as the session starts it, the real program on a real X
// server: with a tray host (trayer, started by scripts/xvfb-test) its icon
// docks in the tray and no window shows until a second start asks for it;
// on an X server without one it says so and shows the window after a while
// instead of leaving the user with nothing.
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kVorla = VORLA_BIN_DIR "/vorla";
const QString kCaption = "Vorla Gaming Mouse"; // the bundled product's title
constexpr const char* kNoTrayText = "the desktop has no notification area";

// Runs a shell command line; its output (stdout and stderr).
QString Shell(const QString& line, int* status = nullptr, int limitMs = 30000) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("sh", {"-c", line});
    if (!p.waitForFinished(limitMs)) p.kill(), p.waitForFinished();
    if (status) *status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

// A shell function: whether a window with the caption is mapped and viewable.
const QString kViewable =
    "viewable() { for id in $(xwininfo -root -tree | grep -F '\"" + kCaption + "\"' | awk '{print $1}'); do "
    "xwininfo -id \"$id\" | grep -q IsViewable && return 0; done; return 1; }; ";

bool WindowShown() {
    int status = -1;
    Shell(kViewable + "viewable", &status);
    return status == 0;
}

// The width of trayer's panel, which grows by each icon docked in it.
int TrayWidth() {
    const QString info = Shell("xwininfo -name panel 2>/dev/null");
    const QRegularExpressionMatch m = QRegularExpression("Width: (\\d+)").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

class TrayStartXvfbTest : public QObject {
    Q_OBJECT
    QTemporaryDir root;
    QProcessEnvironment env;

private slots:
    // A private user: home, configuration, data, runtime folder; no mouse
    // (the bundled cfg.ini shows the window without one).
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) QSKIP("needs the X server (run under scripts/xvfb-test)");
        QVERIFY(root.isValid());
        env = QProcessEnvironment::systemEnvironment();
        for (const char* sub : {"home", "config", "data", "cache", "sysfs"}) QDir().mkpath(root.filePath(sub));
        QDir().mkpath(root.filePath("run"));
        QFile::setPermissions(root.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert("HOME", root.filePath("home"));
        env.insert("XDG_CONFIG_HOME", root.filePath("config"));
        env.insert("XDG_DATA_HOME", root.filePath("data"));
        env.insert("XDG_CACHE_HOME", root.filePath("cache"));
        env.insert("XDG_RUNTIME_DIR", root.filePath("run"));
        env.insert("QUORVEL_SYSFS", root.filePath("sysfs"));
        env.insert("VORLA_VMOUSE", root.filePath("run/none.sock"));
        env.insert("QT_QPA_PLATFORM", "xcb");
    }

    void startsInTheTray() {
        QTRY_VERIFY_WITH_TIMEOUT(TrayWidth() >= 0, 10000);
        const int before = TrayWidth();
        QVERIFY(!WindowShown());

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(kVorla, {"--tray"});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY2_WITH_TIMEOUT(TrayWidth() > before, qPrintable(QString::number(TrayWidth())), 15000);
        // Docked, and no window: not now and not a little later.
        for (int i = 0; i < 10; ++i) {
            QVERIFY(!WindowShown());
            QTest::qWait(200);
        }
        QCOMPARE(first.state(), QProcess::Running);

        // A second start shows the window and ends.
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(kVorla, {});
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(QString::fromUtf8(second.readAllStandardError()).contains("already running"));
        QTRY_VERIFY_WITH_TIMEOUT(WindowShown(), 10000);

        first.terminate();
        if (!first.waitForFinished(10000)) first.kill(), first.waitForFinished();
        const QString said = QString::fromUtf8(first.readAllStandardError());
        QVERIFY2(!said.contains(kNoTrayText), qPrintable(said));
    }

    // On a private X server of its own, without a tray host.
    void showsTheWindowWithoutATray() {
        const QString errors = root.filePath("no-tray.txt");
        const QString script = root.filePath("no-tray.sh");
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((kViewable + "\"$1\" --tray 2>\"$2\" & pid=$!\n"
                                "i=0; while [ $i -lt 150 ]; do\n"
                                "    viewable && { kill $pid; wait $pid; exit 0; }\n"
                                "    sleep 0.1; i=$((i+1))\n"
                                "done\n"
                                "kill $pid; wait $pid; exit 1\n")
                       .toUtf8());
        file.close();
        const QString line = "xvfb-run -a -s '-screen 0 1280x1024x24' sh '" + script + "' '" + kVorla + "' '" + errors + "'";
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start("sh", {"-c", line});
        QVERIFY(p.waitForFinished(40000));
        QFile said(errors);
        QVERIFY(said.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(said.readAll());
        QVERIFY2(p.exitCode() == 0, qPrintable("no window came up\n" + QString::fromUtf8(p.readAll()) + text));
        QVERIFY2(text.contains(kNoTrayText), qPrintable(text));
    }
};

QTEST_GUILESS_MAIN(TrayStartXvfbTest)
#include "tray_start_xvfb_test.moc"
