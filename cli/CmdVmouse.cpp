// vorlactl vmouse: starts, stops and drives the virtual mouse.
#include "cli/Command.h"
#include "cli/Options.h"
#include "platform/KnownFolders.h"
#include "vmouse/Client.h"
#ifndef _WIN32
#include "vmouse/Launcher.h"

#include <sys/stat.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace vorla::cli {

namespace {

// Printed for --help on stdout, and on stderr when no words are given.
const char* kUsage =
    "usage: vorlactl vmouse start | stop | plug | unplug | press BUTTON | show [--json]\n"
    "       vorlactl vmouse set sensor-code N | identity B0:..:B5 | product-string TEXT | fw N | vid N | pid N | byte1 mode|rate\n"
    "       vorlactl vmouse faults refuse N | delay MS | drop matrix|general|mode|event | garble on|off\n"
    "                              | twins on|off | unplug-after N | silent-after N | clear\n"
    "The socket is $VORLA_VMOUSE, else $XDG_RUNTIME_DIR/vorla-vmouse.sock;\n"
    "VORLA_VMOUSE=tcp:127.0.0.1:PORT reaches a virtual mouse started with `vorla-vmouse --tcp 127.0.0.1:0`.\n";

#ifdef _WIN32
// The virtual mouse is a Linux program so far: Windows reaches one over TCP.
int Start(const std::string& socket) {
    // An empty address means none is named, and nothing can be probed. Windows can only report a
    // mouse that already answers; it never starts one.
    if (!socket.empty() && vmouse::Answers(socket)) {
        std::printf("the virtual mouse already runs on %s\n", socket.c_str());
        return 0;
    }
    std::fprintf(stderr, "vorlactl: the virtual mouse runs on Linux only for now: start `vorla-vmouse --tcp "
                         "127.0.0.1:0` there and set VORLA_VMOUSE to the address it prints\n");
    return 1;
}
#else
// Probes the socket first and starts a new virtual mouse only when nothing answers and the path is
// free or holds a socket.
int Start(const std::string& socket) {
    if (vmouse::Answers(socket)) {
        std::printf("the virtual mouse already runs on %s\n", socket.c_str());
        return 0;
    }
    // errno is read as the failed probe left it. A timeout ends here and does not start a second
    // mouse on the same socket.
    if (errno == ETIMEDOUT) {
        std::fprintf(stderr, "vorlactl: the virtual mouse on %s %s\n", socket.c_str(),
                     vmouse::FailureText(ETIMEDOUT).c_str());
        return 1;
    }
    // Only a socket is ever replaced; anything else at that path is the user's.
    struct stat st {};
    // lstat does not follow links, so a symlink is refused like any other non-socket. A missing
    // path fails lstat and goes on to the launch.
    if (::lstat(socket.c_str(), &st) == 0 && !S_ISSOCK(st.st_mode)) {
        std::fprintf(stderr, "vorlactl: %s exists and is not a socket; it is left as it is (set VORLA_VMOUSE)\n",
                     socket.c_str());
        return 1;
    }
    std::string error;
    // The program is looked for next to vorlactl itself.
    const pid_t pid = vmouse::Launch(ExecutableFolder() + "vorla-vmouse", socket, true, error);
    if (pid < 0) {
        std::fprintf(stderr, "vorlactl: %s\n", error.c_str());
        return 1;
    }
    std::printf("virtual mouse started on %s (pid %d)\n", socket.c_str(), int(pid));
    return 0;
}
#endif

int Run(const std::vector<std::string>& args) {
    Options options;
    // The product folders every vorlactl command may carry are not the
    // virtual mouse's business; they are taken and left aside.
    if (!options.Parse(args, {kHelpOptions, kProductOptions, {{"--json"}}}))
        return UsageError("vmouse", options.Error(), kUsage);
    const std::vector<std::string>& words = options.Positional();
    // No words is a usage error (status 2 on stderr). --help prints the same text on stdout with
    // status 0.
    if (words.empty() || options.Help()) {
        std::fputs(kUsage, options.Help() ? stdout : stderr);
        return options.Help() ? 0 : 2;
    }
    const std::string socket = vmouse::DefaultAddress();
    // Start runs before the empty-address check because each version of Start handles that case
    // itself.
    if (words[0] == "start") return Start(socket);
    if (socket.empty()) {
        std::fprintf(stderr, "vorlactl: no virtual mouse is named: set VORLA_VMOUSE=tcp:127.0.0.1:PORT\n");
        return 1;
    }
    // A tcp: address must parse as loopback. Other addresses go on as socket paths.
    if (vmouse::TcpAddress tcp; vmouse::IsTcpAddress(socket) && !vmouse::ParseTcpAddress(socket, tcp)) {
        std::fprintf(stderr, "vorlactl: VORLA_VMOUSE=%s is not a loopback TCP address (tcp:127.0.0.1:PORT)\n",
                     socket.c_str());
        return 1;
    }

    std::string line;
    // The words are joined back with single spaces into one control line, so "faults delay 200" is
    // sent as it was typed.
    for (const std::string& a : words) line += (line.empty() ? "" : " ") + a;
    // --json is taken off by the option parser, so it is added back as the line's last word.
    if (options.Has("--json")) line += " --json";
    int status = 0;
    std::string text;
    if (!vmouse::Control(socket, line, status, text)) {
        // When nothing answers, stop has nothing to do and counts as done.
        if (words[0] == "stop") {
            std::printf("the virtual mouse is not running\n");
            return 0;
        }
        // errno is saved at once, before printing can change it.
        const int err = errno;
        if (err == ETIMEDOUT)
            std::fprintf(stderr, "vorlactl: the virtual mouse on %s %s\n", socket.c_str(),
                         vmouse::FailureText(err).c_str());
        else
            std::fprintf(stderr, "vorlactl: no virtual mouse on %s (%s); start it with `vorlactl vmouse start`\n",
                         socket.c_str(), vmouse::FailureText(err).c_str());
        return 1;
    }
    // The virtual mouse's own status picks both the stream and the exit status: 0 means stdout and
    // exit 0, anything else means stderr and exit 1.
    std::fputs(text.c_str(), status == 0 ? stdout : stderr);
    return status == 0 ? 0 : 1;
}

CommandRegistrar g_register("vmouse", "start, drive and inspect the virtual mouse", Run);

} // namespace

} // namespace vorla::cli
