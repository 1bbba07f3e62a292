/*
 * Maps each parameter kind of a question to one modal dialog and writes that dialog's output into
 * the answer; kinds that need no input succeed at once. The profile and macro-page callbacks come
 * from the owner and are called only when a question needs them.
 */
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

bool QtAssignmentDialogs::Ask(HWND owner, const ParameterQuestion& q, ParameterAnswer& a) {
    switch (q.kind) {
    case ParameterKind::Macro:
        // An empty root means the data folder's library, laid out as the configuration says;
        // otherwise the stored root and folder flag are used.
        if (m_root.empty()) return CPickMacroDlg::PickMacro(owner, a.macroId);
        return CPickMacroDlg::PickMacro(WidgetOf(owner), m_root, m_folders, a.macroId);
    case ParameterKind::Keys:
        return CMsgDlg::KeyCapture(WidgetOf(owner), QString::fromStdString(q.prompt), false, q.modifierBoxes, a.combo);
    case ParameterKind::Fire: return CFirekeyDlg::FireKey(owner, q.current, a.fire.key, a.fire.speed, a.fire.count);
    case ParameterKind::Gun: {
        ProfileFile* profile = m_profile ? m_profile() : nullptr;
        // Without a profile getter, or when it returns null, the gun dialog is not opened and the
        // question fails.
        return profile && CChijiDlg::GunPreset(owner, *profile, q.current, a.gunParameter, a.gunTrigger);
    }
    case ParameterKind::None:
    case ParameterKind::DpiLock:
    case ParameterKind::Custom:
    case ParameterKind::Extended: return true; // nothing to ask
    }
    // Reached only for a value that is not one of the listed enumerators.
    return false;
}

void QtAssignmentDialogs::OpenMacroPage() {
    if (m_openMacroPage) m_openMacroPage();
}

} // namespace vorla
