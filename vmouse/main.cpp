// vorla-vmouse: a virtual mouse that answers like the real one, on a Unix
// socket or on loopback TCP. `vorlactl vmouse` drives it.
#include "vmouse/Protocol.h"
#include "vmouse/Server.h"
#include "vmouse/Socket.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::string path = vmouse::DefaultAddress();
    for (int i = 1; i < argc; ++i) {
        // An option missing its value, or any unknown argument, falls to the usage text and exit
        // status 2; a later option overrides an earlier one.
        if (!std::strcmp(argv[i], "--socket") && i + 1 < argc) {
            path = argv[++i];
        } else if (!std::strcmp(argv[i], "--tcp") && i + 1 < argc) {
            path = std::string("tcp:") + argv[++i];
        } else {
            std::fprintf(stderr, "usage: vorla-vmouse [--socket PATH | --tcp 127.0.0.1:PORT]\n"
                                 "Default socket: $VORLA_VMOUSE, else $XDG_RUNTIME_DIR/vorla-vmouse.sock.\n"
                                 "--tcp listens on a loopback address (port 0: a free one) and prints\n"
                                 "the address clients use: VORLA_VMOUSE=tcp:127.0.0.1:PORT.\n");
            return 2;
        }
    }
    vmouse::Server server(path);
    std::string error;
    if (!server.Listen(error)) {
        std::fprintf(stderr, "vorla-vmouse: %s\n", error.c_str());
        return 1;
    }
    // Printed after Listen so a requested port 0 shows the port actually bound; the flush lets a
    // piped reader see it before Run blocks.
    if (vmouse::IsTcpAddress(server.Address())) {
        std::printf("%s\n", server.Address().c_str());
        std::fflush(stdout);
    }
    server.Run();
    return 0;
}
