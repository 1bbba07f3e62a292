// The skinned colour picker: seven palette colours on the message-box
// background, one of them selected; OK returns the selected colour.
#pragma once

#include "ui/dialogs/SkinnedDialog.h"

#include <QDialog>
#include <QImage>

#include <memory>

namespace vorla {

class CPaletteButton;
class CPngBtn;

class CPickClrDlg : public SkinnedDialog {
    Q_OBJECT
public:
    explicit CPickClrDlg(QWidget* owner);
    ~CPickClrDlg() override;

    // Ends at once as cancelled when the background picture is missing.
    int exec() override;

    void SetTitle(const QString& title) { m_title = title; update(); }
    void SetMessage(const QString& text) { m_message = text; update(); }
    QColor Result() const { return m_result; }

    // The palette, in order: red, blue, green, cyan, magenta, yellow, white.
    static QColor PaletteColor(int index);

    CPaletteButton* PaletteButton(int index) const { return index >= 0 && index < 7 ? m_palette[index] : nullptr; }
    CPngBtn* OkButton() const { return m_ok; }
    CPngBtn* CloseButton() const { return m_close; }

    // A palette button pressed: it becomes the one selected.
    void OnPaletteButton(int index);
    void OnOk();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_title, m_message;
    QColor m_result{255, 0, 0};
    CPaletteButton* m_palette[7] = {};
    CPngBtn* m_ok = nullptr;
    CPngBtn* m_close = nullptr;
};

} // namespace vorla
