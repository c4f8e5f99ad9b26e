#pragma once

#include <filesystem>
#include <string_view>

#include "core/status.h"
#include "core/text.h"
#include "exchange/desktop.h"

// A cursor theme made the desktop's, and taken back: what «Применить» and «Вернуть прежний»
// do, and `curedit set apply NAME` and `curedit set apply --undo`. No Qt.
namespace curedit {

// Where the settings' values from before the first apply are remembered:
// stateHome/curedit/desktop-cursor-theme.
std::filesystem::path desktopThemeMemory(const DesktopPlaces& places);

// Makes name the cursor theme of every desktop found in places (exchange/desktop.h), all or
// nothing: a theme not installed in a folder of places.cursorFolders, a setting that cannot be
// read, or a remembered state that is damaged is refused before anything changes; a setting
// that cannot be written puts back every one written before it. Each setting's value from
// before is remembered first; one already remembered from an apply before, whose setting
// still holds that apply's theme, keeps the value it had before that, so that undo goes back
// to the user's own. On success the sentence says the theme and every setting changed.
Result<Text> applyDesktopCursorTheme(
    std::string_view name, const DesktopPlaces& places = DesktopPlaces::fromEnvironment());

// Puts every remembered setting of a desktop found in places back as it was, exactly, all or
// nothing, and forgets them; a setting whose desktop is no longer found is left. Refused, with
// nothing changed, when nothing is remembered or the memory is damaged. On success the
// sentence says every setting put back.
Result<Text> undoDesktopCursorTheme(const DesktopPlaces& places = DesktopPlaces::fromEnvironment());

// Whether an apply is remembered for undo to take back: «Вернуть прежний» can be offered.
bool desktopCursorThemeRemembered(const DesktopPlaces& places = DesktopPlaces::fromEnvironment());

}  // namespace curedit
