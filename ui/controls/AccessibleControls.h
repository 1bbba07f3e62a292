// What a screen reader learns of the skinned controls: each control class of
// ours answers Qt's accessibility interface (role, name, value, states,
// actions), and tells the changes a reader announces. InstallAccessibleControls
// puts the factory in place once, before the first window shows.
#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

class QWidget;

namespace vorla {

void InstallAccessibleControls();

// The changes a control tells: its checked state, a slider's value, the
// chosen row of a tree or menu (and with it the focus among the rows).
void TellCheckedChanged(QWidget* control);
void TellValueChanged(QWidget* control, int value);
void TellTreeSelection(QWidget* tree);
void TellRowFocus(QWidget* owner, int row);

// A control that shows rows (a tree, a menu): its rows are the children a
// screen reader sees.
class AccessibleRows {
public:
    virtual ~AccessibleRows() = default;
    virtual QAccessible::Role RowsRole() const = 0;
    virtual QAccessible::Role RowRole() const = 0;
    virtual int RowCount() const = 0;
    virtual QString RowText(int row) const = 0;
    // The row's rectangle in the control's own coordinates (empty when not shown).
    virtual QRect RowRect(int row) const = 0;
    virtual void RowState(int row, QAccessible::State& state) const = 0;
    // What pressing the row does (a click on it).
    virtual void PressRow(int row) = 0;
    // The row the keyboard is on, -1 for none.
    virtual int CurrentRow() const = 0;
    // A menu: the control that opened it (its parent for a screen reader),
    // and the sub-menu it has open (its last child).
    virtual QWidget* RowsOpener() const { return nullptr; }
    virtual QWidget* OpenSubRows() const { return nullptr; }
};

} // namespace vorla
