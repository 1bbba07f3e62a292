// The assignment dialogs as the button page opens them: each call runs the
// real modal dialog through its static entry. Tests drive the dialogs with
// timers and check what the catalogue stores from their results.
#pragma once

#include "ui/dialogs/ChijiDlg.h"
#include "ui/dialogs/FirekeyDlg.h"
#include "buttons/FunctionCatalogue.h"
#include "ui/dialogs/PickMacroDlg.h"
#include "ui/dialogs/MsgDlg.h"
#include "ui/dialogs/QtUserDialogs.h"

#include <string>

class RealAssignmentDialogs : public vorla::AssignmentDialogs {
public:
    RealAssignmentDialogs(vorla::ProfileFile& profile, std::string libraryRoot = {}, bool folders = true)
        : m_profile(profile), m_root(std::move(libraryRoot)), m_folders(folders) {}

    bool PickMacro(vorla::HWND owner, uint32_t& macroId) override {
        return vorla::CPickMacroDlg::PickMacro(vorla::WidgetOf(owner), m_root, m_folders, macroId);
    }
    bool CaptureCombo(vorla::HWND owner, const std::string& prompt, bool modifierBoxes, uint32_t& result) override {
        return vorla::CMsgDlg::KeyCapture(vorla::WidgetOf(owner), QString::fromStdString(prompt), false,
                                          modifierBoxes, result);
    }
    bool FireKey(vorla::HWND owner, const vorla::KeyAssign& current, uint8_t& key, uint8_t& speed,
                 uint8_t& count) override {
        return vorla::CFirekeyDlg::FireKey(owner, current, key, speed, count);
    }
    bool GunPreset(vorla::HWND owner, const vorla::KeyAssign& current, uint32_t& parameter,
                   bool& threeClick) override {
        return vorla::CChijiDlg::GunPreset(owner, m_profile, current, parameter, threeClick);
    }
    void OpenMacroPage() override { ++macroPageOpened; }

    int macroPageOpened = 0;

private:
    vorla::ProfileFile& m_profile;
    std::string m_root;
    bool m_folders;
};

// A profile whose every mode holds the left button on button 0 and the
// middle button elsewhere, and a catalogue whose defaults are the same.
inline void MakeAssignableProfile(vorla::ProfileFile& profile, int mode) {
    using namespace vorla;
    Catalogue() = CatalogueConfig{};
    profile = ProfileFile{};
    profile.dwMagic = ProfileMagic;
    profile.dwID = 1;
    profile.nMode = mode;
    for (int m = 0; m < kModeCount; ++m)
        for (int k = 0; k < kKeyCount; ++k) {
            KeyAssign& d = Catalogue().defaults[m][k];
            d.dwFunID = k == 0 ? kFunLeft : kFunMiddle;
            d.nMatrixIndex = k + 1;
            profile.Keys[m][k] = d;
        }
}
