#include "app/TextTable.h"

#include "markup/MarkupDocument.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace vorla {

namespace {

// The named keys, grouped by where the program shows them.
const char* const kNamedKeys[] = {
    // application shell and main window
    "tc_title", "tc_mutex", "tc_config", "tc_exit", "tc_version", "tc_restore", "tc_apply",
    "tc_profile", "tc_page1", "tc_page2", "tc_page3", "tc_page4", "tc_msg2", "tc_msg3",
    "tc_msg5", "tc_msg12", "tc_msg13", "tc_msg15", "tc_msg32", "tc_msg33", "tc_msg35",
    "tc_msg36", "tc_mainweb", "tc_error", "tc_hz", "tc_mode1", "tc_mode2", "tc_mode3",
    "tc_macro_msg17",
    // dialog buttons and message box
    "tc_ok", "tc_cancel", "tc_tips",
    // button functions and key names
    "tc_click", "tc_menu", "tc_middle", "tc_forward", "tc_back", "tc_dbclick", "tc_rdbclick",
    "tc_key_off", "tc_mac_def", "tc_PL", "tc_stop", "tc_pre_media", "tc_next_media", "tc_vol_up",
    "tc_vol_dw", "tc_mute", "tc_kbmedia_stop", "tc_kbmedia_search", "tc_kbmedia_mail",
    "tc_kbmedia_main", "tc_kbmedia_explore", "tc_kbmedia_cal", "tc_kbmedia_refresh",
    "tc_kbmedia_favor", "tc_kbmedia_msel", "tc_combokey", "tc_media", "tc_combo_tips", "tc_dpi",
    "tc_dpiadd", "tc_dpisub", "tc_dpiloop", "tc_three", "tc_fire", "tc_rgb", "tc_snipe",
    "tc_shift", "tc_reportsw", "tc_customkey", "tc_rgbsw", "tc_msg1", "tc_msg9", "tc_msg20",
    "tc_msg21", "tc_msg25", "tc_msg31", "tc_msg37", "tc_msg38", "tc_adv_str1", "tc_adv_str2",
    "tc_adv_str3", "tc_adv_str4", "tc_adv_str5", "tc_adv_str6", "tc_adv_str24",
    // fire key and gun presets
    "tc_str1", "tc_str2", "tc_str3", "tc_msg7", "tc_msg26", "tc_msg27", "tc_msg29", "tc_msg30",
    // macros
    "tc_scrollup", "tc_scrolldown", "tc_macro_stop", "tc_macro_start", "tc_macro_list",
    "tc_macro_key_list", "tc_macro_auto", "tc_macro_loop", "tc_macro_loop1", "tc_macro_loop2",
    "tc_macro_loop3", "tc_macro_msg1", "tc_macro_msg3", "tc_macro_msg4", "tc_macro_msg5",
    "tc_macro_msg6", "tc_macro_msg7", "tc_macro_msg8", "tc_macro_msg9", "tc_macro_msg10",
    "tc_macro_msg11", "tc_macro_msg12", "tc_macro_msg13", "tc_macro_msg14", "tc_macro_msg15",
    "tc_macro_msg16", "tc_macro_msg18", "tc_macro_msg19", "tc_macro_msg20", "tc_macro_msg21",
    "tc_macro_msg22", "tc_msg6",
    // DPI, report rate and lighting
    "tc_s", "tc_msg19", "tc_msg22", "tc_msg23", "tc_msg28", "tc_adv_str7", "tc_adv_str8",
    "tc_adv_str9", "tc_adv_str10", "tc_adv_str11", "tc_adv_str12", "tc_adv_str13",
    "tc_adv_str14", "tc_adv_str15", "tc_adv_str16", "tc_adv_str17", "tc_adv_str18",
    "tc_adv_str19", "tc_adv_str20", "tc_adv_str21", "tc_adv_str22", "tc_adv_str23",
    // welcome screen and support links
    "tc_msg24", "tc_web",
    // read but shown nowhere
    "tc_reg", "tc_appdata", "tc_reset", "tc_msfun", "tc_ms_str1", "tc_ms_str2", "tc_ms_str3",
    "tc_ms_str4", "tc_ms_str5", "tc_ms_str6", "tc_ms_str7", "tc_ms_str8", "tc_ms_str9",
    "tc_macro_msg2", "tc_msg4", "tc_msg8", "tc_msg10", "tc_msg11", "tc_msg14", "tc_msg16",
    "tc_msg17", "tc_msg18", "tc_msg34", "tc_singlekey", "tc_windows", "tc_led_mode1",
    "tc_led_mode2", "tc_led_mode3", "tc_led_mode4",};

constexpr int kGunTextCount = 21;     // tc_chiji1 .. tc_chiji21
constexpr int kExtendedKeyCount = 5;  // tc_ex1 .. tc_ex5

std::vector<std::string> BuildKeys() {
    std::vector<std::string> keys(std::begin(kNamedKeys), std::end(kNamedKeys));
    for (int i = 1; i <= kGunTextCount; ++i) keys.push_back("tc_chiji" + std::to_string(i));
    for (int i = 1; i <= kExtendedKeyCount; ++i) keys.push_back("tc_ex" + std::to_string(i));
    return keys;
}

std::unordered_map<std::string, std::string>& Table() {
    static std::unordered_map<std::string, std::string> table;
    return table;
}

} // namespace

const std::string& Text(const std::string& key) {
    static const std::string empty;
    const auto& t = Table();
    const auto it = t.find(key);
    return it == t.end() ? empty : it->second;
}

void SetText(const std::string& key, const std::string& value) { Table()[key] = value; }

void ClearTexts() { Table().clear(); }

const std::vector<std::string>& TextKeys() {
    static const std::vector<std::string> keys = BuildKeys();
    return keys;
}

std::vector<std::string> LoadedTextKeys() {
    std::vector<std::string> keys;
    for (const auto& entry : Table()) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::string LookupText(const MarkupDocument& doc, const std::string& key) {
    // Only the first "config" element of the root is searched; when it does
    // not hold the key, a "config" element inside it, and so on.
    for (MarkupElement config = doc.Root().Child("config"); config; config = config.Child("config")) {
        if (MarkupElement e = config.Child(key)) return e.Text();
    }
    return {};
}

bool LoadTexts(const std::string& path) {
    ClearTexts();
    MarkupDocument doc;
    if (!doc.LoadFile(path)) return false;
    // Every key the file has, by the rule of LookupText: the first element of
    // a name in the outermost "config" that has one decides, even when empty.
    std::unordered_set<std::string> seen;
    for (MarkupElement config = doc.Root().Child("config"); config; config = config.Child("config")) {
        for (MarkupElement e = config.FirstChild(); e; e = e.Next()) {
            std::string key = e.Name();
            if (key == "config" || !seen.insert(key).second) continue;
            std::string text = e.Text();
            if (!text.empty()) Table()[std::move(key)] = std::move(text);
        }
    }
    return true;
}

} // namespace vorla
