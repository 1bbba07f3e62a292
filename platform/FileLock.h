// An advisory lock on a file, held by one process at a time: every program
// of Vorla that reads, changes and saves the data folder's state takes it
// first, so two of them never interleave. It keeps out nothing else (any
// program may still read or write the files).
//
// A process that ends or crashes gives its lock back; nothing is left that
// a later start would have to clear away.
#pragma once

#include <memory>
#include <string>

namespace vorla {

class FileLock {
public:
    virtual ~FileLock() = default; // gives the lock back
};

// Takes the lock on `path` (the file is made when missing), waiting at most
// `waitMs` for another holder to let go. Null when it cannot be had, with
// `error` the system's code, or ETIMEDOUT when the wait ran out.
std::unique_ptr<FileLock> AcquireFileLock(const std::string& path, int waitMs, int& error);

} // namespace vorla
