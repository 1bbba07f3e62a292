// The main window from start-up to exit against a private virtual mouse:
// the refusals, visibility by TrayIcon and ShowWelcome, the welcome screen,
// the profile list from the state files, the pages made after the first
// paint, the icon, navigation, keys that never close it, closing and hiding,
// the window shape and the two links.
#include "MainWindowFixture.h"
#include "tests/support/WidgetTest.h"
#include "tests/support/FakeHidraw.h"

#include "app/Log.h"
#include "app/TextTable.h"
#include "device/DeviceState.h"
#include "profile/ProfileDefaults.h"
#include "ui/skin/InterfaceFont.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/PngSlider.h"
#include "ui/dialogs/FlashDlg.h"
#include "ui/dialogs/MsgDlg.h"
#include "ui/dialogs/SupportDlg.h"
#include "ui/main/AdvDlg.h"
#include "ui/main/KeyDlg.h"
#include "ui/main/MacroDlg.h"
#include "ui/main/MainMessages.h"
#include "ui/main/NotifyDlg.h"

#include <QDesktopServices>
#include <QUrl>

using namespace vorla;
using testmain::MainWorld;

// Receives what the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Taking the http and https schemes sends any URL the window opens to the open slot instead of
    // a browser. The destructor gives them back, so the catcher lasts only for its test.
    UrlCatcher() {
        QDesktopServices::setUrlHandler("https", this, "open");
        QDesktopServices::setUrlHandler("http", this, "open");
    }
    ~UrlCatcher() override {
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("http");
    }
    QStringList opened;
public slots:
    void open(const QUrl& url) { opened << url.toString(); }
};

namespace {

using testsupport::Click;

// Five profiles saved by an earlier run, with the current one's id.
void SaveProfiles(int count, int current) {
    // Makes the records with ids 0x100 + i and the names "Saved 1" and up, and marks the record at
    // the index given as current. The current index must be below count.
    ProfileList list;
    for (int i = 0; i < count; ++i) {
        ProfileFile p = NewProfileRecord();
        p.dwID = uint32_t(0x100 + i);
        SetProfileName(p, "Saved " + std::to_string(i + 1));
        list.Add(p);
    }
    list.current = list.profiles[size_t(current)].get();
    // The call is written vorla::SaveProfiles because the name alone would find this helper. Both
    // the profile file and the current id are written to DataFolder().
    QVERIFY(vorla::SaveProfiles(list, DataFolder()));
    QVERIFY(SaveCurrentId(list, DataFolder()));
}

} // namespace

class MainStartupTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWorld> w;

private slots:
    void cleanup() { w.reset(); }

    // The desktop's settings tool hangs (a real script first on PATH): the
    // window appears all the same, and the button page marks what the
    // desktop takes once the choice has ended (here: nothing, as the tool
    // was ended at its time limit).
    void aHangingDesktopToolDoesNotHoldUpTheWindow() {
        // A gsettings script that sleeps 600 seconds is made the only program on PATH. With a
        // GNOME desktop named and DISPLAY unset, the platform's choice must ask that tool.
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        const QString bin = QString::fromStdString(w->Path("bin"));
        QVERIFY(QDir().mkpath(bin));
        {
            QFile tool(bin + "/gsettings");
            QVERIFY(tool.open(QIODevice::WriteOnly));
            tool.write("#!/bin/sh\nexec /bin/sleep 600\n");
        }
        // Owner read and execute rights are enough for the script to run.
        QFile::setPermissions(bin + "/gsettings", QFile::ReadOwner | QFile::ExeOwner);
        // The old values are kept so they can be put back. isNull tells an unset variable from an
        // empty one, so an unset XDG_CURRENT_DESKTOP is unset again.
        const QByteArray path = qgetenv("PATH"), desktop = qgetenv("XDG_CURRENT_DESKTOP"), display = qgetenv("DISPLAY");
        qputenv("PATH", bin.toUtf8());
        qputenv("XDG_CURRENT_DESKTOP", "GNOME");
        qunsetenv("DISPLAY");
        SetSystemMouse(nullptr); // the platform's own choice, not the recording one
        CVorlaDlg* dlg = w->Open();
        QVERIFY(dlg);
        QVERIFY(dlg->isVisible());
        QVERIFY(!SystemMouseIfChosen()); // still asking the tool
        CPngSliderBar* speed = dlg->KeyPage()->Bar(CKeyDlg::kSpeedBar);
        QVERIFY(speed && speed->isEnabled());
        // The window is already shown while the tool still runs. Once the tool is ended at its
        // time limit the choice is known, the speed bar is disabled and its tooltip gives the
        // desktop-setting text.
        QTRY_VERIFY_WITH_TIMEOUT(SystemMouseIfChosen() != nullptr, 20000);
        QTRY_VERIFY(!speed->isEnabled());
        QCOMPARE(speed->toolTip(), QString::fromStdString(Text(CKeyDlg::kDesktopSettingText)));
        qputenv("PATH", path);
        if (desktop.isNull()) qunsetenv("XDG_CURRENT_DESKTOP");
        else qputenv("XDG_CURRENT_DESKTOP", desktop);
        if (!display.isNull()) qputenv("DISPLAY", display);
    }

    void opensWithTheMouse() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        QVERIFY(dlg);
        QCOMPARE(w->Boxes(), std::string());
        QVERIFY(!dlg->Closed());
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->windowTitle(), QString("Vorla Gaming Mouse"));
        // 988 by 700 is the window's size; the shape test below uses its last pixel, (987, 699).
        QCOMPARE(dlg->size(), QSize(988, 700));
        QVERIFY(dlg->Driver().IsOpen());
        // Five new profiles, the first one current and pressed.
        QCOMPARE(dlg->Profiles().Count(), size_t(5));
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(dlg->ProfileButton(i)->Text(), QString("Profile %1").arg(i + 1));
            QCOMPARE(dlg->ProfileButton(i)->Checked(), i == 0);
        }
        QCOMPARE(dlg->CurrentProfile(), dlg->Profiles().profiles[0].get());
        QCOMPARE(dlg->KeyPage()->Profile(), dlg->CurrentProfile());
        QCOMPARE(dlg->DpiPage()->Profile(), dlg->CurrentProfile());
        // The button page is shown; the DPI page marks the level the mouse uses (2 of 6).
        QCOMPARE(dlg->CurrentPage(), int(CVorlaDlg::kPageKeys));
        QVERIFY(dlg->KeyPage()->isVisible());
        QVERIFY(dlg->NaviButton(1)->Checked());
        QCOMPARE(dlg->DpiPage()->CurrentLevel(), 1);
        // The controls sit where the layout keys put them.
        QCOMPARE(dlg->MinButton()->pos(), QPoint(890, 11));
        QCOMPARE(dlg->CloseButton()->pos(), QPoint(917, 11));
        QCOMPARE(dlg->ApplyButton()->pos(), QPoint(716, 646));
        QCOMPARE(dlg->ApplyButton()->Text(), QString("Apply"));
        QCOMPARE(dlg->RestoreButton()->Text(), QString("Restore defaults"));
        QCOMPARE(dlg->CancelButton()->Text(), QString("Cancel"));
        QCOMPARE(dlg->NaviButton(3)->geometry().topLeft(), QPoint(672, 51));
        QCOMPARE(dlg->NaviButton(4)->Text(), QString("Support"));
        QCOMPARE(dlg->ProfileButton(2)->pos(), QPoint(250, 646));
        QCOMPARE(dlg->KeyPage()->geometry(), QRect(38, 92, 912, 500));
        // The popup waits hidden at 50, 50.
        QVERIFY(dlg->Popup());
        QVERIFY(!dlg->Popup()->isVisible());
        QCOMPARE(dlg->Popup()->pos(), QPoint(50, 50));
    }

    // Only the button page is made at start-up. Every other page is made
    // when it is first shown or needed, once, and shows what the window
    // shows: the current profile and the level the mouse uses (2 of 6).
    void otherPagesWhenFirstNeeded() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        // Counts the pages other than the button page. It must still be zero after a repaint and a
        // pump, so the first paint alone makes none of them.
        auto made = [dlg] {
            return dlg->findChildren<CAdvDlg*>().size() + dlg->findChildren<CMacroDlg*>().size() +
                   dlg->findChildren<CSupportDlg*>().size();
        };
        // The library's tree is filled even though the macro page does not exist yet.
        QVERIFY(dlg->Library()->TreeFilled());
        dlg->repaint();
        MainWorld::Pump();
        QCOMPARE(made(), size_t(0));

        Click(dlg->NaviButton(CVorlaDlg::kPageDpi));
        CAdvDlg* dpi = dlg->findChild<CAdvDlg*>();
        QVERIFY(dpi && dpi->isVisible());
        QCOMPARE(dlg->DpiPage(), dpi); // made once
        QCOMPARE(dpi->Profile(), dlg->CurrentProfile());
        QCOMPARE(dpi->CurrentLevel(), 1);
        QCOMPARE(made(), size_t(1));

        // Asked for, a page is made hidden.
        CMacroDlg* macros = dlg->MacroPage();
        QVERIFY(macros && !macros->isVisible());
        QCOMPARE(dlg->findChildren<CMacroDlg*>().size(), size_t(1));
        QVERIFY(dpi->isVisible());
    }

    // The pages draw their texts, and their controls without a font of their
    // own theirs, in the interface font (here the dialogs' own).
    void pagesUseTheInterfaceFont() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        for (int page : {CVorlaDlg::kPageKeys, CVorlaDlg::kPageMacros, CVorlaDlg::kPageDpi}) {
            QWidget* p = dlg->Page(page);
            QVERIFY(p);
            QCOMPARE(p->font(), UiFont());
        }
        CPngSliderBar* bar = dlg->KeyPage()->Bar(CKeyDlg::kRateBar);
        QVERIFY(bar);
        QCOMPARE(bar->font(), UiFont());
    }

    // The window's icon holds every picture of its file; without the file it
    // is the built-in one, and the log says so.
    void windowIcon_data() {
        QTest::addColumn<bool>("file");
        QTest::newRow("appico.ico") << true;
        QTest::newRow("no icon file") << false;
    }
    void windowIcon() {
        QFETCH(bool, file);
        // Debug=1 lets log lines reach the sink.
        w = std::make_unique<MainWorld>("TrayIcon=2\nDebug=1\n");
        if (file) {
            QImage picture(32, 32, QImage::Format_ARGB32);
            picture.fill(Qt::red);
            QVERIFY(picture.save(QString::fromStdString(w->AppFolder() + "appico.ico"), "ico"));
        }
        // The log is static so the capture-less lambda given to SetDebugOutputSink can reach it.
        // It is cleared because it lives across both data rows.
        static QStringList log;
        log.clear();
        SetDebugOutputSink([](const std::string& text) { log << QString::fromStdString(text); });
        CVorlaDlg* dlg = w->Open();
        SetDebugOutputSink(nullptr);
        LogStart(0);
        QCOMPARE(log.filter("Load Icon err=2").isEmpty(), file); // ENOENT
        QVERIFY(!dlg->windowIcon().isNull());
        // The icon file holds one 32 by 32 picture, and the window icon must list exactly that
        // size.
        if (file) QCOMPARE(dlg->windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    }

    void refusals_data() {
        QTest::addColumn<QString>("opt");
        // The commands are sent to the virtual mouse before the window opens.
        QTest::addColumn<QStringList>("mouse"); // commands before the window opens
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("closed");
        const QString noMouse = "No mouse found. Please connect the mouse and try again.";
        QTest::newRow("no mouse, Suwnd 0") << "Suwnd=0\n" << QStringList{"unplug"} << QStringList{noMouse} << true;
        // With Suwnd=1 a missing mouse neither shows a box nor closes the window; with Suwnd=0
        // both happen.
        QTest::newRow("no mouse, Suwnd 1") << "Suwnd=1\n" << QStringList{"unplug"} << QStringList{} << false;
        QTest::newRow("two mice") << "" << QStringList{"faults twins on"}
                                  << QStringList{"More than one mouse is connected. Please connect only one."} << true;
        QTest::newRow("other sensor, no switching, Suwnd 0")
            << "AutoSw=0\nSuwnd=0\n" << QStringList{"set sensor-code 3"} << QStringList{noMouse} << true;
        QTest::newRow("other sensor, no switching, Suwnd 1")
            << "AutoSw=0\nSuwnd=1\n" << QStringList{"set sensor-code 3"} << QStringList{} << false;
        QTest::newRow("sensor without definition")
            << "AutoSw=1\n" << QStringList{"set sensor-code 9"}
            << QStringList{"set_cur_sensor:  pSensorCfg=null for 0x3310", "UnSupported Sensor 0x3310"} << true;
    }
    void refusals() {
        QFETCH(QString, opt);
        QFETCH(QStringList, mouse);
        QFETCH(QStringList, boxes);
        QFETCH(bool, closed);
        w = std::make_unique<MainWorld>(opt.toStdString());
        // Each command's reply must not begin with "ERROR"; rfind at position 0 checks only the
        // start.
        for (const QString& c : mouse) QVERIFY(w->vm->Do(c.toStdString()).rfind("ERROR", 0) != 0);
        CVorlaDlg* dlg = w->Open();
        MainWorld::Pump();
        QStringList got;
        for (const auto& t : w->BoxTexts()) got << QString::fromStdString(t);
        QCOMPARE(got, boxes);
        QCOMPARE(dlg->Closed(), closed);
        // A refused start keeps whatever current profile the user had.
        if (closed) QVERIFY(!w->Exists("curid.dct"));
    }

    // The mouse's node is there but the user may not open it: a plain box
    // says which node and how to get access, before the usual refusal.
    void refusedDeviceNode_data() {
        QTest::addColumn<QString>("opt");
        QTest::addColumn<bool>("closed");
        QTest::newRow("Suwnd 0: then the refusal") << "Suwnd=0\n" << true;
        QTest::newRow("Suwnd 1: the window stays") << "Suwnd=1\n" << false;
    }
    void refusedDeviceNode() {
        QFETCH(QString, opt);
        QFETCH(bool, closed);
        w = std::make_unique<MainWorld>(opt.toStdString(), false);
        testsupport::FakeHidraw hidraw;
        hidraw.Add("hidraw5", "0003:00003C5E:00002E41", testsupport::VendorDescriptor(153));
        hidraw.AddNode("hidraw5", true);
        // The window's files stay readable for the ordinary user it runs as.
        QFile::setPermissions(QString::fromStdString(w->Path("")), QFile::ReadOwner | QFile::WriteOwner |
                                                                       QFile::ExeOwner | QFile::ReadOther |
                                                                       QFile::ExeOther);
        bool ordinary = false;
        // Open runs the window's set-up through this function, so the set-up runs inside an
        // AsOrdinaryUser scope and opens the node with an ordinary user's rights. The flag records
        // whether that switch took effect.
        CVorlaDlg* dlg = w->Open([&ordinary](const std::function<void()>& init) {
            testsupport::AsOrdinaryUser user;
            ordinary = user.Active();
            init();
            MainWorld::Pump();
        });
        QVERIFY(ordinary);
        QVERIFY(dlg);
        const auto boxes = w->dialogs.Boxes();
        // With Suwnd=0 the warning is followed by the refusal box, tc_msg15, which makes two
        // boxes. With Suwnd=1 only the warning comes.
        QCOMPARE(int(boxes.size()), closed ? 2 : 1);
        QCOMPARE(QString::fromStdString(boxes[0].kind + "|" + boxes[0].caption), QString("system|Warning"));
        const QString text = QString::fromStdString(boxes[0].text);
        QVERIFY2(text.startsWith("Vorla found the mouse at " + QString::fromStdString(hidraw.NodePath("hidraw5"))),
                 qPrintable(text));
        QVERIFY2(text.contains(QString::fromStdString(w->AppFolder()) + "vorlactl udev-rule | sudo tee "),
                 qPrintable(text));
        if (closed) QCOMPARE(boxes[1].text, Text("tc_msg15"));
        QCOMPARE(dlg->Closed(), closed);
    }

    void missingMainPicture() {
        // The third argument leaves main_nr.png out of the skin, so loading the skin fails with
        // one error box and the window closes.
        w = std::make_unique<MainWorld>("", true, std::set<std::string>{"main_nr.png"});
        CVorlaDlg* dlg = w->Open();
        MainWorld::Pump();
        QCOMPARE(w->Boxes(), std::string("[system|Error] Load skins failed.\n"));
        QVERIFY(dlg->Closed());
    }

    void visibilityByTrayIcon_data() {
        QTest::addColumn<int>("tray");
        QTest::addColumn<bool>("visible");
        QTest::newRow("1: in the tray") << 1 << false;
        QTest::newRow("2: window only") << 2 << true;
        QTest::newRow("3: window and tray") << 3 << true;
    }
    void visibilityByTrayIcon() {
        QFETCH(int, tray);
        QFETCH(bool, visible);
        w = std::make_unique<MainWorld>("TrayIcon=" + std::to_string(tray) + "\n");
        CVorlaDlg* dlg = w->Open();
        QCOMPARE(dlg->VisibleFlag(), visible);
        QCOMPARE(dlg->isVisible(), visible);
        // Even hidden, the window has its profiles.
        QCOMPARE(dlg->Profiles().Count(), size_t(5));
        // A hidden window refuses to be shown by anything but its own steps.
        dlg->show();
        QCOMPARE(dlg->isVisible(), visible);
    }

    void welcomeScreen_data() {
        QTest::addColumn<int>("tray");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("shownAfter");
        QTest::newRow("TrayIcon 2") << 2 << true << true;
        QTest::newRow("TrayIcon 3") << 3 << true << true;
        QTest::newRow("TrayIcon 1: stays in the tray") << 1 << true << false;
        QTest::newRow("without welcome.png") << 2 << false << true;
    }
    void welcomeScreen() {
        QFETCH(int, tray);
        QFETCH(bool, picture);
        QFETCH(bool, shownAfter);
        std::set<std::string> leaveOut;
        if (!picture) leaveOut.insert("welcome.png");
        // Without welcome.png the welcome window exists and its timer runs, but it is not shown.
        w = std::make_unique<MainWorld>("ShowWelcome=1\nTrayIcon=" + std::to_string(tray) + "\n", true, leaveOut);
        CVorlaDlg* dlg = w->Open();
        MainWorld::Pump();
        QVERIFY(dlg->Welcome());
        QVERIFY(dlg->WelcomeTimerActive());
        QCOMPARE(dlg->Welcome()->isVisible(), picture);
        QVERIFY(!dlg->isVisible());
        if (picture) {
            QCOMPARE(dlg->Welcome()->windowTitle(), QString("Vorla Gaming Mouse"));
            QCOMPARE(dlg->Welcome()->size(), QSize(520, 300));
            // The keyboard cannot close it.
            for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_F1})
                QTest::keyClick(dlg->Welcome(), Qt::Key(key));
            QVERIFY(dlg->Welcome()->isVisible());
        }
        // The timer's step is called directly instead of waiting for it. It removes the welcome
        // window, stops the timer and shows the main window only when TrayIcon allows it.
        dlg->OnWelcomeTimer();
        QVERIFY(!dlg->Welcome());
        QVERIFY(!dlg->WelcomeTimerActive());
        QCOMPARE(dlg->isVisible(), shownAfter);
        QCOMPARE(dlg->Profiles().Count(), size_t(5));
    }

    void welcomePlace_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QPoint>("at");
        // A picture smaller than the screen is centred: (1280 - 520) / 2 = 380 and (1024 - 300) /
        // 2 = 362. In any direction where it is as large as or larger than the screen, that
        // coordinate is 10, as in the last row, where both are 10.
        QTest::newRow("centred") << QSize(1280, 1024) << QSize(520, 300) << QPoint(380, 362);
        QTest::newRow("wider than the screen") << QSize(1280, 1024) << QSize(1400, 300) << QPoint(10, 362);
        QTest::newRow("taller than the screen") << QSize(1280, 1024) << QSize(520, 1100) << QPoint(380, 10);
        QTest::newRow("as large as the screen") << QSize(800, 600) << QSize(800, 600) << QPoint(10, 10);
    }
    void welcomePlace() {
        QFETCH(QSize, screen);
        QFETCH(QSize, picture);
        QFETCH(QPoint, at);
        QCOMPARE(CFlashDlg::Place(screen, picture), at);
    }

    void keysNeverCloseTheWindow() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        dlg->OnNavigate(CVorlaDlg::kPageSupport);
        // The keys go to the window, to the support page and to the Apply button in turn. After
        // all of them the window must still be open, on the same page, with no box shown.
        for (QWidget* target : {static_cast<QWidget*>(dlg), dlg->Page(CVorlaDlg::kPageSupport),
                                static_cast<QWidget*>(dlg->ApplyButton())})
            for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_F1})
                QTest::keyClick(target, Qt::Key(key));
        MainWorld::Pump();
        QVERIFY(!dlg->Closed());
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->CurrentPage(), int(CVorlaDlg::kPageSupport));
        QCOMPARE(w->Boxes(), std::string()); // no apply happened either
    }

    void navigation() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        // The order 3, 2, 4, 1 reaches every page from another page. For each, only that page and
        // its navigation button may be visible and checked.
        for (int page : {3, 2, 4, 1}) {
            Click(dlg->NaviButton(page));
            QCOMPARE(dlg->CurrentPage(), page);
            for (int i = 1; i <= 4; ++i) {
                QCOMPARE(dlg->Page(i)->isVisible(), i == page);
                QCOMPARE(dlg->NaviButton(i)->Checked(), i == page);
            }
        }
    }

    void closeAndCancel_data() {
        QTest::addColumn<int>("tray");
        QTest::addColumn<bool>("exits");
        QTest::newRow("TrayIcon 2 exits") << 2 << true;
        QTest::newRow("TrayIcon 3 hides") << 3 << false;
    }
    void closeAndCancel() {
        QFETCH(int, tray);
        QFETCH(bool, exits);
        // Each row runs twice, once through the close button and once through Cancel. g_bRestore
        // is set before each run and must be cleared by either button.
        for (bool cancel : {false, true}) {
            w = std::make_unique<MainWorld>("TrayIcon=" + std::to_string(tray) + "\n");
            CVorlaDlg* dlg = w->Open();
            g_bRestore = true;
            Click(cancel ? dlg->CancelButton() : dlg->CloseButton());
            MainWorld::Pump();
            QVERIFY(!g_bRestore);
            QCOMPARE(dlg->Closed(), exits);
            QVERIFY(!dlg->isVisible());
            // Closing saves the current profile's id.
            QCOMPARE(w->Exists("curid.dct"), exits);
            // The world is reset inside the loop so the second pass gets a new window and data
            // folder.
            w.reset();
        }
    }

    void shownAgainWithSavedProfiles() {
        w = std::make_unique<MainWorld>("TrayIcon=3\n");
        CVorlaDlg* dlg = w->Open();
        // The name is changed after Apply has saved. When the window is shown again its name reads
        // "Profile 1", which shows that the profiles were read back instead of kept in memory.
        Click(dlg->ApplyButton()); // saves the five profiles
        QCOMPARE(w->SavedNames().size(), size_t(5));
        SetProfileName(*dlg->CurrentProfile(), "Unsaved");
        Click(dlg->CloseButton());
        QVERIFY(!dlg->isVisible());
        // The tray's double-click (and a second start) show it again, with
        // the profiles read back from pro.dct.
        PostMessage(dlg->Hwnd(), WM_TRAYNOTIFY, 0, WM_LBUTTONDBLCLK);
        MainWorld::Pump();
        QVERIFY(dlg->isVisible());
        QCOMPARE(ProfileName(*dlg->CurrentProfile()), std::string("Profile 1"));
        // Shown already: it only comes to the front.
        const ProfileFile* before = dlg->CurrentProfile();
        PostMessage(dlg->Hwnd(), WM_TRAYNOTIFY, 0, WM_LBUTTONDBLCLK);
        MainWorld::Pump();
        QCOMPARE(dlg->CurrentProfile(), before);
    }

    void exitClosesMessageWindows() {
        w = std::make_unique<MainWorld>("TrayIcon=3\n");
        CVorlaDlg* dlg = w->Open();
        // A message box with no parent, left open. The tray's exit command sent through WM_COMMAND
        // must close it along with the window.
        CMsgDlg box(nullptr, CMsgDlg::KindMessage, "left open");
        box.show();
        QCOMPARE(box.windowTitle(), QString(kMsgTopWindowText));
        PostMessage(dlg->Hwnd(), WM_COMMAND, ID_TRAY_EXIT, 0);
        MainWorld::Pump();
        MainWorld::Pump();
        QVERIFY(!box.isVisible());
        QVERIFY(dlg->Closed());
    }

    // With a tray icon the list is built in the tray step; showing the
    // window right after does not read it again (one "error 889", not two).
    void profileListFromStateFiles_data() {
        QTest::addColumn<int>("saved");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("error889");
        QTest::addColumn<int>("tray");
        QTest::newRow("five, the fourth current") << 5 << 3 << false << 2;
        // When three profiles are saved, the list keeps three, an "error 889" box is shown, and
        // buttons 4 and 5 are left without text.
        QTest::newRow("three: error 889") << 3 << 2 << true << 2;
        QTest::newRow("five, tray icon") << 5 << 3 << false << 3;
        QTest::newRow("three, tray icon: error 889 once") << 3 << 2 << true << 3;
    }
    void profileListFromStateFiles() {
        QFETCH(int, saved);
        QFETCH(int, current);
        QFETCH(bool, error889);
        QFETCH(int, tray);
        w = std::make_unique<MainWorld>("TrayIcon=" + std::to_string(tray) + "\n");
        // The profiles are saved between a start-up run and its exit, and the window opened
        // afterwards reads those files.
        QVERIFY(w->startup.Run(w->AppFolder()) == AppStartup::Result::OpenWindow);
        SaveProfiles(saved, current);
        w->startup.Exit();
        CVorlaDlg* dlg = w->Open();
        QCOMPARE(w->Boxes(), error889 ? "[system|Vorla Gaming Mouse] error 889\n" : std::string());
        QCOMPARE(dlg->Profiles().Count(), size_t(saved));
        QCOMPARE(dlg->CurrentIndex(), current);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(dlg->ProfileButton(i)->Checked(), i == current);
            QCOMPARE(dlg->ProfileButton(i)->Text(), i < saved ? QString("Saved %1").arg(i + 1) : QString());
        }
    }

    // Stored profiles are used without a current id (never five more), and
    // an unreadable pro.dct is moved aside with one box before anything can
    // overwrite it.
    void storedProfilesWithoutIdOrUnreadable_data() {
        QTest::addColumn<bool>("spoil");
        QTest::newRow("five, no curid.dct") << false;
        QTest::newRow("pro.dct one byte long") << true;
    }
    void storedProfilesWithoutIdOrUnreadable() {
        QFETCH(bool, spoil);
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        QVERIFY(w->startup.Run(w->AppFolder()) == AppStartup::Result::OpenWindow);
        SaveProfiles(5, 2);
        w->startup.Exit();
        // Removing curid.dct leaves the profiles without a current id. In the spoiled row one byte
        // is added to the end of pro.dct, so it can no longer be read.
        QVERIFY(QFile::remove(QString::fromStdString(DataFolder() + "curid.dct")));
        if (spoil) {
            QFile pro(QString::fromStdString(DataFolder() + "pro.dct"));
            QVERIFY(pro.open(QIODevice::Append));
            pro.write("x", 1);
        }
        CVorlaDlg* dlg = w->Open();
        QCOMPARE(dlg->Profiles().Count(), size_t(5));
        QCOMPARE(dlg->CurrentIndex(), 0);
        // An unreadable file gives five fresh profiles; otherwise the five saved ones are used,
        // the first one current.
        QCOMPARE(dlg->ProfileButton(0)->Text(), spoil ? QString("Profile 1") : QString("Saved 1"));
        const std::string boxes = w->Boxes();
        if (!spoil) {
            QCOMPARE(boxes, std::string());
            return;
        }
        QVERIFY2(boxes.rfind("[system|Vorla Gaming Mouse] The profiles in pro.dct cannot be read", 0) == 0, boxes.c_str());
        // Exactly one box is shown. The moved file keeps the spoiled content, the added byte
        // included, and no pro.dct is left behind.
        QCOMPARE(std::count(boxes.begin(), boxes.end(), '\n'), 1L);
        QVERIFY(w->Exists("pro.dct.bad"));
        QCOMPARE(w->Size("pro.dct.bad"), qint64(10741));
        QVERIFY(!w->Exists("pro.dct"));
    }

    void startsInTheModeOfTheMouse() {
        w = std::make_unique<MainWorld>("TrayIcon=2\nFW=15\n");
        w->vm->Do("set fw 15");
        w->vm->Do("press 9"); // mode switch: mode 2
        CVorlaDlg* dlg = w->Open();
        // The mouse counts its modes from 1 and the profile from 0: mouse mode 2 is mode 1 on the
        // page and in the record.
        QCOMPARE(g_nCurMode.load(), 2);
        QCOMPARE(dlg->KeyPage()->Mode(), 1);
        QCOMPARE(dlg->CurrentProfile()->nMode, 1);
    }

    void windowShape() {
        // With ClrMask 255,0,255 the window is cut to a shape: its corner pixels (0, 0) and (987,
        // 699) fall outside, while inner points stay inside. ClrMask 0,0,0 leaves the window with
        // no mask.
        w = std::make_unique<MainWorld>("TrayIcon=2\nClrMask=255,0,255\n");
        CVorlaDlg* dlg = w->Open();
        const QRegion shape = dlg->mask();
        QVERIFY(!shape.contains(QPoint(0, 0)));
        QVERIFY(!shape.contains(QPoint(987, 699)));
        QVERIFY(shape.contains(QPoint(8, 8)));
        QVERIFY(shape.contains(QPoint(500, 350)));
        w.reset();
        w = std::make_unique<MainWorld>("TrayIcon=2\nClrMask=0,0,0\n");
        QVERIFY(w->Open()->mask().isEmpty());
    }

    void draggingMovesTheWindow() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        dlg->move(100, 100);
        const QPoint start = dlg->pos();
        // The drag is tried once from the window's caption area and once from inside the button
        // page; each must move the window by the same amount.
        for (QWidget* from : {static_cast<QWidget*>(dlg), dlg->Page(CVorlaDlg::kPageKeys)}) {
            const QPoint before = dlg->pos();
            const QPoint at = from == dlg ? QPoint(500, 20) : QPoint(400, 300);
            QTest::mousePress(from, Qt::LeftButton, Qt::NoModifier, at);
            // The move event is built by hand so it carries the held left button. It moves the
            // pointer by 30 and 40, and the window must move by exactly that.
            QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(30, 40)),
                             QPointF(from->mapToGlobal(at + QPoint(30, 40))), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(from, &move);
            QTest::mouseRelease(from, Qt::LeftButton, Qt::NoModifier, at + QPoint(30, 40));
            QCOMPARE(dlg->pos(), before + QPoint(30, 40));
        }
        QVERIFY(dlg->pos() != start);
    }

    void supportLink_data() {
        QTest::addColumn<QString>("web");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("set") << "https://vorla.example.com/support" << QStringList{"https://vorla.example.com/support"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void supportLink() {
        QFETCH(QString, web);
        QFETCH(QStringList, opened);
        UrlCatcher catcher;
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        SetText("tc_web", web.toStdString());
        // The link's rectangle is given as left, top, right, bottom: 160, 400, 770, 430 becomes
        // width 770 - 160 = 610 and height 430 - 400 = 30.
        CSupportDlg page(dlg, QRect(38, 92, 912, 500), RectLTRB(160, 400, 770, 430));
        page.show();
        CPngBtn* link = page.Link();
        QCOMPARE(link->geometry(), QRect(160, 400, 610, 30));
        QCOMPARE(link->Text(), QString("Visit the support website"));
        Click(link);
        QCOMPARE(catcher.opened, opened);
        // An empty address makes the link inert: its text keeps one colour.
        QTest::mouseMove(link, QPoint(5, 5));
        // With an empty address, hovering must not change the link's colour; it stays the normal
        // button text colour.
        if (web.isEmpty()) QCOMPARE(link->CurrentTextColor(), FromColorRef(Config().Btn_txt_clr_nr));
    }

    void homePageLink() {
        UrlCatcher catcher;
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        QVERIFY(dlg->HomePageButton());
        // The home page button has a fixed place and a pointing-hand cursor. Clicking it opens the
        // fixed home address through the catcher.
        QCOMPARE(dlg->HomePageButton()->geometry(), QRect(24, 12, 160, 28));
        QCOMPARE(dlg->HomePageButton()->cursor().shape(), Qt::PointingHandCursor);
        Click(dlg->HomePageButton());
        QCOMPARE(catcher.opened, QStringList{"https://vorla.example.com/"});
    }
};

QTEST_MAIN(MainStartupTest)
#include "main_startup_test.moc"
