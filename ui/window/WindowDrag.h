// Lets the user move a window without caption by dragging any free spot of
// it, the way the skinned windows always have been moved.
#pragma once

#include <QPoint>

class QMouseEvent;
class QWidget;

namespace vorla {

class WindowDrag {
public:
    // Call from the window's mouse handlers; each returns whether it used the event.
    bool Press(QWidget* window, QMouseEvent* e);
    bool Move(QWidget* window, QMouseEvent* e);
    bool Release(QMouseEvent* e);

private:
    bool m_active = false;
    QPoint m_offset;
};

} // namespace vorla
