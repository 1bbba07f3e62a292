/*
 * Serves the virtual mouse to clients over a Unix SOCK_SEQPACKET socket or loopback TCP from one
 * thread driven by poll. Run accepts connections and reads requests. Receive passes packet-socket
 * messages straight to Handle, while stream bytes are buffered and split into requests by
 * HandleBuffered. Handle decodes the op byte, calls into m_mouse and either queues the reply or
 * holds it while a delay fault runs. Queue sends at once when it can and otherwise buffers; Flush
 * drains the buffer and ReleaseHeld frees held replies. Clients are only marked dead while a round
 * runs, and Bury erases them at the round's end so poll entries keep lining up with m_clients.
 */
#include "vmouse/Server.h"

#include "vmouse/Client.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vmouse {

namespace {

// Written by the signal handler and read by Run's loop; a volatile sig_atomic_t is the type a
// handler may store to.
volatile std::sig_atomic_t g_terminate = 0;
void OnSignal(int) { g_terminate = 1; }

// Base 0 lets strtol take decimal, 0x hex and leading-zero octal, so "0x1f" gives 31; "12a" fails
// because the whole text must be consumed, and a range error fails through errno.
bool ParseNumber(const std::string& text, long& value) {
    // Without this an empty text would pass: strtol leaves end on the terminating zero and returns
    // 0.
    if (text.empty()) return false;
    char* end = nullptr;
    // Cleared so that a range error left by an earlier call is not taken for this call's.
    errno = 0;
    value = std::strtol(text.c_str(), &end, 0);
    return errno == 0 && end && *end == 0;
}

// The accepted names are exactly those IfaceName gives; on no match iface is left untouched.
bool ParseIface(const std::string& name, Iface& iface) {
    for (Iface i : {Iface::Pointer, Iface::Matrix, Iface::General, Iface::Mode, Iface::Event})
        if (name == IfaceName(i)) {
            iface = i;
            return true;
        }
    return false;
}

const char* kHelp =
    "commands: plug | unplug | press BUTTON(1-10) | show [--json|general|matrix|mode] | stop\n"
    "  set sensor-code N | set identity B0:B1:B2:B3:B4:B5 | set product-string TEXT | set fw N\n"
    "  set vid N | set pid N | set byte1 mode|rate | reset\n"
    "  faults refuse N | faults delay MS | faults drop matrix|general|mode|event|pointer\n"
    "  faults garble on|off | faults twins on|off | faults unplug-after N | faults silent-after N\n"
    "  faults clear\n";

} // namespace

// The socket file is unlinked only for a Unix socket, since a TCP listener has no path in the file
// system.
Server::~Server() {
    for (Client& c : m_clients) ::close(c.fd);
    if (m_listen >= 0) {
        ::close(m_listen);
        if (!m_tcp) ::unlink(m_path.c_str());
    }
}

// Loopback TCP: the address must be 127.x.x.x; the port the system gives
// for port 0 becomes part of Address().
bool Server::ListenTcp(std::string& error) {
    m_tcp = true;
    std::string bound;
    m_listen = vorla::ListenTcp(m_path, bound);
    if (m_listen == kNoSocket) {
        // The errno left by vorla::ListenTcp picks the message: EINVAL is reported as a
        // non-loopback address, anything else as a bind failure.
        error = errno == EINVAL ? "not a loopback TCP address (tcp:127.0.0.1:PORT): " + m_path
                                : "bind " + m_path + ": " + std::strerror(errno);
        return false;
    }
    m_path = bound;
    return true;
}

bool Server::Listen(std::string& error) {
    if (IsTcpAddress(m_path)) return ListenTcp(error);
    sockaddr_un addr{};
    // sun_path needs room for the terminating zero, so a path exactly its size is refused too.
    if (m_path.size() >= sizeof(addr.sun_path)) {
        error = "socket path too long: " + m_path;
        return false;
    }
    // A successful connect means a live server owns the path; unlinking its socket would cut that
    // server off from new clients.
    const int probe = Connect(m_path, 500);
    if (probe >= 0) {
        ::close(probe);
        error = "a virtual mouse already answers on " + m_path;
        return false;
    }
    // A stale socket of a virtual mouse that ended is removed; anything else
    // at that path (a file, a folder, a link) is the user's and stays.
    struct stat st {};
    if (::lstat(m_path.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) {
            error = m_path + " exists and is not a socket; it is left as it is";
            return false;
        }
        ::unlink(m_path.c_str());
    }
    // Non-blocking because every read, write and accept goes through the poll loop and must never
    // stall the other clients.
    m_listen = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listen < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return false;
    }
    addr.sun_family = AF_UNIX;
    // addr was zero-initialised and the path is shorter than sun_path, so the copied path stays
    // zero-terminated.
    std::memcpy(addr.sun_path, m_path.c_str(), m_path.size());
    const mode_t old = ::umask(077); // only this user may talk to it
    const int rc = ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    ::umask(old);
    // m_listen goes back to -1 so the destructor neither closes it again nor unlinks a path this
    // server did not bind.
    if (rc != 0 || ::listen(m_listen, 16) != 0) {
        error = "bind " + m_path + ": " + std::strerror(errno);
        ::close(m_listen);
        m_listen = -1;
        return false;
    }
    return true;
}

void Server::Run() {
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    // Ignoring SIGPIPE keeps a send to a hung-up client from ending the process; the send reports
    // an error instead.
    std::signal(SIGPIPE, SIG_IGN);
    while (!m_stop && !g_terminate) {
        // Stream requests held back while a reply was pending are taken up here once the client is
        // free, without waiting for more bytes to arrive.
        for (Client& c : m_clients) HandleBuffered(c);
        std::vector<pollfd> fds;
        // The listener is always entry 0, so client i sits at fds[i + 1].
        fds.push_back({m_listen, POLLIN, 0});
        // The 500 ms cap makes the loop check m_stop and g_terminate at least that often.
        int timeout = 500;
        for (const Client& c : m_clients) {
            short events = 0;
            // One request at a time: a held reply, or replies the client has
            // not read, stop reading its next requests.
            if (!c.holding && c.out.empty()) events |= POLLIN;
            if (!c.out.empty()) events |= POLLOUT;
            fds.push_back({c.fd, events, 0});
            if (c.holding) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(c.holdUntil - Clock::now()).count();
                // Shortened to the earliest held deadline plus 1 ms so ReleaseHeld finds it
                // expired: a reply due in 120 ms gives 121, a deadline already past gives 0.
                timeout = std::max(0, std::min(timeout, int(left) + 1));
            }
        }
        // EINTR restarts the loop, where g_terminate is checked again; any other poll error ends
        // Run.
        if (::poll(fds.data(), fds.size(), timeout) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        // Clients are only added here and only removed by Bury(), so the
        // descriptors of this round line up with m_clients.
        const size_t polled = fds.size() - 1;
        for (size_t i = 0; i < polled && !m_stop; ++i) {
            Client& c = m_clients[i];
            const short re = fds[i + 1].revents;
            // dead can already be set in this round, for example by an Unplug that another
            // client's request caused.
            if (c.dead || !re) continue;
            // Flushing first lets a client that just read its pending replies be read from in the
            // same round.
            if (re & POLLOUT) Flush(c);
            if (!c.dead && (re & POLLIN)) Receive(c);
            else if (!c.dead && (re & (POLLHUP | POLLERR)) && !(re & POLLOUT)) c.dead = true;
        }
        ReleaseHeld();
        if (fds[0].revents & POLLIN) {
            // The listener is non-blocking, so accepting until it fails takes every pending
            // connection in one round.
            for (;;) {
                const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (fd < 0) break;
                if (m_tcp) {
                    // Bound to a loopback address: only this machine reaches it.
                    const int one = 1;
                    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
                    Client c;
                    c.fd = fd;
                    c.stream = true;
                    m_clients.push_back(std::move(c));
                    continue;
                }
                // SO_PEERCRED gives the connecting process's uid; only the same effective user or
                // root is kept.
                ucred cred{};
                socklen_t len = sizeof(cred);
                if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 &&
                    (cred.uid == ::geteuid() || cred.uid == 0)) {
                    Client c;
                    c.fd = fd;
                    m_clients.push_back(std::move(c));
                } else {
                    ::close(fd); // another user's process
                }
            }
        }
        // Done last so next round's fds vector is built from a list without dead clients.
        Bury();
    }
    // What is queued goes out before the connections close.
    for (Client& c : m_clients) Flush(c);
}

void Server::Receive(Client& c) {
    // A stream read may hold a partial request or several requests, so it gets room for one header
    // plus the largest packet.
    std::vector<uint8_t> packet(c.stream ? kStreamHeader + kMaxPacket : kMaxPacket);
    const ssize_t n = ::recv(c.fd, packet.data(), packet.size(), MSG_DONTWAIT);
    // Transient errors leave the client as it is; zero bytes is an orderly hang-up.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n <= 0) {
        c.dead = true; // hung up
        return;
    }
    // Whatever an event or watch connection sends is read and discarded, so it never reaches
    // Handle.
    if (c.events || c.watch) return; // these only listen
    packet.resize(size_t(n));
    // On the packet socket one recv returns exactly one message.
    if (!c.stream) {
        Handle(c, packet);
        return;
    }
    c.in.insert(c.in.end(), packet.begin(), packet.end());
    HandleBuffered(c);
}

void Server::HandleBuffered(Client& c) {
    // One request at a time, as on the packet socket: the next waits while
    // a reply is held or not yet read.
    while (c.stream && !c.dead && !c.holding && c.out.empty() && c.in.size() >= kStreamHeader) {
        // The u16 little-endian length before each packet: bytes 05 00 announce a 5-byte request.
        // A zero or oversized length cannot be skipped reliably, so the stream is given up.
        const size_t size = GetU16(c.in.data());
        if (size == 0 || size > kMaxPacket) {
            std::fprintf(stderr, "vorla-vmouse: a client that sent a packet of %zu bytes is disconnected\n", size);
            c.dead = true;
            return;
        }
        if (c.in.size() < kStreamHeader + size) return; // the rest is on its way
        const std::vector<uint8_t> packet(c.in.begin() + kStreamHeader, c.in.begin() + kStreamHeader + size);
        // Erasing the consumed bytes keeps the next length header at the front of c.in.
        c.in.erase(c.in.begin(), c.in.begin() + kStreamHeader + size);
        Handle(c, packet);
    }
}

// A direct send is tried only when nothing is queued, so replies never overtake earlier ones.
void Server::Queue(Client& c, const std::vector<uint8_t>& message) {
    if (c.dead) return;
    const std::vector<uint8_t> packet = Framed(message, c.stream);
    if (c.out.empty()) {
        const ssize_t n = ::send(c.fd, packet.data(), packet.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n == ssize_t(packet.size())) return;
        // Only a stream can take part of a packet; out was empty, so this packet becomes the front
        // that sentOfFront refers to. A short or failed send on the packet socket, other than
        // EAGAIN, ends the client.
        if (c.stream && n > 0) {
            c.sentOfFront = size_t(n); // the rest goes out with Flush
        } else if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            c.dead = true;
            return;
        }
    }
    // kMaxQueued bounds the memory a client that never reads can tie up.
    if (c.out.size() >= kMaxQueued) {
        // It does not read what it is sent: hung up, so it cannot hold up the others.
        std::fprintf(stderr, "vorla-vmouse: a client that does not read its packets is disconnected\n");
        c.dead = true;
        return;
    }
    c.out.push_back(packet);
}

// Resumes the front packet at sentOfFront and stops at the first EAGAIN, leaving the rest for the
// next POLLOUT.
void Server::Flush(Client& c) {
    while (!c.dead && !c.out.empty()) {
        const std::vector<uint8_t>& p = c.out.front();
        const size_t left = p.size() - c.sentOfFront;
        const ssize_t n = ::send(c.fd, p.data() + c.sentOfFront, left, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (c.stream && n > 0 && size_t(n) < left) {
            c.sentOfFront += size_t(n);
            return;
        }
        // Anything but a complete send here is an error or a short packet-socket send, and ends
        // the client.
        if (n != ssize_t(left)) {
            c.dead = true;
            return;
        }
        c.out.pop_front();
        c.sentOfFront = 0;
    }
}

// The held reply is queued only once its deadline passes, and an unplug caused by that transfer
// happens only after it.
void Server::ReleaseHeld() {
    const Clock::time_point now = Clock::now();
    for (size_t i = 0; i < m_clients.size(); ++i) {
        Client& c = m_clients[i];
        if (!c.holding || c.holdUntil > now) continue;
        c.holding = false;
        Queue(c, c.held);
        c.held.clear();
        if (c.unplugAfterHeld) {
            c.unplugAfterHeld = false;
            Unplug();
        }
    }
}

// If a dead client still held a reply carrying an unplug, the unplug runs anyway; DropBound then
// marks bound clients dead, so a second pass erases them. This ends because each pass erases every
// client it found dead.
void Server::Bury() {
    bool unplug = false;
    for (auto it = m_clients.begin(); it != m_clients.end();) {
        if (it->dead) {
            unplug = unplug || (it->holding && it->unplugAfterHeld); // the fault still happens
            ::close(it->fd);
            it = m_clients.erase(it);
        } else {
            ++it;
        }
    }
    if (unplug) {
        Unplug();
        Bury();
    }
}

// p is never empty: a packet-socket recv returned at least one byte and stream packets of length
// zero are refused.
void Server::Handle(Client& c, const std::vector<uint8_t>& p) {
    std::vector<uint8_t> reply{0};
    bool unplugNow = false;
    // A mouse that stopped answering: the transfer is taken and never answered.
    int& silentAfter = m_mouse.faults.silentAfter;
    if ((p[0] == kOpSetFeature || p[0] == kOpGetFeature) && silentAfter >= 0) {
        if (silentAfter == 0) return;
        --silentAfter;
    }
    switch (p[0]) {
    case kOpList: {
        const int devices = m_mouse.DeviceCount();
        reply.push_back(uint8_t(devices));
        // Built once and sent for each device, so twins report identical descriptors.
        const std::vector<uint8_t> desc = m_mouse.Descriptor();
        for (int d = 0; d < devices; ++d) {
            PutU16(reply, m_mouse.vid);
            PutU16(reply, m_mouse.pid);
            // Cut to 255 bytes so its length fits the one-byte field.
            const std::string product = m_mouse.product.substr(0, 255);
            reply.push_back(uint8_t(product.size()));
            reply.insert(reply.end(), product.begin(), product.end());
            PutU16(reply, uint16_t(desc.size()));
            reply.insert(reply.end(), desc.begin(), desc.end());
        }
        break;
    }
    case kOpOpen: {
        const std::vector<Iface> list = m_mouse.Interfaces();
        // Needs op, device, collection and events bytes; the collection is an index into
        // Interfaces(), so dropping an interface renumbers those after it.
        if (p.size() < 4 || p[1] >= m_mouse.DeviceCount() || p[2] >= list.size()) {
            reply[0] = ENODEV;
            break;
        }
        c.bound = true;
        c.device = p[1];
        c.iface = list[p[2]];
        c.events = p[3] != 0;
        break;
    }
    case kOpSetFeature:
        if (!c.bound || !m_mouse.plugged) reply[0] = ENODEV;
        else reply[0] = uint8_t(m_mouse.SetFeature(c.iface, std::vector<uint8_t>(p.begin() + 1, p.end()), &unplugNow));
        break;
    case kOpGetFeature:
    case kOpGetInput: {
        if (p.size() < 4) {
            reply[0] = EINVAL;
            break;
        }
        if (!c.bound || !m_mouse.plugged) {
            reply[0] = ENODEV;
            break;
        }
        std::vector<uint8_t> report;
        // Bytes 1 and 2 hold the wanted length and byte 3 the report id.
        const size_t length = GetU16(p.data() + 1);
        const int err = p[0] == kOpGetFeature ? m_mouse.GetFeature(c.iface, p[3], length, report, &unplugNow)
                                              : m_mouse.GetInput(c.iface, p[3], length, report);
        reply[0] = uint8_t(err);
        // Report bytes follow the status only on success.
        if (!err) reply.insert(reply.end(), report.begin(), report.end());
        break;
    }
    case kOpControl: {
        std::string text;
        reply[0] = uint8_t(Control(std::string(p.begin() + 1, p.end()), text));
        reply.insert(reply.end(), text.begin(), text.end());
        break;
    }
    case kOpWatch:
        // From now on Receive ignores this connection's packets, and Notify sends it plug notices.
        c.watch = true;
        break;
    default:
        reply[0] = EINVAL;
    }
    // A slowed transfer: its reply (and an unplug it causes) comes when the
    // time is up; the other connections are served meanwhile.
    const bool transfer = p[0] == kOpSetFeature || p[0] == kOpGetFeature;
    // Only transfers are delayed; while holding, Run stops reading this client, so it waits like a
    // blocked caller.
    if (transfer && m_mouse.faults.delayMs > 0 && !c.dead) {
        c.holding = true;
        c.holdUntil = Clock::now() + std::chrono::milliseconds(m_mouse.faults.delayMs);
        c.held = std::move(reply);
        c.unplugAfterHeld = unplugNow;
        return;
    }
    // Queued before Unplug so the reply is already in the socket or queue when DropBound flushes
    // and ends this client.
    Queue(c, reply);
    if (unplugNow) Unplug();
}

// Clients are only marked dead here; Bury closes them at the end of the round.
void Server::DropBound() {
    // What was already queued for them goes out first, as a blocking send
    // would have delivered it before the hang-up.
    for (Client& c : m_clients) {
        if (!c.bound) continue;
        Flush(c);
        c.dead = true;
    }
}

// One packet per device, numbered from first: turning twins on while plugged calls Notify(true, 1,
// 1), which sends one arrival for index 1.
void Server::Notify(bool arrival, int devices, int first) {
    for (Client& c : m_clients) {
        if (!c.watch || c.dead) continue;
        for (int d = first; d < first + devices; ++d) {
            const std::string name = DeviceName(m_mouse.vid, m_mouse.pid, d);
            std::vector<uint8_t> packet{uint8_t(arrival ? 1 : 0)};
            packet.insert(packet.end(), name.begin(), name.end());
            Queue(c, packet);
        }
    }
}

void Server::Unplug() {
    if (!m_mouse.plugged) return;
    // Taken before plugged is cleared, since DeviceCount returns 0 while unplugged.
    const int devices = m_mouse.DeviceCount();
    m_mouse.plugged = false;
    DropBound();
    Notify(false, devices);
}

void Server::Plug() {
    if (m_mouse.plugged) return;
    m_mouse.plugged = true;
    Notify(true, m_mouse.DeviceCount());
}

// Only connections opened on the Event collection with events on receive input reports, in the
// given order.
void Server::SendEvents(const std::vector<InputReport>& reports) {
    for (const InputReport& r : reports)
        for (Client& c : m_clients)
            if (c.bound && c.events && c.iface == Iface::Event) Queue(c, r.bytes);
}

// Splits the line into whitespace-separated words and returns 0 when the command was carried out,
// 1 when refused, with text explaining either.
int Server::Control(const std::string& line, std::string& text) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    auto fail = [&text](const std::string& why) {
        text = why + "\n";
        return 1;
    };
    if (w.empty() || w[0] == "help") {
        text = kHelp;
        // An empty line returns the help with status 1; "help" returns it with 0.
        return w.empty() ? 1 : 0;
    }
    long n = 0;
    const std::string& cmd = w[0];
    if (cmd == "stop") {
        m_stop = true;
        text = "stopped\n";
    } else if (cmd == "plug") {
        Plug();
        text = "plugged in\n";
    } else if (cmd == "unplug") {
        Unplug();
        text = "unplugged\n";
    } else if (cmd == "reset") {
        // Replaces the whole mouse, faults and plug state included; bound connections are ended
        // but no plug notices are sent.
        m_mouse = Mouse{};
        DropBound();
        text = "back to power-on state\n";
    } else if (cmd == "press") {
        // ParseNumber accepts hex and octal too, so "0xa" presses button 10.
        if (w.size() != 2 || !ParseNumber(w[1], n) || n < 1 || n > 10) return fail("press: button 1 to 10");
        if (!m_mouse.plugged) return fail("press: the mouse is unplugged");
        std::vector<InputReport> events;
        text = m_mouse.Press(int(n), events) + "\n";
        SendEvents(events);
    } else if (cmd == "show") {
        const std::string what = w.size() > 1 ? w[1] : "";
        if (what == "--json") text = m_mouse.ShowJson() + "\n";
        else if (what == "general") text = Hex(m_mouse.general.data(), m_mouse.general.size()) + "\n";
        else if (what == "matrix") text = Hex(m_mouse.matrix.data(), m_mouse.matrix.size()) + "\n";
        else if (what == "mode") text = Hex(m_mouse.mode.data(), m_mouse.mode.size()) + "\n";
        else if (what.empty()) {
            int watching = 0;
            for (const Client& c : m_clients) watching += c.watch && !c.dead ? 1 : 0;
            text = m_mouse.ShowText() + "watching plug notices: " + std::to_string(watching) + "\n";
        }
        else return fail("show: --json, general, matrix or mode");
    } else if (cmd == "set") {
        if (w.size() < 3) return fail("set: what and value");
        const std::string& key = w[1];
        std::string value = w[2];
        // Later words are joined with single spaces, so a product string keeps its inner words but
        // runs of spaces shrink to one.
        for (size_t i = 3; i < w.size(); ++i) value += " " + w[i];
        // Replugging makes the host look again, as a real firmware change would.
        if (key == "sensor-code") {
            if (!ParseNumber(value, n) || n < 0 || n > 15) return fail("set sensor-code: 0 to 15");
            m_mouse.SetSensorCode(int(n));
        } else if (key == "identity") {
            std::array<uint8_t, 6> id{};
            std::istringstream parts(value);
            std::string part;
            size_t k = 0;
            while (std::getline(parts, part, ':')) {
                // Each part is read as hex by prefixing 0x; an empty part, as in a::b, leaves
                // "0x", which fails because strtol stops at the x.
                if (k >= 6 || !ParseNumber("0x" + part, n) || n < 0 || n > 255) return fail("set identity: six hex bytes a:b:c:d:e:f");
                id[k++] = uint8_t(n);
            }
            if (k != 6) return fail("set identity: six hex bytes a:b:c:d:e:f");
            m_mouse.SetIdentity(id);
        } else if (key == "product-string") {
            if (value.size() > 126) return fail("set product-string: at most 126 bytes");
            m_mouse.product = value;
        } else if (key == "fw") {
            if (!ParseNumber(value, n) || n < 0 || n > 255) return fail("set fw: a number");
            DropBound();
            m_mouse.SetFirmware(int(n));
        } else if (key == "vid" || key == "pid") {
            if (!ParseNumber(value, n) || n < 0 || n > 0xFFFF) return fail("set " + key + ": 0 to 0xffff");
            // Unplug notifies under the old id and Plug under the new one: changing vid from
            // 0x3c5e to 0x1234 sends a removal naming VID_3c5e, then an arrival naming VID_1234.
            const bool was = m_mouse.plugged;
            Unplug();
            (key == "vid" ? m_mouse.vid : m_mouse.pid) = uint16_t(n);
            if (was) Plug();
        } else if (key == "byte1") {
            if (value != "mode" && value != "rate") return fail("set byte1: mode or rate");
            m_mouse.byte1IsRate = value == "rate";
        } else {
            return fail("set: unknown setting " + key);
        }
        text = "set " + key + "\n";
    } else if (cmd == "faults") {
        if (w.size() < 2) return fail("faults: what");
        const std::string& f = w[1];
        const std::string value = w.size() > 2 ? w[2] : "";
        Faults& faults = m_mouse.faults;
        if (f == "clear") {
            // Remembered before the reset so the second mouse's removal can still be announced.
            const bool twins = faults.twins;
            faults = Faults{};
            DropBound();
            if (twins && m_mouse.plugged) Notify(false, 1, 1); // the second mouse goes away
        } else if (f == "refuse") {
            if (!ParseNumber(value, n) || n < 0) return fail("faults refuse: a count");
            faults.refuse = int(n);
        } else if (f == "delay") {
            if (!ParseNumber(value, n) || n < 0 || n > 10000) return fail("faults delay: milliseconds");
            faults.delayMs = int(n);
        } else if (f == "unplug-after") {
            if (!ParseNumber(value, n) || n < 0) return fail("faults unplug-after: a count");
            faults.unplugAfter = int(n);
        } else if (f == "silent-after") {
            if (!ParseNumber(value, n) || n < 0) return fail("faults silent-after: a count");
            faults.silentAfter = int(n);
        } else if (f == "drop") {
            Iface iface;
            if (!ParseIface(value, iface)) return fail("faults drop: matrix, general, mode, event or pointer");
            faults.dropped.insert(iface);
            DropBound(); // the collections are numbered anew
        } else if (f == "garble" || f == "twins") {
            if (value != "on" && value != "off") return fail("faults " + f + ": on or off");
            const bool on = value == "on";
            if (f == "garble") {
                faults.garble = on;
            } else if (faults.twins != on) {
                if (m_mouse.plugged && !on) Notify(false, 1, 1);
                faults.twins = on;
                if (m_mouse.plugged && on) Notify(true, 1, 1);
            }
        } else {
            return fail("faults: unknown fault " + f);
        }
        text = "faults " + f + "\n";
    } else {
        return fail("unknown command " + cmd + "\n" + kHelp);
    }
    return 0;
}

} // namespace vmouse
