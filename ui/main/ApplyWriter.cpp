#include "ui/main/ApplyWriter.h"

#include "app/Log.h"
#include "app/TextTable.h"
#include "device/DeviceAccess.h"
#include "device/USBDriver.h"
#include "device/WriteProfile.h"
#include "platform/Clock.h"
#include "platform/UserDialogs.h"
#include "resources/SystemMouseSettings.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace vorla {

namespace {
unsigned long HandleValue(const void* h) { return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(h)); }
} // namespace

ApplyWriter::~ApplyWriter() {
    if (m_thread.joinable()) m_thread.join();
}

void ApplyWriter::Start(ProfileFile* profile, HWND progress, CUSBDriver* driver, bool tellFailure) {
    if (m_thread.joinable()) m_thread.join(); // never two writes
    m_done = false;
    m_ok = false;
    m_thread = std::thread([this, profile, progress, driver, tellFailure] { Run(profile, progress, driver, tellFailure); });
}

static std::string DesktopFailedMessage(const std::vector<SystemMouseParam>& failed, const int32_t (&values)[5]) {
    std::string names;
    for (SystemMouseParam p : failed) {
        const SystemMouseValue v{p == SystemMouseParam::WheelScrollLines ? values[kWheelLines] : 0, 0, 0};
        const std::string& name = Text(SystemMouseParamTextKey(p, v));
        if (name.empty()) continue;
        names += (names.empty() ? "" : "\n") + name;
    }
    const std::string& text = Text("tc_desktop_failed");
    return FillPlaceholders(text.empty() ? "Your desktop did not take these mouse settings:\n%1" : text, {names});
}

void ApplyWriter::Run(ProfileFile* profile, HWND progress, CUSBDriver* driver, bool tellFailure) {
    LogPrint("Start Thread");
    // The dialog's handle is known from the start: it was made before the
    // thread, so there is no window to look for.
    LogPrint("Start Apply, hWnd=0x%lx, hDevice=0x%lx", HandleValue(progress), HandleValue(driver->m_hDevice));
    std::vector<SystemMouseParam> desktopFailed;
    const bool ok = WriteProfile(profile, progress, driver, WM_APPLY_PROGRESS, &desktopFailed);
    if (!desktopFailed.empty()) {
        LogPrint("Apply: the desktop did not take %d mouse setting(s)", int(desktopFailed.size()));
        Dialogs().SystemBox(DesktopFailedMessage(desktopFailed, profile->SystemMouse), "Warning");
    }
    if (!ok && tellFailure) {
        const std::string& text = Text("tc_error");
        const std::string detail = WriteFailureDetail(*driver);
        Dialogs().SystemBox((text.empty() ? kDefaultWriteError : text) + (detail.empty() ? "" : "\n(" + detail + ")"),
                            "Error");
    }
    PostMessage(progress, WM_CLOSE, 0, 0);
    SleepMs(20);
    PostMessage(progress, WM_CLOSE, 0, 0);
    LogPrint("Apply Over");
    m_ok = ok;
    m_done = true;
    // Wakes the waiting window thread.
    if (QCoreApplication* app = QCoreApplication::instance()) QMetaObject::invokeMethod(app, [] {}, Qt::QueuedConnection);
}

bool ApplyWriter::Wait() {
    if (!m_thread.joinable()) return m_ok;
    while (!m_done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    m_thread.join();
    return m_ok;
}

} // namespace vorla
