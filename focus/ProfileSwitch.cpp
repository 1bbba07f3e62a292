#include "focus/ProfileSwitch.h"

#include "app/Log.h"

namespace vorla {

Step SwitchToProfile(ProfileSession& session, int index, bool mouseOpen, int miceConnected, HWND progress,
                     CUSBDriver& driver, std::string* desktopFailed) {
    if (const Step check = session.CheckApply(mouseOpen, miceConnected); !check.Ok()) return check;
    if (const Step chosen = session.SelectCurrent(index); !chosen.Ok()) return chosen;
    const Step written = ProfileSession::Write(*session.Current(), progress, driver, desktopFailed);
    // Saved whatever the write's result, merged with what another program saved meanwhile.
    const Step saved = session.Save();
    if (!saved.Ok()) LogPrint("profile switch: saving after the write failed: %s", saved.why.c_str());
    return written;
}

} // namespace vorla
