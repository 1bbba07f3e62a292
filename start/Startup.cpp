#include "start/Startup.h"

#include "buttons/FunctionCatalogue.h"

#include "app/Log.h"
#include "app/TextTable.h"
#include "platform/FileIo.h"
#include "base/Path.h"
#include "base/Utf.h"
#include "config/AppConfig.h"
#include "config/Configuration.h"
#include "config/OptKeys.h"
#include "config/SensorCfg.h"
#include "platform/Clock.h"
#include "platform/KnownFolders.h"
#include "platform/Message.h"
#include "platform/UserDialogs.h"

#include <cerrno>
#include <chrono>
#include <thread>

namespace vorla {

namespace {
std::string g_appFolder;
std::string g_dataFolder;
std::string g_failure;
std::vector<std::string> g_readProblems;

// A product file that exists but cannot be read is noted (a missing one is
// the start-up rules' own case).
void NoteUnreadable(const std::string& folder, const char* name) {
    std::vector<uint8_t> none;
    int error = 0;
    if (!ReadFileBytes(folder + name, none, 0, error) && error != ENOENT)
        g_readProblems.push_back(std::string(name) + " cannot be read: " + FileErrorText(error));
}

} // namespace

const std::string& AppFolder() { return g_appFolder; }
const std::string& DataFolder() { return g_dataFolder; }

const std::string& ProductFailure() { return g_failure; }
const std::vector<std::string>& ProductReadProblems() { return g_readProblems; }

bool LoadProduct(const std::string& appFolder) {
    g_appFolder = appFolder;
    if (!g_appFolder.empty() && g_appFolder.back() != '/') g_appFolder += '/';
    g_failure.clear();
    g_readProblems.clear();

    // A missing or broken text.xml is no error: every text stays empty.
    LoadTexts(g_appFolder + kTextFileName);
    NoteUnreadable(g_appFolder, kTextFileName);
    NoteUnreadable(g_appFolder, kConfigFileName);

    const bool loaded = LoadConfiguration(g_appFolder);
    for (const std::string& problem : g_readProblems) LogPrint("%s", problem.c_str());
    const bool appdirOk = Config().appdir.empty() || IsDataFolderName(Config().appdir);
    if (!loaded || !appdirOk) {
        g_failure = loaded ? "appdir \"" + Config().appdir + "\" is not one folder name" : SensorReadFailure();
        Dialogs().SystemBox(kDataInitFailed, "Error");
        return false;
    }
    AppConfig& c = Config();
    if (c.Title.empty()) c.Title = Utf8Left(Text("tc_title"), kStringKeyChars);
    LoadCatalogueFromConfig();
    return true;
}

std::string DataFolderPath() {
    if (!Config().appdir.empty() && !IsDataFolderName(Config().appdir)) return {};
    const std::string base = Config().MacPath == 1 ? g_appFolder : LocalAppDataFolder();
    if (base.empty()) return {}; // no home folder: never a folder below "/"
    return WithoutTrailingSlash(base) + "/" + Config().appdir + "/";
}

AppStartup::Result AppStartup::Run(const std::string& appFolder) {
    if (!LoadProduct(appFolder)) return Result::ConfigFailed;

    const LocalTime t = GetLocalTime();
    LogPrint("%s", std::string(50, '-').c_str());
    LogPrint("Launch %04d-%d-%d:%dH, AppTitle=%s", int(t.year), int(t.month), int(t.day), int(t.hour),
             Config().Title.c_str());

    // The skinned popup menus are part of the program itself; there is no
    // optional menu library to load.
    if (DataFolderPath().empty()) {
        LogPrint("%s", NoLocalAppDataMessage().c_str());
        return Result::NoDataFolder;
    }
    PrepareDataFolder();
    if (!ClaimSingleInstance()) return Result::AlreadyRunning;

    // Scaling on high-density screens and the interface font are the window
    // toolkit's part; they are set up with the main window.
    return Result::OpenWindow;
}

void AppStartup::PrepareDataFolder() {
    g_dataFolder = DataFolderPath();
    LogPrint("Mk AppData=%s", g_dataFolder.c_str());
    if (!PathExists(g_dataFolder)) {
        if (const int err = CreateFolder(WithoutTrailingSlash(g_dataFolder))) LogPrint("CreateDirectory err=%d", err);
    }
}

bool AppStartup::ClaimSingleInstance() {
    const std::string& mutexText = Text("tc_mutex");
    const std::string name = mutexText.empty() ? kDefaultMutexName : mutexText;
    switch (m_lock.Create(name)) {
    case SingleInstanceLock::Result::Created:
        return true;
    case SingleInstanceLock::Result::Failed:
        // Without a lock this start cannot tell whether another runs; it goes on
        // alone rather than refusing to start.
        LogPrint("Single instance lock unavailable");
        return true;
    case SingleInstanceLock::Result::AlreadyExists:
        break;
    }
    // Another instance holds the name. When both started at the same moment
    // its window may not be up yet: it is looked for again until it shows,
    // and if that instance ended instead, this one takes the name.
    const auto deadline = std::chrono::steady_clock::now() + m_windowWait;
    uint32_t hWnd = 0;
    for (;;) {
        hWnd = FindWindowAndPost(Config().Title, WM_TRAYNOTIFY, 0, WM_LBUTTONDBLCLK);
        if (hWnd != 0 || std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (m_lock.Create(name) == SingleInstanceLock::Result::Created) {
            LogPrint("The running instance ended before its window showed");
            return true;
        }
    }
    LogPrint("ALREADY_EXISTS, hWnd=%x", hWnd);
    return false;
}

void AppStartup::Exit() {
    m_lock.Close();
    LogPrint("Driver exit");
}

} // namespace vorla
