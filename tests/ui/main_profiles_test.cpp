// The profiles of the main window: switching with the profile buttons, the
// profile menu in the caption (export, import, rename), the optional import
// and export buttons, and hidden profile buttons.
#include "MainWindowFixture.h"
#include "tests/support/WidgetTest.h"

#include "config/SensorCatalogue.h"
#include "config/SensorCfg.h"
#include "performance/LightingSections.h"
#include "profile/CjgFile.h"
#include "buttons/FunctionIds.h"
#include "performance/LightingModes.h"
#include "ui/controls/ColorSwatch.h"
#include "ui/controls/ValueMenuMessage.h"
#include "ui/controls/PngHSliderEx.h"
#include "ui/controls/PngSlider.h"
#include "ui/controls/MenuEx.h"
#include "ui/controls/PngBtn.h"
#include "ui/main/AdvDlg.h"
#include "ui/main/KeyDlg.h"

using namespace vorla;
using testmain::MainWorld;

namespace {

using testsupport::Click;

// A row of the open skinned menu, as the user clicks it.
void ChooseMenuRow(int row) {
    // The rows of the skinned menu are taken as 20 pixels tall, so the point aimed at is x 20 and
    // the middle of the row: row 0 is (20, 10) and row 2 is (20, 50). If no popup is open, QVERIFY
    // records the failure and returns from this helper only, so the calling test goes on. The move
    // is sent before the click so the popup sees the pointer over that row first, as it would with
    // a real pointer.
    QWidget* popup = OpenMenuEx();
    QVERIFY(popup);
    const QPoint at(20, row * 20 + 10);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(popup->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &move);
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier, at);
    MainWorld::Pump();
}

void OpenProfileMenu(CVorlaDlg* dlg) {
    // Clicks the centre of the caption rectangle the window reports for the profile title. Whether
    // this opens the menu is up to the window: with the import and export buttons laid out it
    // opens nothing.
    QTest::mouseClick(dlg, Qt::LeftButton, Qt::NoModifier, dlg->ProfileTitleRect().center());
}

} // namespace

class MainProfilesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWorld> w;

private slots:
    // Runs after each test function. The open skinned menu is destroyed first, then the world with
    // its window, so the next test starts with neither.
    void cleanup() {
        DestroyMenuEx();
        w.reset();
    }

    void switchingProfiles() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        // The order 2, 4, 0 skips neighbours and ends on the first profile. After each click, both
        // pages must hold the new current record, and only the clicked button of the five may be
        // checked.
        for (int index : {2, 4, 0}) {
            Click(dlg->ProfileButton(index));
            QCOMPARE(dlg->CurrentIndex(), index);
            QCOMPARE(dlg->CurrentProfile(), dlg->Profiles().profiles[size_t(index)].get());
            QCOMPARE(dlg->KeyPage()->Profile(), dlg->CurrentProfile());
            QCOMPARE(dlg->DpiPage()->Profile(), dlg->CurrentProfile());
            for (int i = 0; i < 5; ++i) QCOMPARE(dlg->ProfileButton(i)->Checked(), i == index);
        }
        // Closing keeps the last choice for the next start.
        Click(dlg->ProfileButton(3));
        // The id is taken before closing so it can be compared with the id that closing writes
        // into the data folder.
        const uint32_t id = dlg->CurrentProfile()->dwID;
        Click(dlg->CloseButton());
        MainWorld::Pump();
        QCOMPARE(ReadCurrentId(w->Data()), id);
    }

    // The second row empties the text "tc_msg3", which leaves the rename row out of the menu.
    void profileMenu_data() {
        QTest::addColumn<bool>("renameItem");
        QTest::newRow("with rename") << true;
        QTest::newRow("tc_msg3 empty: no rename") << false;
    }
    void profileMenu() {
        QFETCH(bool, renameItem);
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        if (!renameItem) SetText("tc_msg3", "");
        OpenProfileMenu(dlg);
        QWidget* menu = OpenMenuEx();
        QVERIFY(menu);
        // The menu has three rows of 20 pixels with rename and two without, so it is 60 or 40
        // pixels high. This is the same row height ChooseMenuRow aims by.
        QCOMPARE(menu->height(), renameItem ? 60 : 40);
        // Above the caption.
        QCOMPARE(menu->geometry().bottom() + 1, dlg->mapToGlobal(dlg->ProfileTitleRect().topLeft()).y());
        // A press elsewhere closes it (and drags the window instead).
        QTest::mousePress(dlg, Qt::LeftButton, Qt::NoModifier, QPoint(500, 20));
        // The release at the same point ends the press. The menu must be gone after it.
        QTest::mouseRelease(dlg, Qt::LeftButton, Qt::NoModifier, QPoint(500, 20));
        QVERIFY(!OpenMenuEx());
    }

    // The long answer is cut to its first 19 characters, ending at "profile". An empty answer
    // stands for a cancelled box, so button 1, the second profile, keeps its default name "Profile
    // 2".
    void rename_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("name");
        QTest::newRow("new name") << "Work" << "Work";
        QTest::newRow("cut to 19 characters") << "A very long profile name" << "A very long profile";
        QTest::newRow("cancelled") << "" << "Profile 2";
    }
    void rename() {
        QFETCH(QString, answer);
        QFETCH(QString, name);
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        Click(dlg->ProfileButton(1));
        // The answer is queued before the menu opens because the input box asks while row 2, the
        // rename row, is being chosen.
        w->dialogs.Answer(answer.toStdString());
        OpenProfileMenu(dlg);
        ChooseMenuRow(2);
        QCOMPARE(w->Boxes(), std::string("[input|] Enter a new name for this profile:\n"));
        QCOMPARE(QString::fromStdString(ProfileName(*dlg->CurrentProfile())), name);
        QCOMPARE(dlg->ProfileButton(1)->Text(), name);
        const bool renamed = !answer.isEmpty();
        // pro.dct is written only when a new name was given; a cancelled rename leaves no file.
        QCOMPARE(w->Exists("pro.dct"), renamed);
        if (renamed) QCOMPARE(QString::fromStdString(w->SavedNames().at(1)), name);
    }

    void exportThenImport() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        ProfileFile* first = dlg->CurrentProfile();
        // The report rate and the name mark the first profile so it can be recognised after it is
        // imported into the fourth.
        first->ReportRate[0] = 0x250;
        SetProfileName(*first, "Exported");
        // The answer for the save box has no extension. The size check shows the export adds
        // ".cjg" and writes exactly kCjgSize bytes.
        const std::string file = w->Path("mine");
        w->dialogs.Answer(file);
        OpenProfileMenu(dlg);
        ChooseMenuRow(0);
        QCOMPARE(QFileInfo(QString::fromStdString(file + ".cjg")).size(), qint64(kCjgSize));

        Click(dlg->ProfileButton(3));
        ProfileFile* fourth = dlg->CurrentProfile();
        const uint32_t id = fourth->dwID;
        // The open box is answered with the full name, extension included. Row 1 of the menu is
        // import.
        w->dialogs.Answer(file + ".cjg");
        OpenProfileMenu(dlg);
        ChooseMenuRow(1);
        // The dialog log holds both boxes in the order they came, save then open, each with the
        // same file filter.
        QCOMPARE(w->Boxes(), std::string("[save|] cjg(*.cjg)|*.cjg|\n[open|] cjg(*.cjg)|*.cjg|\n"));
        // The record replaces the current one but keeps its id; the button
        // shows the new name; it is saved with the macros it brought.
        QCOMPARE(fourth->dwID, id);
        QCOMPARE(fourth->ReportRate[0], 0x250u);
        QCOMPARE(dlg->ProfileButton(3)->Text(), QString("Exported"));
        QCOMPARE(dlg->KeyPage()->Profile(), fourth);
        QCOMPARE(w->SavedNames().at(3), std::string("Exported"));

        // A file that is no profile changes nothing.
        QFile junk(QString::fromStdString(w->Path("junk.cjg")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // A file of 100 bytes of 'x' is not a profile, so the import must be refused.
        junk.write(QByteArray(100, 'x'));
        junk.close();
        // The log is cleared so the next comparison holds only the boxes of the refused import.
        w->dialogs.Clear();
        w->dialogs.Answer(w->Path("junk.cjg"));
        OpenProfileMenu(dlg);
        ChooseMenuRow(1);
        QCOMPARE(w->Boxes(), std::string("[open|] cjg(*.cjg)|*.cjg|\n[message|] This is not a valid profile\n"));
        QCOMPARE(dlg->ProfileButton(3)->Text(), QString("Exported"));
    }

    void importAndExportButtons() {
        // The layout keys give left, top, right, bottom: rcExportPro 20,640,118,669 puts the
        // export button's top-left corner at (20, 640).
        w = std::make_unique<MainWorld>("TrayIcon=2\nrcImportPro=20,600,118,629\nrcExportPro=20,640,118,669\n");
        CVorlaDlg* dlg = w->Open();
        QVERIFY(dlg->ImportButton());
        QVERIFY(dlg->ExportButton());
        QCOMPARE(dlg->ImportButton()->Text(), QString("Import profile"));
        QCOMPARE(dlg->ExportButton()->geometry().topLeft(), QPoint(20, 640));
        // The caption no longer opens the menu; the buttons do its work.
        OpenProfileMenu(dlg);
        QVERIFY(!OpenMenuEx());
        // Export, then import, opens the save box and then the open box, the same two boxes as
        // menu rows 0 and 1.
        Click(dlg->ExportButton());
        Click(dlg->ImportButton());
        QCOMPARE(w->Boxes(), std::string("[save|] cjg(*.cjg)|*.cjg|\n[open|] cjg(*.cjg)|*.cjg|\n"));
    }

    // Every kind of change on a page reaches the current profile at once:
    // switching to another profile and back shows it again (nothing lives
    // only in a control).
    void everyPageEditSurvivesAProfileSwitch() {
        w = std::make_unique<MainWorld>("TrayIcon=2\nShowLED=1\n");
        CVorlaDlg* dlg = w->Open();
        CKeyDlg* keys = dlg->KeyPage();
        CAdvDlg* dpi = dlg->DpiPage();
        // The thumb is set to a value read from the current sensor's table at index 3. The check
        // compares the first DPI level's X with that same value.
        const uint32_t dpiValue = DpiAtIndex(pSensorCfg()->dwSensorID, 3);
        // Each edit has a name for the failure message, a step that changes a control the way the
        // user would, and a check on the profile record.
        struct Edit {
            const char* name;
            std::function<void()> make;
            std::function<bool(const ProfileFile&)> holds;
        };
        const std::vector<Edit> edits = {
            {"pointer speed bar", [&] { keys->Bar(CKeyDlg::kSpeedBar)->SetPosition(16, true); },
             [](const ProfileFile& p) { return p.SystemMouse[kPointerSpeed] == 16; }},
            {"wheel bar", [&] { keys->Bar(CKeyDlg::kWheelBar)->SetPosition(7, true); },
             [](const ProfileFile& p) { return p.SystemMouse[kWheelLines] == 7; }},
            {"double-click bar", [&] { keys->Bar(CKeyDlg::kDoubleClickBar)->SetPosition(270, true); },
             [](const ProfileFile& p) { return p.SystemMouse[kDoubleClickTime] == 270; }},
            {"report-rate bar", [&] { keys->Bar(CKeyDlg::kRateBar)->SetPosition(0x125, true); },
             [](const ProfileFile& p) { return p.ReportRate[p.nMode] == 0x125; }},
            {"precision box", [&] { Click(keys->CheckBox(0)); },
             [](const ProfileFile& p) { return p.SystemMouse[kEnhancePrecision] == 0; }},
            {"page per notch box", [&] { Click(keys->CheckBox(1)); },
             [](const ProfileFile& p) { return p.SystemMouse[kWheelLines] == -1; }},
            {"mode selector", [&] { Click(keys->ModeSelector(1)); }, [](const ProfileFile& p) { return p.nMode == 1; }},
            {"DPI thumb", [&] { dpi->Slider(0)->Thumb(1)->SetPosition(int(dpiValue), true); },
             [dpiValue](const ProfileFile& p) { return uint32_t(p.Dpi[0].X) == dpiValue; }},
            {"DPI level box", [&] { Click(dpi->EnableBox(1)); }, [](const ProfileFile& p) { return p.Dpi[1].bDisable; }},
            {"DPI colour", [&] {
                 // The signal is emitted by hand with index 2 after the colour is set, because the
                 // page takes the change from that signal. QColor(1, 2, 3) is stored with red in
                 // the low byte and blue in the high byte, giving 0x030201.
                 dpi->Swatch(2)->SetColor(QColor(1, 2, 3));
                 emit dpi->Swatch(2)->colorChanged(2, QColor(1, 2, 3));
             },
             [](const ProfileFile& p) { return p.Dpi[2].Color == 0x030201u; }},
            {"button function", [&] {
                 // Opening the menu of button 3 (index 2) and then sending the command a chosen
                 // row would send. It carries the function id and the button index.
                 keys->OnKeyButton(2);
                 QVERIFY(OpenMenuEx());
                 keys->Send(WM_MENU_COMMAND, WPARAM(kFunDoubleClick), LPARAM(2));
             },
             [](const ProfileFile& p) { return p.Keys[p.nMode][2].dwFunID == kFunDoubleClick; }},
            {"lighting box", [&] {
                 // The fixed section is chosen first; the value command then sets that section's
                 // parameter to 3.
                 Click(dpi->Radio(kSectionFixed));
                 dpi->Send(WM_MENU_COMMAND, ValueMenuItem{0, 3}.Pack(), LPARAM(ValueMenuTag{17, kLedPercent}.Pack()));
             },
             [](const ProfileFile& p) {
                 const LightingControls c = LightingFromProfile(p);
                 return c.section == kSectionFixed && c.fixedParam == 3;
             }},
            {"lighting section", [&] { Click(dpi->Radio(kSectionNeon)); },
             [](const ProfileFile& p) { return LightingFromProfile(p).section == kSectionNeon; }},
        };
        // Each edit is made on profile 0. The fresh profile 1 must not hold it, and going back to
        // profile 0 must show it again.
        for (const Edit& e : edits) {
            Click(dlg->ProfileButton(0));
            e.make();
            QVERIFY2(e.holds(*dlg->CurrentProfile()), e.name);
            Click(dlg->ProfileButton(1));
            QVERIFY2(!e.holds(*dlg->CurrentProfile()), e.name);
            Click(dlg->ProfileButton(0));
            QVERIFY2(e.holds(*dlg->CurrentProfile()), e.name);
            // The pages show it again too: what they write back holds it.
            keys->PageToProfile();
            dpi->GetUI();
            QVERIFY2(e.holds(*dlg->CurrentProfile()), e.name);
        }
    }

    void hiddenProfileButtons() {
        // With ShowPro=0 the five profile buttons are hidden, but the list still has all five
        // records.
        w = std::make_unique<MainWorld>("TrayIcon=2\nShowPro=0\n");
        CVorlaDlg* dlg = w->Open();
        for (int i = 0; i < 5; ++i) QVERIFY(!dlg->ProfileButton(i)->isVisible());
        QCOMPARE(dlg->Profiles().Count(), size_t(5));
        // Apply still writes the current profile.
        dlg->CurrentProfile()->ReportRate[dlg->CurrentProfile()->nMode] = 0x125;
        dlg->KeyPage()->PageFromProfile(dlg->CurrentProfile()); // the page shows what Apply takes
        Click(dlg->ApplyButton());
        QCOMPARE(w->vm->Bytes("general").at(7) >> 4, 1);
        QVERIFY(w->Exists("pro.dct"));
    }
};

QTEST_MAIN(MainProfilesTest)
#include "main_profiles_test.moc"
