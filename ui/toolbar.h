#pragma once

#include <QToolBar>
#include <array>

#include "core/tools.h"

class QToolButton;

namespace curedit {

// The drawing tools' bar (core/tools.h, kDrawingTools), down the left of the main window as in
// paint programs: a button with a drawn picture for each, in the table's order, the current one
// pressed. The pictures are drawn for the device pixels they are shown on, at every scale. Its
// buttons carry the rows' objectNames; the bar itself is "toolBar". It stays where it is.
class ToolBar : public QToolBar {
    Q_OBJECT
  public:
    // The pictures' edge in logical pixels: the palette's captions are 18 points.
    static constexpr int kPicture = 24;

    explicit ToolBar(QWidget* parent);

    DrawingTool current() const { return current_; }
    // Shows tool as the current one; signals nothing.
    void setCurrent(DrawingTool tool);

  signals:
    void toolClicked(DrawingTool tool);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // The tooltips and names in the language spoken now.
    void retranslate();
    std::array<QToolButton*, kDrawingTools.size()> buttons_{};
    DrawingTool current_ = DrawingTool::Pen;
};

}  // namespace curedit
