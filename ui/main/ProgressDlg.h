// The progress dialog of a write: a skinned bar that the write thread moves
// with WM_APPLY_PROGRESS and closes with WM_CLOSE when the write has ended.
#pragma once

#include "ui/window/MessageMap.h"
#include "ui/dialogs/SkinnedDialog.h"

#include <QDialog>
#include <QImage>
#include <QString>

namespace vorla {

class CPngBtn;
class CProgressArea;

class CProgressDlg : public SkinnedDialog, public MessageWindow<CProgressDlg> {
    Q_OBJECT
    VORLA_DECLARE_MESSAGE_MAP(CProgressDlg)
public:
    static constexpr const char* kWindowText = "MyProgressDlg..";
    static constexpr const char* kSkinLoss = "ProgressDlg skin loss";
    static constexpr int kMinimum = 0;
    static constexpr int kMaximum = 100;
    static constexpr int kBarLeft = 45;
    static constexpr int kBarRight = 486;

    explicit CProgressDlg(QWidget* owner);

    // Runs modally. Without its two pictures it shows "ProgressDlg skin
    // loss" and ends at once.
    int exec() override;
    bool Ready() const { return SkinnedDialog::Ready() && !m_bar.isNull(); }

    // While the write runs the close button is disabled, so the dialog ends
    // only when the write thread closes it: two writes never overlap.
    void SetWriting(bool writing);
    // Nothing but the write thread's WM_CLOSE ends the dialog while the
    // write runs (a close from the desktop included).
    void reject() override;

    // The line above the bar (the write's text by default).
    void SetText(const QString& text);
    QString Text() const { return m_text; }

    int Position() const { return m_position; }
    // Right end of the drawn bar for a position.
    static int BarEnd(int position);

    LRESULT OnApplyProgress(WPARAM wParam, LPARAM lParam);
    LRESULT OnCloseMessage(WPARAM wParam, LPARAM lParam);

    CPngBtn* CloseButton() const { return m_close; }
    // The bar as a screen reader sees it.
    CProgressArea* ProgressArea() const { return m_area; }
    static QRect TextRect() { return QRect(15, 12, 440, 20); }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QImage m_bar;
    CPngBtn* m_close = nullptr;
    CProgressArea* m_area = nullptr;
    int m_position = kMinimum;
    QString m_text;
    bool m_writing = false;
};

} // namespace vorla
