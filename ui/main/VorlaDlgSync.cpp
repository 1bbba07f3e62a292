// The main window and the other programs of its data folder. A watcher on
// pro.dct and curid.dct takes in what vorlactl (or a second program) saved
// while the window runs, and every save of the window merges with it under
// the data folder's lock: a profile only the other program changed takes
// its version, one only the window changed keeps the window's, and for one
// both changed the user chooses. Nothing is lost without the user knowing.
#include "ui/main/VorlaDlg.h"

#include "app/DataFolderLock.h"
#include "app/Log.h"
#include "start/Startup.h"
#include "app/TextTable.h"
#include "base/Path.h"
#include "config/AppConfig.h"
#include "device/DeviceAccess.h"
#include "platform/UserDialogs.h"
#include "profile/ProfileCodec.h"
#include "profile/StateFiles.h"
#include "ui/main/ProgressDlg.h"
#include "ui/skin/QtText.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

namespace vorla {

namespace {

constexpr int kSyncDelayMs = 150; // a save renames over the file: wait for the dust to settle

} // namespace

void CVorlaDlg::WatchStateFiles() {
    if (!m_stateWatcher) {
        m_stateWatcher = new QFileSystemWatcher(this);
        // The folder tells of files replaced by a rename, the files of writes in place.
        connect(m_stateWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_syncTimer.start(); });
        connect(m_stateWatcher, &QFileSystemWatcher::fileChanged, this, [this] { m_syncTimer.start(); });
        m_syncTimer.setSingleShot(true);
        m_syncTimer.setInterval(kSyncDelayMs);
        connect(&m_syncTimer, &QTimer::timeout, this, &CVorlaDlg::OnStateFilesChanged);
    }
    const QString folder = Q(WithoutTrailingSlash(DataFolder()));
    QStringList paths{folder};
    for (const char* file : {"pro.dct", "curid.dct"})
        if (QFileInfo::exists(folder + "/" + file)) paths << folder + "/" + file;
    for (const QString& path : paths)
        if (!m_stateWatcher->files().contains(path) && !m_stateWatcher->directories().contains(path))
            m_stateWatcher->addPath(path);
}

void CVorlaDlg::OnStateFilesChanged() {
    WatchStateFiles(); // a file replaced by a rename is a new file to watch
    // Not while a write runs or another box asks the user something: the
    // window looks again a moment later.
    QWidget* modal = QApplication::activeModalWidget();
    if (m_writing || (modal && modal != this)) {
        m_syncTimer.start();
        return;
    }
    // Profiles the window keeps over a replacement are saved at once.
    if (SyncWithDisk(true)) SaveState();
}

bool CVorlaDlg::SyncWithDisk(bool ask) {
    SyncAnswers answers;
    answers.askUser = ask;
    SyncResult result;
    for (;;) {
        const Step step = m_session->Sync(answers, &result);
        if (step.kind != StepKind::Question) break;
        answers.Answer(step, Dialogs().Question(Hwnd(), step.text));
    }
    if (result.currentChanged) RefreshPages();
    if (result.listChanged) RefreshProfileButtons();
    return result.saveOwn;
}

void CVorlaDlg::Tell(const Step& step) {
    if (step.kind != StepKind::Refused || step.text.empty()) return;
    if (isVisible()) Dialogs().Message(Hwnd(), step.text);
    else Dialogs().SystemBox(step.text, Config().Title);
}

std::unique_ptr<DataFolderLock> CVorlaDlg::LockForSession(const std::string& folder, int waitMs) {
    // Nothing touches the profiles or the device link while the lock is
    // waited for: messages wait (Dispatch), the watcher looks again later.
    const bool wasWriting = m_writing;
    m_writing = true;
    std::unique_ptr<DataFolderLock> lock = LockDataFolder(folder, waitMs);
    m_writing = wasWriting;
    // What waited for the lock runs once the step that took it has returned.
    if (!wasWriting && !m_deferred.empty())
        QMetaObject::invokeMethod(this, [this] { if (!m_writing) ReplayDeferred(); }, Qt::QueuedConnection);
    return lock;
}

std::unique_ptr<DataFolderLock> CVorlaDlg::LockDataFolder(const std::string& folder, int waitMs) {
    // Shared with the worker, which may outlive nothing here: it is joined
    // before this returns.
    struct Wait {
        std::atomic<bool> done{false};
        std::unique_ptr<DataFolderLock> lock;
        QPointer<QEventLoop> loop;
        QPointer<CProgressDlg> box;
    };
    auto wait = std::make_shared<Wait>();
    QEventLoop loop;
    wait->loop = &loop;
    // The lock belongs to the open file, not to the thread that took it:
    // this thread holds it from here on.
    std::thread worker([wait, folder, waitMs] {
        wait->lock = std::make_unique<DataFolderLock>(folder, waitMs);
        wait->done = true;
        QMetaObject::invokeMethod(qApp, [wait] {
            if (wait->loop) wait->loop->quit();
            if (wait->box && wait->box->isVisible()) wait->box->done(QDialog::Accepted);
        }, Qt::QueuedConnection);
    });
    // A lock taken at once shows nothing; until then no input reaches the
    // window, which still repaints.
    QTimer::singleShot(kLockBoxDelayMs, &loop, &QEventLoop::quit);
    if (!wait->done) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!wait->done) {
        LogPrint("Another program holds the data folder's lock: waiting up to %d ms", waitMs);
        CProgressDlg box(this);
        if (box.Ready()) {
            const std::string& text = Text("tc_lock_wait");
            box.SetText(Q(text.empty() ? std::string("Waiting for another Vorla program...") : text));
            box.SetWriting(true); // it ends when the wait ends
            // The bar shows how much of the longest wait has passed.
            QElapsedTimer elapsed;
            elapsed.start();
            QTimer tick;
            tick.setInterval(100);
            connect(&tick, &QTimer::timeout, &box, [&box, &elapsed, waitMs] {
                box.Send(WM_APPLY_PROGRESS, WPARAM(qMin<qint64>(100, elapsed.elapsed() * 100 / qMax(1, waitMs))), 0);
            });
            tick.start();
            wait->box = &box;
            if (!wait->done) box.exec();
            box.SetWriting(false);
        }
    }
    // Without the box's pictures the wait goes on in a plain event loop.
    while (!wait->done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return std::move(wait->lock);
}

bool CVorlaDlg::SaveState(bool profiles, bool ask) {
    // The window's copy, kept over profiles that replaced it, is saved
    // whatever this save was for.
    if (SyncWithDisk(ask)) profiles = true;
    const Step saved = m_session->Save(profiles);
    // A save can take in what another program saved meanwhile.
    RefreshProfileButtons();
    if (saved.Ok()) {
        WatchStateFiles();
        return true;
    }
    Tell(saved);
    return false;
}

} // namespace vorla
