// vorlactl: what the window does, for scripts and terminals, on the same core.
#include "cli/Command.h"
#include "platform/Process.h"
#include "platform/ProgramArguments.h"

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
    const std::vector<std::string> all = vorla::ProgramArguments(argc, argv);
    if (all.size() < 2 || all[1] == "--help" || all[1] == "-h" || all[1] == "help") {
        Usage(all.size() < 2 ? stderr : stdout);
        return all.size() < 2 ? 2 : 0;
    }
    std::vector<std::string> args(all.begin() + 2, all.end());
    for (const Command& c : Commands()) {
        if (all[1] != c.name) continue;
        // Every input has its own message; this only keeps a fault of the
        // program from ending it with an abort.
        try {
            return c.run(args);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vorlactl %s: failed: %s\n", c.name, e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "vorlactl: unknown command '%s'\n\n", all[1].c_str());
    Usage(stderr);
    return 2;
}
