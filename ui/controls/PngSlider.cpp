/*
 * Builds the one-thumb slider, horizontal or vertical: a bar with a single thumb numbered 1.
 * Releases, track clicks and positions set with notify come out as valueSet, and live drag values
 * come out as valueMoved, both emitted by the bar. Unlike the two-thumb slider, each thumb filters
 * its own repeated moves, and every set clears that filter. The factory loads the skin pictures,
 * sizes the bar to fit them and starts the thumb at step 1 of the range 1..steps.
 */
#include "ui/controls/PngSlider.h"

#include "platform/UserDialogs.h"
#include "resources/SkinFolder.h"
#include "ui/skin/SkinImage.h"

#include <algorithm>

namespace vorla {

CPngSlider::CPngSlider(CPngSliderBar* bar, const QImage& picture, int number, int ownerId, bool vertical)
    : SliderThumbBase(bar, picture, number, ownerId), m_sliderBar(bar), m_vertical(vertical) {}

// Repaints the bar first so the fill ends at the thumb's new centre when valueSet goes out.
void CPngSlider::ReportSet(int value) {
    m_lastMove = -1; // the next drag tells its first value again
    m_sliderBar->update();
    emit m_sliderBar->valueSet(value);
}

void CPngSlider::ReportMove(int value) {
    // Dragging across steps whose values are 2, 2, 3 emits 2 and then 3.
    if (value == m_lastMove) return;
    m_lastMove = value;
    emit m_sliderBar->valueMoved(value);
}

CPngSliderBar::CPngSliderBar(QWidget* parent, const QRect& rect, int id, const QImage& background,
                             const QImage& track, const QImage& fill, int trackOffset, const QImage& thumbPicture,
                             int thumbOffset, bool vertical)
    : SliderBarBase(parent, rect, background, track, fill, trackOffset), m_id(id), m_vertical(vertical) {
    // An empty picture leaves m_thumb null, which TrackClicked checks for.
    if (thumbPicture.isNull()) return;
    m_thumb = new CPngSlider(this, thumbPicture, 1, id, vertical);
    // The offset is used exactly as given here, with no centring as in the two-thumb bar.
    m_thumb->SetCrossPosition(thumbOffset);
    m_thumb->show();
}

void CPngSliderBar::TrackClicked(const QPoint& at) {
    if (!m_thumb) return;
    // A vertical bar measures along y and its height; a horizontal one along x and its width.
    const int step = StepFromPixel(m_thumb->Scale(), m_vertical ? at.y() : at.x(), m_vertical ? height() : width());
    m_thumb->SetStep(step, true);
}

CPngSliderBar* NewSmallPngSliderBar(QWidget* parent, const QPoint& topLeft, int steps, int id,
                                    const SkinBackground& pageBackground, int barY, int thumbY, const std::string& thumbName,
                                    int width, int minHeight) {
    const std::string trackPath = SkinPath("bar2.png");
    const QImage track = LoadSkinImage(trackPath);
    // A zero-width track means the picture did not load, so the user is warned and gets null.
    if (track.width() == 0) {
        Dialogs().SystemBox(MissingImageText("NewSmallPngSliderBar", BareFileName(trackPath)), kWarrningCaption);
        return nullptr;
    }
    const QImage fill = LoadSkinImage(SkinPath("bar2_ov.png")); // optional
    const QImage thumb = LoadSkinImage(SkinPath(thumbName));
    if (thumb.width() == 0) {
        Dialogs().SystemBox("Create slider failed", kWarrningCaption);
        return nullptr;
    }
    // Fits the thumb and the track at their offsets: a 16-pixel thumb at thumbY 0 and an 8-pixel
    // track at barY 3 give max(16, 11, minHeight).
    const int height = std::max({thumb.height() + thumbY, track.height() + barY, minHeight});
    const QRect rect(topLeft, QSize(width, height));
    auto* bar = new CPngSliderBar(parent, rect, id, QImage(), track, fill, barY, thumb, thumbY);
    bar->Thumb()->SetRange(1, steps);
    // Not notified, so creating the bar sends the page no valueSet.
    bar->Thumb()->SetStep(1, false);
    pageBackground.Piece(rect, bar, [bar](const QImage& piece) { bar->SetBackground(piece); });
    bar->show();
    return bar;
}

} // namespace vorla
