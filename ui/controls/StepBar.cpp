/*
 * Builds and rescales the skin's step bars. NewStepBar makes the slider through the small-bar
 * factory with at least one step, then SetScale sets the thumb range to 1..steps and spreads the
 * thumb centres evenly over a 269-pixel bar with a 28-pixel thumb. SetStepBarValues and
 * SetStepBarSteps redo that scale for a new step count, then install a value table or drop it.
 */
#include "ui/controls/StepBar.h"

#include "config/AppConfig.h"
#include "resources/SkinFolder.h"
#include "ui/skin/SkinImage.h"

#include <algorithm>

namespace vorla {

namespace {

void SetScale(CPngSliderBar* bar, int steps) {
    bar->Thumb()->SetRange(1, steps);
    const std::vector<int> positions = EvenScalePositions(kStepBarWidth, kStepThumbWidth, steps);
    bar->Thumb()->SetScalePositions(positions.data(), int(positions.size()));
}

} // namespace

CPngSliderBar* NewStepBar(QWidget* parent, const QPoint& topLeft, int steps, int id, const SkinBackground& background) {
    const AppConfig& c = Config();
    const QImage dot = LoadSkinImage(SkinPath("bar_dot.png")); // optional
    // The last argument reserves room under the thumb for the dot's height plus ScaleY. It is 0
    // when the dot picture is missing.
    CPngSliderBar* bar = NewSmallPngSliderBar(parent, topLeft, std::max(steps, 1), id, background, c.BarY, c.SliderY,
                                              "slider.png", kStepBarWidth, dot.isNull() ? 0 : dot.height() + c.ScaleY);
    if (!bar) return nullptr;
    SetScale(bar, std::max(steps, 1));
    bar->SetTicks(dot, c.ScaleY);
    return bar;
}

void SetStepBarValues(CPngSliderBar* bar, const std::vector<int>& values) {
    if (!bar || values.empty()) return;
    SetScale(bar, int(values.size()));
    bar->Thumb()->SetValueTable(values.data(), int(values.size()));
}

void SetStepBarSteps(CPngSliderBar* bar, int steps) {
    if (!bar || steps < 1) return;
    SetScale(bar, steps);
    // A null, zero-length table makes every step its own value.
    bar->Thumb()->SetValueTable(nullptr, 0);
}

} // namespace vorla
