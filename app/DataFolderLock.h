// The lock of a data folder's state: pro.dct, curid.dct and the names of the
// macro library. Every read-change-save of them holds it, the window's and
// vorlactl's alike, so two programs never lose each other's change. It is a
// lock file in the data folder; a program waits a while for another holder
// and then gives up with a message that says so.
#pragma once

#include "platform/FileLock.h"

#include <memory>
#include <string>

namespace vorla {

constexpr const char* kDataFolderLockFile = ".vorla.lock";
constexpr int kDataFolderLockWaitMs = 10000;

class DataFolderLock {
public:
    // Takes the lock of `dataFolder` (ending in '/'), waiting at most `waitMs`.
    explicit DataFolderLock(const std::string& dataFolder, int waitMs = kDataFolderLockWaitMs);

    bool Held() const { return m_lock != nullptr; }
    // Why it is not held, as the user reads it; "" when it is.
    const std::string& Failure() const { return m_failure; }
    // Not held because another program held it for the whole wait.
    bool TimedOut() const { return m_timedOut; }

private:
    std::unique_ptr<FileLock> m_lock;
    std::string m_failure;
    bool m_timedOut = false;
};

} // namespace vorla
