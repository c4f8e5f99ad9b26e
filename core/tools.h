#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/cellkind.h"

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
    // The number the tool's controls carry in their names ("Label<n>", "Picture1_<n - 1>"),
    // kept from the window's first layout so that tests and scripts find them as before.
    int controlNumber;
};

// The one list every part of the editor reads its tools from: the palette, the keys, the
// help and the strokes. A new tool is a new row here and an enumerator above.
inline constexpr std::array<ToolInfo, 5> kTools{{
    {Tool::Black, "1", "Чёрный", "Рисовать чёрным (клавиша 1)", CellKind::Black, 1},
    {Tool::White, "2", "Белый", "Рисовать белым (клавиша 2)", CellKind::White, 3},
    {Tool::Transparent, "3", "Прозрачный", "Рисовать прозрачным: здесь курсор не виден (клавиша 3)",
     CellKind::Transparent, 2},
    {Tool::Inverse, "4", "Инверсивный",
     "Рисовать инверсивным: здесь курсор обращает цвет экрана (клавиша 4)", CellKind::Inverse, 4},
    {Tool::Hotspot, "5", "Активная точка",
     "Поставить активную точку — место, куда указывает курсор (клавиша 5)", std::nullopt, 5},
}};

// The row of a tool, or nullptr for a value that is no tool (a number cast from outside).
constexpr const ToolInfo* toolInfo(Tool tool) {
    for (const ToolInfo& info : kTools)
        if (info.tool == tool) return &info;
    return nullptr;
}

}  // namespace curedit
