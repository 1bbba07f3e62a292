// Apply and restore defaults against a private virtual mouse: the write
// with its progress dialog, every refusal and failure (pro.dct saved after
// a failed write, not after a refusal), the missing progress pictures, one
// write at a time, and the progress bar's arithmetic.
#include "MainWindowFixture.h"
#include "tests/support/WidgetTest.h"
#include "ui/main/KeyDlg.h"

#include "config/SensorCfg.h"
#include "ui/controls/PngBtn.h"
#include "ui/main/AdvDlg.h"
#include "ui/main/MainMessages.h"
#include "ui/main/ProgressDlg.h"

#include <QTimer>

#include <functional>

using namespace vorla;
using testmain::MainWorld;

namespace {

using testsupport::Click;

// Watches the progress dialog while Apply runs it: when it is shown and
// every time it paints its bar.
struct ProgressWatch : QObject {
    bool seen = false;
    bool closeEnabled = true;
    QString title;
    QList<int> positions;
    std::function<void(CProgressDlg*)> whileOpen;

    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* dlg = qobject_cast<CProgressDlg*>(watched);
        if (!dlg) return false;
        if (e->type() == QEvent::Show && !seen) {
            seen = true;
            title = dlg->windowTitle();
            closeEnabled = dlg->CloseButton()->isEnabled();
            if (whileOpen) QTimer::singleShot(0, dlg, [this, dlg] { whileOpen(dlg); });
        } else if (e->type() == QEvent::Paint) {
            if (positions.isEmpty() || positions.last() != dlg->Position()) positions << dlg->Position();
        }
        return false;
    }
};

// The report-rate nibble of the General block.
int RateNibble(const VirtualMouse& vm) { return vm.Bytes("general").at(7) >> 4; }

} // namespace

class MainApplyTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWorld> w;

private slots:
    void cleanup() { w.reset(); }

    void applyWritesThroughTheProgressDialog() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        QCOMPARE(RateNibble(*w->vm), 4); // 1000 reports per second
        ProfileFile* p = dlg->CurrentProfile();
        p->ReportRate[p->nMode] = 0x500;
        dlg->KeyPage()->PageFromProfile(p); // the page shows what Apply takes
        QVERIFY(!w->Exists("pro.dct"));

        ProgressWatch watch;
        Click(dlg->ApplyButton());
        QVERIFY(!dlg->Writing());
        QCOMPARE(w->Boxes(), std::string());
        QVERIFY(watch.seen);
        QCOMPARE(watch.title, QString("MyProgressDlg.."));
        QVERIFY(!watch.closeEnabled);
        QCOMPARE(watch.positions.last(), 100);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(RateNibble(*w->vm), 3);
        QCOMPARE(w->Size("pro.dct"), qint64(kProDctSize));
        QCOMPARE(w->Size("curid.dct"), qint64(4));
    }

    // The mouse takes the profile, the desktop does not take two of its
    // settings: the user is told which, in the words of the button page.
    void desktopSettingsThatFailAreTold() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        ProfileFile* p = dlg->CurrentProfile();
        p->SystemMouse[kDoubleClickTime] = 410;
        p->SystemMouse[kPointerSpeed] = 16;
        w->desktop.FailWrites(SystemMouseParam::DoubleClickTime);
        w->desktop.FailWrites(SystemMouseParam::PointerSpeed);
        dlg->KeyPage()->PageFromProfile(p);
        Click(dlg->ApplyButton());
        QVERIFY(!dlg->Writing());
        const QString boxes = QString::fromStdString(w->Boxes());
        QVERIFY2(boxes.contains("your desktop did not take these mouse settings:\nDouble-click speed\nPointer speed"),
                 qPrintable(boxes));
        QVERIFY2(!boxes.contains("failed"), qPrintable(boxes)); // the mouse has its settings
        QCOMPARE(w->Size("pro.dct"), qint64(kProDctSize));
    }

    void refusalsAndFailures_data() {
        QTest::addColumn<QString>("opt");
        QTest::addColumn<QString>("mouse"); // command once the window is open
        QTest::addColumn<bool>("progress");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<bool>("saved");
        const QString failed = "[system|Error] Updating the mouse settings failed.\n";
        QTest::newRow("no mouse") << "TrayIcon=2\n" << "unplug" << false
                                  << "[message|] No mouse found. Please connect the mouse and try again.\n" << false;
        QTest::newRow("two mice") << "TrayIcon=2\n" << "faults twins on" << false
                                  << "[message|] More than one mouse is connected. Please connect only one.\n"
                                  << false;
        QTest::newRow("transfers refused") << "TrayIcon=2\n" << "faults refuse 50" << true << failed << true;
        QTest::newRow("unplugged during the write") << "TrayIcon=2\n" << "faults unplug-after 1" << true
                                                    << failed << true;
        QTest::newRow("the mouse carries another sensor")
            << "TrayIcon=2\nAutoSw=0\n" << "set sensor-code 3" << true
            << "[system|Error] Sensor unmatch: dev=0x9800, cfg=0x3050\n" + failed << true;
    }
    void refusalsAndFailures() {
        QFETCH(QString, opt);
        QFETCH(QString, mouse);
        QFETCH(bool, progress);
        QFETCH(QString, boxes);
        QFETCH(bool, saved);
        w = std::make_unique<MainWorld>(opt.toStdString());
        CVorlaDlg* dlg = w->Open();
        QVERIFY(dlg->Driver().IsOpen());
        QCOMPARE(w->vm->Do(mouse.toStdString()).rfind("ERROR", 0), std::string::npos);
        if (mouse == "unplug") QTRY_VERIFY(!dlg->Driver().IsOpen());
        w->dialogs.Clear();
        ProgressWatch watch;
        Click(dlg->ApplyButton());
        QCOMPARE(QString::fromStdString(w->Boxes()), boxes);
        QCOMPARE(watch.seen, progress);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(w->Exists("pro.dct"), saved);
        QCOMPARE(w->Exists("curid.dct"), saved);
    }

    void missingProgressPictures() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n", true, std::set<std::string>{"progress_ov.png"});
        CVorlaDlg* dlg = w->Open();
        ProfileFile* p = dlg->CurrentProfile();
        p->ReportRate[p->nMode] = 0x250;
        dlg->KeyPage()->PageFromProfile(p); // the page shows what Apply takes
        Click(dlg->ApplyButton());
        // The dialog says so and closes, but the write still runs to its end
        // before Apply returns, and the profiles are saved.
        QCOMPARE(w->Boxes(), std::string("[system|Vorla Gaming Mouse] ProgressDlg skin loss\n"));
        QCOMPARE(RateNibble(*w->vm), 2);
        QVERIFY(w->Exists("pro.dct"));
    }

    void oneWriteAtATime() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        w->vm->Do("faults delay 60"); // every transfer takes a while
        ProgressWatch watch;
        watch.whileOpen = [dlg](CProgressDlg* progress) {
            // Neither the close button nor a close from the desktop ends the
            // dialog while the write runs, and what arrives for the main
            // window waits until the write has ended.
            Click(progress->CloseButton());
            progress->close();
            PostMessage(dlg->Hwnd(), WM_COMMAND, ID_TRAY_EXIT, 0);
            QCoreApplication::processEvents();
            QVERIFY(progress->isVisible());
            QVERIFY(!dlg->Closed());
        };
        Click(dlg->ApplyButton());
        QVERIFY(watch.seen);
        QCOMPARE(watch.positions.last(), 100);
        // One write: the General block and the key matrix, each set once.
        const std::string after = w->vm->Do("show");
        QVERIFY2(after.find("transfers: 2 set") != std::string::npos, after.c_str());
        // The exit asked for during the write happens now.
        MainWorld::Pump();
        QVERIFY(dlg->Closed());
    }

    void progressBar_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("end");
        QTest::newRow("0") << 0 << 0 << 45;
        QTest::newRow("20") << 20 << 20 << 133;
        QTest::newRow("70") << 70 << 70 << 353;
        QTest::newRow("100") << 100 << 100 << 486;
        QTest::newRow("150 is out of range") << 150 << 0 << 45;
        QTest::newRow("-5 is out of range") << -5 << 0 << 45;
    }
    void progressBar() {
        QFETCH(int, position);
        QFETCH(int, shown);
        QFETCH(int, end);
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        CProgressDlg progress(dlg);
        QVERIFY(progress.Ready());
        QCOMPARE(progress.size(), QSize(530, 64));
        QCOMPARE(progress.CloseButton()->pos(), QPoint(488, 10));
        PostMessage(progress.Hwnd(), WM_APPLY_PROGRESS, WPARAM(position), 0);
        MainWorld::Pump();
        QCOMPARE(progress.Position(), shown);
        QCOMPARE(CProgressDlg::BarEnd(position), end);
        // The bar picture covers exactly [0, end).
        const QImage shot = progress.grab().toImage();
        QCOMPARE(QColor(shot.pixel(end - 1, 50)), QColor(0, 157, 192));
        QCOMPARE(QColor(shot.pixel(end, 50)), QColor(30, 30, 30));
    }

    void restoreDefaults_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("unplugged");
        QTest::addColumn<QString>("boxes");
        const QString question =
            "[question|] Restore the factory settings of this profile and write them to the mouse?\n";
        QTest::newRow("yes") << "yes" << false << question;
        QTest::newRow("no") << "" << false << question;
        QTest::newRow("yes, no mouse") << "yes" << true
                                       << question + "[message|] Updating the mouse settings failed.\n";
    }
    void restoreDefaults() {
        QFETCH(QString, answer);
        QFETCH(bool, unplugged);
        QFETCH(QString, boxes);
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        if (unplugged) {
            w->vm->Do("unplug");
            QTRY_VERIFY(!dlg->Driver().IsOpen());
        }
        ProfileFile* p = dlg->CurrentProfile();
        const uint32_t id = p->dwID;
        SetProfileName(*p, "Edited");
        p->ReportRate[p->nMode] = 0x125;
        dlg->KeyPage()->PageFromProfile(p); // the page shows what Apply takes
        g_nCurDpiLevel = 4;
        w->dialogs.Clear();
        w->dialogs.Answer(answer.toStdString());
        Click(dlg->RestoreButton());
        QCOMPARE(QString::fromStdString(w->Boxes()), boxes);
        const bool yes = answer == "yes";
        QCOMPARE(ProfileName(*p), std::string(yes ? "Profile 1" : "Edited"));
        QCOMPARE(p->dwID, id);
        QCOMPARE(w->Exists("pro.dct"), yes);
        QCOMPARE(w->Exists("curid.dct"), yes);
        if (!yes) return;
        QCOMPARE(dlg->ProfileButton(0)->Text(), QString("Profile 1"));
        QCOMPARE(g_nCurDpiLevel.load(), pSensorCfg()->nDefLevel);
        QCOMPARE(dlg->DpiPage()->CurrentLevel(), pSensorCfg()->nDefLevel);
        QCOMPARE(w->SavedNames().at(0), std::string("Profile 1"));
        if (unplugged) return;
        QVERIFY(!g_bRestore); // the write used it up
        QCOMPARE(RateNibble(*w->vm), RateCodeToDevice(pSensorCfg()->DefRate[p->nMode]));
    }
};

QTEST_MAIN(MainApplyTest)
#include "main_apply_test.moc"
