#pragma once

#include <QFont>
#include <QString>

class QLabel;

namespace curedit {

// The main window's font at a point size: "MS Sans Serif" where it exists; elsewhere the
// platform's sans font, provided it has Cyrillic, else any sans font that has.
QFont uiFont(int pointSize);

// A substitute font may be wider than the one the layout was made for; rather than clip a
// caption, narrows the label's font (a condensed face, then tighter letters) until the longest
// word of widest fits the label, at the same point size.
void fitCaption(QLabel* label, const QString& widest);

}  // namespace curedit
