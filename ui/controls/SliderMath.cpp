/*
 * Converts between steps, pixels and values of a SliderScale. When positions are present they give
 * each step's pixel; otherwise steps sit length / range pixels apart from 0. When values are
 * present, steps map to table entries; otherwise a step is its own value.
 */
#include "ui/controls/SliderMath.h"

#include <cstdlib>

namespace vorla {

std::vector<int> EvenScalePositions(int barWidth, int thumbWidth, int steps) {
    std::vector<int> pos;
    if (steps <= 0) return pos;
    const int first = thumbWidth / 2;
    if (steps == 1) return {first};
    const int span = barWidth - thumbWidth;
    const int gap = span / (steps - 1);
    const int rest = span % (steps - 1);
    // The leftover pixels widen the first gaps: bar 101, thumb 10 and 4 steps give span 91, gap 30
    // and rest 1, so the positions are 5, 36, 66 and 96.
    for (int i = 0; i < steps - 1; ++i) pos.push_back(first + i * gap + (i < rest ? i : rest));
    pos.push_back(barWidth - thumbWidth / 2);
    return pos;
}

int StepFromPixel(const SliderScale& s, int x, int length) {
    int step = s.minimum;
    if (!s.positions.empty()) {
        int best = 0;
        for (int i = 1; i < int(s.positions.size()); ++i)
            if (std::abs(x - s.positions[size_t(i)]) <= std::abs(x - s.positions[size_t(best)])) best = i;
        step = s.minimum + best;
    } else {
        const int range = s.maximum - s.minimum;
        if (range > 0 && length > 0) {
            // n is the step at or below x, and the next step wins if it is closer: range 4, length
            // 100 and x 40 give n 1 and pitch 25, and since |40 - 50| < |40 - 25| the result is
            // minimum + 2.
            const int n = int((long long)range * x / length);
            const int pitch = length / range;
            step = s.minimum + n;
            if (std::abs(x - (n + 1) * pitch) < std::abs(x - n * pitch)) ++step;
        }
    }
    if (step < s.minimum) step = s.minimum;
    if (step > s.maximum) step = s.maximum;
    return step;
}

int PixelOfStep(const SliderScale& s, int step, int length) {
    const int i = step - s.minimum;
    if (!s.positions.empty()) {
        if (i >= 0 && i < int(s.positions.size())) return s.positions[size_t(i)];
        return i < 0 ? s.positions.front() : s.positions.back();
    }
    const int range = s.maximum - s.minimum;
    // A range of one step puts that step at pixel 0.
    if (range <= 0) return 0;
    return (length / range) * i;
}

int StepOfValue(const SliderScale& s, int value) {
    // Without a table a value is its own step; -1 means the value is not in the table, and a
    // duplicate value gives its first step.
    if (s.values.empty()) return value;
    for (size_t i = 0; i < s.values.size(); ++i)
        if (s.values[i] == value) return s.minimum + int(i);
    return -1;
}

int ValueOfStep(const SliderScale& s, int step) {
    // Returns 0 outside the range and past the end of the table.
    if (step < s.minimum || step > s.maximum) return 0;
    if (s.values.empty()) return step;
    const int i = step - s.minimum;
    if (i >= int(s.values.size())) return 0;
    return s.values[size_t(i)];
}

} // namespace vorla
