// vorlactl profile set and profile functions: one value of a profile changed
// with the window's rules, and the functions the button menu offers.
#pragma once

#include "profile/ProfileList.h"
#include "session/ProfileSettings.h"

#include <string>
#include <vector>

namespace vorla::cli {

// Changes a button of `p` by "button MODE BUTTON FUNCTION [SPEED COUNT]"
// (`words`, "button" first). Returns -1 when changed; else the exit status
// to end with (2 for a bad value, the allowed values named on stderr; 1 for
// a refusal of the button page's rules, whose box text the caller prints).
// Nothing is changed unless it returns -1.
int SetButtonValue(ProfileFile& p, const std::vector<std::string>& words);

// Prints the functions the button menu offers for `p` (its mode).
void PrintFunctions(const ProfileFile& p, bool json);

// Writes the current profile to the mouse as the window's Apply does and
// saves the profiles (cli/CmdDevice.cpp). Returns the exit status.
// `effects` of the change just made: a DPI level switched off that is the
// mouse's current level moves it on, as on the DPI page.
class ProductContext;
int ApplyCurrentProfile(ProductContext& product, bool json, const SettingEffects& effects);

} // namespace vorla::cli
