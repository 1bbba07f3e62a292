// The HID access library's interface served from memory, for the device
// target: one mouse with the key matrix, General block (153 and 175 bytes)
// and mode report interfaces, whose General block, mode report and product
// string the target sets from each input (FuzzHidSetDevice). The device link
// loads it by path exactly as it loads libquorvel.so.
#define QUORVEL_BUILD 1
#include "hidlib/quorvel.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {

struct Interface {
    int input;
    int feature;
    unsigned char reportId;
};
// Lengths as the report descriptor gives them (report id byte included).
constexpr Interface kInterfaces[] = {{0, 1152, 6}, {0, 154, 4}, {0, 176, 4}, {0, 9, 8}};

struct FakeHandle {
    int interface;
};

std::vector<unsigned char> g_general;
std::vector<unsigned char> g_mode;
std::vector<wchar_t> g_product{L'\0'};

} // namespace

extern "C" {

QUORVEL_API void FuzzHidSetDevice(const unsigned char* general, size_t generalLength, const unsigned char* mode,
                                  size_t modeLength, const wchar_t* product) {
    g_general.assign(general, general + generalLength);
    g_mode.assign(mode, mode + modeLength);
    g_product.assign(product, product + std::wcslen(product) + 1);
}

QUORVEL_API QuorvelHandle OpenHidDevice(int, int, const wchar_t*, QuorvelFilter filter, int, int, int, unsigned,
                                        int* count) {
    int found = 0;
    int first = -1;
    for (int i = 0; i < int(sizeof kInterfaces / sizeof kInterfaces[0]); ++i) {
        if (filter && !filter(0xFF00, kInterfaces[i].input, 0, kInterfaces[i].feature)) continue;
        if (first < 0) first = i;
        ++found;
    }
    if (count) {
        *count = found;
        return nullptr;
    }
    if (first < 0) {
        errno = ENODEV;
        return nullptr;
    }
    return new FakeHandle{first};
}

QUORVEL_API int SetFeature(QuorvelHandle handle, const unsigned char* buffer, int length) {
    return handle && buffer && length > 0 ? 1 : 0;
}

QUORVEL_API int GetFeature(QuorvelHandle handle, unsigned char* buffer, int length) {
    if (!handle || !buffer || length < 1) {
        errno = EINVAL;
        return 0;
    }
    const std::vector<unsigned char>* source = buffer[0] == 4 ? &g_general : buffer[0] == 8 ? &g_mode : nullptr;
    std::memset(buffer + 1, 0, size_t(length - 1));
    if (source) std::memcpy(buffer + 1, source->data(), std::min(source->size(), size_t(length - 1)));
    return 1;
}

QUORVEL_API int GetInputReport(QuorvelHandle, unsigned char*, int) {
    errno = EIO;
    return 0;
}

QUORVEL_API int GetProductString(QuorvelHandle handle, wchar_t* buffer, int chars) {
    if (!handle || !buffer || chars < 1) return 0;
    const size_t n = std::min(g_product.size(), size_t(chars));
    std::memcpy(buffer, g_product.data(), n * sizeof(wchar_t));
    buffer[chars - 1] = L'\0';
    return 1;
}

QUORVEL_API int GetHidDeviceFd(QuorvelHandle) { return -1; }

QUORVEL_API int ReadHidInput(QuorvelHandle, unsigned char*, int) { return 0; }

QUORVEL_API void CloseHidDevice(QuorvelHandle handle) { delete static_cast<FakeHandle*>(handle); }

QUORVEL_API int GetHidAccessError(char*, int) { return 0; }

} // extern "C"
