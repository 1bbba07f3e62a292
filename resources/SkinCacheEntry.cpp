/*
 * Checks a cached skin picture in order of cost: header fields, total size, match to the source,
 * then a hash over all pixels.
 */
#include "resources/SkinCacheEntry.h"

#include "base/ContentHash.h"

#include <cstring>

namespace vorla {

const char* CheckSkinCacheEntry(const uint8_t* data, size_t size, const SkinCacheSource& source,
                                SkinCacheHeader& h) {
    h = SkinCacheHeader{};
    if (!data || size < sizeof h) return "too short";
    // Copied rather than cast, so `data` need not be aligned; `h` was reset first, so a failure
    // leaves no stale fields.
    std::memcpy(&h, data, sizeof h);
    if (std::memcmp(h.magic, kSkinCacheMagic, sizeof h.magic) != 0 || h.byteOrder != kSkinCacheByteOrder)
        return "not an entry of this version";
    if ((h.format != kCachePremultiplied && h.format != kCacheOpaque) || h.width == 0 || h.height == 0 ||
        h.width > kSkinCacheMaxSide || h.height > kSkinCacheMaxSide || h.bytesPerLine != h.width * 4 ||
        h.variantSize > kSkinCacheMaxVariant || h.dataOffset != SkinCacheDataOffset(h.variantSize))
        return "a damaged header";
    // Done in 64 bits so the sum cannot wrap. An equal size keeps the variant and the pixels
    // inside the buffer; for example, a variant of 10 bytes gives dataOffset 128.
    if (uint64_t(size) != uint64_t(h.dataOffset) + uint64_t(h.bytesPerLine) * h.height)
        return "a size that does not match its header";
    if (h.sourceSize != source.size || h.sourceHash != source.hash || h.variantSize != source.variant.size() ||
        std::memcmp(data + sizeof h, source.variant.data(), source.variant.size()) != 0)
        return "made from another picture";
    if (ContentHash(data + h.dataOffset, size_t(h.bytesPerLine) * h.height) != h.pixelHash)
        return "damaged pixels";
    return nullptr;
}

} // namespace vorla
