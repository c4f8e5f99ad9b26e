#include "core/tools.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace curedit {
namespace {

// Rows are found by their enumerator and listed in the palette's order; a row out of place
// would show one tool's caption over another's picture.
TEST(Tools, RowsFollowTheEnumeratorsAndEachIsFoundByItsOwn) {
    for (std::size_t i = 0; i < kTools.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(kTools[i].tool), i);
        EXPECT_EQ(toolInfo(kTools[i].tool), &kTools[i]);
    }
    EXPECT_EQ(toolInfo(static_cast<Tool>(kTools.size())), nullptr);
    EXPECT_EQ(toolInfo(static_cast<Tool>(255)), nullptr);
}

TEST(Tools, EveryCellKindHasExactlyOneToolAndOnlyTheHotspotToolPaintsNoKind) {
    for (const CellKindInfo& kind : kCellKinds) {
        int painters = 0;
        for (const ToolInfo& tool : kTools) painters += tool.kind == kind.kind;
        EXPECT_EQ(painters, 1) << static_cast<int>(kind.kind);
    }
    for (const ToolInfo& tool : kTools)
        EXPECT_EQ(tool.kind.has_value(), tool.tool != Tool::Hotspot) << tool.caption;
}

TEST(Tools, KeysAndCaptionsAreUniqueAndTooltipsNameTheKey) {
    std::set<std::string> keys, captions;
    for (const ToolInfo& tool : kTools) {
        EXPECT_TRUE(keys.insert(tool.key).second) << tool.key;
        EXPECT_TRUE(captions.insert(tool.caption).second) << tool.caption;
        EXPECT_FALSE(std::string(tool.key).empty());
        // The tooltip tells the key that picks the tool, so it must be that key.
        EXPECT_NE(std::string(tool.tooltip).find(std::string("(клавиша ") + tool.key + ")"),
                  std::string::npos)
            << tool.tooltip;
    }
}

TEST(DrawingTools, RowsFollowTheEnumeratorsWithUniqueKeysCaptionsAndNames) {
    std::set<std::string> keys, captions, names;
    for (const ToolInfo& tool : kTools) keys.insert(tool.key);
    for (std::size_t i = 0; i < kDrawingTools.size(); ++i) {
        const DrawingToolInfo& tool = kDrawingTools[i];
        EXPECT_EQ(static_cast<std::size_t>(tool.tool), i);
        EXPECT_EQ(drawingToolInfo(tool.tool), &tool);
        // A key of the palette's and of a drawing tool's at once would pick only one.
        EXPECT_TRUE(keys.insert(tool.key).second) << tool.key;
        EXPECT_TRUE(captions.insert(tool.caption).second) << tool.caption;
        EXPECT_TRUE(names.insert(tool.objectName).second) << tool.objectName;
        EXPECT_NE(std::string(tool.tooltip).find(std::string("(клавиша ") + tool.key + ")"),
                  std::string::npos)
            << tool.tooltip;
    }
    EXPECT_EQ(drawingToolInfo(static_cast<DrawingTool>(kDrawingTools.size())), nullptr);
}

TEST(DrawingTools, EachShapeHasOneTool) {
    for (Shape shape : {Shape::Line, Shape::Rectangle, Shape::FilledRectangle, Shape::Ellipse,
                        Shape::FilledEllipse}) {
        int tools = 0;
        for (const DrawingToolInfo& tool : kDrawingTools) tools += tool.shape == shape;
        EXPECT_EQ(tools, 1) << static_cast<int>(shape);
    }
}

}  // namespace
}  // namespace curedit
