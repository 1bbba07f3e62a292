// Skin pictures: the page-background rule, pieces of a background, names
// found whatever their case, decoding once while a window is built, the
// pages' pictures and the pieces they hand out, a picture over the key
// colour, and the shape of a picture.
#include "ui/skin/SkinImage.h"
#include "ui/controls/PngBtn.h"
#include "ui/window/WindowShape.h"
#include "ui/main/SkinnedPage.h"

#include "TestSkin.h"

#include <QPainter>
#include <QtTest>

#include <vector>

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

    // While a batch lives a file is decoded once (the copies share their
    // pixels); prefetched pictures are the same as read directly, a missing
    // one stays null, and after the batch a changed file is read anew.
    void batchDecodesEachFileOnce() {
        TestSkin skin;
        skin.Add("apply_nr.png", QSize(110, 32), Qt::red);
        skin.Add("key_nr.png", QSize(912, 500), Qt::blue);
        {
            SkinImageBatch batch;
            batch.Prefetch({skin.Path("key_nr.png"), skin.Path("missing.png")});
            const QImage first = LoadSkinImage(skin.Path("apply_nr.png"));
            const QImage again = LoadSkinImage(skin.Path("apply_nr.png"));
            QCOMPARE(again.cacheKey(), first.cacheKey());
            {
                SkinImageBatch inner; // nested: the same batch goes on
                QCOMPARE(LoadSkinImage(skin.Path("apply_nr.png")).cacheKey(), first.cacheKey());
            }
            QCOMPARE(LoadSkinImage(skin.Path("apply_nr.png")).cacheKey(), first.cacheKey());
            const QImage page = LoadSkinImage(skin.Path("key_nr.png"));
            QCOMPARE(page.size(), QSize(912, 500));
            QCOMPARE(page.pixelColor(911, 499), QColor(Qt::blue));
            QCOMPARE(page.format(), QImage::Format_ARGB32_Premultiplied);
            QVERIFY(LoadSkinImage(skin.Path("missing.png")).isNull());
            // Handed out once, then read like any other file.
            QCOMPARE(LoadSkinImage(skin.Path("key_nr.png")).pixelColor(0, 0), QColor(Qt::blue));
            skin.Add("apply_nr.png", QSize(110, 32), Qt::green);
            QCOMPARE(LoadSkinImage(skin.Path("apply_nr.png")).pixelColor(0, 0), QColor(Qt::red));
        }
        QCOMPARE(LoadSkinImage(skin.Path("apply_nr.png")).pixelColor(0, 0), QColor(Qt::green));
        // Taken in another order than asked for: nothing waits for ever.
        {
            SkinImageBatch batch;
            batch.Prefetch({skin.Path("key_nr.png"), skin.Path("apply_nr.png"), skin.Path("missing.png")});
            QVERIFY(LoadSkinImage(skin.Path("missing.png")).isNull());
            QCOMPARE(LoadSkinImage(skin.Path("apply_nr.png")).width(), 110);
            QCOMPARE(LoadSkinImage(skin.Path("key_nr.png")).width(), 912);
        }
        // A batch that ends before its prefetch was taken ends cleanly.
        SkinImageBatch unused;
        unused.Prefetch({skin.Path("key_nr.png"), skin.Path("key_nr.png")});
    }

    // A hidden page keeps no picture but gives the same one when asked, and
    // paints it once shown.
    void hiddenPageReadsItsPictureAgain() {
        TestSkin skin;
        skin.Add("page_nr.png", QSize(90, 50), QColor(10, 20, 30));
        QWidget window;
        window.resize(200, 100);
        QImage main(200, 100, QImage::Format_ARGB32);
        main.fill(Qt::white);
        SkinnedPage page(&window, "page_nr.png", &main, QRect(5, 5, 90, 50));
        QCOMPARE(page.Background().pixelColor(0, 0), QColor(10, 20, 30));
        page.hide();
        QCOMPARE(page.Background().pixelColor(89, 49), QColor(10, 20, 30));
        page.show();
        QVERIFY(page.testAttribute(Qt::WA_OpaquePaintEvent));
        QCOMPARE(PixelOf(page, 45, 25), QColor(10, 20, 30));
        // Without its own picture: the main background's piece.
        SkinnedPage bare(&window, "none_nr.png", &main, QRect(5, 5, 90, 50));
        bare.show();
        QCOMPARE(PixelOf(bare, 0, 0), QColor(Qt::white));
    }

    // A page built hidden reads its picture when it is first shown, and every
    // control made before that gets its piece of that picture then, before it
    // is drawn; a control gone by then is skipped. Once read, pieces are cut
    // at once.
    void hiddenPageHandsOutPiecesWhenFirstShown() {
        TestSkin skin;
        skin.Add("page_nr.png", QSize(90, 50), QColor(10, 20, 30));
        skin.Add("btn_nr.png", QSize(20, 10), Qt::transparent);
        QWidget window;
        window.resize(200, 100);
        QImage main(200, 100, QImage::Format_ARGB32);
        main.fill(Qt::white);
        SkinnedPage page(&window, "page_nr.png", &main, QRect(5, 5, 90, 50));
        CPngBtn* button = NewPngButtonFromPaths(&page, skin.Path("btn_nr.png"), skin.Path("btn_nr.png"),
                                                skin.Path("btn_nr.png"), QPoint(30, 20), page.Pieces());
        QVERIFY(button);
        std::vector<QColor> delivered;
        page.WhenPiece(QRect(0, 0, 4, 4), &page, [&](const QImage& piece) { delivered.push_back(piece.pixelColor(0, 0)); });
        auto* gone = new QObject;
        page.WhenPiece(QRect(0, 0, 4, 4), gone, [&](const QImage&) { QFAIL("delivered to a control that is gone"); });
        delete gone;
        QVERIFY(delivered.empty());
        // Changed on disk after the controls were made: the page shows what
        // is there when it is shown, and so do the controls.
        skin.Add("page_nr.png", QSize(90, 50), QColor(200, 100, 50));
        page.show();
        QCOMPARE(delivered, std::vector<QColor>{QColor(200, 100, 50)});
        QCOMPARE(PixelOf(*button, 5, 5), QColor(200, 100, 50));
        page.WhenPiece(QRect(0, 0, 4, 4), &page, [&](const QImage& piece) { delivered.push_back(piece.pixelColor(0, 0)); });
        QCOMPARE(delivered.size(), size_t(2));
    }

    // A picture drawn over the key colour: the same pixels the painter gives,
    // for every alpha, from straight and premultiplied pictures. The picture's
    // own pixels are used when nothing else shares them; a shared picture is
    // left as it was.
    void overKeyColourMatchesThePainter_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("ARGB32") << int(QImage::Format_ARGB32);
        QTest::newRow("ARGB32 premultiplied") << int(QImage::Format_ARGB32_Premultiplied);
        QTest::newRow("RGB32") << int(QImage::Format_RGB32);
    }
    void overKeyColourMatchesThePainter() {
        QFETCH(int, format);
        const QColor key(1, 1, 1);
        QImage straight(256, 4, QImage::Format_ARGB32);
        for (int a = 0; a < 256; ++a) {
            straight.setPixel(a, 0, qRgba(255, 128, 0, a));
            straight.setPixel(a, 1, qRgba(7, 200, 99, a));
            straight.setPixel(a, 2, qRgba(a, 255 - a, a / 2, a));
            straight.setPixel(a, 3, qRgba(0, 0, 0, a));
        }
        const QImage picture = straight.convertToFormat(QImage::Format(format));
        QImage expected(picture.size(), QImage::Format_RGB32);
        expected.fill(key);
        {
            QPainter p(&expected);
            p.drawImage(QPoint(0, 0), picture);
        }
        const QImage shared = picture;
        const QImage out = OverKeyColour(picture, key);
        QCOMPARE(out.format(), QImage::Format_RGB32);
        QCOMPARE(out, expected);
        QCOMPARE(shared, picture);
        QCOMPARE(shared.pixel(0, 3), picture.pixel(0, 3));

        QImage own = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied).copy(); // not shared
        const uchar* bits = own.constBits();
        const QImage inPlace = OverKeyColour(std::move(own), key);
        QCOMPARE(inPlace.constBits(), bits);
        QCOMPARE(inPlace, expected);
        QVERIFY(OverKeyColour(QImage(), key).isNull());
    }

    // The shape: pixels that are not transparent and, with a key colour,
    // farther from it than the tolerance. Widths that are no multiple of
    // eight, and every pixel format the windows hand in.
    void shapeKeepsThePixelsOffTheKey_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("RGB32 (drawn over the key)") << int(QImage::Format_RGB32);
        QTest::newRow("ARGB32") << int(QImage::Format_ARGB32);
        QTest::newRow("ARGB32 premultiplied (as loaded)") << int(QImage::Format_ARGB32_Premultiplied);
    }
    void shapeKeepsThePixelsOffTheKey() {
        QFETCH(int, format);
        const QColor key(255, 0, 255);
        QImage picture(13, 3, QImage::Format_ARGB32);
        picture.fill(QColor(40, 40, 40));
        picture.setPixelColor(0, 0, key);                 // the key: cut
        picture.setPixelColor(12, 0, QColor(250, 5, 250)); // within 10 of it: cut
        picture.setPixelColor(8, 1, QColor(240, 0, 255));  // 15 off in red: kept
        picture.setPixelColor(9, 2, key);
        if (format != QImage::Format_RGB32) picture.setPixel(11, 2, qRgba(0, 0, 0, 0)); // transparent: cut
        const QImage in = picture.convertToFormat(QImage::Format(format));
        const QRegion shape = ShapeRegion(in, key, 10);
        std::vector<QPoint> out = {{0, 0}, {12, 0}, {9, 2}};
        if (format != QImage::Format_RGB32) out.push_back({11, 2});
        int inside = 0;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 13; ++x) inside += shape.contains(QPoint(x, y)) ? 1 : 0;
        QCOMPARE(inside, 13 * 3 - int(out.size()));
        for (const QPoint& p : out) QVERIFY2(!shape.contains(p), qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
        QVERIFY(shape.contains(QPoint(8, 1)));
        // Without a key only transparency counts.
        QCOMPARE(ShapeRegion(in).contains(QPoint(0, 0)), true);
    }

    // A round shape with a hole and key-coloured spots: the same region as
    // one put together pixel by pixel, in no more rectangles.
    void shapeIsTheRegionOfItsPixels() {
        const QColor key(1, 1, 1);
        QImage picture(41, 33, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(90, 60, 30));
            p.drawEllipse(QRect(2, 1, 37, 30));
            p.setBrush(key);
            p.drawRect(QRect(15, 10, 6, 8)); // a hole in the key colour
        }
        picture.setPixelColor(20, 3, key);
        picture.setPixelColor(21, 3, key);
        picture.setPixel(30, 25, qRgba(0, 0, 0, 0));
        QRegion expected;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                const bool nearKey = std::abs(c.red() - 1) <= 10 && std::abs(c.green() - 1) <= 10 &&
                                     std::abs(c.blue() - 1) <= 10;
                if (c.alpha() != 0 && !nearKey) expected += QRect(x, y, 1, 1);
            }
        const QRegion shape = ShapeRegion(picture, key, 10);
        QVERIFY(shape.xored(expected).isEmpty());
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) QCOMPARE(shape.contains(QPoint(x, y)), expected.contains(QPoint(x, y)));
        QVERIFY(shape.rectCount() <= expected.rectCount());
        QVERIFY(ShapeRegion(QImage(5, 5, QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32), std::nullopt)
                    .contains(QPoint(4, 4)));
        QImage clear(5, 5, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        QVERIFY(ShapeRegion(clear).isEmpty());
    }

private:
    static QRect RectLTRBForTest(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }
};

QTEST_MAIN(SkinImageTest)
#include "skin_image_test.moc"
