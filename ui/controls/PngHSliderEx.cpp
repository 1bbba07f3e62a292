/*
 * Builds the two-thumb horizontal slider: a bar that owns thumbs 1 and 2, each tagged with its
 * number so the bar's signals say which one acted. A thumb turns a release into a call on the bar,
 * and the bar then emits thumbSet or thumbMoved. When the thumbs are linked, the bar also moves
 * the other thumb to the released step. Track clicks go to both linked thumbs, or in independent
 * mode to the thumb picked by which half of the bar was hit. The bar works only when both thumb
 * pictures loaded, and each bar method checks Valid first.
 */
#include "ui/controls/PngHSliderEx.h"

#include <algorithm>

#include "platform/UserDialogs.h"
#include "resources/SkinFolder.h"
#include "ui/skin/SkinImage.h"

namespace vorla {

namespace {
// Shared by every two-thumb bar and both of its thumbs, so a move that repeats the value another
// thumb just reported is dropped; -1 means nothing has been reported yet.
int g_lastMove = -1; // one last changing value for all two-thumb sliders
}

CPngHSliderEx::CPngHSliderEx(CPngHSliderBarEx* bar, const QImage& picture, int number, int ownerId)
    : SliderThumbBase(bar, picture, number, ownerId), m_hbar(bar) {}

// Lets the next drag report its first value even when it equals the last value reported.
void CPngHSliderEx::ResetLastMove() { g_lastMove = -1; }

// Repaints the bar so the fill follows thumb 1, then emits thumbSet with this thumb's number;
// unlike ReportMove it leaves g_lastMove alone.
void CPngHSliderEx::ReportSet(int value) {
    m_hbar->update();
    emit m_hbar->thumbSet(m_number, value);
}

void CPngHSliderEx::ReportMove(int value) {
    // Dragging across steps whose values are 3, 3, 4 emits 3 and then 4.
    if (value == g_lastMove) return;
    g_lastMove = value;
    emit m_hbar->thumbMoved(m_number, value);
}

// Hands the released step to the bar, which pulls the partner thumb there in linked mode.
void CPngHSliderEx::Released(int step) { m_hbar->ThumbReleased(step, m_number); }

CPngHSliderBarEx::CPngHSliderBarEx(QWidget* parent, const QRect& rect, int id, const QImage& background,
                                   const QImage& track, const QImage& fill, int trackOffset, const QImage& thumb1,
                                   const QImage& thumb2, int thumbOffset)
    : SliderBarBase(parent, rect, background, track, fill, trackOffset), m_id(id) {
    // Without both pictures the thumb pointers stay null, Valid() is false and every later bar
    // call returns early.
    if (thumb1.isNull() || thumb2.isNull()) return;
    m_thumb2 = new CPngHSliderEx(this, thumb2, 2, id);
    m_thumb1 = new CPngHSliderEx(this, thumb1, 1, id); // created last: drawn above thumb 2
    for (CPngHSliderEx* t : {m_thumb1, m_thumb2}) {
        // A negative offset centres the thumb vertically: a 20-pixel bar with a 12-pixel thumb
        // gives (20 - 12) / 2 = 4.
        t->SetCrossPosition(thumbOffset >= 0 ? thumbOffset : (rect.height() - t->height()) / 2);
    }
    // The bar starts in linked mode, so only thumb 1 shows until SetIndependent(true).
    m_thumb1->show();
    m_thumb2->hide();
}

void CPngHSliderBarEx::SetIndependent(bool on) {
    m_independent = on;
    if (!Valid()) return;
    // Leaving independent mode snaps thumb 2 to thumb 1's step without reporting, so the hidden
    // thumb holds the same step.
    if (!on) m_thumb2->SetStep(m_thumb1->Step(), false);
    m_thumb2->setVisible(on);
    update();
}

void CPngHSliderBarEx::SetValues(const int* values, int count) {
    if (!Valid()) return;
    // One step per value, from 0: the range always matches the list, so the
    // scale positions given for the list fit whatever sensor it came from.
    for (CPngHSliderEx* thumb : {m_thumb1, m_thumb2}) {
        // An empty list still gives the range 0..0 through max(count, 1).
        thumb->SetRange(0, std::max(count, 1) - 1);
        thumb->SetValueTable(values, count);
    }
}

void CPngHSliderBarEx::SetScalePositions(const int* positions, int count) {
    if (!Valid()) return;
    m_thumb1->SetScalePositions(positions, count);
    m_thumb2->SetScalePositions(positions, count);
}

void CPngHSliderBarEx::TrackClicked(const QPoint& at) {
    if (!Valid()) return;
    // SetValues and SetScalePositions give both thumbs the same scale, so thumb 1's scale converts
    // the click for either thumb.
    const int step = StepFromPixel(m_thumb1->Scale(), at.x(), width());
    // Independent thumbs split the bar by height: the lower half moves thumb 2 and the upper half
    // thumb 1, so on a 20-pixel bar y = 10 picks thumb 2.
    if (m_independent) {
        (at.y() >= height() / 2 ? m_thumb2 : m_thumb1)->SetStep(step, true);
        return;
    }
    // Linked thumbs both move and both report, so the page gets thumbSet for thumb 1 and then for
    // thumb 2.
    m_thumb1->SetStep(step, true);
    m_thumb2->SetStep(step, true);
}

void CPngHSliderBarEx::ThumbReleased(int step, int number) {
    // In linked mode the partner of the released thumb takes its step and emits its own thumbSet.
    if (m_independent || !Valid()) return;
    (number == 1 ? m_thumb2 : m_thumb1)->SetStep(step, true);
}

CPngHSliderBarEx* NewSmallPngHSliderBarEx(QWidget* parent, const QRect& rect, int id, const SkinBackground& pageBackground,
                                          int barY, int thumbY, const std::string& thumb1Name,
                                          const std::string& thumb2Name) {
    const std::string trackPath = SkinPath("dpi-bar.png");
    const QImage track = LoadSkinImage(trackPath);
    // A zero-width track means the picture did not load; the user sees a warning and gets null.
    if (track.width() == 0) {
        Dialogs().SystemBox(MissingImageText("NewSmallPngHSliderBarEx", BareFileName(trackPath)), kWarrningCaption);
        return nullptr;
    }
    // The fill may be empty; the bar then draws no fill.
    const QImage fill = LoadSkinImage(SkinPath("dpi-bar-ov.png"));
    const QImage thumb1 = LoadSkinImage(SkinPath(thumb1Name));
    const QImage thumb2 = LoadSkinImage(SkinPath(thumb2Name));
    if (thumb1.width() == 0 || thumb2.width() == 0) {
        Dialogs().SystemBox("Create slider failed", kWarrningCaption);
        return nullptr;
    }
    // A thumbY of 0 becomes -1, which centres the thumbs vertically; the bar starts without a
    // background.
    auto* bar = new CPngHSliderBarEx(parent, rect, id, QImage(), track, fill, barY, thumb1, thumb2,
                                     thumbY != 0 ? thumbY : -1);
    // The page background piece under rect reaches the bar through SetBackground, which recomposes
    // the track over it.
    pageBackground.Piece(rect, bar, [bar](const QImage& piece) { bar->SetBackground(piece); });
    bar->show();
    return bar;
}

} // namespace vorla
