// vorlactl profile functions (the functions the button menu offers) and the
// Apply that `profile set --apply` runs.
#pragma once

#include "profile/ProfileList.h"
#include "session/ProfileSettings.h"

#include <string>
#include <vector>

namespace vorla::cli {

// Prints the functions the button menu offers for `p` (its mode).
void PrintFunctions(const ProfileFile& p, bool json);

// Writes the current profile to the mouse as the window's Apply does and
// saves the profiles (cli/CmdDevice.cpp). Returns the exit status.
// `effects` of the change just made: a DPI level switched off that is the
// mouse's current level moves it on, as on the DPI page.
class ProductContext;
int ApplyCurrentProfile(ProductContext& product, bool json, const SettingEffects& effects);

} // namespace vorla::cli
