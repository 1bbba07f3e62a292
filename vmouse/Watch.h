// Plug and unplug notices of a virtual mouse, for the device notifiers: a
// watching connection (the Watch request), made again while it is away.
#pragma once

#include "vmouse/Client.h"

#include <string>
#include <vector>

namespace vmouse {

class WatchConnection {
public:
    explicit WatchConnection(std::string address) : m_address(std::move(address)) {}
    ~WatchConnection() { Close(); }
    WatchConnection(const WatchConnection&) = delete;
    WatchConnection& operator=(const WatchConnection&) = delete;

    // Connects and asks for notices, unless connected already. A virtual
    // mouse that does not answer holds the caller for at most `timeoutMs`.
    bool Connect(int timeoutMs) {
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

    bool Connected() const { return m_socket != kNoSocket; }
    Socket Get() const { return m_socket; }

    // Hands every notice that waits to `notice(arrival, name)`. When the
    // virtual mouse has ended, closes the connection and returns false.
    template <typename Notice>
    bool Take(Notice notice) {
        std::vector<uint8_t> packet;
        for (;;) {
            const int got = TryReceivePacket(m_socket, packet);
            if (got == 0) return true;
            if (got < 0) {
                Close();
                return false;
            }
            notice(packet[0] != 0, std::string(packet.begin() + 1, packet.end()));
        }
    }

    void Close() {
        CloseSocket(m_socket);
        m_socket = kNoSocket;
    }

private:
    std::string m_address;
    Socket m_socket = kNoSocket;
};

} // namespace vmouse
