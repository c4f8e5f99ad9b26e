#include "usecases/recovery.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cursorfile/ani.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/files.h"
#include "cursorfile/formats.h"
#include "cursorfile/opencursor.h"

namespace curedit::recovery {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "unsaved-";
// A file path longer than this is no path the system could have given.
constexpr std::uintmax_t kMaxPathBytes = 4096;
// An animation of the most frames, each a 326-byte cursor in its chunk, with room to spare.
constexpr std::uintmax_t kMaxKeptBytes = 256 * 1024;
// Numbers are taken only this far, so that one more never overflows; a name with a larger one
// is none of the editor's.
constexpr std::uint64_t kMaxNumber = 1'000'000'000'000'000'000;

// N of a name "unsaved-N.rest" and its rest; N is 0 (no kept drawing) for any other name.
std::uint64_t numberOf(const std::string& name, std::string& rest) {
    if (!name.starts_with(kPrefix)) return 0;
    const char* digits = name.data() + kPrefix.size();
    const char* end = name.data() + name.size();
    std::uint64_t number = 0;
    const auto [stop, error] = std::from_chars(digits, end, number);
    if (error != std::errc() || stop == end || *stop != '.' || *digits == '0' ||
        number > kMaxNumber)
        return 0;
    rest.assign(stop + 1, end);
    return number;
}

fs::path keptFile(const fs::path& folder, std::uint64_t number, const char* extension) {
    return folder / (std::string(kPrefix) + std::to_string(number) + extension);
}

Text reasonFor(FileError error) { return error.reason(FileAction::Save); }

Keeping keepFailure(const fs::path& folder, Text reason) {
    Keeping failed;
    failed.folder = folder;
    failed.reason = std::move(reason);
    return failed;
}

Keeping keepFailure(const fs::path& folder, FileError error) {
    return keepFailure(folder, reasonFor(error));
}

// The numbers of the folder's unsaved-N.* files, each with the rest of its name.
std::vector<std::pair<std::uint64_t, std::string>> keptNames(const fs::path& folder) {
    std::vector<std::pair<std::uint64_t, std::string>> names;
    const Result<std::vector<std::string>> listed = folderNames(folder);
    if (!listed) return names;  // an unreadable or missing folder has none
    for (const std::string& name : listed.value()) {
        std::string rest;
        if (const std::uint64_t number = numberOf(name, rest)) names.emplace_back(number, rest);
    }
    return names;
}

// The number after number that no name in the folder holds: past kMaxNumber the count starts
// again at 1, so that no name, however large its number, blocks a keep.
std::uint64_t nextFree(std::uint64_t number, const std::set<std::uint64_t>& taken) {
    do number = number >= kMaxNumber ? 1 : number + 1;
    while (taken.contains(number));
    return number;
}

// Gives the two hidden files their names as the pair of the next free number. linkNew never
// replaces an existing name, so a number another editor took meanwhile is skipped. The .path
// comes first: a .cur is never seen without its .path.
FileError linkAsNewPair(const fs::path& folder, Temporary& cursor, Temporary& path,
                        fs::path& kept) {
    std::set<std::uint64_t> taken;
    for (const auto& [number, rest] : keptNames(folder)) taken.insert(number);
    std::uint64_t number = taken.empty() ? 0 : *taken.rbegin();
    // Every number taken meanwhile costs one more try; the folder cannot hold them all.
    FileError error;
    for (std::size_t attempt = 0; attempt <= taken.size() + 100; ++attempt) {
        number = nextFree(number, taken);
        taken.insert(number);
        const fs::path pathName = keptFile(folder, number, ".path");
        if ((error = path.linkNew(pathName))) {
            if (error.taken()) continue;
            return error;
        }
        const fs::path cursorName = keptFile(folder, number, ".cur");
        if (!(error = cursor.linkNew(cursorName))) {
            kept = cursorName;
            return {};
        }
        removeEntry(pathName);
        if (!error.taken()) return error;
    }
    return error;
}

// The drawing of one pair, or why it is damaged.
Result<KeptDrawing> readPair(const fs::path& cursor, const fs::path& pathFile) {
    const auto cursorBytes = readFileBytes(cursor, kMaxKeptBytes);
    if (!cursorBytes) return Result<KeptDrawing>::failure(cursorBytes.text());
    Cursor drawing;
    if (const Result<Document> still = decodeCursor(cursorBytes.value(), cursor.string())) {
        drawing = Cursor(still.value());
    } else if (isAnimatedCursor(cursorBytes.value())) {
        // An animation, as keep writes it and nothing else.
        const Result<OpenedCursor> opened = decodeAnyCursor(cursorBytes.value(), cursor.string());
        if (!opened) return Result<KeptDrawing>::failure(opened.text());
        if (opened->converted)
            return Result<KeptDrawing>::failure(
                Text(CUREDIT_TEXT("Recovery", "«%1» записан не так, как рисунки при выходе"),
                     {Text::verbatim(cursor.string())}));
        drawing = opened->cursor;
    } else {
        return Result<KeptDrawing>::failure(still.text());
    }

    const auto pathBytes = readFileBytes(pathFile, kMaxPathBytes);
    if (!pathBytes) return Result<KeptDrawing>::failure(pathBytes.text());
    const std::vector<std::uint8_t>& name = pathBytes.value();
    if (std::find(name.begin(), name.end(), 0) != name.end())
        return Result<KeptDrawing>::failure(
            Text(CUREDIT_TEXT("Recovery", "В файле «%1» не имя файла"),
                 {Text::verbatim(pathFile.string())}));
    return KeptDrawing{std::move(drawing), fs::path(std::string(name.begin(), name.end())), cursor,
                       Claim()};
}

// Moves a damaged file out of the way, to the same name with ".damaged" added; one already
// gone is no failure.
FileError setAside(const fs::path& file) {
    fs::path damaged = file;
    damaged += ".damaged";
    const FileError error = renameEntry(file, damaged);
    return error.missing() ? FileError() : error;
}

}  // namespace

fs::path stateFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative path is to be ignored, as the base directory rules say.
    if (state == nullptr || *state != '/') return defaultStateFolder();
    return (fs::path(state) / "curedit").lexically_normal();
}

fs::path defaultStateFolder() {
    // Without a home, the root stands for it, as everywhere else in the desktop.
    const char* home = std::getenv("HOME");
    return (fs::path(home != nullptr && *home != '\0' ? home : "/") / ".local/state/curedit")
        .lexically_normal();
}

Text Keeping::failure() const {
    return Text(CUREDIT_TEXT("Recovery", "Не удалось сохранить рисунок в «%1»: %2"),
                {Text::verbatim(folder.string()), reason});
}

Result<fs::path> keep(const Cursor& drawing, const fs::path& filePath, const FileOps& ops) {
    const Keeping kept = keepIn(stateFolder(), drawing, filePath, ops);
    if (!kept.ok()) return Result<fs::path>::failure(kept.failure());
    return kept.keptPath;
}

Keeping keepIn(const fs::path& folder, const Cursor& drawing, const fs::path& filePath,
               const FileOps& ops) {
    fs::path failed;
    if (const FileError error = makeFolders(folder, 0700, failed))
        return keepFailure(folder, error);
    removeLeftovers(folder);

    // What a save would write; the kept file is named unsaved-N.cur whatever it holds.
    const Result<std::vector<std::uint8_t>> encoded =
        formatFor(drawing.frameCount() > 1).encode(drawing, folder.string());
    if (!encoded) return keepFailure(folder, encoded.text());
    const std::vector<std::uint8_t>& cursorBytes = encoded.value();
    // The drawing and the name of its file are the user's alone.
    Temporary cursor(folder, Temporary::Kind::File, 0600);
    if (const FileError error = cursor.finish(cursorBytes.data(), cursorBytes.size(), ops))
        return keepFailure(folder, error);
    const std::string& name = filePath.native();
    Temporary path(folder, Temporary::Kind::File, 0600);
    if (const FileError error =
            path.finish(reinterpret_cast<const std::uint8_t*>(name.data()), name.size(), ops))
        return keepFailure(folder, error);

    fs::path kept;
    if (const FileError error = linkAsNewPair(folder, cursor, path, kept))
        return keepFailure(folder, error);
    // The new names are on disk only once the folder is.
    syncFolder(folder);
    Keeping done;
    done.keptPath = kept;
    // The temporary file's lock has been on it since before it had its name.
    done.claim = cursor.takeLock();
    done.folder = folder;
    return done;
}

namespace {

// newest() in one folder; damaged and notRenamed count on over the folders.
struct Search {
    int damaged = 0;
    int notRenamed = 0;
    Text first;         // what was wrong with the first damaged pair met
    Text firstOutcome;  // and what became of it
    Text renameReason;  // why the first that could not be renamed was not
    fs::path firstFolder;
};

std::optional<KeptDrawing> newestIn(const fs::path& folder, Search& search) {
    std::vector<std::uint64_t> numbers;
    for (const auto& [number, rest] : keptNames(folder))
        if (rest == "cur") numbers.push_back(number);
    std::sort(numbers.rbegin(), numbers.rend());

    for (const std::uint64_t number : numbers) {
        const fs::path cursor = keptFile(folder, number, ".cur");
        const fs::path path = keptFile(folder, number, ".path");
        // Another editor shows it, or restored and discarded it since the folder was listed.
        Claim claim = FileLock::take(cursor);
        if (claim.state() == FileLock::State::HeldByOther || claim.state() == FileLock::State::Gone)
            continue;
        Result<KeptDrawing> pair = readPair(cursor, path);
        if (pair) {
            pair->claim = std::move(claim);
            return std::move(pair).value();
        }
        if (entryKind(cursor) == EntryKind::Missing) continue;
        FileError error = setAside(cursor);
        if (const FileError pathError = setAside(path); !error) error = pathError;
        if (++search.damaged == 1) {
            search.first = pair.text();
            search.firstFolder = folder;
            search.firstOutcome =
                !error ? Text(CUREDIT_TEXT("Recovery", "он переименован в «%1.damaged»"),
                              {Text::verbatim(cursor.string())})
                       : Text(CUREDIT_TEXT("Recovery", "переименовать его не удалось: %1"),
                              {reasonFor(error)});
        }
        if (error && ++search.notRenamed == 1) search.renameReason = reasonFor(error);
    }
    return std::nullopt;
}

// The parts of a notice one after another. No text of its own, so nothing to translate.
Text inSequence(std::vector<Text> parts) {
    static constexpr TextKey kSequence{"Recovery", "%1%2%3%4"};
    parts.resize(4);
    return Text(kSequence, std::move(parts));
}

// However many are damaged, the user is told once.
Text damagedNotice(const Search& search) {
    if (search.damaged == 0) return {};
    if (search.damaged == 1)
        return Text(CUREDIT_TEXT("Recovery", "Сохранённый при выходе рисунок повреждён, %1. %2"),
                    {search.firstOutcome, search.first});
    std::vector<Text> parts{
        Text(CUREDIT_TEXT("Recovery", "Повреждено сохранённых при выходе рисунков: %1. "),
             {Text::number(search.damaged)})};
    if (search.notRenamed < search.damaged)
        parts.emplace_back(
            CUREDIT_TEXT("Recovery", "К именам файлов добавлено «.damaged» (папка «%1»). "),
            std::vector<Text>{Text::verbatim(search.firstFolder.string())});
    if (search.notRenamed > 0)
        parts.emplace_back(CUREDIT_TEXT("Recovery", "Переименовать не удалось: %1 (%2). "),
                           std::vector<Text>{Text::number(search.notRenamed), search.renameReason});
    parts.emplace_back(CUREDIT_TEXT("Recovery", "Первый из них: %1"),
                       std::vector<Text>{search.first});
    return inSequence(std::move(parts));
}

}  // namespace

Found newest() {
    Found found;
    Search search;
    std::vector<fs::path> folders{stateFolder()};
    if (defaultStateFolder() != folders.front()) folders.push_back(defaultStateFolder());
    for (const fs::path& folder : folders)
        if ((found.drawing = newestIn(folder, search))) break;
    found.notice = damagedNotice(search);
    return found;
}

Status discard(const fs::path& cursor) {
    std::string rest;
    if (numberOf(cursor.filename().string(), rest) == 0 || rest != "cur")
        return Status::failure(
            Text(CUREDIT_TEXT("Recovery", "«%1» — не сохранённый при выходе рисунок"),
                 {Text::verbatim(cursor.string())}));
    fs::path path = cursor;
    path.replace_extension(".path");
    // The .cur goes first: a lone .path is never taken for a drawing.
    for (const fs::path& file : {cursor, path})
        if (Status removed = removeEntry(file); !removed) return removed;
    return Status::success();
}

}  // namespace curedit::recovery
