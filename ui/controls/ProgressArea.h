// The place of a progress bar its window draws itself (the write's bar):
// it draws nothing and takes no clicks, and tells a screen reader a progress
// bar with the window's text as name and the position as value.
#pragma once

#include <QWidget>

namespace vorla {

class CProgressArea : public QWidget {
    Q_OBJECT
public:
    CProgressArea(QWidget* parent, int minimum, int maximum);

    void SetValue(int value);
    int Value() const { return m_value; }
    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }

private:
    int m_minimum, m_maximum;
    int m_value;
};

} // namespace vorla
