// The interface font: taken from appfont.ttf only when FontName is set and
// the file exists, removed again at exit; else the dialogs' own font.
#include "ui/skin/InterfaceFont.h"

#include "TestSkin.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QtTest>

using namespace vorla;

namespace {
// A system font that is copied into the skin folder as appfont.ttf. Tests that need it are skipped
// when it is absent.
const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
}

class InterfaceFontTest : public QObject {
    Q_OBJECT
private slots:
    void withoutFileOrNameTheDialogFontStays() {
        TestSkin skin; // an application folder without appfont.ttf
        // With no appfont.ttf in the folder, CreateInterfaceFont fails even though a family name
        // is given.
        QVERIFY(!CreateInterfaceFont("DejaVu Sans Mono"));
        QVERIFY(!HasInterfaceFont());
        QVERIFY(InterfaceFontFamilies().isEmpty()); // nothing added
        RemoveInterfaceFont();                                 // finds nothing to remove
        // With no interface font loaded, UiFont falls back to DialogFont.
        QCOMPARE(UiFont(), DialogFont());

        if (!QFile::exists(kFontFile)) QSKIP("no DejaVu fonts installed");
        QVERIFY(QFile::copy(kFontFile, QString::fromStdString(skin.Folder() + "appfont.ttf")));
        QVERIFY(!CreateInterfaceFont(QString())); // no FontName: no font either
        QVERIFY(!HasInterfaceFont());
    }

    void appFontIsAddedAndRemoved() {
        if (!QFile::exists(kFontFile)) QSKIP("no DejaVu fonts installed");
        TestSkin skin;
        QVERIFY(QFile::copy(kFontFile, QString::fromStdString(skin.Folder() + "appfont.ttf")));
        QVERIFY(CreateInterfaceFont("DejaVu Sans Mono"));
        QVERIFY(HasInterfaceFont());
        // Loading the file adds exactly one family.
        QCOMPARE(InterfaceFontFamilies(), QStringList{"DejaVu Sans Mono"});
        const QFont f = UiFont();
        QCOMPARE(f.family(), QString("DejaVu Sans Mono"));
        QCOMPARE(f.pixelSize(), 15);
        // QFontInfo confirms that the resolved font is the loaded family and not a substitute.
        QCOMPARE(QFontInfo(f).family(), QString("DejaVu Sans Mono"));
        RemoveInterfaceFont();
        QVERIFY(!HasInterfaceFont());
        QVERIFY(InterfaceFontFamilies().isEmpty());
        // After removal, UiFont is the dialog font again.
        QCOMPARE(UiFont(), DialogFont());
    }

    void dialogFontFillsItsCell() {
        const QFont f = DialogFont();
        QCOMPARE(f.weight(), QFont::DemiBold);
        // The default dialog font is demi-bold and fits a 15-pixel cell with at least a 10-pixel
        // size. DialogFont(16) fits a 16-pixel cell.
        QVERIFY(QFontMetrics(f).height() <= 15);
        QVERIFY(f.pixelSize() >= 10);
        QVERIFY(QFontMetrics(DialogFont(16)).height() <= 16);
    }
};

QTEST_MAIN(InterfaceFontTest)
#include "interface_font_test.moc"
