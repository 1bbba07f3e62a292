// Window shapes cut from a picture by a key colour: the picture is drawn
// over the key colour, and the shape keeps every pixel whose red, green or
// blue value differs from the key colour by more than a tolerance. Fully
// transparent parts of the picture thus fall away.
#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>

namespace vorla {

// `picture` drawn over a fill of `key` (the picture's size).
QImage OverKeyColour(const QImage& picture, const QColor& key);

// The pixels of `composed` that differ from `key` by more than `tolerance`
// in at least one channel.
QRegion KeyColourRegion(const QImage& composed, const QColor& key, int tolerance);

} // namespace vorla
