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

    // Opens the dialog of the question's parameter kind.
    bool Ask(HWND owner, const ParameterQuestion& question, ParameterAnswer& answer) override;
    void OpenMacroPage() override;

private:
    std::function<ProfileFile*()> m_profile;
    std::function<void()> m_openMacroPage;
    std::string m_root;
    bool m_folders;
};

} // namespace vorla
