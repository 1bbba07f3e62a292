/*
 * An installed layout, read through an atomic pointer, wins over the session's, which is built on
 * first need and kept for the rest of the run.
 */
#include "platform/KeyboardLayout.h"

#include <atomic>

namespace vorla {

namespace {
std::atomic<const KeyboardLayout*> g_installed{nullptr};
} // namespace

const KeyboardLayout* CurrentKeyboardLayout() {
    if (const KeyboardLayout* l = g_installed.load()) return l;
    // Made once only; if it comes back null, every later call without an installed layout also
    // gets null.
    static const std::unique_ptr<KeyboardLayout> session = CreateSessionKeyboardLayout();
    return session.get();
}

void SetKeyboardLayout(const KeyboardLayout* layout) { g_installed = layout; }

} // namespace vorla
