// Skin pictures: the page-background rule, pieces of a background, names
// found whatever their case, and the shape of a picture.
#include "ui/SkinImage.h"

#include "TestSkin.h"

#include <QtTest>

using namespace vorla;

class SkinImageTest : public QObject {
    Q_OBJECT
private slots:
    void pageTakesTheMainBackgroundPieceWithoutItsOwn() {
        QImage main(988, 700, QImage::Format_ARGB32);
        main.fill(Qt::black);
        main.setPixelColor(38, 92, Qt::red);     // top-left of the page area
        main.setPixelColor(949, 591, Qt::green); // bottom-right
        const QRect area = RectLTRBForTest(38, 92, 950, 592);
        const QImage piece = PageBackground(QImage(), main, area);
        QCOMPARE(piece.size(), QSize(912, 500));
        QCOMPARE(piece.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(piece.pixelColor(911, 499), QColor(Qt::green));

        QImage own(912, 500, QImage::Format_ARGB32);
        own.fill(Qt::blue);
        QCOMPARE(PageBackground(own, main, area).pixelColor(0, 0), QColor(Qt::blue));
        QVERIFY(PageBackground(QImage(), QImage(), area).isNull());
    }

    void piecesOutsideTheBackgroundStayTransparent() {
        QImage bg(10, 10, QImage::Format_ARGB32);
        bg.fill(Qt::white);
        const QImage piece = BackgroundPiece(bg, QRect(5, 5, 10, 10));
        QCOMPARE(piece.size(), QSize(10, 10));
        QCOMPARE(qAlpha(piece.pixel(0, 0)), 255);
        QCOMPARE(qAlpha(piece.pixel(9, 9)), 0);
    }

    void namesAreFoundWhateverTheirCase() {
        TestSkin skin;
        skin.Add("check_nr.png", QSize(17, 17), Qt::red);
        QCOMPARE(LoadSkinImage(skin.Path("Check_nr.png")).size(), QSize(17, 17));
        QCOMPARE(LoadSkinImage(skin.Path("CHECK_NR.PNG")).width(), 17);
        QCOMPARE(LoadSkinImage(skin.Path("check_dn.png")).width(), 0); // missing: width 0
        QCOMPARE(LoadSkinImage("").width(), 0);
    }

private:
    static QRect RectLTRBForTest(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }
};

QTEST_MAIN(SkinImageTest)
#include "skin_image_test.moc"
