// The session's keyboard layout on Linux, through xkbcommon:
//   - on an X display, the X server's keymap and its active group;
//   - otherwise (a Wayland session hands its keymap only to the toolkit),
//     the layout the environment names (XKB_DEFAULT_LAYOUT, ...), else the
//     system's keyboard configuration (/etc/default/keyboard), else
//     xkbcommon's default.
// A key is asked by its place: the evdev code of the virtual-key code's
// place (platform/KeyPlaces), its first shift level in the layout.
#include "platform/linux/XkbKeyboardLayout.h"

#include "base/LogSink.h"
#include "base/Utf.h"
#include "platform/KeyPlaces.h"

#include <clocale>
#include <cstdlib>
#include <cwctype>
#include <fstream>
#include <locale.h>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace vorla {

namespace {

struct ContextDeleter {
    void operator()(xkb_context* c) const { xkb_context_unref(c); }
};
struct KeymapDeleter {
    void operator()(xkb_keymap* k) const { xkb_keymap_unref(k); }
};
using Context = std::unique_ptr<xkb_context, ContextDeleter>;
using Keymap = std::unique_ptr<xkb_keymap, KeymapDeleter>;

// Dead keys give no character of their own: the spacing accent stands for them.
char32_t DeadKeyCharacter(xkb_keysym_t sym) {
    switch (sym) {
    case XKB_KEY_dead_grave: return U'`';
    case XKB_KEY_dead_acute: return U'\u00B4';
    case XKB_KEY_dead_circumflex: return U'^';
    case XKB_KEY_dead_tilde: return U'~';
    case XKB_KEY_dead_diaeresis: return U'\u00A8';
    case XKB_KEY_dead_cedilla: return U'\u00B8';
    default: return 0;
    }
}

char32_t Upper(char32_t c) {
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    return utf8 ? char32_t(::towupper_l(wint_t(c), utf8)) : c;
}

class XkbKeyboardLayout : public KeyboardLayout {
public:
    XkbKeyboardLayout(Context context, Keymap keymap, xkb_layout_index_t layout)
        : m_context(std::move(context)), m_keymap(std::move(keymap)), m_layout(layout) {}

    std::optional<std::string> Character(unsigned vk) const override {
        const KeyPlace* place = KeyPlaceOfVk(vk);
        if (!place) return std::nullopt;
        const xkb_keycode_t keycode = place->evdev + 8;
        const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(m_keymap.get(), keycode);
        if (layouts == 0) return std::string();
        const xkb_keysym_t* syms = nullptr;
        const int n =
            xkb_keymap_key_get_syms_by_level(m_keymap.get(), keycode, m_layout < layouts ? m_layout : 0, 0, &syms);
        if (n < 1) return std::string();
        char32_t c = xkb_keysym_to_utf32(syms[0]);
        if (c == 0) c = DeadKeyCharacter(syms[0]);
        if (c == 0 || c < 0x20) return std::string();
        return CodePointToUtf8(Upper(c));
    }

private:
    Context m_context;
    Keymap m_keymap;
    xkb_layout_index_t m_layout;
};

Context NewContext() { return Context(xkb_context_new(XKB_CONTEXT_NO_FLAGS)); }

// The keymap of the X server at DISPLAY and its active group.
std::unique_ptr<KeyboardLayout> FromXServer() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return nullptr;
    xcb_connection_t* conn = xcb_connect(nullptr, nullptr);
    std::unique_ptr<KeyboardLayout> result;
    if (conn && !xcb_connection_has_error(conn) &&
        xkb_x11_setup_xkb_extension(conn, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)) {
        const int32_t device = xkb_x11_get_core_keyboard_device_id(conn);
        Context context = NewContext();
        Keymap keymap(context && device >= 0
                          ? xkb_x11_keymap_new_from_device(context.get(), conn, device, XKB_KEYMAP_COMPILE_NO_FLAGS)
                          : nullptr);
        if (keymap) {
            xkb_state* state = xkb_x11_state_new_from_device(keymap.get(), conn, device);
            const xkb_layout_index_t group = state ? xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE) : 0;
            if (state) xkb_state_unref(state);
            result = std::make_unique<XkbKeyboardLayout>(std::move(context), std::move(keymap), group);
            LogPrint("KeyboardLayout: the X server's keymap (group %u)", unsigned(group));
        }
    }
    if (conn) xcb_disconnect(conn);
    return result;
}

// XKBLAYOUT="de" and the like from the system's keyboard configuration.
std::string SystemSetting(const std::string& key) {
    std::ifstream in("/etc/default/keyboard");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + "=", 0) != 0) continue;
        std::string v = line.substr(key.size() + 1);
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
        return v;
    }
    return {};
}

} // namespace

std::unique_ptr<KeyboardLayout> XkbKeyboardLayoutFromNames(const std::string& layout, const std::string& variant,
                                                          const std::string& options) {
    Context context = NewContext();
    if (!context) return nullptr;
    xkb_rule_names names{};
    names.layout = layout.empty() ? nullptr : layout.c_str();
    names.variant = variant.empty() ? nullptr : variant.c_str();
    names.options = options.empty() ? nullptr : options.c_str();
    Keymap keymap(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) return nullptr;
    return std::make_unique<XkbKeyboardLayout>(std::move(context), std::move(keymap), 0);
}

std::unique_ptr<KeyboardLayout> CreateSessionKeyboardLayout() {
    if (auto x = FromXServer()) return x;
    const char* env = std::getenv("XKB_DEFAULT_LAYOUT");
    // Only the first layout of a list counts: it is the one a session starts with.
    auto first = [](std::string v) { return v.substr(0, v.find(',')); };
    const std::string layout = env && *env ? "" : first(SystemSetting("XKBLAYOUT"));
    const std::string variant = env && *env ? "" : first(SystemSetting("XKBVARIANT"));
    auto result = XkbKeyboardLayoutFromNames(layout, variant);
    LogPrint("KeyboardLayout: %s", result ? (env && *env ? "the layout XKB_DEFAULT_LAYOUT names"
                                                         : layout.empty() ? "xkbcommon's default layout"
                                                                          : ("the system's layout " + layout).c_str())
                                          : "none (key names from the US table)");
    return result;
}

} // namespace vorla
