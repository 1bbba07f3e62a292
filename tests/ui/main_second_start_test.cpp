// One instance: a second start of the real program brings the first one's
// window to the front and ends; the tray's menu shows the window or exits.
#include "MainWindowFixture.h"

#include "ui/controls/PngBtn.h"
#include "ui/main/MainMessages.h"

#include <QMenu>
#include <QProcess>
#include <QTimer>

using namespace vorla;
using testmain::MainWorld;

namespace {

// Runs build/bin/vorla as a second start; its exit status and what it said.
int SecondStart(QString& said) {
    // Both output channels are merged so readAll gets everything the program wrote. The result is
    // -1 if the run takes more than 20 seconds or crashes; otherwise it is the exit code.
    QProcess second;
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(VORLA_BIN_DIR "/vorla", {});
    if (!second.waitForFinished(20000)) return -1;
    said = QString::fromLocal8Bit(second.readAll());
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}

} // namespace

class MainSecondStartTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWorld> w;

private slots:
    // Drops the world after each test so the next one opens its own window.
    void cleanup() { w.reset(); }

    void secondStartShowsTheHiddenWindow() {
        // With TrayIcon=3 the close button hides the window instead of ending the program, so a
        // running but hidden first instance is what the second start finds.
        w = std::make_unique<MainWorld>("TrayIcon=3\n");
        CVorlaDlg* dlg = w->Open();
        QTest::mouseClick(dlg->CloseButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(!dlg->isVisible());
        QString said;
        // The second run must end with 0 and say "already running". The first window comes back
        // through its own event loop, which is why QTRY waits for it.
        QCOMPARE(SecondStart(said), 0);
        QVERIFY2(said.contains("already running"), qPrintable(said));
        QTRY_VERIFY(dlg->isVisible());
        QVERIFY(!dlg->Closed());
    }

    void secondStartRestoresAMinimisedWindow() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        QTest::mouseClick(dlg->MinButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(dlg->isMinimized());
        QString said;
        QCOMPARE(SecondStart(said), 0);
        QTRY_VERIFY(!dlg->isMinimized());
        QVERIFY(dlg->isVisible());
    }

    void trayMenu_data() {
        // The item is an index into all the menu's actions, the separator included: 0 is "Show
        // Vorla", 3 is "Exit" and 2 is the separator.
        QTest::addColumn<int>("item"); // 0 show, 3 exit
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("closed");
        QTest::newRow("show") << 0 << true << false;
        QTest::newRow("exit") << 3 << false << true;
    }
    void trayMenu() {
        QFETCH(int, item);
        QFETCH(bool, visible);
        QFETCH(bool, closed);
        w = std::make_unique<MainWorld>("TrayIcon=1\n");
        CVorlaDlg* dlg = w->Open();
        QVERIFY(!dlg->isVisible());
        QStringList texts;
        // The timer checks every 10 ms until the tray menu is visible, then notes the texts,
        // triggers the item and closes the menu. The posted right-button-up opens the menu during
        // the pumps that follow.
        QTimer chooser; // chooses once the menu is up
        chooser.setInterval(10);
        QObject::connect(&chooser, &QTimer::timeout, [&] {
            QMenu* menu = dlg->TrayMenu();
            if (!menu || !menu->isVisible()) return;
            chooser.stop();
            for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QString("-") : a->text());
            menu->actions().at(item)->trigger();
            menu->close();
        });
        chooser.start();
        PostMessage(dlg->Hwnd(), WM_TRAYNOTIFY, 0, WM_RBUTTONUP);
        MainWorld::Pump();
        MainWorld::Pump();
        // A separator is recorded as "-".
        QCOMPARE(texts, (QStringList{"Show Vorla", "Start with the session", "-", "Exit"}));
        QCOMPARE(dlg->isVisible(), visible);
        QCOMPARE(dlg->Closed(), closed);
    }

    // The menu's check item shows the session start's state and switches
    // it: an autostart entry that starts this program hidden in the tray.
    void trayMenuStartsWithTheSession() {
        w = std::make_unique<MainWorld>("TrayIcon=1\n");
        CVorlaDlg* dlg = w->Open();
        const QString entry = QString::fromStdString(w->Path("config/autostart/Vorla.desktop"));
        // Action 1 is the session-start check item. Its checked state is noted before it is
        // triggered, so the value tells the state before the switch.
        auto choose = [&](bool& checked) { // opens the menu, notes the item's state, chooses it
            QTimer chooser;
            chooser.setInterval(10);
            QObject::connect(&chooser, &QTimer::timeout, [&] {
                QMenu* menu = dlg->TrayMenu();
                if (!menu || !menu->isVisible()) return;
                chooser.stop();
                QAction* item = menu->actions().at(1);
                checked = item->isCheckable() && item->isChecked();
                item->trigger();
                menu->close();
            });
            chooser.start();
            PostMessage(dlg->Hwnd(), WM_TRAYNOTIFY, 0, WM_RBUTTONUP);
            MainWorld::Pump();
            MainWorld::Pump();
        };
        // Starting at true makes the first check prove that the lambda wrote the value.
        bool checked = true;
        choose(checked);
        QVERIFY(!checked);
        QFile file(entry);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(entry));
        const QString text = QString::fromUtf8(file.readAll());
        // The entry starts the running executable, here the test binary, with --tray.
        QVERIFY2(text.contains("\nExec=" + QCoreApplication::applicationFilePath() + " --tray\n"), qPrintable(text));
        QVERIFY2(text.contains("\nName=Vorla Gaming Mouse\n"), qPrintable(text));
        choose(checked);
        QVERIFY(checked);
        QVERIFY(!QFile::exists(entry));
        QVERIFY(w->dialogs.Boxes().empty());

        // Where it cannot be written, the user is told why and the state stays.
        QDir().rmdir(QString::fromStdString(w->Path("config/autostart")));
        QFile block(QString::fromStdString(w->Path("config/autostart")));
        QVERIFY(block.open(QIODevice::WriteOnly));
        block.close();
        choose(checked);
        QVERIFY(!checked);
        QCOMPARE(w->BoxTexts(), std::vector<std::string>{"The start with the session could not be changed: " +
                                                         w->Path("config/autostart") + " is not a folder"});
        // A second try fails the same way and the item stays unchecked.
        choose(checked);
        QVERIFY(!checked);
    }
};

QTEST_MAIN(MainSecondStartTest)
#include "main_second_start_test.moc"
