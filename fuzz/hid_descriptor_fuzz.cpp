// HID report descriptors through the HID access library's parser, as the
// library reads them from sysfs or from the virtual mouse's listing.
#include "hidlib/ReportDescriptor.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const quorvel::ParsedDescriptor parsed = quorvel::ParseReportDescriptor(data, size);
    for (const quorvel::TopCollection& c : parsed.collections) {
        // Report lengths are counted in bytes of what the descriptor declares.
        if (c.inputLength < 0 || c.outputLength < 0 || c.featureLength < 0) __builtin_trap();
    }
    if (!parsed.ok && parsed.error.empty()) __builtin_trap();
    return 0;
}
