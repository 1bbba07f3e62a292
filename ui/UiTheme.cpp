/*
 * One process-wide theme, built on first use and replaced whole by SetTheme.
 */
#include "ui/UiTheme.h"

namespace vorla {

namespace {
UiTheme& Current() {
    static UiTheme theme;
    return theme;
}
} // namespace

const UiTheme& Theme() { return Current(); }
void SetTheme(const UiTheme& theme) { Current() = theme; }

} // namespace vorla
