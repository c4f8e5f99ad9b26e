// Drives the core with long seeded streams of random pointer events, tool choices and cell
// sizes, and checks the editor state's invariants after every single event. A failure names
// the row, the event number and the event, so it can be replayed from the seed.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>

#include "cellkind.h"
#include "editorstate.h"
#include "painting.h"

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

// The state under test sits between two canary blocks, so a write that runs past either
// end of the state is seen at the next check (the sanitizer build catches writes further off).
constexpr unsigned char kCanary = 0xA5;
struct Guarded {
    std::array<unsigned char, 256> before;
    EditorState state;
    std::array<unsigned char, 256> after;
};

// The cell bitmap each (AND, XOR) pair must show, taken from the cell-kind table.
struct BitmapTable {
    int bitmap[2][2]{};
    BitmapTable() {
        for (const CellKindInfo& info : kCellKinds) bitmap[info.andBit][info.xorBit] = info.bitmap;
    }
};
const BitmapTable kBitmapFor;

// The first broken invariant, or "" when the state is sound.
std::string violation(const Guarded& g, int tool, int csize, bool afterMove) {
    for (std::size_t i = 0; i < g.before.size(); ++i)
        if (g.before[i] != kCanary || g.after[i] != kCanary) {
            std::ostringstream why;
            why << "a canary byte next to the state was overwritten";
            return why.str();
        }
    const EditorState& s = g.state;
    for (int c = 0; c <= kGridMax; ++c)
        for (int r = 0; r <= kGridMax; ++r) {
            const int a = s.andmask[c][r];
            const int x = s.xormask[c][r];
            const int pic = s.cellpic[c][r];
            const bool visible = c >= 1 && r >= 1;
            // Column 0 and row 0 start empty and may be painted, but only whole.
            const bool empty = !visible && a == 0 && x == 0 && pic == 0;
            if (a > 1 || x > 1 || (!empty && pic != kBitmapFor.bitmap[a][x])) {
                std::ostringstream why;
                why << "cell (" << c << ", " << r << ") holds AND " << a << ", XOR " << x
                    << ", bitmap " << pic;
                return why.str();
            }
        }
    if (s.hotx < 0 || s.hotx >= kCursorSize || s.hoty < 0 || s.hoty >= kCursorSize) {
        std::ostringstream why;
        why << "hotspot left the cursor: (" << s.hotx << ", " << s.hoty << ")";
        return why.str();
    }
    if (s.rdcol < 0 || s.rdcol > kGridMax || s.rdrow < 0 || s.rdrow > kGridMax) {
        std::ostringstream why;
        why << "readout out of range: " << s.rdcol << ":" << s.rdrow;
        return why.str();
    }
    if (afterMove && s.mdown) {
        const double edge = kGridMax * csize;
        if (!(s.mx >= 0 && s.mx <= edge) || s.my < 0 || s.my > edge) {
            std::ostringstream why;
            why << "a move while painting left the pointer outside the canvas square: (" << s.mx
                << ", " << s.my << ")";
            return why.str();
        }
    }
    // Pointer events own none of these; any change means a stray write.
    if (s.tool != tool || s.csize != csize || !s.setb || s.qqq || !s.flopn.empty() ||
        !s.flname.empty()) {
        std::ostringstream why;
        why << "a field that pointer events never touch changed";
        return why.str();
    }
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
    const double edge = kGridMax * csize;
    const auto nearEdges = [&] {
        switch (dice.below(4)) {
            case 0:
                return dice.real(-15, 25);  // window corner and the canvas origin at 10
            case 1:
                return dice.real(edge - 15, edge + 25);
            case 2:
                return std::floor(dice.real(-3, 3)) * csize + 10;  // exact cell borders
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
    g->state = startUp();
    return g;
}

class EventStorm : public ::testing::TestWithParam<Storm> {};

TEST_P(EventStorm, KeepsEveryInvariantAfterEveryEvent) {
    const Storm& storm = GetParam();
    const long events = storm.events;
    Dice dice(storm.seed);
    auto guarded = freshGuarded();
    EditorState& s = guarded->state;
    int tool = s.tool;
    int csize = s.csize;
    long presses = 0, moves = 0, releases = 0, settings = 0, strokes = 0, hotspotMoves = 0;
    for (long i = 0; i < events; ++i) {
        // What this event was, kept plain and only put into words when a check fails.
        char kind = 0;
        double x = 0, y = 0;
        const bool wasDown = s.mdown;
        const int hotx = s.hotx, hoty = s.hoty;
        if (dice.below(1000) < storm.settingsPerMil) {
            ++settings;
            if (dice.below(2)) {
                kind = 't';
                tool = 1 + dice.below(5);
                s.tool = tool;
            } else {
                kind = 's';
                csize = 1 + dice.below(storm.maxCellSize);
                s.csize = csize;
            }
        } else {
            const int pick = dice.below(100);
            x = coordinate(dice, storm.spread, csize);
            y = coordinate(dice, storm.spread, csize);
            if (pick < 15) {
                kind = 'p';
                ++presses;
                press(s, x, y);
            } else if (pick < 90) {
                kind = 'm';
                ++moves;
                move(s, x, y);
            } else {
                kind = 'r';
                ++releases;
                release(s);
            }
        }
        strokes += !wasDown && s.mdown;
        hotspotMoves += s.hotx != hotx || s.hoty != hoty;
        const std::string broken = violation(*guarded, tool, csize, kind == 'm');
        if (!broken.empty()) {
            std::ostringstream what;
            what.precision(17);
            switch (kind) {
                case 't':
                    what << "tool " << tool;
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
                   << tool << ", cell size " << csize << "): " << broken;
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
    for (int c = 1; c <= kGridMax; ++c)
        for (int r = 1; r <= kGridMax; ++r) painted += cellKindAt(s, c, r) != CellKind::Transparent;
    EXPECT_GT(painted, 0);
}

// The checks above would see the faults they look for.
TEST(EventStormChecks, SeeAStrayWriteAMismatchedCellAndAStrayHotspot) {
    const auto sound = freshGuarded();
    EXPECT_EQ(violation(*sound, 3, 22, false), "");

    auto g = freshGuarded();
    g->after[0] = 0;
    EXPECT_NE(violation(*g, 3, 22, false), "");

    g = freshGuarded();
    g->state.cellpic[32][32] = 2;  // white's bitmap over transparent masks
    EXPECT_NE(violation(*g, 3, 22, false), "");

    g = freshGuarded();
    g->state.andmask[0][5] = 1;  // half a cell in column 0
    EXPECT_NE(violation(*g, 3, 22, false), "");

    g = freshGuarded();
    g->state.hoty = 32;
    EXPECT_NE(violation(*g, 3, 22, false), "");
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
