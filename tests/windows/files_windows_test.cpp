// Files on Windows: names are UTF-8 in the program and UTF-16 on disk, so a
// name in any script is written, listed, read and mapped as itself; the
// known folders come from the shell with '/' between levels.
#include "platform/FileIo.h"
#include "base/Path.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileAccess.h"
#include "platform/KnownFolders.h"
#include "platform/MappedFile.h"
#include "platform/windows/Win32.h"
#include "profile/ProfileSync.h"
#include "profile/StateFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

using namespace vorla;
namespace fs = std::filesystem;

namespace {

// The folder an environment variable names, as KnownFolders gives folders.
std::string FolderFromEnvironment(const wchar_t* variable) {
    // `_wgetenv` gives null for an unset variable, and then the result stays empty with no '/'
    // added. Otherwise every '\' becomes '/' and one '/' is appended if missing, so
    // "C:\Users\me\AppData\Local" becomes "C:/Users/me/AppData/Local/".
    const wchar_t* value = ::_wgetenv(variable);
    std::string out = value ? win32::Narrow(value) : std::string();
    for (char& c : out)
        if (c == '\\') c = '/';
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
}

// The expected folders are taken from the environment Windows sets, so the test holds on any
// prefix without knowing its paths.
TEST(KnownFoldersWindows, TheShellsFoldersWithForwardSlashes) {
    EXPECT_EQ(LocalAppDataFolder(), FolderFromEnvironment(L"LOCALAPPDATA"));
    EXPECT_EQ(CacheFolder(), FolderFromEnvironment(L"TEMP"));
    // A desktop the user moved, with a non-Latin name (as the Windows side of
    // setenv points it: tests/windows/PosixCompat.h).
    const std::string desktop = FolderFromEnvironment(L"USERPROFILE") + "\xE6\xA1\x8C\xE9\x9D\xA2";
    // The native form uses '\' because the value is written as it stands into the registry's shell
    // folders and the environment.
    std::string native = desktop;
    for (char& c : native)
        if (c == '/') c = '\\';
    // With overwrite 1, the Windows setenv of PosixCompat.h both points the Desktop known folder
    // at this path and sets the variable.
    setenv("XDG_DESKTOP_DIR", native.c_str(), 1);
    // `desktop` ends in the folder's name without a separator, so DesktopFolder is expected to add
    // the trailing '/'.
    EXPECT_EQ(DesktopFolder(), desktop + "/");
    const std::string exe = ExecutableFolder();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(exe.back(), '/');
    EXPECT_EQ(exe.find('\\'), std::string::npos);
    // The test program itself lies in the executable folder, which proves the folder is the real
    // one and not just well formed.
    EXPECT_TRUE(PathExists(exe + "test_windows.exe"));
}

class FileNamesWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps concurrent runs apart; removing first clears anything left under
        // the same name before the folder is made.
        dir = CacheFolder() + "vorla-names-" + std::to_string(::GetCurrentProcessId()) + "/";
        fs::remove_all(FsPath(dir));
        ASSERT_EQ(CreateFolder(dir), 0);
    }
    void TearDown() override { fs::remove_all(FsPath(dir)); }
    std::string dir;
};

TEST_F(FileNamesWindows, NamesInAnyScriptRoundTrip) {
    const std::string names[] = {
        "Profil \xC3\xA9t\xC3\xA9.cjg",                          // Latin-1 range
        "\xD0\x9C\xD0\xB0\xD0\xBA\xD1\x80\xD0\xBE\xD1\x81.mck", // Cyrillic
        "\xE5\xAE\x8F \xE9\xBC\xA0\xE6\xA0\x87.mck",             // CJK
        "\xF0\x9F\x96\xB1 mouse.mck",                            // outside the BMP: a surrogate pair in UTF-16
    };
    // NUL, high bytes, CR LF and 0x1A (Ctrl-Z) are what a text-mode read or write would alter or
    // stop at, so equal bytes back prove binary I/O.
    const std::vector<uint8_t> bytes = {0x00, 0x80, 0xFF, '\r', '\n', 0x1A, 'z'}; // no text-mode changes
    for (const std::string& name : names) {
        const std::string path = dir + name;
        int error = 0;
        ASSERT_EQ(WriteFileAtomically(path, bytes.data(), bytes.size(), error), WriteResult::Ok) << name;
        std::vector<uint8_t> back;
        // The 1 KiB limit is far above the seven bytes, so a failure here is the name, not the
        // size.
        ASSERT_TRUE(ReadFileBytes(path, back, 1 << 10, error)) << name << ": " << FileErrorText(error);
        EXPECT_EQ(back, bytes) << name;
        int mapError = 0;
        auto mapped = MappedFile::Open(path, mapError);
        ASSERT_TRUE(mapped) << name << ": " << mapError;
        EXPECT_EQ(std::vector<uint8_t>(mapped->Data(), mapped->Data() + mapped->Size()), bytes);
        mapped->Data()[0] = 0x55; // copy-on-write: the file keeps its bytes
        mapped.reset();
        // Read again from disk after the mapping is closed, so the check sees the file and not the
        // mapped view.
        ASSERT_TRUE(ReadFileBytes(path, back, 1 << 10, error));
        EXPECT_EQ(back, bytes) << name;
        // On disk the name is the UTF-16 form of the UTF-8 name.
        EXPECT_EQ(::GetFileAttributesW((win32::Wide(dir) + win32::Wide(name)).c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u)
            << name;
    }
    // The folder began empty, so exactly the four names must be listed; a name mangled by a lossy
    // conversion would break the sorted comparison.
    std::vector<std::string> listed;
    for (const auto& entry : fs::directory_iterator(FsPath(dir))) listed.push_back(Utf8Path(entry.path().filename()));
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> expected(std::begin(names), std::end(names));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

TEST_F(FileNamesWindows, OnlyFilesOnDiskAreReadAndNewFilesAreNew) {
    const std::string folder = dir + "\xC3\xA9t\xC3\xA9";
    ASSERT_EQ(CreateFolder(folder), 0);
    // A second create of the same folder reports EEXIST instead of succeeding quietly.
    EXPECT_EQ(CreateFolder(folder), EEXIST);
    std::vector<uint8_t> out;
    // A folder is refused as EISDIR whatever the fourth argument says.
    EXPECT_EQ(ReadRegularFile(folder, out, 100), EISDIR);
    EXPECT_EQ(ReadRegularFile(folder, out, 100, true), EISDIR);
    EXPECT_EQ(ReadRegularFile(dir + "missing", out, 100), ENOENT);
    int error = 0;
    // MappedFile::Open reports its reason through the out parameter, here EISDIR too.
    EXPECT_FALSE(MappedFile::Open(folder, error));
    EXPECT_EQ(error, EISDIR);

    const std::string file = dir + "new.bin";
    // "wbx" creates exclusively: it fails if the name already exists.
    std::FILE* f = OpenFile(file, "wbx");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(OpenFile(file, "wbx"), nullptr); // never through an existing name
    EXPECT_EQ(errno, EEXIST);
    // The read-only attribute is set and then put back to normal, leaving the file deletable when
    // TearDown removes the folder.
    EXPECT_FALSE(FileIsReadOnly(file));
    ::SetFileAttributesW(win32::Wide(file).c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(FileIsReadOnly(file));
    ::SetFileAttributesW(win32::Wide(file).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(DynamicLibraryWindows, LoadsByPathAndSaysWhyNot) {
    DynamicLibrary lib;
    // VORLA_BIN_DIR is joined to the literal at compile time; on failure Error() says why.
    ASSERT_TRUE(lib.Load(VORLA_BIN_DIR "/quorvel.dll")) << lib.Error();
    EXPECT_NE(lib.Symbol("OpenHidDevice"), nullptr);
    EXPECT_NE(lib.Symbol("GetHidAccessError"), nullptr);
    // A name the library does not export gives nullptr rather than failing the load.
    EXPECT_EQ(lib.Symbol("HidrawOnly"), nullptr);
    DynamicLibrary missing;
    EXPECT_FALSE(missing.Load("quorvel-missing.dll"));
    // The error text names the library that could not be loaded.
    EXPECT_NE(missing.Error().find("quorvel-missing.dll"), std::string::npos) << missing.Error();
}

} // namespace

// A state file another program holds open without sharing it: the read
// waits a moment and then says "not now"; nothing is judged, moved or saved.
TEST_F(FileNamesWindows, AHeldStateFileIsNotNowNotBad) {
    // Five profiles with ids 0x501 to 0x505, each with the valid magic, the first one current.
    ProfileList five;
    for (uint32_t id = 0x501; id <= 0x505; ++id) five.Add(ProfileFile{})->dwID = id;
    for (auto& p : five.profiles) p->dwMagic = ProfileMagic;
    five.current = five.profiles[0].get();
    ASSERT_TRUE(SaveProfiles(five, dir));
    ASSERT_TRUE(SaveCurrentId(five, dir));
    const std::string pro = dir + "pro.dct";
    // Share mode 0 allows no other open of the file while this handle lives.
    win32::Handle held(::CreateFileW(win32::Wide(pro).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    std::vector<uint8_t> bytes;
    int error = 0;
    EXPECT_FALSE(ReadFileBytes(pro, bytes, 1 << 16, error));
    EXPECT_EQ(error, kErrorFileInUse);

    ProfileList list;
    // Being held counts under cannotOpen, never under unreadable, and the file is not moved aside
    // to a ".bad" name.
    const StoredProfiles stored = BuildProfileList(list, dir, true);
    EXPECT_EQ(stored.unreadable, "");
    EXPECT_NE(stored.cannotOpen.find("pro.dct cannot be opened now (it is in use by another program)"),
              std::string::npos)
        << stored.cannotOpen;
    EXPECT_FALSE(PathEntryExists(pro + ".bad"));
    ProfileState state;
    bool busy = false;
    // ReadProfileState fails but sets busy, telling "in use" apart from damage.
    EXPECT_FALSE(ReadProfileState(dir, state, &busy));
    EXPECT_TRUE(busy);
    std::string why;
    EXPECT_FALSE(SaveProfiles(list, dir, &why));
    EXPECT_NE(why.find("in use by another program"), std::string::npos) << why;

    // Closing the handle frees the file: the same read now succeeds with all five profiles in
    // their saved order.
    held.Reset();
    EXPECT_TRUE(ReadProfileState(dir, state, &busy));
    EXPECT_FALSE(busy);
    EXPECT_EQ(state.profiles.size(), 5u);
    EXPECT_EQ(state.profiles[0].dwID, 0x501u);
}
