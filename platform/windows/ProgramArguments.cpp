/*
 * Builds the arguments as UTF-8 from the wide command line, so characters outside the ANSI code
 * page survive; argv serves only when Windows cannot split it.
 */
#include "platform/ProgramArguments.h"

#include "platform/windows/Win32.h"

#include <shellapi.h>

namespace vorla {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    ::SetConsoleOutputCP(CP_UTF8);
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(win32::Narrow(wide[i]));
    ::LocalFree(wide);
    return out;
}

} // namespace vorla
