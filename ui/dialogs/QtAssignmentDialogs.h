// The dialogs a menu choice of the button page opens, as real modal windows:
// the macro picker on the library, the key capture box, the fire-key dialog
// and the gun dialog. "Go to the macro page" is handed to whoever owns the
// pages.
#pragma once

#include "buttons/FunctionCatalogue.h"

#include <functional>
#include <string>

namespace vorla {

class QtAssignmentDialogs : public AssignmentDialogs {
public:
    // `profile` gives the profile the gun dialog edits (its colours and
    // options); `libraryRoot` empty: the DataFolder's library.
    QtAssignmentDialogs(std::function<ProfileFile*()> profile, std::function<void()> openMacroPage,
                        std::string libraryRoot = {}, bool folders = true);

    bool PickMacro(HWND owner, uint32_t& macroId) override;
    bool CaptureCombo(HWND owner, const std::string& prompt, bool modifierBoxes, uint32_t& result) override;
    bool FireKey(HWND owner, const KeyAssign& current, uint8_t& key, uint8_t& speed, uint8_t& count) override;
    bool GunPreset(HWND owner, const KeyAssign& current, uint32_t& parameter, bool& threeClick) override;
    void OpenMacroPage() override;

private:
    std::function<ProfileFile*()> m_profile;
    std::function<void()> m_openMacroPage;
    std::string m_root;
    bool m_folders;
};

} // namespace vorla
