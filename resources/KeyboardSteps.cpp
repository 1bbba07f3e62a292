/*
 * Turns keyboard movement into arithmetic on positions: slider steps, page turns, digit-to-profile
 * lookup and a reading order for placed boxes. No state is kept between calls.
 */
#include "resources/KeyboardSteps.h"

#include <algorithm>

namespace vorla {

int PageStepOf(int minimum, int maximum) {
    // Integer division: 0..100 gives 10, while 0..5 gives 0, which is raised to 1.
    const int range = maximum - minimum;
    return std::max(1, range / 10);
}

int SteppedPosition(StepKey key, int current, int minimum, int maximum) {
    if (maximum < minimum) return current;
    // Clamped first, so a position outside the range starts from the nearest end: 150 in 0..100
    // with Back gives 99.
    const int from = std::clamp(current, minimum, maximum);
    int to = from;
    switch (key) {
    case StepKey::None: return current;
    case StepKey::Back: to = from - 1; break;
    case StepKey::Forward: to = from + 1; break;
    case StepKey::PageBack: to = from - PageStepOf(minimum, maximum); break;
    case StepKey::PageForward: to = from + PageStepOf(minimum, maximum); break;
    case StepKey::First: to = minimum; break;
    case StepKey::Last: to = maximum; break;
    }
    return std::clamp(to, minimum, maximum);
}

int TurnedPage(int current, int count, bool forward) {
    if (count < 1) return current;
    // An out-of-range page starts from the end the turn wraps from, so forward lands on 1 and
    // backward on count.
    const int from = (current >= 1 && current <= count) ? current : (forward ? count : 1);
    // Backward adds count - 1 instead of subtracting 1, which keeps the value non-negative for %.
    // Page 1 of 3 gives 2, that is page 3; forward from 3 gives 3 % 3 = 0, page 1.
    const int zeroBased = from - 1 + (forward ? 1 : count - 1);
    return zeroBased % count + 1;
}

int ProfileOfDigit(int digit, int count) {
    return (digit >= 1 && digit <= count) ? digit - 1 : -1;
}

std::vector<int> ReadingOrder(const std::vector<PlacedBox>& boxes) {
    std::vector<int> order(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) order[i] = int(i);
    // Lines first: walk the boxes by their middles and start a new line when
    // a box lies clearly below the line's first box.
    std::stable_sort(order.begin(), order.end(), [&boxes](int a, int b) {
        const PlacedBox& x = boxes[size_t(a)];
        const PlacedBox& y = boxes[size_t(b)];
        return 2 * x.top + x.height < 2 * y.top + y.height;
    });
    std::vector<int> line(boxes.size(), 0);
    int lineNumber = 0;
    int lineMiddle2 = 0, lineHeight = 0;
    for (size_t k = 0; k < order.size(); ++k) {
        const PlacedBox& b = boxes[size_t(order[k])];
        const int middle2 = 2 * b.top + b.height;
        const int tolerance = std::min(lineHeight, b.height); // half the smaller height, doubled
        // Each box is compared with the line's first box. With a first box at top 10, height 20
        // (doubled middle 40), a box at top 18 (56) joins it; one at top 22 (64) starts a new
        // line.
        if (k == 0 || middle2 - lineMiddle2 > tolerance) {
            if (k != 0) ++lineNumber;
            lineMiddle2 = middle2;
            lineHeight = b.height;
        }
        line[size_t(order[k])] = lineNumber;
    }
    std::stable_sort(order.begin(), order.end(), [&boxes, &line](int a, int b) {
        if (line[size_t(a)] != line[size_t(b)]) return line[size_t(a)] < line[size_t(b)];
        return boxes[size_t(a)].left < boxes[size_t(b)].left;
    });
    return order;
}

} // namespace vorla
