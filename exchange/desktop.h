#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/status.h"
#include "core/text.h"

// The user's cursor theme as each desktop keeps it: found, read, and written back exactly.
// GNOME, Budgie, Cinnamon and MATE through gsettings, KDE Plasma through
// plasma-apply-cursortheme or kcminputrc, Xfce through xfconf-query, and every X11 session
// through ~/.icons/default/index.theme and the Xcursor.theme resource. The programs run
// through exchange/process.h, the files go through cursorfile/files.h. No Qt.
namespace curedit {

// Where this user's desktop keeps its things; fromEnvironment() as the environment says,
// tests give their own.
struct DesktopPlaces {
    std::filesystem::path home;        // empty when no home is known
    std::filesystem::path configHome;  // XDG_CONFIG_HOME, else HOME/.config
    std::filesystem::path stateHome;   // XDG_STATE_HOME, else HOME/.local/state
    // Where cursor themes are looked for: cursorThemeFolders of XCURSOR_PATH.
    std::vector<std::filesystem::path> cursorFolders;
    std::string programPath;  // where the desktops' programs are looked for, as PATH
    std::string display;      // DISPLAY: the X session, empty when there is none

    static DesktopPlaces fromEnvironment();
};

// The folders of xcursorPath (separated by ':', "~/" standing for home) as libXcursor reads
// them, or its own list when xcursorPath is empty; folders that are not absolute are left out.
std::vector<std::filesystem::path> cursorThemeFolders(std::string_view xcursorPath,
                                                      const std::filesystem::path& home);

// Why name cannot become the desktop's cursor theme, else empty: it is no plain folder name,
// or no folder of places.cursorFolders holds NAME/cursors/.
Text cursorThemeProblem(std::string_view name, const DesktopPlaces& places);

// A setting as it stands.
struct SettingValue {
    bool set = false;    // false: nothing is set there, the desktop's default holds
    std::string stored;  // what the setting holds, in its own form: written back as it is
    std::string theme;   // the theme that names, empty when none

    bool operator==(const SettingValue&) const = default;
};

// One place where a desktop keeps the user's cursor theme.
class CursorSetting {
  public:
    virtual ~CursorSetting() = default;
    // Names the setting in what is remembered of it: the same setting, the same id.
    virtual std::string id() const = 0;
    // The desktop and the setting, for the user, e.g. "Xfce (xsettings /Gtk/CursorThemeName)".
    virtual std::string place() const = 0;
    // What it holds now; a failure names the setting and why it cannot be read, or written.
    virtual Result<SettingValue> read() const = 0;
    // The value that makes theme the cursor theme, given what the setting holds now.
    virtual SettingValue valueFor(const std::string& theme, const SettingValue& now) const = 0;
    // Makes the setting hold value, and checks that it took it: read() gives value's theme
    // afterwards, and nothing set when value is unset. A failure names the setting and why.
    Status write(const SettingValue& value) const;

  protected:
    // The writing of write, without the check.
    virtual Status store(const SettingValue& value) const = 0;
};

// The settings of the desktops found in places, each once, in a fixed order: a gsettings key
// whose schema is installed, KDE Plasma when plasma-apply-cursortheme is there or kcminputrc
// is, Xfce when xfconf-query is there, the Xcursor.theme resource when there is a display and
// xrdb, and ~/.icons/default/index.theme whenever the home is known.
std::vector<std::unique_ptr<CursorSetting>> findCursorSettings(const DesktopPlaces& places);

}  // namespace curedit
