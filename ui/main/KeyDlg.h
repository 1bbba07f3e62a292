// The button assignment page: the ten buttons of the mouse in the current
// mode, each labelled with its function and opening the function menu; the
// mode selectors; the report rate of the mode; the desktop mouse settings
// the profile carries (pointer speed and precision, wheel lines, double-click
// time); the optional silent level; and the mouse picture whose mark lights
// for the button under the pointer. The current profile is the truth: the
// page reads it (PageFromProfile) and writes every change back at once
// (PageToProfile).
#pragma once

#include "record/ProfileRecord.h"
#include "ui/window/MessageMap.h"
#include "ui/main/SkinnedPage.h"

#include <QBasicTimer>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace vorla {

class AssignmentDialogs;
class CKeyMarkDlg;
class CPngBtn;
class CPngSliderBar;
class CUSBDriver;

class CKeyDlg : public SkinnedPage, public MessageWindow<CKeyDlg> {
    Q_OBJECT
    VORLA_DECLARE_MESSAGE_MAP(CKeyDlg)
public:
    static constexpr const char* kPicture = "key_nr.png";
    // Slider ids; the bars by number: 1 pointer speed, 2 wheel lines,
    // 3 double-click time, 4 report rate, 5 silent level.
    enum BarId { kRateBar = 128, kSpeedBar = 129, kDoubleClickBar = 130, kWheelBar = 132, kSilentBar = 133 };
    static constexpr int kHoverTimerId = 202;
    static constexpr int kHoverMs = 300;
    static constexpr int kMenuItemHeight = 20;
    // The tooltip of a mouse setting the desktop cannot take.
    static constexpr const char* kDesktopSettingText = "tc_desktop_setting";

    CKeyDlg(QWidget* parent, const QImage& mainBackground, const QRect& area);
    ~CKeyDlg() override;

    // Where mode commands go (null: none are sent) and what opens the
    // dialogs of the function menu (null: choices that need one do nothing).
    void SetDevice(CUSBDriver* driver) { m_driver = driver; }
    void SetAssignmentDialogs(AssignmentDialogs* dialogs) { m_dialogs = dialogs; }

    // Lays the page out for the current sensor (buttons, mode selectors,
    // report rates, marks), then shows the profile again.
    void ApplySensorLayout();
    // Shows `profile` (null: none) in its own mode.
    void PageFromProfile(ProfileFile* profile);
    // Copies the page into the profile it shows.
    void PageToProfile();
    // Shows mode `mode` (0..2); with `send`, also tells the mouse when the
    // product switches modes by command (ZQ5730, or FW 15).
    void SelectMode(int mode, bool send = false);
    // After macros were deleted: buttons that used them get their defaults.
    void ResetDeletedMacroKeys();

    // The user's actions, as the controls report them.
    void OnKeyButton(int button);
    void OnModeSelector(int mode);
    void OnCheckBox(int box);
    // One tick of the hover timer: lights the mark of the button under the
    // pointer, or none; with the pointer off the page the timer ends.
    void HoverTick();
    // The same for a pointer at `cursor` (global coordinates).
    void HoverAt(const QPoint& cursor);

    LRESULT OnMenuCommand(WPARAM wParam, LPARAM lParam);
    // A step bar's thumb dragged (the value it would take) and set.
    void OnBarMoved(int barId, int value);
    void OnBarSet(int barId, int value);

    // For the window and its checks.
    int Mode() const { return m_mode; }
    ProfileFile* Profile() const { return m_profile; }
    CPngBtn* KeyButton(int i) const { return i >= 0 && i < kKeyCount ? m_keys[size_t(i)] : nullptr; }
    CPngBtn* ModeSelector(int m) const { return m >= 0 && m < kModeCount ? m_modes[size_t(m)] : nullptr; }
    CPngBtn* CheckBox(int i) const { return i == 0 || i == 1 ? m_checks[size_t(i)] : nullptr; }
    CPngSliderBar* Bar(int id) const;
    CKeyMarkDlg* MarkPicture() const { return m_marks; }
    bool HoverTimerRunning() const { return m_hover.isActive(); }
    // The value text under a bar ("1000 Hz", "6"), the dragged thumb's
    // value while it is dragged; empty for bar 3.
    QString ValueText(int barId) const;
    // Where the function menu of `button` opens (screen coordinates).
    QPoint MenuCorner(int button) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    // The hover timer runs only while the pointer is over the page, so an
    // idle window has no timer of its own waking it.
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void Build();
    CPngSliderBar* NewBar(int number, int id, int steps);
    void ShowLabels();
    // The mouse settings the desktop cannot take are shown disabled, with a
    // tooltip that says so.
    void MarkDesktopSettings();
    void PlaceModeSelectors();
    std::vector<int> RateValues() const;
    void UpdateRateBarVisibility();

    ProfileFile* m_profile = nullptr;
    CUSBDriver* m_driver = nullptr;
    AssignmentDialogs* m_dialogs = nullptr;
    int m_mode = 0;
    std::array<CPngBtn*, kKeyCount> m_keys{};
    std::array<CPngBtn*, kModeCount> m_modes{};
    std::array<CPngBtn*, 2> m_checks{};
    std::array<CPngSliderBar*, 5> m_bars{}; // by number - 1
    std::array<std::optional<int>, 5> m_moving{}; // a dragged thumb's value, by number - 1
    std::array<QImage, kKeyCount> m_numbers{};
    std::vector<int> m_silentValues;
    CKeyMarkDlg* m_marks = nullptr;
    QBasicTimer m_hover;
};

} // namespace vorla
