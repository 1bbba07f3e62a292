/*
 * Shows a skin picture as a frameless window centred on the primary screen. Start loads the
 * picture, places and shows the window, and paints it at once; without a picture it schedules a
 * close and returns false. Key and what's-this events are filtered, and mouse presses go to a drag
 * helper first.
 */
#include "ui/dialogs/FlashDlg.h"

#include "app/TextTable.h"
#include "resources/SkinFolder.h"
#include "ui/skin/SkinImage.h"
#include "ui/main/SkinnedPage.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace vorla {

CFlashDlg::CFlashDlg() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Closing only hides the window; the object survives.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

QPoint CFlashDlg::Place(const QSize& screen, const QSize& picture) {
    const unsigned sw = unsigned(screen.width()), sh = unsigned(screen.height());
    // The arithmetic is unsigned: a picture wider than the screen wraps to a huge x, which the
    // check below turns into 10. On a 1920-pixel screen a 600-pixel picture lands at x 660.
    unsigned x = (sw - unsigned(picture.width())) / 2;
    unsigned y = (sh - unsigned(picture.height())) / 2;
    if (x == 0 || x >= sw) x = 10;
    if (y == 0 || y >= sh) y = 10;
    return QPoint(int(x), int(y));
}

bool CFlashDlg::Start() {
    m_picture = LoadSkinImage(SkinPath(kPicture));
    if (m_picture.width() == 0) {
        // The close is deferred to the event loop.
        QTimer::singleShot(0, this, [this] { close(); });
        return false;
    }
    setWindowTitle(QString::fromStdString(Text("tc_title")));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen the area equals the picture, so both offsets are 0 and become 10.
    const QSize area = screen ? screen->availableGeometry().size() : QSize(m_picture.width(), m_picture.height());
    setGeometry(QRect(Place(area, m_picture.size()), m_picture.size()));
    show();
    // Paints at once, before control returns to the event loop.
    repaint();
    return true;
}

void CFlashDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(rect(), m_picture);
}

bool CFlashDlg::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Swallowed keys are consumed on press and release; any other key takes the normal path.
        if (IsSwallowedKey(static_cast<QKeyEvent*>(e)->key())) return true;
        break;
    case QEvent::WhatsThis:
    case QEvent::QueryWhatsThis:
        return true;
    default:
        break;
    }
    return QWidget::event(e);
}

void CFlashDlg::mousePressEvent(QMouseEvent* e) {
    // Only a press the drag helper does not take reaches the base handler.
    if (!m_drag.Press(this, e)) QWidget::mousePressEvent(e);
}
void CFlashDlg::mouseMoveEvent(QMouseEvent* e) {
    if (!m_drag.Move(this, e)) QWidget::mouseMoveEvent(e);
}
void CFlashDlg::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_drag.Release(e)) QWidget::mouseReleaseEvent(e);
}

} // namespace vorla
