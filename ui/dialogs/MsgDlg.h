// The skinned message box: a message, a question, a text or number input,
// or the key capture dialog, all drawn from the skin; a message or question
// box grows to its text. Its window text is
// "VorlaMsgTopWindow" so the main window can close it on exit.
#pragma once

#include "buttons/KeyCapture.h"

#include "ui/dialogs/SkinnedDialog.h"

#include <QDialog>
#include <QImage>
#include <QString>

#include <memory>

class QLineEdit;

namespace vorla {

class CPngBtn;

constexpr const char* kMsgTopWindowText = "VorlaMsgTopWindow";

class CMsgDlg : public SkinnedDialog {
    Q_OBJECT
public:
    enum MsgKind { KindMessage = 1, KindText = 2, KindNumber = 3, KindKeyCapture = 4, KindQuestion = 5 };

    CMsgDlg(QWidget* owner, MsgKind kind, const QString& text, bool singleKey = false, bool modifierBoxes = false);
    ~CMsgDlg() override;

    // Runs the dialog modally. Without its background picture it ends at once
    // as cancelled.
    int exec() override;

    // The dialog's controls are made; false when the background is missing.

    QString TextResult() const { return m_textResult; }
    int NumberResult() const { return m_numberResult; }
    uint32_t CaptureResult() const { return m_captureResult; }

    // --- The calls the program makes ---
    static int Message(QWidget* owner, const QString& text);
    static bool Question(QWidget* owner, const QString& text);
    // Confirmed with a non-empty text (at most 259 characters).
    static bool Input(QWidget* owner, const QString& prompt, QString& text);
    static bool NumberInput(QWidget* owner, const QString& prompt, int& number);
    // Confirmed with a non-zero capture result.
    static bool KeyCapture(QWidget* owner, const QString& prompt, bool singleKey, bool modifierBoxes,
                           uint32_t& result);

    // --- For the window and its checks ---
    MsgKind Kind() const { return m_kind; }
    QString Title() const { return m_title; }
    QString MessageText() const { return m_text; }
    CPngBtn* OkButton() const { return m_ok; }
    CPngBtn* CancelButton() const { return m_cancel; }
    CPngBtn* CloseButton() const { return m_close; }
    CPngBtn* ModifierBox(int i) const { return i >= 0 && i < 4 ? m_boxes[i] : nullptr; } // Shift, Ctrl, Alt, Win
    QLineEdit* Edit() const { return m_edit; }
    bool HasIcon() const { return !m_icon.isNull(); }
    QRect TextRect() const;

    void OnOk();
    void OnCancel();

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // A message or question longer than the face's room makes the face
    // taller (up to the screen's height), so no line is cut off.
    void GrowToText();
    void Build();
    void CaptureKey(QKeyEvent* e);

    MsgKind m_kind;
    bool m_modifierBoxes = false;
    QString m_text;
    QString m_title;
    QImage m_icon;
    CPngBtn* m_ok = nullptr;
    CPngBtn* m_cancel = nullptr;
    CPngBtn* m_close = nullptr;
    CPngBtn* m_boxes[4] = {nullptr, nullptr, nullptr, nullptr};
    QLineEdit* m_edit = nullptr;
    std::unique_ptr<vorla::KeyCapture> m_capture;
    QString m_textResult;
    int m_numberResult = 0;
    uint32_t m_captureResult = 0;
};

// Closes every open window carrying the text "VorlaMsgTopWindow" as cancelled.
void CloseMessageWindows();

} // namespace vorla
