// A pipe that stands where a file is expected, for the tests that show
// reading refuses it at once: a FIFO on Linux; on Windows, which has no
// FIFOs in its file system, a named pipe (\\.\pipe\NAME), which cannot be
// put at a path of one's choosing. kFifoAnywhere says whether MakeFifo can.
#pragma once

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace testsupport {

#ifdef _WIN32
// tests/windows/WindowsSupport.cpp: a named pipe server end (null on failure).
void* CreatePipe(const std::string& path);
void ClosePipe(void* pipe);
#endif

#ifdef _WIN32
constexpr bool kFifoAnywhere = false;
constexpr const char* kNullDevice = "NUL";
#else
constexpr bool kFifoAnywhere = true;
constexpr const char* kNullDevice = "/dev/null";
#endif

// A FIFO at `path`; false when it cannot be made (always on Windows).
inline bool MakeFifo(const std::filesystem::path& path) {
#ifdef _WIN32
    (void)path;
    return false;
#else
    return ::mkfifo(path.c_str(), 0600) == 0;
#endif
}

// A pipe for as long as the object lives: the FIFO `path` on Linux, a named
// pipe named after the path's last two levels on Windows. Path() is where it is.
class PipeInPlace {
public:
    explicit PipeInPlace(const std::filesystem::path& path) {
#ifdef _WIN32
        m_path = "//./pipe/" + path.parent_path().filename().string() + "-" + path.filename().string();
        m_pipe = CreatePipe(m_path);
        m_ok = m_pipe != nullptr;
#else
        m_path = path.string();
        m_ok = MakeFifo(path);
#endif
    }
    ~PipeInPlace() {
#ifdef _WIN32
        if (m_ok) ClosePipe(m_pipe);
#endif
    }
    bool Ok() const { return m_ok; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    bool m_ok = false;
#ifdef _WIN32
    void* m_pipe = nullptr;
#endif
};

} // namespace testsupport
