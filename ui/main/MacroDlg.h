// The macro page: the macro library on the left (a skinned tree with its
// menu and operation buttons), the event list of the selected macro on the
// right, and beside them the recorder, the insert menu, the repeat settings
// and the save button. The event list is the page's working copy; a macro's
// record changes only when the page is moved into it on save.
#pragma once

#include "macro/EventList.h"
#include "macro/MacroLibrary.h"
#include "ui/window/MessageMap.h"
#include "ui/main/SkinnedPage.h"

#include <QString>

#include <array>
#include <memory>

class QKeyEvent;
class QLineEdit;

namespace vorla {

class CKeyDlg;
class CPngBtn;
class CTreeCtrlEx;

class CMacroDlg : public SkinnedPage, public MessageWindow<CMacroDlg>, public MacroPageHooks {
    Q_OBJECT
    VORLA_DECLARE_MESSAGE_MAP(CMacroDlg)
public:
    static constexpr const char* kPicture = "macro_nr.png";
    static constexpr int kMacroTreeId = 261, kEventListId = 262, kCountBoxId = 263;
    static constexpr int kMaxRecordCalls = 90;
    static constexpr int kMenuItemHeight = 20;
    static constexpr int kTreeMenuWidth = 150;
    // The four operation buttons: new macro and delete under the macro tree,
    // edit event and delete event under the event list.
    enum Operation { kOpNewMacro = 0, kOpDelete = 1, kOpEditEvent = 2, kOpDeleteEvent = 3 };

    // Fills the macro tree from `library` (which must outlive the page).
    CMacroDlg(QWidget* parent, const QImage& mainBackground, const QRect& area, MacroLibrary& library);
    ~CMacroDlg() override;

    // The button page whose assignments follow deleted macros.
    void SetKeyPage(CKeyDlg* page) { m_keyPage = page; }

    bool Recording() const { return m_recording; }

    // A key press or release the main window took while recording.
    void RecordKey(const QKeyEvent& e);
    // The recorder entry: one key event with its time (tick count).
    void TakeKey(uint8_t vk, bool release, uint32_t timeMs);

    // The user's actions, as the controls report them.
    void OnRecordButton();
    void OnInsertButton();
    void OnSaveButton();
    void OnAutoDelayBox();
    void OnRadio(int radio); // 0..2: radios 1, 2, 3
    void OnOperation(int op);
    void OnCountChanged();

    // A tree's item (kTreeNone: beside the items) clicked, right-clicked,
    // double-clicked.
    void OnTreeClick(int treeId, TreeItem item);
    void OnTreeRClick(int treeId, TreeItem item);
    void OnTreeDblClk(int treeId, TreeItem item);
    LRESULT OnMenuCommand(WPARAM wParam, LPARAM lParam);

    // The library's calls back into the page.
    void ClearEventList() override;
    void ShowMacro(MacroRecord& record, bool events) override;
    void ShowSaveButton(bool show) override;
    void ResetDeletedMacroKeys() override;

    // Moves the repeat settings and the event list into the selected
    // macro's record, as far as its change bits say.
    void PageToRecord();

    // For the window and its checks.
    MacroLibrary& Library() const { return m_library; }
    MacroRecord* SelectedRecord() const;
    CTreeCtrlEx* MacroTree() const { return m_macroTree; }
    CTreeCtrlEx* EventTree() const { return m_eventTree; }
    EventList& Events() const { return *m_events; }
    CPngBtn* RecordButton() const { return m_record; }
    CPngBtn* AutoDelayBox() const { return m_autoDelay; }
    CPngBtn* Radio(int radio) const { return radio >= 0 && radio < 3 ? m_radios[size_t(radio)] : nullptr; }
    QLineEdit* CountBox() const { return m_count; }
    CPngBtn* InsertButton() const { return m_insert; }
    CPngBtn* SaveButton() const { return m_save; }
    CPngBtn* OperationButton(int op) const { return op >= 0 && op < 4 ? m_ops[size_t(op)] : nullptr; }
    // The loop mode the radios stand for (0 count, 2 while held, 1 until pressed again).
    uint32_t LoopMode() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void Build();
    CTreeCtrlEx* NewTree(int id, const Rect& rect);
    void BuildOperationButtons();
    // Gives a button its pictures stretched to `width` (ends kept).
    void Widen(CPngBtn* b, const std::array<const char*, 3>& pictures, int width, int left, int right);
    void SetRadio(int radio);
    void SetCountText(const QString& text);
    void ShowCountBox();
    // The selected macro's record takes `bits` of dwDirty and the save button shows.
    void MarkDirty(uint32_t bits);
    // True (with tc_macro_msg17) while recording.
    bool RefusedWhileRecording();
    void Insert(uint8_t what);
    void EditEvent();
    void DeleteEvent();
    // The key code of the key-capture box (0: cancelled or no key).
    uint8_t AskKey();
    void OpenMenu(const std::vector<struct MenuExItem>& items, uint32_t set, const QPoint& corner, int width);
    void Message(const std::string& text);

    MacroLibrary& m_library;
    CKeyDlg* m_keyPage = nullptr;
    CTreeCtrlEx* m_macroTree = nullptr;
    CTreeCtrlEx* m_eventTree = nullptr;
    std::unique_ptr<EventList> m_events;
    CPngBtn* m_record = nullptr;
    CPngBtn* m_autoDelay = nullptr;
    std::array<CPngBtn*, 3> m_radios{};
    QLineEdit* m_count = nullptr;
    CPngBtn* m_insert = nullptr;
    CPngBtn* m_save = nullptr;
    std::array<CPngBtn*, 4> m_ops{};

    bool m_recording = false;
    bool m_settingCount = false;
    int m_recordCalls = 0;
    // The last key event taken; kept from one recording to the next.
    int m_lastKey = -1;
    bool m_lastRelease = false;
    uint32_t m_lastTime = 0;
};

} // namespace vorla
