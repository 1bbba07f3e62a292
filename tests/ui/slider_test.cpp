// The skinned sliders: step arithmetic and its ties, value tables, the scale
// mismatch box, the messages each bar posts, dragging and track clicks.
#include "ui/controls/PngHSliderEx.h"
#include "ui/controls/PngSlider.h"

#include "SignalLog.h"
#include "TestSkin.h"

#include <QtTest>

using namespace vorla;

namespace {
// Mouse events on a thumb given in its bar's coordinates (the thumb moves
// while it is dragged, as the real cursor's local position does).
void OnThumb(SliderThumbBase* thumb, QEvent::Type type, QPoint onBar) {
    // Passes a point on the thumb's parent bar, so a scripted drag names bar positions such as 166
    // or -400 directly and never has to subtract the thumb's current x.
    testsupport::SendMouseOnParent(thumb, type, onBar);
}
} // namespace

// Each slot sets up its pictures in its own TestSkin and its bars under its own page widget. The
// last live value of CPngHSliderEx is kept for all thumbs together, so slots that depend on it
// clear it first with ResetLastMove.
class SliderTest : public QObject {
    Q_OBJECT
private slots:
    void evenScalePositions_data() {
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("thumb");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QList<int>>("positions");
        // The first tick sits half a thumb in, at 10, and the last half a thumb from the end, at
        // 334. The 324 pixels between them split into 7 gaps of 46, and the 2 pixels left over go
        // to the first gaps. That gives 47, 47, then 46s.
        QTest::newRow("dpi, 8 values") << 344 << 20 << 8 << QList<int>{10, 57, 104, 150, 196, 242, 288, 334};
        QTest::newRow("dpi, 11 values") << 344 << 20 << 11
                                        << QList<int>{10, 43, 76, 109, 142, 174, 206, 238, 270, 302, 334};
        // The same rule on the step bar: 14 to 255 is 241 pixels, which is three gaps of 80 with
        // the one spare pixel on the first gap. That gives 14, 95, 175, 255. A single step is just
        // the first tick.
        QTest::newRow("step page, 4") << 269 << 28 << 4 << QList<int>{14, 95, 175, 255};
        QTest::newRow("one step") << 269 << 28 << 1 << QList<int>{14};
    }
    void evenScalePositions() {
        QFETCH(int, bar);
        QFETCH(int, thumb);
        QFETCH(int, steps);
        QFETCH(QList<int>, positions);
        const std::vector<int> got = EvenScalePositions(bar, thumb, steps);
        QCOMPARE(QList<int>(got.begin(), got.end()), positions);
    }

    void stepFromPixel_data() {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("step");
        // With no position table the steps are spread evenly. 269 pixels over 7 gaps is 38 per
        // step after integer division, so step 1 is at 0 and step 8 at 266. A pixel at or past the
        // end still gives 8.
        QTest::newRow("1..8 at 0") << 1 << 8 << QList<int>{} << 269 << 0 << 1;
        QTest::newRow("1..8 at 269") << 1 << 8 << QList<int>{} << 269 << 269 << 8;
        QTest::newRow("1..8 at 19 stays") << 1 << 8 << QList<int>{} << 269 << 19 << 1;  // P 38: 19 from both
        QTest::newRow("1..8 at 20 moves on") << 1 << 8 << QList<int>{} << 269 << 20 << 2;
        // Here there are 10 pixels per step. x 15 is equally far from step 1 (10) and step 2 (20),
        // and the lower step is kept; 16 moves on. Pixels off either end clamp to the minimum or
        // the maximum.
        QTest::newRow("0..10 tie stays") << 0 << 10 << QList<int>{} << 100 << 15 << 1;
        QTest::newRow("0..10 past tie") << 0 << 10 << QList<int>{} << 100 << 16 << 2;
        QTest::newRow("left of the bar") << 0 << 10 << QList<int>{} << 100 << -40 << 0;
        QTest::newRow("right of the bar") << 0 << 10 << QList<int>{} << 100 << 500 << 10;
        // With a position table the tie goes the other way: x 15, between ticks 10 and 20, picks
        // step 2. x 14 is nearer tick 10 and picks step 1.
        QTest::newRow("scale tie, later wins") << 1 << 3 << QList<int>{10, 20, 30} << 40 << 15 << 2;
        QTest::newRow("scale nearest") << 1 << 3 << QList<int>{10, 20, 30} << 40 << 14 << 1;
        QTest::newRow("scale past the end") << 1 << 3 << QList<int>{10, 20, 30} << 40 << 99 << 3;
        // A range of a single value returns that value wherever the pixel lies.
        QTest::newRow("empty range") << 5 << 5 << QList<int>{} << 100 << 60 << 5;
    }
    void stepFromPixel() {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(QList<int>, positions);
        QFETCH(int, length);
        QFETCH(int, x);
        QFETCH(int, step);
        SliderScale s;
        s.minimum = minimum;
        s.maximum = maximum;
        s.positions.assign(positions.begin(), positions.end());
        QCOMPARE(StepFromPixel(s, x, length), step);
    }

    // Steps and table entries are both counted from the minimum, so step 1 is the table's first
    // entry. With values 100, 200, 400, value 400 is step 3 and step 2 reads 200. A value not in
    // the table gives -1; a step with no entry, or one outside the range, gives 0.
    void pixelOfStepAndValues() {
        SliderScale s;
        s.minimum = 1;
        s.maximum = 8;
        QCOMPARE(PixelOfStep(s, 1, 269), 0);
        // Seven steps of 38 pixels from step 1 put step 8 at 266, three pixels short of the bar
        // length 269.
        QCOMPARE(PixelOfStep(s, 8, 269), 38 * 7);
        s.values = {100, 200, 400};
        QCOMPARE(StepOfValue(s, 400), 3);
        QCOMPARE(StepOfValue(s, 300), -1);
        QCOMPARE(ValueOfStep(s, 2), 200);
        QCOMPARE(ValueOfStep(s, 5), 0); // inside the range, beyond the table
        QCOMPARE(ValueOfStep(s, 0), 0); // outside the range
    }

    void scalePositionsMismatchShowsTheBoxAndKeepsThem() {
        TestSkin skin;
        AddStepSkin(skin);
        QWidget page;
        CPngSliderBar* bar = NewSmallPngSliderBar(&page, QPoint(10, 10), 10, 129, nullptr);
        QVERIFY(bar);
        std::vector<int> eleven = EvenScalePositions(269, 28, 11);
        // The bar was made with 10 steps, so 11 tick positions record one Warning box with this
        // exact text, yet all 11 positions are stored anyway.
        bar->Thumb()->SetScalePositions(eleven.data(), 11);
        auto boxes = skin.boxes.Boxes();
        QCOMPARE(boxes.size(), size_t(1));
        QCOMPARE(QString::fromStdString(boxes[0].text), QString("CPngSlider::SetScalePos  dwScale and Range unmatch!"));
        QCOMPARE(QString::fromStdString(boxes[0].caption), QString("Warning"));
        QCOMPARE(bar->Thumb()->Scale().positions.size(), size_t(11));

        // Ten positions match the ten steps, so the box count stays at one.
        std::vector<int> ten = EvenScalePositions(269, 28, 10);
        bar->Thumb()->SetScalePositions(ten.data(), 10);
        QCOMPARE(skin.boxes.Boxes().size(), size_t(1)); // matching count: no box
    }

    void setPositionThroughTheValueTable() {
        TestSkin skin;
        AddStepSkin(skin);
        QWidget page;
        SignalLog told;
        CPngSliderBar* bar = NewSmallPngSliderBar(&page, QPoint(0, 0), 10, 130, nullptr);
        told.Watch(bar);
        const int values[10] = {830, 760, 690, 620, 550, 480, 410, 340, 270, 200};
        bar->Thumb()->SetValueTable(values, 10);
        // 550 is the fifth entry of the table, so the step becomes 5, while Value() reports the
        // table value 550 and not the step.
        bar->SetPosition(550, false);
        QCOMPARE(bar->Thumb()->Step(), 5);
        QCOMPARE(bar->Value(), 550);
        const int x = bar->Thumb()->x();
        bar->SetPosition(555, true); // not in the table: nothing changes, nothing is told
        QCOMPARE(bar->Value(), 550);
        QCOMPARE(bar->Thumb()->x(), x);
        QCOMPARE(told.Count(), size_t(0));
        // Setting 200 with notify on posts one valueSet carrying the table value, not its step 10.
        bar->SetPosition(200, true);
        QCOMPARE(told.All(), (std::vector<Signalled>{{"valueSet", {200}}}));

        // Without a table a value outside the range becomes the minimum.
        CPngSliderBar* plain = NewSmallPngSliderBar(&page, QPoint(0, 40), 4, 128, nullptr);
        // With 4 steps and no table, values are steps: 3 is kept, and 9, outside 1..4, falls back
        // to the minimum 1.
        plain->SetPosition(3, false);
        QCOMPARE(plain->Value(), 3);
        plain->SetPosition(9, false);
        QCOMPARE(plain->Value(), 1);
    }

    void stepBarSignalsFromClicksAndDragging() {
        TestSkin skin;
        AddStepSkin(skin);
        QWidget page;
        SignalLog told;
        CPngSliderBar* bar = NewSmallPngSliderBar(&page, QPoint(20, 20), 8, 132, nullptr);
        told.Watch(bar);
        // The bar is as wide as the 269-pixel track and as tall as the 18-pixel thumb, and a new
        // bar starts at step 1.
        QCOMPARE(bar->size(), QSize(269, 18));
        QCOMPARE(bar->Thumb()->Step(), 1);

        // A click on the track sets the step under it.
        SendMouse(bar, QEvent::MouseButtonPress, QPoint(269, 9));
        // A press and release at the track's right end, x 269, pick step 8. The value is set and
        // told exactly once, as valueSet.
        SendMouse(bar, QEvent::MouseButtonRelease, QPoint(269, 9));
        QCOMPARE(bar->Value(), 8);
        QCOMPARE(told.All(), (std::vector<Signalled>{{"valueSet", {8}}}));
        told.Clear();

        // Clicks are ignored while the bar is disabled.
        bar->SetDisabledClicks(true);
        SendMouse(bar, QEvent::MouseButtonPress, QPoint(0, 9));
        SendMouse(bar, QEvent::MouseButtonRelease, QPoint(0, 9));
        QCOMPARE(bar->Value(), 8);
        bar->SetDisabledClicks(false);

        // Dragging without live tells nothing until the release.
        CPngSlider* thumb = bar->Thumb();
        QCOMPARE(thumb->CentrePixel(), 266); // step 8: 38 pixels per step
        // The press is on the thumb's centre at 266, and the move takes the thumb 100 pixels left
        // with the cursor. Without live no signal is posted during the drag.
        OnThumb(thumb, QEvent::MouseButtonPress, QPoint(266, 9));
        OnThumb(thumb, QEvent::MouseMove, QPoint(166, 9));
        QCOMPARE(told.Count(), size_t(0));
        OnThumb(thumb, QEvent::MouseMove, QPoint(-400, 9)); // clamped to the bar
        QCOMPARE(thumb->x(), 0);
        OnThumb(thumb, QEvent::MouseButtonRelease, QPoint(-400, 9));
        QCOMPARE(bar->Value(), 1); // centre 14: nearer to 0 than to 38
        QCOMPARE(told.All(), (std::vector<Signalled>{{"valueSet", {1}}}));
        told.Clear();

        // Live dragging tells each new value once; the thumb's centre decides.
        thumb->SetLive(true);
        // The release above left the bar at step 1, whose pixel is 0. With live on, each move that
        // crosses to a new nearest step posts valueMoved once; staying within a step posts
        // nothing.
        QCOMPARE(thumb->CentrePixel(), 0); // step 1 sits at pixel 0
        OnThumb(thumb, QEvent::MouseButtonPress, QPoint(0, 9));
        OnThumb(thumb, QEvent::MouseMove, QPoint(38, 9)); // centre 38: step 2
        OnThumb(thumb, QEvent::MouseMove, QPoint(40, 9)); // still step 2
        OnThumb(thumb, QEvent::MouseMove, QPoint(76, 9)); // step 3
        QCOMPARE(told.All(), (std::vector<Signalled>{{"valueMoved", {2}}, {"valueMoved", {3}}}));
        OnThumb(thumb, QEvent::MouseButtonRelease, QPoint(76, 9));
        QCOMPARE(bar->Value(), 3);
    }

    void fillFollowsTheThumb() {
        TestSkin skin;
        AddStepSkin(skin);
        QWidget page;
        CPngSliderBar* bar = NewSmallPngSliderBar(&page, QPoint(0, 0), 8, 132, nullptr);
        bar->SetPosition(5, false);
        // Step 5 lies at 4 × 38 = 152. The fill picture reaches that pixel, so 150 shows the fill
        // colour and 154 the plain track. The thumb is hidden so it covers neither pixel; row 9 is
        // the bar's middle row.
        const int centre = bar->Thumb()->CentrePixel();
        bar->Thumb()->hide(); // look at the track alone
        QImage shot = bar->grab().toImage();
        QCOMPARE(QColor(shot.pixel(centre - 2, 9)), QColor(0, 157, 192)); // filled
        QCOMPARE(QColor(shot.pixel(centre + 2, 9)), QColor(60, 60, 60));  // plain track
    }

    void factoriesReportMissingTracks() {
        TestSkin skin;
        skin.Add("slider.png", QSize(28, 18), Qt::white);
        skin.Add("slider1.png", QSize(20, 30), Qt::white);
        skin.Add("slider2.png", QSize(20, 30), Qt::gray);
        QWidget page;
        // Only the thumb pictures exist, so both factories return null and each records a box
        // naming the track file it did not find. The texts and the caption are compared exactly as
        // the factories write them.
        QVERIFY(!NewSmallPngSliderBar(&page, QPoint(0, 0), 8, 1, nullptr));
        QVERIFY(!NewSmallPngHSliderBarEx(&page, QRect(0, 0, 344, 30), 131, nullptr, 11, 0));
        auto boxes = skin.boxes.Boxes();
        QCOMPARE(boxes.size(), size_t(2));
        QCOMPARE(QString::fromStdString(boxes[0].text), QString("NewSmallPngSliderBar Error. file bar2.png not exist"));
        QCOMPARE(QString::fromStdString(boxes[1].text),
                 QString("NewSmallPngHSliderBarEx Error. file dpi-bar.png not exist"));
        QCOMPARE(QString::fromStdString(boxes[1].caption), QString("Warrning"));

        // Without the fill picture the bar exists, without fill.
        skin.Add("bar2.png", QSize(269, 12), QColor(60, 60, 60));
        skin.Add("dpi-bar.png", QSize(344, 8), QColor(60, 60, 60));
        CPngSliderBar* bar = NewSmallPngSliderBar(&page, QPoint(0, 0), 8, 1, nullptr);
        QVERIFY(bar);
        // With the track present but no fill picture, the bar is still made, with HasFill false.
        // The box count staying at 2 shows that no new box is recorded for the missing fill.
        QVERIFY(!bar->HasFill());
        CPngHSliderBarEx* hbar = NewSmallPngHSliderBarEx(&page, QRect(0, 40, 344, 30), 131, nullptr, 11, 0);
        QVERIFY(hbar);
        QVERIFY(!hbar->HasFill());
        QCOMPARE(skin.boxes.Boxes().size(), size_t(2));

        // Without a thumb picture the bar cannot make its thumb.
        QFile::remove(QString::fromStdString(skin.Path("slider.png")));
        // With slider.png removed the track exists but the thumb cannot be built: null is returned
        // and the latest box reads "Create slider failed".
        QVERIFY(!NewSmallPngSliderBar(&page, QPoint(0, 0), 8, 1, nullptr));
        QCOMPARE(QString::fromStdString(skin.boxes.Boxes().back().text), QString("Create slider failed"));
    }

    void linkedThumbsBothTellOnRelease() {
        TestSkin skin;
        AddDpiSkin(skin);
        QWidget page;
        SignalLog told;
        CPngHSliderBarEx* bar = MakeDpiBar(page);
        told.Watch(bar);
        // Clears the shared last live value, so moves left from an earlier slot cannot suppress
        // one here.
        CPngHSliderEx::ResetLastMove();
        CPngHSliderEx* x = bar->Thumb(1);
        // In linked mode only thumb 1 is shown; thumb 2 follows it.
        QVERIFY(!bar->Thumb(2)->isVisible());
        OnThumb(x, QEvent::MouseButtonPress, QPoint(10, 15));
        OnThumb(x, QEvent::MouseMove, QPoint(150, 15));
        OnThumb(x, QEvent::MouseButtonRelease, QPoint(150, 15)); // the cursor at 150: tick 4, 1600
        // Dragging thumb 1 to 150, the fourth tick, sets both thumbs to 1600. Thumb 1 is told
        // first, then thumb 2.
        QCOMPARE(told.All(), (std::vector<Signalled>{{"thumbSet", {1, 1600}}, {"thumbSet", {2, 1600}}}));
        QCOMPARE(bar->Thumb(2)->Value(), 1600);
    }

    void independentThumbsAndTrackHalves() {
        TestSkin skin;
        AddDpiSkin(skin);
        QWidget page;
        SignalLog told;
        CPngHSliderBarEx* bar = MakeDpiBar(page);
        told.Watch(bar);
        bar->SetIndependent(true);
        // Independent mode shows thumb 2 and splits the 30-pixel-tall bar in two: clicks in the
        // lower half move thumb 2, clicks in the upper half move thumb 1.
        QVERIFY(bar->Thumb(2)->isVisibleTo(&page));

        // Lower half: thumb 2 only.
        SendMouse(bar, QEvent::MouseButtonPress, QPoint(334, 25));
        // x 334 is the last tick, so thumb 2 takes 4000.
        SendMouse(bar, QEvent::MouseButtonRelease, QPoint(334, 25));
        // Upper half: thumb 1 only.
        SendMouse(bar, QEvent::MouseButtonPress, QPoint(57, 5));
        // x 57 is the second tick, so thumb 1 takes 1000.
        SendMouse(bar, QEvent::MouseButtonRelease, QPoint(57, 5));
        QCOMPARE(told.All(), (std::vector<Signalled>{{"thumbSet", {2, 4000}}, {"thumbSet", {1, 1000}}}));
        told.Clear();

        // Released thumbs do not pull each other in X/Y mode.
        CPngHSliderEx* y = bar->Thumb(2);
        OnThumb(y, QEvent::MouseButtonPress, QPoint(334, 15));
        // Released at 288, the seventh tick, thumb 2 takes 3200 and only it is told; thumb 1 stays
        // at 1000.
        OnThumb(y, QEvent::MouseButtonRelease, QPoint(288, 15));
        QCOMPARE(told.Count(), size_t(1));
        QCOMPARE(bar->Thumb(2)->Value(), 3200);
        QCOMPARE(bar->Thumb(1)->Value(), 1000);

        // Leaving X/Y mode moves thumb 2 to thumb 1's step.
        bar->SetIndependent(false);
        // Leaving independent mode copies thumb 1's step to thumb 2 and hides it again.
        QCOMPARE(bar->Thumb(2)->Value(), 1000);
        QVERIFY(!bar->Thumb(2)->isVisibleTo(&page));
        told.Clear();

        // Linked: a track click moves both and tells for each.
        SendMouse(bar, QEvent::MouseButtonPress, QPoint(104, 25));
        // x 104 is the third tick, 1200, and in linked mode both thumbs are told.
        SendMouse(bar, QEvent::MouseButtonRelease, QPoint(104, 25));
        QCOMPARE(told.All(), (std::vector<Signalled>{{"thumbSet", {1, 1200}}, {"thumbSet", {2, 1200}}}));
    }

    void liveMovesShareOneLastValue() {
        TestSkin skin;
        AddDpiSkin(skin);
        QWidget page;
        SignalLog told;
        CPngHSliderBarEx* bar = MakeDpiBar(page);
        told.Watch(bar);
        bar->SetIndependent(true);
        // The last live value is shared by the two thumbs. After thumb 1 posts 1000, thumb 2
        // reaching 1000 again (cursor 60, nearest tick 57) posts nothing. Only thumb 2's move to
        // 1200 (cursor 100, nearest tick 104) is told.
        CPngHSliderEx::ResetLastMove();
        for (int n : {1, 2}) bar->Thumb(n)->SetLive(true);
        OnThumb(bar->Thumb(1), QEvent::MouseButtonPress, QPoint(10, 15));
        OnThumb(bar->Thumb(1), QEvent::MouseMove, QPoint(57, 15)); // the cursor at 57: 1000
        OnThumb(bar->Thumb(1), QEvent::MouseButtonRelease, QPoint(57, 15));
        OnThumb(bar->Thumb(2), QEvent::MouseButtonPress, QPoint(10, 15));
        OnThumb(bar->Thumb(2), QEvent::MouseMove, QPoint(60, 15));  // 1000 again: not sent again
        OnThumb(bar->Thumb(2), QEvent::MouseMove, QPoint(100, 15)); // 1200
        OnThumb(bar->Thumb(2), QEvent::MouseButtonRelease, QPoint(100, 15));
        std::vector<Signalled> moves;
        for (const Signalled& s : told.All())
            if (s.name == "thumbMoved") moves.push_back(s);
        QCOMPARE(moves, (std::vector<Signalled>{{"thumbMoved", {1, 1000}}, {"thumbMoved", {2, 1200}}}));
    }

private:
    // The step bar's pictures: a 269-pixel track, a fill of the same size in the colour
    // fillFollowsTheThumb looks for, and a 28 × 18 thumb.
    static void AddStepSkin(TestSkin& skin) {
        skin.Add("bar2.png", QSize(269, 12), QColor(60, 60, 60));
        skin.Add("bar2_ov.png", QSize(269, 12), QColor(0, 157, 192));
        skin.Add("slider.png", QSize(28, 18), Qt::white);
    }
    // The DPI bar's 344-pixel track and fill, plus two 20 × 30 thumbs that are told apart by
    // colour.
    static void AddDpiSkin(TestSkin& skin) {
        skin.Add("dpi-bar.png", QSize(344, 8), QColor(60, 60, 60));
        skin.Add("dpi-bar-ov.png", QSize(344, 8), QColor(0, 157, 192));
        skin.Add("slider1.png", QSize(20, 30), Qt::white);
        skin.Add("slider2.png", QSize(20, 30), Qt::gray);
    }
    // Eight DPI values on the even tick positions of a 344-pixel bar.
    static CPngHSliderBarEx* MakeDpiBar(QWidget& page) {
        CPngHSliderBarEx* bar = NewSmallPngHSliderBarEx(&page, QRect(10, 10, 344, 30), 131, nullptr, 11, 0);
        const int values[8] = {800, 1000, 1200, 1600, 2000, 2400, 3200, 4000};
        // With a 20-pixel thumb the ticks fall at 10, 57, 104, 150, 196, 242, 288, 334, one per
        // value.
        const std::vector<int> ticks = EvenScalePositions(344, 20, 8);
        // A range of 0 to 7 gives each thumb eight steps to match the eight values and ticks. Step
        // 0 is 800 and step 7 is 4000.
        bar->Thumb(1)->SetRange(0, 7);
        bar->Thumb(2)->SetRange(0, 7);
        bar->SetValues(values, 8);
        bar->SetScalePositions(ticks.data(), 8);
        // Both thumbs start at 800, the first value, which puts them at tick 10.
        bar->Thumb(1)->SetPosition(800, false);
        bar->Thumb(2)->SetPosition(800, false);
        return bar;
    }
};

QTEST_MAIN(SliderTest)
#include "slider_test.moc"
