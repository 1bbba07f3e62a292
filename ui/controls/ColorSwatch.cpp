/*
 * Paints the swatch as a flat square of its colour with the focus mark on top. Click, Space or
 * Enter, and the accessibility press all lead to Choose, which opens a colour dialog and emits
 * colorChanged only on OK.
 */
#include "ui/controls/ColorSwatch.h"

#include "ui/controls/AccessibleControls.h"
#include "ui/controls/FocusMark.h"
#include "ui/dialogs/PickClrDlg.h"
#include "ui/dialogs/SystemColorDialog.h"
#include "ui/skin/UiTheme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vorla {

CColorSwatch::CColorSwatch(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    // The keyboard reaches it with Tab; a click leaves the focus (and its mark) where it was.
    setFocusPolicy(Qt::TabFocus);
    InstallAccessibleControls();
}

void CColorSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_color);
    if (hasFocus() && m_mark.Shown()) DrawFocusMark(p, rect());
}

// The press is accepted so the release comes back here, and the choice is made on the left
// button's release.
void CColorSwatch::mousePressEvent(QMouseEvent* e) { e->accept(); }

void CColorSwatch::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    Choose();
}

void CColorSwatch::keyPressEvent(QKeyEvent* e) {
    // Using a key shows the mark, for instance after a click brought the focus; the swatch
    // repaints only when the mark changed.
    if (m_mark.KeyUsed()) update();
    if (!IsPressKey(*e)) {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    // Auto-repeat of a held key is swallowed, so one press opens one dialog.
    if (!e->isAutoRepeat()) Choose();
}

void CColorSwatch::focusInEvent(QFocusEvent* e) {
    m_mark.FocusIn(e->reason());
    update();
    QWidget::focusInEvent(e);
}

void CColorSwatch::focusOutEvent(QFocusEvent* e) {
    m_mark.FocusOut(e->reason());
    update();
    QWidget::focusOutEvent(e);
}

void CColorSwatch::Choose() {
    // A read-only or disabled swatch does nothing, and a cancelled dialog leaves the colour alone
    // and emits nothing.
    if (m_readOnly || !isEnabled()) return;
    QColor chosen = m_color;
    if (m_freeChoice) {
        if (!ChooseSystemColor(this, chosen)) return;
    } else {
        CPickClrDlg picker(window());
        if (picker.exec() != QDialog::Accepted) return;
        chosen = picker.Result();
    }
    m_color = chosen;
    update();
    emit colorChanged(m_index, chosen);
}

} // namespace vorla
