/*
 * Maps one left or right modifier bit to its Windows virtual-key code, and gives 0 for any other
 * value, including several bits at once.
 */
#include "buttons/FireKey.h"

#include "keys/KeyNames.h"

namespace vorla {

uint8_t FireModifierKey(uint8_t bit) {
    switch (bit) {
    case kModLCtrl: return VK_LCONTROL;
    case kModLShift: return VK_LSHIFT;
    case kModLAlt: return VK_LMENU;
    case kModLWin: return VK_LWIN;
    case kModRCtrl: return VK_RCONTROL;
    case kModRShift: return VK_RSHIFT;
    case kModRAlt: return VK_RMENU;
    case kModRWin: return VK_RWIN;
    default: return 0;
    }
}

} // namespace vorla
