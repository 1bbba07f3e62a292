// Plug and unplug notices of a virtual mouse, for the device notifiers
// (platform/DeviceNotifier.h): a watching connection (the Watch request),
// made again while it is away.
#pragma once

#include "platform/DeviceNotifier.h"
#include "vmouse/Client.h"

#include <memory>
#include <string>
#include <vector>

namespace vmouse {

class WatchConnection : public vorla::NoticeSource {
public:
    explicit WatchConnection(std::string address) : m_address(std::move(address)) {}
    ~WatchConnection() { Close(); }
    WatchConnection(const WatchConnection&) = delete;
    WatchConnection& operator=(const WatchConnection&) = delete;

    // Connects and asks for notices, unless connected already. A virtual
    // mouse that does not answer holds the caller for at most `timeoutMs`.
    bool Connect(int timeoutMs) override {
        if (m_socket != kNoSocket) return true;
        if (m_address.empty()) return false;
        const Socket s = vmouse::Connect(m_address, timeoutMs);
        if (s == kNoSocket) return false;
        std::vector<uint8_t> reply;
        if (!Transact(s, {kOpWatch}, reply, timeoutMs) || reply[0] != 0) {
            CloseSocket(s);
            return false;
        }
        m_socket = s;
        return true;
    }

    bool Connected() const override { return m_socket != kNoSocket; }
    Socket Get() const override { return m_socket; }

    // Hands every notice that waits to `notice`. When the virtual mouse has
    // ended, closes the connection and returns false.
    bool Take(const std::function<void(const vorla::DeviceChange&)>& notice) override {
        std::vector<uint8_t> packet;
        for (;;) {
            const int got = TryReceivePacket(m_socket, packet);
            if (got == 0) return true;
            if (got < 0) {
                Close();
                return false;
            }
            notice(vorla::DeviceChange{packet[0] != 0, std::string(packet.begin() + 1, packet.end())});
        }
    }

    void Close() override {
        CloseSocket(m_socket);
        m_socket = kNoSocket;
    }

private:
    std::string m_address;
    Socket m_socket = kNoSocket;
};

// The watching connection to this user's virtual mouse, for CreateDeviceNotifier.
inline std::unique_ptr<vorla::NoticeSource> WatchDefault() {
    return std::make_unique<WatchConnection>(DefaultAddress());
}

} // namespace vmouse
