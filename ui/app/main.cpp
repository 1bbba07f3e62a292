// vorla: the configuration program's window.
#include "app/CommandLine.h"
#include "platform/Process.h"
#include "ui/app/VorlaApp.h"

#include <cstdio>

#ifndef VORLA_VERSION
#error "VORLA_VERSION is set by the build (cmake/Install.cmake)"
#endif

int main(int argc, char** argv) {
    vorla::PrepareProcess();
    using vorla::VorlaCommandLine;
    // Answered before the window system starts, so they work without a display.
    const VorlaCommandLine commandLine = vorla::ParseVorlaCommandLine({argv + 1, argv + argc});
    // Help and Version print to stdout and end with status 0. A usage error prints the message and
    // then the usage to stderr and ends with status 2. Only Run goes on past the switch.
    switch (commandLine.action) {
    case VorlaCommandLine::Action::Help:
        std::fputs(vorla::VorlaUsage(), stdout);
        return 0;
    case VorlaCommandLine::Action::Version:
        std::printf("vorla %s\n", VORLA_VERSION);
        return 0;
    case VorlaCommandLine::Action::UsageError:
        std::fprintf(stderr, "vorla: %s\n%s", commandLine.error.c_str(), vorla::VorlaUsage());
        return 2;
    case VorlaCommandLine::Action::Run:
        break;
    }
    // This check runs before QApplication is built, so a missing display ends the process with
    // status 1 and a message instead of failing inside the window system.
    if (!vorla::ReachesDisplay(commandLine, vorla::ProcessEnvironment())) {
        std::fprintf(stderr, "%s\n", vorla::kNoDisplayMessage);
        return 1;
    }
    vorla::CVorlaApp app(argc, argv);
    return app.Run();
}
