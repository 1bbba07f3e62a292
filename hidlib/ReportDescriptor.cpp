/*
 * Walks a HID report descriptor item by item, keeping the global state (saved and restored by push
 * and pop) and the local usages, and sums the bits of each input, output and feature report per
 * report id. When a top-level collection closes, its longest report of each kind becomes that
 * collection's length in bytes, and its input report ids are listed. A malformed item ends the
 * walk with ok left false and an error text, so callers must check ok before using collections.
 */
#include "hidlib/ReportDescriptor.h"

#include <algorithm>
#include <map>

namespace quorvel {

namespace {

// Item types and tags of the short items this parser acts on.
enum : int { kMain = 0, kGlobal = 1, kLocal = 2 };
enum : int { kInput = 0x8, kOutput = 0x9, kCollection = 0xA, kFeature = 0xB, kEndCollection = 0xC };
enum : int { kUsagePage = 0x0, kReportSize = 0x7, kReportId = 0x8, kReportCount = 0x9, kPush = 0xA, kPop = 0xB };
enum : int { kUsage = 0x0 };

struct Globals {
    uint32_t usagePage = 0;
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint32_t reportId = 0;
};

// The longest report a HID device can carry (the kernel's HID_MAX_BUFFER_SIZE),
// report id byte included. A descriptor declaring a longer one is broken: its
// lengths would not even fit the numbers the device filter compares.
constexpr uint64_t kMaxReportBytes = 16384;
// This leaves room for the id byte: 16383 data bytes are at most 131064 bits.
constexpr uint64_t kMaxReportBits = (kMaxReportBytes - 1) * 8;

// Bits per (kind, report id) inside one top-level collection.
struct Sizes {
    std::map<uint32_t, uint64_t> bits[3]; // input, output, feature
};

int LongestBytes(const std::map<uint32_t, uint64_t>& bits) {
    uint64_t longest = 0;
    for (const auto& [id, n] : bits) longest = std::max(longest, n);
    // Bits are rounded up to whole bytes, plus one id byte even when the descriptor has no ids: 24
    // bits give 4 bytes, and no report of the kind gives 0.
    return bits.empty() ? 0 : int((longest + 7) / 8) + 1; // + the report id byte
}

} // namespace

ParsedDescriptor ParseReportDescriptor(const uint8_t* data, size_t size) {
    ParsedDescriptor out;
    Globals g;
    std::vector<Globals> stack;
    std::vector<uint32_t> usages; // local usages since the last main item
    int depth = 0;
    TopCollection current;
    Sizes sizes;

    size_t i = 0;
    while (i < size) {
        const uint8_t prefix = data[i];
        // A long item is 0xFE, a data size byte, a tag byte and then the data, so it spans 3 +
        // size bytes.
        if (prefix == 0xFE) { // long item: size, tag, data; carries nothing we need
            if (i + 2 >= size) {
                out.error = "truncated long item";
                return out;
            }
            i += 3 + data[i + 1];
            continue;
        }
        // The low two prefix bits give 0, 1, 2 or 4 data bytes, read little-endian; bits 2-3 are
        // the type and the high nibble the tag. Example: 0x75 0x08 is global tag 7, report size 8.
        const size_t len = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (i + 1 + len > size) {
            out.error = "item runs past the end at offset " + std::to_string(i);
            return out;
        }
        uint32_t value = 0;
        for (size_t b = 0; b < len; ++b) value |= uint32_t(data[i + 1 + b]) << (8 * b);
        const int type = (prefix >> 2) & 3;
        const int tag = prefix >> 4;
        i += 1 + len;

        if (type == kGlobal) {
            switch (tag) {
            case kUsagePage: g.usagePage = value; break;
            case kReportSize: g.reportSize = value; break;
            case kReportCount: g.reportCount = value; break;
            case kReportId:
                // Report id 0 is reserved. Reports declared before any Report ID item count under
                // id 0.
                if (value == 0 || value > 255) {
                    out.error = "report id out of range";
                    return out;
                }
                g.reportId = value;
                out.usesReportIds = true;
                break;
            case kPush: stack.push_back(g); break;
            case kPop:
                if (stack.empty()) {
                    out.error = "pop without push";
                    return out;
                }
                g = stack.back();
                stack.pop_back();
                break;
            default: break;
            }
        } else if (type == kLocal) {
            // A 4-byte usage carries its own page in the high 16 bits.
            if (tag == kUsage) usages.push_back(len == 4 ? value : (g.usagePage << 16) | value);
        } else if (type == kMain) {
            switch (tag) {
            case kCollection:
                if (depth == 0) {
                    current = TopCollection{};
                    // Sizes restart here, so each top-level collection's lengths count only its
                    // own reports.
                    sizes = Sizes{};
                    // Page and usage come from the first usage since the last main item, or from
                    // the current page with usage 0 when there is none.
                    const uint32_t u = usages.empty() ? (g.usagePage << 16) : usages.front();
                    current.usagePage = uint16_t(u >> 16);
                    current.usage = uint16_t(u);
                }
                ++depth;
                break;
            case kEndCollection:
                if (depth == 0) {
                    out.error = "end collection without collection";
                    return out;
                }
                if (--depth == 0) {
                    current.inputLength = LongestBytes(sizes.bits[0]);
                    current.outputLength = LongestBytes(sizes.bits[1]);
                    current.featureLength = LongestBytes(sizes.bits[2]);
                    for (const auto& [id, n] : sizes.bits[0]) current.inputIds.push_back(uint8_t(id));
                    out.collections.push_back(current);
                }
                break;
            case kInput:
            case kOutput:
            case kFeature:
                // Data items outside any collection are ignored.
                if (depth > 0) {
                    const int kind = tag == kInput ? 0 : tag == kOutput ? 1 : 2;
                    uint64_t& bits = sizes.bits[kind][g.reportId];
                    // Example: report size 8 and count 3 add 24 bits to this kind and id.
                    const uint64_t add = uint64_t(g.reportSize) * g.reportCount; // < 2^64
                    // bits never exceeds the limit, so this subtraction cannot wrap and the sum is
                    // checked without overflowing.
                    if (add > kMaxReportBits - bits) {
                        out.error = "report " + std::to_string(g.reportId) + " is longer than " +
                                    std::to_string(kMaxReportBytes) + " bytes";
                        return out;
                    }
                    bits += add;
                }
                break;
            default: break;
            }
            // Local items last only until the next main item.
            usages.clear();
        }
    }
    if (depth != 0) {
        out.error = "collection not closed";
        return out;
    }
    out.ok = true;
    return out;
}

} // namespace quorvel
