// The cache of decoded skin pictures: a picture made once comes back from
// its entry (as made, variant by variant), a changed skin file misses, and a
// broken entry is never shown but made again; without a usable folder the
// pictures are decoded as before.
#include "ui/skin/SkinCache.h"
#include "ui/skin/SkinImage.h"
#include "ui/window/WindowShape.h"

#include "base/ContentHash.h"
#include "resources/SkinFolder.h"

#include "TestSkin.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <functional>
#include <sys/stat.h>

using namespace vorla;

namespace {

// A picture whose every pixel differs, half of it translucent.
QImage Gradient(QSize size) {
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgba(x * 7 % 256, y * 5 % 256, (x + y) % 256, x < size.width() / 2 ? 255 : 90));
    return image;
}

QByteArray FileBytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A pixel as stored (premultiplied), not as QImage::pixel unpremultiplies it.
QRgb StoredPixel(const QImage& image, int x, int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]; }

bool WriteBytes(const std::string& path, const QByteArray& bytes) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

SkinCacheHeader HeaderOf(const QByteArray& entry) {
    SkinCacheHeader h{};
    std::memcpy(&h, entry.constData(), sizeof h);
    return h;
}

void SetHeader(QByteArray& entry, const SkinCacheHeader& h) { std::memcpy(entry.data(), &h, sizeof h); }

// The pixel hash made right again after the pixels were changed on purpose.
void Rehash(QByteArray& entry) {
    SkinCacheHeader h = HeaderOf(entry);
    h.pixelHash = ContentHash(entry.constData() + h.dataOffset, size_t(entry.size()) - h.dataOffset);
    SetHeader(entry, h);
}

} // namespace

class SkinCacheTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QVERIFY(m_folder.isValid());
        m_cacheDir = m_folder.path().toStdString() + "/cache/vorla/skins/";
    }

    // Made once, the picture comes back from its entry: the same pixels and
    // format, for the plain picture and the one over a key colour alike.
    void pictureComesBackFromItsEntry() {
        TestSkin skin;
        skin.Save("main_nr.png", Gradient(QSize(120, 40)));
        const std::string path = skin.Path("main_nr.png");
        const QColor key(255, 0, 255);
        const QImage plain = LoadSkinImage(path); // no cache: decoded as always
        const QImage over = OverKeyColour(plain, key);
        SkinCache cache(m_cacheDir);
        QCOMPARE(SkinCache::Current(), &cache);
        for (int round = 0; round < 2; ++round) { // made and stored, then from the entries
            const QImage p = LoadSkinImage(path);
            const QImage o = LoadSkinImage(SkinRequest(path, key));
            QCOMPARE(p.format(), QImage::Format_ARGB32_Premultiplied);
            QCOMPARE(o.format(), QImage::Format_RGB32);
            QCOMPARE(p, plain);
            QCOMPARE(o, over);
            cache.Flush();
        }
        const QByteArray source = FileBytes(path);
        QVERIFY(QFile::exists(QString::fromStdString(cache.EntryPath(source, QString()))));
        QVERIFY(cache.EntryPath(source, QString()) != cache.EntryPath(source, "over #ff00ff"));
        QCOMPARE(cache.Find(source, "over #ff00ff"), over);
        // Only whole entries: no temporary file is left behind.
        QCOMPARE(QDir(QString::fromStdString(m_cacheDir)).entryList(QDir::Files).size(), 2);

        // What is shown is the entry's: pixels changed in it (with a right
        // hash) are what the next load gives.
        const std::string entryPath = cache.EntryPath(source, QString());
        QByteArray entry = FileBytes(entryPath);
        const SkinCacheHeader h = HeaderOf(entry);
        std::memset(entry.data() + h.dataOffset, 0x40, 4); // one pixel, premultiplied grey
        Rehash(entry);
        QVERIFY(WriteBytes(entryPath, entry));
        QCOMPARE(StoredPixel(LoadSkinImage(path), 0, 0), QRgb(0x40404040));
        // A written pixel is the caller's own: the entry stays as it is.
        QImage mine = LoadSkinImage(path);
        mine.setPixel(0, 0, qRgba(0, 0, 0, 0));
        QCOMPARE(StoredPixel(mine, 0, 0), QRgb(0));
        QCOMPARE(StoredPixel(LoadSkinImage(path), 0, 0), QRgb(0x40404040));

        // A changed skin file is another picture.
        skin.Save("main_nr.png", Gradient(QSize(60, 30)));
        QCOMPARE(LoadSkinImage(path).size(), QSize(60, 30));
        QVERIFY(LoadSkinImage(skin.Path("missing.png")).isNull());
    }

    // A broken entry is never shown: the picture is decoded from its file
    // and the entry written anew.
    void brokenEntriesAreMadeAgain() {
        struct Case {
            const char* name;
            std::function<void(QByteArray&)> breakIt;
        };
        const std::vector<Case> cases = {
            {"empty", [](QByteArray& e) { e.clear(); }},
            {"shorter than a header", [](QByteArray& e) { e.truncate(40); }},
            {"torn (pixels cut off)", [](QByteArray& e) { e.chop(100); }},
            {"one byte more", [](QByteArray& e) { e.append('x'); }},
            {"another magic", [](QByteArray& e) { e[0] = 'X'; }},
            {"another version", [](QByteArray& e) { e[7] = 2; }},
            {"another byte order", [](QByteArray& e) { auto h = HeaderOf(e); h.byteOrder = 0x04030201; SetHeader(e, h); }},
            {"no width", [](QByteArray& e) { auto h = HeaderOf(e); h.width = 0; SetHeader(e, h); }},
            {"huge height", [](QByteArray& e) { auto h = HeaderOf(e); h.height = 0x40000000; SetHeader(e, h); }},
            {"line length off", [](QByteArray& e) { auto h = HeaderOf(e); h.bytesPerLine += 4; SetHeader(e, h); }},
            {"unknown format", [](QByteArray& e) { auto h = HeaderOf(e); h.format = 7; SetHeader(e, h); }},
            {"data offset off", [](QByteArray& e) { auto h = HeaderOf(e); h.dataOffset = 128; SetHeader(e, h); }},
            {"long variant", [](QByteArray& e) { auto h = HeaderOf(e); h.variantSize = 100000; SetHeader(e, h); }},
            {"made from another file", [](QByteArray& e) { auto h = HeaderOf(e); h.sourceHash ^= 1; SetHeader(e, h); }},
            {"made from a file of another size", [](QByteArray& e) { auto h = HeaderOf(e); h.sourceSize += 1; SetHeader(e, h); }},
            {"damaged pixel", [](QByteArray& e) { e[e.size() - 3] = char(e[e.size() - 3] ^ 0x10); }},
        };
        TestSkin skin;
        skin.Save("key_nr.png", Gradient(QSize(64, 48)));
        const std::string path = skin.Path("key_nr.png");
        const QImage good = LoadSkinImage(path);
        SkinCache cache(m_cacheDir);
        QCOMPARE(LoadSkinImage(path), good);
        cache.Flush();
        const std::string entryPath = cache.EntryPath(FileBytes(path), QString());
        const QByteArray entry = FileBytes(entryPath);
        QVERIFY(!entry.isEmpty());
        for (const Case& c : cases) {
            QByteArray broken = entry;
            c.breakIt(broken);
            QVERIFY2(WriteBytes(entryPath, broken), c.name);
            QVERIFY2(cache.Find(FileBytes(path), QString()).isNull(), c.name);
            QVERIFY2(LoadSkinImage(path) == good, c.name);
            cache.Flush();
            QVERIFY2(FileBytes(entryPath) == entry, c.name); // written anew
        }
        // A FIFO in an entry's place neither blocks nor is shown, and is replaced.
        QFile::remove(QString::fromStdString(entryPath));
        QCOMPARE(::mkfifo(entryPath.c_str(), 0600), 0);
        QCOMPARE(LoadSkinImage(path), good);
        cache.Flush();
        QCOMPARE(FileBytes(entryPath), entry);
    }

    // Without a folder, or with one that cannot be made, nothing is kept and
    // the pictures are decoded as before; entries still waiting when the
    // cache ends are written first.
    void pictureWithoutUsableFolder() {
        TestSkin skin;
        skin.Save("apply_nr.png", Gradient(QSize(30, 20)));
        const std::string path = skin.Path("apply_nr.png");
        const QImage good = LoadSkinImage(path);
        {
            SkinCache none("");
            QCOMPARE(LoadSkinImage(path), good);
            QVERIFY(none.EntryPath(FileBytes(path), QString()).empty());
        }
        const std::string file = m_folder.path().toStdString() + "/a-file";
        QVERIFY(WriteBytes(file, "x"));
        {
            SkinCache blocked(file + "/skins/");
            QCOMPARE(LoadSkinImage(path), good);
            QCOMPARE(LoadSkinImage(path), good);
        }
        {
            SkinCache cache(m_cacheDir);
            QCOMPARE(LoadSkinImage(path), good);
        } // ends before its writer has necessarily run
        QVERIFY(SkinCache::Current() == nullptr);
        SkinCache again(m_cacheDir);
        QVERIFY(!again.Find(FileBytes(path), QString()).isNull());
    }

    // A start's pictures, as a batch served them (each once, in the order
    // first asked), are kept for the next start: read back in that order,
    // written again only when the list changes, and only pictures of the
    // skin folder are taken from the file.
    void startupPicturesForTheNextStart() {
        TestSkin skin;
        const std::string a = skin.Path("a.png"), b = skin.Path("b.png");
        skin.Save("a.png", Gradient(QSize(8, 8)));
        skin.Save("b.png", Gradient(QSize(9, 9)));
        std::vector<SkinRequest> served;
        {
            SkinImageBatch batch;
            LoadSkinImage(b);
            LoadSkinImage(SkinRequest(a, QColor(1, 2, 3)));
            LoadSkinImage(b);
            LoadSkinImage(a);
            served = batch.Served();
        }
        auto names = [](const std::vector<SkinRequest>& list) {
            QStringList out;
            for (const SkinRequest& r : list)
                out << QString::fromStdString(r.path) + (r.overKey ? " " + r.overKey->name() : QString());
            return out;
        };
        const QStringList expected = {QString::fromStdString(b), QString::fromStdString(a) + " #010203",
                                      QString::fromStdString(a)};
        QCOMPARE(names(served), expected);

        const std::string list = m_cacheDir + "startup.list";
        {
            SkinCache cache(m_cacheDir);
            QVERIFY(cache.ReadStartupPictures(SkinPath("")).empty()); // none yet
            cache.KeepStartupPictures(served);
        }
        SkinCache cache(m_cacheDir);
        QCOMPARE(names(cache.ReadStartupPictures(SkinPath(""))), expected);
        QVERIFY(cache.ReadStartupPictures("/elsewhere/skins/").empty());
        cache.ReadStartupPictures(SkinPath(""));
        QVERIFY(QFile::remove(QString::fromStdString(list)));
        cache.KeepStartupPictures(served); // unchanged: not written
        QVERIFY(!QFile::exists(QString::fromStdString(list)));
        served.pop_back();
        cache.KeepStartupPictures(served);
        QCOMPARE(names(cache.ReadStartupPictures(SkinPath(""))), expected.mid(0, 2));
    }

private:
    QTemporaryDir m_folder;
    std::string m_cacheDir;
};

QTEST_MAIN(SkinCacheTest)
#include "skin_cache_test.moc"
