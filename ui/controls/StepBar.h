// The step bars of the button page, as the skin's layout keys place them:
// a one-thumb slider bar 269 pixels wide whose track ("bar2.png") lies
// `BarY` pixels below the bar's top, whose thumb ("slider.png", 28 pixels
// wide) lies `SliderY` below it, with a scale dot ("bar_dot.png") centred on
// every step `ScaleY` below it; the steps are spread evenly (the first thumb
// centre at 14, the last at 255). The skin gallery draws its bars with the
// same calls.
#pragma once

#include "ui/controls/PngSlider.h"

#include <vector>

namespace vorla {

constexpr int kStepBarWidth = 269;
constexpr int kStepThumbWidth = 28;

// A step bar at `topLeft` with `steps` steps (at least one); null when the
// skin lacks its track or thumb (the factory's boxes say so).
CPngSliderBar* NewStepBar(QWidget* parent, const QPoint& topLeft, int steps, int id, const SkinBackground& background);

// Gives the bar as many steps as `values` has, these values, and their
// even scale positions. Nothing happens for an empty list.
void SetStepBarValues(CPngSliderBar* bar, const std::vector<int>& values);

// The same with the steps themselves as values (1..steps).
void SetStepBarSteps(CPngSliderBar* bar, int steps);

} // namespace vorla
