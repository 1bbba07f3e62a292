/*
 * Keeps decoded skin pictures on disk as files named by a hash of the source bytes and of the
 * variant, and maps them back as QImages that read from the mapped pages. Store builds an entry's
 * header on the caller's thread and queues it. A single writer thread, started by the first Store,
 * takes entries under m_mutex, writes each one outside the lock and signals m_changed, which Flush
 * and the destructor wait on. Find recomputes the name, validates the mapped file with
 * CheckSkinCacheEntry and hands the mapping to the image. The startup list sits beside the entries
 * and is rewritten only when it changes.
 */
#include "ui/skin/SkinCache.h"

#include "app/Log.h"
#include "base/ContentHash.h"
#include "platform/FileIo.h"
#include "base/Path.h"
#include "platform/KnownFolders.h"
#include "platform/MappedFile.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace vorla {

namespace {
// Current returns this: the most recently constructed cache, cleared only when that same cache is
// destroyed.
SkinCache* g_current = nullptr;
constexpr const char* kStartupList = "startup.list";

// QImage's cleanup function for images made in Find; it runs once no QImage shares the mapped
// data.
void ReleaseMapping(void* file) { delete static_cast<MappedFile*>(file); }

// Store writes only kCacheOpaque or kCachePremultiplied, so this is the inverse of its choice.
QImage::Format ImageFormat(uint32_t format) {
    return format == kCacheOpaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
}
} // namespace

SkinCache::SkinCache(std::string folder) : m_folder(std::move(folder)) {
    // The slash lets entry names be appended directly. An empty folder stays empty, so EntryPath
    // returns "" and Find, Store and the startup-list methods return at once.
    if (!m_folder.empty() && m_folder.back() != '/') m_folder += '/';
    g_current = this;
}

SkinCache::~SkinCache() {
    // Done first, so Decode stops finding this cache once destruction begins.
    if (g_current == this) g_current = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock so the writer's wait predicate cannot miss it. The writer drains the
        // queue before returning, so the join below also waits for every pending entry.
        m_stop = true;
    }
    m_changed.notify_all();
    // Not joinable when Store never queued anything.
    if (m_writer.joinable()) m_writer.join();
}

SkinCache* SkinCache::Current() { return g_current; }

std::string SkinCache::DefaultFolder() {
    const std::string cache = CacheFolder();
    // An empty result makes a SkinCache built with it keep nothing.
    return cache.empty() ? std::string() : cache + "vorla/skins/";
}

std::string SkinCache::EntryPath(const QByteArray& source, const QString& variant) const {
    return EntryPath(ContentHash(source.constData(), size_t(source.size())), variant.toUtf8());
}

std::string SkinCache::EntryPath(uint64_t sourceHash, const QByteArray& variant) const {
    if (m_folder.empty()) return {};
    char name[48];
    // Sixteen hex digits of the source hash, a dash, eight of the variant hash's low 32 bits and
    // ".pic": 29 characters plus the terminator, well inside 48.
    std::snprintf(name, sizeof name, "%016" PRIx64 "-%08" PRIx32 ".pic", sourceHash,
                  uint32_t(ContentHash(variant.constData(), size_t(variant.size()))));
    return m_folder + name;
}

std::vector<SkinRequest> SkinCache::ReadStartupPictures(const std::string& skinFolder) {
    // Cleared first, so after a failed read KeepStartupPictures writes any non-empty list.
    m_startupRead.clear();
    std::vector<SkinRequest> out;
    if (m_folder.empty()) return out;
    std::vector<uint8_t> bytes;
    int error = 0;
    // A list is a few kB; anything far larger is not one.
    if (!ReadFileBytes(m_folder + kStartupList, bytes, 256 * 1024, error)) return out;
    m_startupRead = ParseStartupPictures(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), skinFolder);
    // Variants go back through SkinRequestFor, which turns one it cannot read into a plain
    // request.
    for (const StartupPicture& p : m_startupRead)
        out.push_back(SkinRequestFor(p.path, QString::fromStdString(p.variant)));
    return out;
}

void SkinCache::KeepStartupPictures(const std::vector<SkinRequest>& pictures) {
    if (m_folder.empty()) return;
    std::vector<StartupPicture> list;
    for (const SkinRequest& r : pictures) list.push_back({r.path, SkinVariant(r).toStdString()});
    // An unchanged list leaves the file untouched.
    if (list == m_startupRead) return;
    std::error_code ec;
    // Errors are ignored; a missing folder shows up as the write below failing, which is logged.
    std::filesystem::create_directories(FsPath(m_folder), ec);
    const std::string text = FormatStartupPictures(list);
    int error = 0;
    if (WriteFileAtomically(m_folder + kStartupList, text.data(), text.size(), error) != WriteResult::Ok)
        LogPrint("Skin cache: %s%s not written (%s)", m_folder.c_str(), kStartupList, FileErrorText(error).c_str());
    else
        m_startupRead = std::move(list);
}

QImage SkinCache::Find(const QByteArray& source, const QString& variant) const {
    const QByteArray v = variant.toUtf8();
    const SkinCacheSource wanted{uint64_t(source.size()), ContentHash(source.constData(), size_t(source.size())),
                                 std::string_view(v.constData(), size_t(v.size()))};
    const std::string path = EntryPath(wanted.hash, v);
    if (path.empty()) return QImage();
    int error = 0;
    std::unique_ptr<MappedFile> file = MappedFile::Open(path, error);
    if (!file) return QImage(); // none yet (or unreadable: it is written anew)
    SkinCacheHeader h{};
    // A non-null reason refuses the entry. Otherwise h holds the offset, size and format used
    // below.
    if (const char* why = CheckSkinCacheEntry(file->Data(), file->Size(), wanted, h)) {
        LogPrint("Skin cache: %s ignored (%s)", path.c_str(), why);
        return QImage();
    }
    uchar* pixels = file->Data() + h.dataOffset;
    // Ownership passes to the image: ReleaseMapping deletes the mapping when the last image
    // sharing these pixels is gone.
    MappedFile* owner = file.release();
    return QImage(pixels, int(h.width), int(h.height), qsizetype(h.bytesPerLine), ImageFormat(h.format),
                  ReleaseMapping, owner);
}

void SkinCache::Store(const QByteArray& source, const QString& variant, const QImage& picture) {
    if (m_folder.empty() || picture.isNull()) return;
    const QImage::Format f = picture.format();
    // Only the two 32-bit layouts the header can describe are kept; other pictures simply go
    // uncached.
    if (f != QImage::Format_ARGB32_Premultiplied && f != QImage::Format_RGB32) return;
    // Lines must be exactly width*4 bytes, because the header records bytesPerLine as width*4 and
    // Write sends the pixels as one block.
    if (uint32_t(picture.width()) > kSkinCacheMaxSide || uint32_t(picture.height()) > kSkinCacheMaxSide ||
        picture.bytesPerLine() != qsizetype(picture.width()) * 4)
        return;
    Pending entry;
    entry.variant = variant.toUtf8();
    if (uint32_t(entry.variant.size()) > kSkinCacheMaxVariant) return;
    const uint64_t sourceHash = ContentHash(source.constData(), size_t(source.size()));
    entry.path = EntryPath(sourceHash, entry.variant);
    entry.picture = picture; // shared, not copied: a caller that writes to its picture gets its own copy
    SkinCacheHeader& h = entry.header;
    std::memcpy(h.magic, kSkinCacheMagic, sizeof h.magic);
    h.byteOrder = kSkinCacheByteOrder;
    h.width = uint32_t(picture.width());
    h.height = uint32_t(picture.height());
    h.bytesPerLine = h.width * 4;
    h.format = f == QImage::Format_RGB32 ? kCacheOpaque : kCachePremultiplied;
    h.variantSize = uint32_t(entry.variant.size());
    h.sourceSize = uint64_t(source.size());
    h.sourceHash = sourceHash;
    // Write fills the gap between the end of the variant and this offset with zeros.
    h.dataOffset = SkinCacheDataOffset(h.variantSize);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(entry));
        // Started lazily by the first Store; it lives until the destructor.
        if (!m_writer.joinable()) {
            m_writer = std::thread([this] {
                std::unique_lock<std::mutex> lock(m_mutex);
                for (;;) {
                    m_changed.wait(lock, [this] { return m_stop || !m_queue.empty(); });
                    // Awake with an empty queue only when m_stop is set.
                    if (m_queue.empty()) return; // stopping, and everything is written
                    Pending next = std::move(m_queue.front());
                    m_queue.pop_front();
                    // Covers the span where the queue is already empty but the entry is not on
                    // disk yet, so Flush cannot return early.
                    m_writing = true;
                    lock.unlock();
                    Write(next);
                    // Dropped before m_writing clears, so once Flush returns the writer no longer
                    // shares the picture's pixels.
                    next.picture = QImage();
                    lock.lock();
                    m_writing = false;
                    m_changed.notify_all();
                }
            });
        }
    }
    m_changed.notify_all();
}

void SkinCache::Flush() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Both conditions are needed: an empty queue alone can mean an entry is still being written.
    m_changed.wait(lock, [this] { return m_queue.empty() && !m_writing; });
}

// On the writer thread.
void SkinCache::Write(const Pending& entry) {
    // Touched only on this thread. It is retried for each entry until creating the folder
    // succeeds.
    if (!m_folderMade) {
        std::error_code ec;
        std::filesystem::create_directories(FsPath(m_folder), ec);
        m_folderMade = !ec;
    }
    SkinCacheHeader h = entry.header;
    const size_t pixelBytes = size_t(h.bytesPerLine) * h.height;
    // Hashed here rather than in Store, so the cost stays off the caller's thread.
    h.pixelHash = ContentHash(entry.picture.constBits(), pixelBytes);
    static const char zeros[64] = {};
    const size_t pad = h.dataOffset - sizeof h - size_t(entry.variant.size());
    int error = 0;
    const WriteResult r = WriteFileAtomically(entry.path,
                                              {{&h, sizeof h},
                                               {entry.variant.constData(), size_t(entry.variant.size())},
                                               {zeros, pad},
                                               {entry.picture.constBits(), pixelBytes}},
                                              error);
    // Only the first failure is logged, so a folder that cannot be written does not flood the log.
    if (r != WriteResult::Ok && !m_writeFailed) {
        m_writeFailed = true;
        LogPrint("Skin cache: %s cannot be written (%s); the pictures are decoded at every start",
                 entry.path.c_str(), FileErrorText(error).c_str());
    }
}

} // namespace vorla
