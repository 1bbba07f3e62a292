// Decoded skin pictures kept on disk, ready to use: a later start maps an
// entry into memory instead of decoding the PNG file again. The pages come
// straight from the system's file cache as they are drawn, so a start
// neither inflates the files nor fills fresh memory with their pixels.
//
// An entry belongs to a file's content (not its name or date: a skin file
// changed in any way misses) and a variant (how the picture was made from
// the decoded file: "" for as decoded, else a name such as "over #ff00ff").
// Every entry carries a hash of its pixels, checked when it is mapped: a
// torn or damaged entry is ignored (and written anew), never shown. Entries
// are written to a temporary file and renamed into place, so one that is
// mapped is never changed underneath.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace vorla {

// The layout of an entry: this header, the variant's text (UTF-8), zeros up
// to dataOffset (a multiple of 64), then the rows of pixels.
struct SkinCacheHeader {
    char magic[8];         // "VRLSKIN" and the layout's version (1)
    uint32_t byteOrder;    // kSkinCacheByteOrder as the writing machine stores it
    uint32_t width;
    uint32_t height;
    uint32_t bytesPerLine; // width * 4
    uint32_t format;       // SkinCacheFormat
    uint32_t variantSize;
    uint64_t sourceSize;   // the file's content the picture was made from
    uint64_t sourceHash;
    uint64_t pixelHash;    // ContentHash of the rows
    uint32_t dataOffset;
    uint32_t reserved;
};
static_assert(sizeof(SkinCacheHeader) == 64, "an entry's header is 64 bytes");
constexpr char kSkinCacheMagic[8] = {'V', 'R', 'L', 'S', 'K', 'I', 'N', 1};
constexpr uint32_t kSkinCacheByteOrder = 0x01020304;
enum SkinCacheFormat : uint32_t { kCachePremultiplied = 1, kCacheOpaque = 2 };
constexpr uint32_t kSkinCacheMaxSide = 16384;
constexpr uint32_t kSkinCacheMaxVariant = 256;

class SkinCache {
public:
    // Entries live in `folder` (made when the first one is written); with
    // an empty folder nothing is kept. While it lives it is the cache
    // LoadSkinImage uses (one at a time).
    explicit SkinCache(std::string folder);
    ~SkinCache(); // writes the entries still waiting first
    SkinCache(const SkinCache&) = delete;
    SkinCache& operator=(const SkinCache&) = delete;

    static SkinCache* Current();
    // Where the program keeps its entries: "vorla/skins/" in the user's cache.
    static std::string DefaultFolder();

    // The picture kept for `source` (a file's bytes) and `variant`, mapped
    // from its entry; null when there is none or it does not hold up (the
    // reason is logged). Any thread.
    QImage Find(const QByteArray& source, const QString& variant) const;
    // Keeps `picture` (premultiplied or opaque 32-bit) for `source` and
    // `variant`; the entry is written on a thread of its own. Any thread.
    void Store(const QByteArray& source, const QString& variant, const QImage& picture);
    // Waits until every stored entry is written.
    void Flush();

    std::string EntryPath(const QByteArray& source, const QString& variant) const;

private:
    struct Pending {
        std::string path;
        SkinCacheHeader header;
        QByteArray variant;
        QImage picture;
    };
    void Write(const Pending& entry);

    std::string m_folder;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Pending> m_queue;
    bool m_writing = false; // an entry taken from the queue is being written
    bool m_stop = false;
    bool m_folderMade = false;
    bool m_writeFailed = false; // logged once
    std::thread m_writer;
};

} // namespace vorla
