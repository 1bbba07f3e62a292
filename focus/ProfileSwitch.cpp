#include "focus/ProfileSwitch.h"

#include "app/Log.h"

namespace vorla {

Step SwitchToProfile(ProfileSession& session, int index, bool mouseOpen, int miceConnected,
                     const ProfileWriter& write, bool saveProfiles) {
    if (const Step check = session.CheckApply(mouseOpen, miceConnected); !check.Ok()) return check;
    if (const Step chosen = session.SelectCurrent(index); !chosen.Ok()) return chosen;
    const Step written = write(*session.Current());
    // Saved whatever the write's result, merged with what another program saved meanwhile.
    const Step saved = session.Save(saveProfiles);
    if (!saved.Ok()) LogPrint("profile switch: saving after the write failed: %s", saved.why.c_str());
    return written;
}

} // namespace vorla
