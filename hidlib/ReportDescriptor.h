// HID report descriptor parser: turns one descriptor into its top-level
// collections with the report lengths Windows would show for each of them
// (the longest report of each kind, report id byte included).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

struct TopCollection {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    int inputLength = 0;   // bytes incl. the report id byte; 0 = no input report
    int outputLength = 0;
    int featureLength = 0;
    std::vector<uint8_t> inputIds; // report ids of the input reports (0 when the descriptor uses none)
};

struct ParsedDescriptor {
    bool ok = false;
    std::string error;   // why parsing failed
    bool usesReportIds = false;
    std::vector<TopCollection> collections;
};

ParsedDescriptor ParseReportDescriptor(const uint8_t* data, size_t size);

} // namespace quorvel
