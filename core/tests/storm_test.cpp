// Drives the core with long seeded streams of random pointer events, buttons, tool choices
// and cell sizes, and checks the drawing's invariants after every single event. A failure names
// the row, the event number and the event, so it can be replayed from the seed.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/cellkind.h"
#include "core/document.h"
#include "core/painting.h"

namespace curedit {
namespace {

// Where the storm's coordinates come from.
enum class Spread {
    Mixed,       // a bit of everything below
    NearEdges,   // within a few cells of the canvas's edges and the window's corner
    FarOutside,  // drags far outside the window: large, negative, huge and infinite values
};

struct Storm {
    const char* name;
    std::uint64_t seed;
    long events;
    Spread spread;
    int maxCellSize;     // cell sizes are drawn from 1..maxCellSize
    int settingsPerMil;  // share of events that pick a tool or a cell size, per thousand
};
void PrintTo(const Storm& s, std::ostream* os) { *os << s.name; }

// The drawing and the stroke under test sit between two canary blocks, so a write that runs
// past either end is seen at the next check (the sanitizer build catches writes further off).
constexpr unsigned char kCanary = 0xA5;
struct Guarded {
    std::array<unsigned char, 256> before;
    Document document;
    Stroke stroke;
    std::array<unsigned char, 256> after;
};

// What one event may change: the cells it may paint (the cell under a press, or the line of
// a move) and the kind it paints them, and whether it may move the hotspot instead.
struct Allowed {
    std::vector<Cell> cells;
    std::optional<CellKind> kind;  // nullopt with cells: the hotspot goes to the last one
};

// The first broken invariant, or "" when the state is sound: the canaries, every cell one of
// the four kinds, the hotspot on the drawing, nothing changed but what the event may change,
// and every cell of a stroke's line painted (no gaps).
std::string violation(const Guarded& g, const Document& previous, const Allowed& allowed) {
    for (std::size_t i = 0; i < g.before.size(); ++i)
        if (g.before[i] != kCanary || g.after[i] != kCanary)
            return "a canary byte next to the state was overwritten";
    const Document& d = g.document;
    const Hotspot h = d.hotspot();
    if (h.x < 0 || h.x >= kCursorSize || h.y < 0 || h.y >= kCursorSize) {
        std::ostringstream why;
        why << "hotspot left the cursor: (" << h.x << ", " << h.y << ")";
        return why.str();
    }
    auto onLine = [&](int c, int r) {
        for (const Cell& cell : allowed.cells)
            if (cell == Cell{c, r}) return true;
        return false;
    };
    for (int c = 0; c < kCursorSize; ++c)
        for (int r = 0; r < kCursorSize; ++r) {
            const CellKind kind = d.cell(c, r);
            const auto raw = static_cast<unsigned>(kind);
            if (raw > static_cast<unsigned>(CellKind::Inverse)) {
                std::ostringstream why;
                why << "cell (" << c << ", " << r << ") holds no kind: " << raw;
                return why.str();
            }
            const bool painted = allowed.kind && onLine(c, r);
            if (painted ? kind != *allowed.kind : kind != previous.cell(c, r)) {
                std::ostringstream why;
                why << "cell (" << c << ", " << r << ") " << (painted ? "left out" : "changed");
                return why.str();
            }
        }
    const bool hotspotMayMove = !allowed.kind && !allowed.cells.empty();
    const Hotspot expected = hotspotMayMove
                                 ? Hotspot{allowed.cells.back().column, allowed.cells.back().row}
                                 : previous.hotspot();
    if (h != expected) return "the hotspot moved where it should not";
    return {};
}

// Seeded and reproducible on every platform: only mt19937_64's raw output is used, never
// the library's distributions, whose results may differ between implementations.
class Dice {
  public:
    explicit Dice(std::uint64_t seed) : engine_(seed) {}
    std::uint64_t bits() { return engine_(); }
    int below(int n) { return static_cast<int>(bits() % static_cast<std::uint64_t>(n)); }
    // Uniform in [lo, hi), fractional.
    double real(double lo, double hi) {
        return lo + (hi - lo) * (static_cast<double>(bits() >> 11) * 0x1.0p-53);
    }

  private:
    std::mt19937_64 engine_;
};

double coordinate(Dice& dice, Spread spread, int csize) {
    const double edge = kCursorSize * csize;
    const auto nearEdges = [&] {
        switch (dice.below(4)) {
            case 0:
                return dice.real(-15, 25);  // the canvas origin
            case 1:
                return dice.real(edge - 15, edge + 25);
            case 2:
                return std::floor(dice.real(-3, 3)) * csize;  // exact cell borders
            default:
                return std::floor(dice.real(-12, 12)) + dice.below(2) * 0.5;  // halves
        }
    };
    const auto farOutside = [&] {
        const double sign = dice.below(2) ? -1.0 : 1.0;
        switch (dice.below(5)) {
            case 0:
                return sign * dice.real(edge, 70000);  // beyond 16 bits
            case 1:
                return sign * dice.real(1e5, 1e12);  // beyond 32 bits
            case 2:
                return sign * std::pow(10.0, dice.real(12, 308));
            case 3:
                return sign * std::numeric_limits<double>::infinity();
            default:
                return sign * std::numeric_limits<double>::max();
        }
    };
    switch (spread) {
        case Spread::NearEdges:
            return nearEdges();
        case Spread::FarOutside:
            return dice.below(3) ? farOutside() : dice.real(-50, edge + 50);
        case Spread::Mixed:
            break;
    }
    switch (dice.below(8)) {
        case 0:
            return nearEdges();
        case 1:
            return farOutside();
        case 2:
            return dice.real(-1000, 2000);
        default:
            return dice.real(0, 760);  // anywhere over the canvas at the largest cell size
    }
}

std::unique_ptr<Guarded> freshGuarded() {
    auto g = std::make_unique<Guarded>();
    g->before.fill(kCanary);
    g->after.fill(kCanary);
    return g;
}

PointerButton anyButton(Dice& dice) {
    const int pick = dice.below(10);
    if (pick < 7) return PointerButton::Left;
    if (pick < 9) return PointerButton::Right;
    return pick == 9 && dice.below(2) ? PointerButton::Middle : PointerButton::Other;
}

class EventStorm : public ::testing::TestWithParam<Storm> {};

TEST_P(EventStorm, KeepsEveryInvariantAfterEveryEvent) {
    const Storm& storm = GetParam();
    const long events = storm.events;
    Dice dice(storm.seed);
    auto guarded = freshGuarded();
    Document& d = guarded->document;
    Stroke& stroke = guarded->stroke;
    Tool tool = Tool::White;
    int csize = 22;
    Cell last;                     // the stroke's last cell, as the storm follows it
    std::optional<CellKind> kind;  // what the running stroke paints; nullopt: the hotspot
    long presses = 0, moves = 0, releases = 0, settings = 0, strokes = 0, hotspotMoves = 0;
    for (long i = 0; i < events; ++i) {
        // What this event was, kept plain and only put into words when a check fails.
        char event = 0;
        double x = 0, y = 0;
        const Document previous = d;
        Allowed allowed;
        if (dice.below(1000) < storm.settingsPerMil) {
            ++settings;
            if (dice.below(2)) {
                event = 't';
                // Now and then a value that is no tool: it must start no stroke.
                const int tools = static_cast<int>(kTools.size());
                tool = static_cast<Tool>(dice.below(8) ? dice.below(tools)
                                                       : tools + dice.below(3) * 7);
            } else {
                event = 's';
                csize = 1 + dice.below(storm.maxCellSize);
            }
        } else {
            const int pick = dice.below(100);
            x = coordinate(dice, storm.spread, csize);
            y = coordinate(dice, storm.spread, csize);
            if (pick < 15) {
                event = 'p';
                ++presses;
                const PointerButton button = anyButton(dice);
                stroke.press(d, x, y, button, tool, csize);
                if (stroke.active()) {
                    ++strokes;
                    last = *cellAt(x, y, csize);
                    kind = button == PointerButton::Right ? CellKind::Transparent
                                                          : toolInfo(tool)->kind;
                    allowed = {{last}, kind};
                }
            } else if (pick < 90) {
                event = 'm';
                ++moves;
                const bool active = stroke.active();
                stroke.move(d, x, y, csize);
                const std::optional<Cell> to = latticeCellAt(x, y, csize);
                if (active && to) {
                    allowed = {drawingCellsOfLine(last, *to), kind};
                    last = *to;
                }
            } else {
                event = 'r';
                ++releases;
                stroke.release();
            }
        }
        hotspotMoves += d.hotspot() != previous.hotspot();
        const std::string broken = violation(*guarded, previous, allowed);
        if (!broken.empty()) {
            std::ostringstream what;
            what.precision(17);
            switch (event) {
                case 't':
                    what << "tool " << static_cast<int>(tool);
                    break;
                case 's':
                    what << "cell size " << csize;
                    break;
                case 'p':
                    what << "press (" << x << ", " << y << ")";
                    break;
                case 'm':
                    what << "move (" << x << ", " << y << ")";
                    break;
                default:
                    what << "release";
                    break;
            }
            FAIL() << "seed " << storm.seed << ", event " << i << " (" << what.str() << ", tool "
                   << static_cast<int>(tool) << ", cell size " << csize << "): " << broken;
        }
    }
    // The stream really held every kind of event, and painting really happened.
    EXPECT_GT(presses, events / 20);
    EXPECT_GT(moves, events / 2);
    EXPECT_GT(releases, events / 20);
    if (storm.settingsPerMil > 0) {
        EXPECT_GT(settings, 0);
    }
    EXPECT_GT(strokes, 0);
    EXPECT_GT(hotspotMoves, 0);
    int painted = 0;
    for (int c = 0; c < kCursorSize; ++c)
        for (int r = 0; r < kCursorSize; ++r) painted += d.cell(c, r) != CellKind::Transparent;
    EXPECT_GT(painted, 0);
}

// The checks above would see the faults they look for.
TEST(EventStormChecks, SeeAStrayWriteAGapAStrayCellAndAStrayHotspot) {
    const Document previous;
    const Allowed line{{{3, 3}, {4, 3}}, CellKind::Black};
    auto g = freshGuarded();
    g->document.setCell(3, 3, CellKind::Black);
    g->document.setCell(4, 3, CellKind::Black);
    EXPECT_EQ(violation(*g, previous, line), "");

    auto broken = freshGuarded();
    broken->document = g->document;
    broken->after[0] = 0;
    EXPECT_NE(violation(*broken, previous, line), "");

    broken = freshGuarded();
    broken->document.setCell(3, 3, CellKind::Black);  // (4, 3) left out: a gap
    EXPECT_NE(violation(*broken, previous, line), "");

    broken = freshGuarded();
    broken->document = g->document;
    broken->document.setCell(5, 3, CellKind::Black);  // past the line
    EXPECT_NE(violation(*broken, previous, line), "");

    broken = freshGuarded();
    broken->document = g->document;
    broken->document.setHotspot({4, 3});
    EXPECT_NE(violation(*broken, previous, line), "");
    EXPECT_EQ(violation(*broken, previous, Allowed{{{3, 3}, {4, 3}}, std::nullopt}),
              "cell (3, 3) changed");

    broken = freshGuarded();
    broken->document.setHotspot({0, 32});
    EXPECT_NE(violation(*broken, previous, Allowed{}), "");
}

// At least a million events in all in the normal build.
INSTANTIATE_TEST_SUITE_P(
    Storms, EventStorm,
    ::testing::Values(Storm{"mixed_all_cell_sizes", 0x5EED0001, 400000, Spread::Mixed, 22, 40},
                      Storm{"small_cells_near_edges", 0x5EED0002, 300000, Spread::NearEdges, 9, 40},
                      Storm{"drags_far_outside", 0x5EED0003, 200000, Spread::FarOutside, 22, 20},
                      Storm{"settings_changed_mid_stroke", 0x5EED0004, 200000, Spread::Mixed, 22,
                            250}),
    [](const ::testing::TestParamInfo<Storm>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curedit
