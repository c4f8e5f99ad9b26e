/*
 * Checks rectangular patches of cells and the selection that a session builds on them. The first
 * tests take patches out of a drawing, turn them, put them down again and convert them to text and
 * back. The session tests then drive marking, moving, pasting, turning and undoing, and mostly
 * compute the expected drawing from the same patch functions, so those functions have to hold
 * first. Each session test starts from one random drawing, and the last table covers where a paste
 * lands.
 */
#include "core/selection.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/session.h"
#include "core/transform.h"

namespace curedit {
namespace {

// The generator's sequence is fixed by the C++ standard, so a seed gives the same drawing on each
// run. The remainder 0 to 3 is cast straight to a cell kind, which relies on those four values
// being the kinds. The hotspot stays where a new document has it.
Document randomDrawing(unsigned seed) {
    std::mt19937 random(seed);
    Document d;
    for (int r = 0; r < kCursorSize; ++r)
        for (int c = 0; c < kCursorSize; ++c) d.setCell(c, r, static_cast<CellKind>(random() % 4));
    return d;
}

// Turns a patch back into a document so that it can be compared with one. Cells that the patch
// does not cover stay as in a new document, and so does the hotspot.
Document cellsOf(const Patch& whole) { return placed(Document(), whole, {0, 0}); }

// A patch of the whole drawing turns and mirrors as the drawing's own transformations do.
struct TurnRow {
    // The name doubles as the test's name, so it may hold only letters, digits and underscores.
    std::string name;
    Patch (*patch)(const Patch&);
    Document (*drawing)(const Document&);
};
// GoogleTest finds this by the argument's type and prints the name in place of the raw bytes.
void PrintTo(const TurnRow& row, std::ostream* os) { *os << row.name; }

class Turns : public ::testing::TestWithParam<TurnRow> {};

TEST_P(Turns, MatchTheWholeDrawingsTransformation) {
    const Document d = randomDrawing(3);
    const Patch whole = patchOf(d, {0, 0, kCursorSize, kCursorSize});
    Document expected = GetParam().drawing(d);
    // Transforming a drawing may carry its hotspot along, while the patch side was put down on a
    // new document. Resetting it leaves only the cells to compare.
    expected.setHotspot(Document().hotspot());
    EXPECT_EQ(cellsOf(GetParam().patch(whole)), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Patch, Turns,
    ::testing::Values(TurnRow{"mirror_left_right", mirroredLeftRight, mirrorLeftRight},
                      TurnRow{"mirror_top_bottom", mirroredTopBottom, mirrorTopBottom},
                      TurnRow{"turn_clockwise", turnedClockwise, rotateClockwise},
                      TurnRow{"turn_counter_clockwise", turnedCounterClockwise,
                              rotateCounterClockwise}),
    [](const auto& info) { return info.param.name; });

TEST(Patch, TurningANarrowPatchSwapsItsSidesAndFourTurnsGiveItBack) {
    // Cells are given row by row: Black, White, Inverse on top and Transparent, Black, White
    // below. The unequal sides would expose a turn that forgets to swap width and height.
    const Patch p{3,
                  2,
                  {CellKind::Black, CellKind::White, CellKind::Inverse, CellKind::Transparent,
                   CellKind::Black, CellKind::White}};
    const Patch turned = turnedClockwise(p);
    EXPECT_EQ(turned.width, 2);
    EXPECT_EQ(turned.height, 3);
    // The bottom-left cell goes to the top-left.
    EXPECT_EQ(turned.at(0, 0), CellKind::Transparent);
    // A clockwise turn takes (column, row) to (height - 1 - row, column). With height 2 the
    // top-left (0, 0) goes to (1, 0), and the bottom-left (0, 1) goes to (0, 0).
    EXPECT_EQ(turned.at(1, 0), CellKind::Black);
    EXPECT_EQ(turnedCounterClockwise(turned), p);
    // One turn is already in the argument, so three more make the full circle.
    EXPECT_EQ(turnedClockwise(turnedClockwise(turnedClockwise(turned))), p);
}

TEST(Patch, CellsOffTheDrawingAreTransparentAndAreLostWhenPutDown) {
    Document d;
    d.setCell(31, 31, CellKind::Black);
    // The patch starts at (30, 30), so the drawing's last cell (31, 31) is its (1, 1). Its (3, 3)
    // would be (33, 33), which does not exist and reads as transparent.
    const Patch p = patchOf(d, {30, 30, 4, 4});
    EXPECT_EQ(p.at(1, 1), CellKind::Black);
    EXPECT_EQ(p.at(3, 3), CellKind::Transparent);
    // Shifted by (-1, -1), the patch's (1, 1) lands on (0, 0); its first row and column fall off
    // the edge and are dropped.
    const Document moved = placed(Document(), p, {-1, -1});
    EXPECT_EQ(moved.cell(0, 0), CellKind::Black);
    // Columns 30 to 34 are cut to 30 and 31, and rows -2 to 1 to 0 and 1, which leaves 2 by 2.
    // Starting at column 32, the next rectangle shares no cell with the drawing.
    EXPECT_EQ(onDrawing({30, -2, 5, 4}), (CellRect{30, 0, 2, 2}));
    EXPECT_TRUE(onDrawing({32, 0, 5, 4}).empty());
    // The rectangle reaches to column and row 37, so clearing has to cut it at the edge too.
    EXPECT_EQ(cleared(d, {28, 28, 10, 10}), Document());
}

TEST(PatchForm, GoesThereAndBackAndRefusesEverythingElse) {
    const Patch p{3,
                  2,
                  {CellKind::Black, CellKind::White, CellKind::Inverse, CellKind::Transparent,
                   CellKind::Black, CellKind::White}};
    // The text is a header with a version, then width and height, then one digit a cell, row by
    // row. Read against the patch above, 0 is Black, 2 White, 3 Inverse and 1 Transparent.
    EXPECT_EQ(encodePatch(p), std::string("curedit-cells 1\n3 2\n023102"));
    EXPECT_EQ(decodePatch(encodePatch(p)), p);
    const Patch whole = patchOf(randomDrawing(5), {0, 0, 32, 32});
    EXPECT_EQ(decodePatch(encodePatch(whole)), whole);
    // The reader takes exactly what the writer produces. These break it by a missing line, another
    // version, a digit above 3, too few or too many cells, a width of 0, 33 or below zero, a
    // leading zero, a trailing space, a missing height, a number too large and a header in
    // capitals.
    for (const char* bad :
         {"", "curedit-cells 1\n", "curedit-cells 2\n1 1\n0", "curedit-cells 1\n1 1\n4",
          "curedit-cells 1\n1 1\n", "curedit-cells 1\n1 1\n00", "curedit-cells 1\n0 1\n",
          "curedit-cells 1\n33 1\n000000000000000000000000000000000", "curedit-cells 1\n01 1\n0",
          "curedit-cells 1\n-1 1\n0", "curedit-cells 1\n1 1 \n0", "curedit-cells 1\n1\n0",
          "curedit-cells 1\n999999999999 1\n0", "CUREDIT-CELLS 1\n1 1\n0"})
        EXPECT_FALSE(decodePatch(bad)) << bad;
}

// The selection through the session: each change one step, and an undo brings back the
// drawing before it.
class SessionSelection : public ::testing::Test {
  protected:
    // Putting the random drawing in is itself a step, so the tests must count their undos: one too
    // many would go back to the empty document.
    void SetUp() override {
        start = randomDrawing(11);
        session.change(start);
        // Every cell put down as it is, so that the moves below show whole.
        session.setSelectionBackground(SelectionBackground::Opaque);
    }
    // A drag of the selection tool from cell to cell, at 10 pixels a cell.
    void drag(Cell from, Cell to) {
        // Adding 5 to ten times the cell aims at the middle of a cell. Cells beyond the edge may
        // be given, as column 40 or row -3, to drag off the drawing.
        session.press(from.column * 10 + 5, from.row * 10 + 5, PointerButton::Left, Tool::Black, 10,
                      DrawingTool::Selection);
        session.move(to.column * 10 + 5, to.row * 10 + 5, 10);
        session.release();
    }
    Session session;
    Document start;
};

TEST_F(SessionSelection, ADragMarksAndAClickOutsideDrops) {
    drag({2, 3}, {5, 4});
    // Both end cells belong to the rectangle: columns 2 to 5 are four and rows 3 to 4 are two.
    EXPECT_EQ(session.selection(), (CellRect{2, 3, 4, 2}));
    EXPECT_EQ(session.document(), start) << "marking paints nothing";
    drag({20, 20}, {20, 20});
    EXPECT_FALSE(session.selection());
    // Dragged past the edge, the rectangle stops at it.
    drag({30, 30}, {40, -3});
    // The end (40, -3) is held to (31, 0), so columns 30 and 31 and rows 0 to 30 are marked, 2 by
    // 31.
    EXPECT_EQ(session.selection(), (CellRect{30, 0, 2, 31}));
}

TEST_F(SessionSelection, ADragInsideMovesTheCellsAsOneStepLeavingTransparent) {
    drag({2, 2}, {4, 3});  // 3 x 2 cells
    const Patch cells = *session.selectedPatch();
    // A press inside the selection moves it instead of marking anew. The shift is the distance
    // between the two cells, so the corner goes from (2, 2) to (12, 7).
    drag({3, 3}, {13, 8});  // by (10, 5), through the press cell inside
    EXPECT_EQ(session.selection(), (CellRect{12, 7, 3, 2}));
    EXPECT_EQ(*session.selectedPatch(), cells);
    // The old place is cleared before the cells are put down; in the other order an overlapping
    // move would wipe part of what it had just placed.
    Document expected = placed(cleared(start, {2, 2, 3, 2}), cells, {12, 7});
    EXPECT_EQ(session.document(), expected);
    // By the arrow keys, one step each.
    EXPECT_TRUE(session.moveSelection(1, 0));
    EXPECT_EQ(session.document(), placed(cleared(start, {2, 2, 3, 2}), cells, {13, 7}));
    EXPECT_TRUE(session.undo());
    EXPECT_EQ(session.document(), expected);
    EXPECT_FALSE(session.selection()) << "an undo puts the selection down";
    EXPECT_TRUE(session.undo());
    EXPECT_EQ(session.document(), start);
}

TEST_F(SessionSelection, EscapePutsItBackWhereItWasAndCancelLeavesItBeforeTheDrag) {
    drag({2, 2}, {4, 3});
    // The two moves take the corner from (2, 2) over (2, 7) to (9, 7). The press below, at pixel
    // (105, 75), hits cell (10, 7) and thus the selection.
    session.moveSelection(0, 5);
    session.moveSelection(7, 0);
    // A drag cancelled halfway: back to where the drag began.
    session.press(105, 75, PointerButton::Left, Tool::Black, 10, DrawingTool::Selection);
    session.move(205, 175, 10);
    const Document beforeDrag =
        placed(cleared(start, {2, 2, 3, 2}), patchOf(start, {2, 2, 3, 2}), {9, 7});
    // Makes sure that the drag had already changed the drawing; otherwise the cancel below would
    // have nothing to prove.
    EXPECT_NE(session.document(), beforeDrag);
    EXPECT_TRUE(session.cancel());
    EXPECT_EQ(session.document(), beforeDrag);
    EXPECT_EQ(session.selection(), (CellRect{9, 7, 3, 2}));
    // Goes back past both moves to the place the cells were lifted from, not just to the last
    // position.
    EXPECT_TRUE(session.putSelectionBack());
    EXPECT_EQ(session.document(), start);
    EXPECT_FALSE(session.selection());
    EXPECT_TRUE(session.undo()) << "putting back is a step too";
    EXPECT_EQ(session.document(), beforeDrag);
}

TEST_F(SessionSelection, DeleteEmptiesThePasteFloatsAtItsCellAndTurnsActOnTheSelection) {
    session.select({-3, 0, 8, 2});
    // Columns -3 to 4 are cut at the edge to 0 to 4, so five remain of eight.
    EXPECT_EQ(session.selection(), (CellRect{0, 0, 5, 2}));
    const Patch copied = *session.selectedPatch();
    EXPECT_TRUE(session.deleteSelection());
    EXPECT_EQ(session.document(), cleared(start, {0, 0, 5, 2}));
    EXPECT_FALSE(session.selection());

    const Document cut = session.document();
    EXPECT_TRUE(session.paste(copied, {20, 30}));
    EXPECT_EQ(session.selection(), (CellRect{20, 30, 5, 2}));
    EXPECT_EQ(session.document(), placed(cut, copied, {20, 30}));
    // Turned where it floats: its top-left corner stays, its cells off the drawing wait.
    EXPECT_TRUE(session.transformSelection(turnedClockwise));
    // Turned, the 5 by 2 patch is 2 by 5 and covers rows 30 to 34. Unlike a rectangle just marked,
    // a floating one is not cut, and its last three rows hang below the drawing.
    EXPECT_EQ(session.selection(), (CellRect{20, 30, 2, 5}));
    EXPECT_EQ(session.document(), placed(cut, turnedClockwise(copied), {20, 30}));
    // Ten rows up it covers rows 20 to 24. The expected drawing uses the whole patch, so the
    // session must have kept the hidden cells.
    EXPECT_TRUE(session.moveSelection(0, -10));
    EXPECT_EQ(session.document(), placed(cut, turnedClockwise(copied), {20, 20}))
        << "the cells once off the drawing come back with it";
    session.dropSelection();
    EXPECT_FALSE(session.moveSelection(1, 0));
    // Each of paste, turn and move was one step.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(session.undo());
    EXPECT_EQ(session.document(), cut);
}

// A run of arrow moves is one step; any other step between ends the run.
TEST_F(SessionSelection, ARunOfArrowMovesIsOneStep) {
    // Five moves of one column and one of two rows take the corner from (2, 2) to (7, 4).
    // Direction and distance may change within a run.
    session.select({2, 2, 3, 2});
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(session.moveSelection(1, 0));
    EXPECT_TRUE(session.moveSelection(0, 2));
    const Document moved = session.document();
    EXPECT_EQ(moved, placed(cleared(start, {2, 2, 3, 2}), patchOf(start, {2, 2, 3, 2}), {7, 4}));
    EXPECT_TRUE(session.transformSelection(mirroredLeftRight));
    EXPECT_TRUE(session.moveSelection(-1, 0));
    EXPECT_TRUE(session.moveSelection(-1, 0));
    // One undo takes back both moves to the left, which the mirror had parted from the first run.
    // A move reports the same kind as a turn or mirror.
    EXPECT_EQ(session.undo(), std::optional<StepKind>(StepKind::Transformation));
    EXPECT_TRUE(session.undo()) << "the mirror";
    EXPECT_EQ(session.document(), moved);
    EXPECT_TRUE(session.undo());
    EXPECT_EQ(session.document(), start);
    EXPECT_TRUE(session.redo());
    EXPECT_EQ(session.document(), moved);

    // The same keys after the selection was put down and made anew begin a run of their own.
    session.select({7, 4, 3, 2});
    EXPECT_TRUE(session.moveSelection(0, 1));
    session.dropSelection();
    session.select({7, 5, 3, 2});
    EXPECT_TRUE(session.moveSelection(0, 1));
    // Two undos are needed, one for each selection. If the second move had joined the first, the
    // second undo would go back further than this drawing.
    EXPECT_TRUE(session.undo());
    EXPECT_TRUE(session.undo());
    EXPECT_EQ(session.document(), moved);
}

// With a transparent background the lifted cells that are transparent leave the drawing
// beneath showing; the switch shows a floating selection anew as one step.
TEST_F(SessionSelection, ATransparentBackgroundLetsTheDrawingShowThrough) {
    Document under;
    // White in columns 0 to 3 of the top row makes any uncovered or wrongly cleared cell visible.
    for (int column = 0; column < 4; ++column) under.setCell(column, 0, CellKind::White);
    session.change(under);
    const Patch patch{2, 1, {CellKind::Black, CellKind::Transparent}};
    session.setSelectionBackground(SelectionBackground::Transparent);
    ASSERT_TRUE(session.paste(patch, {1, 0}));
    EXPECT_EQ(session.document().cell(1, 0), CellKind::Black);
    EXPECT_EQ(session.document().cell(2, 0), CellKind::White) << "beneath shows";
    EXPECT_TRUE(session.moveSelection(1, 0));
    // Now the black cell is at column 2 and the transparent one at column 3. Column 1 gets its
    // white back, as the drawing beneath was kept whole.
    EXPECT_EQ(session.document().cell(2, 0), CellKind::Black);
    EXPECT_EQ(session.document().cell(3, 0), CellKind::White);
    EXPECT_EQ(session.document().cell(1, 0), CellKind::White) << "a paste lifts nothing";

    EXPECT_TRUE(session.setSelectionBackground(SelectionBackground::Opaque));
    // Opaque puts transparent cells down as well, so the white at column 3 disappears without the
    // selection moving.
    EXPECT_EQ(session.document().cell(3, 0), CellKind::Transparent);
    EXPECT_FALSE(session.setSelectionBackground(SelectionBackground::Opaque)) << "as it is";
    EXPECT_EQ(session.undo(), std::optional<StepKind>(StepKind::Transformation));
    EXPECT_EQ(session.document().cell(3, 0), CellKind::White);
    EXPECT_EQ(session.selectionBackground(), SelectionBackground::Opaque)
        << "the switch is no part of the drawing";
    // The undo before has put the selection down, so only the setting changes and the call reports
    // that no step was made.
    EXPECT_FALSE(session.setSelectionBackground(SelectionBackground::Transparent))
        << "nothing floats: no step";
}

TEST_F(SessionSelection, AChangeByOtherMeansPutsItDownWhereItIs) {
    session.selectAll();
    session.moveSelection(1, 1);
    const Document moved = session.document();
    session.change(mirrorLeftRight(moved));
    EXPECT_FALSE(session.selection());
    // A single undo removes only the mirroring; the earlier move remains, because the outside
    // change ended the floating selection without taking it back.
    EXPECT_TRUE(session.undo());
    EXPECT_EQ(session.document(), moved);
    // Two by two needs four cells and only one is given. Such a patch is refused instead of being
    // read past its end.
    EXPECT_FALSE(session.paste(Patch{2, 2, {CellKind::Black}}, {0, 0})) << "a patch of wrong size";
}

}  // namespace
}  // namespace curedit

namespace curedit {
namespace {

struct PasteCase {
    const char* name;
    int width, height;
    // Empty when the pointer is nowhere known; a cell off the drawing is treated alike.
    std::optional<Cell> pointer;
    Cell at;
};
void PrintTo(const PasteCase& t, std::ostream* os) { *os << t.name; }

class PastePlaces : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PastePlaces, AreThePointerOnTheDrawingElseTheTopLeft) {
    const PasteCase& t = GetParam();
    const Patch patch{t.width, t.height,
                      std::vector<CellKind>(std::size_t(t.width * t.height), CellKind::Black)};
    EXPECT_EQ(pastePlace(patch, t.pointer), t.at);
}

// A patch that would stick out is pulled back just far enough: width 4 at column 31 starts at 32 -
// 4 = 28, height 3 at row 31 at 32 - 3 = 29, and one as large as the drawing at (0, 0). A pointer
// off the drawing is not pulled to the nearest edge but gives the top-left corner, as with row 32,
// the first below the last.
INSTANTIATE_TEST_SUITE_P(
    Table, PastePlaces,
    ::testing::Values(PasteCase{"AtThePointer", 4, 3, Cell{10, 12}, {10, 12}},
                      PasteCase{"NoPointer", 4, 3, std::nullopt, {0, 0}},
                      PasteCase{"PointerOffTheDrawing", 4, 3, Cell{-1, 12}, {0, 0}},
                      PasteCase{"PointerBelowTheDrawing", 4, 3, Cell{10, 32}, {0, 0}},
                      PasteCase{"BackFromTheRightEdge", 4, 3, Cell{31, 5}, {28, 5}},
                      PasteCase{"BackFromTheCorner", 4, 3, Cell{31, 31}, {28, 29}},
                      PasteCase{"AsLargeAsTheDrawing", 32, 32, Cell{20, 20}, {0, 0}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace curedit
