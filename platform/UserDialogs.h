// The dialogs the core asks the user through: plain system message boxes,
// the skinned message box kinds, and the file and folder choosers.
//
// The window program installs an implementation that shows real dialogs
// (plain Qt boxes and the skinned message box); tests and vorlactl install a
// RecordingDialogs (RecordingDialogs.h) that records every box in order and
// answers from a script. Without an installed implementation the recording
// one is used, answering every question "no"/cancel.
#pragma once

#include "platform/Message.h"

#include <string>

namespace vorla {

class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // Plain system message box with an OK button and no owner window;
    // captions used: "Error", "Warning", "Warrning".
    virtual void SystemBox(const std::string& text, const std::string& caption) = 0;

    // Skinned message box, kind 1 (message with icon). True when closed with
    // OK, false when closed otherwise (or when it could not be shown).
    virtual bool Message(HWND owner, const std::string& text) = 0;
    // Kind 5: question with OK and Cancel. True when confirmed.
    virtual bool Question(HWND owner, const std::string& text) = 0;
    // Kind 2: text input (up to 259 characters). True when confirmed with a
    // non-empty text, which is stored in `text`.
    virtual bool Input(HWND owner, const std::string& prompt, std::string& text) = 0;
    // Kind 3: number input. True when confirmed; `number` is 0 after Cancel.
    virtual bool NumberInput(HWND owner, const std::string& prompt, int& number) = 0;

    // File and folder choosers. `filter` is like "Profile (*.cjg)|*.cjg".
    // Return false when the user cancels; `path` gets the chosen path.
    virtual bool OpenFile(HWND owner, const std::string& filter, std::string& path) = 0;
    virtual bool SaveFile(HWND owner, const std::string& filter, const std::string& defaultName,
                          std::string& path) = 0;
    virtual bool BrowseFolder(HWND owner, const std::string& title, std::string& path) = 0;
};

// The installed implementation (never null).
UserDialogs& Dialogs();
// Installs `dialogs` (not owned); null restores the built-in recording one.
void SetDialogs(UserDialogs* dialogs);

} // namespace vorla
