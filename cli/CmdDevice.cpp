// vorlactl device: the mouse as the window sees it, on the same core.
//   find    what discovery sees, with its log lines
//   info    current level, mode, sensor; the General block and the mode report decoded
//   apply   writes the current profile of the DataFolder to the mouse, progress 20 / 70 / 100
//   watch   prints device events as they come (and arrivals and removals)
#include "app/Log.h"
#include "app/TextTable.h"
#include "app/DataFolderLock.h"
#include "cli/Command.h"
#include "cli/Json.h"
#include "cli/ProductContext.h"
#include "cli/ProfileSet.h"
#include "config/AppConfig.h"
#include "config/SensorCatalogue.h"
#include "config/SensorCfg.h"
#include "device/ApplyChecks.h"
#include "session/ProfileSession.h"
#include "device/DeviceAccess.h"
#include "device/DeviceEvent.h"
#include "device/DeviceState.h"
#include "device/USBDriver.h"
#include "device/WriteProfile.h"
#include "macro/MacroLibrary.h"
#include "performance/DpiLevels.h"
#include "platform/DeviceNotifier.h"
#include "platform/KnownFolders.h"
#include "platform/Message.h"
#include "profile/ProfileDefaults.h"
#include "profile/StateFiles.h"
#include "vmouse/Watch.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <thread>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <cstring>

namespace vorla::cli {

namespace {

const char* kUsage =
    "usage: vorlactl device find|info|apply|watch [--app-dir DIR] [--data-dir DIR] [--json]\n"
    "       watch: [--count N] stops after N events, [--seconds S] after S seconds\n";

// Log lines of this command, printed with its output.
std::vector<std::string>& LogLines() {
    // Function-local static, so the vector exists before the first log line arrives; every read
    // and write of it goes under g_logMutex.
    static std::vector<std::string> lines;
    return lines;
}
// Guards LogLines() in both CollectLog and PrintLog, because log lines may be emitted from threads
// other than the one printing.
std::mutex g_logMutex;
void CollectLog(const std::string& text) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::string line = text;
    // Strips newlines from both ends, one character per pass, so "\nscan\n" becomes "scan".
    // Newlines in the middle of the text are kept.
    while (!line.empty() && (line.back() == '\n' || line.front() == '\n')) {
        if (line.back() == '\n') line.pop_back();
        else line.erase(0, 1);
    }
    LogLines().push_back(line);
}

// Messages posted to this command (device events, progress).
class Inbox : public MessageTarget {
public:
    // Registers itself as a message target for its whole lifetime, so PostMessage calls aimed at
    // it reach deliver until destruction unregisters it.
    Inbox() { RegisterMessageTarget(this); }
    ~Inbox() override { UnregisterMessageTarget(this); }
    // Called by whichever thread posts. Messages are queued in arrival order and any waiter in
    // Next is woken.
    void deliver(const Message& msg) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(msg);
        m_cv.notify_all();
    }
    bool Next(Message& msg, int ms) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate form of wait_for ignores spurious wake-ups. It returns false only when the
        // queue is still empty after `ms` milliseconds, and the caller then treats that as
        // "nothing yet".
        if (!m_cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !m_queue.empty(); })) return false;
        msg = m_queue.front();
        m_queue.pop_front();
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<Message> m_queue;
};

// Progress of a write, printed as it comes (posted from the writing thread).
class ProgressPrinter : public MessageTarget {
public:
    // With json set, progress is swallowed, so the JSON output stays a single object.
    explicit ProgressPrinter(bool json) : m_json(json) { RegisterMessageTarget(this); }
    ~ProgressPrinter() override { UnregisterMessageTarget(this); }
    void deliver(const Message& msg) override {
        // Every message other than WM_APPLY_PROGRESS is ignored. The percentage travels in wParam.
        if (msg.id != WM_APPLY_PROGRESS || m_json) return;
        std::printf("progress %u\n", unsigned(msg.wParam));
        std::fflush(stdout);
    }

private:
    bool m_json;
};

// Set only by the signal handler and read by the Watch loop. sig_atomic_t is the type a handler
// may write to.
volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) { g_interrupted = 1; }

// Two lowercase hex digits per byte, with no separators: {0x0a, 0xff} gives "0aff". The 4-byte
// buffer holds two digits plus the terminator.
std::string Hex(const uint8_t* bytes, size_t n) {
    std::string out;
    char buf[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof(buf), "%02x", bytes[i]);
        out += buf;
    }
    return out;
}

// The SENSOR_n section (1..10) that defines `sensorId`; 0 when none does.
int SensorSlotOf(uint32_t sensorId) {
    // Finds the slot by comparing addresses: the first n whose SensorSlot(n) is the very object
    // FindSensorCfg returned. A null result skips the loop and gives 0.
    const SensorCfg* s = FindSensorCfg(sensorId);
    for (int n = 1; s && n <= kSearchedSensorSlots; ++n)
        if (&SensorSlot(n) == s) return n;
    return 0;
}

// Which sensor the mouse reports and whether this product defines it: the
// reason a window accepts or refuses the mouse.
std::string SensorVerdict(int code) {
    // A result of 0 means the code has no known sensor. That case and the "known but no slot" case
    // produce the two different refusal texts below.
    const uint32_t id = GetSenosr(code);
    char text[200];
    if (id == 0) {
        std::snprintf(text, sizeof text, "sensor code %d is unknown: the window shows \"Senr error\"", code);
    } else if (const int slot = SensorSlotOf(id)) {
        std::snprintf(text, sizeof text, "sensor %u (0x%04x) is defined by [SENSOR_%d] of cfg.ini", id, id, slot);
    } else {
        std::snprintf(text, sizeof text,
                      "sensor %u (0x%04x) is not defined in cfg.ini (SENSOR_1 .. SENSOR_10): the window refuses this "
                      "mouse",
                      id, id);
    }
    return text;
}

// The DPI value of a hardware code on the current sensor; 0 when unknown.
uint32_t DpiOfCode(uint8_t code) {
    // Looks the code up in the DPI table of the configured sensor, not the one the mouse reports.
    // It is a linear scan of parallel HwCode/Dpi arrays, and the first match wins.
    const SensorDpiTable* t = FindSensorDpiTable(uint32_t(Config().Sensor));
    if (!t) return 0;
    for (uint32_t i = 0; i < t->nCount; ++i)
        if (t->HwCode[i] == code) return t->Dpi[i];
    return 0;
}

// Index 0 is a placeholder. Codes 1 to 4 map directly, so code 3 gives "500", and 0 or 5 give "?".
const char* kRates[] = {"?", "125", "250", "500", "1000"};
const char* RateText(int code) { return code >= 1 && code <= 4 ? kRates[code] : "?"; }

// `window` is where the driver posts its messages. Watch passes its Inbox, the other verbs pass
// none. In JSON mode a load failure is silent, but the caller still exits 1.
bool Open(CUSBDriver& driver, HWND window, bool json) {
    if (!driver.Load(window)) {
        if (!json) std::fprintf(stderr, "vorlactl device: the HID access library %s could not be loaded\n", kHidLibraryFile);
        return false;
    }
    return true;
}

// Writes the log as a JSON array under "log", or as "log: " lines in text mode. It then empties
// the buffer so no line is printed twice.
void PrintLog(Json* j) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (j) {
        j->Key("log");
        j->Open('[');
        for (const auto& l : LogLines()) j->String(l);
        j->Close(']');
    } else {
        for (const auto& l : LogLines()) std::printf("log: %s\n", l.c_str());
    }
    LogLines().clear();
}

// 1 is found, 0 is not found, and every other value is reported as refused.
const char* ResultText(int r) { return r == 1 ? "found" : r == 0 ? "not found" : "refused"; }

// What the window says when discovery met a node of the mouse that it may
// not open: the node and the command that installs the device rule.
void ReportAccessDenied(const CUSBDriver& driver, const ProductContext& product) {
    const AccessDenial& denied = driver.AccessDenied();
    // Nothing is printed unless discovery recorded a denial.
    if (!denied.error) return;
    const std::string self = ExecutableFolder();
    const std::string command =
        RuleInstallCommand(self + "vorlactl", product.AppDir() == self ? std::string() : product.AppDir());
    std::fprintf(stderr, "vorlactl device: %s\n", AccessDeniedMessage(denied.node, command).c_str());
}

int Find(ProductContext& product, bool json) {
    CUSBDriver driver;
    if (!Open(driver, nullptr, json)) return 1;
    // Count is read before FindDev, so "mice" reflects the enumeration as it was before the
    // search.
    const int count = driver.Count();
    const int result = driver.FindDev();
    product.PrintBoxes();
    // Access problems are only explained when nothing was found. A refused mouse prints no access
    // hint.
    if (result == 0) ReportAccessDenied(driver, product);
    if (json) {
        Json j;
        j.Open('{');
        j.Field("result", result);
        j.Field("status", ResultText(result));
        // "noAccess" appears only for the same case that triggers ReportAccessDenied: not found,
        // with a denial recorded.
        if (result == 0 && driver.AccessDenied().error) j.Field("noAccess", driver.AccessDenied().node);
        j.Field("mice", count);
        // Each flag says whether that interface handle was opened by FindDev.
        j.FieldBool("keyMatrix", driver.m_hDevice != nullptr);
        j.FieldBool("general", driver.m_hGeneral != nullptr);
        j.FieldBool("mode", driver.m_hMode != nullptr);
        j.FieldBool("events", driver.NotifyHandle() != nullptr);
        j.Field("currentLevel", g_nCurDpiLevel.load());
        j.Field("currentMode", g_nCurMode.load());
        j.Field("sensor", Config().Sensor);
        PrintLog(&j);
        j.Close('}');
        std::printf("%s\n", j.Text().c_str());
    } else {
        PrintLog(nullptr);
        std::printf("mouse: %s (result %d), %d matching\n", ResultText(result), result, count);
        std::printf("interfaces: key matrix %s, General block %s, mode report %s, events %s\n",
                    driver.m_hDevice ? "open" : "-", driver.m_hGeneral ? "open" : "-", driver.m_hMode ? "open" : "-",
                    driver.NotifyHandle() ? "open" : "-");
        std::printf("current level index %d, mode %d, sensor 0x%04x\n", g_nCurDpiLevel.load(), g_nCurMode.load(),
                    unsigned(Config().Sensor));
    }
    // The exit status is 0 only for result 1. Both "not found" and "refused" give 1.
    return result == 1 ? 0 : 1;
}

int Info(ProductContext& product, bool json) {
    CUSBDriver driver;
    if (!Open(driver, nullptr, json)) return 1;
    const int result = driver.FindDev();
    product.PrintBoxes();
    // Anything but a found mouse stops here with the product's own message text.
    if (result != 1) {
        if (result == 0) ReportAccessDenied(driver, product);
        std::fprintf(stderr, "vorlactl device: %s\n", Text("tc_msg15").c_str());
        return 1;
    }
    // 176 zero-filled bytes, and `length` bytes are read into them.
    uint8_t g[176] = {};
    const size_t length = GeneralDataLength();
    if (!driver.GetCommand(kReportGeneral, length, g, driver.m_hGeneral)) {
        std::fprintf(stderr, "vorlactl device: the General block could not be read (error %d)\n", driver.LastError());
        return 1;
    }
    uint8_t mode[kModeReportLength] = {};
    const bool haveMode = driver.GetMode(mode);
    // Byte 71 packs two fields. The high nibble is the sensor code. A non-zero low nibble means
    // separate X/Y values, which doubles the stride of the level bytes.
    const int stride = (g[71] & 0x0F) ? 2 : 1;
    // The identity code is not shown: it may be the configured secret code.
    std::string hex = Hex(g, length);
    // Byte 147 starts at hex character 294, so the 12 characters replaced cover bytes 147 to 152.
    hex.replace(147 * 2, 12, "xxxxxxxxxxxx");

    // The JSON object is built in both modes but printed only with --json. The text branch below
    // decodes the same bytes again.
    Json j;
    j.Open('{');
    j.Field("currentLevel", g_nCurDpiLevel.load());
    // Byte 70: the high nibble is the position and the low nibble is the count of enabled levels.
    j.Field("position", g[70] >> 4);
    j.Field("enabledLevels", g[70] & 0x0F);
    j.Field("sensorCode", g[71] >> 4);
    j.Field("sensor", static_cast<long long>(GetSenosr(g[71] >> 4)));
    j.Field("sensorSlot", SensorSlotOf(GetSenosr(g[71] >> 4)));
    j.FieldBool("separateXY", stride == 2);
    // The high nibble of byte 7 is the rate code, decoded by RateText.
    j.Field("reportRate", RateText(g[7] >> 4));
    j.Key("levels");
    j.Open('[');
    for (int i = 0; i < 8; ++i) {
        // With stride 2, level i has X at 73+2i and Y at 74+2i, so level index 3 reads bytes 79
        // and 80. With stride 1 it reads byte 76 and uses it for both axes.
        const uint8_t x = g[73 + stride * i], y = stride == 2 ? g[74 + 2 * i] : x;
        j.Open('{');
        // Bit 7 set means the level is disabled. The low seven bits are the hardware DPI code
        // passed to DpiOfCode.
        j.FieldBool("enabled", !(x & 0x80));
        j.Field("x", static_cast<long long>(DpiOfCode(x & 0x7F)));
        j.Field("y", static_cast<long long>(DpiOfCode(y & 0x7F)));
        char colour[8];
        // Three colour bytes per level starting at 99, so level index 2 reads 105, 106 and 107.
        std::snprintf(colour, sizeof(colour), "%02x%02x%02x", g[99 + 3 * i], g[100 + 3 * i], g[101 + 3 * i]);
        j.Field("colour", colour);
        j.Close('}');
    }
    j.Close(']');
    j.Key("lighting");
    // Ten raw bytes from offset 89, emitted as numbers without decoding.
    j.Numbers(g + 89, 10);
    // The mode report is optional: if GetMode failed, the key is left out of the JSON entirely.
    if (haveMode) {
        j.Key("modeReport");
        j.Open('{');
        j.Field("mode", mode[0]);
        j.Field("rate1", RateText(mode[1]));
        j.Field("rate2", RateText(mode[2]));
        j.Field("rate3", RateText(mode[3]));
        j.Field("position", mode[4]);
        j.Close('}');
    }
    j.Field("general", hex);
    j.Close('}');
    if (json) {
        std::printf("%s\n", j.Text().c_str());
        return 0;
    }
    std::printf("current level index %d (position %d of %d enabled), sensor code %d (0x%04x)%s\n",
                g_nCurDpiLevel.load(), g[70] >> 4, g[70] & 0x0F, g[71] >> 4, GetSenosr(g[71] >> 4),
                stride == 2 ? ", separate X/Y" : "");
    std::printf("%s\n", SensorVerdict(g[71] >> 4).c_str());
    std::printf("report rate %s per second\n", RateText(g[7] >> 4));
    for (int i = 0; i < 8; ++i) {
        const uint8_t x = g[73 + stride * i], y = stride == 2 ? g[74 + 2 * i] : x;
        std::printf("level %d: %-8s x %-6u y %-6u colour %02x%02x%02x\n", i + 1, (x & 0x80) ? "disabled" : "enabled",
                    DpiOfCode(x & 0x7F), DpiOfCode(y & 0x7F), g[99 + 3 * i], g[100 + 3 * i], g[101 + 3 * i]);
    }
    // The text output says so explicitly when the mode report could not be read.
    if (haveMode)
        std::printf("mode report: mode %d, rates %s / %s / %s, position %d\n", mode[0], RateText(mode[1]),
                    RateText(mode[2]), RateText(mode[3]), mode[4]);
    else
        std::printf("mode report: not available\n");
    std::printf("General block: %s\n", hex.c_str());
    return 0;
}

int Apply(ProductContext& product, bool json, const SettingEffects& effects) {
    const std::string& data = product.DataFolder();
    // The macro list is loaded before any profile is opened or written.
    MacroLibrary library(data, {Config().MacroDir != 0, Config().MacroHasMsKey});
    library.LoadMacroList();
    if (!product.EnsureDataFolder("device")) return 1;
    ProfileSession session(data);
    const Step opened = session.Open(true);
    // Open can return text even when it succeeds, so the message is printed before the result is
    // checked.
    if (!opened.text.empty()) std::fprintf(stderr, "vorlactl device: %s\n", opened.text.c_str());
    if (!opened.Ok()) return 1;
    CUSBDriver driver;
    if (!Open(driver, nullptr, json)) return 1;
    const int found = driver.FindDev();
    // As in Find, an access hint is printed only when the search found nothing.
    if (found == 0) ReportAccessDenied(driver, product);
    // As the window's Apply: the mouse must be open (a mouse of another
    // sensor is, and the write then says so) and alone.
    if (const Step check = session.CheckApply(driver.IsOpen(), driver.Count()); !check.Ok()) {
        product.PrintBoxes();
        std::fprintf(stderr, "vorlactl device: %s\n", check.text.c_str());
        return 1;
    }
    // The level-off effect from the caller is handed to the session before the write. Run passes
    // default effects.
    session.DpiLevelSwitchedOff(effects.dpiLevelOff);
    // Must outlive Write: progress messages posted from the writing thread are delivered to this
    // object.
    ProgressPrinter progress(json);
    std::string desktopFailed;
    // Writes the session's current profile. `desktopFailed` receives a separate message that is
    // reported on its own and does not change the write result.
    const Step written = ProfileSession::Write(*session.Current(), &progress, driver, &desktopFailed);
    product.PrintBoxes();
    if (!desktopFailed.empty()) std::fprintf(stderr, "vorlactl device: %s\n", desktopFailed.c_str());
    // Saved whatever the write's result, merged with what another program
    // saved meanwhile, as the window's Apply does.
    const Step saved = session.Save();
    // The file name is appended directly to the data folder string, with no separator added.
    if (!saved.Ok()) std::fprintf(stderr, "vorlactl device: saving %spro.dct failed: %s\n", data.c_str(), saved.why.c_str());
    // CurrentIndex is zero-based, and the printed profile number is one-based.
    const int number = session.CurrentIndex() + 1;
    if (json) {
        Json j;
        j.Open('{');
        j.FieldBool("written", written.Ok());
        j.Field("profile", number);
        j.Close('}');
        std::printf("%s\n", j.Text().c_str());
    } else if (!written.Ok()) {
        std::string text = written.text;
        // Newlines in the write's message become spaces, so the error stays on one stderr line.
        for (char& c : text)
            if (c == '\n') c = ' ';
        std::fprintf(stderr, "vorlactl device: %s\n", text.c_str());
    } else {
        std::printf("profile %d written\n", number);
    }
    // Exits 1 if either the write or the save failed.
    return written.Ok() && saved.Ok() ? 0 : 1;
}

int Watch(ProductContext& product, long maxEvents, long seconds, bool json) {
    const std::string& data = product.DataFolder();
    MacroLibrary library(data, {Config().MacroDir != 0, Config().MacroHasMsKey});
    library.LoadMacroList();
    ProfileSession session(data);
    // Unlike Apply, a failed open does not stop watching: only its text is printed, and the
    // session's list is used as it is.
    const Step opened = session.Open(false);
    if (!opened.text.empty()) std::fprintf(stderr, "vorlactl device: %s\n", opened.text.c_str());
    const ProfileList& list = session.List();

    // Declared before the driver so it is destroyed after it. The driver gets it as its window and
    // posts device events into it.
    Inbox inbox;
    CUSBDriver driver;
    if (!Open(driver, &inbox, json)) return 1;
    const int found = driver.FindDev();
    product.PrintBoxes();
    if (found == 0) ReportAccessDenied(driver, product);
    if (!json) std::printf("watching (mouse %s); Ctrl+C ends\n", ResultText(found));
    std::fflush(stdout);

    // Arrivals and removals come as messages too, like WM_DEVICECHANGE.
    constexpr UINT kArrival = WM_USER + 1, kRemoval = WM_USER + 2;
    auto notifier = CreateDeviceNotifier(vmouse::WatchDefault());
    // The callback posts only for names that match this product's mouse. Arrivals and removals
    // then share the Inbox queue with device events.
    notifier->Start([&inbox](const DeviceChange& c) {
        if (NamesOurMouse(c.name, Config())) PostMessage(&inbox, c.arrival ? kArrival : kRemoval, 0, 0);
    });
    // The handlers only set a flag. The loop checks it at least every 200 ms, because Next gives
    // up after that long.
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    // Computed even when seconds is 0. The loop condition then ignores it, so 0 means no time
    // limit.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    long events = 0;
    // A limit of 0 means unlimited. Only WM_DEVICE_EVENT messages count toward --count; arrivals
    // and removals do not.
    while (!g_interrupted && (maxEvents == 0 || events < maxEvents) &&
           (seconds == 0 || std::chrono::steady_clock::now() < end)) {
        Message msg;
        if (!inbox.Next(msg, 200)) continue;
        if (msg.id == kArrival || msg.id == kRemoval) {
            const bool in = msg.id == kArrival;
            int r = 0;
            // As the window: a pause before each search, the interfaces may
            // still be on their way.
            if (in)
                for (int attempt = 0; attempt < kArrivalSearches && r == 0; ++attempt) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(kArrivalPauseMs));
                    r = driver.FindDev();
                }
            else
                driver.ClearHandle();
            if (json) std::printf("{\"device\": %s}\n", in ? "\"in\"" : "\"out\"");
            else std::printf("device %s%s\n", in ? "in" : "out", in ? (r == 1 ? ", found" : ", not usable") : "");
            std::fflush(stdout);
            continue;
        }
        // Any other message id is skipped and does not count as an event.
        if (msg.id != WM_DEVICE_EVENT) continue;
        ++events;
        // Decodes the packed event against the current profile of the list, the sensor settings,
        // and whether the mouse is open.
        const DeviceEventView v = OnDeviceBehavior(msg.wParam, list.current, pSensorCfg(), driver.IsOpen());
        // Splits wParam with the low byte first: 0x04030201 prints as "01 02 03 04".
        const unsigned b[4] = {unsigned(msg.wParam & 0xFF), unsigned((msg.wParam >> 8) & 0xFF),
                               unsigned((msg.wParam >> 16) & 0xFF), unsigned((msg.wParam >> 24) & 0xFF)};
        if (json) {
            Json j;
            j.Open('{');
            j.Key("bytes");
            j.Numbers(b, 4);
            j.FieldBool("ignored", v.ignored);
            j.Field("caption", v.caption);
            j.Field("title", v.title);
            j.Key("values");
            j.Open('[');
            for (const auto& s : v.values) j.String(s);
            j.Close(']');
            j.Field("level", v.level);
            j.Field("switchToMode", v.switchToMode);
            j.Close('}');
            std::string line = j.Text();
            // Newlines in the JSON text become spaces, so each event is exactly one output line.
            for (char& c : line)
                if (c == '\n') c = ' ';
            std::printf("%s\n", line.c_str());
        } else if (v.ignored) {
            std::printf("event %02x %02x %02x %02x: ignored\n", b[0], b[1], b[2], b[3]);
        } else {
            std::string values;
            for (const auto& s : v.values) values += " " + s;
            std::printf("event %02x %02x %02x %02x: %s%s%s%s\n", b[0], b[1], b[2], b[3], v.title.c_str(),
                        values.c_str(), v.caption.empty() ? "" : ("  [" + v.caption + "]").c_str(),
                        v.switchToMode >= 0 ? ("  -> mode " + std::to_string(v.switchToMode + 1)).c_str() : "");
        }
        std::fflush(stdout);
    }
    // The notifier is stopped first, so no arrival or removal is posted while the driver's
    // listener shuts down.
    notifier->Stop();
    driver.StopListener();
    return 0;
}

int Run(const std::vector<std::string>& args) {
    Options options;
    // --count and --seconds take values. --json and the shared help and product options are flags
    // or parsed by those shared sets.
    if (!options.Parse(args, {kHelpOptions, kProductOptions, {{"--json"}, {"--count", true}, {"--seconds", true}}}))
        return UsageError("device", options.Error(), kUsage);
    const std::vector<std::string>& pos = options.Positional();
    // No verb is a usage error (exit 2 on stderr). --help prints the same text to stdout and exits
    // 0.
    if (pos.empty() || options.Help()) {
        std::fputs(kUsage, options.Help() ? stdout : stderr);
        return options.Help() ? 0 : 2;
    }
    const bool json = options.Has("--json");
    const std::string& verb = pos[0];
    if (verb != "find" && verb != "info" && verb != "apply" && verb != "watch") {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // --count N and --seconds S: whole numbers, or it is a usage error.
    unsigned long limits[2] = {0, 0};
    const char* limitFlags[2] = {"--count", "--seconds"};
    for (int i = 0; i < 2; ++i) {
        if (!options.Has(limitFlags[i])) continue;
        // A limit given to a verb other than watch is rejected in the same way as a value that is
        // not a whole number.
        if (!ParseCount(options.Value(limitFlags[i]), limits[i]) || verb != "watch") {
            std::fprintf(stderr, "vorlactl device: %s takes a whole number of %s (watch only)\n", limitFlags[i],
                         i == 0 ? "events" : "seconds");
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    ProductContext product;
    // A non-negative status means the product setup already decided the outcome, and the command
    // ends with it. Only a negative status continues.
    if (const int status = product.Open(options); status >= 0) return status;
    // The log lines of discovery go with `find`; the others keep the
    // configured log.
    if (verb == "find") {
        // Only `find` diverts log output into LogLines, and the sink is reset after the verb runs.
        SetDebugOutputSink(CollectLog);
        LogStart(1);
    }
    // Stays 2 only if no verb branch ran. The verb check above makes that branch unreachable in
    // practice.
    int rc = 2;
    if (verb == "find") rc = Find(product, json);
    else if (verb == "info") rc = Info(product, json);
    else if (verb == "apply") rc = Apply(product, json, SettingEffects{});
    else rc = Watch(product, long(limits[0]), long(limits[1]), json);
    SetDebugOutputSink(nullptr);
    return rc;
}

} // namespace

// The entry point for other commands, which can pass their own setting effects. Run itself passes
// default effects.
int ApplyCurrentProfile(ProductContext& product, bool json, const SettingEffects& effects) {
    return Apply(product, json, effects);
}

namespace {

// A namespace-scope object, so the "device" command is registered during static initialisation,
// before main runs.
CommandRegistrar g_register("device", "find the mouse, show its state, apply the current profile, watch events", Run);

} // namespace

} // namespace vorla::cli
