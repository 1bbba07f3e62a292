// The virtual mouse on loopback TCP, bytes into the server as a peer sends
// them: each piece of the input goes out as it is on one of three
// connections, so the lengths before the packets are the input's too
// (zero, too large, cut short, several packets in one piece). Replies are
// read as a client reads them; after each input the mouse is put back to
// its power-on state.
//
// Piece: u8 connection (0-2), u16 length (little-endian), the bytes.
#include "InProcessMouse.h"

#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSendWaitMs = 100;

// Sends `size` bytes as they are; false when the server hung up or stopped
// reading.
bool SendRaw(int fd, const uint8_t* data, size_t size) {
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, kSendWaitMs) > 0) continue;
        }
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzsupport::InProcessMouse& mouse = *new fuzzsupport::InProcessMouse("tcp:127.0.0.1:0");
    fuzzsupport::RunPieces(mouse, data, size, SendRaw);
    return 0;
}
