/*
 * Sets one button from its function text by parsing the text into a menu choice, checking or
 * keeping a fire key's speed and count, and handing the choice as the dialog's answers to
 * SelectionToAssignment on a copy of the profile. The copy's mode is switched to the button's mode
 * so the assignment lands there. The copy replaces `p`, with its own mode restored, only when the
 * store succeeds.
 */
#include "buttons/ButtonSetting.h"

#include "buttons/FunctionCatalogue.h"
#include "buttons/GunPresets.h"

namespace vorla {

ButtonSetResult SetButtonByText(ProfileFile& p, const ButtonSetting& s) {
    if (s.mode < 0 || s.mode >= kModeCount || s.button < 0 || s.button >= kKeyCount)
        return {ButtonSetStatus::BadValue, "no such mode or button"};
    // The button page works on the mode it shows.
    ProfileFile work = p;
    work.nMode = int32_t(s.mode);
    FunctionChoice choice;
    const std::string why = ParseFunctionText(s.function, &work, choice);
    if (!why.empty()) return {ButtonSetStatus::BadValue, why};
    const FunctionRow* row = FunctionRowOf(choice.menuId);
    const bool fire = row && row->parameter == ParameterKind::Fire;
    if (s.speedAndCount) {
        if (!fire) return {ButtonSetStatus::BadValue, "SPEED and COUNT are for a fire key only"};
        // A speed of 0 to 4 passes here; AcceptedFireSpeed in SelectionToAssignment raises it to
        // kFireMinSpeed.
        if (s.speed > 255 || s.count > 255) return {ButtonSetStatus::BadValue, "SPEED and COUNT are 0 to 255"};
        choice.fire.speed = uint8_t(s.speed);
        choice.fire.count = uint8_t(s.count);
    } else if (fire) {
        // As the dialog opens on a fire key: its speed and count are kept.
        const KeyAssign& old = work.Keys[s.mode][s.button];
        // Kept only when the button already holds this same fire function; otherwise whatever
        // ParseFunctionText left in choice.fire is used.
        if (old.dwFunID == row->id) {
            const FireKeyValues v = UnpackFireParameter(old.dwParameter);
            choice.fire.speed = v.speed;
            choice.fire.count = v.count;
        }
    }
    choice.gunTrigger = (work.dwGunOptions & kGunTriggerBit) != 0;
    GivenAnswers answers(choice);
    // Nothing and Refused from the store both come back as Refused with an empty `why`.
    if (SelectionToAssignment(nullptr, &work, choice.menuId, s.button, answers) != StoreResult::Stored)
        return {ButtonSetStatus::Refused, std::string()};
    work.nMode = p.nMode;
    p = work;
    return {ButtonSetStatus::Stored, std::string()};
}

} // namespace vorla
