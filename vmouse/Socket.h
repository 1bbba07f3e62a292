// The connections to vorla-vmouse, on every platform: the sockets of
// platform/Socket.h (a Unix socket, one packet per message, on Linux;
// loopback TCP on Linux and Windows), where on a stream each packet is sent
// as its length (u16, little-endian) and its bytes.
#pragma once

#include "platform/Socket.h"
#include "vmouse/Protocol.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vmouse {

using vorla::CloseSocket;
using vorla::IsStream;
using vorla::IsTcpAddress;
using vorla::kNoSocket;
using vorla::ParseTcpAddress;
using vorla::Socket;
using vorla::TcpAddress;

constexpr size_t kStreamHeader = 2; // a TCP packet's length, u16 little-endian

// The virtual mouse's address for this user (DefaultSocketPath).
inline std::string DefaultAddress() { return DefaultSocketPath(vorla::SocketUserId()); }

// One packet on the wire: on a stream its length first.
inline std::vector<uint8_t> Framed(const std::vector<uint8_t>& packet, bool stream) {
    if (!stream) return packet;
    std::vector<uint8_t> out{uint8_t(packet.size()), uint8_t(packet.size() >> 8)};
    out.insert(out.end(), packet.begin(), packet.end());
    return out;
}

} // namespace vmouse
