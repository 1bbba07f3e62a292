// Only one program switches profiles for the program in front: the window
// or `vorlactl apps watch`, never both. The one that switches holds a lock
// file in the data folder for as long as it runs (given back when it ends
// or crashes) and writes its name beside it; the other sees the lock taken,
// says who holds it and stays out.
#pragma once

#include "platform/FileLock.h"

#include <memory>
#include <string>

namespace vorla {

constexpr const char* kSwitchingLockFile = ".vorla-switching.lock";
constexpr const char* kSwitchingHolderFile = ".vorla-switching";

class SwitchingRole {
public:
    // Tries once, without waiting, to take the role in `dataFolder` (ending
    // in '/') for `who` ("the window", "vorlactl apps watch (pid 123)").
    SwitchingRole(const std::string& dataFolder, const std::string& who);

    bool Held() const { return m_lock != nullptr; }
    // When not held: who holds it, or why the lock could not be taken, as a
    // sentence for the log and the user.
    const std::string& Refusal() const { return m_refusal; }

private:
    std::unique_ptr<FileLock> m_lock;
    std::string m_refusal;
};

} // namespace vorla
