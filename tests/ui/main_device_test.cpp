// The main window and the mouse while it is open: unplugging and plugging
// in again by TrayIcon, buttons pressed on the virtual mouse showing the
// popup, the decoding rules as the window carries them out, and the popup's
// hold and fade.
#include "MainWindowFixture.h"

#include "ui/controls/PngBtn.h"
#include "ui/main/AdvDlg.h"
#include "ui/main/KeyDlg.h"
#include "ui/main/NotifyDlg.h"

using namespace vorla;
using testmain::MainWorld;

class MainDeviceTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWorld> w;

private slots:
    void cleanup() { w.reset(); }

    void unplugAndPlugInAgain_data() {
        QTest::addColumn<int>("tray");
        QTest::addColumn<bool>("hides");
        QTest::newRow("TrayIcon 1 hides the window") << 1 << true;
        QTest::newRow("TrayIcon 2 keeps it") << 2 << false;
        QTest::newRow("TrayIcon 3 keeps it") << 3 << false;
    }
    void unplugAndPlugInAgain() {
        QFETCH(int, tray);
        QFETCH(bool, hides);
        w = std::make_unique<MainWorld>("TrayIcon=" + std::to_string(tray) + "\n");
        CVorlaDlg* dlg = w->Open();
        dlg->ShowMainWindow();
        QVERIFY(dlg->isVisible());
        QVERIFY(dlg->Driver().IsOpen());

        w->vm->Do("unplug");
        QTRY_VERIFY(!dlg->Driver().IsOpen());
        QCOMPARE(dlg->isVisible(), !hides);
        QVERIFY(!dlg->Closed());
        // No notification area here: no icon, so no balloon either.
        QVERIFY(!dlg->Tray().Exists());
        QCOMPARE(dlg->Tray().LastBalloon(), QString());
        // Apply now refuses.
        QTest::mouseClick(dlg->ApplyButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        if (!hides) QCOMPARE(w->BoxTexts().back(), std::string("No mouse found. Please connect the mouse and try again."));

        g_nCurDpiLevel = -1;
        w->vm->Do("plug");
        QTRY_VERIFY(dlg->Driver().IsOpen());
        // The arrival read the mouse again and marks its level.
        QCOMPARE(g_nCurDpiLevel.load(), 1);
        QCOMPARE(dlg->DpiPage()->CurrentLevel(), 1);
        QCOMPARE(dlg->isVisible(), !hides);
    }

    // Twenty unplug/plug pairs in a row: the burst is one search for the
    // mouse (on a timer of the window thread, which never sleeps for an
    // arrival), not one per arrival with pauses between.
    void aBurstOfArrivalsIsOneSearch() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        QVERIFY(dlg->Driver().IsOpen());
        for (int i = 0; i < 20; ++i) {
            w->vm->Do("unplug");
            w->vm->Do("plug");
            // The notices are handled as they come.
            QCoreApplication::processEvents();
        }
        QTRY_VERIFY(dlg->Driver().IsOpen() && dlg->ArrivalSearches() > 0);
        const int searches = dlg->ArrivalSearches();
        // A pause longer than the arrival timer's in the middle of the burst
        // (a loaded machine) may split it in two.
        QVERIFY2(searches <= 2, qPrintable(QString::number(searches)));
        // And no later search comes after the last one.
        QTest::qWait(3 * int(CVorlaDlg::kArrivalPauseMs));
        QCOMPARE(dlg->ArrivalSearches(), searches);
    }

    void plugInAfterStartingWithoutMouse() {
        w = std::make_unique<MainWorld>("TrayIcon=2\nSuwnd=1\n");
        w->vm->Do("unplug");
        CVorlaDlg* dlg = w->Open();
        QVERIFY(!dlg->Closed());
        QVERIFY(!dlg->Driver().IsOpen());
        w->vm->Do("plug");
        QTRY_VERIFY(dlg->Driver().IsOpen());
        QCOMPARE(w->Boxes(), std::string());
    }

    void arrivalWithAnotherSensorResetsTheProfiles() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        QCOMPARE(dlg->CurrentProfile()->dwSensorID, 0x3050u);
        w->vm->Do("unplug");
        QTRY_VERIFY(!dlg->Driver().IsOpen());
        w->vm->Do("set sensor-code 6"); // 0x3360
        w->vm->Do("plug");
        QTRY_VERIFY(dlg->Driver().IsOpen());
        QCOMPARE(uint32_t(Config().Sensor), 0x3360u);
        for (const auto& p : dlg->Profiles().profiles) {
            QCOMPARE(p->dwSensorID, 0x3360u);
            QCOMPARE(p->Dpi[0].X, 800);
        }
    }

    void pressesOnTheMouseShowThePopup() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        CNotifyDlg* popup = dlg->Popup();
        QVERIFY(!popup->isVisible());

        // DPI up: from level 2 to 3 of six.
        QCOMPARE(w->vm->Do("press 6"), std::string("button 6: DPI up, level 3 of 6"));
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(popup->TitleText(), QString("DPI-3"));
        QCOMPARE(popup->Value1(), QString("1500"));
        QCOMPARE(popup->Value2(), QString());
        QCOMPARE(popup->Caption(), QString("Mode 1"));
        QCOMPARE(popup->Opacity(), 200);
        QCOMPARE(dlg->DpiPage()->CurrentLevel(), 2);

        // The mode switch: the button page follows the mouse into mode 2.
        QCOMPARE(w->vm->Do("press 9"), std::string("button 9: mode switch, mode 2"));
        QTRY_COMPARE(popup->Caption(), QString("Mode 2"));
        QCOMPARE(dlg->KeyPage()->Mode(), 1);
        QCOMPARE(dlg->CurrentProfile()->nMode, 1);

        // Left alone, it fades out.
        QTRY_VERIFY(!popup->isVisible());
        QCOMPARE(popup->Opacity(), 20);
    }

    void eventRules_data() {
        QTest::addColumn<QString>("opt");
        QTest::addColumn<QString>("mouse"); // command before the window opens
        QTest::addColumn<bool>("disableSecond");
        QTest::addColumn<uint>("event"); // bytes 1-4 of report 7
        QTest::addColumn<bool>("popup");
        QTest::addColumn<QStringList>("texts"); // title, values, caption
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("mode");
        QTest::newRow("mode and level") << "" << "" << false << 0x0302u << true
                                        << QStringList{"DPI-3", "1500", "", "Mode 2"} << 2 << 1;
        QTest::newRow("B2 0: ignored") << "" << "" << false << 0x0002u << false << QStringList{} << 1 << 0;
        QTest::newRow("PopByte1 0: no caption") << "PopByte1=0\n" << "" << false << 0x0102u << true
                                                << QStringList{"DPI-1", "750", "", ""} << 0 << 0;
        QTest::newRow("PopByte1 2: report rate") << "PopByte1=2\n" << "" << false << 0x0403u << true
                                                 << QStringList{"DPI-4", "2000", "", "500 Hz"} << 3 << 0;
        QTest::newRow("ModeSWBySw: the profile's mode") << "ModeSWBySw=1\n" << "" << false << 0x0303u << true
                                                        << QStringList{"DPI-3", "1500", "", "Mode 1"} << 2 << 0;
        QTest::newRow("FW 15, B1 2") << "FW=15\n" << "set fw 15" << false << 0x0202u << true
                                     << QStringList{"DPI-2", "1000", "", "Game mode"} << 1 << 1;
        QTest::newRow("FW 15, B1 3: no caption") << "FW=15\n" << "set fw 15" << false << 0x0203u << true
                                                 << QStringList{"DPI-2", "1000", "", ""} << 1 << 0;
        QTest::newRow("Pop 0: no popup, the rest happens") << "Pop=0\n" << "" << false << 0x0302u << false
                                                           << QStringList{} << 2 << 1;
        QTest::newRow("second level disabled") << "" << "" << true << 0x0201u << true
                                               << QStringList{"DPI-3", "1500", "", "Mode 1"} << 2 << 0;
        // New profiles leave Y at 0 until the user sets it.
        QTest::newRow("X and Y") << "" << "set sensor-code 6" << false << 0x0301u << true
                                 << QStringList{"DPI-3", "X 1600", "Y 0", "Mode 1"} << 2 << 0;
    }
    void eventRules() {
        QFETCH(QString, opt);
        QFETCH(QString, mouse);
        QFETCH(bool, disableSecond);
        QFETCH(uint, event);
        QFETCH(bool, popup);
        QFETCH(QStringList, texts);
        QFETCH(int, level);
        QFETCH(int, mode);
        w = std::make_unique<MainWorld>("TrayIcon=2\n" + opt.toStdString());
        if (!mouse.isEmpty()) w->vm->Do(mouse.toStdString());
        CVorlaDlg* dlg = w->Open();
        QCOMPARE(w->Boxes(), std::string());
        if (disableSecond) dlg->CurrentProfile()->Dpi[1].bDisable = 1;
        PostMessage(dlg->Hwnd(), WM_DEVICE_EVENT, WPARAM(event), 0);
        MainWorld::Pump();
        CNotifyDlg* p = dlg->Popup();
        QCOMPARE(p->isVisible(), popup);
        if (popup) QCOMPARE((QStringList{p->TitleText(), p->Value1(), p->Value2(), p->Caption()}), texts);
        QCOMPARE(dlg->DpiPage()->CurrentLevel(), level);
        QCOMPARE(dlg->KeyPage()->Mode(), mode);
    }

    void eventWhileTheMouseIsAway() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        w->vm->Do("unplug");
        QTRY_VERIFY(!dlg->Driver().IsOpen());
        PostMessage(dlg->Hwnd(), WM_DEVICE_EVENT, 0x0302, 0);
        MainWorld::Pump();
        QVERIFY(!dlg->Popup()->isVisible());
        QCOMPARE(dlg->KeyPage()->Mode(), 0);
    }

    void holdAndFade() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        CNotifyDlg* p = dlg->Popup();
        QCOMPARE(p->size(), QSize(200, 200));
        // Shaped by the picture: its transparent border is cut away.
        QVERIFY(!p->mask().contains(QPoint(5, 5)));
        QVERIFY(p->mask().contains(QPoint(100, 100)));

        p->Show("DPI-1", "800", "", "Mode 1");
        QCOMPARE(p->Opacity(), 200);
        QVERIFY(p->Holding());
        p->OnTimer(CNotifyDlg::kHoldTimerId);
        QVERIFY(!p->Holding());
        QVERIFY(p->Fading());
        for (int tick = 1; tick <= 18; ++tick) {
            p->OnTimer(CNotifyDlg::kFadeTimerId);
            QCOMPARE(p->Opacity(), 200 - 10 * (tick - 1));
            QVERIFY(p->isVisible());
        }
        // A new Show during the fade starts over at full opacity.
        p->Show("DPI-2", "1600", "", "Mode 1");
        QCOMPARE(p->Opacity(), 200);
        QVERIFY(p->Holding());
        QVERIFY(!p->Fading());
        QCOMPARE(p->TitleText(), QString("DPI-2"));
        p->OnTimer(CNotifyDlg::kHoldTimerId);
        for (int tick = 1; tick <= 19; ++tick) p->OnTimer(CNotifyDlg::kFadeTimerId);
        // The last visible step is 20, after nineteen ticks.
        QCOMPARE(p->Opacity(), 20);
        QVERIFY(!p->isVisible());
        QVERIFY(!p->Fading());

        // A click hides it at once; keys never reach it.
        p->Show("DPI-3", "X 1600", "Y 800", "Mode 2");
        QTest::keyClick(p, Qt::Key_Escape);
        QVERIFY(p->isVisible());
        QTest::mouseClick(p, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        QVERIFY(!p->isVisible());
    }

    void popupLines() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CNotifyDlg* p = w->Open()->Popup();
        p->Show("DPI-3", "X 1600", "Y 800", "Mode 2");
        const QList<QRect> four = p->LineRects();
        QCOMPARE(four.size(), 4);
        QCOMPARE(four[0].height(), 30);
        QCOMPARE(four[1].height(), 48);
        QCOMPARE(four[2].height(), 48);
        QCOMPARE(four[3].height(), 30);
        for (int i = 0; i < 4; ++i) {
            QVERIFY(p->rect().contains(four[i]));
            if (i) QVERIFY(four[i].top() > four[i - 1].bottom());
        }
        p->Show("DPI-3", "1600", "", "");
        QCOMPARE(p->LineRects().size(), 3);
        // The texts are drawn in the popup's colour.
        const QImage shot = p->grab().toImage();
        bool cyan = false;
        for (int y = 0; y < shot.height() && !cyan; ++y)
            for (int x = 0; x < shot.width() && !cyan; ++x) cyan = QColor(shot.pixel(x, y)) == QColor(0, 157, 192);
        QVERIFY(cyan);
    }

    void popupWithoutPicture() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n", true, std::set<std::string>{"notify.png"});
        CNotifyDlg* p = w->Open()->Popup();
        QVERIFY(!p->HasPicture());
        QCOMPARE(p->size(), QSize(180, 180));
        QVERIFY(p->mask().isEmpty());
    }
};

QTEST_MAIN(MainDeviceTest)
#include "main_device_test.moc"
