// Little-endian loads and stores for the byte formats (state files, profile
// and macro files, device reports). Every stored or transferred record is
// read and written through these, whatever the host's byte order.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorla {

inline uint16_t LoadU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t LoadU32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline int32_t LoadI32(const uint8_t* p) { return int32_t(LoadU32(p)); }
inline int16_t LoadI16(const uint8_t* p) { return int16_t(LoadU16(p)); }

inline void StoreU16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void StoreU32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
inline void StoreI32(uint8_t* p, int32_t v) { StoreU32(p, uint32_t(v)); }
inline void StoreI16(uint8_t* p, int16_t v) { StoreU16(p, uint16_t(v)); }

} // namespace vorla
