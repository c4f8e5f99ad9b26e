/*
 * Chooses a font family able to show Cyrillic and squeezes label captions horizontally when their
 * longest word is too wide.
 */
#include "ui/uifont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <algorithm>

namespace curedit {

namespace {

QString uiFontFamily() {
    const QStringList cyrillic = QFontDatabase::families(QFontDatabase::Cyrillic);
    if (cyrillic.contains(QStringLiteral("MS Sans Serif"))) return QStringLiteral("MS Sans Serif");
    const QString general = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    if (cyrillic.contains(general)) return general;
    QFont sans;
    sans.setStyleHint(QFont::SansSerif);
    // QFontInfo reports the family actually matched; QFont would only return the one requested.
    const QString fallback = QFontInfo(sans).family();
    // With no Cyrillic families listed, first() below would have nothing to return, so the
    // fallback is accepted.
    if (cyrillic.contains(fallback) || cyrillic.isEmpty()) return fallback;
    return cyrillic.first();
}

}  // namespace

QFont uiFont(int pointSize) {
    QFont font(uiFontFamily(), pointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void fitCaption(QLabel* label, const QString& widest) {
    QFont font = label->font();
    const int available = label->contentsRect().width() - 2;
    int longest = 0;
    for (const QString& word : widest.split(QLatin1Char(' ')))
        longest = std::max(longest, QFontMetrics(font).horizontalAdvance(word));
    if (longest <= available) return;
    // Stretch is a percentage, rounded down: 80 pixels available for a 100-pixel word gives 80. It
    // stops at 50.
    font.setStretch(std::max(50, available * 100 / longest));
    label->setFont(font);
}

}  // namespace curedit
