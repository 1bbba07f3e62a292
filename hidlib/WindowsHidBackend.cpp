// Real devices on Windows: the interfaces of the HID device interface class
// (SetupAPI), one per top-level collection, with the usage page and report
// lengths Windows gives (HidP_GetCaps; the report id byte is counted).
// Feature reports go through HidD_SetFeature / HidD_GetFeature; input
// reports through overlapped reads (OverlappedReader), whose event is the
// handle's descriptor (quorvel.h). Closing a handle cancels its pending read
// first.
#include "hidlib/Backend.h"

#include "hidlib/WindowsOverlappedReader.h"
#include "platform/windows/Win32.h"

#include <algorithm>
#include <cstring>
#include <setupapi.h>
extern "C" {
#include <hidsdi.h>
}

namespace quorvel {

namespace {

std::string ProductOf(HANDLE device) {
    wchar_t text[127] = {}; // the longest string a USB descriptor holds, with its NUL
    if (!::HidD_GetProductString(device, text, sizeof(text) - sizeof(wchar_t))) return {};
    return win32::Narrow(text);
}

class WindowsHidHandle : public Handle {
public:
    WindowsHidHandle(win32::Handle device, const InterfaceInfo& info)
        : m_device(std::move(device)), m_reader(m_device.Get(), size_t(info.collection.inputLength)) {
        m_product = info.product;
    }

    bool SetFeature(const uint8_t* buffer, size_t length) override {
        return Done(::HidD_SetFeature(m_device.Get(), const_cast<uint8_t*>(buffer), ULONG(length)));
    }
    bool GetFeature(uint8_t* buffer, size_t length) override {
        return Done(::HidD_GetFeature(m_device.Get(), buffer, ULONG(length)));
    }
    bool GetInput(uint8_t* buffer, size_t length) override {
        return Done(::HidD_GetInputReport(m_device.Get(), buffer, ULONG(length)));
    }
    int Fd() const override { return win32::DescriptorOf(m_reader.Event()); }
    int ReadInput(uint8_t* buffer, size_t length) override { return m_reader.Read(buffer, length); }

private:
    static bool Done(BOOLEAN ok) {
        if (!ok) errno = win32::LastErrno();
        return ok != FALSE;
    }

    win32::Handle m_device;
    OverlappedReader m_reader; // destroyed first: its pending read ends before the device closes
};

class WindowsHidBackend : public Backend {
public:
    std::vector<InterfaceInfo> List(bool debug) override {
        std::vector<InterfaceInfo> out;
        GUID hidClass;
        ::HidD_GetHidGuid(&hidClass);
        HDEVINFO set = ::SetupDiGetClassDevsW(&hidClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
        if (set == INVALID_HANDLE_VALUE) return out;
        SP_DEVICE_INTERFACE_DATA item{};
        item.cbSize = sizeof(item);
        for (DWORD i = 0; ::SetupDiEnumDeviceInterfaces(set, nullptr, &hidClass, i, &item); ++i) {
            const std::wstring path = InterfacePathOf(set, item);
            if (path.empty()) continue;
            InterfaceInfo info;
            if (Describe(path, info)) out.push_back(std::move(info));
            else if (debug) std::fprintf(stderr, "quorvel: %s: no HID attributes\n", win32::Narrow(path.c_str()).c_str());
        }
        ::SetupDiDestroyDeviceInfoList(set);
        return out;
    }

    std::unique_ptr<Handle> Open(const InterfaceInfo& info) override {
        win32::Handle device(::CreateFileW(win32::Wide(info.node).c_str(), GENERIC_READ | GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                           FILE_FLAG_OVERLAPPED, nullptr));
        if (!device) {
            errno = win32::LastErrno(); // a collection the system keeps to itself: EACCES
            return nullptr;
        }
        return std::make_unique<WindowsHidHandle>(std::move(device), info);
    }

    // The path of a collection that could not be opened is named, as a
    // hidraw node is on Linux.
    bool NodeAccessRules() const override { return true; }

private:
    static std::wstring InterfacePathOf(HDEVINFO set, SP_DEVICE_INTERFACE_DATA& item) {
        DWORD size = 0;
        ::SetupDiGetDeviceInterfaceDetailW(set, &item, nullptr, 0, &size, nullptr);
        if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) return {};
        std::vector<uint8_t> buffer(size);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        if (!::SetupDiGetDeviceInterfaceDetailW(set, &item, detail, size, nullptr, nullptr)) return {};
        return detail->DevicePath;
    }

    // Ids, product string and capabilities, read through a handle without
    // access rights (which the system grants also for its own mice).
    static bool Describe(const std::wstring& path, InterfaceInfo& info) {
        win32::Handle device(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
        if (!device) return false;
        HIDD_ATTRIBUTES attributes{};
        attributes.Size = sizeof(attributes);
        PHIDP_PREPARSED_DATA preparsed = nullptr;
        if (!::HidD_GetAttributes(device.Get(), &attributes) || !::HidD_GetPreparsedData(device.Get(), &preparsed))
            return false;
        HIDP_CAPS caps{};
        const bool ok = ::HidP_GetCaps(preparsed, &caps) == HIDP_STATUS_SUCCESS;
        ::HidD_FreePreparsedData(preparsed);
        if (!ok) return false;
        info.path = info.node = win32::Narrow(path.c_str());
        info.vid = attributes.VendorID;
        info.pid = attributes.ProductID;
        info.product = ProductOf(device.Get());
        info.collection.usagePage = caps.UsagePage;
        info.collection.usage = caps.Usage;
        info.collection.inputLength = caps.InputReportByteLength;
        info.collection.outputLength = caps.OutputReportByteLength;
        info.collection.featureLength = caps.FeatureReportByteLength;
        return true;
    }
};

} // namespace

std::unique_ptr<Backend> CreateWindowsHidBackend() { return std::make_unique<WindowsHidBackend>(); }

} // namespace quorvel
