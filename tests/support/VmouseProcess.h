// A private vorla-vmouse for one GoogleTest test: started on a socket in a
// fresh temporary folder (VORLA_VMOUSE points there while it lives), stopped
// and removed at the end.
#pragma once

#include "vmouse/Launcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

class VmouseProcess {
public:
    VmouseProcess() : m_mouse(std::string(VORLA_BIN_DIR) + "/vorla-vmouse") {
        EXPECT_TRUE(m_mouse.Running()) << m_mouse.Error();
    }

    bool Ready() const { return vmouse::Answers(m_mouse.Socket()); }

    // Runs a control command; fails the test when it is refused.
    std::string Do(const std::string& command) const {
        std::string reply;
        EXPECT_TRUE(m_mouse.Run(command, reply)) << command << ": " << reply;
        return reply;
    }

    // The bytes of "general", "matrix" or "mode".
    std::vector<uint8_t> Bytes(const std::string& block) const { return m_mouse.Bytes(block); }

    const std::string& Socket() const { return m_mouse.Socket(); }
    const std::string& Folder() const { return m_mouse.Folder(); }

private:
    vmouse::PrivateMouse m_mouse;
};

} // namespace testsupport
