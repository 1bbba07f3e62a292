// Device state shared by the device link, the write and the windows.
#pragma once

#include <atomic>
#include <cstdint>

namespace vorla {

// 0-based index of the mouse's current DPI level among all levels; -1 until
// known. Discovery may set it to the number of levels (up to 8) when the
// mouse reports a position beyond its enabled levels: never index with it
// without checking.
extern std::atomic<int> g_nCurDpiLevel;
// Mode 1..3 read from the mouse (firmware family 15 only); -1 until known.
extern std::atomic<int> g_nCurMode;
// Set before a restore of defaults: the next write sends the restore form
// of the mode report. Cleared by every write.
extern std::atomic<bool> g_bRestore;

// Report-rate code of a profile (0x125, 0x250, 0x500, 0x1000) as the mouse's
// rate number 1..4; 0 for any other value.
int RateCodeToDevice(uint32_t rateCode);

} // namespace vorla
