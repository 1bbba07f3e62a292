// The fire-key dialog: its layout, the values it starts from, the key menu
// and the key capture, the number fields while typing, the checks on OK,
// the keys it swallows, and what the catalogue stores from its result.
#include "ui/dialogs/FirekeyDlg.h"

#include "KeyboardRound.h"
#include "MessageRecorder.h"
#include "MsgSkin.h"
#include "RealAssignmentDialogs.h"
#include "app/TextTable.h"
#include "buttons/KeyCapture.h"
#include "ui/controls/MenuEx.h"
#include "ui/controls/PngBtn.h"
#include "ui/dialogs/MsgDlg.h"

#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include "tests/support/WidgetTest.h"

using namespace vorla;
using testsupport::OnTreeItem;
using testsupport::Retype;
using testsupport::SendMouse;
using testsupport::WhenModal;
using testsupport::ClickMenuRow;

namespace {

// Adds the common dialog pictures plus the pressed button, the three combo states and the logo,
// each a solid colour. The 100 by 27 combo size matches the key button checked in layout, and the
// button pictures match OK's 98 by 29.
void AddFirekeyPictures(TestSkin& skin) {
    AddDialogPictures(skin);
    skin.Add("btn_dn.png", QSize(98, 29), QColor(0, 120, 150));
    skin.Add("combo_nr.png", QSize(100, 27), QColor(40, 40, 40));
    skin.Add("combo_ov.png", QSize(100, 27), QColor(0, 157, 192));
    skin.Add("combo_dn.png", QSize(100, 27), QColor(0, 120, 150));
    skin.Add("firekeylogo.png", QSize(90, 56), QColor(0, 157, 192));
}

// Packs the key into bits 16 to 23, the speed into bits 8 to 15 and the count into bits 0 to 7.
// For example, Fire(0xF1, 5, 1) gives 0x00F10501.
KeyAssign Fire(uint8_t key, uint8_t speed, uint8_t count) {
    KeyAssign k{};
    k.dwFunID = kFunFire;
    k.dwParameter = uint32_t(key) << 16 | uint32_t(speed) << 8 | count;
    return k;
}

// A key press or release as the X server reports it (keycode, keysym).
void Key(QWidget* to, bool press, uint32_t keycode, uint32_t keysym, int qtKey) {
    // The keycode and keysym become the event's native scan code and native virtual key. sendEvent
    // delivers the event at once, so the capture box sees it before this function returns.
    QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, Qt::NoModifier, keycode, keysym, 0);
    QCoreApplication::sendEvent(to, &e);
}

} // namespace

class FirekeyDlgTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test. It loads a known English text table so captions and messages can be
    // compared, and resets KeyCapture's shared state.
    void init() {
        ClearTexts();
        const char* texts[][2] = {{"tc_ok", "OK"},           {"tc_cancel", "Cancel"},  {"tc_fire", "Fire key"},
                                  {"tc_click", "Left click"}, {"tc_menu", "Right click"}, {"tc_middle", "Middle click"},
                                  {"tc_shift", "Keyboard key"}, {"tc_msg7", "Press a key:"}, {"tc_msg26", "Forward button"},
                                  {"tc_msg27", "Back button"}, {"tc_msg29", "Wheel up"}, {"tc_msg30", "Wheel down"},
                                  {"tc_str1", "Count"}, {"tc_str2", "Speed"}, {"tc_str3", "Pick the key."}};
        for (auto& t : texts) SetText(t[0], t[1]);
        KeyCapture::ResetSharedState();
    }
    // Runs after each test and destroys any menu still open, so the next test's OpenMenuEx checks
    // start from none.
    void cleanup() { DestroyMenuEx(); }

    void layout() {
        TestSkin skin;
        AddFirekeyPictures(skin);
        QWidget owner;
        // The dialog is centred on this 1000 by 700 owner: (1000 − 530) / 2 = 235 and (700 − 200)
        // / 2 = 250.
        owner.setGeometry(0, 0, 1000, 700);
        CFirekeyDlg dlg(&owner, KeyAssign{});
        QVERIFY(dlg.Ready());
        QCOMPARE(dlg.size(), QSize(530, 200));
        QCOMPARE(dlg.pos(), QPoint(235, 250));
        QCOMPARE(dlg.CloseButton()->pos(), QPoint(489, 8));
        QCOMPARE(dlg.KeyButton()->geometry(), QRect(130, 90, 100, 27));
        QCOMPARE(dlg.SpeedField()->geometry(), QRect(270, 90, 70, 24));
        QCOMPARE(dlg.CountField()->geometry(), QRect(400, 90, 70, 24));
        QCOMPARE(dlg.OkButton()->geometry(), QRect(305, 155, 98, 29));
        QCOMPARE(dlg.CancelButton()->pos(), QPoint(414, 155));
        QCOMPARE(dlg.OkButton()->Text(), QString("OK"));
        QCOMPARE(dlg.CancelButton()->Text(), QString("Cancel"));
        // Building the dialog with all its pictures present shows no message box.
        QVERIFY(skin.boxes.Boxes().empty());
    }

    void startsFromTheButtonsFireKey_data() {
        QTest::addColumn<uint32_t>("funId");
        QTest::addColumn<uint32_t>("parameter");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("caption");
        // When the function is not the fire key, the parameter is ignored and the fields start at
        // speed 5 and count 1, with key 0x41 shown as "A".
        QTest::newRow("not a fire key") << uint32_t(kFunLeft) << 0x00A50A03u << "5" << "1" << 0x41 << "A";
        // 0x00A50A03 splits as key 0xA5, speed 0x0A = 10 and count 3.
        QTest::newRow("fire key R-Alt") << uint32_t(kFunFire) << 0x00A50A03u << "10" << "3" << 0xA5 << "R_Alt";
        // Speed 0xFF shows as 255, and a count of 0 is kept as it is.
        QTest::newRow("fire key wheel up") << uint32_t(kFunFire) << 0x00F5FF00u << "255" << "0" << 0xF5 << "Wheel up";
        QTest::newRow("fire key middle") << uint32_t(kFunFire) << 0x00F20501u << "5" << "1" << 0xF2 << "Middle click";
    }
    void startsFromTheButtonsFireKey() {
        QFETCH(uint32_t, funId);
        QFETCH(uint32_t, parameter);
        QFETCH(QString, speed);
        QFETCH(QString, count);
        QFETCH(int, key);
        QFETCH(QString, caption);
        TestSkin skin;
        AddFirekeyPictures(skin);
        KeyAssign current{};
        current.dwFunID = funId;
        current.dwParameter = parameter;
        CFirekeyDlg dlg(nullptr, current);
        QCOMPARE(dlg.SpeedField()->text(), speed);
        QCOMPARE(dlg.CountField()->text(), count);
        QCOMPARE(int(dlg.Key()), key);
        QCOMPARE(dlg.KeyCaption(), caption);
    }

    void everyControlByKeyboardAndNamed() {
        TestSkin skin;
        testsupport::BundledTexts texts;
        AddFirekeyPictures(skin);
        CFirekeyDlg dlg(nullptr, KeyAssign{});
        dlg.show();
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        std::vector<QWidget*> round;
        testsupport::CheckKeyboardRound(&dlg, round);
        QVERIFY(round.size() >= 4);
        // Space on the key button opens its menu, as a click does.
        while (QApplication::focusWidget() != dlg.KeyButton()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(dlg.KeyButton(), Qt::Key_Space);
        // Space opened the key menu, and Escape sent to the popup closes it again.
        QVERIFY(OpenMenuEx());
        QTest::keyClick(OpenMenuEx(), Qt::Key_Escape);
        QVERIFY(!OpenMenuEx());
    }

    void theKeyMenuOffersThreeClicksAndTheKeyboard() {
        TestSkin skin;
        AddFirekeyPictures(skin);
        CFirekeyDlg dlg(nullptr, KeyAssign{});
        dlg.move(100, 100);
        dlg.show();
        dlg.KeyButton()->click();
        QWidget* popup = OpenMenuEx();
        QVERIFY(popup);
        QCOMPARE(popup->pos(), dlg.KeyButton()->mapToGlobal(QPoint(0, 27))); // at the button's bottom-left corner
        // Four rows of 20 pixels: left, right and middle click, then the keyboard entry.
        QCOMPARE(popup->height(), 4 * 20);
        ClickMenuRow(2); // the third row: middle click
        QVERIFY(!OpenMenuEx());
        // The middle-click row sets key 0xF2 and its caption.
        QCOMPARE(int(dlg.Key()), 0xF2);
        QCOMPARE(dlg.KeyCaption(), QString("Middle click"));
    }

    void everyMouseActionIdIsUnderstood_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("caption");
        // Menu ids 1 to 7 map to keys 0xF0 to 0xF6 in order.
        QTest::newRow("1") << 1 << 0xF0 << "Left click";
        QTest::newRow("2") << 2 << 0xF1 << "Right click";
        QTest::newRow("3") << 3 << 0xF2 << "Middle click";
        QTest::newRow("4") << 4 << 0xF3 << "Forward button";
        QTest::newRow("5") << 5 << 0xF4 << "Back button";
        QTest::newRow("6") << 6 << 0xF5 << "Wheel up";
        QTest::newRow("7") << 7 << 0xF6 << "Wheel down";
        // An id outside 1 to 7 leaves the starting key 0x41 ("A") unchanged.
        QTest::newRow("unknown") << 9 << 0x41 << "A";
    }
    void everyMouseActionIdIsUnderstood() {
        QFETCH(int, id);
        QFETCH(int, key);
        QFETCH(QString, caption);
        TestSkin skin;
        AddFirekeyPictures(skin);
        CFirekeyDlg dlg(nullptr, KeyAssign{});
        PostMessage(dlg.Hwnd(), WM_MENU_COMMAND, WPARAM(id), 0);
        // The posted command is processed here, so the dialog has handled it before the checks.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(int(dlg.Key()), key);
        QCOMPARE(dlg.KeyCaption(), caption);
    }

    void theKeyboardKeyIsCaptured_data() {
        QTest::addColumn<QList<int>>("keys"); // keycode, keysym, Qt key; pressed in order, released in reverse
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("caption");
        QTest::newRow("right Alt") << QList<int>{108, 0xFFEA, Qt::Key_Alt} << 0xA5 << "R_Alt";
        QTest::newRow("left Ctrl") << QList<int>{37, 0xFFE3, Qt::Key_Control} << 0xA2 << "L_Ctrl";
        QTest::newRow("right Shift") << QList<int>{62, 0xFFE2, Qt::Key_Shift} << 0xA1 << "R_Shift";
        QTest::newRow("B") << QList<int>{56, 'b', Qt::Key_B} << 0x42 << "B";
        // A Ctrl press followed by B still stores B, so a modifier pressed first does not win.
        QTest::newRow("Ctrl then B keeps B") << QList<int>{37, 0xFFE3, Qt::Key_Control, 56, 'b', Qt::Key_B} << 0x42
                                             << "B";
    }
    void theKeyboardKeyIsCaptured() {
        QFETCH(QList<int>, keys);
        QFETCH(int, key);
        QFETCH(QString, caption);
        TestSkin skin;
        AddFirekeyPictures(skin);
        CFirekeyDlg dlg(nullptr, KeyAssign{});
        dlg.show();
        bool asked = false;
        WhenModal<CMsgDlg>([&](CMsgDlg* capture) {
            asked = true;
            QCOMPARE(capture->Kind(), CMsgDlg::KindKeyCapture);
            QCOMPARE(capture->MessageText(), QString("Press a key:"));
            // The capture box used for the fire key offers no modifier check boxes.
            QVERIFY(!capture->ModifierBox(0)); // no modifier boxes
            // The keys are pressed in the listed order and released in reverse, stepping by three
            // through the triples.
            for (int i = 0; i < keys.size(); i += 3) Key(capture->Edit(), true, keys[i], keys[i + 1], keys[i + 2]);
            for (int i = int(keys.size()) - 3; i >= 0; i -= 3) Key(capture->Edit(), false, keys[i], keys[i + 1], keys[i + 2]);
            capture->OkButton()->click();
        });
        // Sending the keyboard menu command opens the capture box modally. The handler above runs
        // inside this call.
        dlg.Send(WM_MENU_COMMAND, kFireMenuKeyboard, 0);
        QVERIFY(asked);
        QCOMPARE(int(dlg.Key()), key);
        QCOMPARE(dlg.KeyCaption(), caption);
    }

    void aCancelledCaptureKeepsTheKey() {
        TestSkin skin;
        AddFirekeyPictures(skin);
        // The dialog starts with right click (0xF1) as its key.
        CFirekeyDlg dlg(nullptr, Fire(0xF1, 5, 1));
        dlg.show();
        WhenModal<CMsgDlg>([](CMsgDlg* capture) {
            Key(capture->Edit(), true, 56, 'b', Qt::Key_B);
            // Closing the capture box discards the B just pressed.
            capture->CloseButton()->click();
        });
        dlg.Send(WM_MENU_COMMAND, kFireMenuKeyboard, 0);
        QCOMPARE(int(dlg.Key()), 0xF1);
        QCOMPARE(dlg.KeyCaption(), QString("Right click"));
    }

    void numbersAbove255BecomeThatAtOnce() {
        TestSkin skin;
        AddFirekeyPictures(skin);
        CFirekeyDlg dlg(nullptr, KeyAssign{});
        dlg.show();
        for (QLineEdit* field : {dlg.SpeedField(), dlg.CountField()}) {
            // Values above 255 are clamped while typing, not only on OK.
            Retype(field, "300");
            QCOMPARE(field->text(), QString("255"));
            Retype(field, "25x6");
            QCOMPARE(field->text(), QString("255")); // digits only: "256"
            // Clearing a field leaves it empty; no default is filled in.
            Retype(field, "");
            QCOMPARE(field->text(), QString()); // an empty field stays empty
            Retype(field, "42");
            QCOMPARE(field->text(), QString("42"));
        }
    }

    void okChecksTheValues_data() {
        QTest::addColumn<uint32_t>("parameter");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message"); // empty: confirmed
        QTest::addColumn<int>("storedSpeed");
        QTest::addColumn<int>("storedCount");
        // A speed below 5 is raised to 5 on OK. The parameter 0x00F00101 gives key 0xF0, and its
        // speed and count are overwritten by the typed fields.
        QTest::newRow("speed 3 is raised to 5") << 0x00F00101u << "3" << "0" << "" << 5 << 0;
        QTest::newRow("largest") << 0x00F00101u << "255" << "255" << "" << 255 << 255;
        // In rows with a message the stored speed and count are never read, because the dialog
        // stays open.
        QTest::newRow("empty speed") << 0x00F00101u << "" << "4" << "The value of speed is invalid" << 0 << 0;
        QTest::newRow("empty count") << 0x00F00101u << "9" << "" << "The value of count is invalid" << 0 << 0;
        // 0x00000101 leaves the key at 0, which OK rejects with the key message.
        QTest::newRow("no key") << 0x00000101u << "9" << "4" << "The value of key is invalid" << 0 << 0;
    }
    void okChecksTheValues() {
        QFETCH(uint32_t, parameter);
        QFETCH(QString, speed);
        QFETCH(QString, count);
        QFETCH(QString, message);
        QFETCH(int, storedSpeed);
        QFETCH(int, storedCount);
        TestSkin skin;
        AddFirekeyPictures(skin);
        // Fire supplies only the function id here. The parameter is replaced on the next line.
        KeyAssign current = Fire(0, 0, 0);
        current.dwParameter = parameter;
        CFirekeyDlg dlg(nullptr, current);
        dlg.show();
        Retype(dlg.SpeedField(), speed);
        Retype(dlg.CountField(), count);
        dlg.OkButton()->click();
        // The test skin records message boxes instead of showing them, so their kind and text can
        // be compared.
        const auto boxes = skin.boxes.Boxes();
        if (message.isEmpty()) {
            QVERIFY(boxes.empty());
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(int(dlg.Speed()), storedSpeed);
            QCOMPARE(int(dlg.Count()), storedCount);
        } else {
            QCOMPARE(boxes.size(), size_t(1));
            QCOMPARE(boxes[0].kind, std::string("message")); // the skinned box
            QCOMPARE(QString::fromStdString(boxes[0].text), message);
            QVERIFY(dlg.isVisible()); // stays open
        }
    }

    void keysAreSwallowed() {
        TestSkin skin;
        AddFirekeyPictures(skin);
        CFirekeyDlg dlg(nullptr, KeyAssign{});
        dlg.show();
        // Return, Enter, Space and F1 are tried both on the dialog and inside the speed field.
        for (QWidget* target : {static_cast<QWidget*>(&dlg), static_cast<QWidget*>(dlg.SpeedField())})
            for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_F1}) {
                QTest::keyClick(target, Qt::Key(key));
                QVERIFY(dlg.isVisible());
            }
        // Speed 5 is the starting value for an empty assignment. Space typed into the field left
        // it unchanged.
        QCOMPARE(dlg.SpeedField()->text(), QString("5"));
        QVERIFY(skin.boxes.Boxes().empty());
        // Escape closes it without change.
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    void cancelAndCloseReturnNothing_data() {
        QTest::addColumn<bool>("viaClose");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close") << true;
    }
    void cancelAndCloseReturnNothing() {
        QFETCH(bool, viaClose);
        TestSkin skin;
        AddFirekeyPictures(skin);
        // The outputs are preset to 1, 2 and 3 to show that FireKey leaves them untouched when it
        // returns false.
        uint8_t key = 1, speed = 2, count = 3;
        WhenModal<CFirekeyDlg>([viaClose](CFirekeyDlg* d) {
            d->KeyButton()->click(); // an open menu closes with the dialog
            (viaClose ? d->CloseButton() : d->CancelButton())->click();
        });
        // FireKey runs the dialog modally and returns false when Cancel or the close button ends
        // it.
        QVERIFY(!CFirekeyDlg::FireKey(nullptr, KeyAssign{}, key, speed, count));
        QVERIFY(!OpenMenuEx());
        QCOMPARE(int(key), 1);
        QCOMPARE(int(speed), 2);
        QCOMPARE(int(count), 3);
    }

    void missingBackgroundEndsAtOnceAsCancelled() {
        TestSkin skin;
        AddFirekeyPictures(skin);
        QFile::remove(QString::fromStdString(skin.Path("msg_nr.png")));
        uint8_t key = 0, speed = 0, count = 0;
        // With its background missing the dialog ends at once, so no WhenModal handler is needed
        // and FireKey returns false.
        QVERIFY(!CFirekeyDlg::FireKey(nullptr, KeyAssign{}, key, speed, count));
    }

    void theCatalogueStoresTheChosenFireKey() {
        TestSkin skin;
        AddFirekeyPictures(skin);
        ProfileFile profile;
        MakeAssignableProfile(profile, 0);
        RealAssignmentDialogs pages(profile);
        MessageRecorder page;
        WhenModal<CFirekeyDlg>([](CFirekeyDlg* d) {
            d->KeyButton()->click();
            // Row 2 of the key menu is middle click, key 0xF2.
            ClickMenuRow(2);
            Retype(d->SpeedField(), "12");
            Retype(d->CountField(), "7");
            d->OkButton()->click();
        });
        // SelectionToAssignment opens the fire-key dialog for button 4 of mode 0 and stores the
        // result into profile.Keys[0][4].
        QCOMPARE(SelectionToAssignment(page.Hwnd(), &profile, kFunFire, 4, pages), StoreResult::Stored);
        const KeyAssign& stored = profile.Keys[0][4];
        QCOMPARE(stored.dwFunID, uint32_t(kFunFire));
        // Packed as Fire packs it: key 0xF2, speed 12 = 0x0C and count 7 give 0x00F20C07.
        QCOMPARE(stored.dwParameter, 0x00F20C07u);
        QCOMPARE(QString::fromStdString(AssignmentText(stored)), QString("Fire key - Middle click"));
        // Confirming valid values raised no message box.
        QVERIFY(skin.boxes.Boxes().empty());
    }
};

// QTEST_MAIN builds the QApplication and runs every private slot, each framed by init and cleanup.
QTEST_MAIN(FirekeyDlgTest)
#include "firekey_dlg_test.moc"
