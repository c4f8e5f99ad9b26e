#pragma once

#include <QWidget>
#include <array>

#include "core/tools.h"

class QToolButton;

namespace curedit {

// The drawing tools' bar (core/tools.h, kDrawingTools): one small button with a drawn
// picture for each, in the table's order, the current one pressed. Its buttons carry the
// rows' objectNames; the bar itself is "toolBar".
class ToolBar : public QWidget {
    Q_OBJECT
  public:
    explicit ToolBar(QWidget* parent);

    DrawingTool current() const { return current_; }
    // Shows tool as the current one; signals nothing.
    void setCurrent(DrawingTool tool);

  signals:
    void toolClicked(DrawingTool tool);

  protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The tooltips and names in the language spoken now.
    void retranslate();
    std::array<QToolButton*, kDrawingTools.size()> buttons_{};
    DrawingTool current_ = DrawingTool::Pen;
};

}  // namespace curedit
