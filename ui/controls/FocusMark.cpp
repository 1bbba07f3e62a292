/*
 * Keeps the rules for when a control shows its focus mark and draws the mark. It turns keys into
 * slider or tree steps and into presses. It also finds the control Tab moves to, by on-screen
 * reading order rather than by Qt's focus chain.
 */
#include "ui/controls/FocusMark.h"

#include "ui/skin/UiTheme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

namespace vorla {

QColor FocusMarkColor() { return Theme().btnTxtOv; }

bool FocusMarkState::FocusIn(Qt::FocusReason reason) {
    const bool before = m_shown;
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    // OtherFocusReason counts as keyboard, since it is the reason used when the accessibility
    // press focuses a button.
    case Qt::OtherFocusReason: m_shown = true; break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason: break; // as it was when the window or the control lost the keyboard
    // Any other reason, a mouse click among them, hides the mark.
    default: m_shown = false; break;
    }
    return before != m_shown;
}

bool FocusMarkState::FocusOut(Qt::FocusReason reason) {
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false; // comes back with the window
    const bool before = m_shown;
    m_shown = false;
    // The look changed only if the mark had been shown.
    return before;
}

bool FocusMarkState::KeyUsed() {
    const bool before = m_shown;
    m_shown = true;
    return !before;
}

void DrawFocusMark(QPainter& p, const QRect& r) {
    p.save();
    p.setOpacity(1.0);
    p.setPen(QPen(FocusMarkColor(), 1));
    p.setBrush(Qt::NoBrush);
    // The rectangle is shrunk by one pixel on the right and bottom, so the one-pixel pen stays
    // inside the control's edge.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

StepKey KeyStep(const QKeyEvent& e) {
    if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return StepKey::None;
    switch (e.key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: return StepKey::Back;
    case Qt::Key_Right:
    case Qt::Key_Down: return StepKey::Forward;
    case Qt::Key_PageUp: return StepKey::PageBack;
    case Qt::Key_PageDown: return StepKey::PageForward;
    case Qt::Key_Home: return StepKey::First;
    case Qt::Key_End: return StepKey::Last;
    default: return StepKey::None;
    }
}

bool IsPressKey(const QKeyEvent& e) {
    if (e.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    return e.key() == Qt::Key_Space || e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter;
}

QWidget* NextInReadingOrder(QWidget* root, QWidget* current, bool forward) {
    if (!root) return nullptr;
    std::vector<QWidget*> controls;
    std::vector<PlacedBox> boxes;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(root) || !w->isEnabled() || w->isWindow()) continue;
        // Controls in other windows below root, such as child dialogs, are skipped, so Tab stays
        // in this window.
        if (w->window() != root) continue;
        const QRect r(w->mapTo(root, QPoint(0, 0)), w->size());
        controls.push_back(w);
        boxes.push_back(PlacedBox{r.left(), r.top(), r.width(), r.height()});
    }
    if (controls.empty()) return nullptr;
    const std::vector<int> order = ReadingOrder(boxes);
    const int n = int(order.size());
    int at = -1;
    // at becomes current's place in reading order if current is in the list; otherwise it stays
    // -1.
    for (int k = 0; k < n; ++k)
        if (controls[size_t(order[size_t(k)])] == current) at = k;
    // From outside the list (the window itself), Tab starts at the first
    // control and Shift+Tab at the last.
    const int next = at < 0 ? (forward ? 0 : n - 1) : (at + (forward ? 1 : n - 1)) % n;
    // Example: with 4 controls and current third (at 2), forward gives 3 and backward gives (2 +
    // 3) % 4 = 1; from the last one, forward wraps to 0.
    return controls[size_t(order[size_t(next)])];
}

} // namespace vorla
