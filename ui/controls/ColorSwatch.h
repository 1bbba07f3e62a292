// The colour swatch of a DPI level: a square filled with the level's
// colour. A click opens the system colour dialog (free choice) or the
// skinned picker; on OK the swatch takes the colour and signals
// colorChanged(its index, the colour).
#pragma once

#include "ui/controls/FocusMark.h"

#include <QColor>
#include <QWidget>

namespace vorla {

class CColorSwatch : public QWidget {
    Q_OBJECT
public:
    explicit CColorSwatch(QWidget* parent = nullptr);

    void SetColor(const QColor& c) { m_color = c; update(); }
    QColor Color() const { return m_color; }
    void SetIndex(int index) { m_index = index; }
    int Index() const { return m_index; }
    void SetReadOnly(int readOnly) { m_readOnly = readOnly; }
    void SetFreeChoice(int freeChoice) { m_freeChoice = freeChoice; }
    // What a click does: opens the dialog and takes its colour on OK. Space
    // or Enter on the focused swatch do the same.
    void Choose();

signals:
    void colorChanged(int index, const QColor& color);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    QColor m_color{255, 255, 255};
    int m_index = -1;
    int m_readOnly = 0;
    int m_freeChoice = 1;
    FocusMarkState m_mark;
};

} // namespace vorla
