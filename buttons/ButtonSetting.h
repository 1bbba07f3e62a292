// One button set by the text of its function, through the button page's own
// path (SelectionToAssignment with the dialog's answers given): what
// `vorlactl profile set N button MODE BUTTON FUNCTION [SPEED COUNT]` does.
#pragma once

#include "buttons/FunctionText.h"
#include "record/ProfileRecord.h"

#include <string>

namespace vorla {

struct ButtonSetting {
    int mode = 0;   // 0-based: the mode the page would show
    int button = 0; // 0-based
    std::string function; // as FunctionForms lists it
    bool speedAndCount = false; // a fire key's speed and count are given (else kept, or the dialog's start)
    unsigned speed = 0, count = 0;
};

enum class ButtonSetStatus {
    Stored,   // the profile holds the new assignment
    BadValue, // the function text names nothing the menu offers; `why` says so
    Refused,  // the page's own refusal (its message box was shown through Dialogs())
};

struct ButtonSetResult {
    ButtonSetStatus status;
    std::string why; // BadValue only
};

// Sets `setting` on `p` with the page's rules; nothing changes unless it
// returns Stored. A fire key given again without speed and count keeps
// them; a gun preset keeps the profile's trigger choice; a fire speed below
// the minimum is raised as the dialog raises it.
ButtonSetResult SetButtonByText(ProfileFile& p, const ButtonSetting& setting);

// The answers a menu choice's dialog would give, taken from `choice`: the
// command line's face of AssignmentDialogs.
class GivenAnswers : public AssignmentDialogs {
public:
    explicit GivenAnswers(const ParameterAnswer& answer) : m_answer(answer) {}
    bool Ask(HWND, const ParameterQuestion&, ParameterAnswer& answer) override {
        answer = m_answer;
        return true;
    }
    void OpenMacroPage() override {}

private:
    ParameterAnswer m_answer;
};

} // namespace vorla
