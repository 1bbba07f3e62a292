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

#include "resources/SkinCacheEntry.h"
#include "resources/StartupPictures.h"
#include "ui/skin/SkinImage.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vorla {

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

    // The pictures the last start asked for before it first showed, in that
    // order (pictures of `skinFolder` only; see resources/StartupPictures.h).
    std::vector<SkinRequest> ReadStartupPictures(const std::string& skinFolder);
    // Keeps this start's list for the next one; the file is written only
    // when the list differs from the one ReadStartupPictures read.
    void KeepStartupPictures(const std::vector<SkinRequest>& pictures);

private:
    struct Pending {
        std::string path;
        SkinCacheHeader header{}; // every byte written is set (reserved stays 0)
        QByteArray variant;
        QImage picture;
    };
    void Write(const Pending& entry);
    std::string EntryPath(uint64_t sourceHash, const QByteArray& variant) const;

    std::string m_folder;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Pending> m_queue;
    bool m_writing = false; // an entry taken from the queue is being written
    bool m_stop = false;
    bool m_folderMade = false;
    bool m_writeFailed = false; // logged once
    std::vector<StartupPicture> m_startupRead; // as ReadStartupPictures found them
    std::thread m_writer;
};

} // namespace vorla
