// The exported calls of libquorvel.so (see quorvel.h).
#define QUORVEL_BUILD
#include "hidlib/quorvel.h"

#include "hidlib/Backend.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

namespace quorvel {

// The collection number is shown one-based. Index 0 with vid 0x1234, pid 0x5678 and interface 1
// gives "HID#VID_1234&PID_5678&MI_01&COL01#" followed by the node.
std::string InterfacePath(uint16_t vid, uint16_t pid, int usbInterface, int collection, const std::string& node) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "HID#VID_%04X&PID_%04X&MI_%02d&COL%02d#", vid, pid, usbInterface,
                  collection + 1);
    return buf + node;
}

namespace {

// What the last OpenHidDevice of a thread could not open for lack of rights.
// Trivially destructible: with MinGW's emulated TLS a thread_local's storage
// is freed before its destructor runs when the thread ends.
struct AccessError {
    int error = 0;
    char node[512] = {};

    // Keeps at most 511 bytes of the node and always ends it with a zero, so GetHidAccessError can
    // take its strlen.
    void Set(int e, const std::string& n) {
        error = e;
        const size_t len = std::min(n.size(), sizeof node - 1);
        std::memcpy(node, n.data(), len);
        node[len] = 0;
    }
};
static_assert(std::is_trivially_destructible_v<AccessError>);
thread_local AccessError t_accessError;

bool IsAccessError(int error) { return error == EACCES || error == EPERM; }

// A null or empty match accepts every path; otherwise this is a substring test that ignores case,
// so "vid_1234" finds "HID#VID_1234&...". Widening byte by byte holds only because paths are
// ASCII.
bool ContainsNoCase(const std::string& path, const wchar_t* match) {
    if (!match || !*match) return true;
    std::wstring hay(path.begin(), path.end()); // paths are ASCII
    std::wstring needle(match);
    // ASCII case rules, whatever the locale.
    auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; };
    for (auto& c : hay) c = lower(c);
    for (auto& c : needle) c = lower(c);
    return hay.find(needle) != std::wstring::npos;
}

// Page 0 accepts any page. A wanted value of 0xFF00 or more stands for the whole vendor-defined
// range, so 0xFF00 also accepts page 0xFF31. Otherwise the two pages must be equal.
bool PageMatches(int wanted, uint16_t page) {
    if (wanted == 0) return true;
    if (wanted >= 0xFF00) return page >= 0xFF00;
    return page == wanted;
}

// UTF-8 to wide characters (UCS-4 on Linux, UTF-16 on Windows); bad
// sequences give U+FFFD.
std::wstring Widen(const std::string& text) {
    std::wstring out;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t cp = c;
        if (c >= 0x80) {
            if ((c & 0xE0) == 0xC0) extra = 1, cp = c & 0x1F;
            else if ((c & 0xF0) == 0xE0) extra = 2, cp = c & 0x0F;
            else if ((c & 0xF8) == 0xF0) extra = 3, cp = c & 0x07;
            else extra = 99;
        }
        // The lead byte sets the count of continuation bytes and its payload bits. A stray
        // continuation byte, a lead byte of 0xF8 or more, or a sequence running past the end is
        // bad. Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        bool bad = extra == 99 || i + extra >= text.size();
        for (size_t k = 1; !bad && k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) bad = true;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Only the lead byte is replaced and skipped, so the bytes after it are decoded again as
        // fresh sequences.
        if (bad) {
            out.push_back(wchar_t(0xFFFD));
            ++i;
            continue;
        }
        // Example: U+1F600 minus 0x10000 is 0xF600, which gives 0xD83D and then 0xDE00.
        if (sizeof(wchar_t) == 2 && cp >= 0x10000) { // a surrogate pair
            out.push_back(wchar_t(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(wchar_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(wchar_t(cp));
        }
        i += extra + 1;
    }
    return out;
}

} // namespace
} // namespace quorvel

using namespace quorvel;

extern "C" {

QUORVEL_API QuorvelHandle OpenHidDevice(int usagePage, int /*usage*/, const wchar_t* match, QuorvelFilter filter,
                                        int /*reserved1*/, int /*reserved2*/, int debugLevel, unsigned /*flags*/,
                                        int* count) {
    int matches = 0;
    // Cleared on each call, so GetHidAccessError reports only this thread's latest call.
    t_accessError = AccessError{};
#ifdef _WIN32
    std::unique_ptr<Backend> backends[] = {CreateWindowsHidBackend(), CreateVmouseBackend()};
#else
    std::unique_ptr<Backend> backends[] = {CreateHidrawBackend(), CreateVmouseBackend()};
#endif
    // Backends are built anew for each call and tried in order, the platform's before the virtual
    // mouse, so a matching real device is opened before a virtual one.
    for (auto& backend : backends) {
        for (const InterfaceInfo& info : backend->List(debugLevel != 0)) {
            const TopCollection& c = info.collection;
            const bool pathOk = ContainsNoCase(info.path, match);
            const bool pageOk = PageMatches(usagePage, c.usagePage);
            const bool accepted =
                pathOk && pageOk &&
                (!filter || filter(c.usagePage, c.inputLength, c.outputLength, c.featureLength) != 0);
            // Debug output prints rejected interfaces as well, so a caller can see why a filter
            // matched nothing.
            if (debugLevel)
                std::fprintf(stderr, "quorvel: %s page 0x%04x input %d output %d feature %d%s\n", info.path.c_str(),
                             c.usagePage, c.inputLength, c.outputLength, c.featureLength,
                             accepted ? " (accepted)" : "");
            if (!accepted) continue;
            ++matches;
            // With count given, the call only counts: nothing is opened, and it returns null with
            // *count set.
            if (count) continue;
            // The first accepted interface that opens wins. The caller owns the released handle
            // until CloseHidDevice deletes it.
            if (std::unique_ptr<Handle> h = backend->Open(info)) return h.release();
            // The first node refused for lack of rights is kept for GetHidAccessError.
            const int error = errno;
            if (backend->NodeAccessRules() && IsAccessError(error) && t_accessError.error == 0)
                t_accessError.Set(error, info.node);
            if (debugLevel)
                std::fprintf(stderr, "quorvel: %s cannot be opened: %s\n", info.node.c_str(), std::strerror(error));
            // errno is put back after fprintf and strerror, so this open's failure survives to the
            // end.
            errno = error;
        }
    }
    if (count) *count = matches;
    // No match gives ENODEV; otherwise a recorded access refusal takes precedence over the last
    // open's own errno.
    if (!matches) errno = ENODEV;
    else if (t_accessError.error) errno = t_accessError.error;
    return nullptr;
}

QUORVEL_API int SetFeature(QuorvelHandle handle, const unsigned char* buffer, int length) {
    // A null handle or buffer, or a length of zero or less, fails with EINVAL before the backend
    // sees it; otherwise 1 or 0 mirrors the backend's result.
    if (!handle || !buffer || length <= 0) {
        errno = EINVAL;
        return 0;
    }
    return static_cast<Handle*>(handle)->SetFeature(buffer, size_t(length)) ? 1 : 0;
}

QUORVEL_API int GetFeature(QuorvelHandle handle, unsigned char* buffer, int length) {
    if (!handle || !buffer || length <= 0) {
        errno = EINVAL;
        return 0;
    }
    return static_cast<Handle*>(handle)->GetFeature(buffer, size_t(length)) ? 1 : 0;
}

QUORVEL_API int GetInputReport(QuorvelHandle handle, unsigned char* buffer, int length) {
    if (!handle || !buffer || length <= 0) {
        errno = EINVAL;
        return 0;
    }
    return static_cast<Handle*>(handle)->GetInput(buffer, size_t(length)) ? 1 : 0;
}

QUORVEL_API int GetProductString(QuorvelHandle handle, wchar_t* buffer, int chars) {
    if (!handle || !buffer || chars <= 0) {
        errno = EINVAL;
        return 0;
    }
    // chars counts the terminating zero: the product "Mouse" with chars 4 gives "Mou" and a zero.
    const std::wstring text = Widen(static_cast<Handle*>(handle)->Product());
    const size_t n = std::min(text.size(), size_t(chars) - 1);
    std::wmemcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return 1;
}

QUORVEL_API int GetHidDeviceFd(QuorvelHandle handle) {
    return handle ? static_cast<Handle*>(handle)->Fd() : -1;
}

// Here bad arguments give -1, since 0 already means that no report is waiting.
QUORVEL_API int ReadHidInput(QuorvelHandle handle, unsigned char* buffer, int length) {
    if (!handle || !buffer || length <= 0) {
        errno = EINVAL;
        return -1;
    }
    return static_cast<Handle*>(handle)->ReadInput(buffer, size_t(length));
}

QUORVEL_API void CloseHidDevice(QuorvelHandle handle) { delete static_cast<Handle*>(handle); }

// size counts the terminating zero and the node is cut to fit. The result is 0 when the latest
// open on this thread met no access refusal.
QUORVEL_API int GetHidAccessError(char* node, int size) {
    if (node && size > 0) {
        const size_t n = std::min(std::strlen(t_accessError.node), size_t(size) - 1);
        std::memcpy(node, t_accessError.node, n);
        node[n] = 0;
    }
    return t_accessError.error;
}

} // extern "C"
