#include "base/ContentHash.h"

#include <cstring>

namespace vorla {

namespace {
constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;

inline uint64_t Mix(uint64_t h) {
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    return h;
}
} // namespace

uint64_t ContentHash(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Four independent lanes of 8-byte words (a picture of a few MB takes
    // well under a millisecond), then the tail byte by byte.
    uint64_t lane[4] = {kMul, kMul ^ 1, kMul ^ 2, kMul ^ 3};
    size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        for (int k = 0; k < 4; ++k) {
            uint64_t w;
            std::memcpy(&w, p + i + 8 * k, 8);
            lane[k] = (lane[k] ^ w) * kMul;
            lane[k] ^= lane[k] >> 32;
        }
    }
    uint64_t h = uint64_t(size) * kMul;
    for (uint64_t l : lane) h = Mix(h ^ Mix(l));
    for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return Mix(h);
}

} // namespace vorla
