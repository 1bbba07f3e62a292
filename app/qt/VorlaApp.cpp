#include "app/qt/VorlaApp.h"

#include "app/Log.h"
#include "config/AppConfig.h"
#include "platform/KnownFolders.h"
#include "platform/UserDialogs.h"
#include "profile/StateFiles.h"
#include "resources/SkinFolder.h"
#include "ui/InterfaceFont.h"
#include "ui/main/ConfigTheme.h"
#include "ui/main/VorlaDlg.h"

#include <QSessionManager>

#include <cstdio>

namespace vorla {

CVorlaApp::CVorlaApp(int& argc, char** argv) : QApplication(argc, argv) {
    setQuitOnLastWindowClosed(false); // the window may live hidden in the tray
}

int CVorlaApp::Run() {
    SetDialogs(&m_dialogs);
    int status = 0;
    switch (m_startup.Run(ExecutableFolder())) {
    case AppStartup::Result::ConfigFailed:
        status = 1;
        break;
    case AppStartup::Result::AlreadyRunning:
        std::fprintf(stderr, "vorla: already running; its window was asked to come to the front\n");
        break;
    case AppStartup::Result::OpenWindow: {
        SetSkinAppFolder(AppFolder());
        ApplyConfigTheme();
        CreateInterfaceFont(QString::fromStdString(Config().FontName));
        // When the session ends, the macros are kept in mac.dct.
        connect(this, &QGuiApplication::commitDataRequest, this,
                [](QSessionManager&) { SaveMacroSnapshot(DataFolder()); });
        m_mainWindowReached = true;
        CVorlaDlg window;
        window.exec();
        break;
    }
    }
    ExitInstance();
    SetDialogs(nullptr);
    return status;
}

void CVorlaApp::ExitInstance() {
    m_startup.Exit();
    if (m_mainWindowReached && !Config().FontName.empty()) RemoveInterfaceFont();
}

} // namespace vorla
