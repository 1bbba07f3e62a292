// vorlactl: what the window does, for scripts and terminals, on the same core.
#include "cli/Command.h"
#include "platform/Process.h"

#include <cstdio>
#include <cstring>
#include <exception>

using namespace vorla::cli;

static void Usage(std::FILE* out) {
    std::fprintf(out, "usage: vorlactl COMMAND [ARGS...] [--json]\n\ncommands:\n");
    for (const Command& c : Commands()) std::fprintf(out, "  %-10s %s\n", c.name, c.summary);
    std::fprintf(out, "\n`vorlactl COMMAND --help` describes one command.\n");
}

int main(int argc, char** argv) {
    vorla::PrepareProcess();
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h") ||
        !std::strcmp(argv[1], "help")) {
        Usage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    for (const Command& c : Commands()) {
        if (std::strcmp(c.name, argv[1]) != 0) continue;
        // Every input has its own message; this only keeps a fault of the
        // program from ending it with an abort.
        try {
            return c.run(args);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vorlactl %s: failed: %s\n", c.name, e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "vorlactl: unknown command '%s'\n\n", argv[1]);
    Usage(stderr);
    return 2;
}
