/*
 * Builds and runs the key page: one button per mouse key that opens a function menu, the mode
 * selectors, step bars for pointer speed, wheel lines, double-click time, report rate and (when
 * Jingmo is set) silent level, and two check boxes. PageFromProfile moves the profile's values
 * into the controls, and PageToProfile copies them back after every click, menu choice or released
 * thumb. ApplySensorLayout places and hides controls for the current sensor, MarkDesktopSettings
 * disables settings the desktop cannot take, and a hover timer lights the mark of the key under
 * the pointer.
 */
#include "ui/main/KeyDlg.h"

#include "ui/skin/QtText.h"

#include "app/Log.h"
#include "app/TextTable.h"
#include "buttons/FunctionCatalogue.h"
#include "config/AppConfig.h"
#include "config/DefaultKeyTable.h"
#include "config/ModeNames.h"
#include "config/SensorCfg.h"
#include "config/SensorUse.h"
#include "device/ApplyChecks.h"
#include "device/USBDriver.h"
#include "platform/SystemMouse.h"
#include "resources/SkinFolder.h"
#include "ui/skin/SkinImage.h"
#include "ui/skin/UiTheme.h"
#include "ui/controls/MenuEx.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/PngSlider.h"
#include "ui/controls/StepBar.h"
#include "ui/main/KeyMarkDlg.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QEnterEvent>
#include <QTimerEvent>

namespace vorla {

VORLA_BEGIN_MESSAGE_MAP(CKeyDlg)
    VORLA_ON_MESSAGE(WM_MENU_COMMAND, OnMenuCommand)
VORLA_END_MESSAGE_MAP()

namespace {

// The speed and double-click bars take these as their values: SetPosition is given one of them,
// not a step index.
const std::vector<int> kSpeedValues{1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
const std::vector<int> kDoubleClickValues{830, 760, 690, 620, 550, 480, 410, 340, 270, 200};
// The wheel bar has no value list: the profile stores its thumb step as the line count.
constexpr int kWheelSteps = 10;
const QColor kMaskedText(0x64, 0x64, 0x64);
const QColor kMenuBackground(0x32, 0x32, 0x32);

// Whether the bar of a slider id shows its value under it (every bar but
// the double-click bar).
bool ShowsValue(int id) {
    return id == CKeyDlg::kRateBar || id == CKeyDlg::kSpeedBar || id == CKeyDlg::kWheelBar || id == CKeyDlg::kSilentBar;
}

// Bar number (1..5) of a slider id; 0 for others.
int BarNumber(int id) {
    // The number minus one indexes both m_bars and m_moving.
    switch (id) {
    case CKeyDlg::kSpeedBar: return 1;
    case CKeyDlg::kWheelBar: return 2;
    case CKeyDlg::kDoubleClickBar: return 3;
    case CKeyDlg::kRateBar: return 4;
    case CKeyDlg::kSilentBar: return 5;
    default: return 0;
    }
}

QRect LabelRect(int button) {
    // Label rectangles come from the first entry of the default key table, which ApplySensorLayout
    // rebuilds before reading them.
    const int32_t* r = DefaultKeyTable()[0][button].rcLabel;
    return RectLTRB(r[0], r[1], r[2], r[3]);
}

// The silent-level values: the 4-bit fields of Jingmo at bits 8..23, in order,
// up to the first field that is 15.
std::vector<int> SilentValues(uint32_t jingmo) {
    std::vector<int> values;
    // At most four fields, bits 8..23. Example: 0x00F32100 gives 1, 2 and 3, then the 15 at bits
    // 20..23 stops the loop: {1, 2, 3}. A first field of 15 gives an empty list.
    for (int shift = 8; shift <= 20; shift += 4) {
        const int field = int((jingmo >> shift) & 0xF);
        if (field == 15) break;
        values.push_back(field);
    }
    return values;
}

// A text beside a radio or check box: 5 to 220 pixels right of it, 15 high,
// centred on it.
QRect BesideBox(const QRect& box) {
    // Example: a box whose right edge is at x=99 gets a text spanning x 105 to 320, from 7 above
    // to 8 below its centre.
    const int mid = box.center().y();
    return RectLTRB(box.right() + 1 + 5, mid - 7, box.right() + 1 + 220, mid + 8);
}

} // namespace

CKeyDlg::CKeyDlg(QWidget* parent, const QImage& mainBackground, const QRect& area)
    : SkinnedPage(parent, kPicture, &mainBackground, area), MessageWindow<CKeyDlg>(this) {
    // The profile is null while Build runs, so the first labels it shows are empty.
    Build();
}

// The hover timer is stopped explicitly before the page's members are destroyed.
CKeyDlg::~CKeyDlg() { m_hover.stop(); }

CPngSliderBar* CKeyDlg::Bar(int id) const {
    const int n = BarNumber(id);
    // Unknown ids give null, as does a bar whose creation failed.
    return n ? m_bars[size_t(n - 1)] : nullptr;
}

CPngSliderBar* CKeyDlg::NewBar(int number, int id, int steps) {
    // Bar number n takes its place from the nth configured bar point.
    const Point& p = Config().ptKeyBar[number - 1];
    CPngSliderBar* bar = NewStepBar(this, QPoint(p.x, p.y), steps, id, Pieces());
    if (bar) {
        // A bar with a value text tells its value while the thumb is dragged.
        bar->Thumb()->SetLive(ShowsValue(id));
        connect(bar, &CPngSliderBar::valueMoved, this, [this, id](int value) { OnBarMoved(id, value); });
        connect(bar, &CPngSliderBar::valueSet, this, [this, id](int value) { OnBarSet(id, value); });
    }
    return bar;
}

void CKeyDlg::Build() {
    const AppConfig& c = Config();
    const SkinBackground bg = Pieces();
    for (int i = 0; i < kKeyCount; ++i) {
        CPngBtn* b = NewSmallPngButton3(this, "button_nr.png", "button_ov.png", "button_dn.png", QPoint(0, 0), nullptr);
        m_keys[size_t(i)] = b;
        // Each key's number picture is loaded even when its button could not be made; paintEvent
        // skips that key then.
        m_numbers[size_t(i)] = LoadSkinImage(SkinPath("number" + std::to_string(i + 1) + ".png"));
        if (!b) continue;
        // A key whose bit is set in KeyMask stays in place but is disabled, its text in the masked
        // grey.
        if ((c.KeyMask >> i) & 1) {
            b->setEnabled(false);
            b->SetTextColors(kMaskedText, kMaskedText, kMaskedText);
        }
        connect(b, &CPngBtn::clicked, this, [this, i] { OnKeyButton(i); });
    }
    for (int m = 0; m < kModeCount; ++m) {
        CPngBtn* r = NewSmallPngButton3(this, "radio_nr.png", "radio_ov.png", "radio_dn.png", QPoint(0, 0), bg,
                                        nullptr, nullptr, CPngBtn::Toggle);
        m_modes[size_t(m)] = r;
        if (!r) continue;
        // A positive RadioW makes the radio square at that size; otherwise its own size stays.
        if (c.RadioW > 0) r->resize(c.RadioW, c.RadioW);
        r->SetRole(CPngBtn::Role::Radio);
        if (const char* name = ModeNameKey(c.FW15, m)) r->setAccessibleName(Q(Text(name)));
        connect(r, &CPngBtn::clicked, this, [this, m] { OnModeSelector(m); });
    }

    m_bars[0] = NewBar(1, kSpeedBar, int(kSpeedValues.size()));
    SetStepBarValues(m_bars[0], kSpeedValues);
    m_bars[1] = NewBar(2, kWheelBar, kWheelSteps);
    m_bars[2] = NewBar(3, kDoubleClickBar, int(kDoubleClickValues.size()));
    SetStepBarValues(m_bars[2], kDoubleClickValues);
    // The rate bar starts with one step; ApplySensorLayout gives it the sensor's offered rates.
    m_bars[3] = NewBar(4, kRateBar, 1);
    // The silent bar exists only when Jingmo is non-zero; everywhere else a null fifth bar skips
    // it.
    if (c.Jingmo != 0) {
        m_silentValues = SilentValues(uint32_t(c.Jingmo));
        m_bars[4] = NewBar(5, kSilentBar, int(m_silentValues.size()));
        SetStepBarValues(m_bars[4], m_silentValues);
    }
    for (int i = 0; i < 2; ++i) {
        CPngSliderBar* bar = m_bars[size_t(i)];
        // Each box goes 5 right of and 10 below its bar, or near the configured bar point when the
        // bar is missing.
        const QPoint at = bar ? QPoint(bar->x() + 5, bar->geometry().bottom() + 1 + 10)
                              : QPoint(c.ptKeyBar[i].x + 5, c.ptKeyBar[i].y + 28);
        CPngBtn* box = NewSmallPngButton3(this, "check_nr.png", "check_ov.png", "check_dn.png", at, bg, nullptr,
                                          nullptr, CPngBtn::Toggle);
        m_checks[size_t(i)] = box;
        if (!box) continue;
        if (c.CheckW > 0) box->resize(c.CheckW, c.CheckW);
        connect(box, &CPngBtn::clicked, this, [this, i] { OnCheckBox(i); });
    }
    // What a screen reader calls the bars and boxes: the titles the page draws.
    const char* barTitles[5] = {"tc_adv_str2", "tc_adv_str3", "tc_adv_str1", "tc_adv_str6", "tc_adv_str24"};
    for (int n = 0; n < 5; ++n)
        if (m_bars[size_t(n)]) m_bars[size_t(n)]->setAccessibleName(Q(Text(barTitles[n])));
    const char* checkTexts[2] = {"tc_adv_str5", "tc_adv_str4"};
    for (int i = 0; i < 2; ++i)
        if (m_checks[size_t(i)]) m_checks[size_t(i)]->setAccessibleName(Q(Text(checkTexts[i])));
    // Starting positions until a profile is shown: speed value 2, wheel step 3, double-click 830.
    if (m_bars[0]) m_bars[0]->SetPosition(2, false);
    if (m_bars[1]) m_bars[1]->SetPosition(3, false);
    if (m_bars[2]) m_bars[2]->SetPosition(830, false);

    // Desktop marks and the mark window are set up before ApplySensorLayout, which places the
    // marks and loads the profile.
    MarkDesktopSettings();

    m_marks = new CKeyMarkDlg(this, QPoint(c.ptMark.x, c.ptMark.y));
    // A mark window that is not ready is dropped; every hover path checks m_marks for null.
    if (!m_marks->Ready()) {
        delete m_marks;
        m_marks = nullptr;
    }
    // The hover timer starts when the pointer enters the page.
    ApplySensorLayout();
}

// ---------------------------------------------------------------------------
// Layout and values

void CKeyDlg::MarkDesktopSettings() {
    SystemMouseBackend* chosen = SystemMouseIfChosen();
    if (!chosen) {
        // The desktop's tools are asked on another thread (each with a time
        // limit): the page shows every setting until they have answered.
        QPointer<CKeyDlg> self(this);
        // The callback may run on another thread, so it only posts the real call to the
        // application's thread; the QPointer skips it if the page was deleted meanwhile, and the
        // call re-enters here once a backend is chosen.
        ChooseSystemMouseAhead([self] {
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [self] { if (self) self->MarkDesktopSettings(); }, Qt::QueuedConnection);
        });
        return;
    }
    SystemMouseBackend& desktop = *chosen;
    const QString why = Q(Text(kDesktopSettingText));
    // A disabled box shows its empty picture faded, as a disabled bar fades.
    QImage faded;
    // The faded box is the normal picture drawn at kDisabledOpacity over transparency; only
    // buttons take it, since bars fade on their own.
    const QImage box = LoadSkinImage(SkinPath("check_nr.png"));
    if (!box.isNull()) {
        faded = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
        faded.fill(Qt::transparent);
        QPainter p(&faded);
        p.setOpacity(kDisabledOpacity);
        p.drawImage(QPoint(0, 0), box);
    }
    // A control the desktop cannot take is disabled and gets the explanation as its tooltip; one
    // it takes gets no tooltip.
    auto mark = [&why, &faded](QWidget* control, bool takes) {
        if (!control) return;
        control->setEnabled(takes);
        control->setToolTip(takes ? QString() : why);
        if (auto* b = qobject_cast<CPngBtn*>(control); b && !faded.isNull()) b->SetDisabledPicture(faded);
    };
    // Each setting is asked with a sample value; the wheel bar and the page-per-notch box both ask
    // about scroll lines, the box with -1, the value the profile uses for a page per notch.
    mark(m_bars[0], desktop.Takes(SystemMouseParam::PointerSpeed, {10, 0, 0}));
    mark(m_checks[0], desktop.Takes(SystemMouseParam::Acceleration, {6, 10, 1}));
    mark(m_bars[1], desktop.Takes(SystemMouseParam::WheelScrollLines, {3, 0, 0}));
    mark(m_checks[1], desktop.Takes(SystemMouseParam::WheelScrollLines, {-1, 0, 0}));
    mark(m_bars[2], desktop.Takes(SystemMouseParam::DoubleClickTime, {500, 0, 0}));
}

std::vector<int> CKeyDlg::RateValues() const {
    std::vector<int> rates;
    // The rate bar's values are the rates the current sensor offers, in the order given.
    for (uint32_t r : OfferedRates(pSensorCfg())) rates.push_back(int(r));
    return rates;
}

void CKeyDlg::ApplySensorLayout() {
    // The key table and catalogue are rebuilt first, because the label rectangles and labels below
    // read them.
    BuildDefaultKeyTable();
    LoadCatalogueFromConfig();
    const int buttons = ButtonsInUse(pSensorCfg());
    for (int i = 0; i < kKeyCount; ++i) {
        CPngBtn* b = m_keys[size_t(i)];
        if (!b) continue;
        const QRect r = LabelRect(i);
        // An empty label rectangle keeps the button's own size at that rectangle's corner.
        b->setGeometry(r.isEmpty() ? QRect(r.topLeft(), b->size()) : r);
        WhenPiece(b->geometry(), b, [b](const QImage& piece) { b->SetBackground(piece); });
        // Buttons past the sensor's count are hidden; HoverAt also looks only at that many.
        b->setVisible(i < buttons);
    }
    PlaceModeSelectors();
    if (CPngSliderBar* rate = m_bars[3]) {
        const std::vector<int> rates = RateValues();
        SetStepBarValues(rate, rates);
        // The first offered rate is only a start value; PageFromProfile below sets the profile's
        // rate for the mode through SelectMode.
        if (!rates.empty()) rate->SetPosition(rates.front(), false);
    }
    UpdateRateBarVisibility();
    if (m_marks) m_marks->PlaceMarks();
    PageFromProfile(m_profile);
    update();
}

void CKeyDlg::PlaceModeSelectors() {
    const int modes = ModesInUse(pSensorCfg());
    const QRect key0 = LabelRect(0);
    // Selectors start 52 left of and 46 above the first key's label and run rightwards, 90 pixels
    // apart with two modes, else 67. Example: three selectors 16 wide starting at x=100 sit at
    // 100, 183 and 266.
    QPoint at(key0.left() - 52, key0.top() - 46);
    for (int m = 0; m < kModeCount; ++m) {
        CPngBtn* r = m_modes[size_t(m)];
        if (!r) continue;
        r->move(at);
        WhenPiece(r->geometry(), r, [r](const QImage& piece) { r->SetBackground(piece); });
        // With fewer than two modes no selector shows.
        r->setVisible(modes >= 2 && m < modes);
        at.setX(r->geometry().right() + 1 + (modes == 2 ? 90 : 67));
    }
}

void CKeyDlg::UpdateRateBarVisibility() {
    CPngSliderBar* rate = m_bars[3];
    if (!rate) return;
    const AppConfig& c = Config();
    // The rate bar shows only when ModeRateChosen holds for the current mode and the sensor offers
    // at least one rate.
    rate->setVisible(ModeRateChosen(c, m_mode) && !RateValues().empty());
    update();
}

void CKeyDlg::ShowLabels() {
    const bool tips = Config().BtnTips != 0;
    for (int i = 0; i < kKeyCount; ++i) {
        CPngBtn* b = m_keys[size_t(i)];
        if (!b) continue;
        // Without a profile every key's text is cleared.
        const QString text = m_profile ? Q(AssignmentText(m_profile->Keys[m_mode][i])) : QString();
        b->SetText(text);
        if (tips) b->SetTooltip(text);
        // The button shows its number as a picture: a screen reader hears both.
        b->setAccessibleName(Q(Text("tc_a11y_key")).arg(i + 1).arg(text));
    }
}

void CKeyDlg::PageFromProfile(ProfileFile* profile) {
    m_profile = profile;
    if (!m_profile) {
        ShowLabels();
        update();
        return;
    }
    // With send false, SelectMode updates the selectors, rate bar and labels for the profile's
    // mode without sending anything to the mouse.
    SelectMode(m_profile->nMode, false);
    const int32_t* sm = m_profile->SystemMouse;
    if (m_bars[0]) m_bars[0]->SetPosition(sm[kPointerSpeed], false);
    if (m_bars[2]) m_bars[2]->SetPosition(sm[kDoubleClickTime], false);
    if (m_checks[0]) m_checks[0]->SetChecked(sm[kEnhancePrecision] != 0);
    // A wheel value of -1 means a page per notch: the box is checked and the bar shows 3; other
    // values outside 1..10 leave the bar where it was.
    const bool pagePerNotch = sm[kWheelLines] == -1;
    if (m_bars[1]) {
        const int lines = pagePerNotch ? 3 : sm[kWheelLines];
        if (lines >= 1 && lines <= kWheelSteps) m_bars[1]->SetPosition(lines, false);
    }
    if (m_checks[1]) m_checks[1]->SetChecked(pagePerNotch);
    if (m_bars[4] && Config().Jingmo != 0) m_bars[4]->SetPosition(m_profile->nSilentLevel, false);
    update();
}

void CKeyDlg::PageToProfile() {
    if (!m_profile) return;
    ProfileFile& p = *m_profile;
    p.nMode = m_mode;
    // The report rate is stored per mode, in the slot of the mode now shown.
    if (m_bars[3]) p.ReportRate[m_mode] = uint32_t(m_bars[3]->Value());
    if (m_checks[0]) p.SystemMouse[kEnhancePrecision] = m_checks[0]->Checked() ? 1 : 0;
    if (m_bars[0]) p.SystemMouse[kPointerSpeed] = m_bars[0]->Value();
    if (m_bars[2]) p.SystemMouse[kDoubleClickTime] = m_bars[2]->Value();
    // The profile takes -1 while the page-per-notch box is checked, else the wheel thumb's step;
    // example: step 5 with the box clear stores 5.
    if (m_bars[1]) p.SystemMouse[kWheelLines] = m_checks[1] && m_checks[1]->Checked() ? -1 : m_bars[1]->Thumb()->Step();
    if (m_bars[4] && Config().Jingmo != 0) p.nSilentLevel = int16_t(m_bars[4]->Value());
}

void CKeyDlg::SelectMode(int mode, bool send) {
    // An out-of-range mode falls back to the first.
    if (mode < 0 || mode >= kModeCount) mode = 0;
    for (int m = 0; m < kModeCount; ++m)
        if (m_modes[size_t(m)]) m_modes[size_t(m)]->SetChecked(m == mode);
    m_mode = mode;
    const AppConfig& c = Config();
    // A command goes out only for a choice made with send, with a profile, and when modes switch
    // by command; PinModeTwoRate adjusts the profile before the rate bar reads it.
    const bool command = send && m_profile && ModesSwitchByCommand(c);
    if (command) PinModeTwoRate(c, *m_profile);
    if (m_profile) {
        m_profile->nMode = mode;
        if (m_bars[3]) m_bars[3]->SetPosition(int(m_profile->ReportRate[mode]), false);
        RepairAssignments(*m_profile, mode);
    }
    ShowLabels();
    UpdateRateBarVisibility();
    if (command) {
        const ProfileFile& p = *m_profile;
        // SetMode takes a 1-based mode and all three modes' rates; when it fails or there is no
        // driver, the error (0 without a driver) is logged and the page keeps the new mode.
        const bool sent =
            m_driver && m_driver->SetMode(mode + 1, nullptr, p.ReportRate[0], p.ReportRate[1], p.ReportRate[2], false);
        if (!sent) LogPrint("SetMode err=0x%x", unsigned(m_driver ? m_driver->LastError() : 0));
    }
    update();
}

void CKeyDlg::ResetDeletedMacroKeys() {
    // The page is refilled only when the reset changed the profile.
    if (m_profile && vorla::ResetDeletedMacroKeys(*m_profile)) PageFromProfile(m_profile);
}

// ---------------------------------------------------------------------------
// Commands

QPoint CKeyDlg::MenuCorner(int button) const {
    const CPngBtn* b = KeyButton(button);
    if (!b) return QPoint();
    // The menu is its item count times kMenuItemHeight high and opens below the key button unless
    // it would pass the bottom of the screen's available area, then above. Example: 10 items of 20
    // pixels under a button ending at 950, on a screen ending at 1040, would end at 1151, so the
    // menu opens 200 above the button's top.
    const int height = kMenuItemHeight * CountFunctionMenu(m_profile);
    const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
    const QScreen* screen = b->screen() ? b->screen() : QGuiApplication::primaryScreen();
    // Without any screen the bottom is set so far down that the menu always opens below.
    const int screenBottom = screen ? screen->availableGeometry().bottom() + 1 : 1 << 30;
    if (r.bottom() + 1 + height > screenBottom) return QPoint(r.left(), r.top() - height);
    return QPoint(r.left(), r.bottom() + 1);
}

void CKeyDlg::OnKeyButton(int button) {
    // Any open menu is closed first, so at most one is open.
    DestroyMenuEx();
    CPngBtn* b = KeyButton(button);
    if (!b || !MenuExLoaded()) return;
    const std::vector<MenuExItem> items = BuildFunctionMenu(m_profile);
    const UiTheme& t = Theme();
    // The menu is 4 pixels narrower than the key button, and the key's index is handed to it as
    // well.
    CreateMenuEx(Hwnd(), kMenuItemHeight, b->width() - 4, MenuCorner(button), t.menuTxtNr, t.menuTxtOv, t.menuTxtDn,
                 MenuImagePaths(), uint32_t(button), kMenuBackground, items.data(), int(items.size()));
}

LRESULT CKeyDlg::OnMenuCommand(WPARAM wParam, LPARAM lParam) {
    DestroyMenuEx();
    if (!m_dialogs) return 0;
    // Labels change only when the choice was stored, but the page is copied into the profile in
    // any case.
    const StoreResult r = SelectionToAssignment(Hwnd(), m_profile, uint32_t(wParam), int(lParam), *m_dialogs);
    if (r == StoreResult::Stored) ShowLabels();
    PageToProfile();
    update();
    return 0;
}

void CKeyDlg::OnModeSelector(int mode) {
    DestroyMenuEx();
    SelectMode(mode, true);
    PageToProfile();
}

void CKeyDlg::OnCheckBox(int box) {
    DestroyMenuEx();
    // The box's checked state is flipped here, before the page is copied to the profile.
    if (CPngBtn* b = CheckBox(box)) b->SetChecked(!b->Checked());
    update();
    PageToProfile();
}

void CKeyDlg::OnBarMoved(int barId, int value) {
    const int n = BarNumber(barId);
    // Only bars that draw a value keep the dragged value; the others wait for their set.
    if (!n || !ShowsValue(barId)) return;
    m_moving[size_t(n - 1)] = value;
    update();
}

void CKeyDlg::OnBarSet(int barId, int) {
    const int n = BarNumber(barId);
    // The dragged value is dropped, so ValueText shows the bar's set value again.
    if (n) m_moving[size_t(n - 1)].reset();
    // Every bar's value reaches the profile at once, also the double-click
    // bar's, which shows no number.
    PageToProfile();
    update();
}

void CKeyDlg::HoverTick() {
    if (!m_marks) return;
    const QPoint cursor = QCursor::pos();
    // The timer runs while the pointer is over the page. When it is not, the
    // page missed its leave (the window was hidden or a box held the
    // pointer, or the enter came from the window system without the pointer
    // ever being here): the timer ends, so an idle window never wakes.
    if (!isVisible() || !rect().contains(mapFromGlobal(cursor))) {
        m_hover.stop();
        m_marks->Light(-1);
        return;
    }
    HoverAt(cursor);
}

void CKeyDlg::HoverAt(const QPoint& cursor) {
    if (!m_marks) return;
    const int buttons = ButtonsInUse(pSensorCfg());
    // Only the buttons in use are tested and the first match wins; no match turns every mark off.
    for (int i = 0; i < buttons; ++i) {
        const CPngBtn* b = m_keys[size_t(i)];
        if (b && b->isVisible() && QRect(b->mapToGlobal(QPoint(0, 0)), b->size()).contains(cursor)) {
            m_marks->Light(i);
            return;
        }
    }
    m_marks->Light(-1);
}

void CKeyDlg::timerEvent(QTimerEvent* e) {
    // Other timers go to the base page.
    if (e->timerId() == m_hover.timerId()) HoverTick();
    else SkinnedPage::timerEvent(e);
}

void CKeyDlg::enterEvent(QEnterEvent* e) {
    if (m_marks) {
        // The hover timer runs only with a mark window, so a running timer means m_marks is set.
        m_hover.start(kHoverMs, this);
        // The event says where the pointer is: asking the window system
        // would wait for it (at start-up, behind everything it is drawing).
        HoverAt(e->globalPosition().toPoint());
    }
    SkinnedPage::enterEvent(e);
}

void CKeyDlg::leaveEvent(QEvent* e) {
    // Off the page no key button is under the pointer.
    if (m_hover.isActive()) {
        m_hover.stop();
        m_marks->Light(-1);
    }
    SkinnedPage::leaveEvent(e);
}

void CKeyDlg::mousePressEvent(QMouseEvent* e) {
    DestroyMenuEx();
    e->ignore(); // the main window drags itself
}

// ---------------------------------------------------------------------------
// Drawing

QString CKeyDlg::ValueText(int barId) const {
    const int n = BarNumber(barId);
    const CPngSliderBar* bar = n ? m_bars[size_t(n - 1)] : nullptr;
    if (!bar || !ShowsValue(barId)) return QString();
    // While the thumb is dragged: the value it would take.
    const std::optional<int>& moving = m_moving[size_t(n - 1)];
    // The dragged value counts only while the thumb is still dragging; otherwise the wheel bar
    // shows its step and the other bars their value, the rate bar's as RateText.
    const int value = moving && bar->Thumb()->Dragging() ? *moving
                      : barId == kWheelBar               ? bar->Thumb()->Step()
                                                         : bar->Value();
    if (barId == kRateBar) return Q(RateText(uint32_t(value)));
    return QString::number(value);
}

void CKeyDlg::paintEvent(QPaintEvent* e) {
    SkinnedPage::paintEvent(e);
    QPainter p(this);
    const AppConfig& c = Config();
    const UiTheme& t = Theme();
    p.setFont(font());
    p.setPen(t.txt);
    const int line = Qt::TextSingleLine | Qt::AlignVCenter;

    // The group frames and the page titles.
    DrawGroupFrames(p, c.rcTitle[0]);
    DrawGroupTitle(p, c.rcTitle[0], Text("tc_msg20"));
    DrawGroupTitle(p, c.rcTitle[1], Text("tc_msg21"));

    // The button numbers, 40 pixels left of and 3 below each visible button.
    for (int i = 0; i < kKeyCount; ++i) {
        const CPngBtn* b = m_keys[size_t(i)];
        if (b && b->isVisible() && !m_numbers[size_t(i)].isNull())
            p.drawImage(b->geometry().topLeft() + QPoint(-40, 3), m_numbers[size_t(i)]);
    }

    // The mode selectors' texts.
    for (int m = 0; m < kModeCount; ++m) {
        const CPngBtn* r = m_modes[size_t(m)];
        const char* name = ModeNameKey(c.FW15, m);
        if (!r || !r->isVisible() || !name) continue;
        p.drawText(BesideBox(r->geometry()), line | Qt::AlignLeft, Q(Text(name)));
    }

    // The texts of a disabled control (a setting the desktop cannot take)
    // fade with it.
    const auto fadedWith = [&p](const QWidget* control) {
        // The opacity stays set for the texts that follow; the selector texts are drawn before its
        // first use, so they are at full opacity.
        p.setOpacity(control->isEnabled() ? 1.0 : kDisabledOpacity);
    };

    // The check boxes' texts.
    const char* checkTexts[2] = {"tc_adv_str5", "tc_adv_str4"};
    for (int i = 0; i < 2; ++i) {
        const CPngBtn* box = m_checks[size_t(i)];
        if (!box || !box->isVisible()) continue;
        fadedWith(box);
        p.drawText(BesideBox(box->geometry()), line | Qt::AlignLeft, Q(Text(checkTexts[i])));
    }

    // Above each bar its title; below it its value (bar 3: its two end texts).
    const char* barTitles[5] = {"tc_adv_str2", "tc_adv_str3", "tc_adv_str1", "tc_adv_str6", "tc_adv_str24"};
    const int barIds[5] = {kSpeedBar, kWheelBar, kDoubleClickBar, kRateBar, kSilentBar};
    for (int n = 0; n < 5; ++n) {
        const CPngSliderBar* bar = m_bars[size_t(n)];
        if (!bar || !bar->isVisible()) continue;
        fadedWith(bar);
        const QRect g = bar->geometry();
        const int right = g.right() + 1, bottom = g.bottom() + 1;
        // The title sits from 28 to 8 pixels above the bar and is 220 wide.
        const QRect title = RectLTRB(g.left(), g.top() - 28, g.left() + 220, g.top() - 8);
        p.drawText(title, line | Qt::AlignLeft, Q(Text(barTitles[n])));
        DrawDebugFrame(p, title);
        // The double-click bar draws no number: its two end texts sit under its left and right
        // ends.
        if (barIds[n] == kDoubleClickBar) {
            p.drawText(RectLTRB(g.left() + 3, bottom + 4, g.left() + 70, bottom + 22), line | Qt::AlignLeft,
                       Q(Text("tc_msg37")));
            p.drawText(RectLTRB(right - 70, bottom + 4, right - 3, bottom + 22), line | Qt::AlignRight,
                       Q(Text("tc_msg38")));
        } else {
            // Other bars draw their value right-aligned, ending 5 pixels inside the bar's right
            // edge, 5 to 25 below it.
            p.drawText(RectLTRB(right - 80, bottom + 5, right - 5, bottom + 25), line | Qt::AlignRight,
                       ValueText(barIds[n]));
        }
    }
}

} // namespace vorla
