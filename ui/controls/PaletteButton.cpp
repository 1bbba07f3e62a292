/*
 * Draws a colour square inside a dark rim and adds a frame while the button is selected. A mouse
 * press and Space both go through Pick(), which emits picked(). A double click and the other press
 * keys go through ChooseFreely(), which opens the system colour dialog only when the double-click
 * dialog is enabled. Focus events and key use update m_mark, which decides whether paintEvent
 * draws the focus mark.
 */
#include "ui/controls/PaletteButton.h"

#include "ui/controls/AccessibleControls.h"
#include "ui/controls/FocusMark.h"
#include "ui/dialogs/SystemColorDialog.h"
#include "ui/skin/UiTheme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vorla {

CPaletteButton::CPaletteButton(QWidget* parent) : QWidget(parent) {
    resize(28, 28);
    // The keyboard reaches it with Tab; a click leaves the focus (and its mark) where it was.
    setFocusPolicy(Qt::TabFocus);
    InstallAccessibleControls();
}

void CPaletteButton::SetSelected(bool on) {
    if (m_selected == on) return;
    m_selected = on;
    update();
    TellCheckedChanged(this);
}

void CPaletteButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The rim is 3 pixels wide, so the default 28x28 button shows a 22x22 colour square at (3,3).
    p.fillRect(rect(), QColor(18, 18, 18));
    p.fillRect(rect().adjusted(3, 3, -3, -3), m_color);
    if (m_selected) {
        p.setPen(m_frameColor);
        p.setBrush(Qt::NoBrush);
        // The rectangle is shrunk by one pixel so the 1-pixel frame's right and bottom lines fall
        // on the last column and row instead of outside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (hasFocus() && m_mark.Shown()) DrawFocusMark(p, rect().adjusted(1, 1, -1, -1));
}

void CPaletteButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    Pick();
}

void CPaletteButton::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    ChooseFreely();
}

void CPaletteButton::keyPressEvent(QKeyEvent* e) {
    // Any key press tells the mark that the keyboard is in use, and the button redraws when
    // KeyUsed() returns true.
    if (m_mark.KeyUsed()) update();
    if (!IsPressKey(*e)) {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    // An auto-repeat is accepted but ignored, so holding the key down acts only once.
    if (e->isAutoRepeat()) return;
    if (e->key() == Qt::Key_Space) Pick();
    else ChooseFreely();
}

void CPaletteButton::focusInEvent(QFocusEvent* e) {
    m_mark.FocusIn(e->reason());
    update();
    QWidget::focusInEvent(e);
}

void CPaletteButton::focusOutEvent(QFocusEvent* e) {
    m_mark.FocusOut(e->reason());
    update();
    QWidget::focusOutEvent(e);
}

void CPaletteButton::ChooseFreely() {
    if (!m_dblClickDialog) return;
    QColor c = m_color;
    // c starts as the current colour. When ChooseSystemColor returns false, neither the colour nor
    // the signal changes.
    if (!ChooseSystemColor(this, c)) return;
    m_color = c;
    update();
    emit colorChanged(m_index, c);
}

} // namespace vorla
