// Renders the skin gallery of an application folder into a PNG sheet.
#include "resources/SkinFolder.h"
#include "ui/SkinGallery.h"
#include "ui/UiTheme.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString folder = VORLA_PRODUCT_DIR;
    const int at = int(args.indexOf("--app-folder"));
    if (at >= 0 && at + 1 < args.size()) {
        folder = args[at + 1];
        args.remove(at, 2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: skingallery [--app-folder DIR] OUT.png\n");
        return 2;
    }
    vorla::SetSkinAppFolder(folder.toStdString());
    vorla::SetTheme(vorla::DefaultSkinTheme());
    QString error;
    if (!vorla::SaveSkinGallery(args.first(), &error)) {
        std::fprintf(stderr, "skingallery: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("skingallery: wrote %s\n", qPrintable(args.first()));
    return 0;
}
