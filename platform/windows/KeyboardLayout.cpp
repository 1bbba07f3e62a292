// The session's keyboard layout on Windows: the input layout of the calling
// thread, asked for a key the way the system does it: the virtual key's scan
// code (MapVirtualKeyExW), translated with every key released (ToUnicodeEx);
// a dead key gives its accent (and is translated once more, so that it does
// not wait for the next key).
#include "platform/KeyboardLayout.h"

#include "platform/windows/Win32.h"

namespace vorla {

namespace {

class WindowsKeyboardLayout : public KeyboardLayout {
public:
    std::optional<std::string> Character(unsigned vk) const override {
        const HKL layout = ::GetKeyboardLayout(0);
        const UINT scan = ::MapVirtualKeyExW(vk, MAPVK_VK_TO_VSC, layout);
        if (scan == 0) return std::string();
        BYTE released[256] = {};
        wchar_t text[8] = {};
        int n = ::ToUnicodeEx(vk, scan, released, text, 8, 0, layout);
        if (n < 0) {
            wchar_t again[8] = {};
            ::ToUnicodeEx(vk, scan, released, again, 8, 0, layout);
            n = 1;
        }
        if (n < 1 || text[0] < 0x20) return std::string();
        ::CharUpperBuffW(text, 1);
        return win32::Narrow(text, 1);
    }
};

} // namespace

std::unique_ptr<KeyboardLayout> CreateSessionKeyboardLayout() { return std::make_unique<WindowsKeyboardLayout>(); }

} // namespace vorla
