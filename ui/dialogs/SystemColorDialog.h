// The platform's full colour chooser, starting from a colour.
#pragma once

#include <QColor>

class QWidget;

namespace vorla {

// True when the user confirmed; `color` then holds the choice.
bool ChooseSystemColor(QWidget* parent, QColor& color);

} // namespace vorla
