/*
 * Moves a window that has no caption while it is dragged with the left button. Press records the
 * pointer's offset from the frame's top-left, Move puts the frame at the pointer minus that
 * offset, and Release ends the drag. On Wayland, Press hands the move to the compositor instead.
 */
#include "ui/window/WindowDrag.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>
#include <QWidget>

namespace vorla {

bool WindowDrag::Press(QWidget* window, QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return false;
    // Wayland lets only the compositor move a window: it is asked to.
    if (QGuiApplication::platformName().startsWith("wayland")) {
        QWindow* handle = window->window()->windowHandle();
        // Returns false when the window has no native handle or the compositor refuses the move.
        return handle && handle->startSystemMove();
    }
    m_active = true;
    m_offset = e->globalPosition().toPoint() - window->window()->frameGeometry().topLeft();
    return true;
}

bool WindowDrag::Move(QWidget* window, QMouseEvent* e) {
    if (!m_active || !(e->buttons() & Qt::LeftButton)) return false;
    window->window()->move(e->globalPosition().toPoint() - m_offset);
    return true;
}

bool WindowDrag::Release(QMouseEvent* e) {
    if (!m_active || e->button() != Qt::LeftButton) return false;
    m_active = false;
    return true;
}

} // namespace vorla
