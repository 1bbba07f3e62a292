// Start-up and exit of the program, everything but the window: the
// application folder, the interface texts, the configuration, the title,
// the diagnostic log, DataFolder and the single instance. The application
// object (ui/app) runs it, then opens the main window when it says so.
#pragma once

#include "platform/SingleInstance.h"

#include <chrono>
#include <string>
#include <vector>

namespace vorla {

constexpr const char* kTextFileName = "text.xml";
constexpr const char* kDataInitFailed = "     Data Init failed.     ";

// The folder of the program's files (cfg.ini, text.xml, skins/); ends in '/'.
const std::string& AppFolder();
// The per-user folder of the state files and the macro library; ends in '/'.
const std::string& DataFolder();

// Loads what a product folder defines: texts, configuration (which starts
// the log), then completes the title. On a configuration failure shows
// "     Data Init failed.     " (caption "Error") and returns false.
// Used by start-up and by `vorlactl config`.
bool LoadProduct(const std::string& appFolder);

// Why the last LoadProduct failed ("" after success): the sensor step's
// reason, or an appdir that is not one folder name.
const std::string& ProductFailure();

// The product files of the last LoadProduct that exist but cannot be read
// (a folder or a FIFO named cfg.ini, a file without read access), one line
// each: "cfg.ini cannot be read: Is a directory". Such a file counts as
// missing, with the boxes the missing file gives.
const std::vector<std::string>& ProductReadProblems();

// DataFolder as the configuration asks for it (without creating anything):
// the local application data folder, or the application folder when MacPath
// is 1, followed by the appdir name. Empty when appdir is not one folder
// name (LoadProduct refuses such a configuration), or when the user has no
// home folder to find the local application data in.
std::string DataFolderPath();

class AppStartup {
public:
    enum class Result {
        OpenWindow,     // everything is ready; the main window comes next
        ConfigFailed,   // the configuration could not be read (box shown)
        AlreadyRunning, // another instance runs; it was asked to show itself
        NoDataFolder,   // no folder to keep the profiles in (NoLocalAppDataMessage)
    };

    // Start-up up to the point where the main window opens. `appFolder` is
    // the folder of the executable, ending in '/'.
    Result Run(const std::string& appFolder);

    // The exit steps, after the window closed or start-up ended early.
    void Exit();

    // How long a second start waits for the running instance's window to
    // appear (two starts at the same moment: the first may still be setting
    // up) before it gives up on showing it.
    void SetWindowWait(std::chrono::milliseconds wait) { m_windowWait = wait; }

private:
    void PrepareDataFolder();
    bool ClaimSingleInstance();

    SingleInstanceLock m_lock;
    std::chrono::milliseconds m_windowWait{5000};
};

} // namespace vorla
