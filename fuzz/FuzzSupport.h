// Shared by the libFuzzer targets: a private scratch folder per process, a
// quiet environment (no boxes shown, no log written outside the scratch
// folder) and the bundled product folder.
#pragma once

#include "app/Log.h"
#include "platform/RecordingDialogs.h"
#include "platform/UserDialogs.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzzsupport {

// The scratch folder of this process (ends in '/'); HOME and the XDG folders
// point into it, so nothing a target does reaches the user's own files.
inline const std::string& Scratch() {
    // Never destroyed: the exit handler below still needs it.
    static const std::string* dir = [] {
        // In memory where the system offers it: every input is written to a file.
        char shm[] = "/dev/shm/vorla-fuzz-XXXXXX";
        char tmp[] = "/tmp/vorla-fuzz-XXXXXX";
        const char* made = ::mkdtemp(shm);
        if (!made) made = ::mkdtemp(tmp);
        if (!made) {
            std::perror("mkdtemp");
            std::abort();
        }
        auto* d = new std::string(std::string(made) + "/");
        std::filesystem::create_directories(*d + "home/Desktop");
        ::setenv("HOME", (*d + "home").c_str(), 1);
        ::setenv("XDG_DESKTOP_DIR", (*d + "home/Desktop").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (*d + "home/.local/share").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (*d + "home/.config").c_str(), 1);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Scratch(), ec);
        });
        return d;
    }();
    return *dir;
}

// A folder below the scratch folder, created empty (ends in '/').
inline std::string FreshFolder(const std::string& name) {
    const std::string dir = Scratch() + name + "/";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::abort();
    }
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// The bundled product folder of the source tree (ends in '/').
inline std::string ProductFolder() { return std::string(VORLA_SOURCE_DIR) + "/product/"; }

// Boxes are recorded (and dropped after each input), debugger output is
// swallowed: a target run prints only what libFuzzer prints.
inline vorla::RecordingDialogs& Boxes() {
    static vorla::RecordingDialogs* dialogs = [] {
        auto* d = new vorla::RecordingDialogs;
        vorla::SetDialogs(d);
        vorla::SetDebugOutputSink([](const std::string&) {});
        return d;
    }();
    return *dialogs;
}

// Call at the start of every input: a clean box record, the log off.
inline void BeginInput() {
    Scratch();
    Boxes().Clear();
    vorla::LogStart(0);
}

} // namespace fuzzsupport
