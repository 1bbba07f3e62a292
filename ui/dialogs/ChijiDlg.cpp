/*
 * Lets the user choose the gun a button presets, with one option, a value, a speed, the gun's
 * colour and the profile's trigger choice. The constructor keeps one record per gun, seeded with
 * defaults and overridden by the button's stored preset, then builds the controls over the skin
 * picture and shows that gun. A click on the picture list goes through ShowGun, which refreshes
 * the swatch, the offered options, the value and speed fields and the title. OnOk gathers the
 * choices into the result and writes the gun's colour into the profile. GunPreset runs the dialog
 * modally and packs that result for the caller.
 */
#include "ui/dialogs/ChijiDlg.h"

#include "ui/skin/QtText.h"

#include "app/TextTable.h"
#include "buttons/FunctionCatalogue.h"
#include "config/AppConfig.h"
#include "ui/controls/ColorSwatch.h"
#include "platform/UserDialogs.h"
#include "resources/SkinFolder.h"
#include "ui/skin/InterfaceFont.h"
#include "ui/skin/SkinImage.h"
#include "ui/skin/UiTheme.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/TreeCtrlImageEx.h"
#include "ui/dialogs/MsgDlg.h"
#include "ui/dialogs/QtUserDialogs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace vorla {


namespace {

// An empty text-table entry falls back to the given Latin-1 text.
QString TextOr(const char* key, const char* fallback) {
    const std::string& t = Text(key);
    return t.empty() ? QString::fromLatin1(fallback) : Q(t);
}

constexpr const char* kBackground = "chiji_nr.png";
const QSize kFallbackSize(600, 620); // the dialog's size when its picture is missing
const QColor kFallbackColor(30, 32, 36);

// The layout, in dialog pixels. The option radios are stacked 25 pixels
// apart; the number fields lie 40 pixels below the last radio.
const QPoint kFirstOption(240, 190);
constexpr int kOptionStep = 25;
constexpr int kRadioSize = 20;
// Counts three radios: 190 + 2 * 25 + 20 + 40 = 300, so the third radio spans 240..260 and the
// fields start 40 pixels lower. The 190 repeats kFirstOption's y, so the two must change together.
constexpr int kFieldsTop = 190 + 2 * kOptionStep + kRadioSize + 40;
const QRect kValueField(240, kFieldsTop, 60, 24);
const QRect kSpeedField(400, kFieldsTop, 60, 24);
const QRect kSwatch(240, kFieldsTop + 72, 60, 24);
// 300 + 148 = 448; the two trigger radios sit at y 448 and 481, with their heading drawn 26 pixels
// above the first.
constexpr int kTriggerTop = kFieldsTop + 148;
constexpr int kTriggerStep = 33;
constexpr int kLabelGap = 8; // between a radio and its text

// A label from 22 to 4 pixels above a control.
QRect LabelAbove(const QRect& control, int width = 150) {
    return QRect(control.left(), control.top() - 22, width, 18);
}

} // namespace

CChijiDlg::CChijiDlg(QWidget* owner, ProfileFile& profile, const KeyAssign& current)
    : SkinnedDialog(owner), m_profile(profile) {
    setWindowTitle(kMsgTopWindowText);
    setObjectName(kMsgTopWindowText);
    setFont(UiFont());
    // Every gun starts at option 0, that option's default value and the default speed, so guns the
    // assignment does not name still show usable values.
    for (int g = 0; g < kGunCount; ++g) m_records[g] = GunRecord{g, 0, GunDefaultValue(g, 0), kGunDefaultSpeed};
    int gun = 0;
    // Only a gun-preset assignment seeds a record; an unpacked gun index outside the list is
    // ignored and gun 0 is shown with its defaults.
    if (current.dwFunID == kFunGun) {
        const GunRecord stored = UnpackGunParameter(current.dwParameter);
        if (stored.gun < kGunCount) {
            gun = stored.gun;
            m_records[gun] = stored;
        }
    }
    const QImage picture = LoadSkinImage(ChijiSkinPath(kBackground));
    // A missing picture only warns; the dialog still opens, and Build gives it the fallback size
    // and colour.
    if (picture.isNull()) Dialogs().SystemBox(std::string(kBackground) + " missed", kWarrningCaption);
    // The window keeps every pixel that is not within 10 of pure green.
    SetBackground(picture, QColor(0, 255, 0), 10);
    Build();

    // The list selection is set before ShowGun, because SelectOption reads the selected gun to
    // choose the default value.
    if (m_list) m_list->SelectByData(uint32_t(gun));
    ShowGun(gun);
    // Needed after ShowGun: its SelectOption call writes the option's default into the value
    // field, and this puts the stored value back.
    if (m_valueField) m_valueField->setText(QString::number(m_records[gun].value));
}

CChijiDlg::~CChijiDlg() = default;

QLineEdit* CChijiDlg::NewNumberField(const QRect& rect) {
    auto* edit = new QLineEdit(this);
    edit->setGeometry(rect);
    edit->setFont(DialogFont(16, 600));
    edit->setStyleSheet(EditStyleSheet());
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    edit->show();
    return edit;
}

void CChijiDlg::Build() {
    // Without a background picture the dialog has no size of its own, so it takes 600 x 620 before
    // the buttons are placed from width() and height().
    if (!Ready()) {
        setFixedSize(kFallbackSize);
        CentreOnOwner();
    }
    const int w = width(), h = height();
    // With no picture the buttons get a null backdrop.
    const QImage* bg = Ready() ? &Background() : nullptr;
    const AppConfig& c = Config();

    // The close button sits 42 to 22 pixels from the right edge; at width 600 that is x 558 to
    // 578.
    m_close = NewSmallPngButton(this, "exit_nr.png", "exit_ov.png", "exit_ov.png", RectLTRB(w - 42, 10, w - 22, 32), bg);
    if (m_close) connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
    m_ok = NewSmallPngButton(this, "btn_nr.png", "btn_ov.png", "btn_ov.png", RectLTRB(w - 129, h - 47, w - 31, h - 18),
                             bg, nullptr, TextOr("tc_ok", "OK"));
    if (m_ok) connect(m_ok, &QAbstractButton::clicked, this, &CChijiDlg::OnOk);

    // The option radios go at x 240 and y 190, 215, 240, and so on.
    for (int o = 0; o < kGunOptionCount; ++o) {
        const QPoint at = kFirstOption + QPoint(0, kOptionStep * o);
        m_options[o] = NewSmallPngButton3(this, "radio_nr.png", "radio_nr.png", "radio_dn.png", at, bg, nullptr,
                                          nullptr, CPngBtn::Toggle);
        // A radio that failed to build stays null; every later use checks for that.
        if (!m_options[o]) continue;
        m_options[o]->SetRole(CPngBtn::Role::Radio);
        connect(m_options[o], &QAbstractButton::clicked, this, [this, o] { SelectOption(o); });
    }

    m_valueField = NewNumberField(kValueField);
    connect(m_valueField, &QLineEdit::textEdited, this, &CChijiDlg::OnValueEdited);
    m_speedField = NewNumberField(kSpeedField);
    connect(m_speedField, &QLineEdit::textEdited, this, &CChijiDlg::OnSpeedEdited);
    // With the speed field hidden, OnOk keeps the gun's stored speed instead of reading the field.
    m_speedField->setVisible(c.ShowGunSpeed != 0);
    // A screen reader names the controls by the labels the face draws beside them.
    static const char* const optionLabels[3] = {"tc_chiji5", "tc_chiji8", "tc_chiji6"};
    // Bounded by 3 as well, since only three label keys exist.
    for (int o = 0; o < kGunOptionCount && o < 3; ++o)
        if (m_options[o]) m_options[o]->setAccessibleName(Q(Text(optionLabels[o])));
    m_valueField->setAccessibleName(Q(Text("tc_chiji16")));
    m_speedField->setAccessibleName(Q(Text("tc_chiji13")));

    m_swatch = new CColorSwatch(this);
    m_swatch->setGeometry(kSwatch);
    m_swatch->setAccessibleName(Q(Text("tc_chiji18")));
    m_swatch->show();

    for (int i = 0; i < 2; ++i) {
        const QPoint at(kFirstOption.x(), kTriggerTop + kTriggerStep * i);
        m_triggers[i] = NewSmallPngButton3(this, "radio_nr.png", "radio_nr.png", "radio_dn.png", at, bg, nullptr,
                                           nullptr, CPngBtn::Toggle);
        if (!m_triggers[i]) continue;
        m_triggers[i]->SetRole(CPngBtn::Role::Radio);
        m_triggers[i]->setAccessibleName(Q(Text(i == 0 ? "tc_chiji10" : "tc_chiji11")));
        connect(m_triggers[i], &QAbstractButton::clicked, this, [this, i] { SelectTrigger(i); });
    }
    // The trigger radios show the profile's trigger bit: set selects the second radio.
    SelectTrigger((m_profile.dwGunOptions & kGunTriggerBit) ? 1 : 0);

    const QRect listRect = RectLTRB(c.rcGunList.left, c.rcGunList.top, c.rcGunList.right, c.rcGunList.bottom);
    m_list = new CTreeCtrlImageEx(this, kGunListId, bg, "", "", listRect);
    // A non-positive configured height falls back to 62 pixels per row.
    m_list->SetItemHeight(c.GunItemH > 0 ? c.GunItemH : 62);
    m_list->SetBackgroundColor(qRgb(13, 15, 18));
    m_list->SetSelectionColor(qRgb(0, 157, 192));
    m_list->SetHoverHighlight(true);
    m_list->SetHoverColor(qRgb(66, 72, 81));
    m_list->SetFrameColor(Qt::black); // no frame: the picture's well frames the list
    m_list->SetScaling(CTreeCtrlImageEx::Scaling::None);
    m_list->SetNotifyOnlyOnChange(false); // every click shows the gun again
    connect(m_list, &CTreeCtrlEx::itemClicked, this, &CChijiDlg::OnGunListClick);
    // A screen reader speaks each row as the name of the gun in its data.
    m_list->SetSpokenNames([](const TreeNode& node) { return QString::fromLatin1(GunName(node.data)); });
    m_list->setAccessibleName(Q(Text("tc_chiji12")));
    // One item per gun with its index as data, drawn from "<base>.png" and, while hovered or
    // selected, "<base>-ov.png".
    for (int g = 0; g < kGunCount; ++g) {
        const std::string base = GunPictureBase(g);
        m_list->InsertPictureItem(kTreeRoot, ChijiSkinPath(base + ".png"), ChijiSkinPath(base + "-ov.png"), uint32_t(g));
    }
    m_list->show();
}

QRect CChijiDlg::GunRowRect(int gun) const {
    if (!m_list) return QRect();
    TreeItem item = kTreeNone;
    // Returns 1 at the first root child whose data is the gun, which records that item; with no
    // match the item stays kTreeNone.
    m_list->Model().WalkChildren(
        kTreeRoot,
        [&](TreeItem i, TreeNode& node, const std::string&) {
            if (node.data != uint32_t(gun)) return 0;
            item = i;
            return 1;
        },
        false);
    const QRect row = m_list->ItemRect(item);
    // A null row is returned as is; otherwise it is shifted by the viewport's offset within the
    // dialog.
    return row.isNull() ? row : row.translated(m_list->viewport()->mapTo(this, QPoint(0, 0)));
}

int CChijiDlg::SelectedGun() const {
    const TreeNode* node = m_list ? m_list->FindNode(m_list->Selected()) : nullptr;
    // -1 when there is no list, no selection, or the selected item's data is not a gun index.
    return node && node->data < uint32_t(kGunCount) ? int(node->data) : -1;
}

void CChijiDlg::OnGunListClick(TreeItem item) {
    // Covers both an empty click and a selection that carries no gun.
    if (item == kTreeNone || SelectedGun() < 0) {
        // A click beside the guns keeps the gun that is shown.
        if (m_list) m_list->SelectByData(uint32_t(m_shown));
        return;
    }
    ShowGun(SelectedGun());
}

void CChijiDlg::ShowGun(int gun) {
    // An out-of-range gun shows gun 0.
    if (gun < 0 || gun >= kGunCount) gun = 0;
    m_shown = gun;
    const GunRecord& r = m_records[gun];
    // The swatch shows the colour the profile stores for this gun, not one kept in the record.
    m_swatch->SetColor(FromColorRef(m_profile.GunColor[gun]));
    // Option 0 is always shown; options 1 and up appear only where GunOptionOffered allows them
    // for this gun.
    for (int o = 1; o < kGunOptionCount; ++o)
        if (m_options[o]) m_options[o]->setVisible(GunOptionOffered(gun, o));
    SelectOption(GunOptionOffered(gun, r.option) ? r.option : 0); // a hidden option is never the choice
    m_speedField->setText(QString::number(r.speed));
    // Reads "<list label> - <gun name>" and is drawn by paintEvent.
    m_title = QString("%1 - %2").arg(Q(Text("tc_chiji12")), QString::fromLatin1(GunName(unsigned(gun))));
    update();
}

void CChijiDlg::SelectOption(int option) {
    // Clears every radio first, so at most one stays checked; an out-of-range option leaves none
    // checked.
    for (CPngBtn* radio : m_options)
        if (radio) radio->SetChecked(false);
    if (option >= 0 && option < kGunOptionCount && m_options[option]) m_options[option]->SetChecked(true);
    const int gun = SelectedGun() >= 0 ? SelectedGun() : m_shown;
    // Every option change resets the value field to that option's default for the selected gun (or
    // the shown one), discarding a typed value.
    m_valueField->setText(QString::number(GunDefaultValue(gun, option)));
}

void CChijiDlg::SelectTrigger(int i) {
    for (int k = 0; k < 2; ++k)
        if (m_triggers[k]) m_triggers[k]->SetChecked(k == i);
}

// While typing: empty stays, a non-number becomes 0, above 63 becomes 63.
void CChijiDlg::OnValueEdited(const QString& text) {
    if (text.isEmpty()) return;
    bool ok = false;
    const int n = text.toInt(&ok);
    QString fixed;
    // The validator allows digits only, so toInt fails only on a number too long for int, such as
    // eleven nines, which becomes 0. "70" becomes "63".
    if (!ok) fixed = "0";
    else if (n > kGunValueMax) fixed = QString::number(kGunValueMax);
    if (fixed.isEmpty()) return;
    m_valueField->setText(fixed);
    // Puts the cursor at the end of the replaced text.
    m_valueField->setCursorPosition(int(fixed.size()));
}

// While typing: empty stays, 0 or a non-number becomes 1, above 255 becomes 255.
void CChijiDlg::OnSpeedEdited(const QString& text) {
    if (text.isEmpty()) return;
    bool ok = false;
    const int n = text.toInt(&ok);
    QString fixed;
    // "0" becomes "1" and "300" becomes "255"; "007" reads as 7 and is left as typed.
    if (!ok || n == 0) fixed = "1";
    else if (n > 255) fixed = "255";
    if (fixed.isEmpty()) return;
    m_speedField->setText(fixed);
    m_speedField->setCursorPosition(int(fixed.size()));
}

void CChijiDlg::OnOk() {
    GunRecord r;
    // With no gun selected the result is gun 0.
    r.gun = std::max(SelectedGun(), 0);
    r.option = 0;
    for (int o = 0; o < kGunOptionCount; ++o)
        if (m_options[o] && m_options[o]->Checked()) r.option = o;
    bool ok = false;
    const int value = m_valueField->text().toInt(&ok);
    // An empty or unreadable value field gives kGunValueFallback.
    r.value = ok ? uint8_t(value) : kGunValueFallback;
    // Without the speed field, or with it left empty, the gun keeps its speed.
    const int speed = m_speedField->text().toInt(&ok);
    r.speed = (Config().ShowGunSpeed != 0 && ok) ? uint8_t(speed) : m_records[m_shown].speed;
    m_result = r;
    // True only when the second trigger radio is checked.
    m_trigger = m_triggers[1] && m_triggers[1]->Checked();
    // The colour is written into the profile here, before the caller sees the result.
    m_profile.GunColor[r.gun] = ToColorRef(m_swatch->Color());
    accept();
}

void CChijiDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Draws the skin picture, or fills with the fallback colour when there is none.
    PaintBackground(p, kFallbackColor);
    p.setFont(font());
    p.setPen(Theme().txt);
    const int line = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    p.drawText(RectLTRB(12, 9, width() - 60, 29), line, m_title);

    // Texts beside the radios, centred on them.
    auto beside = [&](const CPngBtn* radio, const QString& text) {
        if (!radio || radio->isHidden()) return;
        const QRect r = radio->geometry();
        // Each label starts 8 pixels right of its radio and is 18 pixels high, centred on the
        // radio; hidden options get no label.
        p.drawText(QRect(r.right() + 1 + kLabelGap, r.center().y() - 9, 220, 18), line, text);
    };
    beside(m_options[0], Q(Text("tc_chiji5")));
    beside(m_options[1], Q(Text("tc_chiji8")));
    beside(m_options[2], Q(Text("tc_chiji6")));
    beside(m_triggers[0], Q(Text("tc_chiji10")));
    beside(m_triggers[1], Q(Text("tc_chiji11")));

    p.drawText(LabelAbove(kValueField), line, Q(Text("tc_chiji16")));
    // The range hint sits 6 pixels right of the value field.
    p.drawText(QRect(kValueField.right() + 1 + 6, kValueField.top(), 90, kValueField.height()), line, "(0 ~ 63)");
    // The speed label follows the field's visibility.
    if (m_speedField && !m_speedField->isHidden()) p.drawText(LabelAbove(kSpeedField), line, Q(Text("tc_chiji13")));
    p.drawText(LabelAbove(kSwatch), line, Q(Text("tc_chiji18")));
    p.drawText(QRect(kFirstOption.x(), kTriggerTop - 26, 250, 18), line, Q(Text("tc_chiji4")));
}

// ---------------------------------------------------------------------------

bool CChijiDlg::GunPreset(HWND owner, ProfileFile& profile, const KeyAssign& current, uint32_t& parameter,
                         bool& threeClick) {
    // Closing, Escape and the close button all return false; only an accepted dialog packs its
    // result.
    CChijiDlg dlg(WidgetOf(owner), profile, current);
    if (dlg.exec() != QDialog::Accepted) return false;
    parameter = PackGunParameter(dlg.Result());
    threeClick = dlg.Trigger();
    return true;
}

} // namespace vorla
