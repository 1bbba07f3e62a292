// skingen: draws the default skin.
//
//   skingen PRODUCT_DIR          writes skins/… and appico.ico under PRODUCT_DIR
//   skingen --check PRODUCT_DIR  compares instead of writing; exit 1 on any difference
//   skingen --icons DIR NAME     writes the program icon for desktops:
//                                DIR/hicolor/<n>x<n>/apps/NAME.png in the usual sizes
#include "SkinDraw.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

// The sizes icon themes look for first; the icon file carries the same
// picture at most of them.
constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Expects exactly DIR and NAME after the flag, with NAME not empty; returns 2 on a usage error, 1
// when a file cannot be written and 0 otherwise.
int WriteDesktopIcons(const QStringList& args) {
    if (args.size() != 2 || args[1].isEmpty()) {
        std::fprintf(stderr, "usage: skingen --icons DIR NAME\n");
        return 2;
    }
    for (int size : kDesktopIconSizes) {
        // The same size fills both %2 places, so 48 gives DIR/hicolor/48x48/apps.
        const QString dir = QString("%1/hicolor/%2x%2/apps").arg(args[0]).arg(size);
        const QString path = dir + "/" + args[1] + ".png";
        const QByteArray bytes = skin::EncodeImage(skin::DrawAppIcon(size), "png");
        QDir().mkpath(dir);
        QFile f(path);
        // A short write counts as a failure too; the loop stops at the first failing size and
        // leaves the sizes written before it on disk.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // The flag is recognised only as the first argument, and this mode draws no skin pictures at
    // all.
    if (!args.isEmpty() && args.first() == "--icons") return WriteDesktopIcons(args.mid(1));
    const bool check = !args.isEmpty() && args.first() == "--check";
    if (check) args.removeFirst();
    // Once an optional leading --check is removed, exactly one folder must remain.
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: skingen [--check] PRODUCT_DIR\n");
        return 2;
    }
    const QDir root(args.first());

    // Every picture is drawn into memory before any file is read or written.
    skin::Output out;
    skin::DrawControls(out);
    skin::DrawWindows(out);
    skin::DrawPictures(out);
    const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
    // The icon file holds these seven sizes; of the desktop sizes, only 22 is left out.
    out.AddBytes("appico.ico", skin::WriteIco(&skin::DrawAppIcon, sizes, int(sizeof(sizes) / sizeof(sizes[0]))));

    int differences = 0;
    // Files() is a std::map, so the paths are visited in sorted order.
    for (const auto& [rel, bytes] : out.Files()) {
        const QString path = root.filePath(QString::fromStdString(rel));
        if (check) {
            QFile f(path);
            // A missing or unreadable file counts as a difference, just like differing bytes.
            if (!f.open(QIODevice::ReadOnly) || f.readAll() != bytes) {
                std::fprintf(stderr, "skingen: %s differs from what the generator draws\n", qPrintable(path));
                ++differences;
            }
            // In check mode nothing is written, and every file is compared so all differences are
            // reported together.
            continue;
        }
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // Writing stops at the first failure with status 1; files written before it stay.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    // Exits with 1 when any file differed, otherwise 0 along with the count of matching files.
    if (check) {
        if (differences) {
            std::fprintf(stderr, "skingen: %d file(s) differ; run: cmake --build build --target regenerate-skin\n",
                         differences);
            return 1;
        }
        std::printf("skingen: %zu files match\n", out.Files().size());
        return 0;
    }
    std::printf("skingen: wrote %zu files under %s\n", out.Files().size(), qPrintable(root.absolutePath()));
    return 0;
}
