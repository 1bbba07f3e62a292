// A palette button of the colour picker: a colour square in a dark rim, with
// a frame while selected. A press signals picked(its index, whether it was
// selected already); a double click may open the system colour dialog and
// then signals colorChanged(its index, the colour).
#pragma once

#include "ui/controls/FocusMark.h"

#include <QColor>
#include <QWidget>

namespace vorla {

class CPaletteButton : public QWidget {
    Q_OBJECT
public:
    explicit CPaletteButton(QWidget* parent = nullptr);

    void SetDoubleClickDialog(bool on) { m_dblClickDialog = on; }
    void SetColor(const QColor& c) { m_color = c; update(); }
    QColor Color() const { return m_color; }
    void SetSelected(bool on);
    bool Selected() const { return m_selected; }
    void SetFrameColor(const QColor& c) { m_frameColor = c; update(); }
    void SetIndex(int index) { m_index = index; }
    int Index() const { return m_index; }
    // A press (also Space): signals picked. Enter opens the colour dialog
    // as a double click does.
    void Pick() { emit picked(m_index, m_selected); }
    void ChooseFreely();

signals:
    void picked(int index, bool wasSelected);
    void colorChanged(int index, const QColor& color);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool m_dblClickDialog = true;
    QColor m_color{0, 255, 0};
    bool m_selected = false;
    QColor m_frameColor{150, 150, 150};
    QColor m_secondColor{0, 255, 0}; // kept, not drawn
    int m_index = 0;
    FocusMarkState m_mark;
};

} // namespace vorla
