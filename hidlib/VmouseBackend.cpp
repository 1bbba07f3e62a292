// The virtual mouse: vorla-vmouse's interfaces, listed next to the real
// devices while it is plugged in. Its report descriptor goes through the same
// parser as a real one. Every call has a time limit (vmouse/Client.h): a
// virtual mouse that stops answering fails the call with ETIMEDOUT, like a
// device that does not respond.
#include "hidlib/Backend.h"

#include "vmouse/Client.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <unistd.h>

namespace quorvel {

namespace {

class VmouseHandle : public Handle {
public:
    VmouseHandle(int control, int events, const std::string& product) : m_control(control), m_events(events) {
        m_product = product;
    }
    ~VmouseHandle() override {
        ::close(m_control);
        if (m_events >= 0) ::close(m_events);
    }

    bool SetFeature(const uint8_t* buffer, size_t length) override {
        std::vector<uint8_t> req{vmouse::kOpSetFeature};
        req.insert(req.end(), buffer, buffer + length);
        std::vector<uint8_t> reply;
        return Reply(req, reply);
    }
    bool GetFeature(uint8_t* buffer, size_t length) override { return Get(vmouse::kOpGetFeature, buffer, length); }
    bool GetInput(uint8_t* buffer, size_t length) override { return Get(vmouse::kOpGetInput, buffer, length); }
    int Fd() const override { return m_events >= 0 ? m_events : m_control; }

    int ReadInput(uint8_t* buffer, size_t length) override {
        if (m_events < 0) {
            errno = ENOTSUP;
            return -1;
        }
        uint8_t packet[vmouse::kMaxPacket];
        const ssize_t n = ::recv(m_events, packet, sizeof(packet), MSG_DONTWAIT);
        if (n < 0) return errno == EAGAIN || errno == EINTR ? 0 : -1;
        if (n == 0) {
            errno = EPIPE; // unplugged
            return -1;
        }
        const size_t copy = std::min(size_t(n), length);
        std::memcpy(buffer, packet, copy);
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

    int m_control;
    int m_events;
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

bool OpenOn(int fd, int device, int collection, bool events) {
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
    VmouseBackend() : m_socket(vmouse::DefaultSocketPath(::getuid())) {}

    std::vector<InterfaceInfo> List(bool debug) override {
        std::vector<InterfaceInfo> out;
        if (Quiet(m_socket)) return out;
        // Not running is the usual case; a listener that accepts nothing or
        // does not answer is worth a line. The virtual mouse never makes a
        // listing wait, so its time limit is short.
        const int fd = vmouse::Connect(m_socket, kListTimeoutMs);
        if (fd < 0) {
            if (errno == ETIMEDOUT) NoteTimeout(m_socket);
            return out;
        }
        std::vector<uint8_t> reply;
        const bool ok = vmouse::Transact(fd, {vmouse::kOpList}, reply, kListTimeoutMs);
        const int err = errno;
        ::close(fd);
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
        const int control = vmouse::Connect(info.node);
        if (control < 0) return nullptr;
        if (!OpenOn(control, info.device, info.index, false)) {
            const int err = errno;
            ::close(control);
            errno = err;
            return nullptr;
        }
        int events = -1;
        if (info.collection.inputLength > 0) {
            events = vmouse::Connect(info.node);
            if (events < 0 || !OpenOn(events, info.device, info.index, true)) {
                const int err = errno;
                if (events >= 0) ::close(events);
                ::close(control);
                errno = err;
                return nullptr;
            }
        }
        return std::make_unique<VmouseHandle>(control, events, info.product);
    }

private:
    std::string m_socket;
};

} // namespace

std::unique_ptr<Backend> CreateVmouseBackend() { return std::make_unique<VmouseBackend>(); }

} // namespace quorvel
