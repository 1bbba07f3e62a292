// The report-descriptor parser: each top-level collection with the report
// lengths (report id byte included) that the device filter compares.
#include "hidlib/ReportDescriptor.h"

#include <gtest/gtest.h>

#include <vector>

using quorvel::ParseReportDescriptor;

namespace {

// The boot-protocol mouse of the HID class definition: no report ids,
// 3 buttons + 5 bits padding, X and Y as one byte each.
const std::vector<uint8_t> kBootMouse = {
    0x05, 0x01, // Usage Page (Generic Desktop)
    0x09, 0x02, // Usage (Mouse)
    0xA1, 0x01, // Collection (Application)
    0x09, 0x01, //   Usage (Pointer)
    0xA1, 0x00, //   Collection (Physical)
    0x05, 0x09, //     Usage Page (Button)
    0x19, 0x01, //     Usage Minimum (1)
    0x29, 0x03, //     Usage Maximum (3)
    0x15, 0x00, //     Logical Minimum (0)
    0x25, 0x01, //     Logical Maximum (1)
    0x95, 0x03, //     Report Count (3)
    0x75, 0x01, //     Report Size (1)
    0x81, 0x02, //     Input (Data, Variable, Absolute): 3 bits
    0x95, 0x01, //     Report Count (1)
    0x75, 0x05, //     Report Size (5)
    0x81, 0x01, //     Input (Constant): 5 bits padding
    0x05, 0x01, //     Usage Page (Generic Desktop)
    0x09, 0x30, //     Usage (X)
    0x09, 0x31, //     Usage (Y)
    0x15, 0x81, //     Logical Minimum (-127)
    0x25, 0x7F, //     Logical Maximum (127)
    0x75, 0x08, //     Report Size (8)
    0x95, 0x02, //     Report Count (2)
    0x81, 0x06, //     Input (Data, Variable, Relative): 16 bits
    0xC0,       //   End Collection
    0xC0,       // End Collection
};

// The gaming mouse's configuration interface: four vendor collections with
// report 6 (key matrix, 1151 bytes), report 4 (General block, 153 bytes),
// report 8 (mode report, 8 bytes) as feature reports and report 7 (device
// events, 4 bytes) as input report, then a consumer-control collection.
const std::vector<uint8_t> kGamingMouseVendor = {
    0x06, 0x00, 0xFF,       // Usage Page (Vendor 0xFF00)
    0x09, 0x01,             // Usage (1)
    0xA1, 0x01,             // Collection (Application)
    0x85, 0x06,             //   Report ID (6)
    0x15, 0x00,             //   Logical Minimum (0)
    0x26, 0xFF, 0x00,       //   Logical Maximum (255)
    0x75, 0x08,             //   Report Size (8)
    0x96, 0x7F, 0x04,       //   Report Count (1151)
    0x09, 0x01,             //   Usage (1)
    0xB1, 0x02,             //   Feature (Data, Variable, Absolute)
    0xC0,                   // End Collection
    0x06, 0x00, 0xFF,       // Usage Page (Vendor 0xFF00)
    0x09, 0x02,             // Usage (2)
    0xA1, 0x01,             // Collection (Application)
    0x85, 0x04,             //   Report ID (4)
    0x75, 0x08,             //   Report Size (8)
    0x95, 0x99,             //   Report Count (153)
    0x09, 0x02,             //   Usage (2)
    0xB1, 0x02,             //   Feature (Data, Variable, Absolute)
    0xC0,                   // End Collection
    0x06, 0x00, 0xFF,       // Usage Page (Vendor 0xFF00)
    0x09, 0x03,             // Usage (3)
    0xA1, 0x01,             // Collection (Application)
    0x85, 0x08,             //   Report ID (8)
    0x75, 0x08,             //   Report Size (8)
    0x95, 0x08,             //   Report Count (8)
    0x09, 0x03,             //   Usage (3)
    0xB1, 0x02,             //   Feature (Data, Variable, Absolute)
    0xC0,                   // End Collection
    0x06, 0x00, 0xFF,       // Usage Page (Vendor 0xFF00)
    0x09, 0x04,             // Usage (4)
    0xA1, 0x01,             // Collection (Application)
    0x85, 0x07,             //   Report ID (7)
    0x75, 0x08,             //   Report Size (8)
    0x95, 0x04,             //   Report Count (4)
    0x09, 0x04,             //   Usage (4)
    0x81, 0x02,             //   Input (Data, Variable, Absolute)
    0xC0,                   // End Collection
    0x05, 0x0C,             // Usage Page (Consumer)
    0x09, 0x01,             // Usage (Consumer Control)
    0xA1, 0x01,             // Collection (Application)
    0x85, 0x03,             //   Report ID (3)
    0x15, 0x00,             //   Logical Minimum (0)
    0x26, 0xFF, 0x03,       //   Logical Maximum (1023)
    0x19, 0x00,             //   Usage Minimum (0)
    0x2A, 0xFF, 0x03,       //   Usage Maximum (1023)
    0x75, 0x10,             //   Report Size (16)
    0x95, 0x01,             //   Report Count (1)
    0x81, 0x00,             //   Input (Data, Array)
    0xC0,                   // End Collection
};

// A keyboard whose LED output report and modifier input live in one
// collection; Push/Pop keep the report size across a nested vendor feature,
// and a 4-byte usage names its own page.
const std::vector<uint8_t> kKeyboardPushPop = {
    0x05, 0x01,                   // Usage Page (Generic Desktop)
    0x09, 0x06,                   // Usage (Keyboard)
    0xA1, 0x01,                   // Collection (Application)
    0x85, 0x01,                   //   Report ID (1)
    0x05, 0x07,                   //   Usage Page (Keyboard)
    0x75, 0x01,                   //   Report Size (1)
    0x95, 0x08,                   //   Report Count (8)
    0x81, 0x02,                   //   Input: 8 modifier bits
    0xA4,                         //   Push
    0x75, 0x08,                   //     Report Size (8)
    0x95, 0x06,                   //     Report Count (6)
    0x81, 0x00,                   //     Input (Array): 6 key bytes
    0xB4,                         //   Pop: report size 1, count 8 again
    0x05, 0x08,                   //   Usage Page (LEDs)
    0x95, 0x05,                   //   Report Count (5)
    0x91, 0x02,                   //   Output: 5 LED bits
    0x95, 0x03,                   //   Report Count (3)
    0x91, 0x01,                   //   Output (Constant): 3 bits padding
    0xC0,                         // End Collection
    0x0B, 0x01, 0x00, 0x00, 0xFF, // Usage (page 0xFF00, usage 1), 4-byte form
    0xA1, 0x01,                   // Collection (Application)
    0x85, 0x02,                   //   Report ID (2)
    0x75, 0x08,                   //   Report Size (8)
    0x95, 0x20,                   //   Report Count (32)
    0xB1, 0x02,                   //   Feature
    0x85, 0x05,                   //   Report ID (5)
    0x95, 0x40,                   //   Report Count (64): the longer feature report counts
    0xB1, 0x02,                   //   Feature
    0xFE, 0x02, 0x10, 0xAA, 0xBB, //   a long item, skipped
    0xC0,                         // End Collection
};

struct Expect {
    uint16_t page, usage;
    int in, out, feature;
};

void CheckCollections(const std::vector<uint8_t>& desc, const std::vector<Expect>& expected, bool ids) {
    const auto parsed = ParseReportDescriptor(desc.data(), desc.size());
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.usesReportIds, ids);
    ASSERT_EQ(parsed.collections.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("collection " + std::to_string(i));
        const auto& c = parsed.collections[i];
        EXPECT_EQ(c.usagePage, expected[i].page);
        EXPECT_EQ(c.usage, expected[i].usage);
        EXPECT_EQ(c.inputLength, expected[i].in);
        EXPECT_EQ(c.outputLength, expected[i].out);
        EXPECT_EQ(c.featureLength, expected[i].feature);
    }
}

} // namespace

TEST(ReportDescriptor, BootMouseWithoutReportIdsStillCountsTheIdByte) {
    CheckCollections(kBootMouse, {{0x01, 0x02, 4, 0, 0}}, false);
}

TEST(ReportDescriptor, GamingMouseOffersEachVendorCollectionWithItsLengths) {
    CheckCollections(kGamingMouseVendor,
                     {{0xFF00, 1, 0, 0, 1152},
                      {0xFF00, 2, 0, 0, 154},
                      {0xFF00, 3, 0, 0, 9},
                      {0xFF00, 4, 5, 0, 0},
                      {0x0C, 1, 3, 0, 0}},
                     true);
    const auto parsed = ParseReportDescriptor(kGamingMouseVendor.data(), kGamingMouseVendor.size());
    EXPECT_EQ(parsed.collections[3].inputIds, std::vector<uint8_t>{7});
    EXPECT_EQ(parsed.collections[4].inputIds, std::vector<uint8_t>{3});
}

TEST(ReportDescriptor, PushPopExtendedUsageAndLongItems) {
    CheckCollections(kKeyboardPushPop, {{0x01, 0x06, 8, 2, 0}, {0xFF00, 0x01, 0, 0, 65}}, true);
}

TEST(ReportDescriptor, BrokenDescriptorsAreRefused) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"item runs past the end", {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x96, 0x7F}},
        {"end collection without collection", {0xC0}},
        {"collection not closed", {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x81, 0x02}},
        {"pop without push", {0xB4}},
        {"report id 0", {0x85, 0x00}},
        {"truncated long item", {0xFE, 0x05}},
        // Report Size 0xFFFFFFFF x Report Count 0x7FFF: a length no int holds.
        {"report longer than any HID report",
         {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x96, 0xFF, 0x7F, 0xB1, 0x02, 0xC0}},
        // Two input fields of 16000 bytes each: alone each would fit.
        {"fields adding up past the longest report",
         {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x96, 0x80, 0x3E, 0x81, 0x02, 0x81, 0x02, 0xC0}},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseReportDescriptor(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(parsed.ok) << c.name;
        EXPECT_FALSE(parsed.error.empty()) << c.name;
    }
}

TEST(ReportDescriptor, TheLongestReportStillParses) {
    // 16383 data bytes + the id byte: the longest report a HID device carries.
    const std::vector<uint8_t> bytes = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08,
                                        0x96, 0xFF, 0x3F, 0xB1, 0x02, 0xC0};
    const auto parsed = ParseReportDescriptor(bytes.data(), bytes.size());
    ASSERT_TRUE(parsed.ok) << parsed.error;
    ASSERT_EQ(parsed.collections.size(), 1u);
    EXPECT_EQ(parsed.collections[0].featureLength, 16384);
}

TEST(ReportDescriptor, EmptyDescriptorHasNoCollections) {
    const auto parsed = ParseReportDescriptor(nullptr, 0);
    EXPECT_TRUE(parsed.ok);
    EXPECT_TRUE(parsed.collections.empty());
}
