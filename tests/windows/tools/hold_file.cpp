// hold_file.exe PATH SHARE MILLISECONDS: holds PATH open for reading, as a
// virus scanner, a backup or an indexing tool does on Windows, sharing it
// only as SHARE says ("none", "read", "readwrite" or "all" = read, write and
// delete), for MILLISECONDS. Prints "held" once the file is open (status 1 with
// the reason when it cannot be opened). For the tests of the Windows build
// under Wine: another program holds a state file.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: hold_file PATH none|read|readwrite|all MILLISECONDS\n");
        return 2;
    }
    DWORD share = 0;
    if (std::wcscmp(argv[2], L"read") == 0) share = FILE_SHARE_READ;
    else if (std::wcscmp(argv[2], L"readwrite") == 0) share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    else if (std::wcscmp(argv[2], L"all") == 0) share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    else if (std::wcscmp(argv[2], L"none") != 0) return 2;
    HANDLE h = ::CreateFileW(argv[1], GENERIC_READ, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        std::printf("cannot open: error %lu\n", ::GetLastError());
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    ::Sleep(DWORD(std::wcstoul(argv[3], nullptr, 10)));
    ::CloseHandle(h);
    return 0;
}
