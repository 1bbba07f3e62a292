// A tiny skin folder for widget tests: solid pictures of chosen sizes and
// colours in a temporary application folder, so each test sees exactly the
// pictures it needs (and misses exactly the ones it leaves out).
#pragma once

#include "platform/RecordingDialogs.h"
#include "resources/SkinFolder.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <string>

class TestSkin {
public:
    TestSkin() {
        QDir(m_dir.path()).mkpath("skins/navi");
        QDir(m_dir.path()).mkpath("skins/chiji");
        vorla::SetSkinAppFolder(m_dir.path().toStdString());
        vorla::SetDialogs(&boxes);
    }
    ~TestSkin() { vorla::SetDialogs(nullptr); }

    // skins/<name> (name may hold "navi/" or "chiji/").
    void Add(const std::string& name, QSize size, QColor color) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        Save(name, image);
    }
    void Save(const std::string& name, const QImage& image) {
        image.save(QString::fromStdString(Path(name)));
    }
    std::string Path(const std::string& name) const {
        return m_dir.path().toStdString() + "/skins/" + name;
    }
    std::string Folder() const { return m_dir.path().toStdString() + "/"; }

    vorla::RecordingDialogs boxes;

private:
    QTemporaryDir m_dir;
};

// The colour of one pixel of a widget as painted.
inline QColor PixelOf(QWidget& w, int x, int y) {
    return QColor(w.grab().toImage().pixel(x, y));
}
