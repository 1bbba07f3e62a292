// The gun-preset dialog: which of seven guns a button of the second mode
// presets on the mouse, with an option, a value, a speed, the gun's colour
// and the profile's trigger choice. Its window text is "VorlaMsgTopWindow",
// so the main window closes it on exit like a message box.
#pragma once

#include "profile/ProfileRecord.h"
#include "ui/MessageMap.h"

#include <QColor>
#include <QDialog>
#include <QImage>

#include <cstdint>
#include <memory>
#include <string>

class QLineEdit;

namespace vorla {

class CColorDlg;
class CPngBtn;
class CTreeCtrlImageEx;

constexpr int kGunOptionCount = 3;
constexpr uint8_t kGunDefaultSpeed = 25;
constexpr uint8_t kGunValueMax = 63;
constexpr uint8_t kGunValueFallback = 10; // the value taken from an empty field
constexpr uint32_t kGunTriggerBit = 0x2;  // bit of the profile's gun options

// The base name of a gun's list pictures in skins/chiji/ ("gun-m4", ...;
// "-ov" is added for the look under the pointer); "" outside 0..6.
const char* GunPictureBase(int gun);

// One gun's working values in the dialog.
struct GunRecord {
    int gun = 0;
    int option = 0;
    uint8_t value = 0;
    uint8_t speed = kGunDefaultSpeed;
};

// The parameter of a gun preset: value << 16 | speed << 8 | option << 4 | gun.
uint32_t PackGunParameter(const GunRecord& r);
GunRecord UnpackGunParameter(uint32_t parameter);

class ChijiDlg : public QDialog, public MessageWindow<ChijiDlg> {
    Q_OBJECT
    VORLA_DECLARE_MESSAGE_MAP(ChijiDlg)
public:
    static constexpr int kGunListId = 18;

    // `profile`: the current profile (its gun colours and gun options are
    // shown, and the chosen gun's colour is written on OK); `current`: the
    // button's assignment, a gun preset there gives the values to start from.
    ChijiDlg(QWidget* owner, ProfileFile& profile, const KeyAssign& current);
    ~ChijiDlg() override;

    // The confirmed result.
    const GunRecord& Result() const { return m_result; }
    bool Trigger() const { return m_trigger; }

    // --- The call the button page makes ---
    // True when confirmed: `parameter` holds the packed preset, `threeClick`
    // the trigger choice for bit 1 of the profile's gun options, and the
    // chosen gun's colour is already in the profile.
    static bool GunPreset(HWND owner, ProfileFile& profile, const KeyAssign& current, uint32_t& parameter,
                          bool& threeClick);

    // --- For the window and its checks ---
    CTreeCtrlImageEx* GunList() const { return m_list; }
    CPngBtn* OptionRadio(int option) const { return option >= 0 && option < kGunOptionCount ? m_options[option] : nullptr; }
    CPngBtn* TriggerRadio(int i) const { return i == 0 || i == 1 ? m_triggers[i] : nullptr; }
    CPngBtn* OkButton() const { return m_ok; }
    CPngBtn* CloseButton() const { return m_close; }
    QLineEdit* ValueField() const { return m_valueField; }
    QLineEdit* SpeedField() const { return m_speedField; }
    CColorDlg* Swatch() const { return m_swatch; }
    QString Title() const { return m_title; }
    int ShownGun() const { return m_shown; }
    bool HasBackground() const { return !m_background.isNull(); }
    // Where a gun's row lies in the list, in dialog coordinates.
    QRect GunRowRect(int gun) const;

    LRESULT OnGunListClick(WPARAM wParam, LPARAM lParam);
    void SelectOption(int option);
    void SelectTrigger(int i);
    void OnOk();

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void Build();
    void ShowGun(int gun);
    int SelectedGun() const;
    QLineEdit* NewNumberField(const QRect& rect);
    void OnValueEdited(const QString& text);
    void OnSpeedEdited(const QString& text);

    ProfileFile& m_profile;
    GunRecord m_records[kGunCount];
    GunRecord m_result;
    bool m_trigger = false;
    int m_shown = 0;
    QImage m_background;
    QString m_title;
    CTreeCtrlImageEx* m_list = nullptr;
    CPngBtn* m_options[kGunOptionCount] = {};
    CPngBtn* m_triggers[2] = {};
    CPngBtn* m_ok = nullptr;
    CPngBtn* m_close = nullptr;
    QLineEdit* m_valueField = nullptr;
    QLineEdit* m_speedField = nullptr;
    CColorDlg* m_swatch = nullptr;
    struct Drag;
    std::unique_ptr<Drag> m_drag;
};

} // namespace vorla
