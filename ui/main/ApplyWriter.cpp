/*
 * Runs one profile write on its own thread while the window thread waits without taking user
 * input. Start joins any earlier thread, clears both flags and launches Run. Run writes, shows any
 * failure boxes, closes the progress dialog, stores the result and failure text, sets m_done last
 * and posts an empty call to wake the waiting loop. Wait turns the event loop until m_done is set
 * and then joins.
 */
#include "ui/main/ApplyWriter.h"

#include "app/Log.h"
#include "app/TextTable.h"
#include "device/DeviceAccess.h"
#include "device/USBDriver.h"
#include "device/WriteProfile.h"
#include "session/ProfileSession.h"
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
    // The flags are cleared before the new thread exists, so Wait cannot see the previous run's
    // m_done.
    m_done = false;
    m_ok = false;
    m_thread = std::thread([this, profile, progress, driver, tellFailure] { Run(profile, progress, driver, tellFailure); });
}

void ApplyWriter::Run(ProfileFile* profile, HWND progress, CUSBDriver* driver, bool tellFailure) {
    LogPrint("Start Thread");
    // The dialog's handle is known from the start: it was made before the
    // thread, so there is no window to look for.
    LogPrint("Start Apply, hWnd=0x%lx, hDevice=0x%lx", HandleValue(progress), HandleValue(driver->m_hDevice));
    std::string desktopFailed;
    const Step written = ProfileSession::Write(*profile, progress, *driver, &desktopFailed);
    const bool ok = written.Ok();
    if (!desktopFailed.empty()) Dialogs().SystemBox(desktopFailed, "Warning");
    m_failure = written.text;
    if (!ok && tellFailure) Dialogs().SystemBox(written.text, "Error");
    PostMessage(progress, WM_CLOSE, 0, 0);
    SleepMs(20);
    PostMessage(progress, WM_CLOSE, 0, 0);
    LogPrint("Apply Over");
    // The failure text and m_ok are stored before m_done, so a Wait that sees m_done also reads
    // the final result.
    m_ok = ok;
    m_done = true;
    // Wakes the waiting window thread.
    if (QCoreApplication* app = QCoreApplication::instance()) QMetaObject::invokeMethod(app, [] {}, Qt::QueuedConnection);
}

bool ApplyWriter::Wait() {
    // With no thread to join, the last stored result is returned: false before any write.
    if (!m_thread.joinable()) return m_ok;
    // WaitForMoreEvents blocks until an event arrives; the empty queued call that Run posts at its
    // end wakes this loop if nothing else does.
    while (!m_done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    m_thread.join();
    return m_ok;
}

} // namespace vorla
