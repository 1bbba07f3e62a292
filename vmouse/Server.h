// vorla-vmouse's socket: accepts connections, carries feature transfers to
// the mouse, pushes input reports to the event connections and plug notices
// to watchers, and runs control commands.
#pragma once

#include "vmouse/Mouse.h"

#include <string>
#include <vector>

namespace vmouse {

class Server {
public:
    explicit Server(std::string socketPath) : m_path(std::move(socketPath)) {}
    ~Server();

    // Binds the socket (refused when another virtual mouse answers there).
    bool Listen(std::string& error);
    // Serves until a "stop" command or a termination signal.
    void Run();

    // A control command line; returns (status, text). Public for the loop only.
    int Control(const std::string& line, std::string& text);

private:
    struct Client {
        int fd = -1;
        bool bound = false;
        int device = 0;
        Iface iface = Iface::Pointer;
        bool events = false;
        bool watch = false;
    };

    void Handle(Client& c, const std::vector<uint8_t>& packet);
    void Unplug();
    void Plug();
    void Notify(bool arrival, int devices, int first = 0);
    void SendEvents(const std::vector<InputReport>& reports);
    void DropBound(); // hangs up every connection bound to an interface

    std::string m_path;
    int m_listen = -1;
    bool m_stop = false;
    Mouse m_mouse;
    std::vector<Client> m_clients;
};

} // namespace vmouse
