// Window shapes cut from a picture. A pixel belongs to the shape when it is
// not fully transparent and, with a key colour, differs from that colour by
// more than a tolerance in red, green or blue. The main window and the popup
// draw their picture over the key colour first, so its transparent parts fall
// away too.
#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>

class QWidget;

#include <optional>

namespace vorla {

// `picture` drawn over a fill of `key` (the picture's size, opaque). Works in
// the picture's own pixels when nothing else shares them.
QImage OverKeyColour(QImage picture, const QColor& key);

// The one shape builder: the pixels of `picture` that are not fully
// transparent and, when `key` is given, not within `tolerance` of it.
QRegion ShapeRegion(const QImage& picture, const std::optional<QColor>& key = std::nullopt, int tolerance = 0);

// Whether windows take their shape from transparent pixels rather than from
// a window region: on Wayland a region only limits where the window takes
// the pointer, and what it does not cover would show black.
bool ShapesByTransparency();

// Gives `window` the shape of `picture` (what ShapeRegion keeps): a window
// region on X11 and Windows; on Wayland a translucent window, with the
// pixels outside the shape made transparent in `picture`, which the window
// draws. Call it before the window is first shown.
void ShapeWindow(QWidget* window, QImage& picture, const std::optional<QColor>& key = std::nullopt, int tolerance = 0);

} // namespace vorla
