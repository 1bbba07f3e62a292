/*
 * Shows seven colour buttons on the message-box face, with one selected at a time. Each button's
 * picked signal moves the selection; OK copies the selected button's colour into the result and
 * accepts, and the close button or Escape rejects. Without the background the constructor makes no
 * controls, and exec ends at once as cancelled.
 */
#include "ui/dialogs/PickClrDlg.h"

#include "app/TextTable.h"
#include "ui/controls/PaletteButton.h"
#include "resources/SkinFolder.h"
#include "ui/skin/InterfaceFont.h"
#include "ui/skin/SkinImage.h"
#include "ui/skin/UiTheme.h"
#include "ui/controls/PngBtn.h"

#include <QKeyEvent>
#include <QPainter>

namespace vorla {


QColor CPickClrDlg::PaletteColor(int index) {
    static const QColor palette[7] = {QColor(255, 0, 0),   QColor(0, 0, 255),   QColor(0, 255, 0),
                                      QColor(0, 255, 255), QColor(255, 0, 255), QColor(255, 255, 0),
                                      QColor(255, 255, 255)};
    // An index outside 0..6 gives an invalid QColor.
    return index >= 0 && index < 7 ? palette[index] : QColor();
}

CPickClrDlg::CPickClrDlg(QWidget* owner)
    : SkinnedDialog(owner) {
    setFont(DialogFont());
    SetSwallowedKeys({Qt::Key_F1}); // the help key; Escape closes as Cancel
    SetBackground(LoadSkinImage(SkinPath("msg_nr.png")));
    if (!Ready()) return;
    const int w = width(), h = height();

    m_close = NewSmallPngButton(this, "exit_nr.png", "exit_ov.png", "exit_ov.png", RectLTRB(w - 42, 10, w - 22, 32),
                                &Background());
    if (m_close) connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
    const std::string& ok = Text("tc_ok");
    m_ok = NewSmallPngButton(this, "btn_nr.png", "btn_ov.png", "btn_ov.png", RectLTRB(w - 129, h - 47, w - 99, h - 15),
                             &Background(), nullptr, QString::fromStdString(ok.empty() ? std::string("OK") : ok));
    if (m_ok) connect(m_ok, &QAbstractButton::clicked, this, &CPickClrDlg::OnOk);

    for (int i = 0; i < 7; ++i) {
        auto* b = new CPaletteButton(this);
        // The buttons are 28 pixels square and 48 apart, starting at x 100, with their tops at y
        // 90.
        b->setGeometry(RectLTRB(100 + 48 * i, 90, 128 + 48 * i, 118));
        b->SetColor(PaletteColor(i));
        b->SetIndex(i);
        b->SetDoubleClickDialog(false);
        b->SetFrameColor(QColor(250, 250, 250));
        connect(b, &CPaletteButton::picked, this, [this](int index) { OnPaletteButton(index); });
        b->show();
        m_palette[i] = b;
    }
    // The first button starts selected, matching m_result's red default, so OK without a choice
    // returns red.
    m_palette[0]->SetSelected(true);
}

CPickClrDlg::~CPickClrDlg() = default;

int CPickClrDlg::exec() {
    if (!Ready()) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void CPickClrDlg::OnPaletteButton(int index) {
    for (CPaletteButton* b : m_palette)
        if (b) b->SetSelected(false);
    // All buttons are cleared first, so at most one is selected; an index outside 0..6 leaves none
    // selected.
    if (index >= 0 && index < 7 && m_palette[index]) m_palette[index]->SetSelected(true);
}

void CPickClrDlg::OnOk() {
    for (CPaletteButton* b : m_palette) {
        // The first selected button wins; with none selected, m_result keeps its previous value.
        if (b && b->Selected()) {
            m_result = b->Color();
            break;
        }
    }
    accept();
}

void CPickClrDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (Ready()) p.drawImage(rect(), Background());
    p.setFont(font());
    p.setPen(Theme().txt);
    p.drawText(RectLTRB(12, 9, 112, 29), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_title);
    if (!m_message.isEmpty())
        p.drawText(RectLTRB(110, 98, 510, 118), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_message);
}

} // namespace vorla
