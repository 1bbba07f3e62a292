#include "ui/controls/PaletteButton.h"

#include "ui/dialogs/SystemColorDialog.h"
#include "ui/skin/UiTheme.h"

#include <QMouseEvent>
#include <QPainter>

namespace vorla {

CPaletteButton::CPaletteButton(QWidget* parent) : QWidget(parent) { resize(28, 28); }

void CPaletteButton::SetSelected(bool on) {
    if (m_selected == on) return;
    m_selected = on;
    update();
}

void CPaletteButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(18, 18, 18));
    p.fillRect(rect().adjusted(3, 3, -3, -3), m_color);
    if (m_selected) {
        p.setPen(m_frameColor);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CPaletteButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    emit picked(m_index, m_selected);
}

void CPaletteButton::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !m_dblClickDialog) return;
    QColor c = m_color;
    if (!ChooseSystemColor(this, c)) return;
    m_color = c;
    update();
    emit colorChanged(m_index, c);
}

} // namespace vorla
