// What the two skinned sliders share: a thumb window that holds the step
// range, value table and scale positions and follows the mouse, and a bar
// window (the track) that holds its thumbs, draws the track, the fill up to
// the thumb and the scale ticks, and places a thumb on a click. The thumb
// takes the keyboard focus: arrows move it one step, Page Up/Down a tenth of
// the range, Home/End to the ends; the bar shows the focus mark round itself.
#pragma once

#include "ui/controls/FocusMark.h"
#include "ui/controls/SliderMath.h"

#include <QImage>
#include <QWidget>

namespace vorla {

// A disabled slider is drawn faded over its background, at this opacity.
constexpr double kDisabledOpacity = 0.4;

class SliderBarBase;

class SliderThumbBase : public QWidget {
    Q_OBJECT
public:
    SliderThumbBase(SliderBarBase* bar, const QImage& picture, int number, int ownerId);

    void SetRange(int minimum, int maximum);
    int Minimum() const { return m_scale.minimum; }
    int Maximum() const { return m_scale.maximum; }
    // At most 250 entries are kept.
    void SetValueTable(const int* values, int count);
    // At most 250 entries are kept; a count other than the number of steps
    // shows the plain "Warning" box "CPngSlider::SetScalePos  dwScale and
    // Range unmatch!" and keeps the positions all the same.
    void SetScalePositions(const int* positions, int count);
    const SliderScale& Scale() const { return m_scale; }

    // Finds the step of `value` (a value missing from the table changes
    // nothing); a step outside the range becomes the minimum; moves the
    // thumb; reports the position as set when `notify` is set.
    void SetPosition(int value, bool notify);
    void SetStep(int step, bool notify);
    int Step() const { return m_step; }
    // The value of the current step, 0 when it lies outside range or table.
    int Value() const { return ValueOfStep(m_scale, m_step); }

    int Number() const { return m_number; }
    int OwnerId() const { return m_ownerId; }
    void SetDraggable(bool on) { m_draggable = on; }
    void SetLive(bool on) { m_live = on; }
    bool Dragging() const { return m_dragging; }

    // A step the user chose without dragging (a key, a screen reader): set
    // and reported as a released drag is, with what a release does.
    void StepByUser(int step);
    // The step whose value lies nearest `value` (the step itself without a table).
    int NearestStep(int value) const;
    // The smallest and largest value the thumb can take.
    int LowestValue() const;
    int HighestValue() const;

    // Whether the bar shows the focus mark for this thumb.
    bool ShowsFocusMark() const { return hasFocus() && m_mark.Shown(); }

    // The thumb's top (or left when vertical) on the bar.
    void SetCrossPosition(int pos);

    // Pixel centre of the thumb along the bar.
    int CentrePixel() const;

protected:
    virtual bool Vertical() const { return false; }
    // The pixel along the bar that decides the step while dragging and on
    // release, given the cursor's pixel along the bar.
    virtual int DragPixel(int cursor) const = 0;
    // The bar tells its page: a position set (released, clicked, or set
    // with notify), and a live thumb's value while it is dragged.
    virtual void ReportSet(int value) = 0;
    virtual void ReportMove(int value) = 0;
    virtual void Released(int /*step*/) {}

    int Length() const;
    void PlaceAtStep();

    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

    SliderBarBase* m_bar;
    QImage m_picture;
    SliderScale m_scale;
    int m_step = 0;
    int m_number;
    int m_ownerId;
    bool m_draggable = true;
    bool m_live = false;
    bool m_dragging = false;
    int m_grab = 0; // cursor offset inside the thumb when the drag began
    int m_cross = 0;
    FocusMarkState m_mark;
};

class SliderBarBase : public QWidget {
    Q_OBJECT
public:
    // `background`: the page background piece under the bar (may be null);
    // `track`, `fill`: the track picture and the optional fill picture drawn
    // at `trackOffset` pixels from the top.
    SliderBarBase(QWidget* parent, const QRect& rect, const QImage& background, const QImage& track, const QImage& fill,
                  int trackOffset);

    // The page background piece under the bar, given later.
    void SetBackground(const QImage& background);

    void SetDisabledClicks(bool disabled) { m_clicksDisabled = disabled; }
    bool ClicksDisabled() const { return m_clicksDisabled; }
    // Tick picture drawn centred on every scale position, `offset` pixels from the top.
    void SetTicks(const QImage& tick, int offset);
    bool HasFill() const { return !m_fill.isNull(); }
    // The thumb whose centre ends the fill.
    virtual SliderThumbBase* FillThumb() const = 0;


    // Where a click on the track lands (left button up, when clicks are on).
    virtual void TrackClicked(const QPoint& at) = 0;

    void ThumbMoved() { update(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

    QImage m_composed; // background piece with the track drawn over it
    QImage m_fill;
    QImage m_track;
    QImage m_tick;
    int m_trackOffset;
    int m_tickOffset = 0;
    bool m_clicksDisabled = false;
};

} // namespace vorla
