// The skinned controls' theme taken from the configuration (colours,
// tooltips, the layout-check frames, the page area). Start-up calls it once
// the configuration is read.
#pragma once

#include "ui/UiTheme.h"

namespace vorla {

UiTheme ThemeFromConfig();
void ApplyConfigTheme();

} // namespace vorla
