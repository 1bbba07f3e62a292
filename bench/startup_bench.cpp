// Start-up of the main window against a blank Qt window of the same size,
// in one run, interleaved: time from exec to the window's first paint and
// the process's peak resident memory, for a first start (no pro.dct, no
// curid.dct, no DataFolder, no cache of decoded skin pictures) and a
// returning one (both files stored, the cache made by an earlier start),
// each with an empty macro library and with 2000 macros in 20 folders.
// Every start runs against a private virtual mouse (real devices take no
// part) with its own HOME, data, cache and runtime folders. Platforms: offscreen, and
// xcb on a private X server when xvfb-run is installed (the whole run is
// then started again under xvfb-run, and under dbus-run-session when there
// is no D-Bus session, as a desktop has one).
//
//   build/bench/startup_bench [--runs N] [--platform offscreen|xcb|both] [--probe FILE] [--keep]
//
// --probe takes another build's startup_probe (the figures before a change);
// --keep keeps the temporary folders (app/, data-*/) for a look by hand.
//
// It prints the median (and the spread) of each case, then the ratios to the
// floor measured in the same run: the blank window, plus the fixed pauses
// of the start (the 20 ms each profile id of a first start needs).
// Timings are noisy on a shared machine: the load average is printed with
// them.
#include "start/Startup.h"
#include "config/AppConfig.h"
#include "macro/MacroCodec.h"
#include "macro/MacroFile.h"
#include "macro/MacroRecord.h"
#include "platform/RecordingDialogs.h"
#include "platform/UserDialogs.h"
#include "profile/ProfileList.h"
#include "profile/StateFiles.h"
#include "vmouse/Launcher.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef STARTUP_PROBE
#error "STARTUP_PROBE is set by bench/CMakeLists.txt"
#endif

namespace fs = std::filesystem;
using namespace vorla;

namespace {

constexpr int kProfileIds = 5;     // a first start makes five profiles ...
constexpr double kIdWaitMs = 20.0; // ... each id after a 20 ms wait
constexpr int kMacros = 2000;
constexpr int kMacroFolders = 20;
constexpr int kStartTimeoutMs = 30000;

long long MonotonicNs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

// Width and height from a PNG's header.
bool PngSize(const std::string& path, int& w, int& h) {
    std::ifstream in(path, std::ios::binary);
    unsigned char b[24] = {};
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
    h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
    return w > 0 && h > 0;
}

// The last lines the probe wrote (the folder is removed when the run ends).
std::string LogTail(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string out = "; its last output:";
    for (size_t i = lines.size() > 20 ? lines.size() - 20 : 0; i < lines.size(); ++i) out += "\n  " + lines[i];
    return lines.empty() ? std::string("; it wrote nothing") : out;
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string all = path;
    for (size_t start = 0; start <= all.size();) {
        const size_t colon = all.find(':', start);
        const std::string dir = all.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return false;
}

// An application folder around a copy of the probe: the bundled product
// files of build/bin are linked in, so the probe finds them beside itself
// (the program looks beside its real path, so the probe itself is copied).
bool MakeAppFolder(const std::string& app, const std::string& probe, std::string& error) {
    std::error_code ec;
    fs::create_directories(app, ec);
    const std::string bin = VORLA_BIN_DIR;
    for (const char* name : {"cfg.ini", "text.xml", "skins", "appico.ico", "libquorvel.so", "vorlactl"}) {
        fs::create_symlink(bin + "/" + name, app + "/" + name, ec);
        if (ec && std::string(name) != "vorlactl") {
            error = "cannot link " + bin + "/" + name + ": " + ec.message();
            return false;
        }
        ec.clear();
    }
    fs::copy_file(probe, app + "/startup_probe", fs::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy " + probe + ": " + ec.message();
        return false;
    }
    return true;
}

// 2000 macros, 100 in each of 20 folders of the library (DataFolder/Mac).
bool WriteLibrary(const std::string& dataFolder, std::string& error) {
    for (int f = 0; f < kMacroFolders; ++f) {
        char folder[64];
        std::snprintf(folder, sizeof folder, "Mac/Folder %02d", f + 1);
        const std::string dir = dataFolder + folder;
        std::error_code ec;
        fs::create_directories(dir, ec);
        for (int m = 0; m < kMacros / kMacroFolders; ++m) {
            const int n = f * (kMacros / kMacroFolders) + m + 1;
            MacroRecord r{};
            r.dwMagicNumber = MacroMagic;
            r.dwID = uint32_t(0x100000 + n);
            r.bAutoDelay = 1;
            r.wLoopCount = 1;
            char name[32];
            std::snprintf(name, sizeof name, "Macro %04d", n);
            SetMacroName(r, name);
            for (int e = 0; e < 8; ++e) {
                r.Events[e].wKey = uint16_t('A' + (n + e / 2) % 26);
                r.Events[e].wDown = uint16_t(e % 2 == 0);
                r.Events[e].dwDelay = 30;
            }
            int err = 0;
            if (!WriteMacroFile(dir + "/" + name + ".mck", r, err)) {
                error = dir + "/" + name + ".mck: error " + std::to_string(err);
                return false;
            }
        }
    }
    return true;
}

// pro.dct and curid.dct as a returning user has them (made with the code
// the window uses, for the bundled product).
bool WriteProfiles(const std::string& dataFolder, std::string& error) {
    std::error_code ec;
    fs::create_directories(dataFolder, ec);
    ProfileList list;
    BuildProfileList(list, dataFolder, false);
    std::string why;
    if (!SaveProfiles(list, dataFolder, &why) || !SaveCurrentId(list, dataFolder, &why)) {
        error = why;
        return false;
    }
    return true;
}

struct Case {
    std::string name;
    bool blank = false;
    bool first = false;   // no pro.dct / curid.dct (and, without macros, no DataFolder)
    bool macros = false;  // 2000 macros in the library
    std::string dataHome; // XDG_DATA_HOME of this case
    std::string cacheHome; // XDG_CACHE_HOME of this case
};

struct Sample {
    double ms = 0;     // exec to the end of the first paint
    double cpuMs = 0;  // CPU time of the process until then (steadier under load)
    double rssMiB = 0; // peak resident memory of the whole run
};

struct Runner {
    std::string root, app;
    int blankW = 0, blankH = 0;

    // Prepares the case's data folder, starts the probe, waits for it.
    bool Run(const Case& c, const std::string& platform, Sample& out, std::string& error) {
        const std::string data = c.dataHome + "/" + Config().appdir + "/";
        if (c.first) {
            std::error_code ec;
            // A first start finds no cache either (decoded skin pictures).
            fs::remove_all(c.cacheHome, ec);
            if (c.macros) {
                for (const char* f : {"pro.dct", "curid.dct"}) fs::remove(data + f, ec);
            } else {
                fs::remove_all(c.dataHome, ec);
                fs::create_directories(c.dataHome, ec);
            }
        }
        const std::string report = root + "/report";
        ::unlink(report.c_str());
        const std::string log = root + "/probe.log";
        const std::string size = std::to_string(blankW) + "x" + std::to_string(blankH);
        const std::string probe = app + "/startup_probe";

        const long long t0 = MonotonicNs();
        const pid_t pid = ::fork();
        if (pid < 0) {
            error = std::string("fork: ") + std::strerror(errno);
            return false;
        }
        if (pid == 0) {
            ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
            // With a display at hand, Qt's offscreen platform connects to it
            // (for OpenGL): an offscreen start stays without one.
            if (platform == "offscreen") ::unsetenv("DISPLAY");
            ::setenv("XDG_DATA_HOME", c.dataHome.c_str(), 1);
            ::setenv("XDG_CACHE_HOME", c.cacheHome.c_str(), 1);
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (fd >= 0) {
                ::dup2(fd, 1);
                ::dup2(fd, 2);
            }
            if (c.blank)
                ::execl(probe.c_str(), probe.c_str(), "--report", report.c_str(), "--blank", size.c_str(),
                        static_cast<char*>(nullptr));
            else
                ::execl(probe.c_str(), probe.c_str(), "--report", report.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        rusage usage{};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
        for (;;) {
            const pid_t r = ::wait4(pid, &status, WNOHANG, &usage);
            if (r == pid) break;
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::wait4(pid, &status, 0, &usage);
                error = c.name + " (" + platform + ") did not paint within 30 s" + LogTail(log);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        std::ifstream in(report);
        long long painted = 0, cpu = 0;
        if (!(in >> painted) || !WIFEXITED(status)) {
            error = c.name + " (" + platform + ") ended without a first paint (status " + std::to_string(status) +
                    ")" + LogTail(log);
            return false;
        }
        in >> cpu; // an older probe writes no CPU time
        out.ms = double(painted - t0) / 1e6;
        out.cpuMs = double(cpu) / 1e6;
        out.rssMiB = double(usage.ru_maxrss) / 1024.0;
        return true;
    }
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Usage() {
    std::fprintf(stderr, "usage: startup_bench [--runs N] [--platform offscreen|xcb|both] [--probe FILE] [--keep]\n");
}

} // namespace

int main(int argc, char** argv) {
    int runs = 7;
    std::string platformArg = "both";
    bool keep = false;
    std::string probe = STARTUP_PROBE;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--platform" && i + 1 < argc) platformArg = argv[++i];
        else if (a == "--probe" && i + 1 < argc) probe = argv[++i];
        else if (a == "--keep") keep = true;
        else {
            Usage();
            return 2;
        }
    }
    if (platformArg != "offscreen" && platformArg != "xcb" && platformArg != "both") {
        Usage();
        return 2;
    }

    // xcb in a desktop's surroundings: a D-Bus session (the tray icon asks
    // it for a notification area; without one, libdbus tries to start a bus
    // at every start) and a private X server. The whole run starts again
    // under dbus-run-session and xvfb-run, when they are installed.
    const bool wantXcb = platformArg != "offscreen";
    auto restartUnder = [&](std::vector<std::string> args) {
        args.push_back(argv[0]);
        for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
        std::vector<char*> cargs;
        for (auto& s : args) cargs.push_back(s.data());
        cargs.push_back(nullptr);
        ::execvp(cargs[0], cargs.data());
        std::fprintf(stderr, "startup_bench: %s could not be started (%s)\n", cargs[0], std::strerror(errno));
    };
    if (wantXcb && !std::getenv("DBUS_SESSION_BUS_ADDRESS") && !std::getenv("VORLA_STARTUP_BENCH_DBUS") &&
        OnPath("dbus-run-session")) {
        ::setenv("VORLA_STARTUP_BENCH_DBUS", "1", 1);
        restartUnder({"dbus-run-session", "--"});
    }
    if (wantXcb && !std::getenv("VORLA_STARTUP_BENCH_XVFB") && OnPath("xvfb-run")) {
        ::setenv("VORLA_STARTUP_BENCH_XVFB", "1", 1);
        restartUnder({"xvfb-run", "-a", "-s", "-screen 0 1280x900x24"});
    }
    std::vector<std::string> platforms;
    if (platformArg != "xcb") platforms.push_back("offscreen");
    if (wantXcb) {
        if (std::getenv("DISPLAY")) platforms.push_back("xcb");
        else std::printf("xcb: skipped (no xvfb-run and no DISPLAY)\n");
    }
    if (platforms.empty()) return 1;

    char tmpl[] = "/tmp/vorla-startup-XXXXXX";
    if (!::mkdtemp(tmpl)) {
        std::perror("mkdtemp");
        return 1;
    }
    // The temporary folders go at every end, a failed run's too (--keep keeps them).
    struct Cleanup {
        std::string root;
        bool keep;
        ~Cleanup() {
            std::error_code ec;
            if (keep) std::printf("kept %s\n", root.c_str());
            else fs::remove_all(root, ec);
        }
    } cleanup{tmpl, keep};
    Runner runner;
    runner.root = tmpl;
    runner.app = runner.root + "/app";
    std::string error;
    if (!MakeAppFolder(runner.app, probe, error)) {
        std::fprintf(stderr, "startup_bench: %s\n", error.c_str());
        return 1;
    }
    if (!PngSize(std::string(VORLA_BIN_DIR) + "/skins/main_nr.png", runner.blankW, runner.blankH)) {
        std::fprintf(stderr, "startup_bench: cannot read the size of skins/main_nr.png\n");
        return 1;
    }
    // A private world: home, runtime folder (single-instance lock, window
    // socket) and an empty device tree, so only the virtual mouse is seen.
    for (const char* d : {"home", "run", "sys"}) ::mkdir((runner.root + "/" + d).c_str(), 0700);
    ::setenv("HOME", (runner.root + "/home").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (runner.root + "/run").c_str(), 1);
    ::setenv("QUORVEL_SYSFS", (runner.root + "/sys").c_str(), 1);
    ::unsetenv("VORLA_VMOUSE");

    // The bundled product's configuration: DataFolder's name and the profiles.
    RecordingDialogs dialogs;
    SetDialogs(&dialogs);
    if (!LoadProduct(VORLA_BIN_DIR)) {
        std::fprintf(stderr, "startup_bench: the product folder %s does not load\n", VORLA_BIN_DIR);
        return 1;
    }

    std::vector<Case> cases = {
        {"blank window", true, false, false, runner.root + "/data-blank", runner.root + "/cache-blank"},
        {"first start", false, true, false, runner.root + "/data-first", runner.root + "/cache-first"},
        {"returning start", false, false, false, runner.root + "/data-returning", runner.root + "/cache-returning"},
        {"first, 2000 macros", false, true, true, runner.root + "/data-first-macros", runner.root + "/cache-first-macros"},
        {"returning, 2000 macros", false, false, true, runner.root + "/data-returning-macros", runner.root + "/cache-returning-macros"},
    };
    for (const Case& c : cases) {
        ::setenv("XDG_DATA_HOME", c.dataHome.c_str(), 1);
        const std::string data = DataFolderPath();
        if (c.macros && !WriteLibrary(data, error)) {
            std::fprintf(stderr, "startup_bench: %s\n", error.c_str());
            return 1;
        }
        if (!c.blank && !c.first && !WriteProfiles(data, error)) {
            std::fprintf(stderr, "startup_bench: %s\n", error.c_str());
            return 1;
        }
    }
    ::unsetenv("XDG_DATA_HOME");

    vmouse::PrivateMouse mouse(std::string(VORLA_BIN_DIR) + "/vorla-vmouse");
    if (!mouse.Running()) {
        std::fprintf(stderr, "startup_bench: %s\n", mouse.Error().c_str());
        return 1;
    }

    std::printf("startup_bench: %d runs per case, window %dx%d, load average at start %s, %u cores\n", runs,
                runner.blankW, runner.blankH, LoadAverage().c_str(), std::thread::hardware_concurrency());
    std::printf("D-Bus session: %s\n", std::getenv("DBUS_SESSION_BUS_ADDRESS") ? "yes" : "none");
    // samples[platform][case]
    std::map<std::string, std::vector<std::vector<Sample>>> samples;
    for (const auto& p : platforms) samples[p].resize(cases.size());
    // One warm-up start per platform and case (the system's caches, fonts,
    // and the returning cases' own cache of decoded skin pictures); not counted.
    for (const auto& p : platforms) {
        Sample s;
        if (!runner.Run(cases[2], p, s, error) || !runner.Run(cases[4], p, s, error) ||
            !runner.Run(cases[0], p, s, error)) {
            std::fprintf(stderr, "startup_bench: %s\n", error.c_str());
            return 1;
        }
    }
    // Interleaved: every round runs each case once on each platform, the
    // order of the cases turning by one from round to round.
    for (int round = 0; round < runs; ++round) {
        for (size_t k = 0; k < cases.size(); ++k) {
            const size_t ci = (k + size_t(round)) % cases.size();
            for (const auto& p : platforms) {
                Sample s;
                if (!runner.Run(cases[ci], p, s, error)) {
                    std::fprintf(stderr, "startup_bench: %s\n", error.c_str());
                    return 1;
                }
                samples[p][ci].push_back(s);
            }
        }
    }

    for (const auto& p : platforms) {
        std::printf("\n%s\n", p.c_str());
        std::printf("  %-24s %9s %9s %9s %9s %12s\n", "case", "median", "min", "max", "CPU", "peak RSS");
        std::vector<double> med(cases.size()), cpu(cases.size()), rss(cases.size());
        for (size_t ci = 0; ci < cases.size(); ++ci) {
            std::vector<double> ms, cms, mib;
            for (const Sample& s : samples[p][ci]) {
                ms.push_back(s.ms);
                cms.push_back(s.cpuMs);
                mib.push_back(s.rssMiB);
            }
            med[ci] = Median(ms);
            cpu[ci] = Median(cms);
            rss[ci] = Median(mib);
            std::printf("  %-24s %7.1f ms %6.1f ms %6.1f ms %6.1f ms %8.1f MiB\n", cases[ci].name.c_str(), med[ci],
                        *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()), cpu[ci],
                        rss[ci]);
        }
        const double floorReturning = med[0];
        const double floorFirst = med[0] + kProfileIds * kIdWaitMs;
        // A target of 0: the ratio is shown for comparison only (the 2000
        // macros have their own target, the time they add).
        auto ratio = [](const char* what, double value, double floor, double target) {
            if (target <= 0) {
                std::printf("  %-44s %5.2f\n", what, value / floor);
                return;
            }
            std::printf("  %-44s %5.2f (target <= %.2f)%s\n", what, value / floor, target,
                        value / floor <= target ? "" : "  MISSED");
        };
        std::printf("  floor: blank %.1f ms; first start adds %d ids x %.0f ms\n", floorReturning, kProfileIds,
                    kIdWaitMs);
        ratio("returning start / blank", med[2], floorReturning, 1.5);
        ratio("first start / (blank + id waits)", med[1], floorFirst, 1.5);
        ratio("returning, 2000 macros / blank", med[4], floorReturning, 0);
        ratio("first, 2000 macros / (blank + id waits)", med[3], floorFirst, 0);
        auto added = [](const char* what, double value, double target, const char* unit) {
            std::printf("  %-44s %+6.1f %s (target <= %.0f)%s\n", what, value, unit, target,
                        value <= target ? "" : "  MISSED");
        };
        // The id waits sleep: CPU time needs no allowance for them.
        if (cpu[0] > 0)
            std::printf("  CPU time / blank: returning %.2f, first %.2f, returning 2000 macros %.2f, first 2000 macros %.2f\n",
                    cpu[2] / cpu[0], cpu[1] / cpu[0], cpu[4] / cpu[0], cpu[3] / cpu[0]);
        added("2000 macros add, returning start", med[4] - med[2], 50, "ms ");
        added("2000 macros add, first start", med[3] - med[1], 50, "ms ");
        double worstRss = 0;
        for (size_t ci = 1; ci < cases.size(); ++ci) worstRss = std::max(worstRss, rss[ci] - rss[0]);
        added("peak RSS over the blank window (worst case)", worstRss, 15, "MiB");
    }
    std::printf("\nload average at the end %s\n", LoadAverage().c_str());
    SetDialogs(nullptr);
    return 0;
}
