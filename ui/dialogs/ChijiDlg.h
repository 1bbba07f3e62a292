// The gun-preset dialog: which of seven guns a button of the second mode
// presets on the mouse, with an option, a value, a speed, the gun's colour
// and the profile's trigger choice. Its window text is "VorlaMsgTopWindow",
// so the main window closes it on exit like a message box.
#pragma once

#include "buttons/GunPresets.h"
#include "record/ProfileRecord.h"
#include "macro/TreeModel.h"
#include "platform/Message.h"
#include "ui/dialogs/SkinnedDialog.h"

#include <QColor>
#include <QDialog>
#include <QImage>

#include <cstdint>
#include <memory>
#include <string>

class QLineEdit;

namespace vorla {

class CColorSwatch;
class CPngBtn;
class CTreeCtrlImageEx;

class CChijiDlg : public SkinnedDialog {
    Q_OBJECT
public:
    static constexpr int kGunListId = 18;

    // `profile`: the current profile (its gun colours and gun options are
    // shown, and the chosen gun's colour is written on OK); `current`: the
    // button's assignment, a gun preset there gives the values to start from.
    CChijiDlg(QWidget* owner, ProfileFile& profile, const KeyAssign& current);
    ~CChijiDlg() override;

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
    CColorSwatch* Swatch() const { return m_swatch; }
    QString Title() const { return m_title; }
    int ShownGun() const { return m_shown; }
    bool HasBackground() const { return Ready(); }
    // Where a gun's row lies in the list, in dialog coordinates.
    QRect GunRowRect(int gun) const;

    // A click on the gun list (kTreeNone: beside the guns).
    void OnGunListClick(TreeItem item);
    void SelectOption(int option);
    void SelectTrigger(int i);
    void OnOk();

protected:
    void paintEvent(QPaintEvent*) override;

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
    QString m_title;
    CTreeCtrlImageEx* m_list = nullptr;
    CPngBtn* m_options[kGunOptionCount] = {};
    CPngBtn* m_triggers[2] = {};
    CPngBtn* m_ok = nullptr;
    CPngBtn* m_close = nullptr;
    QLineEdit* m_valueField = nullptr;
    QLineEdit* m_speedField = nullptr;
    CColorSwatch* m_swatch = nullptr;
};

} // namespace vorla
