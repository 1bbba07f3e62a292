// A window stand-in for tests that keeps what was posted to it.
#pragma once

#include "platform/Message.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace testsupport {

class RecordingTarget : public vorla::MessageTarget {
public:
    RecordingTarget() { vorla::RegisterMessageTarget(this); }
    ~RecordingTarget() override { vorla::UnregisterMessageTarget(this); }
    void deliver(const vorla::Message& msg) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_messages.push_back(msg);
        m_cv.notify_all();
    }
    // Waits for the first message (the post may still be on its way).
    bool WaitFirst(vorla::Message& out) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_cv.wait_for(lock, std::chrono::seconds(5), [this] { return !m_messages.empty(); })) return false;
        out = m_messages.front();
        return true;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<vorla::Message> m_messages;
};

} // namespace testsupport
