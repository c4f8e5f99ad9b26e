/*
 * Exercises an editing session on the frames of an animated cursor: adding, inserting, deleting,
 * moving, timing, transforming and visiting them, with undo and redo of each kind of step. Frames
 * are recognised by the column of one black cell, so an order of frames can be compared as a short
 * list of ints. Tables of cases drive the parameterized tests, and single tests cover limits, the
 * shared hotspot and the time bounds. Opening a cursor is itself an undoable step, so an undo that
 * returns StepKind::Open shows that nothing was recorded after the open. A long random run then
 * checks the session's history against plain stacks of whole cursors.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/transform.h"

namespace curedit {
namespace {

// A frame told apart by one black cell in its top row.
Document marked(int column) {
    // All other cells and the hotspot keep their defaults, so two documents marked with the same
    // column compare equal; FramesBeneath relies on that.
    Document document;
    document.setCell(column, 0, CellKind::Black);
    return document;
}

// The mark of every frame, in order: the column of its black cell in row 0, -1 for none.
std::vector<int> marks(const Session& session) {
    // An edit that moves the black cell along row 0 shows up as a new number, while one that moves
    // it to another row turns the mark into -1.
    std::vector<int> out;
    for (const Frame& frame : session.cursor().frames()) {
        int mark = -1;
        // There is no break, so with several black cells in row 0 the rightmost one wins; the mark
        // is exact only for frames with at most one.
        for (int column = 0; column < kCursorSize; ++column)
            if (frame.document.cell(column, 0) == CellKind::Black) mark = column;
        out.push_back(mark);
    }
    return out;
}

// A session of frames marked 0, 1, 2, opened from a file, with frame `current` shown.
Session threeFrames(std::size_t current) {
    // The times differ as well as the marks: i = 0, 1, 2 gives 20, 40 and 60 ms, so a test can
    // tell whose time a new frame took.
    Session session;
    std::vector<Frame> frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back(Frame{marked(i), static_cast<std::uint32_t>(20 * (i + 1))});
    session.open(Cursor(frames), "/d/a.ani", false);
    // Showing a frame records no step, so the session is handed over unmodified and the open is
    // the first thing its undo finds.
    session.goToFrame(current);
    return session;
}

// The operations the FrameOps table can name. Both apply and canApply switch over them, so a new
// value needs a case in each.
enum class Op { AddCopy, AddEmpty, InsertTwo, Delete, Left, Right };

// One row of the FrameOps table: the frame shown at the start, the operation, and the state
// expected afterwards. When changes is false, marks and currentAfter must repeat the starting
// state.
struct OpCase {
    const char* name;
    std::size_t current;
    Op op;
    bool changes;
    std::vector<int> marks;  // after the operation
    std::size_t currentAfter;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of OpCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const OpCase& t, std::ostream* os) { *os << t.name; }

// Runs the operation and passes on the session's own answer to whether anything changed, which the
// test compares with what canApply said beforehand.
bool apply(Session& session, Op op) {
    switch (op) {
        case Op::AddCopy:
            return session.addFrame(NewFrame::Copy);
        case Op::AddEmpty:
            return session.addFrame(NewFrame::Empty);
        case Op::InsertTwo:
            // Two frames with marks that threeFrames does not use, so the result shows both where
            // they went and that their order was kept: 5 before 6.
            return session.insertFrames({Frame{marked(5)}, Frame{marked(6)}});
        case Op::Delete:
            return session.deleteFrame();
        case Op::Left:
            return session.moveFrame(-1);
        case Op::Right:
            return session.moveFrame(1);
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // that warns about unhandled enumerators can point out an Op without a case.
    return false;
}

// Whether the session says the operation can do anything, as the window's items ask.
bool canApply(const Session& session, Op op) {
    // The three ways of adding share one question. It does not take the number of frames, so for
    // InsertTwo it tells only whether there is room to add at all.
    switch (op) {
        case Op::AddCopy:
        case Op::AddEmpty:
        case Op::InsertTwo:
            return session.canAddFrame();
        case Op::Delete:
            return session.canDeleteFrame();
        case Op::Left:
            return session.canMoveFrame(-1);
        case Op::Right:
            return session.canMoveFrame(1);
    }
    return false;
}

class FrameOps : public ::testing::TestWithParam<OpCase> {};

// Takes each row through do, undo and redo. The current frame is checked beside the cursor each
// time, since an undo that restores the frames but shows another one would otherwise pass.
TEST_P(FrameOps, ChangeTheFramesAsOneStepThatUndoesWithTheCurrentFrame) {
    const OpCase& t = GetParam();
    Session session = threeFrames(t.current);
    // A copy by value: the session's own cursor changes under the operation, and this is what the
    // undo must bring back.
    const Cursor before = session.cursor();
    // Asked before apply, because the operation itself can change the answer.
    EXPECT_EQ(canApply(session, t.op), t.changes);
    ASSERT_EQ(apply(session, t.op), t.changes);
    EXPECT_EQ(marks(session), t.marks);
    EXPECT_EQ(session.currentFrame(), t.currentAfter);
    // A refused operation must leave no trace: the cursor is equal, there is nothing to redo, and
    // the first undo reaches the open. The rest of the test needs a recorded step, so it ends
    // here.
    if (!t.changes) {
        EXPECT_EQ(session.cursor(), before);
        EXPECT_FALSE(session.canRedo());
        EXPECT_EQ(session.undo(), std::optional<StepKind>(StepKind::Open)) << "no step of its own";
        return;
    }
    EXPECT_TRUE(session.isModified());
    const Cursor after = session.cursor();
    EXPECT_EQ(session.undo(), std::optional<StepKind>(StepKind::Frames));
    EXPECT_EQ(session.cursor(), before);
    EXPECT_EQ(session.currentFrame(), t.current);
    // Taking back the only step since the open has to clear the modified mark too, not just
    // restore the frames.
    EXPECT_FALSE(session.isModified());
    EXPECT_EQ(session.redo(), std::optional<StepKind>(StepKind::Frames));
    EXPECT_EQ(session.cursor(), after);
    EXPECT_EQ(session.currentFrame(), t.currentAfter);
}

// In each row the marks list the frames after the operation and the last number is the index then
// shown. InsertTwo from frame 1 gives 0, 1, 5, 6, 2 and shows index 2, the first of the new
// frames. Deleting frame 1 shows index 0, but deleting frame 0 has none before it and stays at
// index 0, now mark 1. A move takes the current index along with its frame. The lambda turns the
// names into test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, FrameOps,
    ::testing::Values(OpCase{"CopyGoesAfterTheCurrent", 0, Op::AddCopy, true, {0, 0, 1, 2}, 1},
                      OpCase{"CopyOfTheLast", 2, Op::AddCopy, true, {0, 1, 2, 2}, 3},
                      OpCase{"EmptyGoesAfterTheCurrent", 1, Op::AddEmpty, true, {0, 1, -1, 2}, 2},
                      OpCase{
                          "InsertedGoAfterTheCurrent", 1, Op::InsertTwo, true, {0, 1, 5, 6, 2}, 2},
                      OpCase{"DeleteShowsTheOneBefore", 1, Op::Delete, true, {0, 2}, 0},
                      OpCase{"DeleteOfTheFirstShowsTheNewFirst", 0, Op::Delete, true, {1, 2}, 0},
                      OpCase{"DeleteOfTheLastShowsTheOneBefore", 2, Op::Delete, true, {0, 1}, 1},
                      OpCase{"LeftKeepsItCurrent", 2, Op::Left, true, {0, 2, 1}, 1},
                      OpCase{"RightKeepsItCurrent", 0, Op::Right, true, {1, 0, 2}, 1},
                      OpCase{"NoLeftOfTheFirst", 0, Op::Left, false, {0, 1, 2}, 0},
                      OpCase{"NoRightOfTheLast", 2, Op::Right, false, {0, 1, 2}, 2}),
    [](const auto& info) { return info.param.name; });

// A new session already holds one frame and has no open to undo, so canUndo stays false unless the
// refused delete wrongly recorded a step.
TEST(Frames, TheLastFrameIsNeverDeleted) {
    Session session;
    EXPECT_FALSE(session.canDeleteFrame());
    EXPECT_FALSE(session.deleteFrame());
    EXPECT_EQ(session.cursor().frameCount(), 1u);
    EXPECT_FALSE(session.canUndo());
}

TEST(Frames, NewFramesTakeTheirTimeAndTheSharedHotspot) {
    // Each addFrame below shows the frame it added, so the copy lands at index 2 and the empty
    // one, added after it, at index 3.
    Session session = threeFrames(1);  // frame 1 shows 40 ms
    ASSERT_TRUE(session.addFrame(NewFrame::Copy));
    EXPECT_EQ(session.cursor().frame(2).ms, 40u) << "a copy keeps the time";
    ASSERT_TRUE(session.addFrame(NewFrame::Empty));
    EXPECT_EQ(session.cursor().frame(3).ms, kDefaultFrameMs);
    EXPECT_EQ(session.document(), Document()) << "empty, with the hotspot shared by all";
}

TEST(Frames, NoMoreThanTheMostFrames) {
    Session session;
    // Counts from 1 because a new session already has one frame: kMaxFrames - 1 additions fill it
    // exactly.
    for (std::size_t i = 1; i < kMaxFrames; ++i) ASSERT_TRUE(session.addFrame(NewFrame::Empty));
    EXPECT_FALSE(session.canAddFrame());
    EXPECT_FALSE(session.addFrame(NewFrame::Copy));
    EXPECT_EQ(session.cursor().frameCount(), kMaxFrames);
}

TEST(Frames, InsertedFramesTakeTheSharedHotspotAndFitTheMost) {
    Session session = threeFrames(0);
    // Given a hotspot unlike that of the open cursor, so that the test can see it being replaced
    // on insertion while the frame's own 40 ms is kept.
    Document other = marked(7);
    other.setHotspot({30, 30});
    ASSERT_TRUE(session.insertFrames({Frame{other, 40}}));
    EXPECT_EQ(session.document().hotspot(), session.cursor().frame(0).document.hotspot());
    EXPECT_EQ(session.cursor().frame(1).ms, 40u);
    // An empty list is no change and is refused like one that does not fit.
    EXPECT_FALSE(session.insertFrames({}));
    // With 4 frames present, kMaxFrames - 3 more would make kMaxFrames + 1. The whole list is
    // refused rather than cut to fit, so the count stays 4; one frame fewer fills the cursor
    // exactly and is accepted below.
    EXPECT_FALSE(session.insertFrames(std::vector<Frame>(kMaxFrames - 3, Frame{})));
    EXPECT_EQ(session.cursor().frameCount(), 4u);
    EXPECT_TRUE(session.insertFrames(std::vector<Frame>(kMaxFrames - 4, Frame{})));
}

TEST(Frames, NoMoveBeyondTheNeighbours) {
    const Session session = threeFrames(1);
    EXPECT_TRUE(session.canMoveFrame(-1));
    EXPECT_TRUE(session.canMoveFrame(1));
    // From the middle of three, -2 and 2 point past the ends, and 0 would move nothing.
    for (const int offset : {0, -2, 2}) EXPECT_FALSE(session.canMoveFrame(offset)) << offset;
}

// The frame shown faintly beneath the current one: the one before it, round from the first
// to the last; none for a single frame.
struct BeneathCase {
    const char* name;
    std::size_t frames;
    std::size_t current;
    // -2 rather than -1, because marks already uses -1 for a frame without a black cell.
    int beneath;  // its mark, -2 for none
};
void PrintTo(const BeneathCase& b, std::ostream* os) { *os << b.name; }

class FramesBeneath : public ::testing::TestWithParam<BeneathCase> {};

TEST_P(FramesBeneath, AreTheFrameBeforeRoundTheAnimation) {
    const BeneathCase& b = GetParam();
    // Only a count of 1 is told apart: it takes a new session and ignores current, while any other
    // count gives three frames.
    Session session = b.frames == 1 ? Session() : threeFrames(b.current);
    const Document* beneath = session.frameBeneath();
    if (b.beneath == -2) {
        EXPECT_EQ(beneath, nullptr);
        return;
    }
    ASSERT_NE(beneath, nullptr);
    EXPECT_EQ(*beneath, marked(b.beneath));
    // Compares addresses, not contents: the result must point at another frame's document, never
    // at the one being edited.
    EXPECT_NE(beneath, &session.document());
}

INSTANTIATE_TEST_SUITE_P(Table, FramesBeneath,
                         ::testing::Values(BeneathCase{"OneFrameHasNone", 1, 0, -2},
                                           BeneathCase{"TheFirstHasTheLast", 3, 0, 2},
                                           BeneathCase{"TheMiddleHasTheFirst", 3, 1, 0},
                                           BeneathCase{"TheLastHasTheMiddle", 3, 2, 1}),
                         [](const auto& info) { return info.param.name; });

TEST(Frames, GoingToAFrameIsNoStepAndEditsThatFrameAlone) {
    Session session = threeFrames(0);
    EXPECT_TRUE(session.goToFrame(2));
    // Three frames end at index 2, so 3 is out of range. The next call asks for the frame already
    // shown, which also counts as no move.
    EXPECT_FALSE(session.goToFrame(3));
    EXPECT_FALSE(session.goToFrame(2));
    EXPECT_EQ(session.currentFrame(), 2u);
    EXPECT_FALSE(session.isModified());
    // Mirroring 32 columns sends column 2 to 31 - 2 = 29, and only the frame shown gets the new
    // drawing.
    ASSERT_TRUE(session.change(mirrorLeftRight(session.document())));
    EXPECT_EQ(marks(session), (std::vector<int>{0, 1, 29}));
    // Undone from another frame, the change brings its own frame back into view.
    session.goToFrame(0);
    EXPECT_EQ(session.undo(), std::optional<StepKind>(StepKind::Transformation));
    EXPECT_EQ(session.currentFrame(), 2u);
    EXPECT_EQ(marks(session), (std::vector<int>{0, 1, 2}));
}

TEST(Frames, OneHotspotForTheWholeCursor) {
    Session session = threeFrames(1);
    // The hotspot tool moves it in one frame; every frame follows, and the undo of it too.
    ASSERT_TRUE(session.press(5 * 22 + 3, 7 * 22 + 3, PointerButton::Left, Tool::Hotspot, 22));
    ASSERT_TRUE(session.release());
    for (const Frame& frame : session.cursor().frames())
        EXPECT_EQ(frame.document.hotspot(), (Hotspot{5, 7}));
    // The hotspot was moved with frame 1 shown. Undoing from frame 0 checks that the step restores
    // all frames, not just the one in view.
    session.goToFrame(0);
    EXPECT_EQ(session.undo(), std::optional<StepKind>(StepKind::Hotspot));
    for (const Frame& frame : session.cursor().frames())
        EXPECT_EQ(frame.document.hotspot(), (Hotspot{15, 15}));
    session.redo();
    for (const Frame& frame : session.cursor().frames())
        EXPECT_EQ(frame.document.hotspot(), (Hotspot{5, 7}));
}

TEST(Frames, AnOpenedCursorTakesItsFirstFramesHotspot) {
    // The two hotspots disagree on purpose: the cursor keeps one for all its frames, and the first
    // frame's wins over {30, 30}.
    std::vector<Frame> frames(2);
    frames[0].document.setHotspot({1, 2});
    frames[1].document.setHotspot({30, 30});
    Session session;
    session.open(Cursor(frames), "/d/b.ani", true);
    EXPECT_EQ(session.cursor().frame(1).document.hotspot(), (Hotspot{1, 2}));
}

// A transformation moves the one hotspot only where it moves every frame's drawing.
TEST(Frames, OnlyATransformationOfEveryFrameMovesTheHotspot) {
    Session session = threeFrames(2);
    // Only frame 2 shifts, from mark 2 to 3. Moving the shared hotspot with it would misplace it
    // on the two drawings that stayed.
    ASSERT_TRUE(session.transformFrame(shiftRight));
    EXPECT_EQ(marks(session), (std::vector<int>{0, 1, 3}));
    for (const Frame& frame : session.cursor().frames())
        EXPECT_EQ(frame.document.hotspot(), (Hotspot{15, 15}));
    ASSERT_TRUE(session.changeAll(shiftDown));
    for (const Frame& frame : session.cursor().frames())
        EXPECT_EQ(frame.document.hotspot(), (Hotspot{15, 16}));

    Session still;  // one frame: its transformation is of every frame
    // With one frame the hotspot goes along with the drawing: column 15 mirrors to 31 - 15 = 16
    // and the row stays.
    ASSERT_TRUE(still.transformFrame(mirrorLeftRight));
    EXPECT_EQ(still.document().hotspot(), (Hotspot{16, 15}));
    // Nothing but the hotspot would move: nothing changes, and no step.
    Session animation = threeFrames(0);
    const Cursor before = animation.cursor();
    // In an animation the hotspot of a one-frame transformation is dropped, and what is left
    // equals the old frame, so the session must report no change.
    EXPECT_FALSE(animation.transformFrame([](const Document& d) {
        Document moved = d;
        moved.setHotspot({1, 1});
        return moved;
    }));
    EXPECT_EQ(animation.cursor(), before);
}

TEST(Frames, ATransformationOfEveryFrameIsOneStep) {
    Session session = threeFrames(1);
    ASSERT_TRUE(session.changeAll(shiftRight));
    EXPECT_EQ(marks(session), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(session.currentFrame(), 1u);
    // One undo has to bring back all three drawings; a step for each frame would leave two of them
    // still shifted.
    EXPECT_EQ(session.undo(), std::optional<StepKind>(StepKind::Transformation));
    EXPECT_EQ(marks(session), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(session.changeAll([](const Document& d) { return d; })) << "nothing changed";
    // The identity transformation above recorded nothing, so the next undo is already the open.
    EXPECT_EQ(session.undo(), std::optional<StepKind>(StepKind::Open));
}

// The session against two plain stacks of whole cursors, over a long seeded mix of frame
// operations, edits of one frame, visits to other frames, undos and redos: every step, however
// little it holds, takes back and brings back exactly its change.
TEST(Frames, UndoAndRedoAgreeWithWholeCursorsOverAMixOfOperations) {
    // The seed is fixed, so a failing step number can be reproduced with the same build. The
    // standard leaves the algorithm of uniform_int_distribution to the library, so another one may
    // play a different mix.
    std::mt19937 rng(2026);
    std::uniform_int_distribution<int> pick(0, 9);
    Session session = threeFrames(0);
    // The model: undone holds the cursor from before each step still in effect, newest last, and
    // redone the cursors that redo must bring back. Undo may go past the open, down to the single
    // default frame of Cursor().
    std::vector<Cursor> undone{Cursor()}, redone;  // the open that made the three frames
    for (int step = 0; step < 4000; ++step) {
        const Cursor before = session.cursor();
        const int action = pick(rng);
        bool changed = false;
        switch (action) {
            case 0:
                changed = session.addFrame(step % 2 ? NewFrame::Copy : NewFrame::Empty);
                break;
            case 1:
                changed = session.deleteFrame();
                break;
            case 2:
                changed = session.moveFrame(step % 2 ? 1 : -1);
                break;
            case 3: {
                Document next = session.document();
                // Paints one of 100 cells, at columns and rows 0, 3, up to 27. Often the cell
                // already has that kind; change then returns false and the model records nothing
                // either.
                next.setCell(pick(rng) * 3, pick(rng) * 3, kCellKinds[pick(rng) % 4].kind);
                changed = session.change(next);
                break;
            }
            case 4:
                changed = session.setFrameTime(10 * (1 + pick(rng)));
                break;
            case 5:
                // A visit leaves changed false, so the model keeps its redo stack: going to
                // another frame must not cost the user a redo. The remainder keeps the index
                // within the present frames.
                session.goToFrame(static_cast<std::size_t>(pick(rng)) %
                                  session.cursor().frameCount());
                break;
            default: {
                // Actions 6 and 7 undo, 8 and 9 redo. Both run the same code with the two stacks
                // swapped: the top of one is what the session must now equal, and the cursor from
                // before the call goes onto the other.
                const bool undo = action < 8;
                std::vector<Cursor>& from = undo ? undone : redone;
                std::vector<Cursor>& to = undo ? redone : undone;
                const bool did = (undo ? session.undo() : session.redo()).has_value();
                // The session must run out of steps exactly when the model does, neither earlier
                // nor later.
                ASSERT_EQ(did, !from.empty()) << "step " << step;
                if (!did) break;
                ASSERT_EQ(session.cursor(), from.back()) << "step " << step;
                from.pop_back();
                to.push_back(before);
                break;
            }
        }
        // Deletes, undos and redos can shrink the cursor, so the shown index is checked after each
        // action.
        ASSERT_LT(session.currentFrame(), session.cursor().frameCount()) << "step " << step;
        // Only a real change is pushed, and it ends the redo branch. Undo and redo have updated
        // both stacks already and leave changed false.
        if (changed) {
            undone.push_back(before);
            redone.clear();
        }
    }
}

// One time asked for and the time the frame must end up with. The rows put the bounds at 10 and
// 10000 ms: 1 and -5 are raised to 10, and 99999 is lowered to 10000.
struct TimeCase {
    const char* name;
    int ms;              // as asked for
    std::uint32_t kept;  // as the frame keeps it
};
void PrintTo(const TimeCase& t, std::ostream* os) { *os << t.name; }

class FrameTimes : public ::testing::TestWithParam<TimeCase> {};

TEST_P(FrameTimes, AreKeptToTheMillisecondWithinTheBounds) {
    const TimeCase& t = GetParam();
    Session session;
    // A new frame already has the default time, so a row that keeps that value must report no
    // change and is given no step to undo.
    EXPECT_EQ(session.setFrameTime(t.ms), t.kept != kDefaultFrameMs);
    EXPECT_EQ(session.cursor().frame(0).ms, t.kept);
    if (t.kept != kDefaultFrameMs) {
        EXPECT_EQ(session.undo(), std::optional<StepKind>(StepKind::Frames));
        EXPECT_EQ(session.cursor().frame(0).ms, kDefaultFrameMs);
    }
}

TEST(Frames, EveryFrameTimeIsSetAsOneStep) {
    Session session = threeFrames(1);  // 20, 40 and 60 ms
    const Cursor before = session.cursor();
    ASSERT_TRUE(session.setEveryFrameTime(35));
    for (const Frame& frame : session.cursor().frames()) EXPECT_EQ(frame.ms, 35u);
    EXPECT_EQ(marks(session), (std::vector<int>{0, 1, 2})) << "the drawings stay";
    EXPECT_EQ(session.currentFrame(), 1u);
    EXPECT_FALSE(session.setEveryFrameTime(35)) << "as they are";
    // The bounds apply here as well: 99999 is kept as 10000 in each frame.
    EXPECT_TRUE(session.setEveryFrameTime(99999));
    EXPECT_EQ(session.cursor().frame(2).ms, 10000u);
    // Two undos reach the start, one for 35 and one for 10000; the repeated 35 between them added
    // no step. The last comparison also shows that the three different times came back.
    EXPECT_EQ(session.undo(), std::optional<StepKind>(StepKind::Frames));
    EXPECT_EQ(session.undo(), std::optional<StepKind>(StepKind::Frames));
    EXPECT_EQ(session.cursor(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FrameTimes,
    ::testing::Values(TimeCase{"Default", 100, 100}, TimeCase{"Shortest", 10, 10},
                      TimeCase{"BelowTheShortest", 1, 10}, TimeCase{"Negative", -5, 10},
                      TimeCase{"NoSixtiethOfASecond", 40, 40}, TimeCase{"Odd", 117, 117},
                      TimeCase{"Longest", 10000, 10000}, TimeCase{"AboveTheLongest", 99999, 10000}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace curedit
