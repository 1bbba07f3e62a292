/*
 * Holds the single table of button functions and three lookups over it. FindFunctionRow matches a
 * row's own id exactly. FunctionIdOfKind finds the first row of a parameter kind. FunctionRowOf
 * maps any stored or chosen id to the row that stands for it, first by category and special codes,
 * then by the first row that shares its 24-bit code. Row order is the menu order within each
 * place, and it decides which row the lookups return when two rows share a code or a kind.
 */
#include "buttons/FunctionTable.h"

#include "record/ProfileRecord.h"

namespace vorla {

namespace {

using K = ParameterKind;
using P = MenuPlace;
using O = Offer;

} // namespace

// The table is a function-local static built on the first call, so the row pointers the lookups
// return stay valid for the life of the process.
const std::vector<FunctionRow>& FunctionRows() {
    static const std::vector<FunctionRow> kRows = {
        // The top level of the menu, in its order.
        {kFunLeft, K::None, "tc_click", P::Top, O::Always, 0xF010},
        {kFunRight, K::None, "tc_menu", P::Top, O::Always, 0xF110},
        {kFunMiddle, K::None, "tc_middle", P::Top, O::Always, 0xF210},
        {kFunForward, K::None, "tc_forward", P::Top, O::Always, 0xF410},
        {kFunBack, K::None, "tc_back", P::Top, O::Always, 0xF310},
        {kFunFire, K::Fire, "tc_fire", P::Top, O::Always, 0},
        {kFunCombo, K::Keys, "tc_combokey", P::Top, O::Always, 0},
        {kFunThreeClick, K::None, "tc_three", P::Top, O::Always, 0x130},
        {kFunLighting, K::None, "tc_rgb", P::Top, O::InDefaults, 0x250},
        {kFunLightingSwitch, K::None, "tc_rgbsw", P::Top, O::InDefaults, 0x750},
        {kFunRateSwitch, K::None, "tc_reportsw", P::Top, O::MenuRate, 0x450},
        {kFunGun, K::Gun, "tc_chiji14", P::Top, O::Gun, 0, "tc_chiji1"},
        {kFunGun2, K::None, "tc_chiji3", P::Top, O::Gun, 0x850},
        {kFunDoubleClick, K::None, "tc_dbclick", P::Top, O::MenuDB, 0x0232F020},
        {kFunRightDoubleClick, K::None, "tc_rdbclick", P::Top, O::MenuDB, 0x0232F120},
        {kFunExtended + 0, K::Extended, "tc_ex1", P::Top, O::Extended, 0},
        {kFunExtended + 1, K::Extended, "tc_ex2", P::Top, O::Extended, 0},
        {kFunExtended + 2, K::Extended, "tc_ex3", P::Top, O::Extended, 0},
        {kFunExtended + 3, K::Extended, "tc_ex4", P::Top, O::Extended, 0},
        {kFunCustom, K::Custom, "tc_customkey", P::Top, O::CustomKey, 0},
        {kFunModeSwitch, K::None, "tc_msg31", P::Top, O::ModeSwitch, 0x650},
        {kFunOff, K::None, "tc_key_off", P::Top, O::Always, 0x150},
        {kFunMacro, K::Macro, "tc_msg25", P::Top, O::Always, 0, "tc_mac_def"},
        {kFunDpiParent, K::None, nullptr, P::Top, O::Always, 0, "tc_dpi"},
        {kFunMediaParent, K::None, nullptr, P::Top, O::Always, 0, "tc_media"},
        {kFunSniper, K::DpiLock, "tc_snipe", P::Top, O::SnipMenu, 0},
        // The media sub-list, in its order.
        {kFunMediaPlayer, K::None, "tc_kbmedia_msel", P::Media, O::Always, 0x00010070},
        {kFunPlayPause, K::None, "tc_PL", P::Media, O::Always, 0x00000870},
        {kFunNextTrack, K::None, "tc_next_media", P::Media, O::Always, 0x00000170},
        {kFunPrevTrack, K::None, "tc_pre_media", P::Media, O::Always, 0x00000270},
        {kFunStop, K::None, "tc_stop", P::Media, O::Always, 0x00000470},
        {kFunMute, K::None, "tc_mute", P::Media, O::Always, 0x00001070},
        {kFunVolumeUp, K::None, "tc_vol_up", P::Media, O::Always, 0x00004070},
        {kFunVolumeDown, K::None, "tc_vol_dw", P::Media, O::Always, 0x00008070},
        {kFunMail, K::None, "tc_kbmedia_mail", P::Media, O::Always, 0x00100070},
        {kFunCalculator, K::None, "tc_kbmedia_cal", P::Media, O::Always, 0x00200070},
        {kFunMyComputer, K::None, "tc_kbmedia_explore", P::Media, O::Always, 0x00020070},
        {kFunWebHome, K::None, "tc_kbmedia_main", P::Media, O::Always, 0x02000070},
        // The DPI sub-list.
        {kFunDpiUp, K::None, "tc_dpiadd", P::Dpi, O::Always, 0x2040},
        {kFunDpiDown, K::None, "tc_dpisub", P::Dpi, O::Always, 0x4040},
        {kFunDpiCycle, K::None, "tc_dpiloop", P::Dpi, O::Always, 0x40},
        // Understood when a default table or a stored profile holds them.
        {kFunSingleKey, K::Keys, "tc_combokey", P::None, O::Always, 0},
        {kFunWebSearch, K::None, "tc_kbmedia_search", P::None, O::Always, 0x01000070},
        {kFunWebBack, K::None, "tc_back", P::None, O::Always, 0x04000070},
        {kFunWebForward, K::None, "tc_forward", P::None, O::Always, 0x08000070},
        {kFunWebStop, K::None, "tc_kbmedia_stop", P::None, O::Always, 0x10000070},
        {kFunWebRefresh, K::None, "tc_kbmedia_refresh", P::None, O::Always, 0x20000070},
        {kFunWebFavourites, K::None, "tc_kbmedia_favor", P::None, O::Always, 0x40000070},
        {kFunThreeClick8, K::None, "tc_three", P::None, O::Always, 0x130},
        {kFunShift, K::None, "tc_shift", P::None, O::Always, 0},
        {kFunExtended + 4, K::Extended, "tc_ex5", P::None, O::Always, 0},
    };
    return kRows;
}

// Linear scan in row order, for example 0x01000017 gives the three-click row; null when no row has
// exactly this id.
const FunctionRow* FindFunctionRow(uint32_t id) {
    for (const FunctionRow& row : FunctionRows())
        if (row.id == id) return &row;
    return nullptr;
}

// For Keys this returns kFunCombo, because its row precedes kFunSingleKey; for Extended it returns
// kFunExtended + 0. When no row has the kind it returns 0, and FindFunctionRow(0) then gives null
// because no row has id 0.
uint32_t FunctionIdOfKind(ParameterKind kind) {
    for (const FunctionRow& row : FunctionRows())
        if (row.parameter == kind) return row.id;
    return 0;
}

const FunctionRow* FunctionRowOf(uint32_t id) {
    const uint32_t cat = FunCategory(id), code = FunCode(id);
    // The macro check comes first: any id IsMacroFunction accepts, whatever its code, maps to the
    // Macro-kind row, found by kind rather than by its id.
    if (IsMacroFunction(id)) return FindFunctionRow(FunctionIdOfKind(ParameterKind::Macro));
    // Every category-2 id maps to the combination row; 0x020000A0 (kFunSingleKey) gets the
    // kFunCombo row, not its own.
    if (cat == kCatKey) return FindFunctionRow(kFunCombo);
    // Code 0xA4 means the fire key under any category, and this is tested before the extended
    // check, so 0x0B0000A4 is also a fire key.
    if (code == FunCode(kFunFire)) return FindFunctionRow(kFunFire);
    // An extended id needs an exact row: 0x0B000005 and higher give null instead of falling
    // through to the code search.
    if (cat == kCatExtended) return FindFunctionRow(id);
    // Only the low byte of the code is compared, so a category-8 id carrying a DPI step above
    // 0xA6, such as 0x080001A6, maps to the sniper row.
    if (cat == kCatSpecial && (code & 0xFF) == FunCode(kFunSniper)) return FindFunctionRow(kFunSniper);
    // Fallback: the first row with the same code outside the key, macro and extended categories,
    // ignoring the id's own category. So 0x04000011 (code 0x11) gives the left click, and
    // 0x08000017 gives the mouse three-click row that precedes kFunThreeClick8.
    for (const FunctionRow& row : FunctionRows()) {
        const uint32_t rowCat = FunCategory(row.id);
        if (rowCat != kCatKey && !IsMacroFunction(row.id) && rowCat != kCatExtended && FunCode(row.id) == code)
            return &row;
    }
    // No row has this code, for example 0x01000099.
    return nullptr;
}

} // namespace vorla
