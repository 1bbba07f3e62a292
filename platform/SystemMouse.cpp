#include "platform/SystemMouse.h"

#include <atomic>
#include <mutex>

namespace vorla {

namespace {
std::atomic<SystemMouseBackend*> g_installed{nullptr};

SystemMouseBackend& PlatformBackend() {
    static std::unique_ptr<SystemMouseBackend> backend = CreatePlatformSystemMouse();
    return *backend;
}
} // namespace

SystemMouseBackend& SystemMouse() {
    SystemMouseBackend* b = g_installed.load();
    return b ? *b : PlatformBackend();
}

void SetSystemMouse(SystemMouseBackend* backend) { g_installed = backend; }

} // namespace vorla
