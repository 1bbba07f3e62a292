// The colour swatch, the skinned picker and its palette buttons: read-only
// swatches, picker selection and its result, cancelling, the system colour
// dialog, and the messages each posts.
#include "ui/controls/PaletteButton.h"
#include "ui/controls/ColorSwatch.h"
#include "ui/dialogs/PickClrDlg.h"

#include "SignalLog.h"
#include "KeyboardRound.h"
#include "MsgSkin.h"
#include "ui/controls/PngBtn.h"

#include <QColorDialog>
#include <QTimer>
#include <QtTest>
#include "tests/support/WidgetTest.h"

using namespace vorla;
using testsupport::OnTreeItem;
using testsupport::Retype;
using testsupport::SendMouse;
using testsupport::WhenModal;
using testsupport::ClickMenuRow;

namespace {

// Presses and releases the left button at (5, 5), which lies inside the 20 by 20 geometry each
// test gives the swatch. Any modal dialog the click opens runs nested inside this call and has to
// be closed before the call returns.
void ClickSwatch(CColorSwatch& swatch) {
    QTest::mouseClick(&swatch, Qt::LeftButton, {}, QPoint(5, 5));
}

} // namespace

class ColorPickerTest : public QObject {
    Q_OBJECT
private slots:
    // A read-only swatch must keep its colour and emit nothing, whichever kind of chooser a click
    // would otherwise open.
    void readOnlySwatchIgnoresClicks() {
        TestSkin skin;
        AddDialogPictures(skin);
        QWidget page;
        SignalLog told;
        CColorSwatch swatch(&page);
        told.Watch(&swatch);
        swatch.setGeometry(10, 10, 20, 20);
        swatch.SetColor(Qt::red);
        swatch.SetIndex(2);
        // Read-only is set before any click, so both clicks below meet a read-only swatch.
        swatch.SetReadOnly(1);
        // Both free-choice values are tried. With 0 the tests below get the skinned picker, and
        // with the value left unset they get the system colour dialog.
        for (int free : {0, 1}) {
            swatch.SetFreeChoice(free);
            ClickSwatch(swatch); // no dialog may open: a modal one would hang here
        }
        QCOMPARE(swatch.Color(), QColor(Qt::red));
        // The log is empty, so neither a colourChanged nor any other watched signal was emitted.
        QCOMPARE(told.Count(), size_t(0));
    }

    // The swatch starts blue, which is palette entry 1, yet the picker opens with entry 0 (red)
    // selected. So OK without any click yields red.
    void pickerOpensWithRedAndOkKeepsIt() {
        TestSkin skin;
        AddDialogPictures(skin);
        QWidget page;
        SignalLog told;
        CColorSwatch swatch(&page);
        told.Watch(&swatch);
        swatch.setGeometry(10, 10, 20, 20);
        swatch.SetColor(Qt::blue);
        swatch.SetIndex(3);
        swatch.SetFreeChoice(0);
        bool seen = false;
        WhenModal<CPickClrDlg>(
            [](CPickClrDlg* d) {
                QVERIFY(d->PaletteButton(0)->Selected());
                for (int i = 1; i < 7; ++i) QVERIFY(!d->PaletteButton(i)->Selected());
                d->OkButton()->click();
            },
            &seen);
        ClickSwatch(swatch);
        QVERIFY(seen);
        QCOMPARE(swatch.Color(), QColor(255, 0, 0));
        // The signal carries the index from SetIndex(3) and the colour packed as 0xRRGGBB, so red
        // gives 0xFF0000.
        QCOMPARE(told.All(), (std::vector<Signalled>{{"colorChanged", {3, 0xFF0000}}}));
    }

    void choosingYellowThenCancelChangesNothing() {
        TestSkin skin;
        AddDialogPictures(skin);
        QWidget page;
        SignalLog told;
        CColorSwatch swatch(&page);
        told.Watch(&swatch);
        swatch.setGeometry(10, 10, 20, 20);
        swatch.SetColor(Qt::blue);
        swatch.SetFreeChoice(0);
        WhenModal<CPickClrDlg>([](CPickClrDlg* d) {
            // (14, 14) is the centre of a palette button, which is 28 by 28 per the geometry
            // checked in pickerSelectionFollowsEveryClick.
            QTest::mouseClick(d->PaletteButton(5), Qt::LeftButton, {}, QPoint(14, 14));
            QVERIFY(d->PaletteButton(5)->Selected());
            // The close button leaves the picker without a result, even though yellow is selected
            // at this point.
            d->CloseButton()->click();
        });
        ClickSwatch(swatch);
        QCOMPARE(swatch.Color(), QColor(Qt::blue));
        QCOMPARE(told.Count(), size_t(0));

        // A second run of the picker on the same swatch, this time confirmed with OK.
        WhenModal<CPickClrDlg>([](CPickClrDlg* d) {
            QTest::mouseClick(d->PaletteButton(5), Qt::LeftButton, {}, QPoint(14, 14));
            d->OkButton()->click();
        });
        ClickSwatch(swatch);
        QCOMPARE(swatch.Color(), QColor(255, 255, 0));
        // This test never calls SetIndex, so the signal carries the swatch's own index, -1. Yellow
        // packs as 0xFFFF00.
        QCOMPARE(told.All(), (std::vector<Signalled>{{"colorChanged", {-1, 0xFFFF00}}}));
    }

    void pickerByKeyboardAndNamed() {
        TestSkin skin;
        testsupport::BundledTexts texts;
        AddDialogPictures(skin);
        CPickClrDlg picker(nullptr);
        picker.show();
        picker.activateWindow();
        // The picker must be the active window before keys are sent, or the key clicks would not
        // reach the focused palette button.
        QVERIFY(QTest::qWaitForWindowActive(&picker));
        std::vector<QWidget*> round;
        // CheckKeyboardRound fills `round` with the widgets the Tab order visits.
        testsupport::CheckKeyboardRound(&picker, round);
        QVERIFY(round.size() >= 8); // seven colours and OK at least
        // Space chooses a colour, as a click does; Escape then leaves without it.
        picker.PaletteButton(5)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(picker.PaletteButton(5), Qt::Key_Space);
        QVERIFY(picker.PaletteButton(5)->Selected());
        QTest::keyClick(picker.PaletteButton(5), Qt::Key_Escape);
        QVERIFY(!picker.isVisible());
        // Escape rejects the picker even after Space has selected a colour.
        QCOMPARE(picker.result(), int(QDialog::Rejected));
    }

    void pickerSelectionFollowsEveryClick() {
        TestSkin skin;
        AddDialogPictures(skin);
        CPickClrDlg picker(nullptr);
        // Ready is true before show(), so the pictures are loaded in the constructor.
        QVERIFY(picker.Ready());
        const QColor palette[7] = {Qt::red, Qt::blue, Qt::green, Qt::cyan, Qt::magenta, Qt::yellow, Qt::white};
        for (int i = 0; i < 7; ++i) {
            CPaletteButton* b = picker.PaletteButton(i);
            QCOMPARE(b->Color(), palette[i]);
            // The buttons are 48 pixels apart. For example, i = 6 gives x = 100 + 288 = 388, and
            // every button is 28 pixels square at y 90.
            QCOMPARE(b->geometry(), QRect(100 + 48 * i, 90, 28, 28));
        }
        picker.show();
        QTest::mouseClick(picker.PaletteButton(2), Qt::LeftButton, {}, QPoint(5, 5));
        // A second click on the selected button keeps it selected.
        QTest::mouseClick(picker.PaletteButton(2), Qt::LeftButton, {}, QPoint(5, 5)); // no deselect
        // A double click selects and opens nothing (the picker's buttons have no dialog).
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                               QEvent::MouseButtonRelease})
            SendMouse(picker.PaletteButton(4), t, QPoint(5, 5));
        // Exactly one button is selected, the one double-clicked last.
        for (int i = 0; i < 7; ++i) QCOMPARE(picker.PaletteButton(i)->Selected(), i == 4);
        // The double click opened no further modal dialog.
        QVERIFY(QApplication::activeModalWidget() == nullptr || QApplication::activeModalWidget() == &picker);
        picker.OkButton()->click();
        // Entry 4 of the palette is magenta, and OK returns it.
        QCOMPARE(picker.Result(), QColor(Qt::magenta));
    }

    void missingPickerBackgroundCancels() {
        TestSkin skin;
        AddDialogPictures(skin);
        // msg_nr.png is the background every skinned dialog here loads. Without it the picker
        // cannot get ready.
        QFile::remove(QString::fromStdString(skin.Path("msg_nr.png")));
        QWidget page;
        SignalLog told;
        CColorSwatch swatch(&page);
        told.Watch(&swatch);
        swatch.setGeometry(0, 0, 20, 20);
        swatch.SetColor(Qt::green);
        swatch.SetFreeChoice(0);
        // No WhenModal handler is installed, because nothing here waits for input.
        ClickSwatch(swatch); // the picker ends at once
        QCOMPARE(swatch.Color(), QColor(Qt::green));
        // A picker that ends for lack of its picture counts as cancelled, so nothing changes and
        // no signal is emitted.
        QCOMPARE(told.Count(), size_t(0));
    }

    // Without SetFreeChoice, and without the dialog pictures, a click opens the system
    // QColorDialog.
    void freeChoiceUsesTheSystemColourDialog() {
        TestSkin skin;
        QWidget page;
        SignalLog told;
        CColorSwatch swatch(&page);
        told.Watch(&swatch);
        swatch.setGeometry(0, 0, 20, 20);
        swatch.SetColor(QColor(10, 20, 30));
        swatch.SetIndex(0);
        QColor startedWith;
        // A zero-delay timer fires inside the modal loop that ClickSwatch enters, so it finds the
        // colour dialog already open.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            startedWith = d->currentColor();
            d->setCurrentColor(QColor(1, 2, 3));
            d->accept();
        });
        ClickSwatch(swatch);
        QCOMPARE(startedWith, QColor(10, 20, 30));
        QCOMPARE(swatch.Color(), QColor(1, 2, 3));
        // The signal carries the index 0 set above and the colour (1, 2, 3) packed as 0x010203.
        QCOMPARE(told.All(), (std::vector<Signalled>{{"colorChanged", {0, 0x010203}}}));

        QTimer::singleShot(0, [] { qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject(); });
        ClickSwatch(swatch);
        QCOMPARE(swatch.Color(), QColor(1, 2, 3));
        // The count is still one, from the accepted dialog; rejecting adds no signal.
        QCOMPARE(told.Count(), size_t(1));
    }

    void paletteButtonPaintsAndSignals() {
        QWidget parent;
        SignalLog told;
        CPaletteButton b(&parent);
        told.Watch(&b);
        b.setGeometry(0, 0, 28, 28);
        b.SetColor(QColor(0, 0, 255));
        b.SetIndex(6);
        QImage shot = b.grab().toImage();
        // The corner pixel holds the 18-grey edge, and by (3, 3) the button's own colour fills.
        QCOMPARE(QColor(shot.pixel(1, 1)), QColor(18, 18, 18));
        QCOMPARE(QColor(shot.pixel(3, 3)), QColor(0, 0, 255));
        b.SetSelected(true);
        shot = b.grab().toImage();
        // When selected, column 0 turns 150 grey while column 1 keeps the dark edge.
        QCOMPARE(QColor(shot.pixel(0, 10)), QColor(150, 150, 150));
        QCOMPARE(QColor(shot.pixel(1, 10)), QColor(18, 18, 18));

        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 5));
        b.SetSelected(false);
        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 5));
        // Whether it was selected when pressed.
        QCOMPARE(told.All(), (std::vector<Signalled>{{"picked", {6, 1}}, {"picked", {6, 0}}}));
    }
};

// QTEST_MAIN builds the QApplication that widgets need and runs every private slot in order.
QTEST_MAIN(ColorPickerTest)
#include "color_picker_test.moc"
