#include "ui/skin/SkinImage.h"

#include "ui/skin/SkinCache.h"
#include "ui/window/WindowShape.h"

#include <QBitmap>
#include <QDir>
#include <QFile>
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

// The pictures decoded while a SkinImageBatch lives, by request (a missing
// file is kept as a null image too).
QHash<QString, QImage>* g_batch = nullptr;
// What LoadSkinImage served while the outermost batch lives, each once, in
// the order first asked.
struct ServedList {
    std::vector<SkinRequest> requests;
    QSet<QString> keys;
};
ServedList* g_served = nullptr;
constexpr qsizetype kBatchedBytes = 256 * 1024;
// Larger files are decoded from the disk as they are, never read whole.
constexpr qint64 kCachedFileBytes = 16 * 1024 * 1024;

// A request's name among the batch's and the prefetched pictures.
QString BatchKey(const SkinRequest& request) {
    const QString path = QString::fromStdString(request.path);
    return request.overKey ? path + QLatin1Char('\n') + SkinVariant(request) : path;
}

QImage Decode(const SkinRequest& request);

// Pictures decoded ahead on a thread of their own, in the order given:
// each is handed out once. One asked for before this thread has started on
// it is left to the asker, so a long list never keeps anyone waiting.
struct Prefetcher {
    std::mutex mutex;
    std::condition_variable ready;
    QHash<QString, QImage> done;
    QSet<QString> pending; // given and neither handed out nor left to the asker
    QString current;       // being made now
    bool cancelled = false;
    std::thread thread;

    explicit Prefetcher(const std::vector<SkinRequest>& requests) {
        std::vector<std::pair<QString, SkinRequest>> list;
        for (const SkinRequest& r : requests) {
            const QString key = BatchKey(r);
            if (r.path.empty() || pending.contains(key)) continue;
            list.emplace_back(key, r);
            pending.insert(key);
        }
        thread = std::thread([this, list] {
            for (const auto& [key, r] : list) {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    if (cancelled) break;
                    if (!pending.contains(key)) continue; // the asker made it
                    current = key;
                }
                QImage image = Decode(r);
                std::lock_guard<std::mutex> lock(mutex);
                current.clear();
                // Moved in, not copied: a copy left here could still share
                // the pixels when the taker writes to them, which would
                // copy the whole picture.
                done.emplace(key, std::move(image));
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
    // The picture when it is one of the prefetched ones (waits for it when
    // it is being made); false leaves it to the caller.
    bool Take(const QString& key, QImage& out) {
        std::unique_lock<std::mutex> lock(mutex);
        if (!pending.contains(key)) return false;
        if (!done.contains(key) && current != key) {
            pending.remove(key);
            return false;
        }
        ready.wait(lock, [&] { return done.contains(key); });
        out = done.take(key);
        pending.remove(key);
        return true;
    }
};
Prefetcher* g_prefetch = nullptr;

QImage Made(QImage decoded, const SkinRequest& request) {
    if (decoded.isNull()) return QImage();
    // Converted in place: a second full-size copy would only raise the peak.
    decoded = std::move(decoded).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return request.overKey ? OverKeyColour(std::move(decoded), *request.overKey) : decoded;
}

QImage Decode(const SkinRequest& request) {
    const QString path = FindIgnoringCase(QString::fromStdString(request.path));
    SkinCache* cache = SkinCache::Current();
    QFile file(path);
    if (!cache || !file.open(QIODevice::ReadOnly) || file.size() > kCachedFileBytes) {
        QImage image;
        image.load(path);
        return Made(std::move(image), request);
    }
    const QByteArray bytes = file.readAll();
    file.close();
    const QString variant = SkinVariant(request);
    if (QImage kept = cache->Find(bytes, variant); !kept.isNull()) return kept;
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    QImage image = Made(QImage::fromData(bytes, suffix.isEmpty() ? nullptr : suffix.constData()), request);
    cache->Store(bytes, variant, image);
    return image;
}
} // namespace

QString SkinVariant(const SkinRequest& request) {
    return request.overKey ? QStringLiteral("over ") + request.overKey->name(QColor::HexRgb) : QString();
}

SkinRequest SkinRequestFor(const std::string& path, const QString& variant) {
    if (!variant.startsWith(QLatin1String("over "))) return SkinRequest(path);
    const QColor key(variant.mid(5));
    return key.isValid() ? SkinRequest(path, key) : SkinRequest(path);
}

SkinImageBatch::SkinImageBatch() : m_outermost(g_batch == nullptr) {
    if (!m_outermost) return;
    g_batch = new QHash<QString, QImage>;
    g_served = new ServedList;
}

SkinImageBatch::~SkinImageBatch() {
    if (!m_outermost) return;
    delete g_prefetch;
    g_prefetch = nullptr;
    delete g_batch;
    g_batch = nullptr;
    delete g_served;
    g_served = nullptr;
}

std::vector<SkinRequest> SkinImageBatch::Served() const {
    return m_outermost && g_served ? g_served->requests : std::vector<SkinRequest>();
}

void SkinImageBatch::Prefetch(const std::vector<SkinRequest>& requests) {
    if (!m_outermost || g_prefetch) return;
    g_prefetch = new Prefetcher(requests);
}

QImage LoadSkinImage(const SkinRequest& request) {
    if (request.path.empty()) return QImage();
    if (!g_batch) return Decode(request);
    const QString key = BatchKey(request);
    if (!g_served->keys.contains(key)) {
        g_served->keys.insert(key);
        g_served->requests.push_back(request);
    }
    if (auto it = g_batch->constFind(key); it != g_batch->constEnd()) return *it;
    QImage image;
    if (!g_prefetch || !g_prefetch->Take(key, image)) image = Decode(request);
    // Backgrounds are loaded once each; keeping them here would only hold
    // memory the window has already let go of.
    if (image.sizeInBytes() <= kBatchedBytes) g_batch->insert(key, image);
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
