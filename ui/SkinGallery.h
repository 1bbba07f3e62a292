// The skin gallery: one sheet with every control of the skin in each of its
// states, every page background, the dialogs, the popup, the menu, the lists
// and the pictures, drawn by the real controls from the skin folder of the
// application folder (SkinAppFolder()). For skin designers and reviewers.
#pragma once

#include "ui/UiTheme.h"

#include <QImage>
#include <QString>

namespace vorla {

// The text and list colours the default skin is made for (the bundled
// cfg.ini carries the same values).
UiTheme DefaultSkinTheme();

// Draws the sheet with the current theme. Needs a QApplication.
QImage RenderSkinGallery();

// Draws and saves it; false (with a reason) when it cannot be written.
bool SaveSkinGallery(const QString& path, QString* error = nullptr);

} // namespace vorla
