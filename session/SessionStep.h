// What one step of a profile session (or a rule it calls) comes to: done,
// refused with what the user is told and why, or a question the caller puts
// to the user before the step can go on. The window shows the text in its
// boxes, vorlactl prints it; neither decides anything of its own.
#pragma once

#include <string>

namespace vorla {

enum class StepKind {
    Done,     // done (`text` may still tell something, e.g. a name that was cut)
    Invalid,  // a value outside what is allowed; `text` names what is (the command line's usage error)
    Refused,  // the product's rules or the files refuse it; `text` is the product's message, `why` the reason
    Question, // the caller must answer `ask` (yes or no) and take the step again with the answer
};

// The questions a session asks.
enum class Ask {
    None,
    ProfileChanged,   // a profile was changed here and by another program: take the other program's version?
    ProfilesReplaced, // the profiles file was replaced while this program holds the only good copy: save ours over it?
};

struct Step {
    StepKind kind = StepKind::Done;
    std::string text; // what the user is told or asked
    std::string why;  // the reason behind it (a file and the system's error), for the log and the command line
    Ask ask = Ask::None;
    int profile = -1;         // the profile (0-based) a question is about
    bool defaultYes = false;  // the answer of a caller that cannot ask

    bool Ok() const { return kind == StepKind::Done; }

    static Step Done(std::string text = {}) { return Step{StepKind::Done, std::move(text), {}, Ask::None, -1, false}; }
    static Step Invalid(std::string text) { return Step{StepKind::Invalid, std::move(text), {}, Ask::None, -1, false}; }
    static Step Refused(std::string text, std::string why = {}) {
        return Step{StepKind::Refused, std::move(text), std::move(why), Ask::None, -1, false};
    }
    static Step Question(Ask ask, std::string text, int profile, bool defaultYes) {
        return Step{StepKind::Question, std::move(text), {}, ask, profile, defaultYes};
    }
};

} // namespace vorla
