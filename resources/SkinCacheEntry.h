// The byte layout of a skin cache entry (a decoded skin picture kept on
// disk, see ui/SkinCache.h) and the checks an entry must pass before its
// pixels are used: this header, the variant's text (UTF-8), zeros up to
// dataOffset (a multiple of 64), then the rows of 32-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorla {

struct SkinCacheHeader {
    char magic[8];         // "VRLSKIN" and the layout's version (1)
    uint32_t byteOrder;    // kSkinCacheByteOrder as the writing machine stores it
    uint32_t width;
    uint32_t height;
    uint32_t bytesPerLine; // width * 4
    uint32_t format;       // SkinCacheFormat
    uint32_t variantSize;
    uint64_t sourceSize;   // the file's content the picture was made from
    uint64_t sourceHash;   // ContentHash of that content
    uint64_t pixelHash;    // ContentHash of the rows
    uint32_t dataOffset;
    uint32_t reserved;
};
static_assert(sizeof(SkinCacheHeader) == 64, "an entry's header is 64 bytes");

constexpr char kSkinCacheMagic[8] = {'V', 'R', 'L', 'S', 'K', 'I', 'N', 1};
constexpr uint32_t kSkinCacheByteOrder = 0x01020304;
enum SkinCacheFormat : uint32_t { kCachePremultiplied = 1, kCacheOpaque = 2 };
constexpr uint32_t kSkinCacheMaxSide = 16384;
constexpr uint32_t kSkinCacheMaxVariant = 256;

// Where the pixels of an entry with a variant of `variantSize` bytes start.
constexpr uint32_t SkinCacheDataOffset(uint32_t variantSize) {
    return (uint32_t(sizeof(SkinCacheHeader)) + variantSize + 63) & ~63u;
}

// What an entry must have been made from.
struct SkinCacheSource {
    uint64_t size = 0;
    uint64_t hash = 0; // ContentHash of the file's content
    std::string_view variant;
};

// Why the `size` bytes at `data` are not a usable entry for `source` (a
// short reason for the log), or nullptr when they are; `header` then holds
// the entry's header, and its pixels are the height * bytesPerLine bytes at
// data + dataOffset, all inside the entry.
const char* CheckSkinCacheEntry(const uint8_t* data, size_t size, const SkinCacheSource& source,
                                SkinCacheHeader& header);

} // namespace vorla
