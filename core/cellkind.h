#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace curedit {

// The four kinds of cell of a monochrome cursor, each an (AND, XOR) bit pair.
enum class CellKind : std::uint8_t { Black, Transparent, White, Inverse };

struct CellKindInfo {
    CellKind kind;
    int andBit;
    int xorBit;
    int bitmap;  // number of the built-in cell bitmap that shows it (1..4)
};

// The one table every conversion goes through. The kinds' order is that of their bits; the
// bitmaps' numbers follow another on purpose: transparent shows bitmap 3, white bitmap 2. The
// palette's order is the tools' own (tools.h).
inline constexpr std::array<CellKindInfo, 4> kCellKinds{{
    {CellKind::Black, 0, 0, 1},
    {CellKind::Transparent, 1, 0, 3},
    {CellKind::White, 0, 1, 2},
    {CellKind::Inverse, 1, 1, 4},
}};

constexpr const CellKindInfo& cellKindInfo(CellKind kind) {
    for (const auto& info : kCellKinds)
        if (info.kind == kind) return info;
    return kCellKinds[0];  // unreachable: every enumerator is in the table
}

// Any bit value other than 0 counts as 1.
constexpr CellKind cellKindForBits(int andBit, int xorBit) {
    for (const auto& info : kCellKinds)
        if (info.andBit == (andBit != 0) && info.xorBit == (xorBit != 0)) return info.kind;
    return CellKind::Black;  // unreachable: the table covers all four pairs
}

constexpr std::optional<CellKind> cellKindForBitmap(int bitmap) {
    for (const auto& info : kCellKinds)
        if (info.bitmap == bitmap) return info.kind;
    return std::nullopt;
}

}  // namespace curedit
