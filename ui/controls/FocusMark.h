// The keyboard focus mark of the skinned controls: the skin has no picture
// for it, so it is a one-pixel rectangle in the skin's highlight colour (the
// colour of a hovered button's text), drawn inside the control's edge.
// KeyStep turns a key into the step it asks of a slider or a tree.
#pragma once

#include "resources/KeyboardSteps.h"

#include <QColor>
#include <Qt>
#include <QRect>

class QPainter;
class QKeyEvent;
class QWidget;

namespace vorla {

QColor FocusMarkColor();

// Whether a control shows its focus mark: after the keyboard brought the
// focus (Tab, a shortcut, a control's own keys) or a key was used on it;
// not after a click or when its window took the focus back by itself (the
// mark a window had when it lost the keyboard comes back with it).
class FocusMarkState {
public:
    // Returns whether the look changed.
    bool FocusIn(Qt::FocusReason reason);
    bool FocusOut(Qt::FocusReason reason);
    bool KeyUsed();
    bool Shown() const { return m_shown; }

private:
    bool m_shown = false;
};
void DrawFocusMark(QPainter& p, const QRect& r);

// Arrows (left/up back, right/down forward), Page Up/Down, Home/End;
// StepKey::None for every other key or with Ctrl or Alt held.
StepKey KeyStep(const QKeyEvent& e);

// Space, Enter or Return without Ctrl or Alt: what presses a control.
bool IsPressKey(const QKeyEvent& e);

// The control Tab (forward) or Shift+Tab moves to from `current` inside the
// window `root`: the shown, enabled controls that take the keyboard, in
// reading order (top to bottom, left to right, as they stand now), wrapping
// round; null when there is none.
QWidget* NextInReadingOrder(QWidget* root, QWidget* current, bool forward);

} // namespace vorla
