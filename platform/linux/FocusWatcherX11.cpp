// The program in front on X11: the window manager names the active window
// in the root window's _NET_ACTIVE_WINDOW; a PropertyNotify on the root
// tells each change (the thread sleeps in poll() between them). The window's
// _NET_WM_PID leads to the executable (/proc/PID/exe); its WM_CLASS gives
// the class, all a window without a pid has.
#include "platform/linux/FocusWatcherX11.h"

#include "base/LogSink.h"

#include <xcb/xcb.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace vorla {

namespace {

// Interns the name with only_if_exists set to 0, so the server creates the atom when no client has
// named it yet; a missing reply gives XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

// The first 32-bit value of a property; false when it has none.
bool Card32(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, uint32_t& value) {
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
    // A property of another format, such as an 8-bit string, is refused, and `value` is then left
    // as the caller set it.
    const bool ok = r && r->format == 32 && xcb_get_property_value_length(r) >= 4;
    if (ok) std::memcpy(&value, xcb_get_property_value(r), 4);
    std::free(r);
    return ok;
}

// WM_CLASS holds "instance\0class\0": the class part.
std::string WindowClass(xcb_connection_t* c, xcb_window_t w) {
    // Asks for at most 256 32-bit units (1024 bytes) of type STRING; a longer WM_CLASS is cut off
    // there.
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr);
    std::string cls;
    if (r && r->format == 8) {
        const char* v = static_cast<const char*>(xcb_get_property_value(r));
        const std::string both(v, size_t(xcb_get_property_value_length(r)));
        // Traced: "xterm\0XTerm\0" has its first NUL at 5, so the tail is "XTerm\0" and popping
        // the trailing NUL gives "XTerm". For "xterm\0" the tail is empty and the instance "xterm"
        // is taken instead; with no NUL at all the whole value is the class.
        const size_t nul = both.find('\0');
        cls = nul == std::string::npos ? both : both.substr(nul + 1);
        if (!cls.empty() && cls.back() == '\0') cls.pop_back();
        if (cls.empty() && nul != std::string::npos) cls = both.substr(0, nul);
    }
    std::free(r);
    return cls;
}

// readlink does not NUL-terminate and fails once the process has ended, which gives an empty path;
// one byte of `target` is kept spare.
std::string ExecutableOf(uint32_t pid) {
    char link[64], target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/%u/exe", pid);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0) return std::string();
    std::string path(target, size_t(n));
    const std::string deleted = " (deleted)"; // replaced on disk while it runs: still its name
    // Traced: "/usr/bin/foo (deleted)" becomes "/usr/bin/foo".
    if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    return path;
}

// Start connects, subscribes to property changes of the root window and only then starts the
// thread running Run, which alone uses the connection afterwards. The destructor stops that thread
// through the wake pipe before it tears anything down.
class X11FocusWatcher : public FocusWatcher {
public:
    // The single byte on the wake pipe makes poll in Run return, and Run then returns. Joining
    // comes before the pipe and connection are closed because the thread still uses both until
    // then.
    ~X11FocusWatcher() override {
        if (m_thread.joinable()) {
            const char stop = 1;
            (void)!::write(m_wake[1], &stop, 1);
            m_thread.join();
        }
        // m_wake[0] stays -1 unless pipe() succeeded, so a failed Start closes nothing it never
        // opened.
        if (m_wake[0] >= 0) ::close(m_wake[0]), ::close(m_wake[1]);
        if (m_c) xcb_disconnect(m_c);
    }

    const char* Name() const override { return "X11 (_NET_ACTIVE_WINDOW of the root window)"; }

    // On failure m_c may still hold a connection in error state; the destructor disconnects it.
    bool Start(Changed changed, std::string& why) override {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c)) {
            why = "the X server of DISPLAY cannot be reached";
            return false;
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        m_active = Atom(m_c, "_NET_ACTIVE_WINDOW");
        m_pid = Atom(m_c, "_NET_WM_PID");
        if (::pipe(m_wake) != 0) {
            why = std::string("no pipe: ") + std::strerror(errno);
            return false;
        }
        // The subscription is flushed before the thread starts, so no PropertyNotify on the root
        // is missed between the first Report and the first poll.
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
        m_changed = std::move(changed);
        m_thread = std::thread([this] { Run(); });
        return true;
    }

private:
    // An absent or zero active window gives an empty FocusedProgram; pid and path are filled only
    // when the window has _NET_WM_PID. The first result is always passed on, even when empty, and
    // later ones only when they differ from the last one passed on.
    void Report() {
        uint32_t window = 0;
        FocusedProgram p;
        if (Card32(m_c, m_root, m_active, window) && window != 0) {
            if (Card32(m_c, window, m_pid, p.pid)) p.path = ExecutableOf(p.pid);
            p.appClass = WindowClass(m_c, window);
        }
        if (m_reported && p == m_last) return;
        m_reported = true;
        m_last = p;
        m_changed(p);
    }

    void Run() {
        Report();
        // Report runs once before any event so the callback learns the current program without
        // waiting for a change.
        pollfd fds[2] = {{xcb_get_file_descriptor(m_c), POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        for (;;) {
            bool active = false;
            while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
                // Masking with 0x7F clears the bit that marks events sent by another client, so
                // those count as well. All queued events are drained first, and a burst of changes
                // leads to one Report.
                if ((e->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
                    const auto* pn = reinterpret_cast<xcb_property_notify_event_t*>(e);
                    if (pn->window == m_root && pn->atom == m_active) active = true;
                }
                std::free(e);
            }
            if (active) Report();
            if (xcb_connection_has_error(m_c)) {
                LogPrint("focus watcher: the X server closed the connection; the program in front is no longer followed");
                return;
            }
            // A poll error other than EINTR ends the thread without a log line.
            if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
            if (fds[1].revents) return;
        }
    }

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_active = XCB_ATOM_NONE, m_pid = XCB_ATOM_NONE;
    int m_wake[2] = {-1, -1};
    Changed m_changed;
    FocusedProgram m_last;
    // Lets the first Report through even when it equals the default-constructed m_last.
    bool m_reported = false;
    std::thread m_thread;
};

} // namespace

std::unique_ptr<FocusWatcher> CreateX11FocusWatcher() { return std::make_unique<X11FocusWatcher>(); }

} // namespace vorla
