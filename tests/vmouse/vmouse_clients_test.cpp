// The virtual mouse and its clients: the server never waits for one client,
// every client call has a time limit, and only a socket is ever replaced.
#include "tests/support/VmouseProcess.h"
#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

using Result = testsupport::CommandResult;

// A program of the build, ended after a minute at most (status 124).
Result RunProgram(const std::string& command) {
    const std::string cmd = "timeout 60 " + command + " 2>&1";
    return testsupport::RunCommand(cmd);
}

std::string Bin(const std::string& name) { return std::string(VORLA_BIN_DIR) + "/" + name; }

// A connection bound to one collection of the virtual mouse (0: pointer,
// 1: key matrix, 2: General block, 3: mode report, 4: events).
int Bound(const std::string& socket, uint8_t collection, bool events) {
    const int fd = vmouse::Connect(socket);
    std::vector<uint8_t> reply;
    if (fd < 0 || !vmouse::Transact(fd, {vmouse::kOpOpen, 0, collection, uint8_t(events)}, reply) || reply[0] != 0)
        return -1;
    return fd;
}

bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

// What arrives on a connection until it has nothing more: packets, then
// whether the other side hung up.
bool HungUpAfterDraining(int fd) {
    std::vector<uint8_t> packet(vmouse::kMaxPacket);
    for (;;) {
        const ssize_t n = ::recv(fd, packet.data(), packet.size(), MSG_DONTWAIT);
        if (n == 0) return true;
        if (n < 0) return false;
    }
}

} // namespace

// A listener that never reads its events and a client that sends without
// reading its replies hold up nobody; the listener is hung up once its queue
// is full. A slowed transfer holds back only its own reply.
TEST(VirtualMouseClients, TheServerNeverWaitsForOneClient) {
    testsupport::VmouseProcess vm;
    ASSERT_TRUE(vm.Ready());
    const int deaf = Bound(vm.Socket(), 4, true);
    ASSERT_GE(deaf, 0);
    const int sender = vmouse::Connect(vm.Socket());
    ASSERT_GE(sender, 0);
    int sent = 0;
    while (::send(sender, "\x01", 1, MSG_DONTWAIT | MSG_NOSIGNAL) == 1 && sent < 100000) ++sent;
    EXPECT_GT(sent, 0);

    // Every press sends report 7 to the deaf listener.
    const int presses = 2 * int(vmouse::kMaxPacket); // far more than any queue keeps
    for (int i = 0; i < presses; ++i) {
        int status = -1;
        std::string text;
        ASSERT_TRUE(vmouse::Control(vm.Socket(), i % 2 ? "press 6" : "press 7", status, text)) << "press " << i;
        ASSERT_EQ(status, 0) << text;
    }
    EXPECT_TRUE(HungUpAfterDraining(deaf));
    ::close(deaf);

    // A transfer slowed by the delay fault: meanwhile others are answered.
    vm.Do("faults delay 2000");
    const int slow = Bound(vm.Socket(), 2, false);
    ASSERT_GE(slow, 0);
    std::vector<uint8_t> request{vmouse::kOpGetFeature};
    vmouse::PutU16(request, 154);
    request.push_back(4);
    ASSERT_TRUE(vmouse::SendPacket(slow, request));
    EXPECT_NE(vm.Do("show").find("watching plug notices"), std::string::npos);
    EXPECT_FALSE(Readable(slow)); // its reply is still held back
    std::vector<uint8_t> reply;
    ASSERT_TRUE(vmouse::ReceivePacket(slow, reply, vmouse::kTransferTimeoutMs));
    EXPECT_EQ(reply[0], 0);
    EXPECT_EQ(reply.size(), 1u + 154u);
    ::close(slow);
    ::close(sender);
}

// A socket where nobody answers (a stuck virtual mouse, or another program)
// ends every client call with ETIMEDOUT and vorlactl with a clear line.
TEST(VirtualMouseClients, EveryClientCallHasATimeLimit) {
    char folder[] = "/tmp/vorla-silent-XXXXXX";
    ASSERT_TRUE(::mkdtemp(folder));
    const std::string path = std::string(folder) + "/silent.sock";
    const int listener = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 0), 0); // accepts nothing, answers nothing

    std::vector<int> queued; // connections waiting in the full backlog
    struct Case {
        const char* name;
        std::function<void()> before;
    } cases[] = {
        {"connected, never answered", [] {}},
        {"backlog full: never accepted", [&] {
             for (int i = 0, fd = 0; i < 8 && (fd = vmouse::Connect(path, 100)) >= 0; ++i) queued.push_back(fd);
         }},
    };
    for (const Case& c : cases) {
        c.before();
        int status = 0;
        std::string text;
        EXPECT_FALSE(vmouse::Control(path, "show", status, text)) << c.name;
        EXPECT_EQ(errno, ETIMEDOUT) << c.name;
    }

    ::setenv("VORLA_VMOUSE", path.c_str(), 1);
    Result r = RunProgram(Bin("vorlactl") + " vmouse show");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("did not answer within"), std::string::npos) << r.out;
    r = RunProgram(Bin("vorlactl") + " device watch --seconds 1 --app-dir " + VORLA_TEST_DATA + "/profile/product --data-dir " +
            folder);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("did not answer within"), std::string::npos) << r.out;
    ::unsetenv("VORLA_VMOUSE");
    for (int fd : queued) ::close(fd);
    ::close(listener);
    fs::remove_all(folder);
}

// The virtual mouse replaces a stale socket, never anything else.
TEST(VirtualMouseClients, OnlyASocketIsEverReplaced) {
    char folder[] = "/tmp/vorla-notsock-XXXXXX";
    ASSERT_TRUE(::mkdtemp(folder));
    const fs::path dir = folder;
    std::ofstream(dir / "precious") << "keep";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a file", [&](const fs::path& p) { std::ofstream(p) << "keep"; }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a link to a file", [&](const fs::path& p) { fs::create_symlink(dir / "precious", p); }},
    };
    for (const Case& c : cases) {
        const fs::path p = dir / "vm.sock";
        fs::remove_all(p);
        c.make(p);
        Result r = RunProgram(Bin("vorla-vmouse") + " --socket " + p.string());
        EXPECT_EQ(r.status, 1) << c.name << "\n" << r.out;
        EXPECT_NE(r.out.find("is not a socket"), std::string::npos) << c.name << "\n" << r.out;
        r = RunProgram("env VORLA_VMOUSE=" + p.string() + " " + Bin("vorlactl") + " vmouse start");
        EXPECT_EQ(r.status, 1) << c.name << "\n" << r.out;
        EXPECT_TRUE(fs::exists(fs::symlink_status(p))) << c.name;
    }
    std::ifstream in(dir / "precious");
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");

    // A socket left behind by a virtual mouse that ended is taken over.
    const fs::path stale = dir / "stale.sock";
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", stale.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    const std::string env = "env VORLA_VMOUSE=" + stale.string() + " ";
    Result r = RunProgram(env + Bin("vorlactl") + " vmouse start");
    EXPECT_EQ(r.status, 0) << r.out;
    r = RunProgram(env + Bin("vorlactl") + " vmouse stop");
    EXPECT_EQ(r.status, 0) << r.out;

    // A virtual mouse that cannot start: vorlactl passes on its own reason.
    r = RunProgram("env VORLA_VMOUSE=" + (dir / "no-such-folder" / "vm.sock").string() + " " + Bin("vorlactl") +
                   " vmouse start");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("vorla-vmouse: bind " + (dir / "no-such-folder" / "vm.sock").string() +
                         ": No such file or directory"),
              std::string::npos)
        << r.out;
    fs::remove_all(dir);
}
