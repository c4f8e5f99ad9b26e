/*
 * Switches the desktop's cursor settings to a theme and can later put the former values back.
 * Applying reads each setting found, saves the values to return to in a memory file, and only then
 * writes the new ones. Undoing reads that file, writes the remembered values and removes the file.
 * The file is the only state kept between calls; recall() and remember() move it to and from a
 * Memory through a strict text format. Both operations write through writeAll(), which takes back
 * its earlier writes when one fails.
 */
#include "usecases/desktopapply.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cursorfile/files.h"

namespace curedit {

namespace {

namespace fs = std::filesystem;

// The first line must equal this exactly; with another header the file counts as damaged.
constexpr std::string_view kMemoryHeader = "curedit desktop cursor theme 1";
// The file holds a few settings, the largest an index.theme of at most 64 KiB escaped.
constexpr std::uintmax_t kMaxMemoryBytes = 1024 * 1024;

// Both operations answer with this when either the state folder or the home folder is empty.
constexpr TextKey kNoHome =
    CUREDIT_TEXT("Desktop",
                 "Не найдена домашняя папка: переменная HOME не задана, и в списке пользователей "
                 "её нет. Настройки рабочего стола не изменены.");

// What one apply, and those after it up to an undo, remember.
struct Memory {
    // The next apply compares a setting's present theme with this name to tell whether the setting
    // has been changed in between.
    std::string applied;  // the theme last applied
    // Each setting's value from before the first apply, by the setting's id, in order.
    std::vector<std::pair<std::string, SettingValue>> before;

    // The pointer leads into before, so it holds only until that vector changes. Null means the id
    // is not remembered.
    const SettingValue* find(const std::string& id) const {
        for (const auto& [setting, value] : before)
            if (setting == id) return &value;
        return nullptr;
    }
};

// ---- The memory's file: one line a field group, fields separated by tabs ------------------

std::string escaped(std::string_view field) {
    // Control bytes become hex escapes, so a tab or newline inside a value cannot be taken for a
    // separator: a tab turns into \x09. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text
    // as it is; the cast to unsigned is what stops them from comparing as negative.
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (const char c : field) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            text += "\\\\";
        } else if (byte < 0x20 || byte == 0x7F) {
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 0xF];
        } else {
            text += c;
        }
    }
    return text;
}

// Refuses what escaped() could not have left in a field: a raw control byte, an unknown or cut-off
// escape, an upper-case hex digit. Nothing is returned then, rather than a partly decoded value.
std::optional<std::string> unescaped(std::string_view text) {
    const auto hexDigit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string field;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F) return std::nullopt;
        if (text[i] != '\\') {
            field += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\\') {
            field += '\\';
            ++i;
            continue;
        }
        // A hex escape takes four characters, i to i + 3, and the last of them must still be
        // inside the text.
        if (i + 3 >= text.size() || text[i + 1] != 'x') return std::nullopt;
        const int high = hexDigit(text[i + 2]), low = hexDigit(text[i + 3]);
        if (high < 0 || low < 0) return std::nullopt;
        field += static_cast<char>(high * 16 + low);
        // Together with the loop's own step this passes all four characters.
        i += 3;
    }
    return field;
}

// Empty fields are kept: two separators in a row give an empty part between them, and an empty
// line gives one empty part. parseMemory counts on this, as a stored value may be empty. The parts
// point into the given text, which has to outlive them.
std::vector<std::string_view> split(std::string_view line, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const auto at = line.find(separator);
        parts.push_back(line.substr(0, at));
        if (at == std::string_view::npos) return parts;
        line.remove_prefix(at + 1);
    }
}

// A setting takes five tab-separated fields: the word setting, the id, 1 or 0 for set, the stored
// value and the theme. parseMemory checks for exactly this count, so the two must change together.
std::string memoryText(const Memory& memory) {
    std::string text = std::string(kMemoryHeader) + "\napplied\t" + escaped(memory.applied) + "\n";
    for (const auto& [id, value] : memory.before)
        text += "setting\t" + escaped(id) + "\t" + (value.set ? "1" : "0") + "\t" +
                escaped(value.stored) + "\t" + escaped(value.theme) + "\n";
    return text;
}

// The memory in text, or nothing when it is not what memoryText writes.
std::optional<Memory> parseMemory(std::string_view text) {
    // The closing newline shows that the last line is whole, so a file cut off in the middle of a
    // line is refused. Taking it off also keeps split() from producing an empty last line.
    if (text.empty() || text.back() != '\n') return std::nullopt;
    text.remove_suffix(1);
    const std::vector<std::string_view> lines = split(text, '\n');
    // The header and the applied line are required; there may be no setting lines at all.
    if (lines.size() < 2 || lines[0] != kMemoryHeader) return std::nullopt;
    Memory memory;
    const std::vector<std::string_view> applied = split(lines[1], '\t');
    if (applied.size() != 2 || applied[0] != "applied") return std::nullopt;
    auto theme = unescaped(applied[1]);
    if (!theme || theme->empty()) return std::nullopt;
    memory.applied = std::move(*theme);
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::vector<std::string_view> fields = split(lines[i], '\t');
        if (fields.size() != 5 || fields[0] != "setting" || (fields[2] != "0" && fields[2] != "1"))
            return std::nullopt;
        auto id = unescaped(fields[1]), stored = unescaped(fields[3]), named = unescaped(fields[4]);
        // A repeated id is refused, because find() would only ever see the first of the two
        // values.
        if (!id || id->empty() || !stored || !named || memory.find(*id)) return std::nullopt;
        memory.before.emplace_back(
            std::move(*id), SettingValue{fields[2] == "1", std::move(*stored), std::move(*named)});
    }
    return memory;
}

// What the memory's file holds: nothing, a memory, or why it cannot be used.
struct Remembered {
    std::optional<Memory> memory;
    std::optional<std::string> bytes;  // the file as it was, to put back after a failed apply
    Text problem;
};

Text damaged(const fs::path& file) {
    return Text(CUREDIT_TEXT("Desktop",
                             "Файл «%1», где запомнены прежние настройки, повреждён. Настройки "
                             "рабочего стола не изменены."),
                {Text::verbatim(file.string())});
}

// A missing file is no error: all three fields stay empty, which means there is nothing to undo.
// An unreadable file gives only a problem, a damaged one its bytes and a problem, a good one its
// bytes and the memory.
Remembered recall(const fs::path& file) {
    Remembered remembered;
    if (entryKind(file, Links::Never) == EntryKind::Missing) return remembered;
    auto bytes = readFileBytes(file, kMaxMemoryBytes, Links::Never);
    if (!bytes) {
        remembered.problem = bytes.text();
        return remembered;
    }
    remembered.bytes.emplace(bytes->begin(), bytes->end());
    remembered.memory = parseMemory(*remembered.bytes);
    if (!remembered.memory) remembered.problem = damaged(file);
    return remembered;
}

Status remember(const fs::path& file, const Memory& memory) {
    fs::path failed;
    // Folders are asked for with mode 0700, which gives access to their owner alone.
    if (const FileError error = makeFolders(file.parent_path(), 0700, failed))
        return Status::failure(error.sentence(FileAction::MakeFolder, failed.string()));
    return writeFileAtomically(file, memoryText(memory), systemFileOps(), Links::Never);
}

// ---- All or nothing -----------------------------------------------------------------------

// One setting about to change: what it holds now, and what it is to hold.
struct Change {
    // Not owned: it points to an object held by the vector from findCursorSettings(), which must
    // live as long as the change.
    const CursorSetting* setting;
    SettingValue now;
    SettingValue wanted;
};

std::string placesOf(const std::vector<Change>& changes) {
    std::string places;
    for (const Change& change : changes) {
        if (!places.empty()) places += "; ";
        places += change.setting->place();
    }
    return places;
}

// Writes every change in order; when one fails, those written before it get back what they
// held, newest first, and the failure says so.
Status writeAll(const std::vector<Change>& changes) {
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const Status written = changes[i].setting->write(changes[i].wanted);
        if (written) continue;
        // Keeps the first failure of the way back; the loop goes on after it, so the remaining
        // settings still get their values.
        Text undone;
        // Starts just below the failed change: when number 2 fails, 1 and then 0 are put back. The
        // test comes before the decrement takes effect, so the unsigned counter ends cleanly at
        // zero.
        for (std::size_t back = i; back-- > 0;)
            if (const Status put = changes[back].setting->write(changes[back].now);
                !put && undone.empty())
                undone = put.text();
        if (!undone.empty())
            return Status::failure(Text(
                CUREDIT_TEXT("Desktop", "%1 Вернуть как было остальные настройки не удалось: %2"),
                {written.text(), undone}));
        // Nothing had been written before the first change, so its failure is passed on without a
        // word about other settings.
        if (i == 0) return written;
        return Status::failure(
            Text(CUREDIT_TEXT("Desktop", "%1 Остальные настройки возвращены как были."),
                 {written.text()}));
    }
    return Status::success();
}

// The settings found, by id.
std::map<std::string, const CursorSetting*> byId(
    const std::vector<std::unique_ptr<CursorSetting>>& settings) {
    // The pointers are borrowed from settings. Should two settings share an id, emplace keeps the
    // first.
    std::map<std::string, const CursorSetting*> found;
    for (const auto& setting : settings) found.emplace(setting->id(), setting.get());
    return found;
}

}  // namespace

// An empty path means there is nowhere to keep the memory; callers test for it before touching the
// file.
fs::path desktopThemeMemory(const DesktopPlaces& places) {
    if (places.stateHome.empty()) return {};
    return places.stateHome / "curedit" / "desktop-cursor-theme";
}

Result<Text> applyDesktopCursorTheme(std::string_view name, const DesktopPlaces& places) {
    if (Text problem = cursorThemeProblem(name, places); !problem.empty())
        return Result<Text>::failure(std::move(problem));
    const fs::path file = desktopThemeMemory(places);
    if (file.empty() || places.home.empty()) return Result<Text>::failure(Text(kNoHome));
    Remembered remembered = recall(file);
    // A memory that cannot be used stops the apply, since overwriting it would lose the user's
    // former values.
    if (!remembered.problem.empty()) return Result<Text>::failure(remembered.problem);

    const std::string theme(name);
    const auto settings = findCursorSettings(places);
    std::vector<Change> changes;
    Memory memory{theme, {}};
    for (const auto& setting : settings) {
        auto now = setting->read();
        // One unreadable setting ends the apply while neither the desktop nor the memory file has
        // been changed.
        if (!now) return Result<Text>::failure(now.text());
        // Still holding the theme of the apply before: what was there before that is the
        // user's own.
        const SettingValue* earlier =
            remembered.memory ? remembered.memory->find(setting->id()) : nullptr;
        // Say the user had A and applied B, then C: the setting still holds B, the theme applied
        // before, so A stays remembered. Had the user switched to D in between, D would be
        // remembered instead.
        const bool keepsEarlier = earlier && now->theme == remembered.memory->applied;
        memory.before.emplace_back(setting->id(), keepsEarlier ? *earlier : now.value());
        // The change keeps the present value, not the remembered one: if applying C fails, the
        // setting goes back to B, while undo leads to A.
        changes.push_back({setting.get(), now.value(), setting->valueFor(theme, now.value())});
    }
    // What an apply before remembered of desktops not found now stays for undo.
    if (remembered.memory)
        for (const auto& entry : remembered.memory->before)
            if (!memory.find(entry.first)) memory.before.push_back(entry);

    // Remembered first: an apply cut short still leaves its way back.
    if (Status saved = remember(file, memory); !saved) return Result<Text>::failure(saved.text());
    if (Status written = writeAll(changes); !written) {
        // The settings were not switched, so the memory must not claim they were: the former bytes
        // return, or the file goes if there was none. The results are dropped because the failed
        // write is what the caller needs to hear about.
        if (remembered.bytes)
            (void)writeFileAtomically(file, *remembered.bytes, systemFileOps(), Links::Never);
        else
            (void)removeEntry(file);
        return Result<Text>::failure(written.text());
    }
    return Text(CUREDIT_TEXT("Desktop", "Тема курсоров «%1» применена: %2."),
                {Text::verbatim(theme), Text::verbatim(placesOf(changes))});
}

Result<Text> undoDesktopCursorTheme(const DesktopPlaces& places) {
    const fs::path file = desktopThemeMemory(places);
    if (file.empty() || places.home.empty()) return Result<Text>::failure(Text(kNoHome));
    const Remembered remembered = recall(file);
    if (!remembered.problem.empty()) return Result<Text>::failure(remembered.problem);
    if (!remembered.memory)
        return Result<Text>::failure(Text(CUREDIT_TEXT(
            "Desktop", "Возвращать нечего: curedit не менял тему курсоров рабочего стола.")));

    // Owns the objects that found and changes point to, so it has to stay until the writes are
    // done.
    const auto settings = findCursorSettings(places);
    const auto found = byId(settings);
    std::vector<Change> changes;
    for (const auto& [id, before] : remembered.memory->before) {
        const auto setting = found.find(id);
        // A remembered setting that is not found now is passed over, so it does not block the
        // return of the others.
        if (setting == found.end()) continue;
        auto now = setting->second->read();
        if (!now) return Result<Text>::failure(now.text());
        // The remembered value is written whatever the setting holds now; the present value serves
        // only to take the undo back if a later write fails.
        changes.push_back({setting->second, now.value(), before});
    }
    if (changes.empty())
        return Result<Text>::failure(Text(CUREDIT_TEXT(
            "Desktop",
            "Ни одной из настроек, которые менял curedit, здесь больше нет: возвращать нечего.")));
    // On failure the memory file stays, so the undo can be tried again.
    if (Status written = writeAll(changes); !written) return Result<Text>::failure(written.text());
    // Forgotten only once everything is back; a file that stays is no harm but a second undo.
    (void)removeEntry(file);
    return Text(CUREDIT_TEXT("Desktop", "Прежняя тема курсоров возвращена: %1."),
                {Text::verbatim(placesOf(changes))});
}

// Reads and parses the file at each call. A damaged or unreadable file gives false, just like a
// missing one.
bool desktopCursorThemeRemembered(const DesktopPlaces& places) {
    const fs::path file = desktopThemeMemory(places);
    return !file.empty() && recall(file).memory.has_value();
}

}  // namespace curedit
