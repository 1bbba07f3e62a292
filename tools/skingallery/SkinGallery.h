// The skin gallery: one sheet with every control of the skin in each of its
// states, every page background, the dialogs, the popup, the menu, the lists
// and the pictures, drawn by the real controls from the skin folder of the
// application folder (SkinAppFolder()). For skin designers and reviewers.
#pragma once

#include "ui/skin/UiTheme.h"

#include <QImage>
#include <QString>

namespace vorla {

// Draws the sheet with the current theme, texts and configuration (the
// layout defaults when none is loaded). Needs a QApplication.
QImage RenderSkinGallery();

// Draws and saves it; false (with a reason) when it cannot be written.
bool SaveSkinGallery(const QString& path, QString* error = nullptr);

} // namespace vorla
