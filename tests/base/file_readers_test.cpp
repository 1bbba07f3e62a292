// Every reader of a file the program is handed takes only a regular file and
// never waits: a folder, a FIFO or a device in a file's place is refused at
// once with a reason. (A reader that blocks on the FIFO hangs this test.)
#include "platform/FileIo.h"
#include "config/IniFile.h"
#include "macro/MacroFile.h"
#include "markup/MarkupDocument.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

#include "tests/support/Fifo.h"

using namespace vorla;
namespace fs = std::filesystem;

namespace {

class FileReadersTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorla-readers-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "folder");
        fifo = std::make_unique<testsupport::PipeInPlace>(dir / "fifo");
        ASSERT_TRUE(fifo->Ok());
        std::ofstream(dir / "file") << "[OPT]\nKey=1\n";
    }
    void TearDown() override {
        fifo.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::unique_ptr<testsupport::PipeInPlace> fifo;
};

// One way of reading each kind of file: returns the reason it failed (0: read).
struct Reader {
    const char* name;
    bool givesReason; // its result is the reason itself
    std::function<int(const std::string&)> read;
};

const Reader kReaders[] = {
    {"ReadFileBytes", true, [](const std::string& path) {
         std::vector<uint8_t> bytes;
         int error = 0;
         ReadFileBytes(path, bytes, 1 << 20, error);
         return error;
     }},
    // A folder listing gave it as a file (it changed since): the opened file
    // is still checked.
    {"ReadFileBytes, listed as a file", true, [](const std::string& path) {
         std::vector<uint8_t> bytes;
         int error = 0;
         ReadFileBytes(path, bytes, 1 << 20, error, true);
         return error;
     }},
    {"cfg.ini", true, [](const std::string& path) {
         IniFile ini;
         int error = 0;
         ini.Load(path, error);
         return error;
     }},
    {"text.xml", false, [](const std::string& path) {
         MarkupDocument doc;
         return doc.LoadFile(path) ? 0 : doc.Error().empty() ? -100 : 1;
     }},
    {"macro file", false, [](const std::string& path) {
         MacroRecord r{};
         int error = 0;
         return ReadMacroFile(path, 0, r, error) == MacroFileResult::OpenFailed ? error : 0;
     }},
    {"macro file, listed as a file", true, [](const std::string& path) {
         MacroRecord r{};
         int error = 0;
         return ReadMacroFile(path, 0, r, error, true) == MacroFileResult::OpenFailed ? error : 0;
     }},
};

} // namespace

TEST_F(FileReadersTest, OnlyRegularFilesAreReadAndNothingWaits) {
    struct Case {
        const char* what;
        fs::path path;
        int error; // from ReadFileBytes and the cfg.ini reader
    } cases[] = {
        {"a folder", dir / "folder", EISDIR},
        {"a FIFO", fifo->Path(), kErrorNotRegularFile},
        {"the null device", testsupport::kNullDevice, kErrorNotRegularFile},
        {"missing", dir / "missing", ENOENT},
    };
    for (const Case& c : cases) {
        for (const Reader& r : kReaders) {
            const int got = r.read(c.path.string());
            EXPECT_NE(got, 0) << r.name << " read " << c.what;
            if (r.givesReason) {
                EXPECT_EQ(got, c.error) << r.name << " on " << c.what;
            }
        }
    }
    // The reasons as a user reads them.
    EXPECT_EQ(FileErrorText(EISDIR), "Is a directory");
    EXPECT_EQ(FileErrorText(kErrorNotRegularFile), "not a regular file");
    // A regular file still reads.
    IniFile ini;
    int error = 0;
    ASSERT_TRUE(ini.Load((dir / "file").string(), error));
    EXPECT_EQ(ini.GetInt("OPT", "Key", 0), 1);
}
