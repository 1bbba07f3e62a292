/*
 * Turns the four hexadecimal numbers of a "K<button>_<mode>" key into a KeyAssign.
 * ReadDefaultEntries fetches and parses the keys of one mode, and MakeDefaultEntry applies the
 * category rules.
 */
#include "config/DefaultEntries.h"

#include "config/AppConfig.h"
#include "config/NumberList.h"
#include "platform/UserDialogs.h"

#include <cstdio>

namespace vorla {

namespace {

constexpr size_t kEntryBuffer = 50;

constexpr uint32_t kCategoryKeyboard = 0x02;
constexpr uint32_t kCategorySpecial = 0x08;
constexpr uint32_t kCategoryExtended = 0x0B;

constexpr uint32_t kSniper = 0xA6;
constexpr uint32_t kFireKey = 0xA4;
constexpr uint32_t kCustomKey = 0xAD;
constexpr uint32_t kGunPreset = 0xC0;
constexpr uint32_t kKeyCombination = 0x020000A1;

} // namespace

KeyAssign MakeDefaultEntry(uint32_t t, uint32_t c, uint32_t p, uint32_t x) {
    t &= 0xFF;
    c &= 0xFF;
    KeyAssign e{};
    // The category goes in the top byte and the code in the low byte: t 0x08 and c 0xA6 give
    // 0x080000A6.
    e.dwFunID = (t << 24) | c;
    e.nMatrixIndex = int32_t(x & 0xFF);

    if (t == kCategorySpecial && (c == kSniper || c == kFireKey || c == kCustomKey)) {
        e.dwParameter = p;
    } else if (t == kCategorySpecial && c == kGunPreset) {
        e.dwParameter = p;
        const uint32_t gun = p & 0xF, option = (p >> 4) & 0xF;
        // p 0x21 picks gun 1, option 2, so GunValue[5] goes into bits 16-23. The largest index,
        // 6*3+2 = 20, stays within the 21 bytes.
        if (p < 0x10000 && gun < 7 && option < 3)
            e.dwParameter |= uint32_t(Config().GunValue[gun * 3 + option]) << 16;
    } else if (t == kCategoryKeyboard) {
        e.dwFunID = kKeyCombination;
        // c 0x04 and p 0x03 give stCombo 0x0403, and the function becomes the key combination
        // whatever c was.
        e.stCombo = (c << 8) | (p & 0x0F); // Ctrl, Shift, Alt, Win of the left hand
    } else if (t == kCategoryExtended) {
        e.dwParameter = ExtendedKeyValue(int(c));
        if (e.dwParameter == 0) Dialogs().SystemBox("Error", "UnSet ExKey Value");
        // ExtendedKeyValue is 0 for c of 4 and above, so a c of 5 or more shows both boxes.
        if (c > 4) Dialogs().SystemBox("Error", "Wrong ExKey Index");
    }
    return e;
}

int ReadDefaultEntries(const IniFile& ini, const std::string& section, int mode, KeyAssign (&table)[kKeyCount]) {
    int count = 0;
    for (int k = 1; k <= kKeyCount; ++k) {
        char key[16];
        std::snprintf(key, sizeof(key), "K%d_%d", k, mode);
        const std::string text = ini.GetString(section, key, "", kEntryBuffer);
        if (text.empty()) continue;
        uint32_t v[4] = {};
        // A line holding other than exactly four numbers is skipped and leaves its table entry
        // untouched.
        if (ParseNumberList(text, 16, v, 4) != 4) continue;
        table[k - 1] = MakeDefaultEntry(v[0], v[1], v[2], v[3]);
        ++count;
    }
    return count;
}

} // namespace vorla
