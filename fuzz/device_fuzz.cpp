// What the mouse sends, through the device link's decoding: discovery
// (product string, General block with level position, sensor code and
// identity code, the mode report of firmware family 15) against a device
// served from memory, then input report 7 events (four bytes each) through
// the event decoding of the window and `vorlactl device watch`.
//
// Input: one byte of switches (bit 0 firmware family 15, bit 1 AutoSw,
// bit 2 MatchStr, bit 3 the product string matches), 175 bytes of General
// block, 8 bytes of mode report, then the events.
#include "ProductLoaded.h"

#include "base/Bytes.h"
#include "config/SensorCfg.h"
#include "device/DeviceEvent.h"
#include "device/DeviceState.h"
#include "device/USBDriver.h"
#include "device/WriteProfile.h"
#include "profile/ProfileDefaults.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <string>

using namespace vorla;

namespace {

using SetDevice = void (*)(const unsigned char*, size_t, const unsigned char*, size_t, const wchar_t*);

struct Link {
    SetDevice setDevice = nullptr;
    CUSBDriver driver;
    AppConfig config;
    uint32_t sensor = 0;
    Link() {
        void* lib = ::dlopen(VORLA_FUZZ_HID_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (lib) setDevice = reinterpret_cast<SetDevice>(::dlsym(lib, "FuzzHidSetDevice"));
        if (!setDevice || !driver.Load(nullptr, VORLA_FUZZ_HID_LIBRARY)) {
            std::fprintf(stderr, "fuzz: %s cannot be loaded: %s\n", VORLA_FUZZ_HID_LIBRARY, ::dlerror());
            std::abort();
        }
        config = Config();
        sensor = uint32_t(Config().Sensor);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::LoadBundledProduct();
    fuzzsupport::BeginInput();
    static Link& link = *new Link; // never destroyed: the exit runs without it
    Config() = link.config;
    set_cur_sensor(link.sensor);
    g_nCurDpiLevel = -1;
    g_nCurMode = -1;

    uint8_t switches = 0;
    uint8_t general[175] = {};
    uint8_t mode[kModeReportLength] = {};
    size_t at = 0;
    if (size > 0) switches = data[at++];
    const size_t g = std::min(sizeof general, size - at);
    std::memcpy(general, data + at, g);
    at += g;
    const size_t m = std::min(sizeof mode, size - at);
    std::memcpy(mode, data + at, m);
    at += m;

    AppConfig& cfg = Config();
    cfg.FW15 = (switches & 1) != 0;
    cfg.AutoSw = (switches & 2) ? 1 : 0;
    cfg.MatchStr = (switches & 4) ? 1 : 0;
    const std::wstring product = (switches & 8) ? L"gaming MOUSE" : L"Another Mouse";
    link.setDevice(general, GeneralDataLength(), mode, sizeof mode, product.c_str());

    const int found = link.driver.FindDev();
    const int level = g_nCurDpiLevel;
    if (found == 1 && (level < 0 || level > kDpiLevelCount)) __builtin_trap();

    ProfileFile profile = fuzzsupport::DefaultProfile();
    if (pSensorCfg()) {
        uint8_t block[176] = {};
        std::memcpy(block, general, sizeof general);
        PatchGeneralData(profile, block, GeneralDataLength());
    }
    for (; at + 4 <= size; at += 4) {
        const WPARAM wParam = WPARAM(LoadU32(data + at));
        const DeviceEventView view = OnDeviceBehavior(wParam, &profile, pSensorCfg(), link.driver.IsOpen());
        if (view.level >= kDpiLevelCount) __builtin_trap();
        if (view.switchToMode >= kModeCount) __builtin_trap();
    }
    link.driver.ClearHandle();
    return 0;
}
