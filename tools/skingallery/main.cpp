// Renders the skin gallery of an application folder into a PNG sheet.
#include "app/TextTable.h"
#include "config/AppConfig.h"
#include "config/Configuration.h"
#include "resources/SkinFolder.h"
#include "tools/skingallery/SkinGallery.h"
#include "ui/skin/InterfaceFont.h"
#include "ui/skin/UiTheme.h"

#include <QApplication>

#include <cstdio>

// Sets up and renders one skin gallery sheet. It takes an optional "--app-folder DIR" pair, which
// defaults to VORLA_PRODUCT_DIR, and then needs exactly one remaining argument, the output path;
// otherwise it exits with 2. Before drawing, it loads the folder's text.xml and configuration,
// builds the theme from that configuration and creates the interface font. The font is removed
// whether or not saving succeeds. A write failure prints the reason and returns 1.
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
    // The folder's own texts and configuration, as the program would read them.
    const std::string appFolder = vorla::SkinAppFolder();
    vorla::LoadTexts(appFolder + "text.xml");
    vorla::LoadConfiguration(appFolder);
    vorla::SetTheme(vorla::ThemeFromConfig(vorla::Config()));
    vorla::CreateInterfaceFont(QString::fromStdString(vorla::Config().FontName));
    QString error;
    const bool ok = vorla::SaveSkinGallery(args.first(), &error);
    vorla::RemoveInterfaceFont();
    if (!ok) {
        std::fprintf(stderr, "skingallery: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("skingallery: wrote %s\n", qPrintable(args.first()));
    return 0;
}
