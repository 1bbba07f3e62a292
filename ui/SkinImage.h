// Skin pictures: loading (a missing or unreadable file gives a null image,
// whose width reads as 0), pieces of a background, the page-background rule.
#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

#include <string>

namespace vorla {

QImage LoadSkinImage(const std::string& path);

// The part of `background` under `rect` (its own size; outside parts stay
// transparent). Null when there is no background.
QImage BackgroundPiece(const QImage& background, const QRect& rect);

// A page's background: its own picture, or, when that has zero width, the
// part of the main window's background under the page area.
QImage PageBackground(const QImage& own, const QImage& mainBackground, const QRect& pageArea);

// `picture` made `width` pixels wide: the `left` and `right` edge columns
// stay as they are, the middle is stretched (a button's rounded ends and a
// combo box's arrow keep their shape). Null stays null.
QImage StretchMiddle(const QImage& picture, int width, int left, int right);

} // namespace vorla
