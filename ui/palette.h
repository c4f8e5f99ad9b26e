#pragma once

#include <QImage>
#include <QWidget>
#include <array>

#include "core/tools.h"

class QLabel;

namespace curedit {

// The tool palette: for each tool (core/tools.h) a caption and a box with its colour or
// picture, framed by a blue outline. A click on either picks the tool; the current tool's
// caption is red, the others black. The captions are "Label<n>", the boxes "Picture1_<n - 1>"
// (n the tool's controlNumber), the palette itself "Shape1". Presses on its bare parts pass
// to the widget beneath, as over the bare window.
class Palette : public QWidget {
    Q_OBJECT
  public:
    // hotspotPicture is shown in the hotspot tool's box.
    Palette(const QImage& hotspotPicture, QWidget* parent);

    // The number a tool's controls carry in their names; 0 for a value that is no tool.
    static int controlNumber(Tool tool);

    Tool current() const { return current_; }
    // Highlights tool as the current one; signals nothing.
    void setCurrent(Tool tool);

  signals:
    // A click picked a tool.
    void toolClicked(Tool tool);

  protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The captions and tooltips in the language spoken now.
    void retranslate();
    std::array<QLabel*, kTools.size()> captions_{};  // by the tool's row in kTools
    std::array<QLabel*, kTools.size()> pictures_{};
    Tool current_ = Tool::White;
};

}  // namespace curedit
