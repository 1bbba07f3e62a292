/*
 * Builds and runs the advanced page. A column of DPI rows each has a slider with one or two
 * thumbs, an enable check, a colour swatch and value displays. Below it are four lighting sections
 * of radios and value boxes that open a value menu. SetUI loads a profile and keeps its pointer.
 * Every user change then runs GetUI, which writes the page back into that same profile, so the
 * profile must outlive its use here. The lighting state is not stored separately:
 * LightingFromBoxes rebuilds it from the radios and box codes, and ShowLighting writes it back.
 */
#include "ui/main/AdvDlg.h"

#include "ui/skin/QtText.h"

#include "app/Log.h"
#include "app/TextTable.h"
#include "config/AppConfig.h"
#include "config/SensorCatalogue.h"
#include "config/SensorCfg.h"
#include "device/DeviceState.h"
#include "ui/controls/ColorSwatch.h"
#include "performance/DpiLevels.h"
#include "performance/LightingModes.h"
#include "performance/LightingBoxes.h"
#include "performance/LightingSections.h"
#include "platform/UserDialogs.h"
#include "resources/SkinFolder.h"
#include "ui/controls/ValueMenuMessage.h"
#include "ui/skin/SkinImage.h"
#include "ui/skin/UiTheme.h"
#include "ui/controls/MenuEx.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/PngHSliderEx.h"
#include "ui/controls/SliderMath.h"

#include <QPainter>

namespace vorla {

// Menu picks arrive here from the value menu that OnBoxClicked creates with Hwnd() as its owner.
VORLA_BEGIN_MESSAGE_MAP(CAdvDlg)
    VORLA_ON_MESSAGE(WM_MENU_COMMAND, OnMenuCommand)
VORLA_END_MESSAGE_MAP()

namespace {

constexpr int kMenuItemHeight = 20;

// Which parameter box shows which value of the lighting controls.
// A text button without pictures: the value display of a DPI row. Its
// selected (checked) look marks the current level in red.
CPngBtn* NewDisplay(QWidget* parent) {
    auto* b = new CPngBtn(parent);
    b->SetType(CPngBtn::Toggle);
    b->SetTextColors(Theme().btnTxtNr, Theme().btnTxtNr, QColor(255, 0, 0));
    // Mouse events pass through to whatever lies under the text.
    b->setAttribute(Qt::WA_TransparentForMouseEvents);
    b->setFocusPolicy(Qt::NoFocus); // it only shows the slider's value
    b->SetRole(CPngBtn::Role::Label);
    return b;
}

} // namespace

CAdvDlg::CAdvDlg(QWidget* parent, const QImage& mainBackground, const QRect& area)
    : SkinnedPage(parent, kPicture, &mainBackground, area), MessageWindow<CAdvDlg>(this),
      m_plus(LoadSkinImage(SkinPath("plus.png"))) {
    // Order matters: ResetDpiSliders places and fills the rows that BuildDpiRows created.
    BuildDpiRows();
    BuildLighting();
    ResetDpiSliders();
}

// ---------------------------------------------------------------------------
// DPI rows

bool CAdvDlg::XySensor() const { return DpiSeparateXY(pSensorCfg()); }

int CAdvDlg::LevelsInUse() const { return DpiLevelsInUse(pSensorCfg()); }

QRect CAdvDlg::RowRect(int row) const {
    const AppConfig& c = Config();
    const SensorCfg* s = pSensorCfg();
    // Rows are spaced by the sensor's row height, or 68 pixels without one. Row 2 with a pitch of
    // 68 sits 136 below ptDpiBar.
    const int pitch = s && s->nDpiRowH > 0 ? s->nDpiRowH : 68;
    return QRect(c.ptDpiBar.x, c.ptDpiBar.y + row * pitch, kBarWidth, kRowHeight);
}

void CAdvDlg::BuildDpiRows() {
    const AppConfig& c = Config();
    const SkinBackground bg = Pieces();
    for (int i = 0; i < kDpiLevelCount; ++i) {
        Row& row = m_rows[i];
        const QRect r = RowRect(i);
        // All kDpiLevelCount rows are built up front. ResetDpiSliders later hides the rows past
        // LevelsInUse.
        row.slider = NewSmallPngHSliderBarEx(this, r, kFirstSliderId + i, bg, c.DpiBarY, c.DpiSliderY);
        if (row.slider) {
            row.slider->SetTicks(LoadSkinImage(SkinPath("bar_dot.png")), 0);
            // The value displays follow a dragged thumb.
            for (int thumb : {1, 2})
                if (row.slider->Thumb(thumb)) row.slider->Thumb(thumb)->SetLive(true);
            // thumbMoved only refreshes the displays. thumbSet also writes the profile through
            // OnThumbSet.
            connect(row.slider, &CPngHSliderBarEx::thumbMoved, this,
                    [this, i](int thumb, int value) { OnThumbMoved(i, thumb, value); });
            connect(row.slider, &CPngHSliderBarEx::thumbSet, this, [this, i](int thumb, int) { OnThumbSet(i, thumb); });
            row.slider->setAccessibleName(Q(Text("tc_a11y_dpi_level")).arg(i + 1));
            if (row.slider->Thumb(2)) row.slider->Thumb(2)->setAccessibleName(Q(Text("tc_a11y_dpi_level_y")).arg(i + 1));
        }
        // The enable check sits 85 pixels left of the slider, and the swatch 50 pixels left.
        row.enable = NewSmallPngButton3(this, "check_nr.png", "check_ov.png", "check_dn.png",
                                        QPoint(r.left() - 85, r.top() + 9), bg, nullptr, nullptr, CPngBtn::Toggle);
        if (row.enable) {
            row.enable->setAccessibleName(Q(Text("tc_a11y_dpi_on")).arg(i + 1));
            connect(row.enable, &CPngBtn::clicked, this, [this, i] { OnEnableClicked(i); });
        }
        row.swatch = new CColorSwatch(this);
        row.swatch->setGeometry(r.left() - 50, r.top() + 8, 20, 20);
        row.swatch->SetIndex(i);
        row.swatch->setAccessibleName(Q(Text("tc_a11y_dpi_colour")).arg(i + 1));
        row.swatch->SetFreeChoice(c.DpiRGB);
        row.swatch->SetReadOnly(c.DpiColorReadOnly);
        row.swatch->SetColor(QColor(255, 0, 0));
        // A colour change writes the whole page back into the profile.
        connect(row.swatch, &CColorSwatch::colorChanged, this, [this] { GetUI(); });
        row.xText = NewDisplay(this);
        row.yText = NewDisplay(this);
    }
    // Placed at (0,0) here; ResetDpiSliders moves it under the last used row.
    m_xy = NewSmallPngButton3(this, "check_nr.png", "check_ov.png", "check_dn.png", QPoint(0, 0), nullptr, nullptr,
                              nullptr, CPngBtn::Toggle);
    if (m_xy) {
        m_xy->setAccessibleName(Q(Text("tc_msg19")));
        connect(m_xy, &CPngBtn::clicked, this, [this] { OnXyClicked(); });
    }
}

void CAdvDlg::ResetDpiSliders() {
    const SensorCfg* s = pSensorCfg();
    const uint32_t* list = nullptr;
    int count = 0;
    // Without a sensor or its DPI list, the sliders keep whatever they had.
    if (!s || !GetDpiList(s->dwSensorID, list, count) || count < 1) return;
    std::vector<int> values(list, list + count);
    // A single value sits at the left end.
    std::vector<int> ticks = count >= 2 ? EvenScalePositions(kBarWidth, 20, count) : std::vector<int>{10};
    const int n = LevelsInUse();
    const bool xy = XySensor();
    const AppConfig& c = Config();
    for (int i = 0; i < kDpiLevelCount; ++i) {
        Row& row = m_rows[i];
        const QRect r = RowRect(i);
        if (row.slider) {
            row.slider->setGeometry(r);
            row.slider->SetValues(values.data(), count);
            row.slider->SetScalePositions(ticks.data(), int(ticks.size()));
            // Both thumbs start on the first listed value until SetUI places them.
            row.slider->Thumb(1)->SetPosition(values[0], false);
            row.slider->Thumb(2)->SetPosition(values[0], false);
        }
        if (row.enable) row.enable->move(r.left() - 85, r.top() + 9);
        row.swatch->move(r.left() - 50, r.top() + 8);
        // With separate X and Y, the two displays stack at the row's top and bottom edges.
        // Otherwise one display sits level with the bar, 10 pixels to its right.
        if (xy) {
            row.xText->setGeometry(RectLTRB(r.right() + 1 + 8, r.top(), r.right() + 1 + 65, r.top() + 14));
            row.yText->setGeometry(
                RectLTRB(r.right() + 1 + 8, r.bottom() + 1 - 14, r.right() + 1 + 65, r.bottom() + 1));
        } else {
            row.xText->setGeometry(RectLTRB(r.right() + 1 + 10, r.top() + 9, r.right() + 1 + 65, r.top() + 27));
        }
        // Rows at index n and above are hidden. The check and swatch also need ShowDpiCheck and
        // ShowDpiColor.
        const bool used = i < n;
        if (row.enable) row.enable->SetChecked(used);
        if (row.slider) row.slider->setVisible(used);
        if (row.enable) row.enable->setVisible(used && c.ShowDpiCheck != 0);
        row.swatch->setVisible(used && c.ShowDpiColor != 0);
        row.xText->setVisible(used);
        row.yText->setVisible(used && xy);
        ShowRowValues(i);
    }
    if (m_xy) {
        const QRect last = RowRect(n - 1);
        // The toggle goes 90 pixels right of and 15 pixels below the last used row. It shows only
        // for an XY sensor when DpiSliderY is 0.
        m_xy->move(last.left() + 90, last.bottom() + 1 + 15);
        m_xy->setVisible(xy && c.DpiSliderY == 0);
    }
    update();
}

void CAdvDlg::ShowRowValues(int i) {
    Row& row = m_rows[i];
    if (!row.slider) return;
    row.xText->SetText(QString::number(row.slider->Thumb(1)->Value()));
    // With linked thumbs, the Y display repeats thumb 1's value.
    row.yText->SetText(QString::number(row.slider->Thumb(row.slider->Independent() ? 2 : 1)->Value()));
}

void CAdvDlg::SetUI(ProfileFile* profile) {
    m_profile = profile;
    // A null profile detaches the page, and GetUI then writes nothing.
    if (!profile) {
        update();
        return;
    }
    const DpiRows rows = DpiRowsFromProfile(*profile, LevelsInUse());
    if (m_xy) m_xy->SetChecked(rows.separate);
    for (int i = 0; i < kDpiLevelCount; ++i) {
        Row& row = m_rows[i];
        const DpiRow& d = rows.rows[size_t(i)];
        if (row.slider) {
            row.slider->SetIndependent(rows.separate);
            row.slider->Thumb(1)->SetPosition(d.x, false);
            // Linked rows put thumb 2 on thumb 1's step, so both thumbs agree when separation is
            // later turned on.
            if (rows.separate) row.slider->Thumb(2)->SetPosition(d.y, false);
            else row.slider->Thumb(2)->SetStep(row.slider->Thumb(1)->Step(), false);
        }
        row.swatch->SetColor(FromColorRef(d.colour));
        if (row.enable) row.enable->SetChecked(d.on);
        ShowRowValues(i);
    }
    // SetLightingUI dereferences m_profile, which is why it runs only after the null check above.
    SetLightingUI();
    update();
}

DpiRows CAdvDlg::RowsFromPage() const {
    // Starts from the profile's rows, so fields the page does not set keep their values. Without a
    // profile it starts from DpiRows{}.
    DpiRows rows = m_profile ? DpiRowsFromProfile(*m_profile, LevelsInUse()) : DpiRows{};
    rows.separate = m_xy && m_xy->Checked();
    for (int i = 0; i < kDpiLevelCount; ++i) {
        const Row& row = m_rows[i];
        DpiRow& d = rows.rows[size_t(i)];
        d.on = row.enable && row.enable->Checked();
        if (row.slider) {
            d.x = row.slider->Thumb(1)->Value();
            // Y copies X unless both the toggle and the slider are separate.
            d.y = rows.separate && row.slider->Independent() ? row.slider->Thumb(2)->Value() : d.x;
        }
        d.colour = ToColorRef(row.swatch->Color());
    }
    return rows;
}

void CAdvDlg::GetUI() {
    // GetLightingUI dereferences m_profile too, so this check guards both writes.
    if (!m_profile) return;
    DpiRowsToProfile(RowsFromPage(), *m_profile);
    GetLightingUI();
}

void CAdvDlg::ShowCurrentLevel(int level) {
    // Out-of-range levels are ignored, and the red mark stays where it was.
    if (level < 0 || level >= kDpiLevelCount) return;
    m_level = level;
    for (int i = 0; i < kDpiLevelCount; ++i) {
        m_rows[i].xText->SetChecked(i == level);
        m_rows[i].yText->SetChecked(i == level);
    }
    update();
}

void CAdvDlg::UpdateDisplays(int row, int thumb) {
    if (row < 0 || row >= kDpiLevelCount || !m_rows[row].slider) return;
    const Row& r = m_rows[row];
    // Linked thumbs show one value in both displays. Separate thumbs refresh only the display of
    // the thumb that moved.
    if (!r.slider->Independent()) {
        const QString text = QString::number(r.slider->Thumb(1)->Value());
        r.xText->SetText(text);
        r.yText->SetText(text);
    } else if (thumb == 1) {
        r.xText->SetText(QString::number(r.slider->Thumb(1)->Value()));
    } else {
        r.yText->SetText(QString::number(r.slider->Thumb(2)->Value()));
    }
}

void CAdvDlg::OnThumbMoved(int row, int thumb, int value) {
    if (row < 0 || row >= kDpiLevelCount || !m_rows[row].slider) return;
    // While dragging the thumb may not yet sit on the value it reports.
    const QString text = QString::number(value);
    const Row& r = m_rows[row];
    // Same split as UpdateDisplays, but using the value from the signal.
    if (!r.slider->Independent()) {
        r.xText->SetText(text);
        r.yText->SetText(text);
    } else {
        (thumb == 1 ? r.xText : r.yText)->SetText(text);
    }
}

void CAdvDlg::OnThumbSet(int row, int thumb) {
    if (row < 0 || row >= kDpiLevelCount) return;
    // Reads the thumb values again now that they are settled, then saves.
    UpdateDisplays(row, thumb);
    GetUI();
}

void CAdvDlg::OnEnableClicked(int i) {
    if (i < 0 || i >= kDpiLevelCount || !m_rows[i].enable) return;
    DpiRows rows = RowsFromPage();
    // The mouse's current level moves only when a profile is shown.
    const int current = m_profile ? g_nCurDpiLevel.load() : -1;
    const DpiLevelSwitch s = ToggleDpiLevel(rows, LevelsInUse(), i, current);
    // A refused toggle only shows the kLastDpiLevelText message, and the check is left as it was.
    if (s.refused) {
        Dialogs().Message(Hwnd(), Text(kLastDpiLevelText));
        return;
    }
    if (!s.changed) return;
    // When the toggle moves the current level, the shared g_nCurDpiLevel and the red mark follow
    // it.
    if (s.current != current) {
        g_nCurDpiLevel = s.current;
        ShowCurrentLevel(s.current);
    }
    // The check is set from the toggled rows rather than flipped, so it matches what
    // ToggleDpiLevel decided.
    m_rows[i].enable->SetChecked(rows.rows[size_t(i)].on);
    GetUI();
}

void CAdvDlg::OnXyClicked() {
    if (!m_xy) return;
    // The check is flipped by hand. Only rows in use switch mode here; unused rows are set again
    // by SetUI.
    const bool on = !m_xy->Checked();
    m_xy->SetChecked(on);
    const int n = LevelsInUse();
    for (int i = 0; i < n; ++i) {
        if (!m_rows[i].slider) continue;
        m_rows[i].slider->SetIndependent(on);
        ShowRowValues(i);
    }
    GetUI();
}

// ---------------------------------------------------------------------------
// Lighting

void CAdvDlg::BuildLighting() {
    const AppConfig& c = Config();
    const SkinBackground bg = Pieces();
    const int w = c.RadioW;
    const int sp = c.LedSp;
    int top = c.ptLedCheck.y;
    // Section 3 reuses section 0's title key.
    static const char* const titles[4] = {"tc_adv_str8", "tc_adv_str9", "tc_adv_str10", "tc_adv_str8"};
    // Each box is copied by value into m_boxes and found later by its id through FindBox.
    auto addBox = [&](int id, int section, int kind, const QRect& rect, const QString& label, const QRect& labelRect) {
        LedBox b;
        b.id = id;
        b.section = section;
        b.kind = kind;
        b.label = label;
        b.labelRect = labelRect;
        b.btn = NewSmallPngButton3(this, "combo_nr.png", "combo_ov.png", "combo_dn.png", rect.topLeft(), bg);
        if (b.btn) {
            b.btn->resize(rect.size());
            const Rect& t = c.rcComboText;
            b.btn->SetTextRect(RectLTRB(t.left, t.top, t.right, t.bottom));
            b.btn->setAccessibleName(label); // its text is the value it shows
            connect(b.btn, &CPngBtn::clicked, this, [this, id] { OnBoxClicked(id); });
        }
        m_boxes.push_back(b);
    };
    for (int s = 0; s < 4; ++s) {
        const QRect radio(c.ptLedCheck.x, top, w, w);
        // r and b lie one past the radio's right and bottom edges: left + w and top + w.
        const int t = radio.top(), r = radio.left() + w, b = radio.top() + w;
        m_radios[s] = NewSmallPngButton3(this, "radio_nr.png", "radio_ov.png", "radio_dn.png", radio.topLeft(), bg,
                                         nullptr, nullptr, CPngBtn::Toggle);
        if (m_radios[s]) {
            m_radios[s]->resize(w, w);
            m_radios[s]->SetRole(CPngBtn::Role::Radio);
            m_radios[s]->setAccessibleName(Q(Text(titles[s])));
            connect(m_radios[s], &CPngBtn::clicked, this, [this, s] { OnRadioClicked(s); });
        }
        m_titles[s] = Q(Text(titles[s]));
        const int mid = (t + b) / 2;
        // Sections 0 and 1 get a wide title centred on the radio. Sections 2 and 3 get a narrower
        // title that reaches down to b.
        m_titleRects[s] = s < 2 ? RectLTRB(r + 5, mid - 7, r + 220, mid + 8) : RectLTRB(r + 5, t + 2, r + 110, b);
        // The section's boxes where their rows put them: the first row, and
        // below it the colour mode with its light.
        const QRect first = RectLTRB(r + sp, t, r + sp + 100, t + 27);
        const int labelW = s < 2 ? 180 : 100;
        const QRect firstLabel = RectLTRB(r + sp, t - 21, r + sp + labelW, t - 3);
        const QRect mode = RectLTRB(r + sp, t + 58, r + sp + 100, t + 85);
        const QRect modeLabel = RectLTRB(r + sp, t + 37, r + sp + 100, t + 55);
        // Indexed by each LightingBox's place. Places 0 and 1 are the first row and places 2 and 3
        // the mode row; the second of each pair is 110 pixels further right.
        const QRect places[4] = {first, first.translated(110, 0), mode, mode.translated(110, 0)};
        const QRect labels[4] = {firstLabel, firstLabel.translated(110, 0), modeLabel, modeLabel.translated(110, 0)};
        for (const LightingBox& box : LightingBoxes())
            if (box.section == s)
                addBox(box.id, s, box.kind, places[box.place], Q(Text(box.labelKey)), labels[box.place]);
        if (s >= 2)
            m_extraLabels.push_back({RectLTRB(r - 35, t + 58, r + sp - 18, t + 85), Q(Text("tc_adv_str11"))});
        // The next section starts 52 pixels below this radio, or 122 after section 2. With w = 16
        // and t = 100, b is 116 and the next top is 168 (238 after section 2).
        top = b + (s == 2 ? 122 : 52);
    }
    // When lighting is hidden, radios and boxes are hidden and paintEvent skips the lighting text.
    // The boxes still exist, and GetLightingUI still reads them.
    m_ledShown = vorla::LightingShown(c);
    if (!m_ledShown) {
        for (CPngBtn* r : m_radios)
            if (r) r->hide();
        for (LedBox& b : m_boxes)
            if (b.btn) b.btn->hide();
    }
}

CAdvDlg::LedBox* CAdvDlg::FindBox(int boxId) {
    for (LedBox& b : m_boxes)
        if (b.id == boxId) return &b;
    return nullptr;
}

const CAdvDlg::LedBox* CAdvDlg::FindBox(int boxId) const {
    for (const LedBox& b : m_boxes)
        if (b.id == boxId) return &b;
    return nullptr;
}

int CAdvDlg::BoxCode(int boxId) const {
    const LedBox* b = FindBox(boxId);
    // Unknown ids read as code 0.
    return b ? b->code : 0;
}

int CAdvDlg::BoxKind(int boxId) const {
    const LedBox* b = FindBox(boxId);
    return b ? b->kind : 0;
}

QString CAdvDlg::BoxText(int boxId) const {
    const LedBox* b = FindBox(boxId);
    return b && b->btn ? b->btn->Text() : QString();
}

QString CAdvDlg::BoxLabel(int boxId) const {
    const LedBox* b = FindBox(boxId);
    return b ? b->label : QString();
}

CPngBtn* CAdvDlg::Box(int boxId) const {
    const LedBox* b = FindBox(boxId);
    return b ? b->btn : nullptr;
}

void CAdvDlg::SetBox(int boxId, int kind, int code) {
    LedBox* b = FindBox(boxId);
    if (!b) return;
    // A kind of 0 keeps the box's current kind, which ShowLighting relies on after
    // FollowColourMode has set it.
    if (kind) b->kind = kind;
    b->code = code;
    if (b->btn) b->btn->SetText(Q(LedParamText(b->kind, code)));
}

// A light box's value set and label follow its colour box's colour mode.
void CAdvDlg::FollowColourMode(const LightingControls& controls) {
    for (const LightingBox& row : LightingBoxes()) {
        LedBox* b = row.followsBox ? FindBox(row.id) : nullptr;
        if (!b) continue;
        // A kind of 0 from LightingBoxKind leaves the box's kind and label unchanged.
        const int kind = LightingBoxKind(row, controls);
        if (kind == 0) continue;
        b->kind = kind;
        b->label = Q(Text(LightingBoxLabel(row, controls)));
    }
    update();
}

int CAdvDlg::SelectedSection() const {
    for (int s = 0; s < 4; ++s)
        if (m_radios[s] && m_radios[s]->Checked()) return s;
    // Returns -1 when no radio is checked.
    return -1;
}

void CAdvDlg::SelectSection(int section) {
    for (int s = 0; s < 4; ++s)
        if (m_radios[s]) m_radios[s]->SetChecked(s == section);
}

void CAdvDlg::OnRadioClicked(int section) {
    if (section < 0 || section > 3) return;
    // The current state is rebuilt from the boxes, passed through ChooseSection, shown, then
    // saved.
    ShowLighting(ChooseSection(LightingFromBoxes(), section));
    GetUI();
}

std::vector<int> CAdvDlg::MenuCodes(int boxId) const {
    const LightingBox* row = FindLightingBox(boxId);
    return row ? LightingBoxOffers(*row, LightingFromBoxes(), Config()) : std::vector<int>{};
}

void CAdvDlg::OnBoxClicked(int boxId) {
    const std::vector<int> codes = MenuCodes(boxId);
    const LedBox* b = FindBox(boxId);
    const LightingBox* row = FindLightingBox(boxId);
    // No menu opens without offers, without the box or its button, or when MenuExLoaded is false.
    if (codes.empty() || !b || !b->btn || !row || !MenuExLoaded()) return;
    const int kind = LightingBoxKind(*row, LightingFromBoxes());
    std::vector<MenuExItem> items;
    for (size_t pos = 0; pos < codes.size(); ++pos)
        items.push_back(MenuExItem{kMenuTopLevel, uint32_t(ValueMenuItem{int(pos), codes[pos]}.Pack()),
                                  LedParamText(kind, codes[pos])});
    const UiTheme& t = Theme();
    // The menu opens one pixel below the box's bottom-left corner, in screen coordinates, and 3
    // pixels narrower than the box.
    const QPoint corner = mapToGlobal(b->btn->geometry().bottomLeft() + QPoint(0, 1));
    CreateMenuEx(Hwnd(), kMenuItemHeight, b->btn->width() - 3, corner, t.menuTxtNr, t.menuTxtOv, t.menuTxtDn,
                 MenuImagePaths(), ValueMenuTag{boxId, kind}.Pack(), QColor(50, 50, 50), items.data(), int(items.size()));
}

LRESULT CAdvDlg::OnMenuCommand(WPARAM wParam, LPARAM lParam) {
    DestroyMenuEx();
    const int code = ValueMenuItem::From(wParam).code;
    const LightingBox* row = FindLightingBox(ValueMenuTag::From(lParam).box);
    // Tags naming an unknown box are ignored.
    if (!row || !FindBox(row->id)) return 0;
    LightingControls c = LightingFromBoxes();
    // The whole state is shown again, not only this box, so boxes that follow the colour mode get
    // their kind and label again.
    SetLightingBox(c, *row, code);
    ShowLighting(c);
    GetUI();
    return 0;
}

LightingControls CAdvDlg::LightingFromBoxes() const {
    LightingControls c;
    c.section = SelectedSection();
    // Each table row names a LightingControls member through a pointer to member, which is filled
    // from that box's code.
    for (const LightingBox& row : LightingBoxes()) c.*row.field = BoxCode(row.id);
    return c;
}

void CAdvDlg::ShowLighting(const LightingControls& c) {
    SelectSection(c.section);
    // Runs before SetBox, so each box's text is built with its new kind.
    FollowColourMode(c);
    for (const LightingBox& row : LightingBoxes()) SetBox(row.id, 0, c.*row.field);
}

// Needs a non-null m_profile; SetUI checks it first.
void CAdvDlg::SetLightingUI() { ShowLighting(LightingFromProfile(*m_profile)); }

void CAdvDlg::GetLightingUI() { LightingToProfile(LightingFromBoxes(), Config(), *m_profile); }

// ---------------------------------------------------------------------------
// Drawing

void CAdvDlg::DrawText(QPainter& p, const QRect& r, const QString& text, int flags) {
    // Single-line drawing keeps long text from wrapping into the next label.
    p.drawText(r, flags | Qt::TextSingleLine, text);
    DrawDebugFrame(p, r);
}

void CAdvDlg::paintEvent(QPaintEvent* e) {
    // The base draws the background first, and the text goes on top.
    SkinnedPage::paintEvent(e);
    QPainter p(this);
    p.setPen(Theme().txt);
    // The group frames and titles: DPI levels and lighting.
    const AppConfig& c = Config();
    DrawGroupFrames(p, c.rcTitle[2]);
    DrawGroupTitle(p, c.rcTitle[2], Text("tc_msg22"));
    if (m_ledShown) DrawGroupTitle(p, c.rcTitle[3], Text("tc_msg23"));
    // The label beside the X/Y toggle is drawn only for an XY sensor with a config.
    if (XySensor() && pSensorCfg()) {
        const QRect last = RowRect(LevelsInUse() - 1);
        DrawText(p, RectLTRB(last.left() + 117, last.bottom() + 1 + 16, last.left() + 307, last.bottom() + 1 + 33),
                 Q(Text("tc_msg19")), Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (!m_ledShown) return;
    for (int s = 0; s < 4; ++s) DrawText(p, m_titleRects[s], m_titles[s], Qt::AlignLeft | Qt::AlignVCenter);
    for (const LedBox& b : m_boxes) DrawText(p, b.labelRect, b.label, Qt::AlignLeft | Qt::AlignVCenter);
    for (const auto& [rect, text] : m_extraLabels) DrawText(p, rect, text, Qt::AlignRight | Qt::AlignVCenter);
    if (!m_plus.isNull())
        for (int s = 2; s < 4; ++s)
            if (m_radios[s]) {
                const QRect r = m_radios[s]->geometry();
                // The plus picture is drawn at 15x15, 25 pixels right of and 20 pixels below
                // radios 2 and 3.
                p.drawImage(QRect(r.right() + 1 + 25, r.bottom() + 1 + 20, 15, 15), m_plus);
            }
}

} // namespace vorla
