// The profile that follows the program in front, measured with whole
// processes: `vorlactl apps watch` on a private X server (Xvfb with openbox)
// against the virtual mouse, two X programs brought to the front in turn.
//   - from the focus change (the root window's _NET_ACTIVE_WINDOW changing,
//     seen by this program) to the first byte of the write at the virtual
//     mouse (its count of feature transfers rising), less the settle time;
//   - the watch's CPU time and wake-ups (context switches of all its
//     threads) over a stretch where nothing changes.
//   focus_switch_bench [--runs N] [--idle-seconds S]
#include "focus/FocusSettle.h"
#include "vmouse/Launcher.h"

#include "../tests/support/XDesktop.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The count after "transfers: " (11 characters) in the virtual mouse's report; a failed run or a
// missing label gives 0, which the main loop compares before and after each switch.
unsigned FeatureSets(const vmouse::PrivateMouse& vm) {
    std::string show;
    if (!vm.Run("show", show)) return 0;
    const size_t at = show.find("transfers: ");
    return at == std::string::npos ? 0 : unsigned(std::stoul(show.substr(at + 11)));
}

// CPU time (ms) and context switches of all threads of `pid`.
void Usage(pid_t pid, double& cpuMs, long& switches) {
    cpuMs = 0;
    switches = 0;
    {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        // The command name in parentheses may hold spaces, so the split starts after the last ')'
        // and skips ") ", putting the stream at field 3.
        std::istringstream in(line.substr(line.rfind(')') + 2));
        std::string field;
        unsigned long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && in >> field; ++i) {
            if (i == 14) utime = std::stoul(field);
            if (i == 15) stime = std::stoul(field);
        }
        // Fields 14 and 15 are user and system time in clock ticks; 250 ticks at 100 per second
        // become 2500 ms.
        cpuMs = double(utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    }
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    // The sum covers both voluntary and involuntary switches of every thread listed under task,
    // skipping "." and "..".
    if (DIR* d = ::opendir(tasks.c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (e->d_name[0] == '.') continue;
            std::ifstream status(tasks + "/" + e->d_name + "/status");
            std::string line;
            while (std::getline(status, line))
                if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                    switches += std::stol(line.substr(line.find(':') + 1));
        }
        ::closedir(d);
    }
}

// For an even count the upper of the two middle values is taken, so four values give v[2].
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    int runs = 10, idleSeconds = 10;
    // Options are read in pairs; an unknown flag, or a last one with no value, is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--idle-seconds")) idleSeconds = std::atoi(argv[i + 1]);
    }
    // HOME and the data folder point into a fresh temporary folder, so vorlactl's settings stay
    // apart from the user's.
    const std::string bin = VORLA_BIN_DIR, tests = std::string(VORLA_BIN_DIR) + "/../tests/";
    char dir[] = "/tmp/vorla-focus-bench-XXXXXX";
    if (!::mkdtemp(dir)) return 1;
    const std::string data = std::string(dir) + "/data";
    ::mkdir(data.c_str(), 0755);
    ::setenv("HOME", dir, 1);

    testsupport::XDesktop desktop;
    if (!desktop.Ready()) {
        std::fprintf(stderr, "focus_switch_bench: %s\n", desktop.Error().c_str());
        return 1;
    }
    vmouse::PrivateMouse vm(bin + "/vorla-vmouse");
    // Every vorlactl call is pointed at the build folder and the private data folder.
    auto ctl = [&](const std::string& args) { return bin + "/vorlactl " + args + " --app-dir " + bin + " --data-dir " + data; };
    // Output is thrown away; a failing command is reported, but the run goes on.
    auto sh = [](const std::string& c) {
        const int rc = std::system((c + " >/dev/null 2>&1").c_str());
        if (rc != 0) std::fprintf(stderr, "focus_switch_bench: %s failed (%d)\n", c.c_str(), rc);
        return rc;
    };
    sh(ctl("profile set 2 dpi 1 2500"));
    sh(ctl("apps add focus_window_a 1"));
    sh(ctl("apps add focus_window_b 2"));
    // Each test program writes its window id as its first line into the pipe; the parent closes
    // the write end so the read ends if the program exits first. A failed pipe gives an empty id.
    auto window = [&](const char* program, const char* cls) {
        int fds[2];
        if (::pipe(fds) != 0) return std::string();
        desktop.Start({tests + program, cls}, fds[1]);
        ::close(fds[1]);
        std::string id;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') id += c;
        ::close(fds[0]);
        return id;
    };
    const std::string a = window("focus_window_a", "Alpha"), b = window("focus_window_b", "Beta");
    const std::string watchLog = std::string(dir) + "/watch.out";
    // The watch's output goes to a log, which is printed only if no switch was measured.
    const int logFd = ::open(watchLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const pid_t watch =
        desktop.Start({bin + "/vorlactl", "apps", "watch", "--app-dir", bin, "--data-dir", data}, logFd);
    ::close(logFd);
    // One second for the watch to start before the first switch.
    std::this_thread::sleep_for(std::chrono::seconds(1));

    // This program sees the focus change as the watch does: the root's property.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    // 18 is the length of the atom's name; this atom is compared against each property event
    // below.
    xcb_intern_atom_reply_t* ar = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 18, "_NET_ACTIVE_WINDOW"), nullptr);
    const xcb_atom_t active = ar->atom;
    std::free(ar);
    xcb_flush(c);

    std::vector<double> latencies;
    for (int run = 0; run < runs; ++run) {
        const std::string& target = run % 2 ? b : a; // b was mapped last: it is in front at first
        // The count is taken before the switch, so any rise afterwards belongs to this switch.
        const unsigned before = FeatureSets(vm);
        sh("xdotool windowactivate " + target);
        Clock::time_point changed{};
        // This blocks until the server reports an event, so timing starts only once the switch is
        // visible here.
        while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
            const bool hit = (e->response_type & 0x7F) == XCB_PROPERTY_NOTIFY &&
                             reinterpret_cast<xcb_property_notify_event_t*>(e)->atom == active;
            std::free(e);
            if (hit) changed = Clock::now(); // the last change of a switch counts
            xcb_generic_event_t* more = xcb_poll_for_event(c);
            if (!more) break;
            std::free(more);
        }
        Clock::time_point first{};
        // The count is polled for at most 5 s, and each poll starts a "show" run of the virtual
        // mouse.
        const auto limit = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < limit) {
            // A later active-window change seen while waiting moves the start forward, so latency
            // is measured from the last change.
            while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
                if ((e->response_type & 0x7F) == XCB_PROPERTY_NOTIFY &&
                    reinterpret_cast<xcb_property_notify_event_t*>(e)->atom == active)
                    changed = Clock::now();
                std::free(e);
            }
            if (FeatureSets(vm) > before) {
                first = Clock::now();
                break;
            }
        }
        // A default time point stands for no write seen; that run is left out of the figures.
        if (first == Clock::time_point{}) {
            std::fprintf(stderr, "run %d: no write within 5 s\n", run);
            continue;
        }
        // The latency still includes the settle time, which is subtracted when printed.
        latencies.push_back(std::chrono::duration<double, std::milli>(first - changed).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(400)); // the write ends
    }
    xcb_disconnect(c);

    double cpu0, cpu1;
    long sw0, sw1;
    // The two readings come after all the switches, so their difference covers only the quiet
    // stretch.
    Usage(watch, cpu0, sw0);
    std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
    Usage(watch, cpu1, sw1);

    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    // The second figure is the median less the settle time; with a median of 212.4 ms and a settle
    // of 200 ms, it prints + 12.4 ms.
    std::printf("focus change -> first byte of the write: median %.1f ms (settle %d ms + %.1f ms), min %.1f, max %.1f "
                "over %zu switches\n",
                Median(latencies), vorla::kFocusSettleMs, Median(latencies) - vorla::kFocusSettleMs,
                latencies.empty() ? 0 : *std::min_element(latencies.begin(), latencies.end()),
                latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end()), latencies.size());
    std::printf("idle %d s with nothing changing: CPU %.1f ms, %ld wake-ups (context switches of all threads)\n",
                idleSeconds, cpu1 - cpu0, sw1 - sw0);
    std::printf("load average %.2f\n", load[0]);
    // With no switch measured, the watch's own output is shown so that the cause can be seen.
    if (latencies.empty()) std::system(("cat " + watchLog).c_str());
    std::system((std::string("rm -rf ") + dir).c_str());
    return 0;
}
