/*
 * Every dialog goes through Dialogs(): the installed UserDialogs, or else a built-in recorder made
 * on first use. The recorder appends each box to a list and takes scripted answers from a queue,
 * both under one mutex, so the asking calls consume answers in the order they are made.
 */
#include "platform/RecordingDialogs.h"

#include <atomic>
#include <cstdlib>

namespace vorla {

namespace {
RecordingDialogs& BuiltIn() {
    static RecordingDialogs dialogs;
    return dialogs;
}
std::atomic<UserDialogs*> g_dialogs{nullptr};
} // namespace

UserDialogs& Dialogs() {
    UserDialogs* d = g_dialogs.load();
    // The pointer is not owned here; setting it back to null returns to the built-in recorder.
    return d ? *d : BuiltIn();
}

void SetDialogs(UserDialogs* dialogs) { g_dialogs = dialogs; }

void RecordingDialogs::Answer(const std::string& answer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers.push_back(answer);
}

std::vector<RecordedBox> RecordingDialogs::Boxes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_boxes;
}

void RecordingDialogs::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_boxes.clear();
    m_answers.clear();
}

bool RecordingDialogs::Next(std::string& answer) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_answers.empty()) return false;
    answer = m_answers.front();
    m_answers.pop_front();
    // An empty scripted answer is consumed yet counts as a cancel, just as an exhausted queue
    // does.
    return !answer.empty();
}

void RecordingDialogs::Record(const char* kind, const std::string& caption, const std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_boxes.push_back(RecordedBox{kind, caption, text});
}

void RecordingDialogs::SystemBox(const std::string& text, const std::string& caption) {
    Record("system", caption, text);
}

bool RecordingDialogs::Message(HWND, const std::string& text) {
    Record("message", "", text);
    return true;
}

bool RecordingDialogs::Question(HWND, const std::string& text) {
    Record("question", "", text);
    std::string a;
    // Anything but exactly "yes" answers no, "Yes" included.
    return Next(a) && a == "yes";
}

bool RecordingDialogs::Input(HWND, const std::string& prompt, std::string& text) {
    Record("input", "", prompt);
    std::string a;
    if (!Next(a)) return false;
    // A longer answer is cut to its first 259 characters.
    text = a.substr(0, 259);
    return true;
}

bool RecordingDialogs::NumberInput(HWND, const std::string& prompt, int& number) {
    Record("number", "", prompt);
    std::string a;
    number = 0;
    if (!Next(a)) return false;
    // atoi: "12abc" gives 12 and text with no number gives 0, yet the call still reports success.
    number = std::atoi(a.c_str());
    return true;
}

bool RecordingDialogs::OpenFile(HWND, const std::string& filter, std::string& path) {
    Record("open", "", filter);
    // An empty scripted answer still overwrites path with empty text; an exhausted script leaves
    // path untouched.
    return Next(path);
}

bool RecordingDialogs::SaveFile(HWND, const std::string& filter, const std::string&, std::string& path) {
    Record("save", "", filter);
    return Next(path);
}

bool RecordingDialogs::BrowseFolder(HWND, const std::string& title, std::string& path) {
    Record("folder", "", title);
    return Next(path);
}

} // namespace vorla
