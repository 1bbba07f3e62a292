// The application object: runs start-up, then the main window, then the
// exit steps. The process lives as long as the main window.
#pragma once

#include "app/Startup.h"

#include <QApplication>

namespace vorla {

class CVorlaApp : public QApplication {
public:
    CVorlaApp(int& argc, char** argv);

    // Start-up, window, exit; returns the process exit status.
    int Run();

private:
    AppStartup m_startup;
    bool m_mainWindowReached = false;
};

} // namespace vorla
