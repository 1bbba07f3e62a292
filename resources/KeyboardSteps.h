// How the keyboard moves through the controls: a step of a slider or a row
// of a tree, the page Ctrl+Tab turns to, the profile Alt+digit chooses, and
// the reading order Tab follows. The controls of the window call these; the
// rules live here once.
#pragma once

#include <vector>

namespace vorla {

// A key that moves a position inside a range.
enum class StepKey { None, Back, Forward, PageBack, PageForward, First, Last };

// The large step of Page Up / Page Down over `minimum`..`maximum`: a tenth
// of the range, at least one step.
int PageStepOf(int minimum, int maximum);

// Where `key` moves `current` inside `minimum`..`maximum` (never past the
// ends; a position outside the range starts from the nearest end). An empty
// range (maximum below minimum) answers `current`.
int SteppedPosition(StepKey key, int current, int minimum, int maximum);

// The page Ctrl+Tab (forward) or Ctrl+Shift+Tab turns to from `current`
// among pages 1..count, wrapping at the ends.
int TurnedPage(int current, int count, bool forward);

// The profile index (0-based) Alt+`digit` chooses among `count` profiles,
// -1 when the digit names none.
int ProfileOfDigit(int digit, int count);

// A control's place in the window: left, top, width, height.
struct PlacedBox {
    int left = 0, top = 0, width = 0, height = 0;
};

// The reading order of `boxes` (indexes into it): top to bottom, left to
// right; boxes whose vertical middles lie within half the smaller height of
// each other read as one line.
std::vector<int> ReadingOrder(const std::vector<PlacedBox>& boxes);

} // namespace vorla
