// vorlactl apps: the profile that follows the program in front.
//   list                    the rules of the data folder's apps.txt
//   add NAME PROFILE        program NAME (an executable's file name, or its path) -> profile 1..5
//   add --class NAME PROFILE  a window class (X11) or app id (Wayland) -> profile
//   add other PROFILE|leave   every other program
//   remove NAME | remove --class NAME | remove other
//   watch                   switches the mouse's profile when the program in front changes
// Exit status: 0 done, 1 failed, 2 usage.
#include "app/DataFolderLock.h"
#include "app/Log.h"
#include "cli/Command.h"
#include "cli/Json.h"
#include "cli/ProductContext.h"
#include "config/AppConfig.h"
#include "device/ApplyChecks.h"
#include "device/DeviceAccess.h"
#include "device/USBDriver.h"
#include "focus/AppRules.h"
#include "focus/FocusSettle.h"
#include "focus/ProfileSwitch.h"
#include "focus/SwitchDecision.h"
#include "focus/SwitchingRole.h"
#include "macro/MacroLibrary.h"
#include "platform/DeviceNotifier.h"
#include "platform/FocusWatcher.h"
#include "session/ProfileSession.h"
#include "vmouse/Watch.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#include <unistd.h>
#endif

namespace vorla::cli {

namespace {

const char* kUsage =
    "usage: vorlactl apps list [--json]\n"
    "       apps add NAME PROFILE | add --class NAME PROFILE | add other PROFILE|leave\n"
    "       apps remove NAME | remove --class NAME | remove other\n"
    "       apps watch [--seconds S]\n"
    "       [--app-dir DIR] [--data-dir DIR]\n"
    "NAME is an executable's file name (a path is taken by its file name); --class takes a window class\n"
    "(X11) or app id (Wayland); PROFILE is 1 to 5. watch switches the mouse to the profile of the program\n"
    "in front, as long as no other Vorla program does (the window, another watch).\n";

const char* KindWord(RuleKind k) { return k == RuleKind::Program ? "program" : "class"; }

// The rules as they are now; 1 with the message when the file cannot be used.
int Read(const std::string& data, AppRules& rules) {
    // Loaded with false, whereas Edit passes true and may get a broken file moved aside. Here any
    // problem ends the command with status 1.
    const AppRulesFile file = LoadAppRules(data, false);
    if (!file.problem.empty()) {
        std::fprintf(stderr, "vorlactl apps: %s\n", file.problem.c_str());
        return 1;
    }
    rules = file.rules;
    return 0;
}

int List(const std::string& data, bool json) {
    AppRules rules;
    if (const int rc = Read(data, rules)) return rc;
    if (json) {
        Json j;
        j.Open('{');
        j.Key("rules");
        j.Open('[');
        for (const AppRule& r : rules.rules) {
            j.Open('{');
            j.Field("kind", KindWord(r.kind));
            j.Field("name", r.name);
            j.Field("profile", r.profile);
            j.Close('}');
        }
        j.Close(']');
        // The leave value is written as the word "leave"; any other value is written as its
        // profile number.
        if (rules.other == kLeaveProfile) j.Field("other", "leave");
        else j.Field("other", rules.other);
        j.Close('}');
        std::printf("%s\n", j.Text().c_str());
        return 0;
    }
    // %-7s pads the kind to the width of "program", so the names line up.
    for (const AppRule& r : rules.rules) std::printf("%-7s %s -> profile %d\n", KindWord(r.kind), r.name.c_str(), r.profile);
    if (rules.other == kLeaveProfile) std::printf("every other program: leave the profile as it is\n");
    else std::printf("every other program -> profile %d\n", rules.other);
    return 0;
}

// A read-change-save of apps.txt under the data folder's lock. A broken file
// is moved aside first (and said so); one that cannot be opened now is left
// alone and nothing is saved.
template <class Change>
int Edit(ProductContext& product, Change change) {
    const std::string& data = product.DataFolder();
    if (!product.EnsureDataFolder("apps")) return 1;
    // The lock is held until Edit returns, so the read, the change and the save all happen under
    // it.
    DataFolderLock lock(data);
    if (!lock.Held()) {
        std::fprintf(stderr, "vorlactl apps: %s\n", lock.Failure().c_str());
        return 1;
    }
    AppRulesFile file = LoadAppRules(data, true);
    if (!file.problem.empty()) {
        std::fprintf(stderr, "vorlactl apps: %s\n", file.problem.c_str());
        // With keptAs set, the broken file was moved aside and editing goes on from the rules
        // loaded. Without it, the file is left alone and 1 is returned.
        if (file.keptAs.empty()) return 1;
    }
    // A non-zero status from the change skips the save and leaves apps.txt as it was.
    if (const int rc = change(file.rules)) return rc;
    std::string error;
    if (!SaveAppRules(data, file.rules, error)) {
        std::fprintf(stderr, "vorlactl apps: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// "1".."5" -> 1..5; "leave" -> 0 when allowed; -1 otherwise.
int ProfileWord(const std::string& w, bool leaveAllowed) {
    if (leaveAllowed && w == "leave") return kLeaveProfile;
    unsigned long n = 0;
    return ParseCount(w, n) && n >= 1 && n <= 5 ? int(n) : -1;
}

// --- watch --------------------------------------------------------------

struct WatchEvent {
    enum Kind { Focus, Arrival, Removal, Quit } kind;
    FocusedProgram program;
};

class EventQueue {
public:
    // Called from the focus, device and signal threads; notify_all wakes the loop waiting in Next.
    void Push(WatchEvent e) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(e));
        m_cv.notify_all();
    }
    // Waits at most `ms` (forever when negative) for the next event.
    bool Next(WatchEvent& e, int64_t ms) {
        std::unique_lock<std::mutex> lock(m_mutex);
        auto ready = [this] { return !m_queue.empty(); };
        // The predicate form handles a Push made before the wait and spurious wakeups. wait_for
        // gives false only when the time ran out with the queue still empty.
        if (ms < 0) m_cv.wait(lock, ready);
        else if (!m_cv.wait_for(lock, std::chrono::milliseconds(ms), ready)) return false;
        e = std::move(m_queue.front());
        m_queue.pop_front();
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<WatchEvent> m_queue;
};

// Uses the steady clock, so the deadline and the settle times do not move when the wall clock is
// changed.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A line of the watch, with the time of day ("12:03:04.567 "), also logged.
void Say(const std::string& text) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    // These are the milliseconds within the current second, shown after the seconds.
    const int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
#ifdef _WIN32
    // Both fill tm from the caller's own buffer; the argument order differs between the two.
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    std::printf("%02d:%02d:%02d.%03d %s\n", tm.tm_hour, tm.tm_min, tm.tm_sec, ms, text.c_str());
    std::fflush(stdout);
    LogPrint("apps watch: %s", text.c_str());
}

std::string Describe(const FocusedProgram& p) {
    if (p.Empty()) return "no window";
    std::string d = p.path.empty() ? "(no executable)" : p.path;
    if (!p.appClass.empty()) d += " (class " + p.appClass + ")";
    return d;
}

// Ctrl+C and SIGTERM end the watch: they arrive as a Quit event, so the
// loop sleeps without a timeout while nothing happens.
#ifdef _WIN32
EventQueue* g_quitQueue = nullptr;
// Called on a thread the console starts for the event. Returning TRUE keeps Ctrl+C from ending the
// process at once, so the loop ends through the Quit event.
BOOL WINAPI OnConsoleCtrl(DWORD) {
    if (g_quitQueue) g_quitQueue->Push({WatchEvent::Quit, {}});
    return TRUE;
}
class QuitSignals {
public:
    explicit QuitSignals(EventQueue& q) {
        g_quitQueue = &q;
        SetConsoleCtrlHandler(OnConsoleCtrl, TRUE);
    }
    ~QuitSignals() {
        SetConsoleCtrlHandler(OnConsoleCtrl, FALSE);
        g_quitQueue = nullptr;
    }
};
#else
class QuitSignals {
public:
    // Before any other thread starts: they all inherit the blocked signals.
    explicit QuitSignals(EventQueue& q) {
        sigemptyset(&m_set);
        sigaddset(&m_set, SIGINT);
        sigaddset(&m_set, SIGTERM);
        sigaddset(&m_set, SIGUSR1); // this class's own: ends the waiting thread
        // The signals are blocked rather than handled: the thread below takes them with sigwait,
        // so no asynchronous handler touches the queue. m_old keeps the mask to restore.
        pthread_sigmask(SIG_BLOCK, &m_set, &m_old);
        m_thread = std::thread([this, &q] {
            int sig = 0;
            // The thread waits again on SIGUSR1 unless m_ending is set. SIGINT, SIGTERM or a
            // failing sigwait leave the loop and push Quit, unless the object is ending.
            while (sigwait(&m_set, &sig) == 0 && sig == SIGUSR1 && !m_ending) {
            }
            if (!m_ending) q.Push({WatchEvent::Quit, {}});
        });
    }
    ~QuitSignals() {
        // m_ending is set before the wake-up signal, so the thread leaves without pushing Quit.
        // The mask is restored only after join.
        m_ending = true;
        pthread_kill(m_thread.native_handle(), SIGUSR1);
        m_thread.join();
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }

private:
    sigset_t m_set, m_old;
    std::atomic<bool> m_ending{false};
    std::thread m_thread;
};
#endif

class Watcher {
public:
    explicit Watcher(ProductContext& product) : m_product(product), m_data(product.DataFolder()) {}

    int Run(long seconds) {
        // Constructed before the notifier, focus watcher and driver start their threads, so on
        // POSIX those threads begin with the signals blocked.
        QuitSignals quit(m_events);
#ifdef _WIN32
        const std::string who = "vorlactl apps watch (process " + std::to_string(GetCurrentProcessId()) + ")";
#else
        const std::string who = "vorlactl apps watch (process " + std::to_string(::getpid()) + ")";
#endif
        // The role is held until Run returns. When another holder has it, the watch ends with 1
        // before touching the mouse.
        SwitchingRole role(m_data, who);
        if (!role.Held()) {
            std::fprintf(stderr, "vorlactl apps: %s\n", role.Refusal().c_str());
            return 1;
        }
        std::string why;
        std::unique_ptr<FocusWatcher> watcher = CreateFocusWatcher(why);
        if (!watcher) {
            std::fprintf(stderr, "vorlactl apps: %s\n", why.c_str());
            LogPrint("apps watch: no watcher of the program in front: %s", why.c_str());
            return 1;
        }
        if (!m_driver.Load(nullptr)) {
            std::fprintf(stderr, "vorlactl apps: the HID access library %s could not be loaded\n", kHidLibraryFile);
            return 1;
        }
        // A mouse that is absent at start is no error; the watch reports it as not connected and
        // finds it on arrival.
        m_driver.FindDev();
        m_product.PrintBoxes();
        auto notifier = CreateDeviceNotifier(vmouse::WatchDefault());
        // Runs on the notifier's thread. Only changes naming this product's mouse are queued, and
        // the device work is left to the loop.
        notifier->Start([this](const DeviceChange& c) {
            if (NamesOurMouse(c.name, Config()))
                m_events.Push({c.arrival ? WatchEvent::Arrival : WatchEvent::Removal, {}});
        });
        if (!watcher->Start([this](const FocusedProgram& p) { m_events.Push({WatchEvent::Focus, p}); }, why)) {
            std::fprintf(stderr, "vorlactl apps: %s: %s\n", watcher->Name(), why.c_str());
            notifier->Stop();
            return 1;
        }
        Say(std::string("watching the program in front with ") + watcher->Name() + " (mouse " +
            (m_driver.IsOpen() ? "connected" : "not connected") + "); Ctrl+C ends");

        // A value of 0 means no end. For example, --seconds 30 ends 30000 ms after this point.
        const int64_t end = seconds > 0 ? NowMs() + seconds * 1000 : -1;
        for (;;) {
            const int64_t now = NowMs();
            if (end >= 0 && now >= end) break;
            // WaitMs is how long until a pending focus change settles, negative when none. The
            // wait is cut to the deadline. With neither, Next sleeps until an event arrives.
            int64_t wait = m_settle.WaitMs(now);
            if (end >= 0 && (wait < 0 || wait > end - now)) wait = end - now;
            WatchEvent e;
            if (m_events.Next(e, wait)) {
                if (e.kind == WatchEvent::Quit) break;
                if (e.kind == WatchEvent::Focus) {
                    // No window in front (the focus passing through the desktop) is no program.
                    if (!e.program.Empty()) m_settle.Changed(e.program, NowMs());
                } else if (e.kind == WatchEvent::Arrival) {
                    Arrived();
                } else {
                    // The handle is dropped, so IsOpen reports no mouse to later decisions.
                    m_driver.ClearHandle();
                    Say("the mouse was unplugged");
                }
            }
            // Asked after every wake-up, by event or by timeout. Only a program that Take hands
            // over replaces m_front and is decided on.
            FocusedProgram settled;
            if (m_settle.Take(NowMs(), settled)) {
                m_front = settled;
                Decide("in front");
            }
        }
        // The focus watcher goes first, so no Focus events come while the notifier and the
        // listener stop.
        watcher.reset();
        notifier->Stop();
        m_driver.StopListener();
        return 0;
    }

private:
    // As the window: a pause before each search, the interfaces may still be on their way.
    void Arrived() {
        int r = 0;
        // At most kArrivalSearches searches, each after a pause of kArrivalPauseMs. The loop stops
        // at the first FindDev result of 1, which is taken as a usable mouse.
        for (int attempt = 0; attempt < kArrivalSearches && r != 1; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kArrivalPauseMs));
            r = m_driver.FindDev();
        }
        m_product.PrintBoxes();
        Say(r == 1 ? "the mouse arrived" : "the mouse arrived but cannot be used");
        // Only a decision that was put off (m_kept) is taken again when the mouse arrives.
        if (m_kept && r == 1) Decide("the mouse arrived; kept for");
    }

    void Decide(const char* occasion) {
        // apps.txt is read again for each decision, so rules changed by apps add or remove apply
        // at the next change without restarting the watch.
        const AppRulesFile file = LoadAppRules(m_data, false);
        // A problem is said only when it differs from the last one, so a broken file is reported
        // once rather than on every focus change.
        if (!file.problem.empty() && file.problem != m_rulesProblem) Say(file.problem + " (no rules apply)");
        m_rulesProblem = file.problem;
        std::string rule;
        const int wanted = ProfileForProgram(file.rules, m_front, &rule);

        MacroLibrary library(m_data, {Config().MacroDir != 0, Config().MacroHasMsKey});
        library.LoadMacroList();
        ProfileSession session(m_data);
        // When the session cannot be opened, its message has been said, nothing is decided and
        // m_kept keeps its value.
        const Step opened = session.Open(true);
        if (!opened.text.empty()) Say(opened.text);
        if (!opened.Ok()) return;
        SwitchSituation s;
        s.wanted = wanted;
        // CurrentIndex counts from 0, while wanted counts 1..5; hence +1 here and wanted - 1 when
        // switching.
        s.onMouse = session.CurrentIndex() + 1;
        s.mousePresent = m_driver.IsOpen();
        const SwitchVerdict verdict = DecideSwitch(s);
        Say(std::string(occasion) + " " + Describe(m_front) + ": " + rule + "; " + verdict.why);
        // Later marks the decision as kept, so Arrived tries it again; any other verdict clears
        // it.
        m_kept = verdict.action == SwitchAction::Later;
        if (verdict.action != SwitchAction::Switch) return;
        std::string desktopFailed;
        const Step done = SwitchToProfile(session, wanted - 1, m_driver.IsOpen(), m_driver.Count(),
                                          [&](ProfileFile& p) { return ProfileSession::Write(p, nullptr, m_driver, &desktopFailed); });
        m_product.PrintBoxes();
        if (!desktopFailed.empty()) Say(desktopFailed);
        std::string text = done.text;
        // Newlines are turned into spaces, so the failure stays on one timestamped line.
        for (char& c : text)
            if (c == '\n') c = ' ';
        if (done.Ok()) Say("profile " + std::to_string(wanted) + " written");
        else Say("profile " + std::to_string(wanted) + " not written: " + text);
    }

    ProductContext& m_product;
    const std::string m_data;
    EventQueue m_events;
    CUSBDriver m_driver;
    FocusSettle m_settle;
    FocusedProgram m_front;
    bool m_kept = false;
    std::string m_rulesProblem;
};

int Run(const std::vector<std::string>& args) {
    Options options;
    // --seconds takes a value; --json and --class are flags that each verb checks below.
    if (!options.Parse(args, {kHelpOptions, kProductOptions, {{"--json"}, {"--class"}, {"--seconds", true}}}))
        return UsageError("apps", options.Error(), kUsage);
    const std::vector<std::string>& pos = options.Positional();
    if (pos.empty() || options.Help()) {
        std::fputs(kUsage, options.Help() ? stdout : stderr);
        return options.Help() ? 0 : 2;
    }
    const std::string& verb = pos[0];
    const bool byClass = options.Has("--class");
    const RuleKind kind = byClass ? RuleKind::Class : RuleKind::Program;
    unsigned long seconds = 0;
    // Any combination a verb does not accept is a usage error with status 2, found before the
    // product is opened. For example, "add --class other 3" is a class rule named other, while
    // "list --class" is refused.
    const bool usage =
        (verb == "list" && (pos.size() != 1 || byClass)) || (verb == "add" && pos.size() != 3) ||
        (verb == "remove" && pos.size() != 2) || (verb == "watch" && (pos.size() != 1 || byClass)) ||
        (verb != "list" && verb != "add" && verb != "remove" && verb != "watch") ||
        (options.Has("--json") && verb != "list") ||
        (options.Has("--seconds") && (verb != "watch" || !ParseCount(options.Value("--seconds"), seconds)));
    if (usage) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    ProductContext product;
    // A status of 0 or more ends the command with that status.
    if (const int status = product.Open(options); status >= 0) return status;
    const std::string& data = product.DataFolder();
    if (verb == "list") return List(data, options.Has("--json"));
    if (verb == "watch") return Watcher(product).Run(long(seconds));

    // "other" is the catch-all only without --class; with --class it is an ordinary class name.
    const bool other = !byClass && pos[1] == "other";
    // A program given by its path is taken by its file name, as the watch sees it.
    const std::string name = kind == RuleKind::Program ? ProgramFileName(pos[1]) : pos[1];
    if (verb == "add") {
        // "leave" is accepted only for the other rule. "6" or "x" give -1 and usage status 2.
        const int profile = ProfileWord(pos[2], other);
        if (profile < 0) {
            std::fprintf(stderr, "vorlactl apps: \"%s\" is not a profile 1 to 5%s\n%s", pos[2].c_str(),
                         other ? " or leave" : "", kUsage);
            return 2;
        }
        return Edit(product, [&](AppRules& rules) {
            if (other) {
                rules.other = profile;
                return 0;
            }
            std::string error;
            if (!SetAppRule(rules, kind, name, profile, error)) {
                std::fprintf(stderr, "vorlactl apps: %s\n", error.c_str());
                return 1;
            }
            return 0;
        });
    }
    // For remove, the other rule goes back to leave. Any other rule must exist, or the status is 1
    // and nothing is saved.
    return Edit(product, [&](AppRules& rules) {
        if (other) {
            rules.other = kLeaveProfile;
            return 0;
        }
        if (!RemoveAppRule(rules, kind, name)) {
            std::fprintf(stderr, "vorlactl apps: there is no rule for %s %s\n", KindWord(kind), name.c_str());
            return 1;
        }
        return 0;
    });
}

// Registered during static initialisation under the verb "apps".
CommandRegistrar g_register("apps", "the profile that follows the program in front: rules and the watch", Run);

} // namespace

} // namespace vorla::cli
