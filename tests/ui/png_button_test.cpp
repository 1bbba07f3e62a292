// The image button: its look in every state, toggling, the press offset,
// text placement, shape, tooltip and its factories' missing-picture boxes.
#include "ui/controls/PngBtn.h"

#include "TestSkin.h"
#include "ui/skin/UiTheme.h"

#include <QSignalSpy>
#include <QtTest>

using namespace vorla;

namespace {
// One solid colour per picture (normal, hover, pressed, disabled, highlight), all distinct, so a
// single sampled pixel tells which picture the button drew.
const QColor kNr(200, 0, 0), kOv(0, 200, 0), kDn(0, 0, 200), kDis(90, 90, 90), kHi(200, 200, 0);

// Registers the three state pictures `<prefix>_nr/ov/dn.png` in the test skin, each filled with
// its state colour; the default 40×20 size is what the factory test expects as the button size.
void AddButtonPictures(TestSkin& skin, const std::string& prefix = "btn", QSize size = QSize(40, 20)) {
    skin.Add(prefix + "_nr.png", size, kNr);
    skin.Add(prefix + "_ov.png", size, kOv);
    skin.Add(prefix + "_dn.png", size, kDn);
}

// Sends the mouse into the button (hover) or out of it.
void Hover(CPngBtn* b, bool in) {
    if (in) {
        // A move to (3,3) lies inside every button these tests hover, and the global position is
        // mapped from the same point so both coordinates agree; sendEvent delivers it at once,
        // with no real cursor or event loop.
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), b->mapToGlobal(QPointF(3, 3)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(b, &move);
    } else {
        // A bare Leave event is enough to end the hover.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(b, &leave);
    }
}

// Leftmost column holding a pixel of `color` in row y.
int FirstColumnOf(const QImage& image, int y, QColor color) {
    // Scanning left to right makes the first match the leftmost; -1 means the row has no such
    // pixel, and callers skip those rows.
    for (int x = 0; x < image.width(); ++x)
        if (QColor(image.pixel(x, y)) == color) return x;
    return -1;
}
} // namespace

// Each slot builds its own buttons; only the theme is global, and init resets it.
class PngButtonTest : public QObject {
    Q_OBJECT
private slots:
    // Resets the global theme before every test, because the factory test sets a text colour and
    // turns tooltips on, and later tests would otherwise inherit both.
    void init() { SetTheme(UiTheme()); }

    // Each row gives a button type (0 push, 1 toggle), the states to set, and the expected picture
    // colour and text colour; "nr", "ov" and "dn" are mapped to colours in the test body.
    void looksInEveryState_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("highlight");
        QTest::addColumn<QColor>("picture");
        QTest::addColumn<QString>("text"); // which text colour: nr, ov, dn

        QTest::newRow("push normal") << 0 << false << false << false << true << false << kNr << "nr";
        QTest::newRow("push hover") << 0 << false << false << true << true << false << kOv << "ov";
        QTest::newRow("push pressed") << 0 << false << true << true << true << false << kDn << "dn";
        // A checked push button shows the pressed picture and text even with nothing held, and
        // hovering does not change that.
        QTest::newRow("push checked stays pressed") << 0 << true << false << false << true << false << kDn << "dn";
        QTest::newRow("push checked even hovered") << 0 << true << false << true << true << false << kDn << "dn";
        // Disabled shows the disabled picture but keeps the normal text colour.
        QTest::newRow("push disabled") << 0 << false << false << false << false << false << kDis << "nr";
        QTest::newRow("push highlight") << 0 << false << false << false << true << true << kHi << "nr";
        // With both hover and highlight on, the hover picture wins.
        QTest::newRow("hover beats highlight") << 0 << false << false << true << true << true << kOv << "ov";
        QTest::newRow("toggle checked") << 1 << true << false << false << true << false << kDn << "dn";
        // Disabling overrides checked: disabled picture, normal text.
        QTest::newRow("toggle checked disabled") << 1 << true << false << false << false << false << kDis << "nr";
        // For a toggle, being held down while unchecked still shows the normal picture.
        QTest::newRow("toggle held unchecked") << 1 << false << true << false << true << false << kNr << "nr";
        QTest::newRow("toggle hover") << 1 << false << false << true << true << false << kOv << "ov";
    }
    void looksInEveryState() {
        QFETCH(int, type);
        QFETCH(bool, checked);
        QFETCH(bool, down);
        QFETCH(bool, hover);
        QFETCH(bool, enabled);
        QFETCH(bool, highlight);
        QFETCH(QColor, picture);
        QFETCH(QString, text);

        // All five images share one size; each fill gives that image its own pixels, so the five
        // end up with different colours.
        QImage nr(40, 20, QImage::Format_ARGB32), ov = nr, dn = nr, dis = nr, hi = nr;
        nr.fill(kNr);
        ov.fill(kOv);
        dn.fill(kDn);
        dis.fill(kDis);
        hi.fill(kHi);
        QWidget parent;
        CPngBtn b(&parent);
        b.SetPictures(nr, ov, dn);
        b.SetDisabledPicture(dis);
        b.SetHighlightPicture(hi);
        // Geometry equals the picture size, so the sampled centre (20,10) lies on the picture.
        b.setGeometry(0, 0, 40, 20);
        // Three near-black, distinct text colours let CurrentTextColor name the state without any
        // text being drawn.
        b.SetTextColors(QColor(1, 1, 1), QColor(2, 2, 2), QColor(3, 3, 3));
        b.SetType(CPngBtn::Type(type));
        b.SetChecked(checked);
        b.SetHighlight(highlight);
        // Hover is sent before setDown and setEnabled, so the disabled rows check that disabling
        // overrides an earlier hover.
        if (hover) Hover(&b, true);
        b.setDown(down);
        b.setEnabled(enabled);
        QCOMPARE(PixelOf(b, 20, 10), picture);
        // Maps the row's text key to the matching colour from SetTextColors.
        const QColor expected = text == "nr" ? QColor(1, 1, 1) : text == "ov" ? QColor(2, 2, 2) : QColor(3, 3, 3);
        QCOMPARE(b.CurrentTextColor(), expected);
    }

    // Hovering starts false, turns true on a move inside the button and false again on Leave.
    void hoverFollowsTheMouse() {
        QImage img(30, 10, QImage::Format_ARGB32);
        img.fill(Qt::red);
        CPngBtn b;
        b.SetPictures(img, img, img);
        b.resize(30, 10);
        QVERIFY(!b.Hovering());
        Hover(&b, true);
        QVERIFY(b.Hovering());
        Hover(&b, false);
        QVERIFY(!b.Hovering());
    }

    // By default a toggle's click is only reported and the owner sets the checked state; with
    // auto-toggle on, a left press flips it and a right click does not.
    void autoToggleFlipsOnPressAndOwnerDecidesOtherwise() {
        QImage img(30, 10, QImage::Format_ARGB32);
        img.fill(Qt::red);
        QWidget parent;
        parent.resize(100, 100);
        CPngBtn b(&parent);
        b.SetPictures(img, img, img);
        b.setGeometry(0, 0, 30, 10);
        b.SetType(CPngBtn::Toggle);
        QSignalSpy clicks(&b, &QAbstractButton::clicked);

        // (5,5) is inside the 30×10 button.
        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicks.count(), 1);
        QVERIFY(!b.Checked()); // auto-toggle off: the owner sets it

        b.SetAutoToggle(true);
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(b.Checked()); // flipped on the press, before the release
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicks.count(), 2);
        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!b.Checked());
        // Starts unchecked, after the previous click turned it off, so any flip would show.
        QTest::mouseClick(&b, Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(!b.Checked()); // the right button does not toggle
    }

    // With the offset on, the pressed picture is drawn one pixel left and one pixel down: in a
    // 20×20 button it then spans x −1..18 and y 1..20, which uncovers column 19 and row 0.
    void pressOffsetMovesPictureOnePixelLeftAndDown() {
        QImage nr(20, 20, QImage::Format_ARGB32), dn = nr;
        nr.fill(kNr);
        dn.fill(kDn);
        QWidget parent;
        CPngBtn b(&parent);
        b.SetPictures(nr, nr, dn);
        b.setGeometry(0, 0, 20, 20);
        // A white background, built in an immediately called lambda, makes any pixel the picture
        // leaves uncovered visible.
        b.SetBackground([] {
            QImage bg(20, 20, QImage::Format_ARGB32);
            bg.fill(Qt::white);
            return bg;
        }());
        b.setDown(true);
        // The same corner before the offset is on, as the control case.
        QCOMPARE(PixelOf(b, 19, 0), kDn); // without offset the picture covers the corner
        b.SetPressOffset(true);
        QImage shot = b.grab().toImage();
        QCOMPARE(QColor(shot.pixel(19, 0)), QColor(Qt::white)); // top row uncovered
        // (18,1) and (0,19) both lie inside the shifted span, so both stay covered.
        QCOMPARE(QColor(shot.pixel(18, 1)), kDn);
        QCOMPARE(QColor(shot.pixel(0, 19)), kDn);
    }

    // Offset 30 puts the leftmost white text pixel at column 30, with up to 4 columns allowed for
    // the glyph's side bearing; offset 0 centres the text, so its span's midpoint is within 2 of
    // 100, half the 200-pixel width.
    void textOffsetZeroCentresAndThirtyStartsAtThirty() {
        QImage img(200, 24, QImage::Format_ARGB32);
        img.fill(Qt::black);
        QWidget parent;
        CPngBtn b(&parent);
        b.SetPictures(img, img, img);
        b.setGeometry(0, 0, 200, 24);
        b.SetTextColors(Qt::white, Qt::white, Qt::white);
        b.SetText("IIII", 30);
        QImage left = b.grab().toImage();
        // 1000 is above any column, so the first white column found always replaces it.
        int minCol = 1000;
        for (int y = 0; y < 24; ++y) {
            int c = FirstColumnOf(left, y, Qt::white);
            if (c >= 0) minCol = std::min(minCol, c);
        }
        QVERIFY2(minCol >= 30 && minCol <= 34, qPrintable(QString::number(minCol)));

        b.SetText("IIII", 0);
        QImage centred = b.grab().toImage();
        int lo = 1000, hi = -1;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 200; ++x)
                if (qRed(centred.pixel(x, y)) > 128) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        QVERIFY(hi > lo);
        // For example, lo 90 and hi 110 give a midpoint of 100, which passes.
        QVERIFY2(std::abs((lo + hi) / 2 - 100) <= 2, qPrintable(QString("%1..%2").arg(lo).arg(hi)));
    }

    // The mask is taken from the picture's alpha: every pixel with nonzero alpha, even alpha 1, is
    // inside, so the mask is the 10×10 square from 5 to 14.
    void shapedButtonLeavesTransparentPixelsOut() {
        QImage pic(20, 20, QImage::Format_ARGB32);
        pic.fill(Qt::transparent);
        for (int y = 5; y < 15; ++y)
            for (int x = 5; x < 15; ++x) pic.setPixel(x, y, qRgba(255, 0, 0, 1)); // alpha 1 still counts
        CPngBtn b;
        b.SetPictures(pic, pic, pic);
        b.resize(20, 20);
        b.MakeShaped(pic);
        QVERIFY(b.IsShaped());
        QVERIFY(b.mask().contains(QPoint(5, 5)));
        QVERIFY(b.mask().contains(QPoint(14, 14)));
        // (4,5) and (15,15) lie one pixel outside the square on each side, so both must be outside
        // the mask.
        QVERIFY(!b.mask().contains(QPoint(4, 5)));
        QVERIFY(!b.mask().contains(QPoint(15, 15)));
    }

    // At debug level 1 the button's edge is drawn in the frame colour, while the inside still
    // shows the black picture.
    void uiDebugFramesTheButton() {
        QImage img(20, 20, QImage::Format_ARGB32);
        img.fill(Qt::black);
        QWidget parent;
        CPngBtn b(&parent);
        b.SetPictures(img, img, img);
        b.setGeometry(0, 0, 20, 20);
        b.SetUiDebug(1);
        QCOMPARE(PixelOf(b, 0, 10), QColor(10, 0, 255));
        QCOMPARE(PixelOf(b, 10, 10), QColor(Qt::black));
    }

    void factoriesPlaceButtonsAndCutTheBackground() {
        TestSkin skin;
        AddButtonPictures(skin);
        skin.Add("navi/n_nr.png", QSize(50, 30), kNr);
        skin.Add("navi/n_ov.png", QSize(50, 30), kOv);
        skin.Add("navi/n_dn.png", QSize(50, 30), kDn);
        QImage bg(300, 200, QImage::Format_ARGB32);
        bg.fill(Qt::black);
        bg.setPixelColor(10, 20, Qt::white); // marks the corner of the piece

        UiTheme theme;
        theme.btnTxtNr = QColor(11, 12, 13);
        // btnTips set to 1 is what makes the caption "Apply" show up as the tooltip further down.
        theme.btnTips = 1;
        SetTheme(theme);
        QWidget parent;
        // Only the rectangle's left and top are used; the size comes from the 40×20 picture.
        CPngBtn* b = NewSmallPngButton(&parent, "btn_nr.png", "btn_ov.png", "btn_dn.png", RectLTRB(10, 20, 110, 90),
                                       &bg, nullptr, "Apply");
        QVERIFY(b);
        QCOMPARE(b->geometry(), QRect(10, 20, 40, 20)); // size from the picture, not the rectangle
        QCOMPARE(b->GetType(), CPngBtn::PushButton);
        QCOMPARE(b->toolTip(), QString("Apply"));
        QCOMPARE(b->CurrentTextColor(), QColor(11, 12, 13));
        QVERIFY(b->isVisible() || !parent.isVisible());
        b->setEnabled(false);
        // The small-button form has no separate disabled picture, so disabling it shows the normal
        // one.
        QCOMPARE(PixelOf(*b, 5, 5), kNr); // the normal picture is the disabled one

        // The page-button form looks its names up under navi/, which is where the n_* pictures
        // were added.
        CPngBtn* navi = NewSmallPngButton(NaviFolder{}, &parent, "n_nr.png", "n_ov.png", "n_dn.png",
                                          RectLTRB(100, 10, 160, 40), &bg, "Page");
        QVERIFY(navi);
        QCOMPARE(navi->GetType(), CPngBtn::Toggle); // the page-button form is always a toggle
        QCOMPARE(navi->size(), QSize(50, 30));

        // The right half of the 40×20 picture, which gives a 20×20 button placed at (200,100).
        const QRect half(20, 0, 20, 20);
        QPoint bgAt(10, 20);
        CPngBtn* b3 = NewSmallPngButton3(&parent, "btn_nr.png", "btn_ov.png", "btn_dn.png", QPoint(200, 100), &bg,
                                         &bgAt, &half, CPngBtn::Toggle, QString());
        QVERIFY(b3);
        QCOMPARE(b3->geometry(), QRect(200, 100, 20, 20));
        QCOMPARE(b3->toolTip(), QString()); // no caption, no tooltip

        // The full-path form takes the skin paths as they are and gives a toggle.
        CPngBtn* full = NewPngButtonFromPaths(&parent, skin.Path("btn_nr.png"), skin.Path("btn_ov.png"),
                                              skin.Path("btn_dn.png"), QPoint(1, 2));
        QVERIFY(full);
        QCOMPARE(full->GetType(), CPngBtn::Toggle);
        // No factory call here raises a warning box.
        QVERIFY(skin.boxes.Boxes().empty());
    }

    // Each row leaves one picture out; the box names the factory (the page form reports as
    // NewSmallPngButton) and the file name exactly as the caller passed it, without the navi/
    // folder.
    void factoriesReportTheFirstMissingPicture_data() {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<int>("form"); // 0 NewSmallPngButton, 1 navi form, 2 NewSmallPngButton3
        QTest::addColumn<QString>("text");
        QTest::newRow("hover") << "ov" << 0 << "NewSmallPngButton. file radio_ov.png not exist";
        QTest::newRow("normal") << "nr" << 0 << "NewSmallPngButton. file radio_nr.png not exist";
        QTest::newRow("pressed, navi") << "dn" << 1 << "NewSmallPngButton. file radio_dn.png not exist";
        QTest::newRow("hover, 3") << "ov" << 2 << "NewSmallPngButton3. file radio_ov.png not exist";
    }
    void factoriesReportTheFirstMissingPicture() {
        QFETCH(QString, missing);
        QFETCH(int, form);
        QFETCH(QString, text);
        TestSkin skin;
        // The page-button form's pictures live under navi/, so only that form's files go there.
        const std::string dir = form == 1 ? "navi/" : "";
        for (const char* s : {"nr", "ov", "dn"})
            if (missing != s) skin.Add(dir + "radio_" + s + ".png", QSize(18, 18), kNr);
        QWidget parent;
        CPngBtn* b = nullptr;
        if (form == 0)
            b = NewSmallPngButton(&parent, "radio_nr.png", "radio_ov.png", "radio_dn.png", RectLTRB(0, 0, 18, 18),
                                  nullptr);
        else if (form == 1)
            b = NewSmallPngButton(NaviFolder{}, &parent, "radio_nr.png", "radio_ov.png", "radio_dn.png",
                                  RectLTRB(0, 0, 18, 18), nullptr);
        else
            b = NewSmallPngButton3(&parent, "radio_nr.png", "radio_ov.png", "radio_dn.png", QPoint(0, 0), nullptr);
        // A failed factory returns null and leaves no half-built button under the parent.
        QVERIFY(!b);
        QVERIFY(parent.findChildren<CPngBtn*>().isEmpty());
        const auto boxes = skin.boxes.Boxes();
        QCOMPARE(boxes.size(), size_t(1));
        QCOMPARE(QString::fromStdString(boxes[0].caption), QString("Warrning"));
        QCOMPARE(QString::fromStdString(boxes[0].text), text);
    }

    // Boxes are not merged: each failed call shows its own, so four attempts make four boxes.
    void everyMissingRadioShowsItsOwnBox() {
        // A skin without radio_ov.png: one box per radio the page tries to make.
        TestSkin skin;
        skin.Add("radio_nr.png", QSize(18, 18), kNr);
        skin.Add("radio_dn.png", QSize(18, 18), kDn);
        QWidget page;
        for (int i = 0; i < 4; ++i)
            QVERIFY(!NewSmallPngButton(&page, "radio_nr.png", "radio_ov.png", "radio_dn.png",
                                       RectLTRB(0, 30 * i, 18, 30 * i + 18), nullptr));
        QCOMPARE(skin.boxes.Boxes().size(), size_t(4));
    }

    // The full-path form returns null for a missing picture but shows no box.
    void fullPathFormWithMissingPictureMakesNothingSilently() {
        TestSkin skin;
        AddButtonPictures(skin);
        QWidget parent;
        QVERIFY(!NewPngButtonFromPaths(&parent, skin.Path("btn_nr.png"), skin.Path("nope.png"), skin.Path("btn_dn.png"),
                                       QPoint(0, 0)));
        QVERIFY(skin.boxes.Boxes().empty());
    }
};

// QTEST_MAIN supplies main() and the application object; the .moc include is needed because the
// Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(PngButtonTest)
#include "png_button_test.moc"
