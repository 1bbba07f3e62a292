// Colour comparisons of the screen tests: near within a tolerance per
// channel, and one colour over another at an opacity.
#pragma once

#include <QColor>

#include <cstdlib>

namespace testsupport {

inline bool Near(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// `over` at `alpha` of 255 over `under`.
inline QColor Blend(QColor over, QColor under, int alpha) {
    auto mix = [alpha](int a, int b) { return (a * alpha + b * (255 - alpha)) / 255; };
    return QColor(mix(over.red(), under.red()), mix(over.green(), under.green()), mix(over.blue(), under.blue()));
}

} // namespace testsupport
