/*
 * Shows a modal, skinned progress bar for a write; the bar is moved by posted progress messages
 * and ended by a posted close. The constructor loads the background and bar pictures. If either is
 * missing, Ready is false, no close button or accessible area is built, and exec only shows a
 * system box. OnApplyProgress stores the position, passes it to the accessible area and repaints.
 * paintEvent then draws the bar picture from the left edge up to BarEnd. While SetWriting(true)
 * holds, reject and closeEvent ignore user closes, so only OnCloseMessage ends the dialog, as
 * Accepted.
 */
#include "ui/main/ProgressDlg.h"

#include "app/TextTable.h"
#include "config/AppConfig.h"
#include "platform/UserDialogs.h"
#include "resources/SkinFolder.h"
#include "ui/skin/InterfaceFont.h"
#include "ui/skin/SkinImage.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/ProgressArea.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

namespace vorla {

// Both come from the write thread: its progress, and its end.
VORLA_BEGIN_MESSAGE_MAP(CProgressDlg)
    VORLA_ON_MESSAGE(WM_APPLY_PROGRESS, OnApplyProgress)
    VORLA_ON_MESSAGE(WM_CLOSE, OnCloseMessage)
VORLA_END_MESSAGE_MAP()

CProgressDlg::CProgressDlg(QWidget* owner)
    : SkinnedDialog(owner), MessageWindow<CProgressDlg>(this) {
    setWindowTitle(kWindowText);
    setModal(true);
    m_text = QString::fromStdString(vorla::Text("tc_msg12"));
    SetSwallowedKeys({Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space});
    SetBackground(LoadSkinImage(SkinPath("progress_nr.png")));
    m_bar = LoadSkinImage(SkinPath("progress_ov.png"));
    // Construction stops here without both pictures, so m_close and m_area stay null, which is why
    // later methods test them.
    if (!Ready()) return;
    m_close = NewSmallPngButton3(this, "exit_nr.png", "exit_ov.png", "exit_ov.png", QPoint(width() - 42, 10),
                                 &Background());
    if (m_close) connect(m_close, &CPngBtn::clicked, this, [this] { reject(); });
    // The bar as a screen reader sees it: below the text, between the bar's ends.
    m_area = new CProgressArea(this, kMinimum, kMaximum);
    // TextRect().bottom() is 12 + 20 - 1 = 31, so the area starts at y 32, x 45, is 441 wide and
    // fills the rest of the height.
    m_area->setGeometry(kBarLeft, TextRect().bottom() + 1, kBarRight - kBarLeft, height() - TextRect().bottom() - 1);
    m_area->setAccessibleName(m_text);
    setAccessibleName(m_text);
}

int CProgressDlg::exec() {
    if (!Ready()) {
        Dialogs().SystemBox(kSkinLoss, Config().Title);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void CProgressDlg::SetWriting(bool writing) {
    m_writing = writing;
    if (m_close) m_close->setEnabled(!writing);
}

void CProgressDlg::SetText(const QString& text) {
    m_text = text;
    if (m_area) m_area->setAccessibleName(text);
    setAccessibleName(text);
    update();
}

void CProgressDlg::reject() {
    // A reject from any source, the close button included, does nothing while the write runs.
    if (!m_writing) QDialog::reject();
}

void CProgressDlg::closeEvent(QCloseEvent* e) {
    if (m_writing) e->ignore();
    else QDialog::closeEvent(e);
}

int CProgressDlg::BarEnd(int position) {
    // Out-of-range positions fall back to kMinimum rather than being clipped. For example, 50
    // gives 50 * 441 / 100 = 220, plus 45 = 265; 100 gives 486; 150 gives 45.
    if (position < kMinimum || position > kMaximum) position = kMinimum;
    return (position - kMinimum) * (kBarRight - kBarLeft) / (kMaximum - kMinimum) + kBarLeft;
}

LRESULT CProgressDlg::OnApplyProgress(WPARAM wParam, LPARAM) {
    const int position = int(wParam);
    // The same fallback as BarEnd, so the stored position always lies in kMinimum..kMaximum.
    m_position = position < kMinimum || position > kMaximum ? kMinimum : position;
    if (m_area) m_area->SetValue(m_position);
    // repaint draws at once instead of queuing an update.
    repaint();
    return 0;
}

LRESULT CProgressDlg::OnCloseMessage(WPARAM, LPARAM) {
    // A close that arrives while the dialog is not shown does nothing.
    if (isVisible()) done(QDialog::Accepted);
    return 0;
}

void CProgressDlg::showEvent(QShowEvent* e) {
    // Centred over the main window.
    CentreOnOwner();
    QDialog::showEvent(e);
}

void CProgressDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(rect(), Background());
    const int end = BarEnd(m_position);
    if (end > 0 && !m_bar.isNull()) {
        // sx maps window x to bar-picture x, so the picture is scaled to the window width and only
        // its part left of end is drawn; qMax guards a zero width.
        const qreal sx = qreal(m_bar.width()) / qMax(1, width());
        p.drawImage(QRectF(0, 0, end, height()), m_bar, QRectF(0, 0, end * sx, m_bar.height()));
    }
    p.setPen(Qt::white);
    p.setFont(UiFont());
    p.drawText(TextRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
}


} // namespace vorla
