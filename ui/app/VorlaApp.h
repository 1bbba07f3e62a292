// The application object: runs start-up, then the main window as a modal
// dialog, then the exit steps. The process lives as long as the main window.
#pragma once

#include "start/Startup.h"
#include "ui/dialogs/QtUserDialogs.h"

#include <QApplication>

namespace vorla {
class CVorlaDlg;
}

namespace vorla {

class CVorlaApp : public QApplication {
public:
    CVorlaApp(int& argc, char** argv);

    // Start-up, window, exit; returns the process exit status.
    //   --screenshot OUT.png  saves a picture of the window a moment after it
    //                         opened, then exits
    //   --tray                starts hidden in the notification area
    int Run();

private:
    int RunWindow(const QString& screenshot, bool tray, const QString& checkAccess);
    // Writes what a screen reader finds on each page; false when a control lacks a role or a name.
    static bool CheckAccess(CVorlaDlg& window, const QString& path);
    static void TakeScreenshot(CVorlaDlg& window, const QString& path);
    void ExitInstance();

    QtUserDialogs m_dialogs;
    AppStartup m_startup;
    bool m_mainWindowReached = false;
};

} // namespace vorla
