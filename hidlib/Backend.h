// Inside the HID access library: what a backend offers. Each backend lists
// its interfaces (one per top-level collection) and opens one of them.
#pragma once

#include "hidlib/ReportDescriptor.h"

#include <memory>
#include <string>
#include <vector>

namespace quorvel {

class Handle {
public:
    virtual ~Handle() = default;
    virtual bool SetFeature(const uint8_t* buffer, size_t length) = 0;
    virtual bool GetFeature(uint8_t* buffer, size_t length) = 0;
    virtual bool GetInput(uint8_t* buffer, size_t length) = 0;
    virtual int Fd() const = 0;
    // One report: length, 0 = not for this interface / nothing waiting, -1 = failure.
    virtual int ReadInput(uint8_t* buffer, size_t length) = 0;
    const std::string& Product() const { return m_product; }

protected:
    std::string m_product; // UTF-8
};

struct InterfaceInfo {
    std::string path; // "HID#VID_3C5E&PID_2E41&MI_01&COL02#/dev/hidraw3"; on Windows the device path
    uint16_t vid = 0, pid = 0;
    std::string product;
    TopCollection collection;
    bool usesReportIds = false;
    // Backend data for Open().
    std::string node; // /dev/hidrawN, the Windows device path or the virtual mouse's address
    int device = 0;   // virtual mouse: device index
    int index = 0;    // collection index within the node
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual std::vector<InterfaceInfo> List(bool debug) = 0;
    virtual std::unique_ptr<Handle> Open(const InterfaceInfo& info) = 0;
    // Whether an open refused with EACCES / EPERM means the device node's
    // access rules keep the user out (so GetHidAccessError reports it).
    virtual bool NodeAccessRules() const { return false; }
};

std::unique_ptr<Backend> CreateHidrawBackend();      // Linux
std::unique_ptr<Backend> CreateWindowsHidBackend();  // Windows
std::unique_ptr<Backend> CreateVmouseBackend();

// "HID#VID_%04X&PID_%04X&MI_%02u&COL%02u#<node>"
std::string InterfacePath(uint16_t vid, uint16_t pid, int usbInterface, int collection, const std::string& node);

} // namespace quorvel
