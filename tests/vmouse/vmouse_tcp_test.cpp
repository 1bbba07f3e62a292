// The virtual mouse over loopback TCP (how Windows reaches it): the same
// protocol, each packet preceded by its length, taken apart and put together
// whatever pieces the stream delivers; a peer's bad length ends only its own
// connection; the same time limits as the Unix socket; loopback addresses only.
#include "tests/support/RunCommand.h"
#include "vmouse/Launcher.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string Bin(const std::string& name) { return std::string(VORLA_BIN_DIR) + "/" + name; }

class TcpMouse : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mouse.Running()) << mouse.Error(); }

    // Sends `bytes` as they are, in pieces of `piece` bytes with a pause between.
    static void SendRaw(int fd, const std::vector<uint8_t>& bytes, size_t piece) {
        for (size_t at = 0; at < bytes.size(); at += piece) {
            const size_t n = std::min(piece, bytes.size() - at);
            ASSERT_EQ(::send(fd, bytes.data() + at, n, MSG_NOSIGNAL), ssize_t(n));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    vmouse::PrivateMouse mouse{Bin("vorla-vmouse"), "tcp:127.0.0.1:0"};
};

TEST_F(TcpMouse, PacketsArriveWholeWhateverPiecesTheStreamBrings) {
    ASSERT_EQ(mouse.Socket().rfind("tcp:127.0.0.1:", 0), 0u) << mouse.Socket();
    const int fd = vmouse::Connect(mouse.Socket());
    ASSERT_GE(fd, 0);
    const std::vector<uint8_t> show = {vmouse::kOpControl, 's', 'h', 'o', 'w', ' ', 'm', 'o', 'd', 'e'};
    std::string mode; // the mode report in hex, as "show mode" answers
    ASSERT_TRUE(mouse.Run("show mode", mode));
    struct Case {
        const char* name;
        size_t piece;
        int copies; // requests in one go
    } cases[] = {{"one piece", 1000, 1}, {"byte by byte", 1, 1}, {"two requests at once", 1000, 2}};
    for (const Case& c : cases) {
        std::vector<uint8_t> wire;
        for (int i = 0; i < c.copies; ++i) {
            const std::vector<uint8_t> one = vmouse::Framed(show, true);
            wire.insert(wire.end(), one.begin(), one.end());
        }
        SendRaw(fd, wire, c.piece);
        for (int i = 0; i < c.copies; ++i) {
            std::vector<uint8_t> reply;
            ASSERT_TRUE(vmouse::ReceivePacket(fd, reply)) << c.name << ": " << std::strerror(errno);
            EXPECT_EQ(reply[0], 0) << c.name;
            EXPECT_EQ(std::string(reply.begin() + 1, reply.end()), mode + "\n") << c.name;
        }
    }
    ::close(fd);

    // An event connection gets report 7 of a press, as one packet.
    const int events = vmouse::Connect(mouse.Socket());
    std::vector<uint8_t> reply;
    ASSERT_TRUE(vmouse::Transact(events, {vmouse::kOpOpen, 0, 4, 1}, reply));
    ASSERT_EQ(reply[0], 0);
    std::string text;
    ASSERT_TRUE(mouse.Run("press 6", text)) << text;
    ASSERT_TRUE(vmouse::ReceivePacket(events, reply));
    EXPECT_EQ(reply, (std::vector<uint8_t>{7, 1, 3, 6, 0}));
    ::close(events);
}

TEST_F(TcpMouse, ABadLengthEndsOnlyThatConnection) {
    const std::vector<uint8_t> bad[] = {{0, 0}, {0xFF, 0xFF, 1}, {0x01, 0x20, 1}}; // 0, 65535, 8193 bytes
    for (const std::vector<uint8_t>& wire : bad) {
        const int fd = vmouse::Connect(mouse.Socket());
        ASSERT_GE(fd, 0);
        SendRaw(fd, wire, 1000);
        std::vector<uint8_t> reply;
        EXPECT_FALSE(vmouse::ReceivePacket(fd, reply, 2000));
        EXPECT_EQ(errno, EPIPE) << "hung up, not left waiting";
        ::close(fd);
        std::string text;
        EXPECT_TRUE(mouse.Run("show", text)) << "the others are still served";
    }
    // A connection that ends half-way through a packet harms nobody either.
    const int fd = vmouse::Connect(mouse.Socket());
    SendRaw(fd, {10, 0, vmouse::kOpControl}, 1000);
    ::close(fd);
    std::string text;
    EXPECT_TRUE(mouse.Run("show", text));
}

// A TCP listener that never accepts and never answers (the system completes
// the connection for it): every call ends within its time limit.
TEST(VirtualMouseTcp, EveryClientCallHasATimeLimit) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    const std::string address = "tcp:127.0.0.1:" + std::to_string(ntohs(addr.sin_port));

    int status = 0;
    std::string text;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(vmouse::Control(address, "show", status, text, 500));
    EXPECT_EQ(errno, ETIMEDOUT);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    const auto r = testsupport::RunCommand("env VORLA_VMOUSE=" + address + " timeout 60 " + Bin("vorlactl") +
                                           " vmouse show 2>&1");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("did not answer within 3 s"), std::string::npos) << r.out;
    ::close(listener);

    // Nobody listens any more: refused at once.
    EXPECT_FALSE(vmouse::Control(address, "show", status, text));
    EXPECT_EQ(errno, ECONNREFUSED);
}

TEST(VirtualMouseTcp, LoopbackAddressesOnly) {
    struct Case {
        const char* address;
        bool client;    // a client may use it
        bool server;    // vorla-vmouse may listen on it
    } cases[] = {
        {"tcp:127.0.0.1:4000", true, true},
        {"tcp:127.8.9.10:4000", true, true},
        {"tcp:127.0.0.1:0", false, true}, // any free port: for listening only
        {"tcp:10.0.0.1:4000", false, false},
        {"tcp:0.0.0.0:4000", false, false},
        {"tcp:localhost:4000", false, false},
        {"tcp:127.0.0.1:65536", false, false},
        {"tcp:127.0.0.1:", false, false},
        {"tcp:127.0.0.1:80x", false, false},
        {"tcp:127.0.0.256:4000", false, false},
        {"tcp:127.0.0.1.5:4000", false, false},
        {"tcp:[::1]:4000", false, false},
    };
    for (const Case& c : cases) {
        vmouse::TcpAddress addr;
        EXPECT_EQ(vmouse::ParseTcpAddress(c.address, addr), c.client) << c.address;
        EXPECT_EQ(vmouse::ParseTcpAddress(c.address, addr, true), c.server) << c.address;
        if (!c.client) {
            const auto r = testsupport::RunCommand("env VORLA_VMOUSE='" + std::string(c.address) + "' timeout 60 " +
                                                   Bin("vorlactl") + " vmouse show 2>&1");
            EXPECT_EQ(r.status, 1) << c.address << "\n" << r.out;
            EXPECT_NE(r.out.find("is not a loopback TCP address"), std::string::npos) << r.out;
        }
        if (!c.server) {
            const auto r = testsupport::RunCommand("timeout 60 " + Bin("vorla-vmouse") + " --socket '" +
                                                   std::string(c.address) + "' 2>&1");
            EXPECT_EQ(r.status, 1) << c.address << "\n" << r.out;
            EXPECT_NE(r.out.find("not a loopback TCP address"), std::string::npos) << r.out;
        }
    }
}

} // namespace
