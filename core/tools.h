#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/cellkind.h"
#include "core/shapes.h"
#include "core/translate.h"

namespace curedit {

// The editor's tools, in the palette's order top to bottom.
enum class Tool : std::uint8_t { Black, White, Transparent, Inverse, Hotspot };

struct ToolInfo {
    Tool tool;
    // The key that picks the tool, as QKeySequence reads it in its portable form ("1",
    // "Shift+R").
    const char* key;
    // The caption and the tooltip the palette shows: UTF-8, plain text, ready to be marked
    // for translation where the window shows them.
    const char* caption;
    const char* tooltip;
    // The cell kind the tool paints; nullopt for a tool that paints no cells.
    std::optional<CellKind> kind;
};

// The one list every part of the editor reads its tools from: the palette, the keys, the
// help and the strokes. A new tool is a new row here and an enumerator above.
inline constexpr std::array<ToolInfo, 5> kTools{{
    {Tool::Black, "1", CUREDIT_TRANSLATE_NOOP("Tools", "Чёрный"),
     CUREDIT_TRANSLATE_NOOP("Tools", "Рисовать чёрным (клавиша 1)"), CellKind::Black},
    {Tool::White, "2", CUREDIT_TRANSLATE_NOOP("Tools", "Белый"),
     CUREDIT_TRANSLATE_NOOP("Tools", "Рисовать белым (клавиша 2)"), CellKind::White},
    {Tool::Transparent, "3", CUREDIT_TRANSLATE_NOOP("Tools", "Прозрачный"),
     CUREDIT_TRANSLATE_NOOP("Tools", "Рисовать прозрачным: здесь курсор не виден (клавиша 3)"),
     CellKind::Transparent},
    {Tool::Inverse, "4", CUREDIT_TRANSLATE_NOOP("Tools", "Инверсивный"),
     CUREDIT_TRANSLATE_NOOP("Tools",
                            "Рисовать инверсивным: здесь курсор обращает цвет экрана (клавиша 4)"),
     CellKind::Inverse},
    {Tool::Hotspot, "5", CUREDIT_TRANSLATE_NOOP("Tools", "Активная точка"),
     CUREDIT_TRANSLATE_NOOP("Tools",
                            "Поставить активную точку — место, куда указывает курсор (клавиша 5)"),
     std::nullopt},
}};

// The row of a tool, or nullptr for a value that is no tool (a number cast from outside).
constexpr const ToolInfo* toolInfo(Tool tool) {
    for (const ToolInfo& info : kTools)
        if (info.tool == tool) return &info;
    return nullptr;
}

// The drawing tools: what a press of the pointer does with the kind the palette gives. They
// are a list apart from the palette's because the two are chosen apart: a kind picked in the
// palette keeps the drawing tool, and the hotspot tool of the palette places the hotspot
// whichever drawing tool is chosen.
enum class DrawingTool : std::uint8_t {
    Pen,
    Line,
    Rectangle,
    FilledRectangle,
    Ellipse,
    FilledEllipse,
    Fill,
    Selection,
};

struct DrawingToolInfo {
    DrawingTool tool;
    // The key that picks it, in QKeySequence's portable form; a letter means the key at that
    // letter's place in any keyboard layout.
    const char* key;
    // UTF-8 plain text, ready to be marked for translation where the window shows them.
    const char* caption;
    const char* tooltip;
    // The name its button carries, for tests and scripts.
    const char* objectName;
    // The shape it drags out (shapes.h); nullopt for a tool that drags none.
    std::optional<Shape> shape;
};

// The one list of the drawing tools, in the order of their buttons.
inline constexpr std::array<DrawingToolInfo, 8> kDrawingTools{{
    {DrawingTool::Pen, "P", CUREDIT_TRANSLATE_NOOP("Tools", "Карандаш"),
     CUREDIT_TRANSLATE_NOOP("Tools", "Карандаш: рисует по клеткам (клавиша P)"), "penTool",
     std::nullopt},
    {DrawingTool::Line, "L", CUREDIT_TRANSLATE_NOOP("Tools", "Линия"),
     CUREDIT_TRANSLATE_NOOP("Tools", "Линия от клетки нажатия до клетки отпускания (клавиша L)"),
     "lineTool", Shape::Line},
    {DrawingTool::Rectangle, "R", CUREDIT_TRANSLATE_NOOP("Tools", "Прямоугольник"),
     CUREDIT_TRANSLATE_NOOP("Tools", "Прямоугольник (клавиша R)"), "rectangleTool",
     Shape::Rectangle},
    {DrawingTool::FilledRectangle, "Shift+R",
     CUREDIT_TRANSLATE_NOOP("Tools", "Закрашенный прямоугольник"),
     CUREDIT_TRANSLATE_NOOP("Tools", "Закрашенный прямоугольник (клавиша Shift+R)"),
     "filledRectangleTool", Shape::FilledRectangle},
    {DrawingTool::Ellipse, "E", CUREDIT_TRANSLATE_NOOP("Tools", "Эллипс"),
     CUREDIT_TRANSLATE_NOOP("Tools", "Эллипс, вписанный в прямоугольник (клавиша E)"),
     "ellipseTool", Shape::Ellipse},
    {DrawingTool::FilledEllipse, "Shift+E", CUREDIT_TRANSLATE_NOOP("Tools", "Закрашенный эллипс"),
     CUREDIT_TRANSLATE_NOOP("Tools", "Закрашенный эллипс (клавиша Shift+E)"), "filledEllipseTool",
     Shape::FilledEllipse},
    {DrawingTool::Fill, "F", CUREDIT_TRANSLATE_NOOP("Tools", "Заливка"),
     CUREDIT_TRANSLATE_NOOP(
         "Tools", "Заливка: закрашивает клетки одного вида, соседние по сторонам (клавиша F)"),
     "fillTool", std::nullopt},
    {DrawingTool::Selection, "M", CUREDIT_TRANSLATE_NOOP("Tools", "Выделение"),
     CUREDIT_TRANSLATE_NOOP("Tools", "Выделение прямоугольника клеток (клавиша M)"),
     "selectionTool", std::nullopt},
}};

// The row of a drawing tool, or nullptr for a value that is none.
constexpr const DrawingToolInfo* drawingToolInfo(DrawingTool tool) {
    for (const DrawingToolInfo& info : kDrawingTools)
        if (info.tool == tool) return &info;
    return nullptr;
}

}  // namespace curedit
