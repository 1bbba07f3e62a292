// vorla-vmouse: a virtual mouse that answers like the real one, on a Unix
// socket. `vorlactl vmouse` drives it.
#include "vmouse/Protocol.h"
#include "vmouse/Server.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    std::string path = vmouse::DefaultSocketPath(::getuid());
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--socket") && i + 1 < argc) {
            path = argv[++i];
        } else {
            std::fprintf(stderr, "usage: vorla-vmouse [--socket PATH]\n"
                                 "Default socket: $VORLA_VMOUSE, else $XDG_RUNTIME_DIR/vorla-vmouse.sock.\n");
            return 2;
        }
    }
    vmouse::Server server(path);
    std::string error;
    if (!server.Listen(error)) {
        std::fprintf(stderr, "vorla-vmouse: %s\n", error.c_str());
        return 1;
    }
    server.Run();
    return 0;
}
