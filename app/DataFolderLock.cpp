/*
 * Takes the lock file of a data folder; when that fails, it keeps a message for the user that
 * tells a timeout from any other error, and logs it.
 */
#include "app/DataFolderLock.h"

#include "app/Log.h"
#include "platform/FileIo.h"

#include <cerrno>

namespace vorla {

DataFolderLock::DataFolderLock(const std::string& dataFolder, int waitMs) {
    const std::string path = dataFolder + kDataFolderLockFile;
    int error = 0;
    m_lock = AcquireFileLock(path, waitMs, error);
    if (m_lock) return;
    m_timedOut = error == ETIMEDOUT;
    // Whole seconds only, so a 10000 ms wait reads "10 s".
    if (m_timedOut)
        m_failure = "another Vorla program is changing the profiles in " + dataFolder + " (it has held " + path +
                    " for " + std::to_string(waitMs / 1000) + " s); try again when it is done";
    else
        m_failure = "cannot lock " + path + ": " + FileErrorText(error);
    LogPrint("DataFolderLock: %s", m_failure.c_str());
}

} // namespace vorla
