// The button page inside the real main window against a private virtual
// mouse: functions of every kind assigned through the menu and its dialogs
// and written by Apply, the left-button guard and the mode-switch rule, the
// mode selectors with and without the mode command, the sliders and check
// boxes against the profile, the hover marks, the sensor's button count.
#include "MainWindowFixture.h"
#include "app/TextTable.h"
#include "buttons/FireKey.h"
#include "buttons/FunctionCatalogue.h"
#include "config/DefaultKeyTable.h"
#include "config/SensorCfg.h"
#include "device/ButtonWords.h"
#include "ui/controls/MenuEx.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/PngSlider.h"
#include "ui/controls/SliderMath.h"
#include "macro/MacroFile.h"
#include "macro/MacroList.h"
#include "ui/controls/TreeCtrlEx.h"
#include "ui/dialogs/ChijiDlg.h"
#include "ui/dialogs/PickMacroDlg.h"
#include "ui/dialogs/FirekeyDlg.h"
#include "ui/dialogs/MsgDlg.h"
#include "ui/main/AdvDlg.h"
#include "ui/main/KeyDlg.h"
#include "ui/main/KeyMarkDlg.h"
#include "tests/support/WidgetTest.h"

#include <QCursor>
#include <QEnterEvent>
#include <algorithm>
#include <QLineEdit>

using namespace vorla;
using testmain::MainWorld;
using testsupport::ClickMenuRow;
using testsupport::WhenModal;

namespace {

using testsupport::Click;

// The ten words of mode `mode` as the virtual mouse holds them.
std::vector<uint32_t> DeviceWords(const VirtualMouse& vm, int mode) {
    const std::vector<uint8_t> m = vm.Bytes("matrix");
    std::vector<uint32_t> words;
    for (int i = 0; i < kKeyCount; ++i) {
        const size_t at = size_t(1025 + 40 * mode + 4 * i);
        words.push_back(at + 3 < m.size() ? uint32_t(m[at] | m[at + 1] << 8 | m[at + 2] << 16 | m[at + 3] << 24) : 0);
    }
    return words;
}

// The words the write builds for the same profile.
std::vector<uint32_t> ExpectedWords(const ProfileFile& p, int mode) {
    const ModeWords w = BuildModeWords(p.Keys[mode], DefaultKeyTable());
    return std::vector<uint32_t>(w.begin(), w.end());
}

} // namespace

class KeyPageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWorld> w;
    CVorlaDlg* dlg = nullptr;

    CKeyDlg* OpenPage(const std::string& opt = "TrayIcon=2\n", const char* sensorCode = nullptr) {
        w = std::make_unique<MainWorld>(opt);
        if (sensorCode) w->vm->Do(std::string("set sensor-code ") + sensorCode);
        if (opt.find("FW=15") != std::string::npos) w->vm->Do("set fw 15"); // the gun firmware family
        dlg = w->Open();
        return dlg ? dlg->KeyPage() : nullptr;
    }

    // Chooses menu item `id` for `button` as the open popup reports it (a
    // dialog the choice opens runs inside).
    void Choose(CKeyDlg* page, uint32_t id, int button) {
        page->OnKeyButton(button);
        QVERIFY(OpenMenuEx());
        page->Send(WM_MENU_COMMAND, WPARAM(id), LPARAM(button));
        QVERIFY(!OpenMenuEx());
    }

private slots:
    void cleanup() {
        DestroyMenuEx();
        w.reset();
    }

    void labelsAndLayoutOfTheBundledSensor() {
        CKeyDlg* page = OpenPage();
        QVERIFY(page);
        QCOMPARE(dlg->CurrentPage(), int(CVorlaDlg::kPageKeys));
        const int buttons = pSensorCfg()->nKeyCount;
        for (int i = 0; i < kKeyCount; ++i) {
            QCOMPARE(page->KeyButton(i)->isVisibleTo(page), i < buttons);
            if (i >= buttons) continue;
            const int32_t* r = DefaultKeyTable()[0][i].rcLabel;
            QCOMPARE(page->KeyButton(i)->geometry(), RectLTRB(r[0], r[1], r[2], r[3]));
            QCOMPARE(page->KeyButton(i)->Text(),
                     QString::fromStdString(AssignmentText(page->Profile()->Keys[page->Mode()][i])));
        }
        QCOMPARE(page->KeyButton(0)->Text(), QString("Left click"));
        // Mode selector 0 lies 52 left of and 46 above button 0.
        QCOMPARE(page->ModeSelector(0)->pos(), page->KeyButton(0)->pos() - QPoint(52, 46));
        QVERIFY(page->ModeSelector(0)->Checked());
        QCOMPARE(page->ValueText(CKeyDlg::kRateBar), QString("%1 Hz").arg(QString::number(
                                                          page->Profile()->ReportRate[page->Mode()], 16)));
        QVERIFY(page->MarkPicture());
        // The hover timer runs while the pointer is over the page, and only then.
        const QPointF inside(5, 5);
        QEnterEvent enter(inside, inside, page->mapToGlobal(inside));
        QApplication::sendEvent(page, &enter);
        QVERIFY(page->HoverTimerRunning());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(page, &leave);
        QVERIFY(!page->HoverTimerRunning());
        QCOMPARE(page->MarkPicture()->LitMark(), -1);
    }

    void everyKindOfFunctionReachesTheMouse() {
        CKeyDlg* page = OpenPage();
        QVERIFY(page);
        ProfileFile* p = page->Profile();
        // A mouse button from a real click on the popup's second row.
        page->OnKeyButton(1);
        QWidget* popup = OpenMenuEx();
        QVERIFY(popup);
        QCOMPARE(popup->height(), CKeyDlg::kMenuItemHeight * CountFunctionMenu(p));
        QCOMPARE(popup->pos(), page->MenuCorner(1));
        ClickMenuRow(1); // "Right click"
        MainWorld::Pump();
        QCOMPARE(p->Keys[0][1].dwFunID, uint32_t(kFunRight));
        QCOMPARE(page->KeyButton(1)->Text(), QString("Right click"));

        // Media and DPI functions from their sub-lists.
        Choose(page, kFunVolumeUp, 2);
        Choose(page, kFunDpiUp, 3);
        QCOMPARE(page->KeyButton(3)->Text(), QString("DPI up"));
        // A key combination through the key capture box.
        WhenModal<CMsgDlg>([](CMsgDlg* d) {
            QTest::keyClick(d->Edit(), Qt::Key_A);
            d->OnOk();
        });
        Choose(page, kFunCombo, 4);
        QCOMPARE(p->Keys[0][4].dwFunID, uint32_t(kFunSingleKey)); // a key without modifiers
        QCOMPARE(page->KeyButton(4)->Text(), QString("A"));
        // A fire key through its dialog.
        WhenModal<CFirekeyDlg>([](CFirekeyDlg* d) {
            testsupport::Retype(d->SpeedField(), "9");
            testsupport::Retype(d->CountField(), "3");
            d->OnOk();
        });
        Choose(page, kFunFire, 5);
        QCOMPARE(p->Keys[0][5].dwFunID, uint32_t(kFunFire));
        QCOMPARE(p->Keys[0][5].dwParameter, PackFireParameter({kFireDefaultKey, 9, 3}));
        // The sniper step of the current sensor's list.
        Choose(page, kFunSniper | (2u << 8), 6);
        QCOMPARE(p->Keys[0][6].dwParameter, 3u);

        Click(dlg->ApplyButton());
        QCOMPARE(w->Boxes(), std::string());
        QCOMPARE(DeviceWords(*w->vm, 0), ExpectedWords(*p, 0));
        // And pro.dct holds the same assignments.
        ProfileList saved;
        QVERIFY(LoadProfiles(saved, w->Data()) > 0);
        const ProfileFile* stored = nullptr;
        for (const auto& q : saved.profiles)
            if (q->dwID == p->dwID) stored = q.get();
        QVERIFY(stored);
        for (int k = 0; k < kKeyCount; ++k) QCOMPARE(stored->Keys[0][k].dwFunID, p->Keys[0][k].dwFunID);
    }

    void gunPresetThroughItsDialogOnTheGunFirmware() {
        CKeyDlg* page = OpenPage("TrayIcon=2\nFW=15\n");
        QVERIFY(page);
        ProfileFile* p = page->Profile();
        Click(page->ModeSelector(1)); // gun presets live in the second mode
        const std::vector<MenuExItem> items = BuildFunctionMenu(p);
        QVERIFY(std::any_of(items.begin(), items.end(), [](const MenuExItem& i) { return i.id == kFunGun; }));
        WhenModal<CChijiDlg>([](CChijiDlg* d) { d->OnOk(); });
        Choose(page, kFunGun, 3);
        QCOMPARE(p->Keys[1][3].dwFunID, uint32_t(kFunGun));
        QVERIFY(page->KeyButton(3)->Text().startsWith(QString::fromStdString(Text("tc_chiji14"))));
        Click(dlg->ApplyButton());
        // The test skin has no gun pictures: the dialog says so and still works.
        QCOMPARE(w->Boxes(), std::string("[system|Warrning] chiji_nr.png missed\n"));
        QCOMPARE(DeviceWords(*w->vm, 1), ExpectedWords(*p, 1));
    }

    void macroThroughThePickerOfTheLibrary() {
        CKeyDlg* page = OpenPage();
        QVERIFY(page);
        // A macro in the library of the data folder, then the window started
        // again so its start-up reads the library.
        MacroRecord r{};
        r.dwMagicNumber = MacroMagic;
        r.dwID = 0x0A0B0C;
        r.wLoopCount = 1;
        r.Events[0] = {0x41, 1, 10};
        r.Events[1] = {0x41, 0, 10};
        int error = 0;
        QVERIFY(WriteMacroFile(w->Data() + "Mac/Reload.mck", r, error));
        w->window.reset();
        dlg = w->Open();
        QVERIFY(dlg);
        page = dlg->KeyPage();
        QCOMPARE(MacroList().Count(), size_t(1));
        WhenModal<CPickMacroDlg>([](CPickMacroDlg* d) {
            CTreeCtrlEx& tree = *d->Tree();
            const std::vector<TreeItem> items = tree.Model().Children(kTreeRoot);
            QCOMPARE(items.size(), size_t(1));
            tree.SelectItem(items[0]);
            d->OnOk();
        });
        Choose(page, kFunMacro, 4);
        ProfileFile* p = page->Profile();
        QCOMPARE(p->Keys[0][4].dwFunID, uint32_t(kFunMacro));
        QCOMPARE(p->Keys[0][4].dwMacroID, 0x0A0B0Cu);
        QCOMPARE(page->KeyButton(4)->Text(), QString::fromStdString(AssignmentText(p->Keys[0][4])));
        Click(dlg->ApplyButton());
        QCOMPARE(w->Boxes(), std::string());
        // The words are the write's, with a macro buffer number (bits 12-15)
        // on the macro's word, and that buffer holds the encoded macro.
        const std::vector<uint32_t> words = DeviceWords(*w->vm, 0), expected = ExpectedWords(*p, 0);
        const size_t at = size_t(p->Keys[0][4].nMatrixIndex - 1);
        for (size_t i = 0; i < size_t(kKeyCount); ++i)
            if (i != at) QCOMPARE(words[i], expected[i]);
        QCOMPARE(words[at] & ~0xF000u, expected[at]);
        const int buffer = int((words[at] >> 12) & 0xF);
        QVERIFY(buffer >= 1);
        const std::vector<uint8_t> matrix = w->vm->Bytes("matrix");
        QVERIFY(std::any_of(matrix.begin() + (buffer - 1) * 128, matrix.begin() + buffer * 128,
                            [](uint8_t b) { return b != 0; }));
    }

    void leftButtonGuardAndModeSwitchRule() {
        CKeyDlg* page = OpenPage();
        QVERIFY(page);
        ProfileFile* p = page->Profile();
        // Button 0 is the only left button of mode 0.
        Choose(page, kFunMiddle, 0);
        QCOMPARE(w->BoxTexts(), std::vector<std::string>{"Every mode needs at least one left button."});
        QCOMPARE(p->Keys[0][0].dwFunID, uint32_t(kFunLeft));
        QCOMPARE(page->KeyButton(0)->Text(), QString("Left click"));

        // The mode switch goes into all three modes ...
        Choose(page, kFunModeSwitch, 2);
        for (int m = 0; m < kModeCount; ++m) QCOMPARE(p->Keys[m][2].dwFunID, uint32_t(kFunModeSwitch));
        QCOMPARE(page->KeyButton(2)->Text(), QString("Mode switch"));
        // ... and anything after it restores the other modes first.
        Choose(page, kFunForward, 2);
        QCOMPARE(p->Keys[0][2].dwFunID, uint32_t(kFunForward));
        for (int m = 1; m < kModeCount; ++m) QCOMPARE(p->Keys[m][2].dwFunID, Catalogue().defaults[m][2].dwFunID);
    }

    void modeSelectorsSendTheModeReport_data() {
        QTest::addColumn<QString>("opt");
        QTest::addColumn<bool>("sends");
        QTest::newRow("plain firmware: no command") << "TrayIcon=2\n" << false;
        QTest::newRow("ZQ5730") << "TrayIcon=2\nZQ5730=1\n" << true;
        QTest::newRow("FW 15") << "TrayIcon=2\nFW=15\n" << true;
    }
    void modeSelectorsSendTheModeReport() {
        QFETCH(QString, opt);
        QFETCH(bool, sends);
        CKeyDlg* page = OpenPage(opt.toStdString());
        QVERIFY(page);
        const std::vector<uint8_t> before = w->vm->Bytes("mode");
        Click(page->ModeSelector(2));
        QCOMPARE(page->Mode(), 2);
        QCOMPARE(page->Profile()->nMode, 2);
        QVERIFY(page->ModeSelector(2)->Checked() && !page->ModeSelector(0)->Checked());
        const std::vector<uint8_t> after = w->vm->Bytes("mode");
        QCOMPARE(after.at(0) == 3, sends);
        if (!sends) QCOMPARE(after, before);
        // The labels show mode 2's assignments.
        QCOMPARE(page->KeyButton(1)->Text(),
                 QString::fromStdString(AssignmentText(page->Profile()->Keys[2][1])));
    }

    void fw15ModeOneHasNoRateBarAndRuns250() {
        CKeyDlg* page = OpenPage("TrayIcon=2\nFW=15\n");
        QVERIFY(page);
        Click(page->ModeSelector(1));
        QCOMPARE(page->Profile()->ReportRate[1], 0x250u);
        QVERIFY(!page->Bar(CKeyDlg::kRateBar)->isVisibleTo(page));
        Click(page->ModeSelector(0));
        QVERIFY(page->Bar(CKeyDlg::kRateBar)->isVisibleTo(page));
    }

    void slidersAndCheckBoxesStoreTheProfile() {
        CKeyDlg* page = OpenPage();
        QVERIFY(page);
        ProfileFile* p = page->Profile();
        page->Bar(CKeyDlg::kSpeedBar)->SetPosition(16, true);
        page->Bar(CKeyDlg::kRateBar)->SetPosition(0x125, true);
        QCOMPARE(p->SystemMouse[kPointerSpeed], 16);
        QCOMPARE(p->ReportRate[p->nMode], 0x125u);
        QCOMPARE(page->ValueText(CKeyDlg::kSpeedBar), QString("16"));
        QCOMPARE(page->ValueText(CKeyDlg::kRateBar), QString("125 Hz"));

        // One page per notch stores -1 whatever bar 2 shows; clearing it
        // stores bar 2's position again.
        page->Bar(CKeyDlg::kWheelBar)->SetPosition(7, true);
        QCOMPARE(p->SystemMouse[kWheelLines], 7);
        Click(page->CheckBox(1));
        QCOMPARE(p->SystemMouse[kWheelLines], -1);
        Click(page->CheckBox(1));
        QCOMPARE(p->SystemMouse[kWheelLines], 7);
        Click(page->CheckBox(0));
        QCOMPARE(p->SystemMouse[kEnhancePrecision], page->CheckBox(0)->Checked() ? 1 : 0);

        // The double-click bar, which shows no number, stores on release too.
        page->Bar(CKeyDlg::kDoubleClickBar)->SetPosition(270, true);
        QCOMPARE(p->SystemMouse[kDoubleClickTime], 270);

        // A profile value that is not among a bar's values keeps its place.
        p->ReportRate[p->nMode] = 0x333;
        p->SystemMouse[kWheelLines] = 42;
        page->PageFromProfile(p);
        QCOMPARE(page->Bar(CKeyDlg::kRateBar)->Value(), 0x125);
        QCOMPARE(page->Bar(CKeyDlg::kWheelBar)->Thumb()->Step(), 7);
    }

    // The layout keys place the bars' parts: the track BarY below the bar's
    // top, the thumb at SliderY, a scale dot at ScaleY on each of the even
    // scale positions (269-pixel bar, 28-pixel thumb).
    void barsFollowTheLayoutKeys() {
        CKeyDlg* page = OpenPage("TrayIcon=2\nBarY=6\nSliderY=2\nScaleY=10\n");
        QVERIFY(page);
        const QColor dot(120, 120, 120), track(60, 60, 60), fill(0, 157, 192), pageBg(26, 28, 32);
        struct Case {
            int barId, steps;
        } cases[] = {{CKeyDlg::kSpeedBar, 11}, {CKeyDlg::kWheelBar, 10}, {CKeyDlg::kDoubleClickBar, 10}};
        for (const Case& c : cases) {
            CPngSliderBar* bar = page->Bar(c.barId);
            QVERIFY(bar);
            const std::vector<int> positions = EvenScalePositions(269, 28, c.steps);
            QCOMPARE(bar->Thumb()->Scale().positions, positions);
            QCOMPARE(bar->Thumb()->y(), 2);
            QCOMPARE(bar->height(), 20); // thumb 18 + 2, track 12 + 6, dot 6 + 10
            const QImage shot = bar->grab().toImage();
            const QRect thumb = bar->Thumb()->geometry();
            int seen = 0;
            for (int x : positions) {
                if (x >= thumb.left() - 4 && x <= thumb.right() + 4) continue; // under the thumb
                ++seen;
                QCOMPARE(QColor(shot.pixel(x, 12)), dot);              // the dot's middle row
                QCOMPARE(QColor(shot.pixel(x, 9)), QColor(shot.pixel(x + 8, 9))); // above it: the track
                const QColor under(shot.pixel(x + 8, 12));
                QVERIFY2(under == track || under == fill, qPrintable(under.name()));
                QCOMPARE(QColor(shot.pixel(x, 5)), pageBg);            // above the track: the page
            }
            QVERIFY(seen >= c.steps - 2);
        }
        // The report-rate bar takes the sensor's rates with their own scale.
        CPngSliderBar* rate = page->Bar(CKeyDlg::kRateBar);
        const int rates = rate->Thumb()->Maximum();
        QVERIFY(rates >= 2);
        QCOMPARE(rate->Thumb()->Scale().positions, EvenScalePositions(269, 28, rates));
    }

    // While a thumb is dragged the value under a bar follows it; the profile
    // changes only on release. The double-click bar has no value text.
    void draggedThumbsShowTheirValues() {
        CKeyDlg* page = OpenPage();
        QVERIFY(page);
        ProfileFile* p = page->Profile();
        struct Case {
            int barId, step;
            QString shown;
            std::function<int()> stored;
            int storedAfter;
        } cases[] = {
            {CKeyDlg::kSpeedBar, 7, "12", [p] { return p->SystemMouse[kPointerSpeed]; }, 12},
            {CKeyDlg::kWheelBar, 5, "5", [p] { return p->SystemMouse[kWheelLines]; }, 5},
            {CKeyDlg::kRateBar, 1, "125 Hz", [p] { return int(p->ReportRate[p->nMode]); }, 0x125},
        };
        for (const Case& c : cases) {
            CPngSliderBar* bar = page->Bar(c.barId);
            QVERIFY(bar && bar->isVisibleTo(page));
            const int before = c.stored();
            CPngSlider* thumb = bar->Thumb();
            const int from = thumb->CentrePixel(), to = thumb->Scale().positions[size_t(c.step - 1)];
            QVERIFY(from != to);
            testsupport::SendMouseOnParent(thumb, QEvent::MouseButtonPress, QPoint(from, 9));
            testsupport::SendMouseOnParent(thumb, QEvent::MouseMove, QPoint(to, 9));
            QCOMPARE(page->ValueText(c.barId), c.shown);
            QCOMPARE(c.stored(), before);
            testsupport::SendMouseOnParent(thumb, QEvent::MouseButtonRelease, QPoint(to, 9));
            QCOMPARE(c.stored(), c.storedAfter);
            QCOMPARE(page->ValueText(c.barId), c.shown);
        }
        CPngSliderBar* dc = page->Bar(CKeyDlg::kDoubleClickBar);
        const int before = p->SystemMouse[kDoubleClickTime];
        testsupport::SendMouseOnParent(dc->Thumb(), QEvent::MouseButtonPress, QPoint(dc->Thumb()->CentrePixel(), 9));
        testsupport::SendMouseOnParent(dc->Thumb(), QEvent::MouseMove, QPoint(200, 9));
        QCOMPARE(page->ValueText(CKeyDlg::kDoubleClickBar), QString());
        QCOMPARE(p->SystemMouse[kDoubleClickTime], before);
        testsupport::SendMouseOnParent(dc->Thumb(), QEvent::MouseButtonRelease, QPoint(200, 9));
        QVERIFY(p->SystemMouse[kDoubleClickTime] != before); // stored on release, like every bar
        QCOMPARE(p->SystemMouse[kDoubleClickTime], dc->Value());
    }

    // What the desktop cannot take is shown disabled, with the one tooltip
    // that says so; the rest stays as it was.
    void settingsTheDesktopCannotTakeAreDisabled() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        w->desktop.Refuse(SystemMouseParam::PointerSpeed);
        w->desktop.Refuse(SystemMouseParam::WheelScrollLines, true);
        dlg = w->Open();
        CKeyDlg* page = dlg ? dlg->KeyPage() : nullptr;
        QVERIFY(page);
        const QString why = QString::fromStdString(Text(CKeyDlg::kDesktopSettingText));
        QVERIFY(!why.isEmpty());
        struct Case {
            QWidget* control;
            bool enabled;
        } cases[] = {
            {page->Bar(CKeyDlg::kSpeedBar), false}, {page->CheckBox(0), true},
            {page->Bar(CKeyDlg::kWheelBar), true},  {page->CheckBox(1), false},
            {page->Bar(CKeyDlg::kDoubleClickBar), true},
        };
        for (const Case& c : cases) {
            QVERIFY(c.control);
            QCOMPARE(c.control->isEnabled(), c.enabled);
            QCOMPARE(c.control->toolTip(), c.enabled ? QString() : why);
        }
        // A disabled bar is drawn faded over the page.
        CPngSliderBar* speed = page->Bar(CKeyDlg::kSpeedBar);
        CPngSliderBar* wheel = page->Bar(CKeyDlg::kWheelBar);
        const QImage faded = speed->grab().toImage(), plain = wheel->grab().toImage();
        const int x = speed->width() - 3; // the track's plain end on both
        QVERIFY(QColor(faded.pixel(x, 9)) != QColor(plain.pixel(x, 9)));
        // Its texts fade with it: the brightest pixel of a disabled control's
        // title, value or box text is far below an enabled one's.
        const QImage shot = page->grab().toImage();
        const auto brightest = [&shot](const QRect& r) {
            int most = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    most = std::max(most, qGray(shot.pixel(x, y)));
            return most;
        };
        const auto title = [](const QWidget* bar) { return QRect(bar->x(), bar->y() - 28, 220, 20); };
        const auto value = [](const QWidget* bar) {
            return QRect(bar->geometry().right() - 40, bar->y() + bar->height() + 5, 35, 20);
        };
        const auto beside = [](const QWidget* box) {
            return QRect(box->geometry().right() + 6, box->y(), 215, box->height());
        };
        struct Pair {
            const char* what;
            QRect disabled, enabled;
        } pairs[] = {
            {"title", title(speed), title(wheel)},
            {"value", value(speed), value(wheel)},
            {"box text", beside(page->CheckBox(1)), beside(page->CheckBox(0))},
        };
        for (const Pair& c : pairs)
            QVERIFY2(brightest(c.disabled) + 50 < brightest(c.enabled),
                     qPrintable(QString("%1: %2 disabled, %3 enabled")
                                    .arg(c.what)
                                    .arg(brightest(c.disabled))
                                    .arg(brightest(c.enabled))));
    }

    void hoverLightsTheMarkOfTheButtonUnderThePointer() {
        CKeyDlg* page = OpenPage();
        QVERIFY(page);
        dlg->show();
        CKeyMarkDlg* marks = page->MarkPicture();
        QVERIFY(marks && marks->CanLight());
        QCursor::setPos(page->KeyButton(2)->mapToGlobal(QPoint(10, 10)));
        page->HoverTick();
        QCOMPARE(marks->LitMark(), 2);
        // The lit part is taken from the lit picture (red in the test skin).
        const QImage shot = marks->grab().toImage();
        QCOMPARE(QColor(shot.pixel(marks->MarkRect(2).center())), QColor(255, 0, 0));
        QCursor::setPos(page->mapToGlobal(QPoint(page->width() - 5, page->height() - 5)));
        page->HoverTick();
        QCOMPARE(marks->LitMark(), -1);
        // Entering the page lights at once, where the event puts the pointer;
        // leaving it lights none.
        const QPoint at = page->KeyButton(5)->mapTo(page, QPoint(10, 10));
        QEnterEvent enter(at, at, page->mapToGlobal(at));
        QCoreApplication::sendEvent(page, &enter);
        QCOMPARE(marks->LitMark(), 5);
        QVERIFY(page->HoverTimerRunning());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(page, &leave);
        QCOMPARE(marks->LitMark(), -1);
        QVERIFY(!page->HoverTimerRunning());
        // A leave that never came: the next tick finds the pointer off the
        // page and ends the timer.
        QCoreApplication::sendEvent(page, &enter);
        QVERIFY(page->HoverTimerRunning());
        QCursor::setPos(page->mapToGlobal(QPoint(-20, -20)));
        page->HoverTick();
        QCOMPARE(marks->LitMark(), -1);
        QVERIFY(!page->HoverTimerRunning());
    }

    void sevenButtonSensorHidesButtonsSevenToNine() {
        // Sensor 38912 (code 3) defines seven buttons (KM=14).
        CKeyDlg* page = OpenPage("TrayIcon=2\nSensor=38912\n", "3");
        QVERIFY(page);
        QCOMPARE(pSensorCfg()->nKeyCount, 7);
        for (int i = 0; i < kKeyCount; ++i) QCOMPARE(page->KeyButton(i)->isVisibleTo(page), i < 7);
        for (int i = 7; i < kKeyCount; ++i) QVERIFY(!page->MarkPicture()->MarkShown(i));
        // A hidden button lights nothing.
        QCursor::setPos(page->mapToGlobal(page->KeyButton(8)->geometry().center()));
        page->HoverTick();
        QCOMPARE(page->MarkPicture()->LitMark(), -1);
    }

    void groupFramesOfTheButtonAndDpiPages_data() {
        QTest::addColumn<QString>("opt");
        QTest::addColumn<bool>("framed");
        QTest::newRow("Line_clr 200,10,10") << "TrayIcon=2\nLine_clr=200,10,10\n" << true;
        QTest::newRow("Line_clr 1,1,1 turns them off") << "TrayIcon=2\nLine_clr=1,1,1\n" << false;
    }
    void groupFramesOfTheButtonAndDpiPages() {
        QFETCH(QString, opt);
        QFETCH(bool, framed);
        CKeyDlg* keys = OpenPage(opt.toStdString());
        QVERIFY(keys);
        const QColor line(200, 10, 10);
        for (int title : {0, 2}) { // the button page frames hang from rcTitle1, the DPI page's from rcTitle3
            QWidget* page = title == 0 ? static_cast<QWidget*>(keys) : static_cast<QWidget*>(dlg->DpiPage());
            const Rect& r = Config().rcTitle[title];
            const int y = (r.top + r.bottom) / 2;
            const QImage shot = page->grab().toImage();
            const int w = page->width();
            // Sides, bottom and the top on both sides of the title's gap.
            for (QPoint at : {QPoint(10, y + 200), QPoint(530, y + 440), QPoint(200, y + 445), QPoint(w - 374, y + 440),
                              QPoint(w - 10, y + 300), QPoint(15, y), QPoint(300, y)})
                QVERIFY2((QColor(shot.pixel(at)) == line) == framed,
                         qPrintable(QString("page %1 at %2,%3").arg(title).arg(at.x()).arg(at.y())));
            QVERIFY(QColor(shot.pixel(QPoint(80, y))) != line); // the title's gap
        }
    }

    void keyMaskGreysButtonsOut() {
        CKeyDlg* page = OpenPage("TrayIcon=2\nKeyMask=3\n");
        QVERIFY(page);
        QVERIFY(!page->KeyButton(0)->isEnabled());
        QVERIFY(!page->KeyButton(1)->isEnabled());
        QVERIFY(page->KeyButton(2)->isEnabled());
        Click(page->KeyButton(0));
        QVERIFY(!OpenMenuEx());
    }
};

QTEST_MAIN(KeyPageTest)
#include "key_page_test.moc"
