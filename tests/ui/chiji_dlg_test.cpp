// The gun-preset dialog: its shape and window text, the gun it opens on, the
// options each gun offers, what showing another gun resets, the number
// fields while typing, the result and the profile fields OK writes, the
// close button, the keys it swallows, a missing background, and what the
// catalogue stores from its result.
#include "ui/dialogs/ChijiDlg.h"

#include "KeyboardRound.h"
#include "MessageRecorder.h"
#include "MsgSkin.h"
#include "RealAssignmentDialogs.h"
#include "app/TextTable.h"
#include "config/IniFile.h"
#include "config/OptReader.h"
#include "ui/controls/ColorSwatch.h"
#include "ui/skin/UiTheme.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/TreeCtrlImageEx.h"
#include "ui/dialogs/MsgDlg.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include "tests/support/WidgetTest.h"

// Lets KeyAssign serve as a column type in the data-driven tests.
Q_DECLARE_METATYPE(vorla::KeyAssign)

using namespace vorla;
using testsupport::OnTreeItem;
using testsupport::Retype;
using testsupport::SendMouse;
using testsupport::WhenModal;
using testsupport::ClickMenuRow;

namespace {

// Writes every picture the dialog loads into the test skin: the dialog pictures, both radio
// states, the background, and a normal and an -ov picture for each gun.
void AddGunPictures(TestSkin& skin) {
    AddDialogPictures(skin);
    skin.Add("radio_nr.png", QSize(18, 18), QColor(60, 60, 60));
    skin.Add("radio_dn.png", QSize(18, 18), QColor(0, 157, 192));
    // The dialog on pure green, which the window cuts away.
    QImage back(600, 620, QImage::Format_ARGB32);
    back.fill(QColor(0, 255, 0));
    // Leaves an 8-pixel green border around a dark 584 by 604 body; the 600 by 620 picture sets
    // the dialog's size.
    QPainter(&back).fillRect(QRect(8, 8, 584, 604), QColor(30, 32, 36));
    back.setPixel(3, 300, qRgb(9, 246, 9)); // near green counts as green
    skin.Save("chiji/chiji_nr.png", back);
    // There are seven bases, one for each row of the gun list, each drawn at 150 by 56.
    const char* bases[] = {"gun-m4", "gun-akm", "gun-m16", "gun-p9", "gun-scar-l", "gun-TOMPSON", "gun-UZI"};
    for (const char* b : bases) {
        skin.Add(std::string("chiji/") + b + ".png", QSize(150, 56), QColor(70, 70, 70));
        skin.Add(std::string("chiji/") + b + "-ov.png", QSize(150, 56), QColor(0, 157, 192));
    }
}

// Packs a preset into dwParameter with value from bit 16, speed in bits 8 to 15, option in bits 4
// to 7 and gun in bits 0 to 3; Gun(2, 1, 40, 50) gives 0x00322812, since 50 is 0x32 and 40 is
// 0x28.
KeyAssign Gun(int gun, int option, int speed, int value) {
    KeyAssign k{};
    k.dwFunID = kFunGun;
    k.dwParameter = uint32_t(value) << 16 | uint32_t(speed) << 8 | uint32_t(option) << 4 | uint32_t(gun);
    return k;
}

// A minimal valid profile in which gun g's colour is 0x10 times g+1, so every gun's colour differs
// and a write to any one of them shows.
ProfileFile GunProfile(uint32_t gunOptions = 0) {
    ProfileFile p{};
    p.dwMagic = ProfileMagic;
    p.dwID = 1;
    p.nMode = 1;
    for (int g = 0; g < kGunCount; ++g) p.GunColor[g] = 0x000010u * uint32_t(g + 1); // reds 16, 32, ...
    p.dwGunOptions = gunOptions;
    return p;
}

// Presses and releases at the centre of the gun's row in the list viewport, then flushes posted
// events so the dialog has handled the click before the test checks anything.
void ClickGun(CChijiDlg& dlg, int gun) {
    CTreeCtrlImageEx* list = dlg.GunList();
    const TreeItem item = list->Model().Children(kTreeRoot)[size_t(gun)];
    const QPoint at = list->ItemRect(item).center();
    SendMouse(list->viewport(), QEvent::MouseButtonPress, at);
    SendMouse(list->viewport(), QEvent::MouseButtonRelease, at);
    QCoreApplication::sendPostedEvents();
}

// Clicks at (9, 9), the middle of an 18 by 18 radio picture.
void ClickRadio(CPngBtn* radio) { QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(9, 9)); }

// Returns the index of the first checked option radio, or -1 when none is checked.
int CheckedOption(CChijiDlg& dlg) {
    for (int o = 0; o < kGunOptionCount; ++o)
        if (dlg.OptionRadio(o)->Checked()) return o;
    return -1;
}

} // namespace

class ChijiDlgTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test: it resets the text table to known English strings, so that titles
    // such as Gun preset - M4 can be compared, and then reads the configuration again.
    void init() {
        ClearTexts();
        const char* texts[][2] = {{"tc_ok", "OK"},           {"tc_chiji12", "Gun preset"}, {"tc_chiji5", "Standard"},
                                  {"tc_chiji8", "4X scope"},  {"tc_chiji6", "Burst"},       {"tc_chiji16", "Recoil value"},
                                  {"tc_chiji13", "Speed"},    {"tc_chiji18", "Colour"},     {"tc_chiji4", "Trigger"},
                                  {"tc_chiji10", "Hold"},     {"tc_chiji11", "Toggle"},     {"tc_chiji14", "Gun"},
                                  {"tc_chiji15", "Standard"}};
        for (auto& t : texts) SetText(t[0], t[1]);
        // The configuration's defaults for the gun family: GunValue
        // 13,40,10, 11,45,10, 11,41,10, 11,0,10, 12,44,10, 12,0,10, 8,0,8;
        // GunOption4X 23; ThreeClickGun 1; ShowGunSpeed 1; rcGunList
        // 37,145,194,585; GunItemH 62.
        IniFile ini;
        // Only FW is given; the tests below count on the gun-family defaults listed above, for
        // example M4 opening on value 13.
        ini.Parse("[OPT]\nFW=15\n");
        ReadOptSection(ini, Config());
    }

    void shapeTitleAndPlace() {
        TestSkin skin;
        AddGunPictures(skin);
        ProfileFile profile = GunProfile();
        QWidget owner;
        owner.setGeometry(0, 0, 1000, 700);
        CChijiDlg dlg(&owner, profile, KeyAssign{});
        QVERIFY(dlg.HasBackground());
        QCOMPARE(dlg.size(), QSize(600, 620));
        // The dialog is centred over the 1000 by 700 owner: (1000 - 600) / 2 = 200 and (700 - 620)
        // / 2 = 40.
        QCOMPARE(dlg.pos(), QPoint(200, 40));
        QCOMPARE(dlg.windowTitle(), QString("VorlaMsgTopWindow"));
        // The mask cuts away the green border, and (2, 2) lies inside it.
        QVERIFY(!dlg.mask().contains(QPoint(2, 2)));
        QVERIFY(!dlg.mask().contains(QPoint(3, 300))); // within 10 of green
        QVERIFY(dlg.mask().contains(QPoint(300, 300)));
        // rcGunList is read as left, top, right, bottom: 194 - 37 = 157 wide and 585 - 145 = 440
        // high.
        QCOMPARE(dlg.GunList()->geometry(), QRect(37, 145, 157, 440));
        QCOMPARE(dlg.GunList()->ItemHeight(), 62);
        QCOMPARE(dlg.GunList()->Id(), CChijiDlg::kGunListId);
        // The options stack 25 pixels apart from (240, 190), and the value field's top comes to
        // 300.
        for (int o = 0; o < kGunOptionCount; ++o) QCOMPARE(dlg.OptionRadio(o)->pos(), QPoint(240, 190 + 25 * o));
        QCOMPARE(dlg.ValueField()->geometry().top(), 190 + 50 + 20 + 40);
        QCOMPARE(dlg.ValueField()->width(), 60);
        QCOMPARE(dlg.SpeedField()->width(), 60);
        QCOMPARE(dlg.SpeedField()->x() - dlg.ValueField()->geometry().right() - 1, 100);
        QCOMPARE(dlg.TriggerRadio(1)->y() - dlg.TriggerRadio(0)->y(), 33);
        // The close button sits 42 pixels in from the right edge of the 600-wide dialog.
        QCOMPARE(dlg.CloseButton()->pos(), QPoint(558, 10));
        QCOMPARE(dlg.OkButton()->Text(), QString("OK"));
        // No message box was raised while the dialog was built.
        QVERIFY(skin.boxes.Boxes().empty());
    }

    // An empty KeyAssign opens on M4 with option 0, value 13 and speed 25. A stored preset opens
    // on its own gun, option, value and speed, and gun index 9 falls back to the new-preset state.
    void opensOnTheButtonsPreset_data() {
        QTest::addColumn<KeyAssign>("current");
        QTest::addColumn<uint32_t>("gunOptions");
        QTest::addColumn<int>("gun");
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<int>("trigger");
        QTest::addColumn<QString>("title");
        QTest::newRow("new preset") << KeyAssign{} << 0u << 0 << 0 << "13" << "25" << 0 << "Gun preset - M4";
        // The trigger radio follows dwGunOptions: 2 checks trigger 1, while 0xFD, which sets every
        // low-byte bit except that one, leaves the UZI on trigger 0.
        QTest::newRow("stored M16 4X") << Gun(2, 1, 40, 50) << 2u << 2 << 1 << "50" << "40" << 1 << "Gun preset - M16";
        QTest::newRow("stored UZI burst") << Gun(6, 2, 7, 0) << 0xFDu << 6 << 2 << "0" << "7" << 0 << "Gun preset - UZI";
        QTest::newRow("bad gun index") << Gun(9, 1, 40, 50) << 0u << 0 << 0 << "13" << "25" << 0 << "Gun preset - M4";
    }
    void opensOnTheButtonsPreset() {
        QFETCH(KeyAssign, current);
        QFETCH(uint32_t, gunOptions);
        QFETCH(int, gun);
        QFETCH(int, option);
        QFETCH(QString, value);
        QFETCH(QString, speed);
        QFETCH(int, trigger);
        QFETCH(QString, title);
        TestSkin skin;
        AddGunPictures(skin);
        ProfileFile profile = GunProfile(gunOptions);
        CChijiDlg dlg(nullptr, profile, current);
        QCOMPARE(dlg.ShownGun(), gun);
        QCOMPARE(dlg.GunList()->FindNode(dlg.GunList()->Selected())->data, uint32_t(gun));
        QCOMPARE(CheckedOption(dlg), option);
        QCOMPARE(dlg.ValueField()->text(), value);
        QCOMPARE(dlg.SpeedField()->text(), speed);
        QVERIFY(dlg.TriggerRadio(trigger)->Checked());
        QVERIFY(!dlg.TriggerRadio(1 - trigger)->Checked());
        QCOMPARE(dlg.Title(), title);
        // The swatch shows the profile's colour for the gun the dialog opened on.
        QCOMPARE(dlg.Swatch()->Color(), FromColorRef(profile.GunColor[gun]));
    }

    // The rows fit one scope bit per gun index in option4X: 23 sets bits 0, 1, 2 and 4, so gun 3
    // gets no scope option, while 127 sets all seven bits; ThreeClickGun 0 hides the burst option.
    void optionsOfferedPerGun_data() {
        QTest::addColumn<int>("gun");
        QTest::addColumn<int>("option4X");
        QTest::addColumn<int>("threeClick");
        QTest::addColumn<bool>("scope");
        QTest::addColumn<bool>("burst");
        QTest::newRow("M4, defaults") << 0 << 23 << 1 << true << true;
        QTest::newRow("UMP9, defaults") << 3 << 23 << 1 << false << true;
        QTest::newRow("SCAR-L, defaults") << 4 << 23 << 1 << true << true;
        QTest::newRow("UZI, all 4X") << 6 << 127 << 0 << true << false;
    }
    void optionsOfferedPerGun() {
        QFETCH(int, gun);
        QFETCH(int, option4X);
        QFETCH(int, threeClick);
        QFETCH(bool, scope);
        QFETCH(bool, burst);
        TestSkin skin;
        AddGunPictures(skin);
        Config().GunOption4X = option4X;
        Config().ThreeClickGun = threeClick;
        ProfileFile profile = GunProfile();
        CChijiDlg dlg(nullptr, profile, KeyAssign{});
        dlg.show();
        ClickGun(dlg, gun);
        QVERIFY(dlg.OptionRadio(0)->isVisible());
        QCOMPARE(dlg.OptionRadio(1)->isVisible(), scope);
        QCOMPARE(dlg.OptionRadio(2)->isVisible(), burst);
    }

    void everyControlByKeyboardAndNamed() {
        TestSkin skin;
        testsupport::BundledTexts texts;
        AddGunPictures(skin);
        ProfileFile profile = GunProfile();
        CChijiDlg dlg(nullptr, profile, KeyAssign{});
        dlg.show();
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        std::vector<QWidget*> round;
        testsupport::CheckKeyboardRound(&dlg, round);
        QVERIFY(round.size() >= 4);
    }

    // Showing a gun resets the option, value, speed and swatch to what that gun opens with. The
    // value is always the option's default, while the option and speed come from the stored preset
    // when it is for that gun.
    void showingAGunResetsItsValue() {
        TestSkin skin;
        AddGunPictures(skin);
        ProfileFile profile = GunProfile();
        CChijiDlg dlg(nullptr, profile, Gun(2, 1, 40, 50));
        dlg.show();
        Retype(dlg.SpeedField(), "99");
        ClickGun(dlg, 0);
        QCOMPARE(dlg.Title(), QString("Gun preset - M4"));
        QCOMPARE(CheckedOption(dlg), 0);
        QCOMPARE(dlg.ValueField()->text(), QString("13"));
        QCOMPARE(dlg.SpeedField()->text(), QString("25"));
        QCOMPARE(dlg.Swatch()->Color(), FromColorRef(profile.GunColor[0]));
        ClickGun(dlg, 2); // back: the stored option and speed, but the default value
        QCOMPARE(CheckedOption(dlg), 1);
        QCOMPARE(dlg.ValueField()->text(), QString("41"));
        QCOMPARE(dlg.SpeedField()->text(), QString("40"));
        Retype(dlg.ValueField(), "33");
        ClickGun(dlg, 2); // every click shows the gun again
        QCOMPARE(dlg.ValueField()->text(), QString("41"));
        // A click below the last gun keeps the gun shown.
        SendMouse(dlg.GunList()->viewport(), QEvent::MouseButtonPress, QPoint(20, 7 * 62 + 3));
        QCoreApplication::sendPostedEvents();
        // The press was at 7 * 62 + 3 = 437, below the seven 62-pixel rows that end at 434, so it
        // landed on no item.
        QCOMPARE(dlg.GunList()->FindNode(dlg.GunList()->Selected())->data, 2u);
    }

    // SCAR-L (index 4) defaults to 12, 44 and 10 for options 0, 1 and 2, and picking an option
    // puts its default into the value field; the order 1, 2, 0 makes every pick a change.
    void choosingAnOptionTakesItsDefaultValue() {
        TestSkin skin;
        AddGunPictures(skin);
        ProfileFile profile = GunProfile();
        CChijiDlg dlg(nullptr, profile, KeyAssign{});
        dlg.show();
        ClickGun(dlg, 4);
        const char* expected[] = {"12", "44", "10"};
        for (int o : {1, 2, 0}) {
            ClickRadio(dlg.OptionRadio(o));
            QCOMPARE(CheckedOption(dlg), o);
            QCOMPARE(dlg.ValueField()->text(), QString(expected[o]));
        }
        ClickRadio(dlg.TriggerRadio(1));
        QVERIFY(dlg.TriggerRadio(1)->Checked());
        QVERIFY(!dlg.TriggerRadio(0)->Checked());
    }

    // While the user types, the value field is held to 0..63 and the speed field to 1..255, with
    // the cursor left at the end; an empty field stays empty.
    void fieldsWhileTyping_data() {
        QTest::addColumn<bool>("speedField");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("value 64") << false << "64" << "63";
        QTest::newRow("value 63") << false << "63" << "63";
        QTest::newRow("value 0") << false << "0" << "0";
        QTest::newRow("value empty") << false << "" << "";
        QTest::newRow("speed 0") << true << "0" << "1";
        QTest::newRow("speed 300") << true << "300" << "255";
        QTest::newRow("speed 255") << true << "255" << "255";
        QTest::newRow("speed empty") << true << "" << "";
    }
    void fieldsWhileTyping() {
        QFETCH(bool, speedField);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TestSkin skin;
        AddGunPictures(skin);
        ProfileFile profile = GunProfile();
        CChijiDlg dlg(nullptr, profile, KeyAssign{});
        dlg.show();
        QLineEdit* field = speedField ? dlg.SpeedField() : dlg.ValueField();
        Retype(field, typed);
        QCOMPARE(field->text(), shown);
        QCOMPARE(field->cursorPosition(), int(shown.size()));
    }

    // Expected results unpack as in Gun(). 0x0007C812 is gun 2, option 1, speed 200 (0xC8) and
    // value 7. An empty value gives 10 (0x0A) with M4's speed of 25 (0x19). Without the speed
    // field, a re-edit keeps the stored speed of 77 (0x4D).
    void okHandsOverThePresetAndWritesTheColour_data() {
        QTest::addColumn<KeyAssign>("current");
        QTest::addColumn<int>("showSpeed");
        QTest::addColumn<QString>("value"); // typed; "-" leaves the field
        QTest::addColumn<QString>("speed");
        QTest::addColumn<uint32_t>("parameter");
        QTest::newRow("as opened") << Gun(2, 1, 40, 50) << 1 << "-" << "-" << 0x00322812u;
        QTest::newRow("typed") << Gun(2, 1, 40, 50) << 1 << "7" << "200" << 0x0007C812u;
        QTest::newRow("empty value is 10") << KeyAssign{} << 1 << "" << "-" << 0x000A1900u;
        QTest::newRow("empty speed keeps the gun's") << Gun(2, 1, 40, 50) << 1 << "-" << "" << 0x00322812u;
        QTest::newRow("no speed field, new") << KeyAssign{} << 0 << "-" << "-" << 0x000D1900u;
        QTest::newRow("no speed field, re-edit") << Gun(5, 0, 77, 3) << 0 << "-" << "-" << 0x00034D05u;
    }
    void okHandsOverThePresetAndWritesTheColour() {
        QFETCH(KeyAssign, current);
        QFETCH(int, showSpeed);
        QFETCH(QString, value);
        QFETCH(QString, speed);
        QFETCH(uint32_t, parameter);
        TestSkin skin;
        AddGunPictures(skin);
        Config().ShowGunSpeed = showSpeed;
        ProfileFile profile = GunProfile();
        const ProfileFile before = profile;
        uint32_t got = 0;
        // Starts as true so the check afterwards proves that GunPreset wrote false for trigger 0.
        bool trigger = true;
        // The lambda runs on the modal CChijiDlg that GunPreset opens and ends it through OK.
        WhenModal<CChijiDlg>([&](CChijiDlg* d) {
            QCOMPARE(d->SpeedField()->isVisible(), showSpeed != 0);
            if (value != "-") Retype(d->ValueField(), value);
            if (speed != "-") Retype(d->SpeedField(), speed);
            d->Swatch()->SetColor(QColor(1, 2, 3));
            d->OkButton()->click();
        });
        QVERIFY(CChijiDlg::GunPreset(nullptr, profile, current, got, trigger));
        QCOMPARE(got, parameter);
        QVERIFY(!trigger);
        // The low four bits of the result name the gun, and only that gun's colour takes the
        // chosen 0x030201, which has red in the low byte.
        const int gun = int(parameter & 0xF);
        for (int g = 0; g < kGunCount; ++g)
            QCOMPARE(profile.GunColor[g], g == gun ? 0x030201u : before.GunColor[g]);
        QCOMPARE(profile.dwGunOptions, before.dwGunOptions); // the catalogue stores the trigger choice
    }

    // The chooser's colour shows on the swatch at once but reaches the profile only on OK;
    // QColor(0, 200, 100) is stored as 0x64C800.
    void theSwatchOpensTheColourChooser() {
        TestSkin skin;
        AddGunPictures(skin);
        ProfileFile profile = GunProfile();
        CChijiDlg dlg(nullptr, profile, KeyAssign{});
        dlg.show();
        ClickGun(dlg, 1);
        WhenModal<QColorDialog>([](QColorDialog* chooser) {
            chooser->setCurrentColor(QColor(0, 200, 100));
            chooser->accept();
        });
        QTest::mouseClick(dlg.Swatch(), Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(dlg.Swatch()->Color(), QColor(0, 200, 100));
        QCOMPARE(profile.GunColor[1], GunProfile().GunColor[1]); // written on OK only
        dlg.OkButton()->click();
        QCOMPARE(profile.GunColor[1], 0x64C800u);
    }

    // Closing makes GunPreset return false, leaves the out parameter as it was and writes no
    // colour, even though the swatch had changed.
    void closeCancelsAndChangesNothing() {
        TestSkin skin;
        AddGunPictures(skin);
        ProfileFile profile = GunProfile();
        uint32_t got = 0xDEAD;
        bool trigger = false;
        WhenModal<CChijiDlg>([](CChijiDlg* d) {
            d->Swatch()->SetColor(QColor(1, 2, 3));
            d->CloseButton()->click();
        });
        QVERIFY(!CChijiDlg::GunPreset(nullptr, profile, KeyAssign{}, got, trigger));
        QCOMPARE(got, 0xDEADu);
        QCOMPARE(profile.GunColor[0], GunProfile().GunColor[0]);
    }

    // Escape ends the dialog the same way as the close button.
    void escapeClosesWithoutChange() {
        TestSkin skin;
        AddGunPictures(skin);
        ProfileFile profile = GunProfile();
        uint32_t got = 0xDEADu;
        bool trigger = false;
        WhenModal<CChijiDlg>([&](CChijiDlg* d) { QTest::keyClick(d, Qt::Key_Escape); });
        QVERIFY(!CChijiDlg::GunPreset(nullptr, profile, KeyAssign{}, got, trigger));
        QCOMPARE(got, 0xDEADu);
        QCOMPARE(profile.GunColor[0], GunProfile().GunColor[0]);
    }

    // Return, Enter, Space and F1, pressed on the dialog or in the value field, neither accept nor
    // close it; only CloseMessageWindows ends it, and GunPreset then reports a cancel.
    void keysAreSwallowedAndTheMainWindowClosesIt() {
        TestSkin skin;
        AddGunPictures(skin);
        ProfileFile profile = GunProfile();
        uint32_t got = 0;
        bool trigger = false, stayed = false;
        WhenModal<CChijiDlg>([&](CChijiDlg* d) {
            for (QWidget* target : {static_cast<QWidget*>(d), static_cast<QWidget*>(d->ValueField())})
                for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_F1})
                    QTest::keyClick(target, Qt::Key(key));
            stayed = d->isVisible();
            CloseMessageWindows(); // as the main window does on exit
        });
        QVERIFY(!CChijiDlg::GunPreset(nullptr, profile, KeyAssign{}, got, trigger));
        QVERIFY(stayed);
    }

    // Without chiji_nr.png the dialog has no mask but still works. OK on gun 3 gives 0x000B1903,
    // which is gun 3, option 0, speed 25 and value 11 from gun 3's defaults, and the missing file
    // is reported in exactly one system box.
    void missingBackgroundIsReportedAndTheDialogGoesOn() {
        TestSkin skin;
        AddGunPictures(skin);
        QFile::remove(QString::fromStdString(skin.Path("chiji/chiji_nr.png")));
        ProfileFile profile = GunProfile();
        uint32_t got = 0;
        bool trigger = false;
        WhenModal<CChijiDlg>([](CChijiDlg* d) {
            QVERIFY(!d->HasBackground());
            QVERIFY(d->mask().isEmpty());
            ClickGun(*d, 3);
            d->OkButton()->click();
        });
        QVERIFY(CChijiDlg::GunPreset(nullptr, profile, KeyAssign{}, got, trigger));
        QCOMPARE(got, 0x000B1903u);
        const auto boxes = skin.boxes.Boxes();
        QCOMPARE(boxes.size(), size_t(1));
        QCOMPARE(boxes[0].kind, std::string("system"));
        QCOMPARE(boxes[0].text, std::string("chiji_nr.png missed"));
        QCOMPARE(boxes[0].caption, std::string("Warrning"));
    }

    // SelectionToAssignment runs the dialog through the real assignment pages and stores the
    // preset in Keys[1][6]. AKM with 4X takes its default value 45 and the typed speed 30, the
    // trigger bit goes into dwGunOptions, and red goes into GunColor[1] as 0x0000FF.
    void theCatalogueStoresThePresetAndTheTrigger() {
        TestSkin skin;
        AddGunPictures(skin);
        ProfileFile profile;
        MakeAssignableProfile(profile, 1);
        for (int g = 0; g < kGunCount; ++g) profile.GunColor[g] = 0xFFFFFF;
        RealAssignmentDialogs pages(profile);
        MessageRecorder page;
        WhenModal<CChijiDlg>([](CChijiDlg* d) {
            ClickGun(*d, 1);
            ClickRadio(d->OptionRadio(1));
            ClickRadio(d->TriggerRadio(1));
            Retype(d->SpeedField(), "30");
            d->Swatch()->SetColor(QColor(255, 0, 0));
            d->OkButton()->click();
        });
        QCOMPARE(SelectionToAssignment(page.Hwnd(), &profile, kFunGun, 6, pages), StoreResult::Stored);
        const KeyAssign& stored = profile.Keys[1][6];
        QCOMPARE(stored.dwFunID, uint32_t(kFunGun));
        QCOMPARE(stored.dwParameter, uint32_t(45 << 16 | 30 << 8 | 1 << 4 | 1));
        QCOMPARE(QString::fromStdString(AssignmentText(stored)), QString("Gun AKM + 4X"));
        QCOMPARE(profile.dwGunOptions & kGunTriggerBit, kGunTriggerBit);
        QCOMPARE(profile.GunColor[1], 0x0000FFu);
        QVERIFY(skin.boxes.Boxes().empty());
    }
};


QTEST_MAIN(ChijiDlgTest)
#include "chiji_dlg_test.moc"
