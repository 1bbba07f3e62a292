// The virtual mouse's socket protocol, replies into the clients: the HID
// access library lists, opens and uses a virtual mouse whose every reply
// (and the input report on an event connection) comes from the input. A
// server in this process answers each request with the next packet; when
// they run out it hangs up, as a virtual mouse that ends does.
//
// Packet: u16 length (little-endian), the bytes.
#include "FuzzSupport.h"
#include "hidlib/quorvel.h"
#include "vmouse/Protocol.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMaxPackets = 16;

class ScriptedMouse {
public:
    ScriptedMouse() {
        // Below the process's scratch folder, which is removed when it ends.
        const std::string root = fuzzsupport::FreshFolder("vclient");
        m_path = root + "vmouse.sock";
        // No hidraw device is seen: only the virtual mouse is listed.
        ::mkdir((root + "sys").c_str(), 0700);
        ::mkdir((root + "sys/class").c_str(), 0700);
        ::mkdir((root + "sys/class/hidraw").c_str(), 0700);
        ::mkdir((root + "dev").c_str(), 0700);
        ::setenv("QUORVEL_SYSFS", (root + "sys").c_str(), 1);
        ::setenv("QUORVEL_DEVFS", (root + "dev").c_str(), 1);
        ::setenv("VORLA_VMOUSE", m_path.c_str(), 1);

        m_listen = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", m_path.c_str());
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(m_listen, 16) != 0) {
            std::perror("fuzz: scripted virtual mouse");
            std::abort();
        }
        std::thread([this] { Serve(); }).detach();
    }

    void Script(std::deque<std::vector<uint8_t>> packets) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_packets = std::move(packets);
    }

private:
    bool Next(std::vector<uint8_t>& packet) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_packets.empty()) return false;
        packet = std::move(m_packets.front());
        m_packets.pop_front();
        return true;
    }

    void Serve() {
        std::vector<int> clients;
        for (;;) {
            std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
            for (int fd : clients) fds.push_back({fd, POLLIN, 0});
            if (::poll(fds.data(), fds.size(), -1) < 0) continue;
            std::vector<int> keep;
            for (size_t i = 1; i < fds.size(); ++i) {
                const int fd = fds[i].fd;
                if (!fds[i].revents) {
                    keep.push_back(fd);
                    continue;
                }
                uint8_t request[vmouse::kMaxPacket];
                const ssize_t n = ::recv(fd, request, sizeof request, MSG_DONTWAIT);
                std::vector<uint8_t> reply;
                if (n <= 0 || !Next(reply)) {
                    ::close(fd); // hung up, or nothing more to say
                    continue;
                }
                ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                // An event connection also gets one input report.
                if (n >= 4 && request[0] == vmouse::kOpOpen && request[3] != 0 && Next(reply))
                    ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                keep.push_back(fd);
            }
            if (fds[0].revents & POLLIN) {
                const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) keep.push_back(fd);
            }
            clients = std::move(keep);
        }
    }

    std::string m_path;
    int m_listen = -1;
    std::mutex m_mutex;
    std::deque<std::vector<uint8_t>> m_packets;
};

int AcceptAll(int, int, int, int) { return 1; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScriptedMouse& mouse = *new ScriptedMouse; // serves until the process ends
    std::deque<std::vector<uint8_t>> packets;
    size_t at = 0;
    while (packets.size() < size_t(kMaxPackets) && at + 2 <= size) {
        size_t length = size_t(data[at]) | size_t(data[at + 1]) << 8;
        at += 2;
        if (length > size - at) length = size - at;
        if (length > vmouse::kMaxPacket) length = vmouse::kMaxPacket;
        packets.emplace_back(data + at, data + at + length);
        at += length;
    }
    mouse.Script(std::move(packets));

    int count = 0;
    OpenHidDevice(0, 0, L"", AcceptAll, 0, 0, 0, 0, &count);
    if (QuorvelHandle h = OpenHidDevice(0, 0, L"vmouse", AcceptAll, 0, 0, 0, 0x40000000, nullptr)) {
        unsigned char buffer[2048] = {4};
        GetFeature(h, buffer, 176);
        buffer[0] = 6;
        SetFeature(h, buffer, 1152);
        buffer[0] = 7;
        GetInputReport(h, buffer, 5);
        wchar_t product[128];
        GetProductString(h, product, 128);
        GetHidDeviceFd(h);
        ReadHidInput(h, buffer, sizeof buffer);
        CloseHidDevice(h);
    }
    mouse.Script({});
    return 0;
}
