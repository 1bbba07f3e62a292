// The macro picker: a small modal dialog in which the user chooses the macro
// a mouse button plays. It shows the macro library as it is on disk and
// changes nothing; OK hands back the chosen macro's id.
#pragma once

#include "platform/Message.h"

#include "ui/dialogs/SkinnedDialog.h"

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <memory>
#include <string>

namespace vorla {

class CPngBtn;
class CTreeCtrlEx;

class CPickMacroDlg : public SkinnedDialog {
    Q_OBJECT
public:
    static constexpr int kTreeId = 17;

    // `libraryRoot`: the library folder (no trailing slash); `folders`: the
    // library uses sub-folders (MacroDir 1).
    CPickMacroDlg(QWidget* owner, const std::string& libraryRoot, bool folders);
    ~CPickMacroDlg() override;

    // Runs modally. Without its background picture it ends at once as
    // cancelled.
    int exec() override;

    // The chosen macro id (24 bits); 0 until a macro is chosen with OK.
    uint32_t Result() const { return m_result; }

    // --- The call the button page makes ---
    // Runs the picker on the library of DataFolder with the configuration's
    // MacroDir. True when closed with OK; `macroId` is then the chosen id, or
    // 0 when the dialog was closed with Enter (nothing chosen).
    static bool PickMacro(HWND owner, uint32_t& macroId);
    // The same for any library folder.
    static bool PickMacro(QWidget* owner, const std::string& libraryRoot, bool folders, uint32_t& macroId);

    // --- For the window and its checks ---
    CTreeCtrlEx* Tree() const { return m_tree; }
    CPngBtn* OkButton() const { return m_ok; }
    CPngBtn* CancelButton() const { return m_cancel; }
    CPngBtn* CloseButton() const { return m_close; }
    static QRect TitleRect();

    void OnOk();

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Build(const std::string& libraryRoot, bool folders);

    QString m_title;
    uint32_t m_result = 0;
    CTreeCtrlEx* m_tree = nullptr;
    CPngBtn* m_ok = nullptr;
    CPngBtn* m_cancel = nullptr;
    CPngBtn* m_close = nullptr;
};

} // namespace vorla
