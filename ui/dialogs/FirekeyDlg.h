// The fire-key dialog: the key or mouse click a button repeats, how fast and
// how many times. The mouse itself carries the repeats out; the dialog only
// chooses the three values.
#pragma once

#include "buttons/FireKey.h"
#include "record/ProfileRecord.h"
#include "ui/window/MessageMap.h"
#include "ui/dialogs/SkinnedDialog.h"

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <memory>

class QLineEdit;

namespace vorla {

class CPngBtn;

class CFirekeyDlg : public SkinnedDialog, public MessageWindow<CFirekeyDlg> {
    Q_OBJECT
    VORLA_DECLARE_MESSAGE_MAP(CFirekeyDlg)
public:
    // `current`: the button's assignment; a fire key there gives the values
    // to start from.
    CFirekeyDlg(QWidget* owner, const KeyAssign& current);
    ~CFirekeyDlg() override;

    // Runs modally. Without its background picture it ends at once as
    // cancelled.
    int exec() override;

    // The confirmed values.
    uint8_t Key() const { return m_key; }
    uint8_t Speed() const { return m_speed; }
    uint8_t Count() const { return m_count; }

    // --- The call the button page makes ---
    // True when confirmed; the three values are then set.
    static bool FireKey(HWND owner, const KeyAssign& current, uint8_t& key, uint8_t& speed, uint8_t& count);

    // --- For the window and its checks ---
    CPngBtn* KeyButton() const { return m_keyButton; }
    CPngBtn* OkButton() const { return m_ok; }
    CPngBtn* CancelButton() const { return m_cancel; }
    CPngBtn* CloseButton() const { return m_close; }
    QLineEdit* SpeedField() const { return m_speedField; }
    QLineEdit* CountField() const { return m_countField; }
    QString KeyCaption() const;

    // A choice of the key menu arrives (wParam = item id).
    LRESULT OnMenuCommand(WPARAM wParam, LPARAM lParam);
    void OnKeyButton();
    void OnOk();
    void OnCancel();

protected:
    void paintEvent(QPaintEvent*) override;
    void done(int r) override;

private:
    void Build();
    QLineEdit* NewNumberField(const QRect& rect, int value);
    void SetKey(uint8_t key, const QString& caption);
    void CaptureKeyboardKey();

    QImage m_logo;
    uint8_t m_key = kFireDefaultKey;
    uint8_t m_speed = kFireDefaultSpeed;
    uint8_t m_count = kFireDefaultCount;
    CPngBtn* m_keyButton = nullptr;
    CPngBtn* m_ok = nullptr;
    CPngBtn* m_cancel = nullptr;
    CPngBtn* m_close = nullptr;
    QLineEdit* m_speedField = nullptr;
    QLineEdit* m_countField = nullptr;
};

} // namespace vorla
