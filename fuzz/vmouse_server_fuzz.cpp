// The virtual mouse's socket protocol, requests into the server: the input
// is a list of packets, each sent by one of three connections to a virtual
// mouse serving in this process (as vorla-vmouse does), whose replies are
// read as a client reads them. After each input the mouse is put back to its
// power-on state.
//
// Packet: u8 connection (0-2), u16 length (little-endian), the bytes.
#include "InProcessMouse.h"
#include "vmouse/Client.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzsupport::InProcessMouse& mouse = *new fuzzsupport::InProcessMouse(""); // serves until the process ends
    fuzzsupport::RunPieces(mouse, data, size, [](int fd, const uint8_t* bytes, size_t length) {
        return vmouse::SendPacket(fd, std::vector<uint8_t>(bytes, bytes + length), 100);
    });
    return 0;
}
