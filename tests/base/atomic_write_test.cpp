// Saves through a temporary file: its name belongs to the writing process,
// and what a dead process left behind is cleared, never in the way.
#include "platform/FileIo.h"
#include "platform/Process.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace vorla {
namespace {

// The id of a process that has ended (on Windows: an id no process has).
uint32_t DeadProcess() {
#ifdef _WIN32
    return 0x7FFFFFF0u;
#else
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return uint32_t(child);
#endif
}

TEST(AtomicWrite, LeftoversOfDeadWritersNeverStandInTheWay) {
    const fs::path dir = fs::temp_directory_path() / "vorla-atomic-write";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string target = (dir / "pro.dct").string();
    const uint32_t dead = DeadProcess();
    // Every name of the older form used up, a dead writer's file, a live
    // writer's file (this process: kept), and another file that is no temporary.
    for (int n = 0; n < 120; ++n) std::ofstream(target + ".tmp" + std::to_string(n)) << "old";
    std::ofstream(TemporaryName(target, dead, 3)) << "dead";
    std::ofstream(TemporaryName(target, CurrentProcessId(), 900)) << "mine";
    std::ofstream(target + ".tmp.notes") << "keep";
    std::ofstream((dir / "curid.dct.tmp1").string()) << "other file";

    int err = 0;
    EXPECT_EQ(WriteFileAtomically(target, "new", 3, err), WriteResult::Ok) << err;
    EXPECT_EQ(testsupport::FileText(target), "new");

    EXPECT_EQ(RemoveStaleTemporaries(target), 121);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    const std::vector<std::string> expected = {"curid.dct.tmp1", "pro.dct",
                                               fs::path(TemporaryName(target, CurrentProcessId(), 900)).filename().string(),
                                               "pro.dct.tmp.notes"};
    std::vector<std::string> sortedExpected = expected;
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(left, sortedExpected);
    fs::remove_all(dir);
}

// A save respects what the user made of the file: a link (a dotfile setup)
// stays a link and the file it leads to gets the content; a file marked
// read-only keeps its content and its mark.
TEST(AtomicWrite, ALinkStaysALinkAndAReadOnlyFileIsLeftAlone) {
    const fs::path dir = testsupport::TestFolder("vorla-atomic-");
    int err = 0;

    const fs::path readOnly = dir / "curid.dct";
    std::ofstream(readOnly) << "old";
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(WriteFileAtomically(readOnly.string(), "new", 3, err), WriteResult::CreateFailed);
    EXPECT_EQ(err, kErrorReadOnly);
    EXPECT_EQ(FileErrorText(err), "it is marked read-only");
    EXPECT_EQ(testsupport::FileText(readOnly), "old");
    EXPECT_EQ(fs::status(readOnly).permissions() & fs::perms::owner_write, fs::perms::none);
    fs::permissions(readOnly, fs::perms::owner_write, fs::perm_options::add);

#ifndef _WIN32 // links on Linux (dotfile managers make them); Windows' need rights a user rarely has
    fs::create_directories(dir / "dotfiles");
    std::ofstream(dir / "dotfiles" / "pro.dct") << "old";
    const fs::path link = dir / "pro.dct", second = dir / "second.dct";
    fs::create_symlink("dotfiles/pro.dct", link); // relative, as `ln -s` makes them
    fs::create_symlink(link, second);             // and a link to the link
    for (const fs::path& through : {link, second}) {
        const std::string text = "through " + through.filename().string();
        ASSERT_EQ(WriteFileAtomically(through.string(), text.data(), text.size(), err), WriteResult::Ok) << err;
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(second)));
        EXPECT_EQ(testsupport::FileText(dir / "dotfiles" / "pro.dct"), text);
    }
    // A link whose file is not there yet: the file is made where it points.
    fs::create_symlink("dotfiles/new.dct", dir / "dangling.dct");
    ASSERT_EQ(WriteFileAtomically((dir / "dangling.dct").string(), "made", 4, err), WriteResult::Ok) << err;
    EXPECT_EQ(testsupport::FileText(dir / "dotfiles" / "new.dct"), "made");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "dangling.dct")));
#endif
    fs::remove_all(dir);
}

// Which failures of a read mean "the file is there, but not now" (left
// alone, never taken for bad content) and which "it is not a file of ours".
TEST(FileErrors, CannotOpenNowIsNotBadContent) {
    const struct {
        int error;
        bool notNow;
    } rows[] = {
        {kErrorFileInUse, true}, {EACCES, true}, {EPERM, true}, {EIO, true}, {EBUSY, true},
        {0, false}, {ENOENT, false}, {EISDIR, false}, {kErrorNotRegularFile, false}, {kErrorFileTooLarge, false},
    };
    for (const auto& r : rows) EXPECT_EQ(CannotOpenNow(r.error), r.notNow) << FileErrorText(r.error);
    EXPECT_EQ(FileErrorText(kErrorFileInUse), "it is in use by another program");
}

} // namespace
} // namespace vorla
