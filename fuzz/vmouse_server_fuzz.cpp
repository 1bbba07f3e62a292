// The virtual mouse's socket protocol, requests into the server: the input
// is a list of packets, each sent by one of three connections to a virtual
// mouse serving in this process (as vorla-vmouse does), whose replies are
// read as a client reads them. After each input the mouse is put back to its
// power-on state.
//
// Packet: u8 connection (0-2), u16 length (little-endian), the bytes.
#include "InProcessMouse.h"
#include "vmouse/Client.h"

#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kConnections = 3;
constexpr int kMaxPackets = 32;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzsupport::InProcessMouse& mouse = *new fuzzsupport::InProcessMouse(""); // serves until the process ends
    mouse.EnsureRunning();

    int fds[kConnections] = {-1, -1, -1};
    size_t at = 0;
    for (int n = 0; n < kMaxPackets && at + 3 <= size; ++n) {
        const int c = data[at] % kConnections;
        size_t length = size_t(data[at + 1]) | size_t(data[at + 2]) << 8;
        at += 3;
        if (length > size - at) length = size - at;
        const std::vector<uint8_t> packet(data + at, data + at + length);
        at += length;
        if (fds[c] < 0) fds[c] = vmouse::Connect(mouse.Path(), 1000);
        if (fds[c] < 0) break; // stopped: the next input meets a new one
        if (!vmouse::SendPacket(fds[c], packet, 100)) {
            ::close(fds[c]);
            fds[c] = -1;
            continue;
        }
        fuzzsupport::Drain(fds[c]);
    }
    for (int& fd : fds)
        if (fd >= 0) ::close(fd);

    int status = 0;
    std::string text;
    vmouse::Control(mouse.Path(), "reset", status, text, 1000);
    return 0;
}
