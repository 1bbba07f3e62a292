/*
 * Gives Qt's accessibility layer an interface for each skinned control class. A factory picks the
 * interface by the widget's class, and each interface maps role, name, value, state and actions
 * onto the control's own getters and its click or choose methods. A control that shows rows gets a
 * parent interface whose children are small row interfaces, registered by index when first asked
 * for and deleted with the parent. An open MenuEx popup is added as the last child of the button
 * that opened it, and of the menu row above it. The Tell functions send Qt the events a reader
 * announces.
 */
#include "ui/controls/AccessibleControls.h"

#include "ui/controls/ColorSwatch.h"
#include "ui/controls/MenuEx.h"
#include "ui/controls/PaletteButton.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/PngSliderBase.h"
#include "ui/controls/ProgressArea.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace vorla {

namespace {

// ---------------------------------------------------------------------------
// Buttons: push buttons, check boxes, radios, page tabs, links.

class ButtonAccessible : public QAccessibleWidget {
public:
    // The role given to the base is only a start; role() asks RoleOf again on every call, so a
    // button whose role changes later is reported by its current role.
    explicit ButtonAccessible(CPngBtn* b) : QAccessibleWidget(b, RoleOf(b)) {}

    // Role::Label becomes StaticText, which gets no press action. Any role not listed, a plain
    // push button among them, is a Button.
    static QAccessible::Role RoleOf(const CPngBtn* b) {
        switch (b->GetRole()) {
        case CPngBtn::Role::Check: return QAccessible::CheckBox;
        case CPngBtn::Role::Radio: return QAccessible::RadioButton;
        case CPngBtn::Role::PageTab: return QAccessible::PageTab;
        case CPngBtn::Role::Link: return QAccessible::Link;
        case CPngBtn::Role::Label: return QAccessible::StaticText;
        default: return QAccessible::Button;
        }
    }
    CPngBtn* Button() const { return static_cast<CPngBtn*>(widget()); }

    QAccessible::Role role() const override { return RoleOf(Button()); }
    QString text(QAccessible::Text t) const override {
        // The name comes from SpokenName and the description from accessibleDescription; every
        // other text falls through to the base after the value case below.
        if (t == QAccessible::Name) return Button()->SpokenName();
        if (t == QAccessible::Description) return Button()->accessibleDescription();
        // A box named by its label tells the value it shows.
        if (t == QAccessible::Value && !widget()->accessibleName().isEmpty() &&
            !widget()->accessibleName().contains(Button()->Text()))
            return Button()->Text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const QAccessible::Role r = role();
        // Check boxes, radios and page tabs report checkable and checked from Checked(). A tab
        // also reports selected, which is how readers tell the active page.
        if (r == QAccessible::CheckBox || r == QAccessible::RadioButton || r == QAccessible::PageTab) {
            s.checkable = true;
            s.checked = Button()->Checked();
            if (r == QAccessible::PageTab) s.selected = Button()->Checked();
        }
        // A Toggle push button keeps the Button role and reports its checked state as pressed.
        if (r == QAccessible::Button && Button()->GetType() == CPngBtn::Toggle && Button()->Checked()) s.pressed = true;
        // Menu() is non-null only while the open menu belongs to this very button, so expanded is
        // set just then.
        if (Menu()) s.expanded = true;
        return s;
    }
    // The menu the button opened is its last child while it is open.
    QWidget* Menu() const { return OpenMenuExOpener() == widget() ? OpenMenuEx() : nullptr; }
    // This override, child() and indexOfChild() must agree on the extra last index. Example: a
    // button with 2 own children and its menu open reports 3; child(2) is the menu and
    // indexOfChild(menu) is 2.
    int childCount() const override { return QAccessibleWidget::childCount() + (Menu() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override {
        const int own = QAccessibleWidget::childCount();
        if (index == own && Menu()) return QAccessible::queryAccessibleInterface(Menu());
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (Menu() && child && child->object() == Menu()) return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }
    QStringList actionNames() const override {
        QStringList names;
        // Press comes first so it is the default action. A disabled button or a label lists only
        // the base's actions.
        if (widget()->isEnabled() && role() != QAccessible::StaticText) names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        // toggleAction is accepted as well as pressAction, though only press is listed, and both
        // click the button. A disabled button ignores both.
        if (name == pressAction() || name == toggleAction()) {
            if (!widget()->isEnabled()) return;
            // The same as Space on the focused button.
            Button()->setFocus(Qt::OtherFocusReason);
            Button()->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
};

// ---------------------------------------------------------------------------
// The write's progress: a progress bar named by its window's text.

class ProgressAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ProgressAccessible(CProgressArea* a) : QAccessibleWidget(a, QAccessible::ProgressBar) {}
    CProgressArea* Area() const { return static_cast<CProgressArea*>(widget()); }
    // Qt finds the second base only through interface_cast; without this a reader would see no
    // value range.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return QString::number(Area()->Value());
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return Area()->Value(); }
    void setCurrentValue(const QVariant&) override {} // the write moves it, nobody else
    QVariant maximumValue() const override { return Area()->Maximum(); }
    QVariant minimumValue() const override { return Area()->Minimum(); }
    QVariant minimumStepSize() const override { return 1; }
};

// ---------------------------------------------------------------------------
// Slider thumbs: the slider a reader sees; the value is settable and acts
// as a drag to the step nearest the value.

class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SliderAccessible(SliderThumbBase* t) : QAccessibleWidget(t, QAccessible::Slider) {}
    SliderThumbBase* Thumb() const { return static_cast<SliderThumbBase*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            // A thumb with no name of its own takes its bar's name, so a single-thumb bar is read
            // under the bar's name. It is empty when there is no parent.
            if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
            return widget()->parentWidget() ? widget()->parentWidget()->accessibleName() : QString();
        }
        if (t == QAccessible::Value) return QString::number(Thumb()->Value());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // This reads the parent widget's visibility directly, so it expects every thumb to sit
        // inside a bar widget.
        s.invisible = !widget()->isVisible() || !widget()->parentWidget()->isVisible();
        return s;
    }
    QVariant currentValue() const override { return Thumb()->Value(); }
    void setCurrentValue(const QVariant& value) override {
        // A disabled thumb ignores a value from a reader. Otherwise the value is snapped to the
        // nearest step and applied as a user step, the same path a drag takes.
        if (!widget()->isEnabled()) return;
        Thumb()->StepByUser(Thumb()->NearestStep(value.toInt()));
    }
    QVariant maximumValue() const override { return Thumb()->HighestValue(); }
    QVariant minimumValue() const override { return Thumb()->LowestValue(); }
    QVariant minimumStepSize() const override { return 1; }
};

// The bar around the thumbs: a group named as its slider.
class SliderBarAccessible : public QAccessibleWidget {
public:
    // A bare grouping: name and children come from the base, so the thumbs appear inside it.
    explicit SliderBarAccessible(QWidget* bar) : QAccessibleWidget(bar, QAccessible::Grouping) {}
};

// ---------------------------------------------------------------------------
// Colour squares: the DPI level's swatch and the picker's palette buttons.

class SwatchAccessible : public QAccessibleWidget {
public:
    explicit SwatchAccessible(CColorSwatch* s) : QAccessibleWidget(s, QAccessible::Button) {}
    CColorSwatch* Swatch() const { return static_cast<CColorSwatch*>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return widget()->accessibleName();
        // The value and the description are QColor::name(), the #rrggbb form; the default white
        // swatch reads #ffffff.
        if (t == QAccessible::Value || t == QAccessible::Description) return Swatch()->Color().name();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override {
        // Choose may return without a change when the swatch is read-only or disabled, or when the
        // dialog is cancelled.
        if (name == pressAction()) Swatch()->Choose();
        else QAccessibleWidget::doAction(name);
    }
};

class PaletteAccessible : public QAccessibleWidget {
public:
    explicit PaletteAccessible(CPaletteButton* b) : QAccessibleWidget(b, QAccessible::RadioButton) {}
    CPaletteButton* Palette() const { return static_cast<CPaletteButton*>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return widget()->accessibleName().isEmpty() ? Palette()->Color().name() : widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = Palette()->Selected();
        return s;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& name) override {
        if (name == pressAction()) Palette()->Pick();
        else QAccessibleWidget::doAction(name);
    }
};

// ---------------------------------------------------------------------------
// Trees and menus: the control with its rows as children.

class RowAccessible;

class RowsAccessible : public QAccessibleWidget {
public:
    // The rows object supplies the role here and again on every role() call.
    RowsAccessible(QWidget* w, AccessibleRows* rows) : QAccessibleWidget(w, rows->RowsRole()), m_rows(rows) {}
    ~RowsAccessible() override {
        // Each row interface was registered with Qt by child() and is deleted here by its id; an
        // id of 0 marks a slot that child() never filled.
        for (QAccessible::Id id : m_children)
            if (id) QAccessible::deleteAccessibleInterface(id);
    }
    AccessibleRows* Rows() const { return m_rows; }

    QAccessible::Role role() const override { return m_rows->RowsRole(); }
    QString text(QAccessible::Text t) const override {
        // With no name of its own, the control is named after its current row, such as a menu
        // named by its hovered item. With no current row the name is empty.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            const int row = m_rows->CurrentRow();
            return row >= 0 ? m_rows->RowText(row) : QString();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessibleInterface* parent() const override {
        // A menu's parent for a reader is its opener (the button, or the menu above), not its
        // widget parent; a top-level popup has no widget parent.
        if (QWidget* opener = m_rows->RowsOpener()) return QAccessible::queryAccessibleInterface(opener);
        return QAccessibleWidget::parent();
    }
    // The rows, then an open sub-menu.
    int childCount() const override { return m_rows->RowCount() + (m_rows->OpenSubRows() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    // The global point is mapped into the control's coordinates and tested against each row's
    // rectangle in order. The first row that contains it wins, and null means none.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < childCount(); ++i)
            if (m_rows->RowRect(i).contains(at)) return child(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const int row = m_rows->CurrentRow();
        // A row is reported as focused only while the control itself has the keyboard.
        return row >= 0 && widget()->hasFocus() ? child(row) : nullptr;
    }

private:
    AccessibleRows* m_rows;
    // Filled on demand by child(). It is mutable because Qt calls child() through const.
    mutable std::vector<QAccessible::Id> m_children;
};

// A row has no QObject of its own. It keeps its owner in a QPointer and finds the rows interface
// through it on each call, so a deleted owner makes the row invalid.
class RowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowAccessible(QWidget* owner, int row) : m_owner(owner), m_row(row) {}

    // A row is valid while its owner lives, is an AccessibleRows, and has more rows than this
    // index; when the list shrinks, the high rows turn invalid.
    bool isValid() const override { return m_owner && Rows() && m_row < Rows()->RowCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_owner ? m_owner->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return m_owner ? QAccessible::queryAccessibleInterface(m_owner) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? Rows()->RowText(m_row) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return QRect();
        const QRect r = Rows()->RowRect(m_row);
        // Row rectangles are in the owner's coordinates, but Qt expects screen coordinates, so the
        // top-left corner is mapped to global.
        return QRect(m_owner->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return Rows() ? Rows()->RowRole() : QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        // A row counts as invisible when its owner is hidden or its rectangle is empty.
        if (!m_owner->isVisible() || Rows()->RowRect(m_row).isEmpty()) s.invisible = true;
        if (Rows()->CurrentRow() == m_row) {
            s.selected = true;
            // The current row is focused when the owner has the keyboard, or when the owner is a
            // window of its own, as a popup menu is.
            s.focused = m_owner->hasFocus() || m_owner->isWindow();
        }
        // The rows object adds its own flags last, such as hasPopup for a menu row with a
        // sub-menu.
        Rows()->RowState(m_row, s);
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && isValid()) Rows()->PressRow(m_row);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // AccessibleRows is not a QObject, so qobject_cast cannot reach it and dynamic_cast is used.
    AccessibleRows* Rows() const { return m_owner ? dynamic_cast<AccessibleRows*>(m_owner.data()) : nullptr; }
    QPointer<QWidget> m_owner;
    int m_row;
};

// Index RowCount is the open sub-menu, and lower indexes are rows. Example: 3 rows with a sub-menu
// open gives 4 children; child(3) is the sub-menu, while child(1) registers a RowAccessible for
// row 1 on first use and returns that same interface by its id afterwards.
QAccessibleInterface* RowsAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    if (index == m_rows->RowCount()) return QAccessible::queryAccessibleInterface(m_rows->OpenSubRows());
    // The cache grows to the highest index asked for, and new slots hold 0 until used.
    if (size_t(index) >= m_children.size()) m_children.resize(size_t(index) + 1, 0);
    QAccessible::Id& id = m_children[size_t(index)];
    if (!id) id = QAccessible::registerAccessibleInterface(new RowAccessible(widget(), index));
    return QAccessible::accessibleInterface(id);
}

int RowsAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Only rows already handed out by child() are found in the cache; any other row interface
    // gives -1.
    if (child && m_rows->OpenSubRows() && child->object() == m_rows->OpenSubRows()) return m_rows->RowCount();
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i] && QAccessible::accessibleInterface(m_children[i]) == child) return int(i);
    return -1;
}

// The first matching class wins, so the order of the tests matters. AccessibleRows is tested last
// and by dynamic_cast because it is a plain mixin. Null leaves the widget to other factories or to
// Qt's defaults.
QAccessibleInterface* Factory(const QString&, QObject* object) {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) return nullptr;
    if (auto* b = qobject_cast<CPngBtn*>(w)) return new ButtonAccessible(b);
    if (auto* t = qobject_cast<SliderThumbBase*>(w)) return new SliderAccessible(t);
    if (qobject_cast<SliderBarBase*>(w)) return new SliderBarAccessible(w);
    if (auto* s = qobject_cast<CColorSwatch*>(w)) return new SwatchAccessible(s);
    if (auto* a = qobject_cast<CProgressArea*>(w)) return new ProgressAccessible(a);
    if (auto* p = qobject_cast<CPaletteButton*>(w)) return new PaletteAccessible(p);
    if (auto* rows = dynamic_cast<AccessibleRows*>(w)) return new RowsAccessible(w, rows);
    return nullptr;
}

} // namespace

void InstallAccessibleControls() {
    // Controls call this from their constructors, so the flag keeps the factory from being
    // installed again for every new control.
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(Factory);
}

void TellCheckedChanged(QWidget* control) {
    // The event carries only which flag changed, not its new value; a reader asks state() for the
    // value.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent e(control, changed);
    QAccessible::updateAccessibility(&e);
}

void TellValueChanged(QWidget* control, int value) {
    QAccessibleValueChangeEvent e(control, value);
    QAccessible::updateAccessibility(&e);
}

void TellRowFocus(QWidget* owner, int row) {
    // A negative row means none and sends nothing. Otherwise the event names the row by child
    // index, which RowsAccessible::child resolves.
    if (row < 0) return;
    QAccessibleEvent e(owner, QAccessible::Focus);
    e.setChild(row);
    QAccessible::updateAccessibility(&e);
}

void TellTreeSelection(QWidget* tree) {
    auto* rows = dynamic_cast<AccessibleRows*>(tree);
    if (!rows) return;
    const int row = rows->CurrentRow();
    if (row < 0) return;
    // Selection is sent first, and focus only when the tree has the keyboard, in line with
    // focusChild, which reports a row only then.
    QAccessibleEvent selection(tree, QAccessible::Selection);
    selection.setChild(row);
    QAccessible::updateAccessibility(&selection);
    if (tree->hasFocus()) TellRowFocus(tree, row);
}

} // namespace vorla
