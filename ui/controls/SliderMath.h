// Step arithmetic of the skinned sliders (plain C++, no window needed).
#pragma once

#include <vector>

namespace vorla {

constexpr int kSliderMaxEntries = 250; // value table and scale positions keep at most this many

struct SliderScale {
    int minimum = 0;
    int maximum = 10;
    std::vector<int> values;    // step i means values[i - minimum]; empty: the value is the step
    std::vector<int> positions; // thumb centre of each step, relative to the bar; empty: spread evenly
};

// Even scale positions for a bar of width `barWidth`, a thumb of width
// `thumbWidth` and `steps` steps: the first at T/2, the last at W - T/2, the
// remainder of the division widening the first gaps by one pixel each.
std::vector<int> EvenScalePositions(int barWidth, int thumbWidth, int steps);

// The step under pixel `x` of a bar `length` pixels long, clamped to the range.
// With scale positions: the nearest one (the later step wins a tie).
// Without: evenly spaced steps of floor(length / range) pixels.
int StepFromPixel(const SliderScale& scale, int x, int length);

// The pixel (thumb centre) of `step`.
int PixelOfStep(const SliderScale& scale, int step, int length);

// The step whose value is `value`, or -1 when the table does not hold it.
// Without a table the value is the step itself.
int StepOfValue(const SliderScale& scale, int value);

// The value of `step`; 0 when the step lies outside the range or the table.
int ValueOfStep(const SliderScale& scale, int step);

} // namespace vorla
