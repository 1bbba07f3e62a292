#include "ui/dialogs/QtAssignmentDialogs.h"

#include "ui/dialogs/ChijiDlg.h"
#include "ui/dialogs/FirekeyDlg.h"
#include "ui/dialogs/MsgDlg.h"
#include "ui/dialogs/PickMacroDlg.h"
#include "ui/dialogs/QtUserDialogs.h"

namespace vorla {

QtAssignmentDialogs::QtAssignmentDialogs(std::function<ProfileFile*()> profile, std::function<void()> openMacroPage,
                                         std::string libraryRoot, bool folders)
    : m_profile(std::move(profile)), m_openMacroPage(std::move(openMacroPage)), m_root(std::move(libraryRoot)),
      m_folders(folders) {}

bool QtAssignmentDialogs::PickMacro(HWND owner, uint32_t& macroId) {
    if (m_root.empty()) return CPickMacroDlg::PickMacro(owner, macroId);
    return CPickMacroDlg::PickMacro(WidgetOf(owner), m_root, m_folders, macroId);
}

bool QtAssignmentDialogs::CaptureCombo(HWND owner, const std::string& prompt, bool modifierBoxes, uint32_t& result) {
    return CMsgDlg::KeyCapture(WidgetOf(owner), QString::fromStdString(prompt), false, modifierBoxes, result);
}

bool QtAssignmentDialogs::FireKey(HWND owner, const KeyAssign& current, uint8_t& key, uint8_t& speed,
                                  uint8_t& count) {
    return CFirekeyDlg::FireKey(owner, current, key, speed, count);
}

bool QtAssignmentDialogs::GunPreset(HWND owner, const KeyAssign& current, uint32_t& parameter, bool& threeClick) {
    ProfileFile* profile = m_profile ? m_profile() : nullptr;
    if (!profile) return false;
    return CChijiDlg::GunPreset(owner, *profile, current, parameter, threeClick);
}

void QtAssignmentDialogs::OpenMacroPage() {
    if (m_openMacroPage) m_openMacroPage();
}

} // namespace vorla
