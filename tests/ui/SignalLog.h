// What a skinned control told its page, in the order it told it: the
// signal's name and its arguments (colours as 0xRRGGBB). The controls
// signal at once, on the caller's thread: nothing needs to be pumped.
#pragma once

#include "tests/support/WidgetTest.h"
#include "ui/controls/ColorSwatch.h"
#include "ui/controls/PaletteButton.h"
#include "ui/controls/PngHSliderEx.h"
#include "ui/controls/PngSlider.h"
#include "ui/controls/TreeCtrlEx.h"

#include <QColor>
#include <QObject>

#include <ostream>
#include <string>
#include <vector>

using testsupport::SendMouse;

// One recorded signal: the name the log gave it and its arguments widened to long; two compare
// equal only when the name and every argument match in order, so a test can compare against a
// whole expected list.
struct Signalled {
    std::string name;
    std::vector<long> args;
    bool operator==(const Signalled& o) const { return name == o.name && args == o.args; }
};

// Prints as name(arg, arg), for example thumbSet(1, 40), so a failed comparison shows the call
// readably.
inline std::ostream& operator<<(std::ostream& out, const Signalled& s) {
    out << s.name << "(";
    for (size_t i = 0; i < s.args.size(); ++i) out << (i ? ", " : "") << s.args[i];
    return out << ")";
}

// QCOMPARE prints both sides of a failed comparison through this.
inline char* toString(const Signalled& s) {
    // Builds the same text as the stream form; qstrdup copies it into a new buffer, which QtTest
    // deletes after printing it.
    std::string text = s.name + "(";
    for (size_t i = 0; i < s.args.size(); ++i) text += (i ? ", " : "") + std::to_string(s.args[i]);
    return qstrdup((text + ")").c_str());
}

// Gathers the signals of any number of watched controls into one list, in the order they were
// emitted.
class SignalLog {
public:
    void Watch(vorla::CPngSliderBar* bar) {
        // No context object is passed, so each connection lasts as long as the bar does, and the
        // log must outlive every control it watches.
        QObject::connect(bar, &vorla::CPngSliderBar::valueSet, [this](int v) { Add("valueSet", {v}); });
        QObject::connect(bar, &vorla::CPngSliderBar::valueMoved, [this](int v) { Add("valueMoved", {v}); });
    }
    void Watch(vorla::CPngHSliderBarEx* bar) {
        // Both thumb signals carry the thumb's index first, then its value.
        QObject::connect(bar, &vorla::CPngHSliderBarEx::thumbSet, [this](int t, int v) { Add("thumbSet", {t, v}); });
        QObject::connect(bar, &vorla::CPngHSliderBarEx::thumbMoved, [this](int t, int v) { Add("thumbMoved", {t, v}); });
    }
    void Watch(vorla::CTreeCtrlEx* tree) {
        // The item handle is widened to long so it compares directly with the handle a test holds.
        QObject::connect(tree, &vorla::CTreeCtrlEx::itemClicked, [this](vorla::TreeItem i) { Add("itemClicked", {long(i)}); });
        QObject::connect(tree, &vorla::CTreeCtrlEx::itemDoubleClicked,
                         [this](vorla::TreeItem i) { Add("itemDoubleClicked", {long(i)}); });
        QObject::connect(tree, &vorla::CTreeCtrlEx::itemRightClicked,
                         [this](vorla::TreeItem i) { Add("itemRightClicked", {long(i)}); });
    }
    void Watch(vorla::CColorSwatch* swatch) {
        // Alpha is masked away: an opaque red, 0xFFFF0000, is logged as 0xFF0000 (16711680).
        QObject::connect(swatch, &vorla::CColorSwatch::colorChanged,
                         [this](int index, const QColor& c) { Add("colorChanged", {index, long(c.rgb() & 0xFFFFFF)}); });
    }
    void Watch(vorla::CPaletteButton* button) {
        // wasSelected is logged as 1 or 0.
        QObject::connect(button, &vorla::CPaletteButton::picked,
                         [this](int index, bool wasSelected) { Add("picked", {index, wasSelected ? 1 : 0}); });
        QObject::connect(button, &vorla::CPaletteButton::colorChanged,
                         [this](int index, const QColor& c) { Add("colorChanged", {index, long(c.rgb() & 0xFFFFFF)}); });
    }

    const std::vector<Signalled>& All() const { return m_all; }
    size_t Count() const { return m_all.size(); }
    // at() throws std::out_of_range for an index past the end rather than reading beyond the list.
    const Signalled& operator[](size_t i) const { return m_all.at(i); }
    void Clear() { m_all.clear(); }

private:
    void Add(const char* name, std::vector<long> args) { m_all.push_back({name, std::move(args)}); }
    std::vector<Signalled> m_all;
};
