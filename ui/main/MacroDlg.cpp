/*
 * The macro editing page: a tree of the library's macros, a flat list of the selected macro's
 * events, a record toggle, an auto-delay box, three repeat radios with a count box, an insert
 * menu, a save button and optional operation buttons. Clicking a macro calls ShowMacro, which
 * fills the controls and the event list. Each edit sets change bits on the selected record through
 * MarkDirty and shows the save button. Saving copies only the changed parts back (PageToRecord)
 * before the library saves. While recording, keys become events through RecordKey and TakeKey, and
 * most commands are refused.
 */
#include "ui/main/MacroDlg.h"

#include "ui/skin/QtText.h"

#include "app/Log.h"
#include "app/TextTable.h"
#include "config/AppConfig.h"
#include "macro/MacroLimits.h"
#include "macro/MacroList.h"
#include "macro/MacroMenus.h"
#include "platform/Clock.h"
#include "platform/UserDialogs.h"
#include "resources/SkinFolder.h"
#include "ui/skin/InterfaceFont.h"
#include "ui/input/KeyTranslation.h"
#include "ui/skin/SkinImage.h"
#include "ui/skin/UiTheme.h"
#include "ui/controls/MenuEx.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/TreeCtrlEx.h"
#include "ui/dialogs/MsgDlg.h"
#include "ui/main/KeyDlg.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>

namespace vorla {

// Function menu choices arrive here as WM_MENU_COMMAND, with the item id in wParam and the menu
// set in lParam.
VORLA_BEGIN_MESSAGE_MAP(CMacroDlg)
    VORLA_ON_MESSAGE(WM_MENU_COMMAND, OnMenuCommand)
VORLA_END_MESSAGE_MAP()

namespace {


const QColor kMenuBackground(0x32, 0x32, 0x32);

// The radios in the order of their numbers and the loop mode each stands for.
constexpr uint32_t kRadioLoopMode[3] = {0, 2, 1};
// These keys also serve as the radios' accessible names and as their painted labels. Key 0 also
// names the count box.
constexpr const char* kRadioTexts[3] = {"tc_macro_loop1", "tc_macro_loop2", "tc_macro_loop3"};

// A text in its rectangle, word-wrapped; ended with an ellipsis when it
// does not fit.
void DrawFittedText(QPainter& p, const QRect& r, const QString& text) {
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const QRect needed = p.fontMetrics().boundingRect(r, flags, text);
    // A text that fits whole is drawn in one call; only an overflowing text is broken by hand
    // below.
    if (needed.height() <= r.height() && needed.width() <= r.width()) {
        p.drawText(r, flags, text);
        return;
    }
    // Keep the lines that fit, the last one ended with an ellipsis.
    const QFontMetrics fm = p.fontMetrics();
    // Lines that fit, at least one. For example, a height of 50 with a spacing of 16 gives 3
    // lines.
    const int lines = std::max(1, r.height() / std::max(1, fm.lineSpacing()));
    QString rest = text;
    int y = r.top();
    for (int line = 0; line < lines && !rest.isEmpty(); ++line) {
        QString piece;
        if (line == lines - 1) {
            // The last line takes all remaining text and elides it at the rectangle's width.
            piece = fm.elidedText(rest, Qt::ElideRight, r.width());
            rest.clear();
        } else {
            int cut = rest.size();
            // Steps back to the previous space until the piece fits. With no space before the cut,
            // it drops one character at a time.
            while (cut > 0 && fm.horizontalAdvance(rest.left(cut)) > r.width()) {
                const int space = rest.lastIndexOf(' ', cut - 1);
                cut = space > 0 ? space : cut - 1;
            }
            // At least one character is taken, so the loop advances even when a single character
            // is wider than the rectangle.
            if (cut <= 0) cut = 1;
            piece = rest.left(cut);
            // Trimming drops the space at the break, so the next line does not start with it.
            rest = rest.mid(cut).trimmed();
        }
        p.drawText(QRect(r.left(), y, r.width(), fm.lineSpacing()), Qt::AlignLeft | Qt::AlignTop, piece);
        y += fm.lineSpacing();
    }
}

} // namespace

// Stretches the three state pictures to `width`, keeping `left` and `right` pixels at the edges
// unstretched. The normal picture also serves as the disabled one.
void CMacroDlg::Widen(CPngBtn* b, const std::array<const char*, 3>& pictures, int width, int left, int right) {
    QImage p[3];
    for (int i = 0; i < 3; ++i) p[i] = StretchMiddle(LoadSkinImage(SkinPath(pictures[size_t(i)])), width, left, right);
    b->SetPictures(p[0], p[1], p[2]);
    b->SetDisabledPicture(p[0]);
    // The size must be set before the geometry is handed to WhenPiece, whose callback gives the
    // button its background piece.
    b->resize(p[0].size());
    WhenPiece(b->geometry(), b, [b](const QImage& piece) { b->SetBackground(piece); });
}

CMacroDlg::CMacroDlg(QWidget* parent, const QImage& mainBackground, const QRect& area, MacroLibrary& library)
    : SkinnedPage(parent, kPicture, &mainBackground, area), MessageWindow<CMacroDlg>(this), m_library(library) {
    setFont(UiFont());
    setFocusPolicy(Qt::ClickFocus);
    Build();
    // Registers the page with the library; the destructor removes it again.
    m_library.SetHooks(this);
    // The main window fills the tree before it makes this page.
    if (!m_library.TreeFilled()) m_library.FillTree();
}

CMacroDlg::~CMacroDlg() {
    m_library.SetHooks(nullptr);
    // Detaches the macro tree from the library's tree model while the page is taken down.
    if (m_macroTree) m_macroTree->UseModel(nullptr);
}

// ---------------------------------------------------------------------------
// Controls

CTreeCtrlEx* CMacroDlg::NewTree(int id, const Rect& rect) {
    const AppConfig& c = Config();
    const UiTheme& t = Theme();
    // ListTrans 1 draws the tree over the skin's background pieces. Any other value gives an
    // opaque list colour from the theme.
    const bool seeThrough = c.ListTrans == 1;
    auto* tree = new CTreeCtrlEx(this, id, seeThrough ? SkinBackground(Pieces()) : SkinBackground(), SkinPath("open.png"),
                                 SkinPath("close.png"), ToQRect(rect));
    if (!seeThrough) tree->SetBackgroundColor(qRgba(t.listBackground.red(), t.listBackground.green(),
                                                    t.listBackground.blue(), 0xFF));
    tree->SetSelectionColor(qRgba(t.listItem.red(), t.listItem.green(), t.listItem.blue(), 0xFF));
    tree->SetTextColors(t.listTxtNr, t.listTxtDn);
    tree->SetFrameColor(t.macFrame);
    tree->SetDebugFrames(t.uiDebug != 0);
    // Each handler also receives the tree id, so one set of handlers serves both trees.
    connect(tree, &CTreeCtrlEx::itemClicked, this, [this, id](TreeItem item) { OnTreeClick(id, item); });
    connect(tree, &CTreeCtrlEx::itemRightClicked, this, [this, id](TreeItem item) { OnTreeRClick(id, item); });
    connect(tree, &CTreeCtrlEx::itemDoubleClicked, this, [this, id](TreeItem item) { OnTreeDblClk(id, item); });
    tree->show();
    return tree;
}

void CMacroDlg::Build() {
    const AppConfig& c = Config();
    const SkinBackground bg = Pieces();
    const bool tips = c.BtnTips != 0;

    m_macroTree = NewTree(kMacroTreeId, c.rcMacroList);
    m_macroTree->UseModel(&m_library.Tree());
    m_macroTree->setAccessibleName(Q(Text("tc_macro_list")));
    m_eventTree = NewTree(kEventListId, c.rcKeyList);
    m_eventTree->setAccessibleName(Q(Text("tc_macro_key_list")));
    m_eventTree->SetMaxDepth(0);
    m_events = std::make_unique<EventList>(m_eventTree->Model());
    // The three event pictures; a missing one leaves its items without.
    const auto picture = [](const char* file) {
        const std::string path = SkinPath(file);
        return LoadSkinImage(path).isNull() ? std::string() : path;
    };
    m_events->pressPicture = picture("DN_N.png");
    m_events->releasePicture = picture("UP_N.png");
    m_events->pausePicture = picture("TM_N.png");
    m_events->insertBefore = c.InsertBefore == 1;
    m_events->minDelay = MinMacroPause();
    m_events->macProtocol = c.MacProtocol;

    const int x = c.Macro_Opt_X;
    const int top = c.rcKeyList.top;
    // A toggle whose text and tooltip switch between start and stop in OnRecordButton.
    m_record = NewSmallPngButton(this, "recbtn_nr.png", "recbtn_nr.png", "recbtn_dn.png",
                                 RectLTRB(x, top, x + 148, top + 29), bg, nullptr, Q(Text("tc_macro_start")));
    if (m_record) {
        m_record->SetType(CPngBtn::Toggle);
        if (tips) m_record->SetTooltip(Q(Text("tc_macro_start")));
        connect(m_record, &CPngBtn::clicked, this, &CMacroDlg::OnRecordButton);
    }
    m_autoDelay = NewSmallPngButton3(this, "check_nr.png", "check_ov.png", "check_dn.png", QPoint(x, top + 55), bg,
                                     nullptr, nullptr, CPngBtn::Toggle);
    if (m_autoDelay) {
        m_autoDelay->setAccessibleName(Q(Text("tc_macro_auto")));
        connect(m_autoDelay, &CPngBtn::clicked, this, &CMacroDlg::OnAutoDelayBox);
    }
    // Radio 1 sits lowest and radios 2 and 3 above it, so the radio number does not follow the
    // screen order. kRadioLoopMode maps each number to its loop mode.
    const int radioTops[3] = {top + 138, top + 82, top + 110};
    for (int i = 0; i < 3; ++i) {
        CPngBtn* r = NewSmallPngButton3(this, "radio_nr.png", "radio_ov.png", "radio_dn.png", QPoint(x, radioTops[i]),
                                        bg, nullptr, nullptr, CPngBtn::Toggle);
        m_radios[size_t(i)] = r;
        if (!r) continue;
        r->SetRole(CPngBtn::Role::Radio);
        r->setAccessibleName(Q(Text(kRadioTexts[i])));
        connect(r, &CPngBtn::clicked, this, [this, i] { OnRadio(i); });
    }
    const QRect radio1 = RectLTRB(x, top + 138, x + 18, top + 156);
    m_count = new QLineEdit(this);
    m_count->setObjectName("CountBox");
    m_count->setAccessibleName(Q(Text(kRadioTexts[0]))); // the count of the first way to repeat
    // The count box starts 8 pixels right of radio 1 and 5 pixels below it, 80 wide and 22 high.
    m_count->setGeometry(RectLTRB(radio1.right() + 1 + 8, radio1.bottom() + 1 + 5, radio1.right() + 1 + 88,
                                  radio1.bottom() + 1 + 27));
    // Only digits, at most ten of them; OnCountChanged checks the range.
    m_count->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_count));
    m_count->setMaxLength(10);
    m_count->setStyleSheet(EditStyleSheet());
    m_count->setFont(font());
    connect(m_count, &QLineEdit::textChanged, this, &CMacroDlg::OnCountChanged);
    m_insert = NewSmallPngButton(this, "combo_nr.png", "combo_ov.png", "combo_nr.png",
                                 RectLTRB(x, top + 233, x + 193, top + 260), bg);
    if (m_insert) {
        Widen(m_insert, {"combo_nr.png", "combo_ov.png", "combo_nr.png"}, 193, 6, 26);
        m_insert->setAccessibleName(Q(Text("tc_macro_loop")));
        connect(m_insert, &CPngBtn::clicked, this, &CMacroDlg::OnInsertButton);
    }
    // Hidden until an edit calls MarkDirty.
    m_save = NewSmallPngButton(this, "btn_ov.png", "btn_nr.png", "btn_nr.png", RectLTRB(x, top + 293, x + 148, top + 322),
                               bg, nullptr, Q(Text("tc_macro_msg19")));
    if (m_save) {
        Widen(m_save, {"btn_ov.png", "btn_nr.png", "btn_nr.png"}, 148, 8, 8);
        connect(m_save, &CPngBtn::clicked, this, &CMacroDlg::OnSaveButton);
        m_save->hide();
    }
    // With MacOperBtn 1 the four buttons go under the trees. With 0, paintEvent draws a hint text
    // there instead.
    if (c.MacOperBtn == 1) BuildOperationButtons();
    for (CPngBtn* b : findChildren<CPngBtn*>()) b->SetUiDebug(c.UIDebug);
    // No macro is shown yet: radio 1 with its count box, like a new macro.
    SetRadio(0);
}

void CMacroDlg::BuildOperationButtons() {
    const QImage normal = LoadSkinImage(SkinPath("macbtn_nr.png"));
    if (normal.isNull()) return;
    // The picture holds two buttons side by side. op / 2 picks the tree (macro list, then event
    // list) and op % 2 picks the half. Op 3, for example, sits under the event list, `half` pixels
    // right of its left edge, using the right half.
    const int half = normal.width() / 2, height = normal.height();
    const QRect left(0, 0, half, height), right(half, 0, half, height);
    const Rect trees[2] = {Config().rcMacroList, Config().rcKeyList};
    const char* texts[4] = {"tc_macro_msg5", "tc_macro_msg10", "tc_macro_msg7", "tc_macro_msg10"};
    for (int op = 0; op < 4; ++op) {
        const Rect& tree = trees[op / 2];
        const int l = tree.left + (op % 2) * half, t = tree.bottom + 15;
        CPngBtn* b = NewSmallPngButton(this, "macbtn_nr.png", "macbtn_ov.png", "macbtn_dn.png",
                                       RectLTRB(l, t, l + half, t + height), Pieces(), op % 2 ? &right : &left,
                                       Q(Text(texts[op])));
        m_ops[size_t(op)] = b;
        if (b) connect(b, &CPngBtn::clicked, this, [this, op] { OnOperation(op); });
    }
}

// ---------------------------------------------------------------------------
// Showing a macro

MacroRecord* CMacroDlg::SelectedRecord() const { return m_library.RecordOf(m_library.Tree().Selected()); }

// The first checked radio gives the mode; with none checked the mode is 0.
uint32_t CMacroDlg::LoopMode() const {
    for (int i = 0; i < 3; ++i)
        if (m_radios[size_t(i)] && m_radios[size_t(i)]->Checked()) return kRadioLoopMode[i];
    return 0;
}

// Any radio number outside 0..2, such as -1, unchecks all three and hides the count box.
void CMacroDlg::SetRadio(int radio) {
    for (int i = 0; i < 3; ++i)
        if (m_radios[size_t(i)]) m_radios[size_t(i)]->SetChecked(i == radio);
    if (m_count) m_count->setVisible(radio == 0);
}

// m_settingCount makes OnCountChanged ignore this change, so filling the box neither validates it
// nor marks the macro changed.
void CMacroDlg::SetCountText(const QString& text) {
    if (!m_count) return;
    m_settingCount = true;
    m_count->setText(text);
    m_settingCount = false;
}

void CMacroDlg::ShowCountBox() {
    if (m_count) m_count->setVisible(m_radios[0] && m_radios[0]->Checked());
}

void CMacroDlg::ClearEventList() { m_events->Clear(); }

void CMacroDlg::ShowMacro(MacroRecord& record, bool events) {
    if (m_autoDelay) m_autoDelay->SetChecked(record.bAutoDelay != 0);
    // The box is emptied first, so radios 2 and 3 leave it blank.
    SetCountText(QString());
    // The inverse of kRadioLoopMode: mode 0 is radio 1 with its count, mode 2 radio 2, mode 1
    // radio 3.
    switch (record.dwLoopMode) {
    case 0:
        SetRadio(0);
        SetCountText(QString::number(record.wLoopCount));
        break;
    case 2: SetRadio(1); break;
    case 1: SetRadio(2); break;
    default: break; // radios and box stay as they are
    }
    if (events) m_events->Show(record);
    update();
}

void CMacroDlg::ShowSaveButton(bool show) {
    if (m_save) m_save->setVisible(show);
}

void CMacroDlg::ResetDeletedMacroKeys() {
    if (m_keyPage) m_keyPage->ResetDeletedMacroKeys();
}

void CMacroDlg::MarkDirty(uint32_t bits) {
    // The bits go to the selected record, if any; the save button shows even when none is
    // selected.
    if (MacroRecord* record = SelectedRecord()) record->dwDirty |= bits;
    ShowSaveButton(true);
}

// Copies only the parts whose change bits are set, and leaves the bits as they are.
void CMacroDlg::PageToRecord() {
    MacroRecord* record = SelectedRecord();
    if (!record) return;
    if (record->dwDirty & kMacroDirtyRepeat) {
        record->bAutoDelay = m_autoDelay && m_autoDelay->Checked() ? 1 : 0;
        record->dwLoopMode = LoopMode();
        if (record->dwLoopMode == 0) {
            const unsigned count = m_count ? m_count->text().toUInt() : 0;
            // A count of 0, an empty or non-numeric box (toUInt gives 0), or a count above
            // kMaxLoopCount is stored as 1.
            record->wLoopCount = uint16_t(count == 0 || count > kMaxLoopCount ? 1 : count);
        }
    }
    if (record->dwDirty & kMacroDirtyEvents) m_events->Store(*record);
}

// ---------------------------------------------------------------------------
// Commands

void CMacroDlg::Message(const std::string& text) { Dialogs().Message(Hwnd(), text); }

// Warns and returns true while recording, so the caller stops before changing anything.
bool CMacroDlg::RefusedWhileRecording() {
    if (!m_recording) return false;
    Message(Text("tc_macro_msg17"));
    return true;
}

// Starting needs a selected macro; without one the toggle is unchecked again. Stopping unlocks the
// macro tree and marks both events and repeat settings as changed.
void CMacroDlg::OnRecordButton() {
    DestroyMenuEx();
    const bool tips = Config().BtnTips != 0;
    if (!m_recording) {
        if (!SelectedRecord()) {
            if (m_record) m_record->SetChecked(false);
            Message(Text("tc_macro_msg1"));
            return;
        }
        m_recording = true;
        // Each recording starts with the full allowance of kMaxRecordCalls.
        m_recordCalls = 0;
        if (m_record) {
            m_record->SetChecked(true);
            m_record->SetText(Q(Text("tc_macro_stop")));
            if (tips) m_record->SetTooltip(Q(Text("tc_macro_stop")));
        }
        ClearEventList();
        // The macro tree ignores the mouse while recording, so the selected record cannot change
        // under the recording.
        m_macroTree->SetMouseEnabled(false);
        if (m_count && m_radios[0] && m_radios[0]->Checked()) m_count->hide();
        setFocus(Qt::OtherFocusReason);
        return;
    }
    m_recording = false;
    if (m_record) {
        m_record->SetChecked(false);
        m_record->SetText(Q(Text("tc_macro_start")));
        if (tips) m_record->SetTooltip(Q(Text("tc_macro_start")));
    }
    m_macroTree->SetMouseEnabled(true);
    ShowCountBox();
    MarkDirty(kMacroDirtyEvents | kMacroDirtyRepeat);
}

void CMacroDlg::RecordKey(const QKeyEvent& e) {
    if (e.isAutoRepeat()) return; // a held key is taken once
    const KeyEvent key = CaptureKeyEvent(e);
    const uint8_t vk = KeyCapture::Normalise(key);
    if (vk == 0) return; // a key without a code
    TakeKey(vk, e.type() == QEvent::KeyRelease, key.timeMs);
}

void CMacroDlg::TakeKey(uint8_t vk, bool release, uint32_t timeMs) {
    // A key in the same direction as the last one taken is dropped.
    if (int(vk) == m_lastKey && release == m_lastRelease) return; // held keys repeat
    // Past kMaxRecordCalls, keys are dropped silently. Calls refused because the list is full also
    // count.
    if (m_recordCalls >= kMaxRecordCalls) return;
    ++m_recordCalls;
    if (m_events->IsFull()) {
        Message(Text("tc_macro_msg18"));
        return;
    }
    // A pause goes in only between events, so the first key after the list was cleared gets none.
    // With the last key at 1000 ms and this one at 1250 ms, a 250 ms pause is added, capped at
    // kMaxPauseMs. A time earlier than the last gives a negative difference and no pause.
    if (m_autoDelay && m_autoDelay->Checked() && !m_events->Model().Children(kTreeRoot).empty()) {
        const int32_t pause = int32_t(timeMs - m_lastTime);
        if (pause > 0) m_events->Append(kEventPause, std::min(uint32_t(pause), kMaxPauseMs));
    }
    m_events->Append(release ? kEventRelease : kEventPress, vk);
    // Scrolls to the end, so the newest event stays in view.
    if (QScrollBar* bar = m_eventTree->verticalScrollBar()) bar->setValue(bar->maximum());
    m_lastKey = vk;
    m_lastRelease = release;
    m_lastTime = timeMs;
}

void CMacroDlg::OnInsertButton() {
    DestroyMenuEx();
    if (!SelectedRecord()) {
        Message(Text("tc_macro_msg1"));
        return;
    }
    if (!m_insert || !MenuExLoaded()) return;
    // The menu opens under the combo's lower left corner, in screen coordinates, 3 pixels narrower
    // than the combo.
    const QPoint corner = m_insert->mapToGlobal(QPoint(0, m_insert->height()));
    OpenMenu(InsertMenuItems(Config().MacroHasMsKey), kInsertMenuSet, corner, m_insert->width() - 3);
}

void CMacroDlg::OpenMenu(const std::vector<MenuExItem>& items, uint32_t set, const QPoint& corner, int width) {
    // An empty item list, or a menu that is not loaded, opens nothing.
    if (items.empty() || !MenuExLoaded()) return;
    const UiTheme& t = Theme();
    CreateMenuEx(Hwnd(), kMenuItemHeight, width, corner, t.menuTxtNr, t.menuTxtOv, t.menuTxtDn, MenuImagePaths(), set,
                 kMenuBackground, items.data(), int(items.size()));
}

void CMacroDlg::OnSaveButton() {
    DestroyMenuEx();
    if (RefusedWhileRecording()) return;
    PageToRecord();
    m_library.Save();
}

void CMacroDlg::OnAutoDelayBox() {
    DestroyMenuEx();
    if (RefusedWhileRecording()) return;
    if (m_autoDelay) m_autoDelay->SetChecked(!m_autoDelay->Checked());
    MarkDirty(kMacroDirtyRepeat);
}

void CMacroDlg::OnRadio(int radio) {
    DestroyMenuEx();
    if (RefusedWhileRecording()) return;
    SetRadio(radio);
    SetCountText(radio == 0 ? QStringLiteral("1") : QString());
    MarkDirty(kMacroDirtyRepeat);
}

void CMacroDlg::OnCountChanged() {
    if (m_settingCount || !m_count) return;
    const QString text = m_count->text();
    // An empty box is allowed while typing and marks nothing.
    if (text.isEmpty()) return;
    bool ok = false;
    const qulonglong n = text.toULongLong(&ok);
    if (ok && n >= 1 && n <= kMaxLoopCount) {
        MarkDirty(kMacroDirtyRepeat);
        return;
    }
    // A count of 0, one above kMaxLoopCount, or one too large to parse is reset to 1 with a
    // message. The reset goes through SetCountText, so it does not come back here.
    SetCountText(QStringLiteral("1"));
    char message[64];
    std::snprintf(message, sizeof(message), "Loop Count = 1 ~ %d", kMaxLoopCount);
    Message(message);
}

void CMacroDlg::OnOperation(int op) {
    DestroyMenuEx();
    if (RefusedWhileRecording()) return;
    switch (op) {
    case kOpNewMacro:
        // Always in the root or the selected folder.
        if (SelectedRecord()) m_library.Tree().Select(kTreeNone);
        m_library.NewMacro();
        break;
    case kOpDelete: m_library.Delete(); break;
    case kOpEditEvent: EditEvent(); break;
    case kOpDeleteEvent: DeleteEvent(); break;
    default: break;
    }
}

// Returns 0 when the capture is cancelled; callers treat 0 as no key.
uint8_t CMacroDlg::AskKey() {
    uint32_t result = 0;
    if (!CMsgDlg::KeyCapture(this, Q(Text("tc_msg7")), true, false, result)) return 0;
    return EventList::KeyFromCapture(result);
}

void CMacroDlg::Insert(uint8_t what) {
    MacroRecord* record = SelectedRecord();
    if (!record) return;
    if (what >= 0xF0 && what <= 0xF4) {
        // Click inserts get the record's stored auto-delay flag, not the box's current state.
        m_events->InsertClick(what, record->bAutoDelay == 1);
    } else if (what == 0xF5 || what == 0xF6) {
        m_events->InsertScroll(what);
    } else if (what == kInsertPress || what == kInsertRelease) {
        const uint8_t key = AskKey();
        if (key == 0) return;
        m_events->InsertKey(key, what == kInsertPress);
    } else if (what == kInsertPause) {
        int ms = 0;
        if (!Dialogs().NumberInput(Hwnd(), Text("tc_macro_msg12"), ms)) return;
        // A negative entry becomes a pause of 0.
        m_events->InsertPause(uint32_t(std::max(ms, 0)));
    } else {
        // An unknown code inserts nothing and marks nothing.
        return;
    }
    MarkDirty(kMacroDirtyEvents);
}

void CMacroDlg::EditEvent() {
    const TreeItem item = m_events->Model().Selected();
    const TreeNode* node = m_events->Model().Node(item);
    if (!node) {
        Message(Text("tc_macro_msg1"));
        return;
    }
    bool changed = false;
    // A pause is edited as a number, any other event by asking for a key. The macro is marked only
    // when the list reports a change.
    if (node->kind == kEventPause) {
        int ms = 0;
        if (!Dialogs().NumberInput(Hwnd(), Text("tc_macro_msg12"), ms)) return;
        changed = m_events->EditPause(uint32_t(std::max(ms, 0)));
    } else {
        const uint8_t key = AskKey();
        if (key == 0) return;
        changed = m_events->EditKey(key);
    }
    if (changed) MarkDirty(kMacroDirtyEvents);
}

void CMacroDlg::DeleteEvent() {
    if (m_events->DeleteSelected()) MarkDirty(kMacroDirtyEvents);
}

// ---------------------------------------------------------------------------
// The trees and the menus

void CMacroDlg::OnTreeClick(int treeId, TreeItem item) {
    // While recording, a click only returns focus to the page. Clicks in the event list do
    // nothing.
    DestroyMenuEx();
    if (m_recording) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    if (treeId != kMacroTreeId) return;
    if (item == kTreeNone) {
        ClearEventList();
        return;
    }
    if (!m_library.Tree().Node(item)) {
        // Reached when the item is not kTreeNone but the library has no node for it.
        Message("OnListItemClick: pItem=0");
        return;
    }
    if (m_library.IsFolder(item)) {
        ClearEventList();
    } else if (MacroRecord* record = m_library.RecordOf(item)) {
        ShowMacro(*record, true);
    }
    // Unsaved edits of the page are dropped; the record keeps its change bits.
    ShowSaveButton(false);
}

// A right click on a macro item first selects it as a left click would. The event list's menu
// opens only over an item, 2 pixels right of the pointer.
void CMacroDlg::OnTreeRClick(int treeId, TreeItem item) {
    DestroyMenuEx();
    if (RefusedWhileRecording()) return;
    const QPoint at = QCursor::pos() + QPoint(2, 0);
    if (treeId == kMacroTreeId) {
        m_macroTree->setFocus(Qt::MouseFocusReason);
        if (item != kTreeNone) OnTreeClick(treeId, item);
        else ClearEventList();
        // The menu set is also passed as `set`, so OnMenuCommand receives it back as lParam.
        OpenMenu(LibraryMenuItems(m_library.MenuSetFor(item)), m_library.MenuSetFor(item), at, kTreeMenuWidth);
    } else if (treeId == kEventListId) {
        m_eventTree->setFocus(Qt::MouseFocusReason);
        if (item != kTreeNone) OpenMenu(LibraryMenuItems(kEventMenuSet), kEventMenuSet, at, kTreeMenuWidth);
    }
}

void CMacroDlg::OnTreeDblClk(int treeId, TreeItem item) {
    DestroyMenuEx();
    if (m_recording || treeId != kEventListId || item == kTreeNone) return;
    EditEvent();
}

LRESULT CMacroDlg::OnMenuCommand(WPARAM wParam, LPARAM lParam) {
    DestroyMenuEx();
    const uint32_t id = uint32_t(wParam), set = uint32_t(lParam);
    // Insert commands are taken before the recording check.
    if (IsInsertCommand(id, set)) {
        Insert(InsertWhat(id));
        return 0;
    }
    if (RefusedWhileRecording()) return 0;
    switch (id) {
    case kMenuNewMacro: m_library.NewMacro(); break;
    case kMenuNewFolder: m_library.NewFolder(); break;
    case kMenuDelete: m_library.Delete(); break;
    case kMenuExportMacro: m_library.ExportMacro(); break;
    case kMenuImportMacro: m_library.ImportMacro(); break;
    case kMenuRename: m_library.Rename(); break;
    case kMenuEditEvent: EditEvent(); break;
    case kMenuDeleteEvent: DeleteEvent(); break;
    case kMenuImportFolder: m_library.ImportFolder(); break;
    case kMenuExportFolder: m_library.ExportFolder(); break;
    default: break;
    }
    return 0;
}

void CMacroDlg::mousePressEvent(QMouseEvent* e) {
    DestroyMenuEx();
    e->ignore(); // the main window drags itself
}

// ---------------------------------------------------------------------------
// Drawing

void CMacroDlg::paintEvent(QPaintEvent* e) {
    SkinnedPage::paintEvent(e);
    QPainter p(this);
    const AppConfig& c = Config();
    p.setFont(font());
    p.setPen(Theme().txt);
    const auto draw = [&](const QRect& r, const std::string& text) {
        DrawFittedText(p, r, Q(text));
        DrawDebugFrame(p, r);
    };
    const Rect trees[2] = {c.rcMacroList, c.rcKeyList};
    const char* titles[2] = {"tc_macro_list", "tc_macro_key_list"};
    for (int i = 0; i < 2; ++i) {
        const Rect& t = trees[i];
        draw(RectLTRB(t.left + 2, t.top - c.MacTitleY - 20, t.left + 200, t.top - c.MacTitleY), Text(titles[i]));
    }
    if (c.MacOperBtn == 0) {
        const Rect& t = c.rcMacroList;
        draw(RectLTRB(t.left, t.bottom + 10, t.left + 400, t.bottom + 30), Text("tc_macro_msg9"));
    }
    if (m_insert) {
        const QRect g = m_insert->geometry();
        draw(RectLTRB(g.left(), g.top() - 20, g.left() + 200, g.top()), Text("tc_macro_loop"));
    }
    const auto label = [&](const CPngBtn* box, const char* key) {
        if (!box) return;
        const QRect g = box->geometry();
        draw(RectLTRB(g.right() + 1 + 8, g.top(), width(), g.bottom() + 1), Text(key));
    };
    label(m_autoDelay, "tc_macro_auto");
    for (int i = 0; i < 3; ++i) label(m_radios[size_t(i)], kRadioTexts[i]);
}

} // namespace vorla
