/*
 * Shows the button page's mouse picture and lights at most one mark on it. The constructor loads
 * the normal picture, sizes the widget to it and places the marks. PlaceMarks takes the mark
 * rectangles from the current sensor. Light picks the mark, and paintEvent draws the matching part
 * of the lit picture over the normal one. CanLight reads the lit picture only on first use.
 */
#include "ui/main/KeyMarkDlg.h"

#include "config/SensorCfg.h"
#include "config/SensorUse.h"
#include "resources/SkinFolder.h"
#include "ui/skin/SkinImage.h"

#include <QMouseEvent>
#include <QPainter>

namespace vorla {

CKeyMarkDlg::CKeyMarkDlg(QWidget* page, const QPoint& position) : QWidget(page) {
    m_normal = LoadSkinImage(SkinPath("mouse_nr.png"));
    if (m_normal.isNull()) {
        hide();
        return;
    }
    setGeometry(QRect(position, m_normal.size()));
    PlaceMarks();
    show();
}

bool CKeyMarkDlg::CanLight() const {
    if (!m_litRead && !m_normal.isNull()) {
        m_litRead = true;
        const QImage lit = LoadSkinImage(SkinPath("mouse_dn.png"));
        // A lit picture of another size is scaled to the normal one, so a mark's rectangle cuts
        // the same area from both pictures.
        if (!lit.isNull()) m_lit = lit.size() == m_normal.size() ? lit : lit.scaled(m_normal.size());
    }
    return !m_lit.isNull();
}

void CKeyMarkDlg::PlaceMarks() {
    const SensorCfg* s = pSensorCfg();
    const int buttons = ButtonsInUse(s);
    for (int i = 0; i < kMarkCount; ++i) {
        QRect r;
        if (s && i < buttons) {
            const Rect& m = s->Marks[i];
            // Sensor rectangles exclude their right and bottom edges: left 10, right 30 gives
            // QRect columns 10..29. A mark whose left equals its right stays a null QRect and is
            // not shown.
            if (m.left != m.right) r = QRect(QPoint(m.left, m.top), QPoint(m.right - 1, m.bottom - 1));
        }
        m_marks[size_t(i)] = r;
    }
    // A lit mark that no longer shows under the new sensor is unlit.
    if (!MarkShown(m_litMark)) m_litMark = -1;
    update();
}

void CKeyMarkDlg::Light(int mark) {
    if (!CanLight()) return;
    const int lit = mark >= 0 && mark < kMarkCount && MarkShown(mark) ? mark : -1;
    if (lit == m_litMark) return;
    m_litMark = lit;
    update();
}

void CKeyMarkDlg::paintEvent(QPaintEvent*) {
    if (m_normal.isNull()) return;
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_normal);
    if (m_litMark >= 0 && !m_lit.isNull()) {
        const QRect r = m_marks[size_t(m_litMark)];
        // Only the mark's rectangle is copied from the lit picture, at the same place, so the rest
        // keeps the normal picture.
        p.drawImage(r.topLeft(), m_lit, r);
    }
}

void CKeyMarkDlg::mousePressEvent(QMouseEvent* e) { e->ignore(); } // the page decides (drag)

} // namespace vorla
