// A Windows icon file with one picture per size: 32-bit bitmaps with their
// AND masks for the small sizes, PNG for 256 (as icon files carry it).
#include "SkinDraw.h"

#include <QtEndian>

namespace skin {

namespace {

void Put16(QByteArray& b, quint16 v) {
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}
void Put32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
}

// BITMAPINFOHEADER + bottom-up BGRA rows + 1-bit AND mask (rows padded to 32 bits).
QByteArray BitmapEntry(const QImage& source) {
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    QByteArray b;
    Put32(b, 40);
    Put32(b, quint32(w));
    Put32(b, quint32(h * 2)); // colour rows and mask rows
    Put16(b, 1);
    Put16(b, 32);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            b.append(char(qBlue(line[x])));
            b.append(char(qGreen(line[x])));
            b.append(char(qRed(line[x])));
            b.append(char(qAlpha(line[x])));
        }
    }
    const int maskStride = ((w + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (qAlpha(line[x]) == 0) row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        b.append(row);
    }
    return b;
}

} // namespace

QByteArray WriteIco(const std::function<QImage(int)>& drawAtSize, const int* sizes, int count) {
    std::vector<QByteArray> entries;
    for (int i = 0; i < count; ++i) {
        const QImage img = drawAtSize(sizes[i]);
        entries.push_back(sizes[i] >= 256 ? EncodeImage(img, "png") : BitmapEntry(img));
    }
    QByteArray out;
    Put16(out, 0);
    Put16(out, 1); // icon
    Put16(out, quint16(count));
    quint32 offset = 6 + 16 * quint32(count);
    for (int i = 0; i < count; ++i) {
        const int s = sizes[i];
        out.append(char(s >= 256 ? 0 : s));
        out.append(char(s >= 256 ? 0 : s));
        out.append(char(0)); // no palette
        out.append(char(0));
        Put16(out, 1);  // planes
        Put16(out, 32); // bits per pixel
        Put32(out, quint32(entries[size_t(i)].size()));
        Put32(out, offset);
        offset += quint32(entries[size_t(i)].size());
    }
    for (const QByteArray& e : entries) out.append(e);
    return out;
}

} // namespace skin
