// The virtual mouse: vorla-vmouse's interfaces, listed next to the real
// devices while it is plugged in. Its report descriptor goes through the same
// parser as a real one. Every call has a time limit (vmouse/Client.h): a
// virtual mouse that stops answering fails the call with ETIMEDOUT, like a
// device that does not respond. On Windows it is reached over loopback TCP
// ($VORLA_VMOUSE=tcp:127.0.0.1:PORT), and the descriptor a caller waits on
// is an event that the event connection's arriving bytes raise.
#include "hidlib/Backend.h"

#include "vmouse/Client.h"

#ifdef _WIN32
#include <winsock2.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace quorvel {

namespace {

class VmouseHandle : public Handle {
public:
    VmouseHandle(vmouse::Socket control, vmouse::Socket events, const std::string& product)
        : m_control(control), m_events(events) {
        m_product = product;
#ifdef _WIN32
        if (m_events != vmouse::kNoSocket) {
            m_ready = ::WSACreateEvent();
            ::WSAEventSelect(m_events, m_ready, FD_READ | FD_CLOSE);
        }
#endif
    }
    ~VmouseHandle() override {
        vmouse::CloseSocket(m_control);
        vmouse::CloseSocket(m_events);
#ifdef _WIN32
        if (m_ready != WSA_INVALID_EVENT) ::WSACloseEvent(m_ready);
#endif
    }

    bool SetFeature(const uint8_t* buffer, size_t length) override {
        std::vector<uint8_t> req{vmouse::kOpSetFeature};
        req.insert(req.end(), buffer, buffer + length);
        std::vector<uint8_t> reply;
        return Reply(req, reply);
    }
    bool GetFeature(uint8_t* buffer, size_t length) override { return Get(vmouse::kOpGetFeature, buffer, length); }
    bool GetInput(uint8_t* buffer, size_t length) override { return Get(vmouse::kOpGetInput, buffer, length); }
#ifdef _WIN32
    int Fd() const override { return m_ready == WSA_INVALID_EVENT ? -1 : int(reinterpret_cast<intptr_t>(m_ready)); }
#else
    int Fd() const override { return m_events >= 0 ? m_events : m_control; }
#endif

    int ReadInput(uint8_t* buffer, size_t length) override {
        if (m_events == vmouse::kNoSocket) {
            errno = ENOTSUP;
            return -1;
        }
#ifdef _WIN32
        ::WSAResetEvent(m_ready); // the next read that leaves bytes waiting raises it again
#endif
        std::vector<uint8_t> packet;
        const int got = vmouse::TryReceivePacket(m_events, packet);
        if (got <= 0) return got; // -1 with EPIPE: unplugged
        const size_t copy = std::min(packet.size(), length);
        std::memcpy(buffer, packet.data(), copy);
        return int(copy);
    }

private:
    bool Reply(const std::vector<uint8_t>& req, std::vector<uint8_t>& reply) {
        if (!vmouse::Transact(m_control, req, reply, vmouse::kTransferTimeoutMs)) return false;
        if (reply[0] != 0) {
            errno = reply[0];
            return false;
        }
        return true;
    }
    bool Get(uint8_t op, uint8_t* buffer, size_t length) {
        std::vector<uint8_t> req{op};
        vmouse::PutU16(req, uint16_t(std::min<size_t>(length, 0xFFFF)));
        req.push_back(buffer[0]);
        std::vector<uint8_t> reply;
        if (!Reply(req, reply)) return false;
        std::memcpy(buffer, reply.data() + 1, std::min(length, reply.size() - 1));
        return true;
    }

    vmouse::Socket m_control;
    vmouse::Socket m_events;
#ifdef _WIN32
    WSAEVENT m_ready = WSA_INVALID_EVENT;
#endif
};

// A virtual mouse that did not answer a listing is left out of the listings
// of the next few seconds (discovery lists several times in a row), and said
// once: a stuck virtual mouse costs one wait, not one per listing.
constexpr int kListTimeoutMs = 1000;
constexpr auto kQuietAfterTimeout = std::chrono::seconds(5);
std::mutex g_quietMutex;
std::map<std::string, std::chrono::steady_clock::time_point> g_quietUntil;

bool Quiet(const std::string& socket) {
    std::lock_guard<std::mutex> lock(g_quietMutex);
    const auto it = g_quietUntil.find(socket);
    return it != g_quietUntil.end() && std::chrono::steady_clock::now() < it->second;
}

void NoteTimeout(const std::string& socket) {
    std::fprintf(stderr, "quorvel: the virtual mouse on %s %s; it is left out for %d s\n", socket.c_str(),
                 vmouse::FailureText(ETIMEDOUT, kListTimeoutMs).c_str(), int(kQuietAfterTimeout.count()));
    std::lock_guard<std::mutex> lock(g_quietMutex);
    g_quietUntil[socket] = std::chrono::steady_clock::now() + kQuietAfterTimeout;
}

bool OpenOn(vmouse::Socket fd, int device, int collection, bool events) {
    std::vector<uint8_t> reply;
    const std::vector<uint8_t> req{vmouse::kOpOpen, uint8_t(device), uint8_t(collection), uint8_t(events ? 1 : 0)};
    if (!vmouse::Transact(fd, req, reply)) return false;
    if (reply[0] != 0) {
        errno = reply[0];
        return false;
    }
    return true;
}

class VmouseBackend : public Backend {
public:
    VmouseBackend() : m_socket(vmouse::DefaultAddress()) {}

    std::vector<InterfaceInfo> List(bool debug) override {
        std::vector<InterfaceInfo> out;
        if (m_socket.empty() || Quiet(m_socket)) return out;
        // Not running is the usual case; a listener that accepts nothing or
        // does not answer is worth a line. The virtual mouse never makes a
        // listing wait, so its time limit is short.
        const vmouse::Socket fd = vmouse::Connect(m_socket, kListTimeoutMs);
        if (fd == vmouse::kNoSocket) {
            if (errno == ETIMEDOUT) NoteTimeout(m_socket);
            return out;
        }
        std::vector<uint8_t> reply;
        const bool ok = vmouse::Transact(fd, {vmouse::kOpList}, reply, kListTimeoutMs);
        const int err = errno;
        vmouse::CloseSocket(fd);
        if (!ok && err == ETIMEDOUT) NoteTimeout(m_socket);
        else if (!ok && debug)
            std::fprintf(stderr, "quorvel: the virtual mouse on %s: %s\n", m_socket.c_str(), std::strerror(err));
        if (!ok || reply.size() < 2 || reply[0] != 0) return out;
        const uint8_t* p = reply.data() + 2;
        const uint8_t* end = reply.data() + reply.size();
        for (int device = 0; device < reply[1]; ++device) {
            if (end - p < 5) break;
            const uint16_t vid = vmouse::GetU16(p), pid = vmouse::GetU16(p + 2);
            const size_t productLen = p[4];
            p += 5;
            if (size_t(end - p) < productLen + 2) break;
            const std::string product(reinterpret_cast<const char*>(p), productLen);
            p += productLen;
            const size_t descLen = vmouse::GetU16(p);
            p += 2;
            if (size_t(end - p) < descLen) break;
            const ParsedDescriptor parsed = ParseReportDescriptor(p, descLen);
            p += descLen;
            if (!parsed.ok) {
                if (debug) std::fprintf(stderr, "quorvel: virtual mouse %d: %s\n", device, parsed.error.c_str());
                continue;
            }
            for (size_t i = 0; i < parsed.collections.size(); ++i) {
                InterfaceInfo info;
                info.vid = vid;
                info.pid = pid;
                info.product = product;
                info.collection = parsed.collections[i];
                info.usesReportIds = parsed.usesReportIds;
                info.node = m_socket;
                info.device = device;
                info.index = int(i);
                info.path = InterfacePath(vid, pid, 1, int(i), "vmouse/" + std::to_string(device));
                out.push_back(std::move(info));
            }
        }
        return out;
    }

    std::unique_ptr<Handle> Open(const InterfaceInfo& info) override {
        const vmouse::Socket control = vmouse::Connect(info.node);
        if (control == vmouse::kNoSocket) return nullptr;
        vmouse::Socket events = vmouse::kNoSocket;
        bool ok = OpenOn(control, info.device, info.index, false);
        if (ok && info.collection.inputLength > 0) {
            events = vmouse::Connect(info.node);
            ok = events != vmouse::kNoSocket && OpenOn(events, info.device, info.index, true);
        }
        if (!ok) {
            const int err = errno;
            vmouse::CloseSocket(events);
            vmouse::CloseSocket(control);
            errno = err;
            return nullptr;
        }
        return std::make_unique<VmouseHandle>(control, events, info.product);
    }

private:
    std::string m_socket;
};

} // namespace

std::unique_ptr<Backend> CreateVmouseBackend() { return std::make_unique<VmouseBackend>(); }

} // namespace quorvel
