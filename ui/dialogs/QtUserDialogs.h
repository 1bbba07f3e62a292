// The dialogs of the window program: plain system boxes as Qt message boxes,
// the skinned kinds through CMsgDlg, files and folders through Qt's file
// dialogs. Calls from other threads (the write thread shows its failure
// boxes itself) are carried out on the window thread while the caller waits.
#pragma once

#include "platform/UserDialogs.h"

#include <QString>

class QWidget;

namespace vorla {

class QtUserDialogs : public UserDialogs {
public:
    void SystemBox(const std::string& text, const std::string& caption) override;
    bool Message(HWND owner, const std::string& text) override;
    bool Question(HWND owner, const std::string& text) override;
    bool Input(HWND owner, const std::string& prompt, std::string& text) override;
    bool NumberInput(HWND owner, const std::string& prompt, int& number) override;
    bool OpenFile(HWND owner, const std::string& filter, std::string& path) override;
    bool SaveFile(HWND owner, const std::string& filter, const std::string& defaultName,
                  std::string& path) override;
    bool BrowseFolder(HWND owner, const std::string& title, std::string& path) override;
};

// The window behind a message handle (null when it is not a window).
QWidget* WidgetOf(HWND hwnd);

// "Profile (*.cjg)|*.cjg|All (*.*)|*.*" -> "Profile (*.cjg);;All (*.*)".
QString QtFileFilter(const std::string& filter);

} // namespace vorla
