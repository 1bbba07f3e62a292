#include "ui/SkinImage.h"

#include <QBitmap>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRegion>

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
} // namespace

QImage LoadSkinImage(const std::string& path) {
    QImage image;
    if (path.empty() || !image.load(FindIgnoringCase(QString::fromStdString(path)))) return QImage();
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage BackgroundPiece(const QImage& background, const QRect& rect) {
    if (background.isNull() || rect.isEmpty()) return QImage();
    QImage piece(rect.size(), QImage::Format_ARGB32_Premultiplied);
    piece.fill(Qt::transparent);
    QPainter p(&piece);
    p.drawImage(QPoint(0, 0), background, rect);
    return piece;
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
