// Saves through a temporary file: its name belongs to the writing process,
// and what a dead process left behind is cleared, never in the way.
#include "base/FileIo.h"
#include "platform/Process.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace vorla
