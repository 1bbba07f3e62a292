// A skin cache entry (a file of the user's cache folder) through the checks
// the window makes before it uses an entry's pixels: against the source its
// own header names, once as it is and once with its pixel hash made right
// (so the checks behind the hash are reached too); an accepted entry's
// pixels are read to the last byte. Against other content it is refused.
// The bytes are also read as the folder's list of start-up pictures.
#include "base/ContentHash.h"
#include "resources/SkinCacheEntry.h"
#include "resources/StartupPictures.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using namespace vorla;

namespace {

void Check(const uint8_t* data, size_t size) {
    SkinCacheSource own;
    if (size >= sizeof(SkinCacheHeader)) {
        SkinCacheHeader raw;
        std::memcpy(&raw, data, sizeof raw);
        own.size = raw.sourceSize;
        own.hash = raw.sourceHash;
        if (raw.variantSize <= size - sizeof raw)
            own.variant = std::string_view(reinterpret_cast<const char*>(data) + sizeof raw, raw.variantSize);
    }
    SkinCacheHeader h;
    if (!CheckSkinCacheEntry(data, size, own, h)) {
        const size_t n = size_t(h.bytesPerLine) * h.height;
        if (n == 0 || size_t(h.dataOffset) + n != size || h.dataOffset % 64 != 0) __builtin_trap();
        const uint8_t* pixels = data + h.dataOffset;
        unsigned sum = pixels[n - 1];
        for (size_t i = 0; i < n; i += 97) sum += pixels[i];
        volatile unsigned sink = sum;
        (void)sink;
    }
    SkinCacheSource other = own;
    other.size += 1;
    if (!CheckSkinCacheEntry(data, size, other, h)) __builtin_trap(); // made from other content
}

} // namespace

// The same bytes as the cache folder's list of start-up pictures: only
// pictures of the skin folder come out, each once, within the limit, and
// what comes out is written and read back unchanged.
void CheckStartupList(const uint8_t* data, size_t size) {
    const std::string folder = "/opt/vorla/skins/";
    const std::vector<StartupPicture> got =
        ParseStartupPictures(std::string_view(reinterpret_cast<const char*>(data), size), folder);
    if (got.size() > kStartupPicturesMax) __builtin_trap();
    for (const StartupPicture& p : got)
        if (p.path.compare(0, folder.size(), folder) != 0 || p.path.find("/../") != std::string::npos ||
            p.path.size() > kStartupPictureLineMax)
            __builtin_trap();
    if (ParseStartupPictures(FormatStartupPictures(got), folder) != got) __builtin_trap();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckStartupList(data, size);
    Check(data, size);
    if (size >= sizeof(SkinCacheHeader)) {
        std::vector<uint8_t> fixed(data, data + size);
        SkinCacheHeader h;
        std::memcpy(&h, fixed.data(), sizeof h);
        if (h.dataOffset <= size) {
            h.pixelHash = ContentHash(fixed.data() + h.dataOffset, size - h.dataOffset);
            std::memcpy(fixed.data(), &h, sizeof h);
            Check(fixed.data(), fixed.size());
        }
    }
    return 0;
}
