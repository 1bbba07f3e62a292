/*
 * Defines the shared device-state atomics and maps profile rate codes to the mouse's rate numbers.
 */
#include "device/DeviceState.h"

namespace vorla {

std::atomic<int> g_nCurDpiLevel{-1};
std::atomic<int> g_nCurMode{-1};
std::atomic<bool> g_bRestore{false};

int RateCodeToDevice(uint32_t rateCode) {
    switch (rateCode) {
    case 0x125: return 1;
    case 0x250: return 2;
    case 0x500: return 3;
    case 0x1000: return 4;
    default: return 0;
    }
}

} // namespace vorla
