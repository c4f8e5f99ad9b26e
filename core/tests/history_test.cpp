/*
 * Checks that a history of steps gives back earlier states of a cursor and its file, within a
 * limit on the number of steps and on their memory. The caller owns the state, and the history
 * stores only what a change replaces. The helpers changeFrame and replaceAll therefore record the
 * old value first and then put the new one in place. Drawings come from seeds, so a test can
 * rebuild an expected picture from its number instead of keeping a copy. The longest test compares
 * the history with two simple stacks of full states.
 */
#include "core/history.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace curedit {
namespace {

// A drawing of all four kinds, different for every seed; the hotspot may lie past 31, as a
// file's may, and must come back as it was.
Document randomDrawing(unsigned seed) {
    // The generator is local, so the same seed gives the same drawing on each call. Tests rely on
    // this when they call the function again to get the expected value.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> coordinate(0, 255);
    Document document;
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column)
            document.setCell(column, row, kCellKinds[kind(rng)].kind);
    document.setHotspot({coordinate(rng), coordinate(rng)});
    return document;
}

// Frame i is drawn from seed * 100 + i, so cursors of up to 100 frames share no drawing seed when
// their own seeds differ. The ticks start at seed + 1 and differ from frame to frame.
Cursor randomCursor(unsigned seed, std::size_t frames) {
    std::vector<Frame> all;
    for (std::size_t i = 0; i < frames; ++i)
        all.push_back({randomDrawing(seed * 100 + static_cast<unsigned>(i)),
                       static_cast<std::uint32_t>(seed + i + 1)});
    return Cursor(all);
}

// What the editor has in place: the cursor and its file.
struct State {
    Cursor cursor;
    FileIdentity file;
    bool operator==(const State&) const = default;
};

// Changes as the editing session records them.
void changeFrame(History& history, State& state, std::size_t index, const Document& next,
                 StepKind kind = StepKind::Stroke) {
    // The step must be made before the assignment below, while the frame still holds the content
    // that an undo should return.
    history.record(Step::ofFrame(kind, index, state.cursor.frame(index)));
    state.cursor.frame(index).document = next;
}
void replaceAll(History& history, State& state, Cursor next, FileIdentity file) {
    // Both the old cursor and the old file go into the step. Recording after the moves below would
    // store the new values, and undo would change nothing.
    history.record(Step::ofCursor(StepKind::Open, state.cursor).withFile(state.file));
    state.cursor = std::move(next);
    state.file = std::move(file);
}

::testing::AssertionResult same(const State& got, const State& want) {
    if (got.file != want.file)
        return ::testing::AssertionFailure()
               << "file \"" << got.file.path << "\" " << got.file.converted << ", want \""
               << want.file.path << "\" " << want.file.converted;
    if (got.cursor.frameCount() != want.cursor.frameCount())
        return ::testing::AssertionFailure()
               << got.cursor.frameCount() << " frames, want " << want.cursor.frameCount();
    for (std::size_t i = 0; i < got.cursor.frameCount(); ++i)
        if (got.cursor.frame(i) != want.cursor.frame(i))
            return ::testing::AssertionFailure() << "frame " << i << " differs";
    return ::testing::AssertionSuccess();
}

// With nothing recorded, both calls must return no kind and leave the cursor and the file as they
// were.
TEST(History, EmptyGivesNothingBack) {
    History history;
    State state{randomCursor(1, 2), {"/a.cur", false}};
    const State before = state;
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.undo(state.cursor, state.file));
    EXPECT_FALSE(history.redo(state.cursor, state.file));
    EXPECT_TRUE(same(state, before));
}

// Mixes steps of one frame with a step that replaces everything, including the number of frames,
// which goes from 3 to 5. The step on frame 4 makes sense only in the cursor of five, so the order
// of the steps matters in both directions.
TEST(History, UndoAndRedoWalkThroughFrameAndWholeCursorSteps) {
    History history;
    State state{randomCursor(1, 3), {}};
    const State first = state;
    changeFrame(history, state, 1, randomDrawing(50), StepKind::Hotspot);
    const State second = state;
    // A path too long for the string's inline buffer.
    replaceAll(history, state, randomCursor(2, 5), {std::string(300, 'x'), true});
    const State third = state;
    changeFrame(history, state, 4, randomDrawing(60));
    const State fourth = state;

    EXPECT_EQ(history.undo(state.cursor, state.file), StepKind::Stroke);
    EXPECT_TRUE(same(state, third));
    // This undo swaps back three frames and the empty path at once; the long path must survive in
    // the history for the redo further down.
    EXPECT_EQ(history.undo(state.cursor, state.file), StepKind::Open);
    EXPECT_TRUE(same(state, second));
    EXPECT_EQ(history.undo(state.cursor, state.file), StepKind::Hotspot);
    EXPECT_TRUE(same(state, first));
    EXPECT_FALSE(history.canUndo());

    EXPECT_EQ(history.redo(state.cursor, state.file), StepKind::Hotspot);
    EXPECT_TRUE(same(state, second));
    EXPECT_EQ(history.redo(state.cursor, state.file), StepKind::Open);
    EXPECT_TRUE(same(state, third));
    EXPECT_EQ(history.redo(state.cursor, state.file), StepKind::Stroke);
    EXPECT_TRUE(same(state, fourth));
    EXPECT_FALSE(history.canRedo());
    // A redo past the newest step returns nothing and must not disturb the state.
    EXPECT_FALSE(history.redo(state.cursor, state.file));
    EXPECT_TRUE(same(state, fourth));
}

TEST(History, AFrameStepLeavesTheFileAndTheOtherFramesAlone) {
    History history;
    State state{randomCursor(3, 4), {"/d/a.cur", false}};
    changeFrame(history, state, 2, randomDrawing(9));
    // Changed by something that was no step: a frame step must not carry it back.
    state.cursor.frame(0).document = randomDrawing(10);
    state.file = {"/d/b.cur", true};
    const Frame untouched = state.cursor.frame(0);
    history.undo(state.cursor, state.file);
    // Built again from its seed, this is the frame as it was before the recorded change.
    EXPECT_EQ(state.cursor.frame(2), randomCursor(3, 4).frame(2));
    EXPECT_EQ(state.cursor.frame(0), untouched);
    EXPECT_EQ(state.file, (FileIdentity{"/d/b.cur", true}));
}

// Going back one step and then changing something starts a new line of states, so the step that
// was undone can no longer be reached.
TEST(History, ARecordAfterUndoClearsWhatCouldBeRedone) {
    History history;
    State state{randomCursor(1, 1), {}};
    changeFrame(history, state, 0, randomDrawing(2));
    ASSERT_TRUE(history.undo(state.cursor, state.file));
    ASSERT_TRUE(history.canRedo());
    const State before = state;
    changeFrame(history, state, 0, randomDrawing(3));
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.redo(state.cursor, state.file));
    // The new record took the place of the undone one, so a single undo leads to the start and the
    // history is then empty.
    ASSERT_TRUE(history.undo(state.cursor, state.file));
    EXPECT_TRUE(same(state, before));
    EXPECT_FALSE(history.canUndo());
}

// A row sets a limit, makes some records and says how many undos must work.
struct LimitCase {
    const char* name;
    std::optional<std::size_t> limit;  // nullopt: the default
    int records;
    int undoSteps;  // how many of the newest records come back
};
void PrintTo(const LimitCase& t, std::ostream* os) { *os << t.name; }

class Limits : public ::testing::TestWithParam<LimitCase> {};

// After record i the state shows drawing i, so undoing it must show drawing i - 1.
TEST_P(Limits, KeepTheNewestSteps) {
    const LimitCase& t = GetParam();
    History history = t.limit ? History(*t.limit) : History();
    State state{Cursor(randomDrawing(0)), {}};
    for (int i = 1; i <= t.records; ++i) changeFrame(history, state, 0, randomDrawing(i));

    // With limit 3 and 4 records, i runs over 3, 2 and 1, and the undos show those drawings in
    // turn. Drawing 0 was in the oldest step and is gone. With limit 0 the loop does not run at
    // all.
    for (int i = t.records - 1; i >= t.records - t.undoSteps; --i) {
        ASSERT_TRUE(history.undo(state.cursor, state.file)) << "record " << i;
        ASSERT_EQ(state.cursor.frame(0).document, randomDrawing(i)) << "record " << i;
    }
    // Catches a history that keeps more than its limit, which the loop alone would not notice.
    EXPECT_FALSE(history.canUndo());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Limits,
    ::testing::Values(LimitCase{"ZeroKeepsNothing", 0, 3, 0}, LimitCase{"OneKeepsTheLast", 1, 2, 1},
                      LimitCase{"OneOverDropsTheOldest", 3, 4, 3},
                      LimitCase{"ManyOverDropTheOldest", 3, 11, 3},
                      LimitCase{"UnderTheLimitKeepsAll", 5, 4, 4},
                      LimitCase{"DefaultKeepsAThousand", std::nullopt, 1001, 1000}),
    [](const auto& info) { return info.param.name; });

// The history against two plain stacks of whole states, over a long seeded mix of frame
// changes, opens, undos and redos at a small limit, so that the oldest steps keep going.
TEST(History, AgreesWithTwoStacksOverAMixOfSteps) {
    constexpr std::size_t kLimit = 5;
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> pick(0, 9);

    History history(kLimit);
    // Each entry is a full state, so the stacks need no knowledge of how a step stores its part of
    // it.
    std::vector<State> undoStack, redoStack;
    State state{randomCursor(0, 2), {"start", false}};
    for (int step = 0; step < 5000; ++step) {
        ASSERT_EQ(history.canUndo(), !undoStack.empty()) << "step " << step;
        ASSERT_EQ(history.canRedo(), !redoStack.empty()) << "step " << step;
        const int action = pick(rng);
        // Of the ten values, 0 to 3 change a frame, 4 replaces everything, 5 to 7 undo and 8 and 9
        // redo. Changes are frequent enough to pass the limit of 5 again and again.
        if (action < 5) {
            undoStack.push_back(state);
            // Drops the oldest state as the history should. Only this push needs the check: an
            // undo or redo moves an entry between the stacks, so together they never hold more
            // than the limit.
            if (undoStack.size() > kLimit) undoStack.erase(undoStack.begin());
            redoStack.clear();
            if (action < 4) {
                const std::size_t frame =
                    static_cast<std::size_t>(pick(rng)) % state.cursor.frameCount();
                // Only ten drawings are in use, so a frame may receive the one it already has.
                // That still counts as a step on both sides.
                changeFrame(history, state, frame, randomDrawing(static_cast<unsigned>(pick(rng))));
            } else {
                // A fresh file every time, long paths now and then, and 1 to 3 frames.
                std::string path = std::to_string(step) + (step % 3 ? "" : std::string(40, '/'));
                replaceAll(history, state, randomCursor(static_cast<unsigned>(step), 1 + step % 3),
                           {path, step % 2 == 0});
            }
            continue;
        }
        const bool undo = action < 8;
        std::vector<State>& from = undo ? undoStack : redoStack;
        std::vector<State>& to = undo ? redoStack : undoStack;
        const State before = state;
        const bool did = undo ? history.undo(state.cursor, state.file).has_value()
                              : history.redo(state.cursor, state.file).has_value();
        // An undo or redo with nothing to take must report so and leave the state alone.
        if (from.empty()) {
            ASSERT_FALSE(did) << "step " << step;
            ASSERT_TRUE(same(state, before)) << "step " << step;
            continue;
        }
        ASSERT_TRUE(did) << "step " << step;
        ASSERT_TRUE(same(state, from.back())) << "step " << step;
        from.pop_back();
        to.push_back(before);
    }
}

struct SizeCase {
    const char* name;
    std::size_t frames;
    // Chooses which helper fills the history, and so which form of step is measured.
    bool opens;  // whole-cursor steps with a file, instead of changes of one frame
};
void PrintTo(const SizeCase& t, std::ostream* os) { *os << t.name; }

class StepSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(StepSizes, AreAtMostOneKibibyte) {
    const SizeCase& t = GetParam();
    History history;
    State state{randomCursor(1, t.frames), {}};
    // The history keeps 1000 steps by default, so none of these is dropped before the total is
    // read.
    for (int i = 0; i < 1000; ++i) {
        if (t.opens)
            replaceAll(history, state, Cursor(randomDrawing(static_cast<unsigned>(i))),
                       {"/home/someone/cursors/drawing-" + std::to_string(i) + ".cur", true});
        else
            changeFrame(history, state, static_cast<std::size_t>(i) % t.frames,
                        randomDrawing(static_cast<unsigned>(i)));
    }
    // An average: the total covers the history itself as well as its steps. The row with 64 frames
    // would fail if a change of one frame stored the whole cursor.
    EXPECT_LE(history.bytes() / 1000, 1024u) << history.bytes() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Table, StepSizes,
                         ::testing::Values(SizeCase{"StillCursorChanges", 1, false},
                                           SizeCase{"OneFrameOfSixtyFour", 64, false},
                                           SizeCase{"OpensWithTheirFiles", 1, true}),
                         [](const auto& info) { return info.param.name; });

// A step holds the file it replaced, not the new one. After the first call the long path is only
// in the state, and it takes the second call to bring it into the history.
TEST(History, BytesCountTheFilesAndClearGivesThemBack) {
    const std::size_t empty = History().bytes();
    History history;
    State state{Cursor(), {}};
    replaceAll(history, state, Cursor(), {std::string(10000, 'x'), false});
    replaceAll(history, state, Cursor(), {"b", false});  // the long path is in this step now
    EXPECT_GE(history.bytes(), empty + 10000);

    history.clear();
    // Clearing must give back the memory as well as forget the steps, so the count equals that of
    // a history never used.
    EXPECT_EQ(history.bytes(), empty);
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.undo(state.cursor, state.file));
}

}  // namespace
}  // namespace curedit
