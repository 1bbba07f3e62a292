// The DPI and lighting page inside the real main window: levels, enable
// boxes, colours and separate X/Y values to the profile and back, and the
// lighting sections to the two lighting groups and back.
#include "MainWindowFixture.h"
#include "tests/support/WidgetTest.h"

#include "config/SensorCatalogue.h"
#include "config/SensorCfg.h"
#include "ui/controls/ColorSwatch.h"
#include "performance/LightingModes.h"
#include "ui/controls/MenuEx.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/PngHSliderEx.h"
#include "ui/controls/SliderMath.h"
#include "ui/main/AdvDlg.h"

#include "ui/controls/ValueMenuMessage.h"

#include <QDirIterator>

using namespace vorla;
using testmain::MainWorld;

namespace {

using testsupport::Click;

// Reads the value at a position of the DPI table for the sensor pSensorCfg currently names, so
// after set_cur_sensor the same position can give a different value; the tests compare against it
// rather than against fixed numbers.
int DpiAt(int position) { return int(DpiAtIndex(pSensorCfg()->dwSensorID, position)); }

} // namespace

// Each test opens the real main window through MainWorld and works on its DPI and lighting page;
// the world is kept in w so that cleanup can tear it down after the test.
class AdvPageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWorld> w;

    // Builds a fresh world from the given configuration options, replacing any earlier one, and
    // returns the DPI page, or null when the main window failed to open; most callers check the
    // result with QVERIFY before using it.
    CAdvDlg* OpenPage(const std::string& opt = "TrayIcon=2\n") {
        w = std::make_unique<MainWorld>(opt);
        CVorlaDlg* dlg = w->Open();
        return dlg ? dlg->DpiPage() : nullptr;
    }

private slots:
    // Runs after every test: any menu left open is destroyed first, and only then the world that
    // owns the page.
    void cleanup() {
        DestroyMenuEx();
        w.reset();
    }

    // Both scales run from pixel 10 to 334, a span of 324. With 8 ticks that is 7 gaps of 46 with
    // 2 pixels over, and the first two gaps take 47. With 11 ticks it is 10 gaps of 32 with 4
    // over, and the first four gaps take 33.
    void tickPositions() {
        QCOMPARE(EvenScalePositions(CAdvDlg::kBarWidth, 20, 8), (std::vector<int>{10, 57, 104, 150, 196, 242, 288, 334}));
        QCOMPARE(EvenScalePositions(CAdvDlg::kBarWidth, 20, 11),
                 (std::vector<int>{10, 43, 76, 109, 142, 174, 206, 238, 270, 302, 334}));
    }

    // Only the first nLevelCount rows are shown. Values go from profile to page with SetUI and
    // back with GetUI, while a thumb or swatch the user changes reaches the profile without any
    // GetUI call.
    void rowsInUseAndLevelsRoundTrip() {
        CAdvDlg* page = OpenPage();
        QVERIFY(page);
        ProfileFile* p = page->Profile();
        QVERIFY(p);
        const int n = pSensorCfg()->nLevelCount;
        for (int i = 0; i < kDpiLevelCount; ++i) {
            QCOMPARE(page->Slider(i)->isVisibleTo(page), i < n);
            QCOMPARE(page->Swatch(i)->isVisibleTo(page), i < n);
        }
        // Profile to page.
        for (int i = 0; i < kDpiLevelCount; ++i) {
            // The fields are X, Y, colour and disable flag: level i gets the table value at i+1 on
            // both axes and colour 0x10 times i, so level 3 has 0x30, and only level 2 is
            // disabled.
            p->Dpi[i] = DpiLevel{DpiAt(i + 1), DpiAt(i + 1), uint32_t(0x10 * i), i == 2 ? 1 : 0};
        }
        p->Dpi[7].X = 12345; // not a listed value: the thumb keeps its place
        page->SetUI(p);
        QCOMPARE(page->XDisplay(1)->Text(), QString::number(DpiAt(2)));
        QCOMPARE(page->EnableBox(2)->Checked(), false);
        QCOMPARE(page->EnableBox(0)->Checked(), true);
        // Level n has bDisable 0 in the profile yet shows unchecked, because rows past the
        // sensor's level count are not in use.
        QCOMPARE(page->EnableBox(n)->Checked(), false); // beyond the levels in use
        QCOMPARE(page->Swatch(3)->Color(), FromColorRef(0x30));
        // Page to profile.
        page->GetUI();
        QCOMPARE(p->Dpi[1].X, DpiAt(2));
        QCOMPARE(p->Dpi[1].Y, DpiAt(2));
        QCOMPARE(p->Dpi[2].bDisable, 1);
        QCOMPARE(p->Dpi[0].bDisable, 0);
        // GetUI marks every unused level disabled, whatever the profile held before.
        for (int i = n; i < kDpiLevelCount; ++i) QCOMPARE(p->Dpi[i].bDisable, 1);
        // The unlisted 12345 does not survive: GetUI writes the value at the thumb's place, not
        // the value that was loaded.
        QVERIFY(p->Dpi[7].X != 12345);
        // A thumb set by the user reaches the profile at once.
        page->Slider(0)->Thumb(1)->SetPosition(DpiAt(4), true);
        QCOMPARE(p->Dpi[0].X, DpiAt(4));
        QCOMPARE(page->XDisplay(0)->Text(), QString::number(DpiAt(4)));
        // A swatch's new colour too.
        page->Swatch(1)->SetColor(QColor(1, 2, 3));
        // The page is driven through the colorChanged signal, emitted by hand here after SetColor.
        // The stored value holds red in the low byte, so QColor(1, 2, 3) becomes 0x030201.
        emit page->Swatch(1)->colorChanged(1, QColor(1, 2, 3));
        QCOMPARE(p->Dpi[1].Color, 0x030201u);
    }

    void aDraggedThumbShowsItsValueInItsRowOnly() {
        CAdvDlg* page = OpenPage();
        QVERIFY(page);
        const QString before = page->XDisplay(0)->Text();
        // thumbMoved may carry any number, even one outside the table, and the page shows it as
        // given; only the displays of row 1 change.
        emit page->Slider(1)->thumbMoved(1, 99999);
        QCOMPARE(page->XDisplay(1)->Text(), QString("99999"));
        QCOMPARE(page->YDisplay(1)->Text(), QString("99999")); // linked thumbs show one value
        QCOMPARE(page->XDisplay(0)->Text(), before);
        QVERIFY(before != "99999");
    }

    // A thumb dragged with the mouse: its row's displays follow it, the
    // profile takes the value on release.
    void displaysFollowADraggedThumb() {
        CAdvDlg* page = OpenPage();
        QVERIFY(page);
        ProfileFile* p = page->Profile();
        CPngHSliderEx* thumb = page->Slider(1)->Thumb(1);
        const SliderScale& scale = thumb->Scale();
        // Picks a table step other than the one the thumb sits on (3 when it is on 2, otherwise
        // 2), so the drag must change the value; the check that follows confirms it differs from
        // the stored X.
        const size_t target = thumb->Step() == 2 ? 3 : 2;
        const int value = scale.values[target], before = p->Dpi[1].X;
        QVERIFY(value != before);
        // The press starts at the thumb's centre pixel so that it grabs the thumb, and the move
        // ends on the pixel of the target step.
        const int from = thumb->CentrePixel(), to = scale.positions[target];
        testsupport::SendMouseOnParent(thumb, QEvent::MouseButtonPress, QPoint(from, 10));
        testsupport::SendMouseOnParent(thumb, QEvent::MouseMove, QPoint(to, 10));
        QCOMPARE(page->XDisplay(1)->Text(), QString::number(value));
        QCOMPARE(page->YDisplay(1)->Text(), QString::number(value));
        // While the button is still down only the displays change; the profile keeps its old X
        // until the release.
        QCOMPARE(p->Dpi[1].X, before);
        testsupport::SendMouseOnParent(thumb, QEvent::MouseButtonRelease, QPoint(to, 10));
        QCOMPARE(p->Dpi[1].X, value);
        QCOMPARE(page->XDisplay(1)->Text(), QString::number(value));
    }

    // Unchecking the current level moves the current level to another enabled one. The last
    // enabled level refuses to go and raises a message box, and checking a box enables its level
    // again.
    void enableBoxes() {
        CAdvDlg* page = OpenPage();
        QVERIFY(page);
        ProfileFile* p = page->Profile();
        const int n = pSensorCfg()->nLevelCount;
        // The scenario needs level 3 to exist, so the sensor must have at least four levels.
        QVERIFY(n >= 4);
        // Levels 0, 1 and 3 enabled, level 3 current: unchecking it moves to 0.
        for (int i = 0; i < kDpiLevelCount; ++i) p->Dpi[i].bDisable = (i == 0 || i == 1 || i == 3) ? 0 : 1;
        page->SetUI(p);
        // The current level is global state; setting it and also showing it on the page keeps the
        // two in step before the click.
        g_nCurDpiLevel = 3;
        page->ShowCurrentLevel(3);
        Click(page->EnableBox(3));
        QCOMPARE(g_nCurDpiLevel.load(), 0);
        // A display's Checked state marks the row of the current level.
        QCOMPARE(page->XDisplay(0)->Checked(), true);
        QCOMPARE(page->XDisplay(3)->Checked(), false);
        QCOMPARE(p->Dpi[3].bDisable, 1);
        // Level 1 now current... unchecking level 0 (current) moves to level 1.
        Click(page->EnableBox(0));
        QCOMPARE(g_nCurDpiLevel.load(), 1);
        QCOMPARE(p->Dpi[0].bDisable, 1);
        // The last enabled level cannot go.
        w->dialogs.Clear();
        Click(page->EnableBox(1));
        QCOMPARE(p->Dpi[1].bDisable, 0);
        QVERIFY(page->EnableBox(1)->Checked());
        // The recorded dialogs were cleared just before this click, so the box found here can only
        // come from this refusal.
        QVERIFY(QString::fromStdString(w->Boxes()).contains(QString::fromStdString(Text("tc_msg28"))));
        // Checking a box again enables its level.
        Click(page->EnableBox(2));
        QCOMPARE(p->Dpi[2].bDisable, 0);
    }

    // Each row hides one part through a configuration option, and an empty option leaves every
    // part shown; the X display must stay visible in every row.
    void hiddenParts_data() {
        QTest::addColumn<QString>("opt");
        QTest::addColumn<bool>("swatches");
        QTest::addColumn<bool>("boxes");
        QTest::addColumn<bool>("lighting");
        QTest::newRow("all") << "" << true << true << true;
        QTest::newRow("no colours") << "ShowDpiColor=0\n" << false << true << true;
        QTest::newRow("no checks") << "ShowDpiCheck=0\n" << true << false << true;
        QTest::newRow("no lighting") << "ShowLED=0\n" << true << true << false;
    }
    void hiddenParts() {
        QFETCH(QString, opt);
        QFETCH(bool, swatches);
        QFETCH(bool, boxes);
        QFETCH(bool, lighting);
        // The extra option is appended after the usual tray setting, one key per line.
        CAdvDlg* page = OpenPage("TrayIcon=2\n" + opt.toStdString());
        QVERIFY(page);
        QCOMPARE(page->Swatch(0)->isVisibleTo(page), swatches);
        QCOMPARE(page->EnableBox(0)->isVisibleTo(page), boxes);
        QCOMPARE(page->Radio(0)->isVisibleTo(page), lighting);
        QCOMPARE(page->Box(CAdvDlg::kBoxNeonColour)->isVisibleTo(page), lighting);
        QCOMPARE(page->XDisplay(0)->isVisibleTo(page), true);
    }

    // Only a sensor with separate axes shows the X/Y toggle and the Y displays, and the page
    // matches a newly chosen sensor only after ResetDpiSliders.
    void separateXY() {
        CAdvDlg* page = OpenPage();
        QVERIFY(page);
        QVERIFY(!page->XyToggle()->isVisibleTo(page));
        QVERIFY(!page->YDisplay(0)->isVisibleTo(page));
        // A sensor with separate X and Y values, as after a mouse with it arrived.
        set_cur_sensor(0x9800);
        QVERIFY(pSensorCfg());
        // Rebuilds the rows for the newly chosen sensor; after this, four rows are in use.
        page->ResetDpiSliders();
        ProfileFile* p = page->Profile();
        for (int i = 0; i < kDpiLevelCount; ++i) QCOMPARE(page->Slider(i)->isVisibleTo(page), i < 4);
        QVERIFY(page->XyToggle()->isVisibleTo(page));
        QVERIFY(page->YDisplay(0)->isVisibleTo(page));
        p->bSeparateXY = 1;
        p->Dpi[0].X = DpiAt(1);
        p->Dpi[0].Y = DpiAt(3);
        page->SetUI(p);
        QVERIFY(page->XyToggle()->Checked());
        QCOMPARE(page->XDisplay(0)->Text(), QString::number(DpiAt(1)));
        QCOMPARE(page->YDisplay(0)->Text(), QString::number(DpiAt(3)));
        page->GetUI();
        QCOMPARE(p->Dpi[0].Y, DpiAt(3));
        // Switching off: Y follows X everywhere.
        Click(page->XyToggle());
        // Turning the toggle off copies every level's X into its Y in the profile at once, so the
        // Y of level 0 drops from DpiAt(3) to DpiAt(1).
        QCOMPARE(p->bSeparateXY, 0);
        for (int i = 0; i < kDpiLevelCount; ++i) QCOMPARE(p->Dpi[i].Y, p->Dpi[i].X);
        QCOMPARE(page->YDisplay(0)->Text(), QString::number(DpiAt(1)));
        // And on again: the Y thumb moves on its own.
        Click(page->XyToggle());
        // Thumb 2 is the Y thumb; with separate axes on, moving it changes only Y.
        page->Slider(0)->Thumb(2)->SetPosition(DpiAt(5), true);
        QCOMPARE(p->Dpi[0].Y, DpiAt(5));
        QCOMPARE(p->Dpi[0].X, DpiAt(1));
        QCOMPARE(page->YDisplay(0)->Text(), QString::number(DpiAt(5)));
    }

    // A report rate set outside the page survives a SetUI and GetUI round trip unchanged.
    void reportRateIsKeptByThePage() {
        CAdvDlg* page = OpenPage();
        ProfileFile* p = page->Profile();
        p->ReportRate[0] = 0x500;
        page->SetUI(p);
        page->GetUI();
        QCOMPARE(p->ReportRate[0], 0x500u);
    }

    // Each row gives the fields of both lighting groups and expects the selected section (-1 for
    // none) and one box's text; with parameter 11 the fixed box shows no text at all.
    void lightingFromProfile_data() {
        QTest::addColumn<int>("swMode");
        QTest::addColumn<int>("nrMode");
        QTest::addColumn<int>("loop");
        QTest::addColumn<int>("param");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("fixed") << 2 << 8 << 2 << 9 << 0 << int(CAdvDlg::kBoxFixedParam) << "85%";
        QTest::newRow("breathe") << 1 << 2 << 2 << 2 << 1 << int(CAdvDlg::kBoxBreatheParam) << "5 " + QString::fromStdString(Text("tc_s"));
        QTest::newRow("neon effect, colour mode 5") << 4 << 8 << 4 << 10 << 2 << int(CAdvDlg::kBoxNeonLight) << "100%";
        QTest::newRow("fixed effect, neon light") << 8 << 4 << 0 << 4 << 3 << int(CAdvDlg::kBoxFixedEffectLight) << "2.0 " + QString::fromStdString(Text("tc_s"));
        QTest::newRow("no radio") << 1 << 4 << 0 << 1 << -1 << int(CAdvDlg::kBoxFixedParam) << "";
        QTest::newRow("code out of range") << 2 << 8 << 2 << 11 << 0 << int(CAdvDlg::kBoxFixedParam) << "";
    }
    void lightingFromProfile() {
        QFETCH(int, swMode);
        QFETCH(int, nrMode);
        QFETCH(int, loop);
        QFETCH(int, param);
        QFETCH(int, section);
        QFETCH(int, box);
        QFETCH(QString, text);
        CAdvDlg* page = OpenPage();
        ProfileFile* p = page->Profile();
        // Only the switch mode varies between rows; its two parameters stay 1 and 3.
        p->swRGB = SwitchLighting{uint8_t(swMode), 1, 3};
        p->nrRGB = NormalLighting{uint16_t(nrMode), uint8_t(loop), uint8_t(param)};
        page->SetUI(p);
        QCOMPARE(page->SelectedSection(), section);
        QCOMPARE(page->BoxText(box), text);
        // Reading back keeps the groups (LoopColo becomes 2 where no colour mode sets it).
        page->GetUI();
        QCOMPARE(int(p->nrRGB.Mode), nrMode);
        QCOMPARE(int(p->nrRGB.Parameter), param);
        QCOMPARE(int(p->nrRGB.LoopColo), section >= 2 ? loop : 2);
        // Only rows with section 2 or above expect the switch group's mode back unchanged.
        if (section >= 2) QCOMPARE(int(p->swRGB.Mode), swMode);
    }

    void lightingSectionsToProfile() {
        // The configuration seeds the switch effect of section B, and Effet shapes the colour-mode
        // menus, as the values expected below show.
        CAdvDlg* page = OpenPage("TrayIcon=2\nSwEffect=4\nSwParam=6\nEffet=15\n");
        ProfileFile* p = page->Profile();
        // Section B with a switch effect from the configuration.
        Click(page->Radio(1));
        QCOMPARE(page->SelectedSection(), 1);
        QCOMPARE(int(p->nrRGB.Mode), 2);
        QCOMPARE(int(p->nrRGB.Parameter), 1);
        QCOMPARE(int(p->swRGB.Mode), 4);
        QCOMPARE(int(p->swRGB.Parameter1), 6);
        // The single SwParam value fills both switch parameters.
        QCOMPARE(int(p->swRGB.Parameter2), 6);
        // Section C, then colour mode 5 from its menu.
        Click(page->Radio(2));
        QVERIFY(!page->Radio(1)->Checked());
        // The menu lists colour modes 1 to 7, with 6 placed before 5.
        QCOMPARE(page->MenuCodes(CAdvDlg::kBoxNeonColour), (std::vector<int>{1, 2, 3, 4, 6, 5, 7}));
        QVERIFY(page->MenuCodes(CAdvDlg::kBoxFixedEffectColour).empty()); // section 4 not selected
        // Sends the choice the way the popup menu would: the second field of ValueMenuItem is the
        // chosen code, as the {2, 3} send below picks colour mode 3, and the tag names the box and
        // the kind of its value.
        page->Send(WM_MENU_COMMAND, ValueMenuItem{5, 5}.Pack(), LPARAM(ValueMenuTag{CAdvDlg::kBoxNeonColour, kLedColourMode}.Pack()));
        // Colour mode 5 sets both groups: nrRGB gets mode 8, loop 4 and parameter 9, and swRGB
        // gets mode 4 with parameters 1 and 3, replacing the configured 6.
        QCOMPARE(int(p->nrRGB.Mode), 8);
        QCOMPARE(int(p->nrRGB.LoopColo), 4);
        QCOMPARE(int(p->nrRGB.Parameter), 9);
        QCOMPARE(int(p->swRGB.Mode), 4);
        QCOMPARE(int(p->swRGB.Parameter1), 1);
        QCOMPARE(int(p->swRGB.Parameter2), 3);
        QCOMPARE(page->BoxLabel(CAdvDlg::kBoxNeonLight), QString::fromStdString(Text("tc_adv_str7")));
        // Colour mode 3 (neon) changes the light box to half seconds, code 4.
        page->Send(WM_MENU_COMMAND, ValueMenuItem{2, 3}.Pack(), LPARAM(ValueMenuTag{CAdvDlg::kBoxNeonColour, kLedColourMode}.Pack()));
        QCOMPARE(page->BoxKind(CAdvDlg::kBoxNeonLight), int(kLedHalfTo7_5));
        QCOMPARE(int(p->nrRGB.Mode), 4);
        QCOMPARE(int(p->nrRGB.Parameter), 4);
        // Section D defaults.
        Click(page->Radio(3));
        // Section D writes its own defaults into both groups rather than keeping the values of
        // section C.
        QCOMPARE(int(p->swRGB.Mode), 8);
        QCOMPARE(int(p->swRGB.Parameter1), 2);
        QCOMPARE(int(p->swRGB.Parameter2), 0);
        QCOMPARE(int(p->nrRGB.Mode), 2);
        // A box of the selected section opens its menu; choosing a row sets the box.
        if (MenuExLoaded()) {
            // This part needs the menu library and is skipped where it is not loaded.
            Click(page->Box(CAdvDlg::kBoxFixedEffectParam));
            QVERIFY(OpenMenuEx());
            DestroyMenuEx();
        }
        // Section A.
        Click(page->Radio(0));
        // Back on section A, nrRGB returns to mode 8 and parameter 9, the same values as the fixed
        // row of lightingFromProfile.
        QCOMPARE(int(p->nrRGB.Mode), 8);
        QCOMPARE(int(p->nrRGB.Parameter), 9);
    }

    // With Effet=0 the fixed-effect colour menu offers only codes 1 to 3, where the neon menu
    // opened under Effet=15 listed seven.
    void colourModeMenuFollowsEffet() {
        CAdvDlg* page = OpenPage("TrayIcon=2\nEffet=0\n");
        Click(page->Radio(3));
        QCOMPARE(page->MenuCodes(CAdvDlg::kBoxFixedEffectColour), (std::vector<int>{1, 2, 3}));
    }

    // The page in the bundled skin, as the user sees it; VORLA_PAGE_SHOT names
    // a file to keep the picture in.
    void pageInBundledSkin() {
        // The world is made by hand because the skin files must be in its app folder before the
        // window opens.
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        const QString skins = QString::fromStdString(w->AppFolder()) + "skins/";
        QDirIterator it(VORLA_SOURCE_DIR "/product/skins", QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = skins + QDir(VORLA_SOURCE_DIR "/product/skins").relativeFilePath(from);
            QDir().mkpath(QFileInfo(to).path());
            // QFile::copy does not overwrite an existing file, so any old target is removed first.
            QFile::remove(to);
            QVERIFY(QFile::copy(from, to));
        }
        CVorlaDlg* dlg = w->Open();
        QVERIFY(dlg);
        // The bundled skin must load without raising any message box.
        QCOMPARE(w->Boxes(), std::string());
        dlg->OnNavigate(CVorlaDlg::kPageDpi);
        // Lets the page switch and paint before it is checked and grabbed.
        MainWorld::Pump();
        QVERIFY(dlg->DpiPage()->isVisible());
        const QImage shot = dlg->grab().toImage();
        QVERIFY(!shot.isNull());
        if (const char* path = std::getenv("VORLA_PAGE_SHOT")) QVERIFY(shot.save(path));
    }

    // Percent code 1 reads 5% and code 10 reads 100%. kLedSeconds4to8 with code 6 gives empty
    // text, and a colour-mode kind gives a name from the text table instead of a number.
    void paramTexts() {
        QCOMPARE(LedParamText(kLedPercent, 1), std::string("5%"));
        QCOMPARE(LedParamText(kLedPercent, 10), std::string("100%"));
        QCOMPARE(LedParamText(kLedPlain, 10), std::string("10"));
        QCOMPARE(LedParamText(kLedHalfTo7_5, 15), "7.5 " + Text("tc_s"));
        QCOMPARE(LedParamText(kLedHertz, 3), "3 " + Text("tc_hz"));
        QCOMPARE(LedParamText(kLedSeconds4to8, 6), std::string());
        QCOMPARE(LedParamText(kLedColourMode2, 4), Text("tc_adv_str20"));
    }
};

// QTEST_MAIN supplies main together with the application object that the widgets need.
QTEST_MAIN(AdvPageTest)
#include "adv_page_test.moc"
