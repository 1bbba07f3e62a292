// vorla-vmouse's socket (a Unix socket, or loopback TCP): accepts connections, carries feature transfers to
// the mouse, pushes input reports to the event connections and plug notices
// to watchers, and runs control commands.
//
// It never waits for one client: every connection is non-blocking, and what
// a client does not read yet waits in that client's own queue. A client
// whose queue grows past kMaxQueued packets (it sends without reading its
// replies, or listens for events without reading them) is hung up; the
// others go on. A slowed transfer (the delay fault) holds back only that
// connection's reply.
#pragma once

#include "vmouse/Mouse.h"

#include <chrono>
#include <deque>
#include <string>
#include <vector>

namespace vmouse {

class Server {
public:
    // `address`: a socket path, or "tcp:127.0.0.1:PORT" (port 0: any free one).
    explicit Server(std::string address) : m_path(std::move(address)) {}
    ~Server();

    // Binds the socket (refused when another virtual mouse answers there).
    bool Listen(std::string& error);
    // Where clients reach it: the socket path, or "tcp:127.0.0.1:PORT" with
    // the port the system gave.
    const std::string& Address() const { return m_path; }
    // Serves until a "stop" command or a termination signal.
    void Run();

    // A control command line; returns (status, text). Public for the loop only.
    int Control(const std::string& line, std::string& text);

    // Packets kept for a client that does not read, before it is hung up.
    static constexpr size_t kMaxQueued = 256;

private:
    using Clock = std::chrono::steady_clock;
    struct Client {
        int fd = -1;
        bool stream = false;                      // TCP: packets carry their length
        std::vector<uint8_t> in;                  // TCP: bytes of packets not yet complete
        size_t sentOfFront = 0;                   // TCP: bytes of out.front() already sent
        bool bound = false;
        int device = 0;
        Iface iface = Iface::Pointer;
        bool events = false;
        bool watch = false;
        bool dead = false;                        // hung up at the end of this round
        std::deque<std::vector<uint8_t>> out;     // packets the client has not taken yet
        bool holding = false;                     // a slowed transfer's reply waits
        Clock::time_point holdUntil;
        std::vector<uint8_t> held;
        bool unplugAfterHeld = false;
    };

    void Handle(Client& c, const std::vector<uint8_t>& packet);
    void Queue(Client& c, const std::vector<uint8_t>& packet);
    void Flush(Client& c);
    void Receive(Client& c);
    void HandleBuffered(Client& c); // TCP: the complete packets received
    bool ListenTcp(std::string& error);
    void ReleaseHeld();
    void Bury(); // closes and removes the clients marked dead
    void Unplug();
    void Plug();
    void Notify(bool arrival, int devices, int first = 0);
    void SendEvents(const std::vector<InputReport>& reports);
    void DropBound(); // hangs up every connection bound to an interface

    std::string m_path;
    bool m_tcp = false;
    int m_listen = -1;
    bool m_stop = false;
    Mouse m_mouse;
    std::vector<Client> m_clients;
};

} // namespace vmouse
