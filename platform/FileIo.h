// Whole-file reads and crash-safe writes for the program's own files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vorla {

// Reasons beyond the system's error codes (which are positive).
constexpr int kErrorNotRegularFile = -1; // a FIFO, socket or device stands where a file should
constexpr int kErrorFileTooLarge = -2;   // larger than the reader takes
constexpr int kErrorFileInUse = -3;      // another program holds it open and shares it with no one (Windows)
constexpr int kErrorReadOnly = -4;       // marked read-only: a save leaves it as it is

// Whether a failed read says "the file is there but cannot be opened now"
// (held by another program, no access, a fault of the disk) rather than "it
// is not a file of ours": such a file is left alone, never taken for bad
// content or replaced.
bool CannotOpenNow(int error);

// Reads at most `maxBytes` from the start of the file. Only regular files
// are read, and opening never blocks (a FIFO or a device is refused at once).
// Returns false (with the reason in `error`) when the file cannot be opened
// or read. `listedAsFile`: a folder listing has just given it as a regular
// file (one look at it less). `out` keeps its capacity, so a vector used
// again takes the next file without a new allocation.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, int& error,
                   bool listedAsFile = false);

// The reason of a failed read or write as a user reads it: the system's text
// ("No such file or directory", "Is a directory") or "not a regular file".
std::string FileErrorText(int error);

// Writes `size` bytes to a temporary file beside `path` and renames it over
// `path`, so a crash or a full disk never leaves a truncated file behind:
// the target holds either its old or its new content. Returns false with the
// system error in `error`; the target is then unchanged.
// A symbolic link at `path` stays: the file it leads to gets the content. A
// file marked read-only is not replaced (kErrorReadOnly); one that another
// program holds open is waited for a moment (kFileInUseWaitMs), then left
// as it is (kErrorFileInUse).
enum class WriteResult { Ok, CreateFailed, WriteFailed };
WriteResult WriteFileAtomically(const std::string& path, const void* data, size_t size, int& error);

// The same for a file made of several blocks, written one after another.
struct ByteBlock {
    const void* data;
    size_t size;
};
WriteResult WriteFileAtomically(const std::string& path, const std::vector<ByteBlock>& blocks, int& error);

// The temporary file a write of `path` goes through first:
// "PATH.tmp.PROCESS.SERIAL".
std::string TemporaryName(const std::string& path, uint32_t processId, unsigned serial);

// Removes what writes of `path` left behind when their process died before
// the rename: temporary files of processes that no longer run, and those of
// the older form "PATH.tmpN". Returns how many went.
int RemoveStaleTemporaries(const std::string& path);

// Size of a file, or -1 when it cannot be looked at.
long long FileSize(const std::string& path);

} // namespace vorla
