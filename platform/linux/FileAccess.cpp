/*
 * Linux file helpers: a bounded read of regular files only, existence and read-only checks,
 * rename-replace, file name checks, and file identity by device and inode. Failures come back as
 * errno values, plus kErrorNotRegularFile for anything that is neither a regular file nor a
 * directory.
 */
#include "platform/FileAccess.h"

#include "platform/FileIo.h"
#include "platform/FileIdentity.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorla {

namespace {

// A directory gives EISDIR; a device, FIFO or socket gives kErrorNotRegularFile.
int KindError(mode_t mode) { return S_ISDIR(mode) ? EISDIR : kErrorNotRegularFile; }

} // namespace

int ReadRegularFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, bool listedAsFile) {
    out.clear();
    if (path.empty()) return ENOENT;
    // Looked at before opening, so that opening a device has no side effect;
    // looked at again on the open descriptor, in case the path changed.
    struct stat st {};
    // A caller that already knows the path names a file skips this first stat; the fstat check on
    // the descriptor still applies.
    if (!listedAsFile) {
        if (::stat(path.c_str(), &st) != 0) return errno;
        if (!S_ISREG(st.st_mode)) return KindError(st.st_mode);
    }
    // O_NONBLOCK keeps the open of a FIFO from blocking, and O_NOCTTY keeps a terminal from
    // becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return errno;
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return err;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return KindError(st.st_mode);
    }
    // The size plus one lets a file that is unchanged be read to its end without growing the
    // buffer. For example, a 1000-byte file gets 1001 bytes; the reads fill 1000, then return 0.
    out.resize(std::min(maxBytes, size_t(st.st_size) + 1));
    size_t got = 0;
    int err = 0;
    while (got < maxBytes) {
        // The buffer grows only when the file is longer than fstat said, and never past maxBytes.
        // A longer file stops at maxBytes bytes without an error.
        if (got == out.size()) out.resize(std::min(maxBytes, out.size() * 2 + 4096));
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n > 0) {
            got += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        break;
    }
    ::close(fd);
    // On a read error `out` ends empty, never partly filled.
    out.resize(err ? 0 : got);
    return err;
}

bool PathEntryExists(const std::string& path) {
    struct stat st {};
    // lstat does not follow a symlink, so a dangling link still counts as an existing entry.
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool FileIsReadOnly(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    // Read-only when no write bit is set at all or this process may not write to it; a path that
    // cannot be looked at gives false.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

int ReplaceWithFile(const std::string& from, const std::string& to) {
    // rename replaces an existing `to` in one step on the same filesystem.
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool FileNamesEqual(const std::string& a, const std::string& b) { return a == b; }

std::string UnstorableNameReason(const std::string& name) {
    if (name.size() > 255) return "a file name holds at most 255 bytes";
    if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos)
        return "a file name holds no '/'";
    return {};
}

bool FileIdentity(const std::string& path, FileId& id) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    // Device plus inode name the file itself, so two paths to the same file (a hard link, or a
    // symlink that stat follows) give equal ids.
    id = FileId{uint64_t(st.st_dev), uint64_t(st.st_ino)};
    return true;
}

std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

} // namespace vorla
