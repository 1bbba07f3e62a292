// A UserDialogs that shows nothing: it records every box in order and
// answers from a script. Used by tests and by vorlactl (which prints the
// recorded boxes).
#pragma once

#include "platform/UserDialogs.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace vorla {

struct RecordedBox {
    std::string kind;    // "system", "message", "question", "input", "number", "open", "save", "folder"
    std::string caption; // system boxes: the caption; others: empty
    std::string text;    // the text or prompt (file choosers: the filter or title)
};

class RecordingDialogs : public UserDialogs {
public:
    // Script: answers consumed in order by the asking calls (question, input,
    // number, open, save, folder). An empty answer or an exhausted script
    // means cancel / no. For question: "yes" confirms.
    void Answer(const std::string& answer);

    std::vector<RecordedBox> Boxes() const;
    void Clear();

    void SystemBox(const std::string& text, const std::string& caption) override;
    bool Message(HWND owner, const std::string& text) override;
    bool Question(HWND owner, const std::string& text) override;
    bool Input(HWND owner, const std::string& prompt, std::string& text) override;
    bool NumberInput(HWND owner, const std::string& prompt, int& number) override;
    bool OpenFile(HWND owner, const std::string& filter, std::string& path) override;
    bool SaveFile(HWND owner, const std::string& filter, const std::string& defaultName,
                  std::string& path) override;
    bool BrowseFolder(HWND owner, const std::string& title, std::string& path) override;

private:
    bool Next(std::string& answer);
    void Record(const char* kind, const std::string& caption, const std::string& text);

    mutable std::mutex m_mutex;
    std::vector<RecordedBox> m_boxes;
    std::deque<std::string> m_answers;
};

} // namespace vorla
