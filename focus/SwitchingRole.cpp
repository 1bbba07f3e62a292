/*
 * Tries once to take the switching lock; the holder then writes its name into the holder file, and
 * a refused program builds a sentence naming that holder or the lock error.
 */
#include "focus/SwitchingRole.h"

#include "platform/FileIo.h"

#include <cerrno>
#include <vector>

namespace vorla {

SwitchingRole::SwitchingRole(const std::string& dataFolder, const std::string& who) {
    int error = 0;
    m_lock = AcquireFileLock(dataFolder + kSwitchingLockFile, 0, error);
    const std::string holderPath = dataFolder + kSwitchingHolderFile;
    if (m_lock) {
        int code = 0;
        WriteFileAtomically(holderPath, who.data(), who.size(), code); // only informs the other
        return;
    }
    // Only ETIMEDOUT counts as held by another program; other errors are reported with their text.
    if (error != ETIMEDOUT) {
        m_refusal = "the switching role cannot be taken: " + FileErrorText(error);
        return;
    }
    std::vector<uint8_t> bytes;
    std::string holder = "another Vorla program";
    // Reads at most 200 bytes; an unreadable or empty holder file keeps the generic name.
    if (ReadFileBytes(holderPath, bytes, 200, error) && !bytes.empty()) holder.assign(bytes.begin(), bytes.end());
    m_refusal = holder + " switches the profiles for the program in front; this one stays out";
}

} // namespace vorla
