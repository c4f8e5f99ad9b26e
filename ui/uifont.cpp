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
    // From the plain font each time, so that a caption of another language gets its own fit.
    QFont font = label->font();
    font.setStretch(QFont::AnyStretch);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const QStringList words = widest.split(QLatin1Char(' '));
    auto longest = [&words](const QFont& f) {
        const QFontMetrics metrics(f);
        int most = 0;
        for (const QString& word : words) most = std::max(most, metrics.horizontalAdvance(word));
        return most;
    };
    const int available = label->contentsRect().width() - 2;
    const int natural = longest(font);
    if (natural > available) {
        // A narrower face where the family has one; it may be less narrow than asked for,
        // and what it leaves over comes off the spaces between letters.
        font.setStretch(std::max(50, available * 100 / natural));
        for (qreal spacing = -0.25; longest(font) > available && spacing >= -3; spacing -= 0.25)
            font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    }
    label->setFont(font);
}

}  // namespace curedit
