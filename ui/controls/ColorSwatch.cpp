#include "ui/controls/ColorSwatch.h"

#include "ui/dialogs/PickClrDlg.h"
#include "ui/dialogs/SystemColorDialog.h"
#include "ui/skin/UiTheme.h"

#include <QMouseEvent>
#include <QPainter>

namespace vorla {

CColorSwatch::CColorSwatch(QWidget* parent) : QWidget(parent) { setCursor(Qt::PointingHandCursor); }

void CColorSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_color);
}

void CColorSwatch::mousePressEvent(QMouseEvent* e) { e->accept(); }

void CColorSwatch::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || m_readOnly) return;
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
