// The mouse picture on the button page: "mouse_nr.png" drawn over the page
// (its transparent pixels show the page and its frames), with ten marks (the current sensor's Mark%d
// rectangles inside the picture). A lit mark shows that part of
// "mouse_dn.png" instead; at most one mark is lit. Clicks do nothing.
#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include <array>

namespace vorla {

class CKeyMarkDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMarkCount = 10;

    // The picture at `position` of the page. Check Ready() afterwards: false
    // when "mouse_nr.png" is missing (the page then has no picture).
    CKeyMarkDlg(QWidget* page, const QPoint& position);

    bool Ready() const { return !m_normal.isNull(); }
    // Whether "mouse_dn.png" loads, so marks can be lit. It is read when a
    // mark is first lit (or asked about), not while the window starts.
    bool CanLight() const;

    // Places the marks for the current sensor: mark i shows when its
    // rectangle is not empty and i is below the sensor's button count.
    void PlaceMarks();
    // Lights mark `mark` (0..9); -1 or any other value unlights every mark.
    void Light(int mark);

    int LitMark() const { return m_litMark; }
    bool MarkShown(int mark) const { return mark >= 0 && mark < kMarkCount && !m_marks[size_t(mark)].isNull(); }
    QRect MarkRect(int mark) const { return MarkShown(mark) ? m_marks[size_t(mark)] : QRect(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QImage m_normal;         // "mouse_nr.png"
    mutable QImage m_lit;    // "mouse_dn.png", once read
    mutable bool m_litRead = false;
    std::array<QRect, kMarkCount> m_marks{};
    int m_litMark = -1;
};

} // namespace vorla
