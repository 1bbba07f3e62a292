/*
 * Implements what both sliders share. A thumb widget keeps its scale (range, value table, pixel
 * positions) and its current step. Every step change goes through SetStep, which clamps the step,
 * places the thumb, tells accessibility when the value changed and calls ReportSet on notify. A
 * drag moves the thumb pixel by pixel; a release or a key snaps it to a step and calls Released.
 * The bar composes the background and track once, then paints the fill up to FillThumb's centre,
 * the ticks and the focus mark, and passes left clicks to TrackClicked.
 */
#include "ui/controls/PngSliderBase.h"

#include "platform/UserDialogs.h"
#include "ui/controls/AccessibleControls.h"
#include "ui/controls/FocusMark.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdlib>
#include <QPainter>

namespace vorla {

SliderThumbBase::SliderThumbBase(SliderBarBase* bar, const QImage& picture, int number, int ownerId)
    : QWidget(bar), m_bar(bar), m_picture(picture), m_number(number), m_ownerId(ownerId) {
    resize(picture.size());
    // The first step is the minimum that SliderScale starts with; a later SetRange call clamps it.
    m_step = m_scale.minimum;
    // The keyboard reaches it with Tab; a click leaves the focus (and its mark) where it was.
    setFocusPolicy(Qt::TabFocus);
    InstallAccessibleControls();
}

void SliderThumbBase::StepByUser(int step) {
    // Out-of-range steps are ignored here rather than clamped as SetStep does, so a bad request
    // changes nothing.
    if (step < m_scale.minimum || step > m_scale.maximum) return;
    SetStep(step, true);
    Released(step);
}

int SliderThumbBase::NearestStep(int value) const {
    int best = m_scale.minimum;
    int bestGap = -1;
    // Ties keep the lower step, because only a strictly smaller gap replaces it: values 100 and
    // 200 with 150 give the step of 100.
    for (int step = m_scale.minimum; step <= m_scale.maximum; ++step) {
        const int v = m_scale.values.empty() ? step : ValueOfStep(m_scale, step);
        const int gap = std::abs(v - value);
        if (bestGap < 0 || gap < bestGap) {
            best = step;
            bestGap = gap;
        }
    }
    return best;
}

int SliderThumbBase::LowestValue() const {
    return m_scale.values.empty() ? m_scale.minimum : ValueOfStep(m_scale, m_scale.minimum);
}

int SliderThumbBase::HighestValue() const {
    return m_scale.values.empty() ? m_scale.maximum : ValueOfStep(m_scale, m_scale.maximum);
}

void SliderThumbBase::keyPressEvent(QKeyEvent* e) {
    if (m_mark.KeyUsed()) m_bar->update();
    const StepKey key = KeyStep(*e);
    // Keys that map to no step, and every key on a thumb that can't be dragged, go to QWidget so a
    // parent can handle them.
    if (key == StepKey::None || !m_draggable) {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    const int step = SteppedPosition(key, m_step, m_scale.minimum, m_scale.maximum);
    // A key pressed at an end leaves the step unchanged and reports nothing.
    if (step != m_step) StepByUser(step);
}

void SliderThumbBase::focusInEvent(QFocusEvent* e) {
    m_mark.FocusIn(e->reason());
    m_bar->update();
    QWidget::focusInEvent(e);
}

void SliderThumbBase::focusOutEvent(QFocusEvent* e) {
    m_mark.FocusOut(e->reason());
    m_bar->update();
    QWidget::focusOutEvent(e);
}

void SliderThumbBase::SetRange(int minimum, int maximum) {
    m_scale.minimum = minimum;
    m_scale.maximum = maximum;
    // A step outside the new range falls to the minimum, with nothing reported.
    if (m_step < minimum || m_step > maximum) m_step = minimum;
    PlaceAtStep();
}

void SliderThumbBase::SetValueTable(const int* values, int count) {
    // Counts above kSliderMaxEntries are cut; a negative count keeps an empty table, and each step
    // then stands for its own value.
    if (count > kSliderMaxEntries) count = kSliderMaxEntries;
    m_scale.values.assign(values, values + (count > 0 ? count : 0));
}

void SliderThumbBase::SetScalePositions(const int* positions, int count) {
    if (count > kSliderMaxEntries) count = kSliderMaxEntries;
    // The warning only informs; the positions are still stored, and PixelOfStep puts steps past
    // their end on the last position.
    if (count != m_scale.maximum - m_scale.minimum + 1)
        Dialogs().SystemBox("CPngSlider::SetScalePos  dwScale and Range unmatch!", "Warning");
    m_scale.positions.assign(positions, positions + (count > 0 ? count : 0));
    PlaceAtStep();
    m_bar->update();
}

void SliderThumbBase::SetPosition(int value, bool notify) {
    const int step = StepOfValue(m_scale, value);
    // Without a table, StepOfValue returns the value itself as the step, and SetStep clamps it.
    if (!m_scale.values.empty() && step < 0) return; // not in the table: nothing changes
    SetStep(step, notify);
}

void SliderThumbBase::SetStep(int step, bool notify) {
    // Out-of-range steps fall to the minimum, not to the nearest end: 12 on a range of 1..10
    // becomes 1.
    if (step < m_scale.minimum || step > m_scale.maximum) step = m_scale.minimum;
    const bool changed = step != m_step;
    m_step = step;
    PlaceAtStep();
    // Accessibility hears only real changes, but ReportSet runs on every notify, even for the same
    // step.
    if (changed) TellValueChanged(this, Value());
    if (notify) ReportSet(Value());
}

void SliderThumbBase::SetCrossPosition(int pos) {
    m_cross = pos;
    PlaceAtStep();
}

int SliderThumbBase::Length() const { return Vertical() ? m_bar->height() : m_bar->width(); }

int SliderThumbBase::CentrePixel() const {
    return Vertical() ? y() + height() / 2 : x() + width() / 2;
}

void SliderThumbBase::PlaceAtStep() {
    // Centres the thumb on its step's pixel while m_cross holds the other axis; the bar then
    // repaints its fill.
    const int centre = PixelOfStep(m_scale, m_step, Length());
    if (Vertical())
        move(m_cross, centre - height() / 2);
    else
        move(centre - width() / 2, m_cross);
    m_bar->ThumbMoved();
}

void SliderThumbBase::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!isEnabled()) p.setOpacity(kDisabledOpacity);
    p.drawImage(QPoint(0, 0), m_picture);
}

void SliderThumbBase::mousePressEvent(QMouseEvent* e) {
    // Only a left press on a draggable thumb starts a drag; m_grab keeps the cursor's offset
    // inside the thumb so the thumb does not jump.
    if (e->button() != Qt::LeftButton || !m_draggable) return;
    m_dragging = true;
    m_grab = Vertical() ? int(e->position().y()) : int(e->position().x());
}

void SliderThumbBase::mouseMoveEvent(QMouseEvent* e) {
    if (!m_dragging) return;
    const QPoint onBar = mapToParent(e->position().toPoint());
    const int cursor = Vertical() ? onBar.y() : onBar.x();
    const int size = Vertical() ? height() : width();
    int start = cursor - m_grab;
    // Clamps the start to 0..Length() - size, upper bound first, so a thumb wider than the bar
    // sticks at 0.
    if (start > Length() - size) start = Length() - size;
    if (start < 0) start = 0;
    if (Vertical())
        move(m_cross, start);
    else
        move(start, m_cross);
    m_bar->ThumbMoved();
    // During a drag the thumb may sit at any pixel; only a live thumb turns DragPixel into a step
    // and reports that step's value.
    if (m_live) {
        const int step = StepFromPixel(m_scale, DragPixel(cursor), Length());
        ReportMove(ValueOfStep(m_scale, step));
    }
}

void SliderThumbBase::mouseReleaseEvent(QMouseEvent* e) {
    // A release with no press on this thumb is ignored.
    if (!m_dragging || e->button() != Qt::LeftButton) return;
    m_dragging = false;
    const QPoint onBar = mapToParent(e->position().toPoint());
    // The release snaps to the step nearest DragPixel and reports it as set, then Released lets
    // the subclass react.
    const int step = StepFromPixel(m_scale, DragPixel(Vertical() ? onBar.y() : onBar.x()), Length());
    SetStep(step, true);
    Released(step);
}

// ---------------------------------------------------------------------------

SliderBarBase::SliderBarBase(QWidget* parent, const QRect& rect, const QImage& background, const QImage& track,
                             const QImage& fill, int trackOffset)
    : QWidget(parent), m_fill(fill), m_track(track), m_trackOffset(trackOffset) {
    // m_composed depends on the widget's size, so the geometry must be set before SetBackground.
    setGeometry(rect);
    SetBackground(background);
}

void SliderBarBase::SetBackground(const QImage& background) {
    // Rebuilt at the current size on each call; with a null background the area under the track
    // stays transparent.
    m_composed = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    m_composed.fill(Qt::transparent);
    QPainter p(&m_composed);
    if (!background.isNull()) p.drawImage(QPoint(0, 0), background);
    p.drawImage(QPoint(0, m_trackOffset), m_track);
    update();
}

void SliderBarBase::SetTicks(const QImage& tick, int offset) {
    m_tick = tick;
    m_tickOffset = offset;
    update();
}

void SliderBarBase::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!isEnabled()) p.setOpacity(kDisabledOpacity);
    p.drawImage(QPoint(0, 0), m_composed);
    SliderThumbBase* thumb = FillThumb();
    if (!m_fill.isNull() && thumb) {
        // The fill is cut at the fill thumb's centre, from the left edge; a centre at 0 or less
        // draws no fill.
        const int end = thumb->CentrePixel();
        if (end > 0) p.drawImage(QPoint(0, m_trackOffset), m_fill, QRect(0, 0, end, m_fill.height()));
    }
    if (!m_tick.isNull() && thumb) {
        const SliderScale& s = thumb->Scale();
        // One tick per step, centred on PixelOfStep for the bar's width.
        for (int step = s.minimum; step <= s.maximum; ++step) {
            const int x = PixelOfStep(s, step, width());
            p.drawImage(QPoint(x - m_tick.width() / 2, m_tickOffset), m_tick);
        }
    }
    // Only the focused thumb can show the mark, so the bar draws at most one mark round its whole
    // rect.
    for (const SliderThumbBase* t : findChildren<SliderThumbBase*>(Qt::FindDirectChildrenOnly))
        if (t->ShowsFocusMark()) DrawFocusMark(p, rect());
}

void SliderBarBase::mousePressEvent(QMouseEvent* e) {
    e->accept(); // the release that follows comes back to the bar
}

void SliderBarBase::mouseReleaseEvent(QMouseEvent* e) {
    // SetDisabledClicks switches the track off; only the left button places a thumb.
    if (e->button() != Qt::LeftButton || m_clicksDisabled) return;
    TrackClicked(e->position().toPoint());
}

} // namespace vorla
