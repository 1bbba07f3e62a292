/*
 * Loads the HID access library and binds each entry point by its exported name. A failed load, or
 * a missing required entry point, leaves every pointer null, so Loaded() reports false.
 */
#include "device/HidLibrary.h"

#include "app/Log.h"

namespace vorla {

namespace {
template <typename T>
void Bind(const DynamicLibrary& lib, T& fn, const char* name) {
    // decltype ties each member to the library header's prototype, so this cast gives the symbol
    // exactly that signature.
    fn = reinterpret_cast<T>(lib.Symbol(name));
}
} // namespace

bool HidLibrary::Load(const char* fileName) {
    // Drops any library loaded earlier, and its pointers, before binding the new one.
    Unload();
    if (library.Load(fileName)) {
        Bind(library, OpenHidDevice, "OpenHidDevice");
        Bind(library, SetFeature, "SetFeature");
        Bind(library, GetFeature, "GetFeature");
        Bind(library, GetInputReport, "GetInputReport");
        Bind(library, GetProductString, "GetProductString");
        Bind(library, GetHidDeviceFd, "GetHidDeviceFd");
        Bind(library, ReadHidInput, "ReadHidInput");
        Bind(library, CloseHidDevice, "CloseHidDevice");
        Bind(library, GetHidAccessError, "GetHidAccessError");
        // GetFeature and GetInputReport are not part of this test: a
        // missing GetFeature makes every read fail instead.
        if (OpenHidDevice && SetFeature && GetProductString && GetHidDeviceFd && ReadHidInput && CloseHidDevice)
            return true;
    }
    LogPrint("load dll failed.");
    if (!library.Error().empty()) LogPrint("%s", library.Error().c_str());
    // Clears pointers bound before a required one was found missing, so no partial set of entry
    // points stays usable.
    Unload();
    return false;
}

void HidLibrary::Unload() {
    OpenHidDevice = nullptr;
    SetFeature = nullptr;
    GetFeature = nullptr;
    GetInputReport = nullptr;
    GetProductString = nullptr;
    GetHidDeviceFd = nullptr;
    ReadHidInput = nullptr;
    CloseHidDevice = nullptr;
    GetHidAccessError = nullptr;
    library.Unload();
}

} // namespace vorla
