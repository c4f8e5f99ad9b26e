/*
 * Looks for the places where desktops keep a cursor theme and turns each one it finds into a
 * CursorSetting object. Control runs from findCursorSettings to read(), then valueFor(), then
 * write(), which calls the class's own store() and reads back to check. Most classes run outside
 * programs through ProgramSetting::run; KDE can also fall back to editing its file, and the
 * index.theme setting works on files alone. A SettingValue carries two spellings: stored is the
 * text the place itself uses and goes back unchanged, theme is the decoded name that gets
 * compared. Hand valueFor() a fresh read(), since the index.theme setting builds its new text from
 * the old.
 */
#include "exchange/desktop.h"

#include <cstdlib>

#include "cursorfile/files.h"
#include "exchange/process.h"
#include "exchange/theme.h"
#include "exchange/themetext.h"

namespace curedit {

namespace {

namespace fs = std::filesystem;

// libXcursor's own list on Debian 12, used when XCURSOR_PATH is not set.
constexpr std::string_view kXcursorDefaultPath = "~/.icons:/usr/share/icons:/usr/share/pixmaps";

// An unset variable and an empty one both come out as "", so callers cannot tell them apart. The
// null test is needed because a std::string must not be built from a null pointer.
std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// An XDG folder variable when it holds an absolute path, else home/fallback.
fs::path xdgFolder(const char* variable, const fs::path& home, const char* fallback) {
    // A relative value is passed over as if the variable were unset. With home /home/u and
    // fallback ".config" the result is /home/u/.config; with no home it is an empty path, which
    // kdeFound and findCursorSettings test for before they build on it.
    const std::string value = environmentValue(variable);
    if (!value.empty() && value.front() == '/') return value;
    return home.empty() ? fs::path() : home / fallback;
}

// The reason is a Text of its own and becomes %2, so the cause sits inside the sentence that names
// the setting. writeFailure works the same way.
Text readFailure(const std::string& place, Text reason) {
    return Text(CUREDIT_TEXT("Desktop", "Не удалось прочитать тему курсоров %1: %2."),
                {Text::verbatim(place), std::move(reason)});
}

Text writeFailure(const std::string& place, Text reason) {
    return Text(CUREDIT_TEXT("Desktop", "Не удалось записать тему курсоров %1: %2."),
                {Text::verbatim(place), std::move(reason)});
}

// What a program printed, without the one line end it puts after a value.
std::string printedValue(std::string output) {
    // One line end goes and no more: "a\n\n" becomes "a\n". Blanks stay too, which is why this is
    // used instead of trimmed() for names that may begin or end with one.
    if (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
}

// The lines of text as they are, without their line ends.
std::vector<std::string> linesOf(std::string_view text) {
    // "a\nb" and "a\nb\n" both give {a, b}, while "a\n\n" gives {a, ""}. A '\r' before the line
    // end stays part of the line.
    std::vector<std::string> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // Without a further '\n', end is npos and substr takes all that is left; the break below
        // must then come before remove_prefix, where npos + 1 would wrap to 0 and the loop would
        // not end.
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Puts a line end after the last line as well, so text that went through linesOf without a final
// one gains it. No lines give empty text.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// text with each backslash escape read: one of the letters of from stands for the character
// of to at its place, any other character for itself.
std::string withoutEscapes(std::string_view text, std::string_view from, std::string_view to) {
    // from and to must be equally long, because a position found in the first indexes the second.
    // Reading goes left to right and takes the character after a backslash with it: two
    // backslashes and an n give one backslash and an n, not a line end.
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash that is the very last character has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            value += text[i];
            continue;
        }
        const char c = text[++i];
        const auto letter = from.find(c);
        value += letter == std::string_view::npos ? c : to[letter];
    }
    return value;
}

// A setting changed through a program: the program is looked up once, when found.
class ProgramSetting : public CursorSetting {
  protected:
    // Runs the program; its output, or the reason it failed.
    Result<std::string> run(const std::vector<std::string>& arguments,
                            const ProgramLimits& limits = {}) const {
        // The arguments must begin with the program, whose bare file name is used in the failure
        // text. The limits go to both calls, so the failure is worded from the ones that applied
        // to this run.
        const ProgramRun outcome = runProgram(arguments, limits);
        if (!outcome.succeeded())
            return Result<std::string>::failure(
                outcome.failure(fs::path(arguments.front()).filename().string(), limits));
        return outcome.output;
    }
    Result<SettingValue> readFailed(const Text& reason) const {
        return Result<SettingValue>::failure(readFailure(place(), reason));
    }
    Status writeFailed(const Text& reason) const {
        return Status::failure(writeFailure(place(), reason));
    }
};

// ---- gsettings ----------------------------------------------------------------------------

// The string a GVariant text holds ('…' or "…", as gsettings prints one), its escapes read.
std::string fromGvariantString(std::string_view text) {
    // Text without a matching pair of quotes comes back trimmed but otherwise as it is. The length
    // test keeps a lone quote from counting as both the opening and the closing one. For example,
    // 'Adwaita' in quotes gives Adwaita, and "it's" in double quotes gives it's.
    text = trimmed(text);
    if (text.size() < 2 || (text.front() != '\'' && text.front() != '"') ||
        text.back() != text.front())
        return std::string(text);
    return withoutEscapes(text.substr(1, text.size() - 2), "ntr", "\n\t\r");
}

// theme as a GVariant string, as gsettings set takes it.
std::string toGvariantString(std::string_view theme) {
    // Single quotes are used whatever the name holds, so it's becomes 'it\'s'. gsettings may print
    // the same string in another form, such as "it's"; that does no harm because write() compares
    // decoded themes, not stored texts.
    std::string text = "'";
    for (const char c : theme) {
        if (c == '\'' || c == '\\') text += '\\';
        text += c;
    }
    return text + "'";
}

// schema and key go to gsettings as separate arguments and also make up id(), so changing either
// gives the setting another id. desktops is shown through place().
struct GsettingsKey {
    const char* desktops;
    const char* schema;
    const char* key;
};

// Budgie keeps its cursor theme in GNOME's key.
constexpr GsettingsKey kGsettingsKeys[] = {
    {"GNOME, Budgie", "org.gnome.desktop.interface", "cursor-theme"},
    {"Cinnamon", "org.cinnamon.desktop.interface", "cursor-theme"},
    {"MATE", "org.mate.peripherals-mouse", "cursor-theme"},
};

// A key locked against changes still becomes a setting. Its read() then fails with the lock as the
// reason, so the user is told about it instead of the desktop missing from the list.
class GsettingsSetting final : public ProgramSetting {
  public:
    GsettingsSetting(fs::path program, const GsettingsKey& key, bool writable)
        : program_(std::move(program)), key_(key), writable_(writable) {}
    std::string id() const override {
        return std::string("gsettings ") + key_.schema + " " + key_.key;
    }
    std::string place() const override {
        return std::string(key_.desktops) + " (" + key_.schema + " " + key_.key + ")";
    }
    Result<SettingValue> read() const override {
        if (!writable_)
            return readFailed(Text(CUREDIT_TEXT("Desktop", "ключ закрыт для изменений")));
        auto now = run({program_, "get", key_.schema, key_.key});
        if (!now) return readFailed(now.text());
        // The memory backend holds nothing of the user's: it gives the default.
        ProgramLimits defaults;
        defaults.environment = {"GSETTINGS_BACKEND=memory"};
        auto fallback = run({program_, "get", key_.schema, key_.key}, defaults);
        if (!fallback) return readFailed(fallback.text());
        // For a key at its default, set is false but stored and theme still hold the value in
        // force. If both runs print 'Adwaita', the result is {false, 'Adwaita' in quotes,
        // Adwaita}. Both sides are trimmed because the printed line end is no part of the value.
        const std::string stored(trimmed(now.value()));
        // A value the same as the default is taken as none set: reset keeps it the same,
        // and keeps following the default.
        return SettingValue{stored != trimmed(fallback.value()), stored,
                            fromGvariantString(stored)};
    }
    SettingValue valueFor(const std::string& theme, const SettingValue&) const override {
        return {true, toGvariantString(theme), theme};
    }

  protected:
    // value.stored is already a quoted GVariant, either from valueFor() or as read() got it, so it
    // is passed on without quoting it again. An unset value becomes a reset, which takes the
    // user's value away instead of writing the default over it.
    Status store(const SettingValue& value) const override {
        const auto done = value.set ? run({program_, "set", key_.schema, key_.key, value.stored})
                                    : run({program_, "reset", key_.schema, key_.key});
        return done ? Status::success() : writeFailed(done.text());
    }

  private:
    std::string program_;
    GsettingsKey key_;
    bool writable_;
};

void findGsettings(const DesktopPlaces& places,
                   std::vector<std::unique_ptr<CursorSetting>>& found) {
    const fs::path program = findProgram("gsettings", places.programPath);
    if (program.empty()) return;
    // Keys are tried whichever desktop is running, so one machine can yield several of these
    // settings. They share the one program path looked up above.
    for (const GsettingsKey& key : kGsettingsKeys) {
        // Fails when the schema is not installed; says false when the key is locked.
        const ProgramRun writable = runProgram({program, "writable", key.schema, key.key});
        if (!writable.succeeded()) continue;
        found.push_back(
            std::make_unique<GsettingsSetting>(program, key, trimmed(writable.output) == "true"));
    }
}

// ---- KDE Plasma ---------------------------------------------------------------------------

constexpr std::string_view kKdeGroup = "Mouse";
// Must name the same group as kKdeGroup: that one goes to KDE's tools, this one is matched against
// lines of the file. If they differed, the two routes would work on different settings.
constexpr std::string_view kKdeGroupLine = "[Mouse]";
constexpr std::string_view kKdeKey = "cursorTheme";
// What kreadconfig is told to print for a key that is not there: no theme is called that.
constexpr std::string_view kKdeNothing = "\x1f";

// A value of a KDE configuration file as it is written there, and back.
std::string fromKconfigValue(std::string_view text) {
    // The two lists pair up by position: \s is a blank, \t a tab, \n a line end and \r a carriage
    // return. A doubled backslash gives one.
    return withoutEscapes(text, "stnr", " \t\n\r");
}

// Used when the file is edited directly; KDE's tools are handed the plain name. " My Theme"
// becomes "\sMy Theme": the blank in the middle stays, because trimming touches the ends alone.
std::string toKconfigValue(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\')
            text += "\\\\";
        else if (c == '\n')
            text += "\\n";
        else if (c == '\t')
            text += "\\t";
        else if (c == '\r')
            text += "\\r";
        else if (c == ' ' && (i == 0 || i + 1 == value.size()))
            text += "\\s";  // a blank at either end would be trimmed away
        else
            text += c;
    }
    return text;
}

// Where the key's line is in the lines of a KDE configuration file, and where its group is.
struct KconfigSpot {
    std::ptrdiff_t group = -1;  // the line of [Mouse], -1 when none
    std::ptrdiff_t key = -1;    // the line of cursorTheme= in that group, -1 when none
};

// "cursorTheme = X" gives "cursorTheme", and "#cursorTheme=X" keeps its "#" and so matches no key
// looked for here. A line without '=' gives an empty key. The result is a view into line, which
// must outlive it.
std::string_view kconfigKeyOf(std::string_view line) {
    const auto equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view() : trimmed(line.substr(0, equals));
}

// group stays at the first [Mouse] header, while key moves on to the last matching line, so of
// repeated keys the last one counts. When key is found, group is set too and lies before it.
KconfigSpot findKconfigKey(const std::vector<std::string>& lines) {
    KconfigSpot spot;
    bool inGroup = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = trimmed(lines[i]);
        if (!line.empty() && line.front() == '[') {
            // The whole header must match, so a subgroup such as [Mouse][Other] ends the group
            // instead of continuing it.
            inGroup = line == kKdeGroupLine;
            if (inGroup && spot.group < 0) spot.group = static_cast<std::ptrdiff_t>(i);
        } else if (inGroup && kconfigKeyOf(line) == kKdeKey) {
            spot.key = static_cast<std::ptrdiff_t>(i);
        }
    }
    return spot;
}

// Takes away the group whose header is at line group when nothing but blank lines are left in
// it, with the blank line before it at the end of the file: as it was before a key was added.
void eraseIfEmpty(std::vector<std::string>& lines, std::size_t group) {
    // With {"[A]", "x=1", "", "[Mouse]"} and group 3, end reaches 4, the blank line moves group to
    // 2, and {"[A]", "x=1"} is left. If another group follows, the blank line before the header
    // stays to part the neighbours. A comment line counts as content and keeps the group.
    std::size_t end = group + 1;
    for (; end < lines.size(); ++end) {
        const std::string_view line = trimmed(lines[end]);
        if (!line.empty() && line.front() == '[') break;
        if (!line.empty()) return;
    }
    if (end == lines.size() && group > 0 && trimmed(lines[group - 1]).empty()) --group;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(group),
                lines.begin() + static_cast<std::ptrdiff_t>(end));
}

// Has three routes to one key: Plasma's apply tool, the kreadconfig and kwriteconfig pair, and
// kcminputrc itself. stored is the plain name on all of them, so a value read by one route can be
// written by another.
class KdeSetting final : public ProgramSetting {
  public:
    KdeSetting(const DesktopPlaces& places) : file_(places.configHome / "kcminputrc") {
        apply_ = findProgram("plasma-apply-cursortheme", places.programPath);
        // Generation 6 is tried before 5, and a pair is taken whole or not at all: kreadconfig6
        // without kwriteconfig6 is passed over. reader_ and writer_ are thus both filled or both
        // empty.
        for (const char* generation : {"6", "5"}) {
            fs::path reader =
                findProgram(std::string("kreadconfig") + generation, places.programPath);
            fs::path writer =
                findProgram(std::string("kwriteconfig") + generation, places.programPath);
            if (reader.empty() || writer.empty()) continue;
            reader_ = std::move(reader);
            writer_ = std::move(writer);
            break;
        }
    }
    std::string id() const override { return "kde kcminputrc"; }
    std::string place() const override { return "KDE Plasma (" + file_.string() + " cursorTheme)"; }
    Result<SettingValue> read() const override {
        // The --default marker tells a key that is not there from one that is there but empty. The
        // first gives an unset value, the second a set value with an empty name.
        if (!reader_.empty()) {
            auto printed =
                run({reader_, "--file", file_, "--group", std::string(kKdeGroup), "--key",
                     std::string(kKdeKey), "--default", std::string(kKdeNothing)});
            if (!printed) return readFailed(printed.text());
            const std::string value = printedValue(std::move(printed.value()));
            if (value == kKdeNothing) return SettingValue{};
            return SettingValue{true, value, value};
        }
        auto lines = fileLines();
        if (!lines) return Result<SettingValue>::failure(lines.text());
        const KconfigSpot spot = findKconfigKey(lines.value());
        if (spot.key < 0) return SettingValue{};
        // The '=' is sure to be found, since findKconfigKey matches no line without one. The value
        // is unescaped here and storeInFile escapes it again, which keeps stored in the same plain
        // form as the tool route above.
        const std::string_view line = lines.value()[static_cast<std::size_t>(spot.key)];
        const std::string value = fromKconfigValue(trimmed(line.substr(line.find('=') + 1)));
        return SettingValue{true, value, value};
    }
    SettingValue valueFor(const std::string& theme, const SettingValue&) const override {
        return {true, theme, theme};
    }

  protected:
    // The routes are tried in order: the apply tool when there is a theme to set, then
    // kwriteconfig, then the file. Unsetting skips the first, so it works through --delete or by
    // taking the line out.
    Status store(const SettingValue& value) const override {
        // Plasma's own tool also tells the running session; it has no way to unset.
        if (value.set && !apply_.empty()) return ran(run({apply_, value.stored}));
        if (!writer_.empty()) {
            std::vector<std::string> arguments = {writer_,
                                                  "--file",
                                                  file_,
                                                  "--group",
                                                  std::string(kKdeGroup),
                                                  "--key",
                                                  std::string(kKdeKey)};
            if (value.set) {
                // After "--" a value that starts with "-" is not read as an option.
                arguments.insert(arguments.end(), {"--", value.stored});
            } else {
                arguments.push_back("--delete");
            }
            return ran(run(arguments));
        }
        return storeInFile(value);
    }

  private:
    Status ran(const Result<std::string>& outcome) const {
        return outcome ? Status::success() : writeFailed(outcome.text());
    }

    // The lines of kcminputrc; none when it is not there.
    Result<std::vector<std::string>> fileLines() const {
        // A file that is not there reads as no lines instead of a failure. read() then reports an
        // unset value, and storeInFile can create the file.
        if (entryKind(file_, Links::Follow) == EntryKind::Missing)
            return std::vector<std::string>();
        auto bytes = readFileBytes(file_, 1024 * 1024, Links::Follow);
        if (!bytes) return Result<std::vector<std::string>>::failure(bytes.text());
        return linesOf(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    }

    // Without KDE's own tools: the one line of the key changed, everything else as it was.
    Status storeInFile(const SettingValue& value) const {
        // Reads the file anew, so the change is made to its content at the time of writing.
        // Setting Breeze on {"[A]", "x=1"} appends "", "[Mouse]" and "cursorTheme=Breeze";
        // unsetting it afterwards takes all three lines away again.
        auto read = fileLines();
        if (!read) return Status::failure(read.text());
        std::vector<std::string>& lines = read.value();
        const KconfigSpot spot = findKconfigKey(lines);
        const std::string line = std::string(kKdeKey) + "=" + toKconfigValue(value.stored);
        if (!value.set) {
            // Nothing to take away, so the file is neither rewritten nor created.
            if (spot.key < 0) return Status::success();
            // The key's line comes after its header, so erasing it leaves spot.group pointing at
            // the header for eraseIfEmpty.
            lines.erase(lines.begin() + spot.key);
            eraseIfEmpty(lines, static_cast<std::size_t>(spot.group));
        } else if (spot.key >= 0) {
            lines[static_cast<std::size_t>(spot.key)] = line;
        } else if (spot.group >= 0) {
            // Goes right under the header, because a line added at the end of the file could fall
            // into a later group.
            lines.insert(lines.begin() + spot.group + 1, line);
        } else {
            if (!lines.empty() && !trimmed(lines.back()).empty()) lines.emplace_back();
            lines.emplace_back(kKdeGroupLine);
            lines.push_back(line);
        }
        fs::path failed;
        // The configuration folder may not exist yet on the first write, so it is made before the
        // file.
        if (const FileError error = makeFolders(file_.parent_path(), 0700, failed))
            return Status::failure(error.sentence(FileAction::MakeFolder, failed.string()));
        return writeFileAtomically(file_, joinLines(lines));
    }

    fs::path file_;
    // Each stays empty when its program was not found, which is what read() and store() test to
    // choose a route.
    std::string apply_, reader_, writer_;
};

// An existing kcminputrc is enough without any KDE program, since KdeSetting can edit the file
// itself. The folder is checked first because the file's path is built on it.
bool kdeFound(const DesktopPlaces& places) {
    if (places.configHome.empty()) return false;
    return !findProgram("plasma-apply-cursortheme", places.programPath).empty() ||
           entryKind(places.configHome / "kcminputrc", Links::Follow) != EntryKind::Missing;
}

// ---- Xfce ---------------------------------------------------------------------------------

constexpr std::string_view kXfceProperty = "/Gtk/CursorThemeName";

class XfceSetting final : public ProgramSetting {
  public:
    explicit XfceSetting(fs::path program) : program_(std::move(program)) {}
    std::string id() const override { return "xfconf xsettings " + std::string(kXfceProperty); }
    std::string place() const override {
        return "Xfce (xsettings " + std::string(kXfceProperty) + ")";
    }
    Result<SettingValue> read() const override {
        // Asking for a property that is not there is an error like any other: the list tells.
        auto listed = run({program_, "--channel", "xsettings", "--list"});
        if (!listed) return readFailed(listed.text());
        // Whole trimmed lines are compared, so a longer property that merely begins with this name
        // does not count as a match.
        bool there = false;
        for (const std::string_view line : trimmedLines(listed.value()))
            there |= line == kXfceProperty;
        if (!there) return SettingValue{};
        auto value =
            run({program_, "--channel", "xsettings", "--property", std::string(kXfceProperty)});
        if (!value) return readFailed(value.text());
        // Only the line end is taken off: blanks at either end of the name are kept, so writing
        // the value back gives the same name.
        const std::string theme = printedValue(std::move(value.value()));
        return SettingValue{true, theme, theme};
    }
    SettingValue valueFor(const std::string& theme, const SettingValue&) const override {
        return {true, theme, theme};
    }

  protected:
    Status store(const SettingValue& value) const override {
        std::vector<std::string> arguments = {program_, "--channel", "xsettings", "--property",
                                              std::string(kXfceProperty)};
        // --create with a type lets the write succeed when the property does not exist yet. The
        // name is joined to --set= in one argument, so a leading "-" cannot be read as an option.
        if (value.set)
            arguments.insert(arguments.end(),
                             {"--create", "--type", "string", "--set=" + value.stored});
        else
            arguments.push_back("--reset");
        const auto done = run(arguments);
        return done ? Status::success() : writeFailed(done.text());
    }

  private:
    std::string program_;
};

// ---- The Xcursor.theme resource -----------------------------------------------------------

constexpr std::string_view kResourcePrefix = "Xcursor.theme:";

// A resource value as xrdb prints and reads it, and back.
std::string fromResourceValue(std::string_view text) { return withoutEscapes(text, "n", "\n"); }

// Blanks after the first character need no escape, because reading skips just those between the
// colon and the value. " a" is written as a backslash, a blank and an a, and fromResourceValue
// turns the escaped blank back into a blank.
std::string toResourceValue(std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\')
            text += "\\\\";
        else if (c == '\n')
            text += "\\n";
        else if (i == 0 && (c == ' ' || c == '\t'))
            text += std::string("\\") + c;  // else taken as the blank after the colon
        else
            text += c;
    }
    return text;
}

// Each xrdb run is given display_, so the object stays with the session it was made for even if
// DISPLAY changes later. scratch_ is the folder for the short-lived file that load() hands to
// xrdb.
class ResourceSetting final : public ProgramSetting {
  public:
    ResourceSetting(fs::path program, std::string display, fs::path scratch)
        : program_(std::move(program)),
          display_(std::move(display)),
          scratch_(std::move(scratch)) {}
    // The resources are the X session's: another session has its own.
    std::string id() const override { return "xresource " + display_; }
    std::string place() const override { return "X11 (Xcursor.theme, DISPLAY=" + display_ + ")"; }
    Result<SettingValue> read() const override {
        auto all = resources();
        if (!all) return readFailed(all.text());
        for (const std::string& line : all.value()) {
            // The prefix includes the colon, so a resource whose name merely begins with
            // Xcursor.theme is passed over. The first match decides.
            if (!line.starts_with(kResourcePrefix)) continue;
            // Skips the blanks xrdb prints after the colon. If nothing else follows, start is npos
            // and the result is set with an empty value, which differs from having no such
            // resource.
            const auto start = line.find_first_not_of(" \t", kResourcePrefix.size());
            const std::string stored = start == std::string::npos ? "" : line.substr(start);
            return SettingValue{true, stored, fromResourceValue(stored)};
        }
        return SettingValue{};
    }
    SettingValue valueFor(const std::string& theme, const SettingValue&) const override {
        return {true, toResourceValue(theme), theme};
    }

  protected:
    Status store(const SettingValue& value) const override {
        // -merge replaces this one resource and leaves the others. value.stored is already
        // escaped, so it is put in as it is.
        if (value.set)
            return load("-merge", std::string(kResourcePrefix) + "\t" + value.stored + "\n");
        // xrdb removes no single resource: all the others are loaded in place of all.
        auto all = resources();
        // Must stop here when the query fails: -load replaces all resources, so going on without
        // the list would wipe the others.
        if (!all) return writeFailed(all.text());
        std::vector<std::string> others;
        for (std::string& line : all.value())
            if (!line.starts_with(kResourcePrefix)) others.push_back(std::move(line));
        return load("-load", joinLines(others));
    }

  private:
    // Lines are kept exactly as xrdb printed them, escapes included, because store() loads them
    // back unchanged.
    Result<std::vector<std::string>> resources() const {
        auto printed = run({program_, "-display", display_, "-query"});
        if (!printed) return Result<std::vector<std::string>>::failure(printed.text());
        return linesOf(printed.value());
    }

    // xrdb reads resources from a file: one of ours, for as long as it runs. Without the C
    // preprocessor, which would read a "#" line as its own.
    Status load(const char* how, const std::string& text) const {
        fs::path failed;
        if (const FileError error = makeFolders(scratch_, 0700, failed))
            return Status::failure(error.sentence(FileAction::MakeFolder, failed.string()));
        // Declared at function level so that the file still exists while xrdb runs below. finish()
        // has to come before that run, since it puts the text into the file.
        Temporary file(scratch_, Temporary::Kind::File, 0600);
        FileError error = file.error();
        // Skipped when the file could not be created; either error then leads to the same report
        // below.
        if (!error)
            error = file.finish(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                                systemFileOps());
        if (error) return Status::failure(error.sentence(FileAction::Save, file.path().string()));
        const auto done = run({program_, "-display", display_, "-nocpp", how, file.path()});
        return done ? Status::success() : writeFailed(done.text());
    }

    std::string program_, display_;
    fs::path scratch_;
};

// ---- ~/.icons/default/index.theme ---------------------------------------------------------

// What the stored form of the file starts with: its bytes, or the target of a link.
constexpr char kStoredFile = 'F';
constexpr char kStoredLink = 'L';

// text with its Inherits line in [Icon Theme] saying theme, everything else kept.
std::string withInherits(std::string_view text, const std::string& theme) {
    // Three outcomes: an Inherits line in the group is replaced where it stands, a group without
    // one gets it right under the header, and text without the group gets both lines at the top.
    // Empty text with Breeze gives "[Icon Theme]\nInherits=Breeze\n". An Inherits line in another
    // group is left alone.
    std::vector<std::string> lines = linesOf(text);
    const std::string inherits = "Inherits=" + theme;
    std::ptrdiff_t group = -1;
    bool inGroup = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = trimmed(lines[i]);
        if (!line.empty() && line.front() == '[') {
            inGroup = line == "[Icon Theme]";
            if (inGroup && group < 0) group = static_cast<std::ptrdiff_t>(i);
        } else if (inGroup && kconfigKeyOf(line) == "Inherits") {
            lines[i] = inherits;
            return joinLines(lines);
        }
    }
    if (group >= 0)
        lines.insert(lines.begin() + group + 1, inherits);
    else
        lines.insert(lines.begin(), {"[Icon Theme]", inherits});
    return joinLines(lines);
}

// Keeps the whole file, or the link's target, in stored behind a one-letter tag, so that store()
// can put back the same kind of entry with the same content. No program takes part.
class DefaultThemeSetting final : public CursorSetting {
  public:
    explicit DefaultThemeSetting(fs::path file) : file_(std::move(file)) {}
    std::string id() const override { return "x11 " + file_.string(); }
    std::string place() const override { return "X11 (" + file_.string() + ")"; }
    Result<SettingValue> read() const override {
        // Filled in by entryKind and used after the switch, where the cases that break out end up.
        FileError why;
        // Links::Never makes a link show up as a link, not as the file it leads to; otherwise its
        // target could not be remembered and restored.
        switch (entryKind(file_, Links::Never, &why)) {
            case EntryKind::Missing:
                return SettingValue{};
            case EntryKind::Link:
                // stored holds the target's path, while theme comes from the file behind the link.
                return SettingValue{true, kStoredLink + linkTarget(file_),
                                    themeFromIndexTheme(readSmallFile(file_, Links::Follow))};
            case EntryKind::File: {
                auto bytes = readFileBytes(file_, kMaxTextFileBytes, Links::Never);
                if (!bytes) return Result<SettingValue>::failure(bytes.text());
                const std::string text(bytes->begin(), bytes->end());
                return SettingValue{true, kStoredFile + text, themeFromIndexTheme(text)};
            }
            case EntryKind::Folder:
            case EntryKind::Special:
                return Result<SettingValue>::failure(
                    fileFailure(FileAction::Open, file_.string(), kNotARegularFile));
            case EntryKind::Loop:
            case EntryKind::Unreachable:
                break;
        }
        return Result<SettingValue>::failure(why.sentence(FileAction::Open, file_.string()));
    }
    SettingValue valueFor(const std::string& theme, const SettingValue& now) const override {
        // A link is replaced by a file of our own: what it points at is never written.
        const bool file = now.set && !now.stored.empty() && now.stored.front() == kStoredFile;
        const std::string_view text = file ? std::string_view(now.stored).substr(1) : "";
        return {true, kStoredFile + withInherits(text, theme), theme};
    }

  protected:
    Status store(const SettingValue& value) const override {
        // Unset means that there was no entry, so the entry itself is removed; folders made for it
        // earlier stay.
        if (!value.set) return removeEntry(file_);
        fs::path failed;
        if (const FileError error = makeFolders(file_.parent_path(), 0777, failed))
            return Status::failure(error.sentence(FileAction::MakeFolder, failed.string()));
        // A set value must begin with its tag: substr(1) throws on an empty string, and front()
        // below has no meaning on one. Both read() and valueFor() put the tag there.
        const std::string_view body = std::string_view(value.stored).substr(1);
        if (value.stored.front() == kStoredLink) return placeLink(file_, std::string(body));
        return writeFileAtomically(file_, body, systemFileOps(), Links::Never);
    }

  private:
    fs::path file_;
};

}  // namespace

DesktopPlaces DesktopPlaces::fromEnvironment() {
    DesktopPlaces places;
    const fs::path icons = defaultIconsFolder();
    // home has to be filled in first, since the lines below build on it. If it stays empty, the
    // two XDG folders come from their variables alone, and "~/" entries of XCURSOR_PATH drop out.
    if (!icons.empty()) places.home = icons.parent_path();
    places.configHome = xdgFolder("XDG_CONFIG_HOME", places.home, ".config");
    places.stateHome = xdgFolder("XDG_STATE_HOME", places.home, ".local/state");
    places.cursorFolders = cursorThemeFolders(environmentValue("XCURSOR_PATH"), places.home);
    places.programPath = environmentValue("PATH");
    places.display = environmentValue("DISPLAY");
    return places;
}

// With home /home/u, "~/.icons::rel:/usr/share/icons" gives /home/u/.icons and /usr/share/icons,
// in that order: the empty piece and the relative one are dropped. Entries with "~/" are dropped
// too when home is empty.
std::vector<fs::path> cursorThemeFolders(std::string_view xcursorPath, const fs::path& home) {
    if (xcursorPath.empty()) xcursorPath = kXcursorDefaultPath;
    std::vector<fs::path> folders;
    while (true) {
        const auto colon = xcursorPath.find(':');
        const std::string_view folder = xcursorPath.substr(0, colon);
        if (folder.starts_with("~/") && !home.empty())
            folders.push_back(home / folder.substr(2));
        else if (folder.starts_with("/"))
            folders.emplace_back(folder);
        // Tested after the piece is handled, so the last folder, which has no colon behind it, is
        // not lost.
        if (colon == std::string_view::npos) return folders;
        xcursorPath.remove_prefix(colon + 1);
    }
}

Text cursorThemeProblem(std::string_view name, const DesktopPlaces& places) {
    // The form is checked before the name is joined to any folder. A name with "-" in front could
    // be read as an option by the apply tool, which gets it bare, and "default" would make
    // ~/.icons/default inherit from itself.
    bool plain = !name.empty() && name.size() <= 255 && name.front() != '.' &&
                 name.front() != '-' && name != "default";
    // A comma would split the name in an Inherits list. The cast matters where char is signed:
    // bytes above 0x7F, as in UTF-8 Cyrillic, would be negative and fail the test against 0x20.
    for (const char c : name)
        plain &= c != '/' && c != ',' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
    if (!plain)
        return Text(CUREDIT_TEXT("Desktop",
                                 "«%1» не может быть именем темы курсоров: это имя папки без «/» "
                                 "и «,», не «default» и не с точки или дефиса в начале."),
                    {Text::verbatim(std::string(name))});
    // Collects the folders tried, for the message; the first one that holds the theme ends the
    // search with an empty Text. Links are followed, so a linked theme folder counts as installed.
    std::string searched;
    for (const fs::path& folder : places.cursorFolders) {
        if (entryKind(folder / name / "cursors", Links::Follow) == EntryKind::Folder) return {};
        if (!searched.empty()) searched += ':';
        searched += folder.string();
    }
    return Text(CUREDIT_TEXT("Desktop",
                             "Тема курсоров «%1» не установлена: ни в одной из папок %2 нет "
                             "«%1/cursors»."),
                {Text::verbatim(std::string(name)), Text::verbatim(searched)});
}

Status CursorSetting::write(const SettingValue& value) const {
    // A failure of store() is passed on as it is, and nothing is read back.
    if (Status stored = store(value); !stored) return stored;
    const auto now = read();
    if (!now) return now.status();
    // Themes are compared because the stored spelling may change on the way. An unset value must
    // also read back as unset, but a set one need not read back as set: a gsettings theme equal to
    // the default reads as unset and still counts as success.
    if (now->theme == value.theme && (value.set || !now->set)) return Status::success();
    return Status::failure(writeFailure(
        place(),
        Text(CUREDIT_TEXT("Desktop", "после записи там «%1»"), {Text::verbatim(now->theme)})));
}

// Several settings can be found at once, and each is independent of the rest. They copy what they
// need from places, so places need not outlive the result.
std::vector<std::unique_ptr<CursorSetting>> findCursorSettings(const DesktopPlaces& places) {
    std::vector<std::unique_ptr<CursorSetting>> found;
    findGsettings(places, found);
    if (kdeFound(places)) found.push_back(std::make_unique<KdeSetting>(places));
    if (fs::path xfconf = findProgram("xfconf-query", places.programPath); !xfconf.empty())
        found.push_back(std::make_unique<XfceSetting>(std::move(xfconf)));
    // Both are needed: the display to reach the X session, and the state folder for the file that
    // xrdb is given.
    if (!places.display.empty() && !places.stateHome.empty())
        if (fs::path xrdb = findProgram("xrdb", places.programPath); !xrdb.empty())
            found.push_back(std::make_unique<ResourceSetting>(std::move(xrdb), places.display,
                                                              places.stateHome / "curedit"));
    if (!places.home.empty())
        found.push_back(std::make_unique<DefaultThemeSetting>(places.home / ".icons" / "default" /
                                                              "index.theme"));
    return found;
}

}  // namespace curedit
