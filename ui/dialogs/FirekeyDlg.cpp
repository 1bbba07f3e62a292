/*
 * Lets the user choose the key or mouse action a button repeats, with a speed and a count. The
 * constructor starts from the button's fire-key values, or from defaults, and builds controls only
 * when the skin background loaded; without it, exec ends at once as cancelled. The key button
 * opens a skinned menu whose choice comes back as WM_MENU_COMMAND through the message map to
 * OnMenuCommand. That choice either names a mouse action or starts a keyboard capture. OnOk checks
 * speed, count and key before accepting, and every way out destroys the menu first.
 */
#include "ui/dialogs/FirekeyDlg.h"

#include "ui/skin/QtText.h"

#include "app/TextTable.h"
#include "buttons/FunctionCatalogue.h"
#include "keys/KeyNames.h"
#include "config/AppConfig.h"
#include "platform/UserDialogs.h"
#include "resources/SkinFolder.h"
#include "ui/skin/InterfaceFont.h"
#include "ui/skin/SkinImage.h"
#include "ui/skin/UiTheme.h"
#include "ui/controls/MenuEx.h"
#include "ui/controls/PngBtn.h"
#include "ui/dialogs/MsgDlg.h"
#include "ui/dialogs/QtUserDialogs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <iterator>

namespace vorla {

// Routes the skinned menu's WM_MENU_COMMAND to OnMenuCommand.
VORLA_BEGIN_MESSAGE_MAP(CFirekeyDlg)
    VORLA_ON_MESSAGE(WM_MENU_COMMAND, OnMenuCommand)
VORLA_END_MESSAGE_MAP()

namespace {

QString TextOr(const char* key, const char* fallback) {
    const std::string& t = Text(key);
    return t.empty() ? QString::fromLatin1(fallback) : QString::fromStdString(t);
}
// A whole decimal number 0..255 (digits only, not empty).
bool ReadByte(const QString& text, int& value) {
    bool ok = false;
    value = text.toInt(&ok);
    // The sign checks matter because toInt accepts "+5" and "-0". "256" fails the range check; "0"
    // passes.
    return ok && !text.isEmpty() && value >= 0 && value <= 255 && !text.startsWith('+') && !text.startsWith('-');
}

// The layout, in dialog pixels.
const QRect kTitle = RectLTRB(12, 9, 112, 29);
const QRect kKeyButton = RectLTRB(130, 90, 230, 117);
const QRect kSpeedField = RectLTRB(270, 90, 340, 114);
const QRect kCountField = RectLTRB(400, 90, 470, 114);
const QPoint kLogo(25, 60);

// A label 126 pixels wide from 20 to 5 pixels above a control.
QRect LabelAbove(const QRect& control) {
    return QRect(control.left(), control.top() - 20, 126, 15);
}

} // namespace

CFirekeyDlg::CFirekeyDlg(QWidget* owner, const KeyAssign& current)
    : SkinnedDialog(owner), MessageWindow<CFirekeyDlg>(this) {
    setFont(UiFont());
    // Only a fire-key assignment replaces the default key, speed and count.
    if (current.dwFunID == kFunFire) {
        const FireKeyValues v = UnpackFireParameter(current.dwParameter);
        m_key = v.key;
        m_speed = v.speed;
        m_count = v.count;
    }
    SetBackground(LoadSkinImage(SkinPath("msg_nr.png")));
    // Without the background no control is built and every control pointer stays null.
    if (Ready()) Build();
}

// Destroys the key menu in case one is still open.
CFirekeyDlg::~CFirekeyDlg() { DestroyMenuEx(); }

QLineEdit* CFirekeyDlg::NewNumberField(const QRect& rect, int value) {
    auto* edit = new QLineEdit(this);
    edit->setGeometry(rect);
    edit->setFont(DialogFont(16, 600));
    edit->setStyleSheet(EditStyleSheet());
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    // The text is set before the handler is connected, so the starting value is not checked.
    edit->setText(QString::number(value));
    // Too large a number becomes 255 as it is typed; an empty field stays.
    connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        int n = 0;
        // "300" or an over-long number becomes "255". The new text raises textChanged again, but
        // "255" passes, so this does not repeat.
        if (!text.isEmpty() && !ReadByte(text, n)) edit->setText("255");
    });
    edit->show();
    return edit;
}

void CFirekeyDlg::Build() {
    m_logo = LoadSkinImage(SkinPath("firekeylogo.png"));

    m_close = NewSmallPngButton(this, "exit_nr.png", "exit_ov.png", "exit_ov.png", RectLTRB(489, 8, 516, 33),
                                &Background());
    // The close button cancels.
    if (m_close) connect(m_close, &QAbstractButton::clicked, this, &CFirekeyDlg::OnCancel);
    m_ok = NewSmallPngButton(this, "btn_nr.png", "btn_ov.png", "btn_dn.png", RectLTRB(305, 155, 403, 183),
                             &Background(), nullptr, TextOr("tc_ok", "OK"));
    if (m_ok) connect(m_ok, &QAbstractButton::clicked, this, &CFirekeyDlg::OnOk);
    m_cancel = NewSmallPngButton(this, "btn_nr.png", "btn_ov.png", "btn_dn.png", RectLTRB(414, 155, 514, 184),
                                 &Background(), nullptr, TextOr("tc_cancel", "Cancel"));
    if (m_cancel) connect(m_cancel, &QAbstractButton::clicked, this, &CFirekeyDlg::OnCancel);

    m_keyButton = NewSmallPngButton(this, "combo_nr.png", "combo_ov.png", "combo_dn.png", kKeyButton, &Background());
    if (m_keyButton) {
        const Rect& t = Config().rcComboText;
        const QRect textArea = RectLTRB(t.left, t.top, t.right, t.bottom);
        // An empty configured text area falls back to 80 x 27 pixels.
        m_keyButton->SetTextRect(textArea.isEmpty() ? QRect(0, 0, 80, 27) : textArea);
        connect(m_keyButton, &QAbstractButton::clicked, this, &CFirekeyDlg::OnKeyButton);
    }
    SetKey(m_key, Q(FireKeyName(m_key)));

    m_speedField = NewNumberField(kSpeedField, m_speed);
    m_countField = NewNumberField(kCountField, m_count);
    // A screen reader names the fields and the key button by the labels above them.
    m_speedField->setAccessibleName(Q(Text("tc_str2")));
    m_countField->setAccessibleName(Q(Text("tc_str1")));
    if (m_keyButton) m_keyButton->setAccessibleName(Q(Text("tc_fire")));
    setAccessibleName(Q(Text("tc_fire")));
}

int CFirekeyDlg::exec() {
    if (!Ready()) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected; // no background: closed at once, as after Cancel
    }
    return QDialog::exec();
}

QString CFirekeyDlg::KeyCaption() const { return m_keyButton ? m_keyButton->Text() : QString(); }

void CFirekeyDlg::SetKey(uint8_t key, const QString& caption) {
    m_key = key;
    if (!m_keyButton) return;
    m_keyButton->SetText(caption, 10);
    // The tooltip repeats the caption only when the theme turns button tips on.
    if (Theme().btnTips) m_keyButton->SetTooltip(caption);
}

void CFirekeyDlg::OnKeyButton() {
    if (!m_keyButton) return;
    const UiTheme& t = Theme();
    // Ids 1 to 3 are the mouse actions; kFireMenuKeyboard starts a keyboard capture.
    const MenuExItem items[] = {
        {kMenuTopLevel, 1, Text("tc_click")},
        {kMenuTopLevel, 2, Text("tc_menu")},
        {kMenuTopLevel, 3, Text("tc_middle")},
        {kMenuTopLevel, kFireMenuKeyboard, Text("tc_shift")},
    };
    // As wide as the button, or as the longest text needs.
    int width = m_keyButton->width();
    for (const MenuExItem& item : items)
        width = std::max(width, m_keyButton->fontMetrics().horizontalAdvance(Q(item.text)) + 36);
    // The menu opens at the button's bottom-left corner, in screen coordinates.
    const QPoint at = m_keyButton->mapToGlobal(QPoint(0, m_keyButton->height()));
    // Returns at once; the choice arrives later as WM_MENU_COMMAND.
    CreateMenuEx(Hwnd(), 20, width, at, t.menuTxtNr, t.menuTxtOv, t.menuTxtDn, MenuImagePaths(), 0, t.menuBackground,
                 items, int(std::size(items)));
}

LRESULT CFirekeyDlg::OnMenuCommand(WPARAM wParam, LPARAM) {
    DestroyMenuEx();
    const uint32_t id = uint32_t(wParam);
    // A non-zero key means the id named a mouse action; any other id than the keyboard item is
    // ignored.
    if (const uint8_t key = FireMenuMouseAction(id)) {
        SetKey(key, Q(FireKeyName(key)));
    } else if (id == kFireMenuKeyboard) {
        CaptureKeyboardKey();
    }
    return 0;
}

void CFirekeyDlg::CaptureKeyboardKey() {
    uint32_t result = 0;
    // A cancelled capture, or one that returns 0, keeps the current key.
    if (!CMsgDlg::KeyCapture(this, Q(Text("tc_msg7")), true, false, result) || result == 0) return;
    const uint8_t modifiers = ComboModifiers(result);
    uint8_t key = m_key;
    if (modifiers == 0) {
        key = ComboKey1(result);
    } else if ((modifiers & (modifiers - 1)) == 0) {
        key = FireModifierKey(modifiers); // exactly one modifier: that modifier's own key
    } // several modifiers name no single key: the key stays
    // Keyboard keys take their caption from KeyName, mouse actions from FireKeyName.
    SetKey(key, Q(KeyName(key)));
}

void CFirekeyDlg::OnOk() {
    DestroyMenuEx();
    int speed = 0, count = 0;
    // Checked in the order speed, count, key; the first failure shows its message and keeps the
    // dialog open.
    if (!m_speedField || !ReadByte(m_speedField->text(), speed)) {
        Dialogs().Message(Hwnd(), "The value of speed is invalid");
        return;
    }
    if (!m_countField || !ReadByte(m_countField->text(), count)) {
        Dialogs().Message(Hwnd(), "The value of count is invalid");
        return;
    }
    if (m_key == 0) {
        Dialogs().Message(Hwnd(), "The value of key is invalid");
        return;
    }
    // The speed passes through AcceptedFireSpeed; the count is kept as typed.
    m_speed = AcceptedFireSpeed(unsigned(speed));
    m_count = uint8_t(count);
    accept();
}

void CFirekeyDlg::OnCancel() {
    DestroyMenuEx();
    reject();
}

void CFirekeyDlg::done(int r) {
    // Covers every way the dialog closes, including Escape.
    DestroyMenuEx();
    QDialog::done(r);
}

void CFirekeyDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The background is stretched over the whole dialog.
    if (Ready()) p.drawImage(rect(), Background());
    if (!m_logo.isNull()) p.drawImage(kLogo, m_logo);
    p.setFont(font());
    p.setPen(Theme().txt);
    const int line = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    p.drawText(kTitle, line, Q(Text("tc_fire")));
    p.drawText(LabelAbove(kKeyButton), line, Q(Text("tc_fire")));
    p.drawText(LabelAbove(kSpeedField), line, Q(Text("tc_str2")));
    p.drawText(LabelAbove(kCountField), line, Q(Text("tc_str1")));
    // The word-wrapped hint goes 5 pixels below the key button and is 380 pixels wide.
    p.drawText(QRect(kKeyButton.left(), kKeyButton.bottom() + 1 + 5, 380, 30),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Q(Text("tc_str3")));
}


// ---------------------------------------------------------------------------

bool CFirekeyDlg::FireKey(HWND owner, const KeyAssign& current, uint8_t& key, uint8_t& speed, uint8_t& count) {
    CFirekeyDlg dlg(WidgetOf(owner), current);
    // The three outputs are written only when the dialog is accepted.
    if (dlg.exec() != QDialog::Accepted) return false;
    key = dlg.Key();
    speed = dlg.Speed();
    count = dlg.Count();
    return true;
}

} // namespace vorla
