/*
 * Gives a screen reader a progress bar's range and value while drawing nothing: the widget ignores
 * the mouse, never takes focus, and SetValue tells accessibility only when the value changes.
 */
#include "ui/controls/ProgressArea.h"

#include "ui/controls/AccessibleControls.h"

namespace vorla {

CProgressArea::CProgressArea(QWidget* parent, int minimum, int maximum)
    : QWidget(parent), m_minimum(minimum), m_maximum(maximum), m_value(minimum) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    InstallAccessibleControls();
}

void CProgressArea::SetValue(int value) {
    if (value == m_value) return;
    m_value = value;
    TellValueChanged(this, value);
}

} // namespace vorla
