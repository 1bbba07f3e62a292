// Key events as virtual-key codes: left and right modifiers told apart by
// the physical key, the layout's symbol for other keys, the US place for
// symbols without a code, Qt's key when there are no native codes.
#include "ui/input/KeyTranslation.h"

#include <QKeyEvent>
#include <QtTest>

using namespace vorla;

// Each *_data slot fills a table of named rows, and the slot with the same name without "_data"
// runs once per row. Every column must be fetched with QFETCH in exactly the type it was declared
// with here; uint, int and bool are not interchangeable.
class KeyTranslationTest : public QObject {
    Q_OBJECT
private slots:
    // Each row is one key event, made of a native keycode, a native key symbol, a Qt key and a
    // keypad flag, plus the virtual key, extended flag and right-Shift flag that TranslateKey must
    // return for it.
    void translate_data() {
        QTest::addColumn<uint>("keycode");
        QTest::addColumn<uint>("keysym");
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<int>("vk");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<bool>("rightShift");
        // Modifiers: generic codes, right ones flagged as the key messages flag them.
        QTest::newRow("left ctrl") << 37u << 0xFFE3u << int(Qt::Key_Control) << false << 0x11 << false << false;
        // Right Ctrl keeps the same generic 0x11 as left Ctrl, and only extended=true tells the
        // two apart. Right Shift works differently: it keeps extended false and sets rightShift
        // instead.
        QTest::newRow("right ctrl") << 105u << 0xFFE4u << int(Qt::Key_Control) << false << 0x11 << true << false;
        QTest::newRow("left shift") << 50u << 0xFFE1u << int(Qt::Key_Shift) << false << 0x10 << false << false;
        QTest::newRow("right shift") << 62u << 0xFFE2u << int(Qt::Key_Shift) << false << 0x10 << false << true;
        QTest::newRow("left alt") << 64u << 0xFFE9u << int(Qt::Key_Alt) << false << 0x12 << false << false;
        // Keycode 64 is given a different symbol and Qt::Key_Meta, yet it still expects 0x12, as
        // in the row above. For modifiers, the physical keycode decides, not the symbol or Qt's
        // key.
        QTest::newRow("left alt as meta") << 64u << 0xFFE7u << int(Qt::Key_Meta) << false << 0x12 << false << false;
        // AltGr gets the same generic 0x12 as left Alt and differs from it only by extended=true.
        QTest::newRow("right alt (AltGr)") << 108u << 0xFE03u << int(Qt::Key_AltGr) << false << 0x12 << true << false;
        // Unlike Ctrl, Shift and Alt, the two Windows keys keep separate codes, 0x5B and 0x5C, and
        // both are marked extended.
        QTest::newRow("left win") << 133u << 0xFFEBu << int(Qt::Key_Meta) << false << 0x5B << true << false;
        QTest::newRow("right win") << 134u << 0xFFECu << int(Qt::Key_Meta) << false << 0x5C << true << false;
        // Other keys by the layout's symbol.
        QTest::newRow("a") << 38u << uint('a') << int(Qt::Key_A) << false << 0x41 << false << false;
        // The shifted symbol '!' still gives 0x31, which is ASCII '1', so a held Shift does not
        // change the code of the key.
        QTest::newRow("shifted 1") << 10u << uint('!') << int(Qt::Key_Exclam) << false << 0x31 << false << false;
        // Keycode 24 is not the 38 of the row above, but both rows carry the symbol 'a' and both
        // expect 0x41. Letters follow the layout's symbol, not the physical key.
        QTest::newRow("AZERTY a key") << 24u << uint('a') << int(Qt::Key_A) << false << 0x41 << false << false;
        // A Cyrillic symbol with Qt key 0 on keycode 38 expects 0x41, the same as the 'a' row on
        // keycode 38. With no Latin symbol to use, the physical place decides.
        QTest::newRow("cyrillic falls back to place") << 38u << 0x6C6u << 0 << false << 0x41 << false << false;
        QTest::newRow("semicolon") << 47u << uint(';') << int(Qt::Key_Semicolon) << false << 0xBA << false << false;
        // Punctuation by its place: the German layout's '-' sits where US has '/'.
        QTest::newRow("german minus key") << 61u << uint('-') << int(Qt::Key_Minus) << false << 0xBF << false << false;
        // The German o-umlaut sits on keycode 47, like the semicolon row, and expects the same
        // 0xBA. Likewise, '-' on keycode 61 gives 0xBF rather than a code of its own.
        QTest::newRow("german o umlaut") << 47u << 0xF6u << int(Qt::Key_Odiaeresis) << false << 0xBA << false << false;
        QTest::newRow("F12") << 96u << 0xFFC9u << int(Qt::Key_F12) << false << 0x7B << false << false;
        // The keypad flag becomes Qt::KeypadModifier on the event. Keypad 7 gives 0x67, not the
        // top-row digit's code.
        QTest::newRow("keypad 7") << 79u << 0xFFB7u << int(Qt::Key_7) << true << 0x67 << false << false;
        // Keypad Enter shares 0x0D with the Windows "keypad enter" row and is told apart only by
        // extended=true.
        QTest::newRow("keypad enter") << 104u << 0xFF8Du << int(Qt::Key_Enter) << true << 0x0D << true << false;
        QTest::newRow("arrow up") << 111u << 0xFF52u << int(Qt::Key_Up) << false << 0x26 << true << false;
        QTest::newRow("escape") << 9u << 0xFF1Bu << int(Qt::Key_Escape) << false << 0x1B << false << false;
        QTest::newRow("print") << 107u << 0xFF61u << int(Qt::Key_Print) << false << 0x2C << true << false;
        // Without native codes (another platform): Qt's key.
        QTest::newRow("qt only: control") << 0u << 0u << int(Qt::Key_Control) << false << 0x11 << false << false;
        QTest::newRow("qt only: Z") << 0u << 0u << int(Qt::Key_Z) << false << 0x5A << false << false;
        // Keypad 3 gives 0x63 while keypad 7 above gives 0x67, so keypad codes step with the digit
        // even without native codes.
        QTest::newRow("qt only: keypad 3") << 0u << 0u << int(Qt::Key_3) << true << 0x63 << false << false;
        QTest::newRow("qt only: F1") << 0u << 0u << int(Qt::Key_F1) << false << 0x70 << false << false;
        // A Qt key with no mapping gives vk 0 with both flags false.
        QTest::newRow("unknown") << 0u << 0u << int(Qt::Key_unknown) << false << 0 << false << false;
    }
    void translate() {
        QFETCH(uint, keycode);
        QFETCH(uint, keysym);
        QFETCH(int, qtKey);
        QFETCH(bool, keypad);
        QFETCH(int, vk);
        QFETCH(bool, extended);
        QFETCH(bool, rightShift);
        // The arguments of this QKeyEvent constructor are key, modifiers, native scan code, native
        // virtual key and native modifiers. The keycode goes in as the scan code, the keysym as
        // the native virtual key, and the native modifiers stay 0.
        QKeyEvent e(QEvent::KeyPress, qtKey, keypad ? Qt::KeypadModifier : Qt::NoModifier, keycode, keysym, 0);
        const VirtualKey v = TranslateKey(e);
        // v.vk is cast to int so that QCOMPARE sees the same type as the int column.
        QCOMPARE(int(v.vk), vk);
        QCOMPARE(v.extended, extended);
        QCOMPARE(v.rightShift, rightShift);
    }

    // Windows' key messages: the virtual key as it is, the extended flag from
    // the scan code's bit 8, right Shift by its scan code.
    void fromWindows_data() {
        QTest::addColumn<uint>("windowsVk");
        QTest::addColumn<uint>("scanCode");
        QTest::addColumn<int>("vk");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<bool>("rightShift");
        QTest::newRow("left ctrl") << 0x11u << 0x1Du << 0x11 << false << false;
        // Scan code 0x11D has bit 8 (0x100) set, so extended is true. 0x1D on the row above does
        // not have it.
        QTest::newRow("right ctrl") << 0x11u << 0x11Du << 0x11 << true << false;
        QTest::newRow("left shift") << 0x10u << 0x2Au << 0x10 << false << false;
        // Scan code 0x36 lacks bit 8, so extended stays false. The scan code value itself is what
        // marks right Shift.
        QTest::newRow("right shift") << 0x10u << 0x36u << 0x10 << false << true;
        QTest::newRow("right alt") << 0x12u << 0x138u << 0x12 << true << false;
        // Side-specific codes fold to generic ones, and the side moves into the flags. Here the
        // scan code is 0, so the flags can only come from the code: VK_RSHIFT gives 0x10 with
        // rightShift, VK_RCONTROL gives 0x11 with extended, and VK_LMENU gives 0x12 with no flag.
        QTest::newRow("VK_RSHIFT") << 0xA1u << 0u << 0x10 << false << true;
        QTest::newRow("VK_RCONTROL") << 0xA3u << 0u << 0x11 << true << false;
        QTest::newRow("VK_LMENU") << 0xA4u << 0u << 0x12 << false << false;
        QTest::newRow("left win") << 0x5Bu << 0x15Bu << 0x5B << true << false;
        QTest::newRow("a") << 0x41u << 0x1Eu << 0x41 << false << false;
        QTest::newRow("arrow up") << 0x26u << 0x148u << 0x26 << true << false;
        // This row has the same 0x26 as "arrow up", but its scan code 0x48 lacks bit 8. The code
        // passes through unchanged and only extended differs.
        QTest::newRow("keypad 8 without num lock") << 0x26u << 0x48u << 0x26 << false << false;
        QTest::newRow("keypad enter") << 0x0Du << 0x11Cu << 0x0D << true << false;
        QTest::newRow("F12") << 0x7Bu << 0x58u << 0x7B << false << false;
        // VK_PACKET carries a character rather than a key, so it gives 0. A zero key gives 0
        // whatever its scan code, and so does any value above the byte range, such as 0x141.
        QTest::newRow("input method character (VK_PACKET)") << 0xE7u << 0u << 0 << false << false;
        QTest::newRow("no key") << 0u << 0x1Eu << 0 << false << false;
        QTest::newRow("out of range") << 0x141u << 0u << 0 << false << false;
    }
    void fromWindows() {
        QFETCH(uint, windowsVk);
        QFETCH(uint, scanCode);
        QFETCH(int, vk);
        QFETCH(bool, extended);
        QFETCH(bool, rightShift);
        const VirtualKey v = VirtualKeyFromWindows(windowsVk, scanCode);
        QCOMPARE(int(v.vk), vk);
        QCOMPARE(v.extended, extended);
        QCOMPARE(v.rightShift, rightShift);
    }

    // These release events carry only native codes, with Qt key 0. CaptureKeyEvent records the
    // release and the event's own timestamp, and Normalise then returns side-specific codes. Right
    // Ctrl and right Shift come back as 0xA3 and 0xA1, the VK_RCONTROL and VK_RSHIFT values of the
    // Windows rows, while left Ctrl stays at the generic 0x11.
    void captureEventsNormaliseToLeftAndRightCodes() {
        struct Case {
            uint32_t code, sym;
            int vk;
        } cases[] = {{37, 0xFFE3, 0x11}, {105, 0xFFE4, 0xA3}, {62, 0xFFE2, 0xA1}, {108, 0xFFEA, 0xA5}, {133, 0xFFEB, 0x5B}};
        for (const Case& c : cases) {
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, c.code, c.sym, 0);
            // The fixed timestamp 1234 shows that timeMs is taken from the event itself.
            release.setTimestamp(1234);
            const KeyEvent k = CaptureKeyEvent(release);
            QVERIFY(k.release);
            QCOMPARE(k.timeMs, 1234u);
            QCOMPARE(int(KeyCapture::Normalise(k)), c.vk);
        }
    }
};

// QTEST_MAIN creates the application and runs every private slot. The .moc include is needed
// because a Q_OBJECT class is declared inside this .cpp.
QTEST_MAIN(KeyTranslationTest)
#include "key_translation_test.moc"
