/*
 * Implements the skinned dialog base. The constructor makes a frameless dialog and sets the
 * default swallowed keys. SetBackground takes the picture's size and shape and then recentres.
 * Each mouse press, move and release goes to WindowDrag first, and reaches QDialog only when the
 * drag does not take it.
 */
#include "ui/dialogs/SkinnedDialog.h"

#include "ui/controls/FocusMark.h"
#include "ui/window/WindowShape.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace vorla {

SkinnedDialog::SkinnedDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint),
      m_swallowed{Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_F1} {}

bool SkinnedDialog::focusNextPrevChild(bool next) {
    // Tab walks the controls as they are read: top to bottom, left to right.
    QWidget* to = NextInReadingOrder(this, QApplication::focusWidget(), next);
    // When reading order gives no target, Qt's own tab chain decides.
    if (!to) return QDialog::focusNextPrevChild(next);
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void SkinnedDialog::SetBackground(const QImage& picture, const std::optional<QColor>& key, int tolerance) {
    if (picture.isNull()) return;
    m_background = picture;
    setFixedSize(picture.size());
    // An opaque picture without a key colour is not shaped, since every pixel would stay.
    if (key || picture.hasAlphaChannel()) ShapeWindow(this, m_background, key, tolerance);
    // Runs after setFixedSize so the centring uses the picture's size.
    CentreOnOwner();
}

void SkinnedDialog::CentreOnOwner() {
    const int w = width(), h = height();
    if (QWidget* owner = parentWidget()) {
        const QRect o = owner->window()->frameGeometry();
        // Example: a 300x200 dialog over an owner frame at (100,100) sized 800x600 moves to
        // (350,300).
        move(o.left() + (o.width() - w) / 2, o.top() + (o.height() - h) / 2);
    } else if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        move(a.left() + (a.width() - w) / 2, a.top() + (a.height() - h) / 2);
    }
}

void SkinnedDialog::PaintBackground(QPainter& p, const QColor& fallback) const {
    if (!m_background.isNull()) p.drawImage(rect(), m_background);
    else p.fillRect(rect(), fallback);
}

void SkinnedDialog::keyPressEvent(QKeyEvent* e) {
    // Only listed keys are swallowed. Escape is not in the default list, so QDialog still rejects
    // on it.
    if (std::find(m_swallowed.begin(), m_swallowed.end(), e->key()) != m_swallowed.end()) {
        e->accept(); // neither closes the dialog nor clicks anything
        return;
    }
    QDialog::keyPressEvent(e);
}

void SkinnedDialog::mousePressEvent(QMouseEvent* e) {
    if (!m_drag.Press(this, e)) QDialog::mousePressEvent(e);
}
void SkinnedDialog::mouseMoveEvent(QMouseEvent* e) {
    if (!m_drag.Move(this, e)) QDialog::mouseMoveEvent(e);
}
void SkinnedDialog::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_drag.Release(e)) QDialog::mouseReleaseEvent(e);
}

} // namespace vorla
