// Wall time of one profile write to the virtual mouse against the sum of the
// write's fixed pauses (590 ms with the mode report, 550 ms without), and
// how long the listener takes to stop. Run: build/bench/write_profile_bench
#include "config/AppConfig.h"
#include "config/Configuration.h"
#include "config/DefaultKeyTable.h"
#include "config/IniFile.h"
#include "config/SensorCfg.h"
#include "device/DeviceState.h"
#include "device/USBDriver.h"
#include "device/WriteProfile.h"
#include "platform/Message.h"
#include "platform/RecordingDialogs.h"
#include "platform/RecordingSystemMouse.h"
#include "vmouse/Launcher.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace vorla;

namespace {

// Registers itself as a message target for its lifetime and drops every message, so WriteProfile's
// progress messages have a receiver.
class NullWindow : public MessageTarget {
public:
    NullWindow() { RegisterMessageTarget(this); }
    ~NullWindow() override { UnregisterMessageTarget(this); }
    void deliver(const Message&) override {}
};

// A private virtual mouse for the run; real devices take no part.
struct VirtualMouse {
    // Launched from the build's bin folder; its folder gets a `sys` subfolder that QUORVEL_SYSFS
    // names, set before any driver is loaded in either benchmark.
    vmouse::PrivateMouse mouse{std::string(VORLA_BIN_DIR) + "/vorla-vmouse"};
    std::string sys = mouse.Folder() + "/sys";
    VirtualMouse() {
        ::mkdir(sys.c_str(), 0700);
        ::setenv("QUORVEL_SYSFS", sys.c_str(), 1);
    }
    ~VirtualMouse() { ::rmdir(sys.c_str()); }
};

// Builds a configuration for sensor 12368 from in-memory ini text with six DPI steps and eight key
// entries; `modeReport` adds the ZQ5730 line, the case whose fixed pauses are 590 ms. False when
// either loading or building the default key table fails.
bool LoadConfig(bool modeReport) {
    IniFile ini;
    std::string text = "[OPT]\nSensor=12368\nMacProtocol=1\n";
    if (modeReport) text += "ZQ5730=1\n";
    text += "[SENSOR_1]\nSensor=12368\nDM=6\nDPI=750,1000,1500,2000,3000,4000\nMDNUM=9\nKM=16\n"
            "K1_1=1,11,0,1\nK2_1=1,13,0,2\nK3_1=1,12,0,3\nK4_1=1,14,0,4\nK5_1=1,15,0,5\n"
            "K6_1=8,A8,0,6\nK7_1=8,A9,0,7\nK8_1=8,AA,0,8\n";
    ini.Parse(text);
    return LoadConfiguration(ini) && BuildDefaultKeyTable();
}

// Reads DefaultKeyTable() and pSensorCfg(), so it is called only after LoadConfig succeeds; the id
// is nonzero and each DPI level gets equal X and Y from the sensor's list.
ProfileFile Profile() {
    ProfileFile p{};
    p.dwMagic = ProfileMagic;
    p.dwID = 0x42;
    std::memcpy(p.Keys, DefaultKeyTable(), sizeof(p.Keys));
    for (int i = 0; i < kDpiLevelCount; ++i) p.Dpi[i].X = p.Dpi[i].Y = int32_t(pSensorCfg()->Dpi[i]);
    p.ReportRate[0] = p.ReportRate[1] = p.ReportRate[2] = 0x1000;
    return p;
}

void WriteProfileWallTime(benchmark::State& state) {
    // Arg(1) runs with the mode report and Arg(0) without.
    const bool modeReport = state.range(0) != 0;
    RecordingDialogs dialogs;
    RecordingSystemMouse desktop;
    SetDialogs(&dialogs);
    SetSystemMouse(&desktop);
    VirtualMouse vm;
    if (!LoadConfig(modeReport)) {
        state.SkipWithError("configuration not loaded");
        return;
    }
    CUSBDriver driver;
    NullWindow window;
    // The run needs exactly one device found, the private virtual mouse.
    if (!driver.Load(&window, VORLA_BIN_DIR "/libquorvel.so") || driver.FindDev() != 1) {
        state.SkipWithError("virtual mouse not found");
        return;
    }
    ProfileFile profile = Profile();
    double total = 0;
    int writes = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = WriteProfile(&profile, &window, &driver, WM_APPLY_PROGRESS);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // A failed write marks the run as an error, but its time is still counted.
        if (!ok) state.SkipWithError("write failed");
        // Manual time, so only the write itself is measured and not the setup above.
        state.SetIterationTime(seconds);
        total += seconds;
        ++writes;
    }
    // Ratio is mean wall time over the pause sum: for example a mean of 0.649 s with the mode
    // report gives 0.649 / 0.590 = 1.1.
    const double fixed = modeReport ? 0.590 : 0.550;
    state.counters["fixed_pauses_ms"] = fixed * 1000;
    // Zero writes gives 0 rather than a division by zero.
    state.counters["wall_ms"] = writes ? total / writes * 1000 : 0;
    state.counters["ratio"] = writes ? total / writes / fixed : 0;
    SetDialogs(nullptr);
    SetSystemMouse(nullptr);
}

// From the stop request until the listener thread has ended, while it waits
// on the event interface.
void ListenerStop(benchmark::State& state) {
    VirtualMouse vm;
    RecordingDialogs dialogs;
    SetDialogs(&dialogs);
    if (!LoadConfig(false)) {
        state.SkipWithError("configuration not loaded");
        return;
    }
    for (auto _ : state) {
        // A new driver each iteration, loaded with no window, so each stop meets a freshly started
        // listener.
        CUSBDriver driver;
        if (!driver.Load(nullptr, VORLA_BIN_DIR "/libquorvel.so") || driver.FindDev() != 1) {
            state.SkipWithError("virtual mouse not found");
            break;
        }
        // The 50 ms pause lets the listener thread reach its wait before the timed stop begins.
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the thread is waiting now
        const auto t0 = std::chrono::steady_clock::now();
        driver.StopListener();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    SetDialogs(nullptr);
}

} // namespace

// Five writes per argument, reported in milliseconds.
BENCHMARK(WriteProfileWallTime)->Arg(1)->Arg(0)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
// Twenty stops, reported in microseconds.
BENCHMARK(ListenerStop)->Iterations(20)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
