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

::testing::AssertionResult isEntry(const std::optional<HistoryEntry>& got, const Document& document,
                                   const std::string& label) {
    if (!got) return ::testing::AssertionFailure() << "nothing came back";
    if (got->label != label)
        return ::testing::AssertionFailure()
               << "label \"" << got->label << "\", want \"" << label << "\"";
    if (got->document != document) return ::testing::AssertionFailure() << "another drawing";
    return ::testing::AssertionSuccess();
}

TEST(History, EmptyGivesNothingBack) {
    History history;
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.undo(randomDrawing(1), "now"));
    EXPECT_FALSE(history.redo(randomDrawing(1), "now"));
    // Neither call kept the drawing it was given.
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
}

TEST(History, UndoAndRedoWalkThroughTheStatesWithTheirLabels) {
    const Document first = randomDrawing(1), second = randomDrawing(2), third = randomDrawing(3);
    History history;
    history.record(first, "/tmp/first.cur");
    history.record(second, "");
    // third is on the canvas now, its name a long path that cannot live inside the string.
    const std::string thirdLabel(300, 'x');

    EXPECT_TRUE(isEntry(history.undo(third, thirdLabel), second, ""));
    EXPECT_TRUE(isEntry(history.undo(second, ""), first, "/tmp/first.cur"));
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.undo(first, "/tmp/first.cur"));

    EXPECT_TRUE(isEntry(history.redo(first, "/tmp/first.cur"), second, ""));
    EXPECT_TRUE(isEntry(history.redo(second, ""), third, thirdLabel));
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.redo(third, thirdLabel));
    EXPECT_TRUE(isEntry(history.undo(third, thirdLabel), second, ""));
}

TEST(History, ARecordAfterUndoClearsWhatCouldBeRedone) {
    const Document first = randomDrawing(1), second = randomDrawing(2), third = randomDrawing(3);
    History history;
    history.record(first, "first");
    ASSERT_TRUE(history.undo(second, "second"));
    ASSERT_TRUE(history.canRedo());

    history.record(first, "first again");  // replaced by third
    EXPECT_FALSE(history.canRedo());
    EXPECT_FALSE(history.redo(third, "third"));
    EXPECT_TRUE(isEntry(history.undo(third, "third"), first, "first again"));
    EXPECT_FALSE(history.canUndo());
}

TEST(History, EqualRecordsAreEachAStep) {
    const Document same = randomDrawing(1);
    History history;
    history.record(same, "a");
    history.record(same, "a");
    EXPECT_TRUE(isEntry(history.undo(randomDrawing(2)), same, "a"));
    EXPECT_TRUE(isEntry(history.undo(same, "a"), same, "a"));
}

struct LimitCase {
    const char* name;
    std::optional<std::size_t> limit;  // nullopt: the default
    int records;
    int undoSteps;  // how many of the newest records come back
};
void PrintTo(const LimitCase& t, std::ostream* os) { *os << t.name; }

class Limits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(Limits, KeepTheNewestSteps) {
    const LimitCase& t = GetParam();
    History history = t.limit ? History(*t.limit) : History();
    for (int i = 0; i < t.records; ++i) history.record(randomDrawing(i), std::to_string(i));

    Document current = randomDrawing(t.records);
    for (int i = t.records - 1; i >= t.records - t.undoSteps; --i) {
        const std::optional<HistoryEntry> back = history.undo(current);
        ASSERT_TRUE(isEntry(back, randomDrawing(i), std::to_string(i))) << "record " << i;
        current = back->document;
    }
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

// The history against two plain stacks that do the same the obvious way, over a long seeded
// mix of records, undos and redos at a small limit, so that the oldest steps keep going.
TEST(History, AgreesWithTwoStacksOverAMixOfSteps) {
    constexpr std::size_t kLimit = 5;
    std::vector<Document> drawings;
    for (unsigned seed = 0; seed < 4; ++seed) drawings.push_back(randomDrawing(seed));
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> pick(0, 3);

    History history(kLimit);
    std::vector<HistoryEntry> undoStack, redoStack;
    HistoryEntry current{drawings[0], "start"};
    for (int step = 0; step < 5000; ++step) {
        ASSERT_EQ(history.canUndo(), !undoStack.empty()) << "step " << step;
        ASSERT_EQ(history.canRedo(), !redoStack.empty()) << "step " << step;
        const int action = pick(rng);
        if (action < 2) {
            // A change: a fresh label every time, long ones now and then.
            std::string label = std::to_string(step) + (step % 3 ? "" : std::string(40, '/'));
            history.record(current.document, current.label);
            undoStack.push_back(current);
            if (undoStack.size() > kLimit) undoStack.erase(undoStack.begin());
            redoStack.clear();
            current = {drawings[pick(rng)], label};
            continue;
        }
        std::vector<HistoryEntry>& from = action == 2 ? undoStack : redoStack;
        std::vector<HistoryEntry>& to = action == 2 ? redoStack : undoStack;
        const std::optional<HistoryEntry> got = action == 2
                                                    ? history.undo(current.document, current.label)
                                                    : history.redo(current.document, current.label);
        if (from.empty()) {
            ASSERT_FALSE(got) << "step " << step;
            continue;
        }
        ASSERT_TRUE(isEntry(got, from.back().document, from.back().label)) << "step " << step;
        to.push_back(current);
        current = from.back();
        from.pop_back();
    }
}

TEST(History, AStepTakesAtMostOneKibibyte) {
    History history;
    for (int i = 0; i < 1000; ++i)
        history.record(randomDrawing(i),
                       "/home/someone/cursors/drawing-" + std::to_string(i) + ".cur");
    EXPECT_LE(history.bytes() / 1000, 1024u) << history.bytes() << " bytes";
}

TEST(History, BytesCountTheLabelsAndClearGivesThemBack) {
    const std::size_t empty = History().bytes();
    History history;
    history.record(randomDrawing(1), std::string(10000, 'x'));
    EXPECT_GE(history.bytes(), empty + 10000);

    history.clear();
    EXPECT_EQ(history.bytes(), empty);
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.undo(randomDrawing(2)));
}

}  // namespace
}  // namespace curedit
