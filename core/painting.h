#pragma once

#include <string>

#include "editorstate.h"

namespace curedit {

// Pointer events of the main window, in window client pixels (the canvas's cell (1, 1)
// starts at (10, 10)). Every button paints, so the button state is not taken.
// Nothing is drawn here: the change shows at the next frame.

// Starts painting when (x, y) lies in the painting area and paints the cell under it.
void press(EditorState& state, double x, double y);

// Records the position (clamped to the canvas while painting), updates the readout and
// paints the cell under it while painting. Returns the readout text ("column:row").
std::string move(EditorState& state, double x, double y);

// Ends painting. Paints nothing.
void release(EditorState& state);

// Paints the cell under (mx, my) with the current tool, or moves the hotspot there,
// if painting is under way. A cell outside the grids is left alone, and the hotspot
// stays within 0..31.
void pnt(EditorState& state);

// The readout text for rdcol and rdrow, e.g. "5:12".
std::string readout(const EditorState& state);

}  // namespace curedit
