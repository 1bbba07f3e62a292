#include "app/qt/VorlaApp.h"

#include "app/Log.h"
#include "platform/KnownFolders.h"
#include "platform/RecordingDialogs.h"
#include "platform/UserDialogs.h"

#include <cstdio>

namespace vorla {

namespace {

// Until the window's own message boxes are part of the program, the boxes
// start-up shows are collected and written to the terminal, so none is lost.
void ReportBoxes(const RecordingDialogs& dialogs) {
    for (const RecordedBox& box : dialogs.Boxes())
        std::fprintf(stderr, "vorla: [%s] %s\n", box.caption.c_str(), box.text.c_str());
}

} // namespace

CVorlaApp::CVorlaApp(int& argc, char** argv) : QApplication(argc, argv) {}

int CVorlaApp::Run() {
    RecordingDialogs dialogs;
    SetDialogs(&dialogs);

    const AppStartup::Result result = m_startup.Run(ExecutableFolder());
    ReportBoxes(dialogs);
    int status = 0;
    switch (result) {
    case AppStartup::Result::ConfigFailed:
        status = 1;
        break;
    case AppStartup::Result::AlreadyRunning:
        std::fprintf(stderr, "vorla: another instance is running; it was asked to show its window\n");
        break;
    case AppStartup::Result::OpenWindow:
        m_mainWindowReached = true;
        LogPrint("Main window not built yet");
        std::fprintf(stderr,
                     "vorla: start-up complete (configuration, texts, data folder %s, single instance);\n"
                     "vorla: the main window is not part of this build yet, so the program ends here\n",
                     DataFolder().c_str());
        break;
    }
    m_startup.Exit();
    SetDialogs(nullptr);
    return status;
}

} // namespace vorla
