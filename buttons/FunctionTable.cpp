#include "buttons/FunctionTable.h"

namespace vorla {

namespace {

using L = FunctionLabel;
using P = MenuPlace;
using O = Offer;
using W = FunctionWord;

} // namespace

const std::vector<FunctionRow>& FunctionRows() {
    static const std::vector<FunctionRow> kRows = {
        // The top level of the menu, in its order.
        {kFunLeft, L::Text, "tc_click", P::Top, O::Always, W::Fixed, 0xF010},
        {kFunRight, L::Text, "tc_menu", P::Top, O::Always, W::Fixed, 0xF110},
        {kFunMiddle, L::Text, "tc_middle", P::Top, O::Always, W::Fixed, 0xF210},
        {kFunForward, L::Text, "tc_forward", P::Top, O::Always, W::Fixed, 0xF410},
        {kFunBack, L::Text, "tc_back", P::Top, O::Always, W::Fixed, 0xF310},
        {kFunFire, L::Fire, "tc_fire", P::Top, O::Always, W::Fire, 0},
        {kFunCombo, L::Keys, "tc_combokey", P::Top, O::Always, W::Keys, 0},
        {kFunThreeClick, L::Text, "tc_three", P::Top, O::Always, W::Fixed, 0x130},
        {kFunLighting, L::Text, "tc_rgb", P::Top, O::InDefaults, W::Fixed, 0x250},
        {kFunLightingSwitch, L::Text, "tc_rgbsw", P::Top, O::InDefaults, W::Fixed, 0x750},
        {kFunRateSwitch, L::Text, "tc_reportsw", P::Top, O::MenuRate, W::Fixed, 0x450},
        {kFunGun, L::Gun, "tc_chiji14", P::Top, O::Gun, W::Gun, 0, "tc_chiji1"},
        {kFunGun2, L::Text, "tc_chiji3", P::Top, O::Gun, W::Fixed, 0x850},
        {kFunDoubleClick, L::Text, "tc_dbclick", P::Top, O::MenuDB, W::Fixed, 0x0232F020},
        {kFunRightDoubleClick, L::Text, "tc_rdbclick", P::Top, O::MenuDB, W::Fixed, 0x0232F120},
        {kFunExtended + 0, L::Text, "tc_ex1", P::Top, O::Extended, W::Parameter, 0},
        {kFunExtended + 1, L::Text, "tc_ex2", P::Top, O::Extended, W::Parameter, 0},
        {kFunExtended + 2, L::Text, "tc_ex3", P::Top, O::Extended, W::Parameter, 0},
        {kFunExtended + 3, L::Text, "tc_ex4", P::Top, O::Extended, W::Parameter, 0},
        {kFunCustom, L::Text, "tc_customkey", P::Top, O::CustomKey, W::Parameter, 0},
        {kFunModeSwitch, L::Text, "tc_msg31", P::Top, O::ModeSwitch, W::Fixed, 0x650},
        {kFunOff, L::Text, "tc_key_off", P::Top, O::Always, W::Fixed, 0x150},
        {kFunMacro, L::Macro, "tc_msg25", P::Top, O::Always, W::Macro, 0, "tc_mac_def"},
        {kFunDpiParent, L::None, nullptr, P::Top, O::Always, W::None, 0, "tc_dpi"},
        {kFunMediaParent, L::None, nullptr, P::Top, O::Always, W::None, 0, "tc_media"},
        {kFunSniper, L::Sniper, "tc_snipe", P::Top, O::SnipMenu, W::DpiLock, 0},
        // The media sub-list, in its order.
        {kFunMediaPlayer, L::Text, "tc_kbmedia_msel", P::Media, O::Always, W::Fixed, 0x00010070},
        {kFunPlayPause, L::Text, "tc_PL", P::Media, O::Always, W::Fixed, 0x00000870},
        {kFunNextTrack, L::Text, "tc_next_media", P::Media, O::Always, W::Fixed, 0x00000170},
        {kFunPrevTrack, L::Text, "tc_pre_media", P::Media, O::Always, W::Fixed, 0x00000270},
        {kFunStop, L::Text, "tc_stop", P::Media, O::Always, W::Fixed, 0x00000470},
        {kFunMute, L::Text, "tc_mute", P::Media, O::Always, W::Fixed, 0x00001070},
        {kFunVolumeUp, L::Text, "tc_vol_up", P::Media, O::Always, W::Fixed, 0x00004070},
        {kFunVolumeDown, L::Text, "tc_vol_dw", P::Media, O::Always, W::Fixed, 0x00008070},
        {kFunMail, L::Text, "tc_kbmedia_mail", P::Media, O::Always, W::Fixed, 0x00100070},
        {kFunCalculator, L::Text, "tc_kbmedia_cal", P::Media, O::Always, W::Fixed, 0x00200070},
        {kFunMyComputer, L::Text, "tc_kbmedia_explore", P::Media, O::Always, W::Fixed, 0x00020070},
        {kFunWebHome, L::Text, "tc_kbmedia_main", P::Media, O::Always, W::Fixed, 0x02000070},
        // The DPI sub-list.
        {kFunDpiUp, L::Text, "tc_dpiadd", P::Dpi, O::Always, W::Fixed, 0x2040},
        {kFunDpiDown, L::Text, "tc_dpisub", P::Dpi, O::Always, W::Fixed, 0x4040},
        {kFunDpiCycle, L::Text, "tc_dpiloop", P::Dpi, O::Always, W::Fixed, 0x40},
        // Understood when a default table or a stored profile holds them.
        {kFunSingleKey, L::Keys, "tc_combokey", P::None, O::Always, W::Keys, 0},
        {kFunWebSearch, L::Text, "tc_kbmedia_search", P::None, O::Always, W::Fixed, 0x01000070},
        {kFunWebBack, L::Text, "tc_back", P::None, O::Always, W::Fixed, 0x04000070},
        {kFunWebForward, L::Text, "tc_forward", P::None, O::Always, W::Fixed, 0x08000070},
        {kFunWebStop, L::Text, "tc_kbmedia_stop", P::None, O::Always, W::Fixed, 0x10000070},
        {kFunWebRefresh, L::Text, "tc_kbmedia_refresh", P::None, O::Always, W::Fixed, 0x20000070},
        {kFunWebFavourites, L::Text, "tc_kbmedia_favor", P::None, O::Always, W::Fixed, 0x40000070},
        {kFunThreeClick8, L::Text, "tc_three", P::None, O::Always, W::Fixed, 0x130},
        {kFunShift, L::Text, "tc_shift", P::None, O::Always, W::None, 0},
        {kFunExtended + 4, L::Text, "tc_ex5", P::None, O::Always, W::Parameter, 0},
    };
    return kRows;
}

const FunctionRow* FindFunctionRow(uint32_t id) {
    for (const FunctionRow& row : FunctionRows())
        if (row.id == id) return &row;
    return nullptr;
}

} // namespace vorla
