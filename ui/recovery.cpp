#include "ui/recovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cursorfile/ani.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/files.h"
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

fs::path toPath(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }
QString toQString(const fs::path& path) { return QFile::decodeName(path.c_str()); }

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

Keeping keepFailure(const fs::path& folder, FileError error) {
    Keeping failed;
    failed.folder = toQString(folder);
    failed.reason = QString::fromStdString(error.reason(FileAction::Save).shown());
    return failed;
}

// The numbers of the folder's unsaved-N.* files, each with the rest of its name.
std::vector<std::pair<std::uint64_t, std::string>> keptNames(const fs::path& folder) {
    std::vector<std::pair<std::uint64_t, std::string>> names;
    std::error_code error;  // an unreadable or missing folder has none
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::string rest;
        if (const std::uint64_t number = numberOf(entry.path().filename().string(), rest))
            names.emplace_back(number, rest);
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

// Gives the two hidden files their names as the pair of the next free number; 0 or the errno.
// link() never replaces an existing name, so a number another editor took meanwhile is
// skipped. The .path comes first: a .cur is never seen without its .path.
FileError linkAsNewPair(const fs::path& folder, Temporary& cursor, Temporary& path,
                        fs::path& kept) {
    std::set<std::uint64_t> taken;
    for (const auto& [number, rest] : keptNames(folder)) taken.insert(number);
    std::uint64_t number = taken.empty() ? 0 : *taken.rbegin();
    // Every number taken meanwhile costs one more try; the folder cannot hold them all.
    for (std::size_t attempt = 0; attempt <= taken.size() + 100; ++attempt) {
        number = nextFree(number, taken);
        taken.insert(number);
        const fs::path pathName = keptFile(folder, number, ".path");
        if (const FileError error = path.linkNew(pathName)) {
            if (error.taken()) continue;
            return error;
        }
        const fs::path cursorName = keptFile(folder, number, ".cur");
        const FileError error = cursor.linkNew(cursorName);
        if (!error) {
            kept = cursorName;
            return {};
        }
        removeEntry(pathName);
        if (!error.taken()) return error;
    }
    return FileError::fromErrno(EEXIST);
}

// The drawing of one pair, or why it is damaged.
Result<KeptDrawing> readPair(const fs::path& cursor, const fs::path& pathFile) {
    const auto cursorBytes = readFileBytes(cursor, kMaxKeptBytes);
    if (!cursorBytes) return Result<KeptDrawing>::failure(cursorBytes.message());
    std::vector<Frame> frames;
    Result<Document> document = decodeCursor(cursorBytes.value(), cursor.string());
    if (!document && isAnimatedCursor(cursorBytes.value())) {
        // An animation, as keep writes it and nothing else.
        const Result<OpenedCursor> opened = decodeAnyCursor(cursorBytes.value(), cursor.string());
        if (!opened) return Result<KeptDrawing>::failure(opened.message());
        if (opened->converted)
            return Result<KeptDrawing>::failure("«" + cursor.string() +
                                                "» записан не так, как рисунки при выходе");
        frames = opened->cursor.frames();
        document = Result<Document>(opened->drawing());
    }
    if (!document) return Result<KeptDrawing>::failure(document.message());

    const auto pathBytes = readFileBytes(pathFile, kMaxPathBytes);
    if (!pathBytes) return Result<KeptDrawing>::failure(pathBytes.message());
    const std::vector<std::uint8_t>& name = pathBytes.value();
    if (std::find(name.begin(), name.end(), 0) != name.end())
        return Result<KeptDrawing>::failure("В файле «" + pathFile.string() + "» не имя файла");
    const QByteArray encoded(reinterpret_cast<const char*>(name.data()),
                             static_cast<qsizetype>(name.size()));
    return KeptDrawing{std::move(document).value(), std::move(frames), QFile::decodeName(encoded),
                       toQString(cursor), Claim()};
}

// Moves a damaged file out of the way, to the same name with ".damaged" added; one already
// gone is no failure.
FileError setAside(const fs::path& file) {
    fs::path damaged = file;
    damaged += ".damaged";
    const FileError error = renameEntry(file, damaged);
    return error.missing() ? FileError() : error;
}

std::string reasonFor(FileError error) { return error.reason(FileAction::Save).shown(); }

}  // namespace

QString stateFolder() {
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative path is to be ignored, as the base directory rules say.
    return QDir::isAbsolutePath(state) ? QDir::cleanPath(state + QStringLiteral("/curedit"))
                                       : defaultStateFolder();
}

QString defaultStateFolder() {
    return QDir::cleanPath(QDir::homePath() + QStringLiteral("/.local/state/curedit"));
}

QString Keeping::failure() const {
    return QCoreApplication::translate("Recovery", "Не удалось сохранить рисунок в «%1»: %2")
        .arg(folder, reason);
}

Result<QString> keep(const Cursor& drawing, const QString& filePath, const FileOps& ops) {
    const Keeping kept = keepIn(stateFolder(), drawing, filePath, ops);
    if (!kept.ok()) return Result<QString>::failure(kept.failure().toStdString());
    return kept.keptPath;
}

Keeping keepIn(const QString& folderName, const Cursor& drawing, const QString& filePath,
               const FileOps& ops) {
    const fs::path folder = toPath(folderName);
    fs::path failed;
    if (const FileError error = makeFolders(folder, 0700, failed))
        return keepFailure(folder, error);
    removeLeftovers(folder);

    std::vector<std::uint8_t> cursorBytes;
    if (drawing.frameCount() > 1) {
        cursorBytes = encodeAnimation(drawing);
    } else {
        const CursorBytes still = encodeCursor(drawing.frame(0).document);
        cursorBytes.assign(still.begin(), still.end());
    }
    // The drawing and the name of its file are the user's alone.
    Temporary cursor(folder, Temporary::Kind::File, 0600);
    if (const FileError error = cursor.finish(cursorBytes.data(), cursorBytes.size(), ops))
        return keepFailure(folder, error);
    const std::string name = QFile::encodeName(filePath).toStdString();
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
    done.keptPath = toQString(kept);
    // The temporary file's lock has been on it since before it had its name.
    done.claim = cursor.takeLock();
    done.folder = folderName;
    return done;
}

namespace {

// newest() in one folder; damaged and notRenamed count on over the folders.
struct Search {
    int damaged = 0;
    int notRenamed = 0;
    std::string first;         // what was wrong with the first damaged pair met
    std::string firstOutcome;  // and what became of it
    std::string renameReason;  // why the first that could not be renamed was not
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
            search.first = pair.message();
            search.firstFolder = folder;
            search.firstOutcome =
                (!error
                     ? QCoreApplication::translate("Recovery", "он переименован в «%1.damaged»")
                           .arg(QString::fromStdString(cursor.string()))
                     : QCoreApplication::translate("Recovery", "переименовать его не удалось: %1")
                           .arg(QString::fromStdString(reasonFor(error))))
                    .toStdString();
        }
        if (error && ++search.notRenamed == 1) search.renameReason = reasonFor(error);
    }
    return std::nullopt;
}

}  // namespace

Found newest() {
    Found found;
    Search search;
    std::vector<fs::path> folders{toPath(stateFolder())};
    if (defaultStateFolder() != stateFolder()) folders.push_back(toPath(defaultStateFolder()));
    for (const fs::path& folder : folders)
        if ((found.drawing = newestIn(folder, search))) break;
    const int damaged = search.damaged;
    const int notRenamed = search.notRenamed;
    const std::string& first = search.first;
    const std::string& firstOutcome = search.firstOutcome;
    const std::string& renameReason = search.renameReason;
    const fs::path& folder = search.firstFolder;
    // However many there are, the user is told once.
    if (damaged == 1) {
        found.notice =
            QCoreApplication::translate("Recovery",
                                        "Сохранённый при выходе рисунок повреждён, %1. %2")
                .arg(QString::fromStdString(firstOutcome), QString::fromStdString(first));
    } else if (damaged > 1) {
        QString notice = QCoreApplication::translate(
                             "Recovery", "Повреждено сохранённых при выходе рисунков: %1. ")
                             .arg(damaged);
        if (notRenamed < damaged)
            notice += QCoreApplication::translate(
                          "Recovery", "К именам файлов добавлено «.damaged» (папка «%1»). ")
                          .arg(QString::fromStdString(folder.string()));
        if (notRenamed > 0)
            notice += QCoreApplication::translate("Recovery", "Переименовать не удалось: %1 (%2). ")
                          .arg(notRenamed)
                          .arg(QString::fromStdString(renameReason));
        found.notice = notice + QCoreApplication::translate("Recovery", "Первый из них: %1")
                                    .arg(QString::fromStdString(first));
    }
    return found;
}

Status discard(const QString& keptPath) {
    const fs::path cursor = toPath(keptPath);
    std::string rest;
    if (numberOf(cursor.filename().string(), rest) == 0 || rest != "cur")
        return Status::failure(
            Text(CUREDIT_TEXT("Recovery", "«%1» — не сохранённый при выходе рисунок"),
                 {Text::verbatim(cursor.string())}));
    fs::path path = cursor;
    path.replace_extension(".path");
    // The .cur goes first: a lone .path is never taken for a drawing.
    for (const fs::path& file : {cursor, path})
        if (::unlink(file.c_str()) != 0 && errno != ENOENT)
            return Status::failure(fileFailure(FileAction::Remove, file.string(),
                                               errnoReason(errno, FileAction::Save)));
    return Status::success();
}

}  // namespace curedit::recovery
