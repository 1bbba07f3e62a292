// Skin pictures: loading (a missing or unreadable file gives a null image,
// whose width reads as 0), pieces of a background, the page-background rule.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorla {

// A skin picture as decoded (premultiplied), or, with `overKey`, drawn over
// an opaque fill of that colour first (OverKeyColour: opaque, the form a
// shaped window's background takes). With a SkinCache in place, a picture
// made before comes from the cache.
struct SkinRequest {
    SkinRequest(std::string path, std::optional<QColor> overKey = std::nullopt)
        : path(std::move(path)), overKey(overKey) {}
    std::string path;
    std::optional<QColor> overKey;
};
QImage LoadSkinImage(const SkinRequest& request);
inline QImage LoadSkinImage(const std::string& path) { return LoadSkinImage(SkinRequest(path)); }

// How a request's picture is made, by the skin cache's name for it: "" (as
// decoded) or "over #rrggbb"; and the request for a path and such a name
// (anything else reads as "").
QString SkinVariant(const SkinRequest& request);
SkinRequest SkinRequestFor(const std::string& path, const QString& variant);

// While one of these lives (on the interface thread), LoadSkinImage decodes
// each file once and hands out shared copies: a window's controls load the
// same few pictures dozens of times while it is built. Nothing is kept after
// the outermost one ends, so a picture changed on disk later is read anew.
class SkinImageBatch {
public:
    SkinImageBatch();
    ~SkinImageBatch(); // waits for a prefetch still running
    SkinImageBatch(const SkinImageBatch&) = delete;
    SkinImageBatch& operator=(const SkinImageBatch&) = delete;

    // Starts decoding `requests`, in this order, on a thread of its own while
    // the caller goes on; LoadSkinImage of one of them takes it from there
    // (waiting for it while it is being made; one not started yet is made
    // by the caller instead). Only the outermost batch prefetches.
    void Prefetch(const std::vector<SkinRequest>& requests);

    // What LoadSkinImage was asked for while this (outermost) batch lived,
    // each once, in the order first asked.
    std::vector<SkinRequest> Served() const;

private:
    bool m_outermost;
};

// The part of `background` under `rect` (its own size; outside parts stay
// transparent). Null when there is no background.
QImage BackgroundPiece(const QImage& background, const QRect& rect);

// Something whose picture may be read later than its controls are made: a
// page built hidden reads its picture only when it is first shown (or
// otherwise needs it), and hands each control its piece then, before the
// control is first drawn.
class PieceSource {
public:
    using Deliver = std::function<void(const QImage& piece)>;
    // Calls `deliver` with the piece under `rect` (as BackgroundPiece cuts
    // it), now when the picture is at hand, else once it is read; never
    // after `receiver` is gone.
    virtual void WhenPiece(const QRect& rect, QObject* receiver, Deliver deliver) const = 0;

protected:
    ~PieceSource() = default;
};

// Where a control's background piece comes from: nothing, a picture at hand
// (the piece is cut at once) or a PieceSource.
class SkinBackground {
public:
    SkinBackground() = default;
    SkinBackground(std::nullptr_t) {}
    SkinBackground(const QImage* picture) : m_picture(picture) {}
    SkinBackground(const PieceSource* source) : m_source(source) {}

    explicit operator bool() const { return m_picture || m_source; }
    // `deliver` gets the piece under `rect`, at once or later (see
    // PieceSource); nothing happens without a background.
    void Piece(const QRect& rect, QObject* receiver, const PieceSource::Deliver& deliver) const;

private:
    const QImage* m_picture = nullptr;
    const PieceSource* m_source = nullptr;
};

// A page's background: its own picture, or, when that has zero width, the
// part of the main window's background under the page area.
QImage PageBackground(const QImage& own, const QImage& mainBackground, const QRect& pageArea);

// `picture` made `width` pixels wide: the `left` and `right` edge columns
// stay as they are, the middle is stretched (a button's rounded ends and a
// combo box's arrow keep their shape). Null stays null.
QImage StretchMiddle(const QImage& picture, int width, int left, int right);

} // namespace vorla
