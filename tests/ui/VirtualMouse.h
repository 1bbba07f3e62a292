// A private vorla-vmouse for widget tests: the real virtual mouse program on
// a socket of the test's own, stopped when the object goes.
#pragma once

#include "vmouse/Launcher.h"

#include <string>
#include <vector>

class VirtualMouse {
public:
    explicit VirtualMouse(std::string socket) : m_mouse(VORLA_BIN_DIR "/vorla-vmouse", std::move(socket)) {}

    bool Ready() const { return vmouse::Answers(m_mouse.Socket()); }

    // Runs a control command; the reply text without its last line break,
    // or "ERROR: ..." when it was refused or the mouse is not reachable.
    std::string Do(const std::string& command) const {
        std::string reply;
        return m_mouse.Run(command, reply) ? reply : "ERROR: " + reply;
    }

    // The bytes of "general", "matrix" or "mode".
    std::vector<uint8_t> Bytes(const std::string& block) const { return m_mouse.Bytes(block); }

    const std::string& Socket() const { return m_mouse.Socket(); }

private:
    vmouse::PrivateMouse m_mouse;
};
