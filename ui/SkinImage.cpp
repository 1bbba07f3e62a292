#include "ui/SkinImage.h"

#include <QBitmap>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QPainter>
#include <QRegion>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace vorla {

namespace {
// Skins are often made where file names ignore case ("Check_nr.png" for
// "check_nr.png"): when the exact name is missing, a file whose name differs
// only in case is taken.
QString FindIgnoringCase(const QString& path) {
    if (QFileInfo::exists(path)) return path;
    const QFileInfo info(path);
    const QDir dir = info.dir();
    for (const QString& name : dir.entryList(QDir::Files))
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0) return dir.filePath(name);
    return path;
}

// The pictures decoded while a SkinImageBatch lives, by the path asked for
// (a missing file is kept as a null image too).
QHash<QString, QImage>* g_batch = nullptr;
constexpr qsizetype kBatchedBytes = 256 * 1024;

QImage Decode(const QString& path);

// Pictures decoded ahead on a thread of their own: each is handed out once.
struct Prefetcher {
    std::mutex mutex;
    std::condition_variable ready;
    QHash<QString, QImage> done;
    QSet<QString> pending; // asked for and not yet handed out
    bool cancelled = false;
    std::thread thread;

    explicit Prefetcher(const std::vector<std::string>& paths) {
        QStringList files;
        for (const std::string& p : paths) {
            if (p.empty()) continue;
            files.push_back(QString::fromStdString(p));
            pending.insert(files.back());
        }
        thread = std::thread([this, files] {
            for (const QString& file : files) {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    if (cancelled) break;
                }
                QImage image = Decode(file);
                std::lock_guard<std::mutex> lock(mutex);
                // Moved in, not copied: a copy left here could still share
                // the pixels when the taker writes to them, which would
                // copy the whole picture.
                done.emplace(file, std::move(image));
                ready.notify_all();
            }
        });
    }
    ~Prefetcher() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            cancelled = true;
        }
        thread.join();
    }
    // The picture when it is one of the prefetched ones (waits for it).
    bool Take(const QString& file, QImage& out) {
        std::unique_lock<std::mutex> lock(mutex);
        if (!pending.contains(file)) return false;
        ready.wait(lock, [&] { return done.contains(file); });
        out = done.take(file);
        pending.remove(file);
        return true;
    }
};
Prefetcher* g_prefetch = nullptr;

QImage Decode(const QString& path) {
    QImage image;
    if (!image.load(FindIgnoringCase(path))) return QImage();
    // Converted in place: a second full-size copy would only raise the peak.
    return std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
} // namespace

SkinImageBatch::SkinImageBatch() : m_outermost(g_batch == nullptr) {
    if (m_outermost) g_batch = new QHash<QString, QImage>;
}

SkinImageBatch::~SkinImageBatch() {
    if (!m_outermost) return;
    delete g_prefetch;
    g_prefetch = nullptr;
    delete g_batch;
    g_batch = nullptr;
}

void SkinImageBatch::Prefetch(const std::vector<std::string>& paths) {
    if (!m_outermost || g_prefetch) return;
    g_prefetch = new Prefetcher(paths);
}

QImage LoadSkinImage(const std::string& path) {
    if (path.empty()) return QImage();
    const QString file = QString::fromStdString(path);
    if (!g_batch) return Decode(file);
    if (auto it = g_batch->constFind(file); it != g_batch->constEnd()) return *it;
    QImage image;
    if (!g_prefetch || !g_prefetch->Take(file, image)) image = Decode(file);
    // Backgrounds are loaded once each; keeping them here would only hold
    // memory the window has already let go of.
    if (image.sizeInBytes() <= kBatchedBytes) g_batch->insert(file, image);
    return image;
}

QImage BackgroundPiece(const QImage& background, const QRect& rect) {
    if (background.isNull() || rect.isEmpty()) return QImage();
    QImage piece(rect.size(), QImage::Format_ARGB32_Premultiplied);
    piece.fill(Qt::transparent);
    QPainter p(&piece);
    p.drawImage(QPoint(0, 0), background, rect);
    return piece;
}

void SkinBackground::Piece(const QRect& rect, QObject* receiver, const PieceSource::Deliver& deliver) const {
    if (m_source) m_source->WhenPiece(rect, receiver, deliver);
    else if (m_picture) deliver(BackgroundPiece(*m_picture, rect));
}

QImage PageBackground(const QImage& own, const QImage& mainBackground, const QRect& pageArea) {
    if (own.width() > 0) return own;
    return BackgroundPiece(mainBackground, pageArea);
}

QImage StretchMiddle(const QImage& picture, int width, int left, int right) {
    if (picture.isNull() || width == picture.width()) return picture;
    left = std::min(left, picture.width() / 2);
    right = std::min(right, picture.width() - left);
    QImage out(width, picture.height(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int h = picture.height();
    const int middle = picture.width() - left - right;
    p.drawImage(QRect(0, 0, left, h), picture, QRect(0, 0, left, h));
    if (middle > 0 && width - left - right > 0)
        p.drawImage(QRect(left, 0, width - left - right, h), picture, QRect(left, 0, middle, h));
    p.drawImage(QRect(width - right, 0, right, h), picture, QRect(picture.width() - right, 0, right, h));
    return out;
}

} // namespace vorla
