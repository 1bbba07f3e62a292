#include "ui/skin/InterfaceFont.h"

#include "resources/SkinFolder.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>

namespace vorla {

namespace {
int g_fontId = -1;
QFont g_interfaceFont;
bool g_hasFont = false;

// The dialogs' font always was a narrow sans serif of Arial's metrics;
// Liberation Sans (or Arimo) has them, else the platform's sans serif.
QFont SansSerif(int pixelSize, int weight) {
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Sans Serif")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(weight));
    return f;
}
} // namespace

bool CreateInterfaceFont(const QString& fontName) {
    const QString path = QString::fromStdString(AppFontPath());
    if (fontName.isEmpty() || !QFile::exists(path)) return false;
    // Height 15 cell, weight 90, as the font has always been described.
    QFont f(fontName);
    f.setPixelSize(15);
    f.setWeight(QFont::Weight(90));
    g_interfaceFont = f;
    g_fontId = QFontDatabase::addApplicationFont(path);
    g_hasFont = g_fontId >= 0;
    return g_hasFont;
}

void RemoveInterfaceFont() {
    if (g_fontId >= 0) QFontDatabase::removeApplicationFont(g_fontId);
    g_fontId = -1;
    g_hasFont = false;
}

bool HasInterfaceFont() { return g_hasFont; }

QStringList InterfaceFontFamilies() {
    return g_fontId >= 0 ? QFontDatabase::applicationFontFamilies(g_fontId) : QStringList();
}

QFont UiFont() { return g_hasFont ? g_interfaceFont : DialogFont(); }

QFont DialogFont(int cellHeight, int weight) {
    static QHash<quint64, QFont> cache;
    const quint64 key = quint64(cellHeight) << 32 | quint64(weight);
    auto it = cache.find(key);
    if (it != cache.end()) return *it;
    // The largest pixel size whose line height still fits the cell.
    int px = cellHeight;
    while (px > 6 && QFontMetrics(SansSerif(px, weight)).height() > cellHeight) --px;
    QFont f = SansSerif(px, weight);
    cache.insert(key, f);
    return f;
}

} // namespace vorla
