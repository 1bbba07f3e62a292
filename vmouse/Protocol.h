// What vorla-vmouse speaks on its Unix socket (SOCK_SEQPACKET: one packet is
// one message) or on loopback TCP (each packet preceded by its length, u16
// little-endian: vmouse/Socket.h). Shared by the virtual mouse, the HID
// access library, the device notifier and vorlactl.
//
// Every request starts with an op byte; every reply with a status byte
// (0 = done, otherwise an errno value).
//
//   List          -> status, device count, then per device:
//                    u16 vid, u16 pid, u8 product length, product (UTF-8),
//                    u16 descriptor length, report descriptor
//   Open          u8 device, u8 collection, u8 events -> status
//                 Binds the connection to one top-level collection. With
//                 events = 1 the connection afterwards carries only that
//                 collection's input reports, one packet each.
//   SetFeature    report bytes (id first) -> status
//   GetFeature    u16 length (id included), u8 report id -> status, report bytes
//   GetInput      u16 length, u8 report id -> status, report bytes
//   Control       command line (UTF-8) -> status (0 ok, 1 refused), text
//   Watch         -> status; then one packet per plug or unplug:
//                 u8 1 = arrival / 0 = removal, device name (UTF-8)
//
// Multi-byte numbers are little-endian.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vmouse {

enum Op : uint8_t {
    kOpList = 1,
    kOpOpen = 2,
    kOpSetFeature = 3,
    kOpGetFeature = 4,
    kOpGetInput = 5,
    kOpControl = 6,
    kOpWatch = 7,
};

constexpr size_t kMaxPacket = 8192;

// The socket: $VORLA_VMOUSE (a path, or "tcp:127.0.0.1:PORT"), else
// $XDG_RUNTIME_DIR/vorla-vmouse.sock, else /tmp/vorla-vmouse-<uid>.sock (the
// caller passes its uid). Windows has no default: there the virtual mouse
// is reached only through $VORLA_VMOUSE (empty: none).
inline std::string DefaultSocketPath(unsigned uid) {
    if (const char* env = std::getenv("VORLA_VMOUSE"); env && *env) return env;
#ifdef _WIN32
    (void)uid;
    return {};
#else
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) return std::string(run) + "/vorla-vmouse.sock";
    return "/tmp/vorla-vmouse-" + std::to_string(uid) + ".sock";
#endif
}

// Device name in arrival and removal notices: "USB#VID_3c5e&PID_2e41#vmouse/N".
inline std::string DeviceName(uint16_t vid, uint16_t pid, int index) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "USB#VID_%04x&PID_%04x#vmouse/%d", vid, pid, index);
    return buf;
}

inline void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
inline uint16_t GetU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

} // namespace vmouse
