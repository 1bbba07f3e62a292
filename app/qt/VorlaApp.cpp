#include "app/qt/VorlaApp.h"

#include "app/Log.h"
#include "config/AppConfig.h"
#include "platform/KnownFolders.h"
#include "platform/UserDialogs.h"
#include "profile/StateFiles.h"
#include "resources/SkinFolder.h"
#include "ui/InterfaceFont.h"
#include "ui/SkinGallery.h"
#include "ui/UiTheme.h"
#include "ui/main/VorlaDlg.h"

#include <QSessionManager>

#include <cstdio>

namespace vorla {

namespace {

constexpr const char* kGalleryFlag = "--skin-gallery";

// The interface as start-up leaves it for the windows: skins of the
// application folder, the theme of the configuration.
void PrepareInterface() {
    SetSkinAppFolder(AppFolder());
    SetTheme(ThemeFromConfig(Config()));
}

} // namespace

CVorlaApp::CVorlaApp(int& argc, char** argv) : QApplication(argc, argv) {
    setQuitOnLastWindowClosed(false); // the window may live hidden in the tray
}

int CVorlaApp::Run() {
    SetDialogs(&m_dialogs);
    const QStringList args = arguments();
    const int gallery = int(args.indexOf(kGalleryFlag));
    const int status = gallery > 0 ? RunGallery(gallery + 1 < args.size() ? args[gallery + 1] : QString())
                                   : RunWindow();
    SetDialogs(nullptr);
    return status;
}

int CVorlaApp::RunGallery(const QString& out) {
    if (out.isEmpty()) {
        std::fprintf(stderr, "usage: vorla %s OUT.png\n", kGalleryFlag);
        return 2;
    }
    // The skin as this product folder defines it; no window, no single instance.
    if (!LoadProduct(ExecutableFolder())) return 1;
    PrepareInterface();
    CreateInterfaceFont(QString::fromStdString(Config().FontName));
    QString error;
    const bool ok = SaveSkinGallery(out, &error);
    RemoveInterfaceFont();
    if (!ok) {
        std::fprintf(stderr, "vorla: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("vorla: skin gallery written to %s\n", qPrintable(out));
    return 0;
}

int CVorlaApp::RunWindow() {
    int status = 0;
    switch (m_startup.Run(ExecutableFolder())) {
    case AppStartup::Result::ConfigFailed:
        status = 1;
        break;
    case AppStartup::Result::AlreadyRunning:
        std::fprintf(stderr, "vorla: already running; its window was asked to come to the front\n");
        break;
    case AppStartup::Result::OpenWindow: {
        PrepareInterface();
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
    return status;
}

void CVorlaApp::ExitInstance() {
    m_startup.Exit();
    if (m_mainWindowReached && !Config().FontName.empty()) RemoveInterfaceFont();
}

} // namespace vorla
