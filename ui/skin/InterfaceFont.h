// The interface font: an optional font file "appfont.ttf" in the application
// folder, used when the configuration names its family (FontName). Without
// it every window uses the dialogs' own font: a sans serif of Arial's
// metrics (Liberation Sans where installed, else the platform's sans serif),
// semi-bold, 15 pixels cell height.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace vorla {

// Called once at start-up. Returns false (and leaves the dialogs' font) when
// `fontName` is empty or the file is missing; otherwise adds the font file
// to the application's fonts until RemoveInterfaceFont() and returns whether
// that worked.
bool CreateInterfaceFont(const QString& fontName);
// At exit: removes the added font file again (nothing to do when none).
void RemoveInterfaceFont();
bool HasInterfaceFont();
// The font families the added file brought (empty when none is added).
QStringList InterfaceFontFamilies();

// The interface font when it exists, else DialogFont().
QFont UiFont();
// A font of the platform's sans serif whose line height (cell height) is
// `cellHeight` pixels, as the dialogs' fonts have always been measured.
QFont DialogFont(int cellHeight = 15, int weight = 600);

} // namespace vorla
