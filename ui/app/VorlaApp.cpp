#include "ui/app/VorlaApp.h"

#include "ui/main/AccessReport.h"

#include "app/CommandLine.h"
#include "app/Log.h"
#include "config/AppConfig.h"
#include "platform/KnownFolders.h"
#include "platform/UserDialogs.h"
#include "profile/StateFiles.h"
#include "resources/SkinFolder.h"
#include "ui/skin/InterfaceFont.h"
#include "ui/skin/SkinCache.h"
#include "ui/skin/UiTheme.h"
#include "ui/main/VorlaDlg.h"

#include <QDialog>
#include <QPixmap>
#include <QScreen>
#include <QSessionManager>
#include <QFile>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace vorla {

namespace {

constexpr int kScreenshotDelayMs = 2500;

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
    // What is left of the command line once the window system took its own.
    std::vector<std::string> args;
    for (const QString& a : arguments().mid(1)) args.push_back(a.toStdString());
    const VorlaCommandLine commandLine = ParseVorlaCommandLine(args);
    const int status = RunWindow(QString::fromStdString(commandLine.screenshot), commandLine.tray,
                                 QString::fromStdString(commandLine.checkAccess));
    SetDialogs(nullptr);
    return status;
}

// A picture of the running window (of the whole screen while it is hidden),
// then the program ends as if the user had chosen Exit. For machines
// without a display, where the program runs on a virtual one.
void CVorlaApp::TakeScreenshot(CVorlaDlg& window, const QString& path) {
    QScreen* screen = window.isVisible() ? window.screen() : QGuiApplication::primaryScreen();
    QPixmap shot;
    if (screen) {
        const QRect area = window.isVisible() ? window.frameGeometry() : screen->geometry();
        shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    }
    if (!shot.isNull() && shot.save(path)) std::printf("vorla: screenshot written to %s\n", qPrintable(path));
    else std::fprintf(stderr, "vorla: the screenshot could not be written to %s\n", qPrintable(path));
    std::fflush(stdout);
    // Boxes still open (a refusal at start) end first.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d != &window && d->isVisible()) d->reject();
    window.Exit();
}

bool CVorlaApp::CheckAccess(CVorlaDlg& window, const QString& path) {
    const AccessReport report = ReportAccess(window);
    QFile file(path);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    if (written) {
        QTextStream out(&file);
        for (const QString& line : report.lines) out << line << "\n";
        for (const QString& line : report.problems) out << "PROBLEM\t" << line << "\n";
        out.flush();
        written = out.status() == QTextStream::Ok;
    }
    if (!written) std::fprintf(stderr, "vorla: the report could not be written to %s\n", qPrintable(path));
    else std::printf("vorla: %lld controls, %lld without a role or a name; report written to %s\n",
                     qlonglong(report.lines.size()), qlonglong(report.problems.size()), qPrintable(path));
    std::fflush(stdout);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d != &window && d->isVisible()) d->reject();
    window.Exit();
    return written && report.problems.isEmpty();
}

int CVorlaApp::RunWindow(const QString& screenshot, bool tray, const QString& checkAccess) {
    int status = 0;
    switch (m_startup.Run(ExecutableFolder())) {
    case AppStartup::Result::ConfigFailed:
        status = 1;
        break;
    case AppStartup::Result::NoDataFolder:
        std::fprintf(stderr, "vorla: %s\n", NoLocalAppDataMessage().c_str());
        Dialogs().SystemBox("Vorla: " + NoLocalAppDataMessage(), "Error");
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
        // Skin pictures decoded once are mapped from the user's cache later.
        SkinCache skinCache(SkinCache::DefaultFolder());
        VorlaDlgOptions options;
        options.startInTray = tray;
        CVorlaDlg window(options);
        if (!screenshot.isEmpty())
            QTimer::singleShot(kScreenshotDelayMs, &window, [&window, screenshot] { TakeScreenshot(window, screenshot); });
        bool accessOk = true;
        if (!checkAccess.isEmpty())
            QTimer::singleShot(kScreenshotDelayMs, &window,
                               [&window, &accessOk, checkAccess] { accessOk = CheckAccess(window, checkAccess); });
        window.exec();
        if (!accessOk) status = 1;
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
