/*
 * Runs a modal QColorDialog. color changes only on accept with a valid selection.
 */
#include "ui/dialogs/SystemColorDialog.h"

#include <QColorDialog>

namespace vorla {

bool ChooseSystemColor(QWidget* parent, QColor& color) {
    QColorDialog dlg(color, parent);
    if (dlg.exec() != QDialog::Accepted) return false;
    const QColor chosen = dlg.selectedColor();
    if (!chosen.isValid()) return false;
    color = chosen;
    return true;
}

} // namespace vorla
