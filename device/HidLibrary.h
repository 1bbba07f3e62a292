// The HID access library (libquorvel.so, quorvel.dll on Windows), loaded at
// run time by file name.
#pragma once

#include "hidlib/quorvel.h"
#include "platform/DynamicLibrary.h"

namespace vorla {

#ifdef _WIN32
constexpr const char* kHidLibraryFile = "quorvel.dll";
#else
constexpr const char* kHidLibraryFile = "libquorvel.so";
#endif

struct HidLibrary {
    DynamicLibrary library;
    decltype(&::OpenHidDevice) OpenHidDevice = nullptr;
    decltype(&::SetFeature) SetFeature = nullptr;
    decltype(&::GetFeature) GetFeature = nullptr;
    decltype(&::GetInputReport) GetInputReport = nullptr;
    decltype(&::GetProductString) GetProductString = nullptr;
    // What the operating system itself gives on other platforms: the
    // descriptor to wait on, reading one input report, closing a handle.
    decltype(&::GetHidDeviceFd) GetHidDeviceFd = nullptr;
    decltype(&::ReadHidInput) ReadHidInput = nullptr;
    decltype(&::CloseHidDevice) CloseHidDevice = nullptr;
    // Optional (older builds of the library lack it): which node the last
    // open could not reach for lack of access rights.
    decltype(&::GetHidAccessError) GetHidAccessError = nullptr;

    // Loads `fileName` (the program's folder first) and its entry points.
    // On failure logs "load dll failed.", unloads and returns false; no
    // entry point is then set.
    bool Load(const char* fileName = kHidLibraryFile);
    void Unload();
    bool Loaded() const { return OpenHidDevice != nullptr; }
};

} // namespace vorla
