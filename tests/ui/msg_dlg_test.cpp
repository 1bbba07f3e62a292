// The skinned message box: layout of each kind, the keys it swallows or
// takes, inputs and their results, missing pictures, key capture with left
// and right modifiers, and the window program's dialogs on top of it.
#include "ui/dialogs/MsgDlg.h"
#include "ui/dialogs/QtUserDialogs.h"

#include "KeyboardRound.h"
#include "MsgSkin.h"
#include "app/TextTable.h"
#include "ui/controls/PngBtn.h"

#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <thread>
#include "tests/support/WidgetTest.h"

using namespace vorla;
using testsupport::OnTreeItem;
using testsupport::Retype;
using testsupport::SendMouse;
using testsupport::WhenModal;
using testsupport::ClickMenuRow;

namespace {

// A key press or release as the X server reports it.
void Key(QWidget* to, bool press, uint32_t keycode, uint32_t keysym, int qtKey, bool autoRepeat = false,
         quint64 time = 0) {
    // The event gets native values (keycode as scan code, keysym as virtual key) and no modifiers;
    // both Ctrl keys share Qt::Key_Control, so only the native values tell left from right.
    QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, qtKey, Qt::NoModifier, keycode, keysym, 0, QString(),
                autoRepeat);
    // A time of zero leaves the event's default timestamp in place.
    if (time) e.setTimestamp(time);
    // sendEvent delivers synchronously, so the edit's text can be checked on the next line.
    QCoreApplication::sendEvent(to, &e);
}
void Tap(QWidget* to, uint32_t keycode, uint32_t keysym, int qtKey) {
    Key(to, true, keycode, keysym, qtKey);
    Key(to, false, keycode, keysym, qtKey);
}

// X keycodes and keysyms of the keys used below.
struct K {
    uint32_t code, sym;
    int qt;
};
// Left and right Ctrl differ only in code and sym; their Qt key is the same.
constexpr K kCtrlL{37, 0xFFE3, Qt::Key_Control}, kCtrlR{105, 0xFFE4, Qt::Key_Control},
    kAltR{108, 0xFFEA, Qt::Key_Alt}, kA{38, 'a', Qt::Key_A}, kB{56, 'b', Qt::Key_B}, kC{54, 'c', Qt::Key_C},
    kEnter{36, 0xFF0D, Qt::Key_Return}, kEsc{9, 0xFF1B, Qt::Key_Escape};

void Tap(QWidget* to, K k) { Tap(to, k.code, k.sym, k.qt); }
// Press and Release on their own let a key be held down while others are tapped.
void Press(QWidget* to, K k) { Key(to, true, k.code, k.sym, k.qt); }
void Release(QWidget* to, K k) { Key(to, false, k.code, k.sym, k.qt); }

} // namespace

class MsgDlgTest : public QObject {
    Q_OBJECT
private slots:
    // The text table and the capture's shared state are static, so they are reset before each test
    // to keep one test's texts and captured keys out of the next.
    void init() {
        ClearTexts();
        KeyCapture::ResetSharedState();
    }

    // One row per kind, numbered 1 to 5 as CMsgDlg::MsgKind takes them: where OK sits, whether
    // Cancel and an edit exist, and the text rectangle.
    void layoutOfEachKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPoint>("ok");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QRect>("text");
        // Only the message kind shows an icon, as checked below, and its text starts further right
        // and lower, at (110, 98).
        QTest::newRow("message") << 1 << QPoint(401, 153) << false << false << QRect(110, 98, 400, 20);
        QTest::newRow("text input") << 2 << QPoint(401, 153) << false << true << QRect(65, 75, 400, 20);
        QTest::newRow("number input") << 3 << QPoint(401, 153) << false << true << QRect(65, 75, 400, 20);
        QTest::newRow("key capture") << 4 << QPoint(401, 153) << false << true << QRect(65, 75, 400, 20);
        // With a Cancel button, OK moves left to x=282 and Cancel takes OK's usual x of 401.
        QTest::newRow("question") << 5 << QPoint(282, 153) << true << false << QRect(65, 75, 400, 20);
    }
    void layoutOfEachKind() {
        QFETCH(int, kind);
        QFETCH(QPoint, ok);
        QFETCH(bool, cancel);
        QFETCH(bool, edit);
        QFETCH(QRect, text);
        TestSkin skin;
        AddDialogPictures(skin);
        CMsgDlg dlg(nullptr, CMsgDlg::MsgKind(kind), "Hello");
        QVERIFY(dlg.Ready());
        // Every kind has the same size of 530 by 200.
        QCOMPARE(dlg.size(), QSize(530, 200));
        // The window title is a fixed name, separate from the drawn title "Tips".
        QCOMPARE(dlg.windowTitle(), QString("VorlaMsgTopWindow"));
        QCOMPARE(dlg.Title(), QString("Tips"));
        QCOMPARE(dlg.OkButton()->geometry(), QRect(ok, QSize(98, 29)));
        QCOMPARE(dlg.OkButton()->Text(), QString("OK"));
        QCOMPARE(dlg.CloseButton()->geometry(), QRect(488, 10, 22, 22));
        QCOMPARE(dlg.CancelButton() != nullptr, cancel);
        if (cancel) QCOMPARE(dlg.CancelButton()->pos(), QPoint(401, 153));
        QCOMPARE(dlg.Edit() != nullptr, edit);
        // The edit is 24 pixels tall at y=100, below the text rectangle at y=75.
        if (edit) QCOMPARE(dlg.Edit()->geometry(), QRect(65, 100, 400, 24));
        QCOMPARE(dlg.TextRect(), text);
        QCOMPARE(dlg.HasIcon(), kind == 1);
        // No recorded box was shown while the dialog was built.
        QVERIFY(skin.boxes.Boxes().empty());
    }

    // A message longer than the face's room: the box grows, the buttons stay
    // under the text, and the last line is inside the box.
    void aLongTextGrowsTheBox_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("message") << 1;
        QTest::newRow("question") << 5;
    }
    void aLongTextGrowsTheBox() {
        QFETCH(int, kind);
        TestSkin skin;
        AddDialogPictures(skin);
        QString text = "Another Vorla program has been changing the profiles in /home/user/.local/share/Vorla/ for "
                       "10 s, so this window could not save them.";
        // A long first line that wraps, eight more lines and a last line: more text than the plain
        // face can hold.
        for (int i = 1; i <= 8; ++i) text += QString("\nLine %1 of the reason").arg(i);
        text += "\nThe last line";
        CMsgDlg dlg(nullptr, CMsgDlg::MsgKind(kind), text);
        QVERIFY(dlg.Ready());
        QCOMPARE(dlg.width(), 530);
        const QRect r = dlg.TextRect();
        // Measures the wrapped height at the same width as the text rectangle, without limiting
        // the height.
        const int needed = QFontMetrics(dlg.font(), &dlg)
                               .boundingRect(QRect(0, 0, r.width(), 10000), Qt::AlignLeft | Qt::TextWordWrap, text)
                               .height();
        // The text must need more height than the unchanged 200-pixel face leaves between the
        // text's top and a 50-pixel bottom margin, so the box is forced to grow.
        QVERIFY2(needed > 200 - r.top() - 50, "the text needs more room than the picture has");
        // The text ends above OK; if not, the failure message prints the height the box reached.
        QVERIFY2(r.top() + needed <= dlg.OkButton()->y(), qPrintable(QString::number(dlg.height())));
        // The buttons keep their place at the bottom, the close button at the top.
        QCOMPARE(dlg.OkButton()->y(), dlg.height() - 47);
        QCOMPARE(dlg.CloseButton()->geometry(), QRect(488, 10, 22, 22));
        // The face grew in its plain middle: the bottom rows are the picture's.
        const QImage face = dlg.grab().toImage();
        // The grabbed face is as tall as the grown box.
        QCOMPARE(face.height(), dlg.height());
        // A short text leaves the box as it is.
        CMsgDlg shortBox(nullptr, CMsgDlg::MsgKind(kind), "Two\nlines");
        // The box grows only when the text needs it.
        QCOMPARE(shortBox.size(), QSize(530, 200));
    }

    void textsComeFromTheTextTable() {
        TestSkin skin;
        AddDialogPictures(skin);
        // The keys tc_tips, tc_ok and tc_cancel replace the default "Tips", "OK" and "Cancel".
        SetText("tc_tips", "Hinweis");
        SetText("tc_ok", "Gut");
        SetText("tc_cancel", "Nein");
        CMsgDlg dlg(nullptr, CMsgDlg::KindQuestion, "?");
        QCOMPARE(dlg.Title(), QString("Hinweis"));
        QCOMPARE(dlg.OkButton()->Text(), QString("Gut"));
        QCOMPARE(dlg.CancelButton()->Text(), QString("Nein"));
    }

    void missingIconStillOpens() {
        TestSkin skin;
        AddDialogPictures(skin, false);
        bool shown = false;
        // The callback drives the box while the static call below waits on it;
        // missingIconStillOpens passes false to AddDialogPictures and then finds no icon.
        WhenModal<CMsgDlg>([&](CMsgDlg* d) {
            shown = d->isVisible();
            QVERIFY(!d->HasIcon());
            d->OkButton()->click();
        });
        // Message returns the QDialog result code.
        QCOMPARE(CMsgDlg::Message(nullptr, "No icon"), int(QDialog::Accepted));
        QVERIFY(shown);
    }

    void missingBackgroundActsLikeCancel() {
        TestSkin skin;
        AddDialogPictures(skin);
        QFile::remove(QString::fromStdString(skin.Path("msg_nr.png")));
        QVERIFY(!CMsgDlg::Question(nullptr, "Really?")); // returns at once, as after Cancel
        int n = 5;
        // A failed number input sets n to 0 rather than leaving it at 5.
        QVERIFY(!CMsgDlg::NumberInput(nullptr, "How many?", n));
        QCOMPARE(n, 0);
        // Message reports Rejected when the background is missing.
        QCOMPARE(CMsgDlg::Message(nullptr, "x"), int(QDialog::Rejected));
    }

    void everyControlByKeyboardAndNamed_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("message") << 1;
        QTest::newRow("text input") << 2;
        QTest::newRow("number input") << 3;
        QTest::newRow("question") << 5;
        // (The key capture takes every key, Tab too: its box is left out.)
    }
    void everyControlByKeyboardAndNamed() {
        QFETCH(int, kind);
        TestSkin skin;
        AddDialogPictures(skin);
        CMsgDlg dlg(nullptr, CMsgDlg::MsgKind(kind), "Sure?");
        dlg.show();
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        std::vector<QWidget*> round;
        // CheckKeyboardRound collects the widgets that Tab reaches; there must be at least two.
        testsupport::CheckKeyboardRound(&dlg, round);
        QVERIFY(round.size() >= 2);
        // In the accessibility tree the drawn title is the name and the message text is the
        // description.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&dlg);
        QCOMPARE(int(a->role()), int(QAccessible::Dialog));
        QCOMPARE(a->text(QAccessible::Name), QString("Tips"));
        QCOMPARE(a->text(QAccessible::Description), QString("Sure?"));
        // Tab to OK and Space presses it.
        while (QApplication::focusWidget() != dlg.OkButton()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(dlg.OkButton(), Qt::Key_Space);
        // Pressing OK ends the box.
        QVERIFY(!dlg.isVisible());
    }

    void escapeCancels() {
        TestSkin skin;
        AddDialogPictures(skin);
        CMsgDlg dlg(nullptr, CMsgDlg::KindQuestion, "Sure?");
        dlg.show();
        // Escape ends a question as Rejected, the same as Cancel.
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    void enterConfirmsOtherKeysAreSwallowed() {
        TestSkin skin;
        AddDialogPictures(skin);
        CMsgDlg dlg(nullptr, CMsgDlg::KindQuestion, "Sure?");
        dlg.show();
        // Space and F1 sent to the dialog itself change nothing, and the box stays open.
        for (int key : {Qt::Key_Space, Qt::Key_F1}) {
            QTest::keyClick(&dlg, Qt::Key(key));
            QVERIFY(dlg.isVisible());
        }
        // Return sent to the dialog accepts it.
        QTest::keyClick(&dlg, Qt::Key_Return);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    void closeAndCancelEndCancelled() {
        TestSkin skin;
        AddDialogPictures(skin);
        // which 0 presses the close button and which 1 presses Cancel; both end as Rejected.
        for (int which = 0; which < 2; ++which) {
            CMsgDlg dlg(nullptr, CMsgDlg::KindQuestion, "Sure?");
            dlg.show();
            (which ? dlg.CancelButton() : dlg.CloseButton())->click();
            QCOMPARE(dlg.result(), int(QDialog::Rejected));
        }
    }

    void textInputEmptyIsLikeCancel() {
        TestSkin skin;
        AddDialogPictures(skin);
        QString out = "kept";
        WhenModal<CMsgDlg>([](CMsgDlg* d) { d->OkButton()->click(); });
        // OK with an empty edit reports false and leaves out untouched.
        QVERIFY(!CMsgDlg::Input(nullptr, "Name?", out));
        QCOMPARE(out, QString("kept"));
        WhenModal<CMsgDlg>([](CMsgDlg* d) {
            QTest::keyClicks(d->Edit(), "Profile 7");
            // Return in the edit confirms as OK does, and the typed text is handed back.
            QTest::keyClick(d->Edit(), Qt::Key_Return);
        });
        QVERIFY(CMsgDlg::Input(nullptr, "Name?", out));
        QCOMPARE(out, QString("Profile 7"));
    }

    void numberInputTakesDigitsOnly() {
        TestSkin skin;
        AddDialogPictures(skin);
        int n = -1;
        WhenModal<CMsgDlg>([](CMsgDlg* d) {
            // The letter is refused as it is typed, so typing "4x2" leaves "42".
            QTest::keyClicks(d->Edit(), "4x2");
            QCOMPARE(d->Edit()->text(), QString("42"));
            d->OkButton()->click();
        });
        QVERIFY(CMsgDlg::NumberInput(nullptr, "Count?", n));
        QCOMPARE(n, 42);
        WhenModal<CMsgDlg>([](CMsgDlg* d) {
            QTest::keyClicks(d->Edit(), "9");
            // Closing after typing 9 discards the input.
            d->CloseButton()->click();
        });
        QVERIFY(!CMsgDlg::NumberInput(nullptr, "Count?", n));
        // A cancelled number input sets n to 0, replacing the 42 from before.
        QCOMPARE(n, 0);
    }

    void keyCaptureTakesEveryKey() {
        TestSkin skin;
        AddDialogPictures(skin);
        CMsgDlg dlg(nullptr, CMsgDlg::KindKeyCapture, "Press keys");
        dlg.show();
        QWidget* edit = dlg.Edit();
        // The edit is read-only, so keys reach the capture and never the edit's own typing.
        QVERIFY(dlg.Edit()->isReadOnly());
        QVERIFY(!dlg.ModifierBox(0)); // no boxes without the flag
        Press(edit, kCtrlL);
        Tap(edit, kA);
        Tap(edit, kB);
        Release(edit, kCtrlL);
        // Keys are listed in press order and joined by " + ", with the left Ctrl named L-Ctrl;
        // releasing them does not clear the text.
        QCOMPARE(dlg.Edit()->text(), QString("L-Ctrl + A + B"));
        Tap(edit, kC); // two keys were there: C starts again
        QCOMPARE(dlg.Edit()->text(), QString("C"));
        // Enter and Escape are captured, not acted upon.
        Tap(edit, kEnter);
        // After the single C, Enter is added instead of starting again, and the box does not
        // close.
        QCOMPARE(dlg.Edit()->text(), QString("C + Enter"));
        Tap(edit, kEsc);
        // With two keys already listed, Esc starts a new result, as C did above, and it does not
        // dismiss the box.
        QCOMPARE(dlg.Edit()->text(), QString("Esc"));
        QVERIFY(dlg.isVisible());
        dlg.OkButton()->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The captured key sits above the low 8 bits, which stay 0 here because no modifier box
        // exists.
        QCOMPARE(dlg.CaptureResult(), uint32_t(0x1B << 8));
    }

    void keyCaptureTellsRightModifiersApartAndIgnoresRepeat() {
        TestSkin skin;
        AddDialogPictures(skin);
        CMsgDlg dlg(nullptr, CMsgDlg::KindKeyCapture, "Press keys");
        dlg.show();
        QWidget* edit = dlg.Edit();
        Press(edit, kCtrlR);
        Press(edit, kAltR);
        // The right-hand modifiers are named apart from the left ones.
        QCOMPARE(dlg.Edit()->text(), QString("R-Ctrl + R-Alt"));
        Release(edit, kAltR);
        Release(edit, kCtrlR);
        Tap(edit, kCtrlL); // Ctrl was already there: a new result
        QCOMPARE(dlg.Edit()->text(), QString("L-Ctrl"));
        // A held key repeats: X sends release+press pairs marked as repeats.
        Key(edit, true, kA.code, kA.sym, kA.qt);
        for (int i = 0; i < 3; ++i) {
            Key(edit, false, kA.code, kA.sym, kA.qt, true);
            Key(edit, true, kA.code, kA.sym, kA.qt, true);
        }
        Key(edit, false, kA.code, kA.sym, kA.qt);
        // The repeat pairs add nothing, so A appears only once after L-Ctrl.
        QCOMPARE(dlg.Edit()->text(), QString("L-Ctrl + A"));
    }

    void modifierBoxesAddTheirBitsOnOk() {
        TestSkin skin;
        AddDialogPictures(skin);
        // The last argument, true, turns on the modifier boxes that were missing in
        // keyCaptureTakesEveryKey.
        CMsgDlg dlg(nullptr, CMsgDlg::KindKeyCapture, "Press keys", false, true);
        dlg.show();
        const char* labels[] = {"Shift", "Ctrl", "Alt", "Win"};
        for (int i = 0; i < 4; ++i) {
            QVERIFY2(dlg.ModifierBox(i), labels[i]);
            // The boxes are 17 pixels square and 67 pixels apart starting at x=67, all on one row
            // at y=139.
            QCOMPARE(dlg.ModifierBox(i)->geometry(), QRect(67 + 67 * i, 139, 17, 17));
        }
        QWidget* edit = dlg.Edit();
        Press(edit, kCtrlL); // ignored while the boxes are shown
        Tap(edit, kA);
        Release(edit, kCtrlL);
        // Only A is kept; modifiers come from the boxes instead.
        QCOMPARE(dlg.Edit()->text(), QString("A"));
        // Clicks the middle of the 17-pixel Ctrl box.
        QTest::mouseClick(dlg.ModifierBox(1), Qt::LeftButton, {}, QPoint(8, 8)); // tick Ctrl
        QVERIFY(dlg.ModifierBox(1)->Checked());
        dlg.OkButton()->click();
        // The ticked Ctrl box sets 0x01 in the low byte, under 'A' shifted up by 8.
        QCOMPARE(dlg.CaptureResult(), uint32_t(0x01 | 'A' << 8));
    }

    void singleKeyModeKeepsTheLastKey() {
        TestSkin skin;
        AddDialogPictures(skin);
        uint32_t result = 0;
        WhenModal<CMsgDlg>([](CMsgDlg* d) {
            Press(d->Edit(), kCtrlL);
            Tap(d->Edit(), kA);
            Release(d->Edit(), kCtrlL);
            // Only the last key is kept, and the Ctrl held with it is dropped.
            QCOMPARE(d->Edit()->text(), QString("A"));
            d->OkButton()->click();
        });
        QVERIFY(CMsgDlg::KeyCapture(nullptr, "Fire key", true, false, result));
        // The result is 'A' << 8 with no modifier bits.
        QCOMPARE(result, uint32_t('A' << 8));
        WhenModal<CMsgDlg>([](CMsgDlg* d) { d->OkButton()->click(); }); // nothing captured: like cancel
        QVERIFY(!CMsgDlg::KeyCapture(nullptr, "Fire key", true, false, result));
    }

    void closeMessageWindowsEndsThemCancelled() {
        TestSkin skin;
        AddDialogPictures(skin);
        // Fires from the event loop once Question has started its modal loop, and ends that box
        // the same way as Cancel.
        QTimer::singleShot(0, [] { CloseMessageWindows(); });
        QVERIFY(!CMsgDlg::Question(nullptr, "Left open"));
    }

    void userDialogsShowTheSkinnedBoxesFromAnyThread() {
        TestSkin skin;
        AddDialogPictures(skin);
        QtUserDialogs dialogs;
        // Routes Dialogs() to the Qt implementation for this test.
        SetDialogs(&dialogs);
        // From the window thread.
        WhenModal<CMsgDlg>([](CMsgDlg* d) {
            QCOMPARE(d->Kind(), CMsgDlg::KindQuestion);
            d->OkButton()->click();
        });
        QVERIFY(Dialogs().Question(nullptr, "Apply?"));
        // From a worker thread: the box still opens on the window thread.
        std::atomic<bool> answered{true}, done{false};
        bool sawBox = false;
        QTimer poll;
        poll.setInterval(5);
        // Polls on the window thread for the modal box, notes whether the box lives on that
        // thread, and cancels it.
        connect(&poll, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<CMsgDlg*>(QApplication::activeModalWidget())) {
                sawBox = d->thread() == QThread::currentThread();
                d->CancelButton()->click();
            }
        });
        poll.start();
        std::thread worker([&] {
            // Blocks the worker until the box on the window thread has been answered.
            answered = Dialogs().Question(nullptr, "From the write thread");
            done = true;
        });
        // QTRY keeps the event loop turning, so the poll timer can run while the worker waits.
        QTRY_VERIFY(done.load());
        worker.join();
        QVERIFY(sawBox);
        QVERIFY(!answered);
        // Gives Dialogs() back to the skin's recorder before dialogs goes out of scope.
        SetDialogs(&skin.boxes);
    }

    void fileFilters() {
        // Pipe-separated label and pattern pairs: only the labels are kept, joined by ";;", and a
        // label with no pattern in parentheses gets one appended, so "Macro" becomes "Macro
        // (*.mck)".
        QCOMPARE(QtFileFilter("Profile (*.cjg)|*.cjg"), QString("Profile (*.cjg)"));
        QCOMPARE(QtFileFilter("Macro|*.mck|All (*.*)|*.*"), QString("Macro (*.mck);;All (*.*)"));
    }
};

QTEST_MAIN(MsgDlgTest)
#include "msg_dlg_test.moc"
