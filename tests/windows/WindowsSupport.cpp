// The Windows side of the shared tests' helpers (PosixCompat.h, Fifo.h).
#include "platform/windows/Win32.h"
#include "tests/support/Fifo.h"

#include <cstring>
#include <cwchar>
#include <vector>

namespace testsupport {

namespace {

constexpr wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// The values this process changed, put back as they were when it ends, so
// that the next program in the Wine prefix finds the user's own folders.
class ShellFolderRestorer {
public:
    void Remember(const wchar_t* name) {
        for (const Saved& s : m_saved)
            if (s.name == name) return;
        Saved saved{name, {}, false};
        DWORD size = 0;
        if (::RegGetValueW(HKEY_CURRENT_USER, kShellFolders, name, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                           nullptr, nullptr, &size) == ERROR_SUCCESS) {
            saved.value.resize(size / sizeof(wchar_t));
            saved.existed = ::RegGetValueW(HKEY_CURRENT_USER, kShellFolders, name,
                                           RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr,
                                           saved.value.data(), &size) == ERROR_SUCCESS;
        }
        m_saved.push_back(saved);
    }
    ~ShellFolderRestorer() {
        for (const Saved& s : m_saved) {
            if (s.existed)
                ::RegSetKeyValueW(HKEY_CURRENT_USER, kShellFolders, s.name.c_str(), REG_EXPAND_SZ, s.value.c_str(),
                                  DWORD((std::wcslen(s.value.c_str()) + 1) * sizeof(wchar_t)));
            else
                ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kShellFolders, s.name.c_str());
        }
    }

private:
    struct Saved {
        std::wstring name, value;
        bool existed;
    };
    std::vector<Saved> m_saved;
};

ShellFolderRestorer g_restorer;

} // namespace

// The user's shell folders as the registry keeps them (where the shell reads
// the known folders from; Wine has no SHSetKnownFolderPath).
void PointKnownFolder(const char* variable, const char* value) {
    const wchar_t* name = !std::strcmp(variable, "XDG_DESKTOP_DIR") ? L"Desktop"
                          : !std::strcmp(variable, "XDG_DATA_HOME") ? L"Local AppData"
                                                                     : nullptr;
    if (!name) return;
    g_restorer.Remember(name);
    const std::wstring path = win32::Wide(value);
    ::RegSetKeyValueW(HKEY_CURRENT_USER, kShellFolders, name, REG_EXPAND_SZ, path.c_str(),
                      DWORD((path.size() + 1) * sizeof(wchar_t)));
}

std::string Utf8(const wchar_t* text) { return win32::Narrow(text); }

void* CreatePipe(const std::string& path) {
    HANDLE pipe = ::CreateNamedPipeW(win32::Wide(path).c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 512, 512, 0,
                                     nullptr);
    return pipe == INVALID_HANDLE_VALUE ? nullptr : pipe;
}

void ClosePipe(void* pipe) { ::CloseHandle(pipe); }

} // namespace testsupport
