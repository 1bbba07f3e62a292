// vorlactl: what the window does, for scripts and terminals, on the same core.
#include "cli/Command.h"
#include "platform/Process.h"
#include "platform/ProgramArguments.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

using namespace vorla::cli;

static void Usage(std::FILE* out) {
    std::fprintf(out, "usage: vorlactl COMMAND [ARGS...] [--json]\n\ncommands:\n");
    for (const Command& c : Commands()) std::fprintf(out, "  %-10s %s\n", c.name, c.summary);
    std::fprintf(out, "\n`vorlactl COMMAND --help` describes one command.\n");
}

// What a command printed must have arrived: a full disk or a closed pipe
// behind standard output fails the command (status 1), even when the command
// itself did its work, so that a script never takes lost output for an answer.
static int CheckedOutput(const char* command, int status) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && !std::ferror(stdout)) return status;
    std::fprintf(stderr, "vorlactl%s%s: the output could not be written: %s\n", command ? " " : "",
                 command ? command : "", error ? std::strerror(error) : "write error");
    return status != 0 ? status : 1;
}

int main(int argc, char** argv) {
    vorla::PrepareProcess();
    const std::vector<std::string> all = vorla::ProgramArguments(argc, argv);
    if (all.size() < 2 || all[1] == "--help" || all[1] == "-h" || all[1] == "help") {
        Usage(all.size() < 2 ? stderr : stdout);
        return CheckedOutput(nullptr, all.size() < 2 ? 2 : 0);
    }
    std::vector<std::string> args(all.begin() + 2, all.end());
    for (const Command& c : Commands()) {
        if (all[1] != c.name) continue;
        // Every input has its own message; this only keeps a fault of the
        // program from ending it with an abort.
        try {
            const int status = c.run(args);
            return CheckedOutput(c.name, status);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vorlactl %s: failed: %s\n", c.name, e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "vorlactl: unknown command '%s'\n\n", all[1].c_str());
    Usage(stderr);
    return 2;
}
