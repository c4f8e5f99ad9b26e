#include "ui/recovery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cursorfile/cursorfile.h"
#include "cursorfile/files.h"

namespace curedit::recovery {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "unsaved-";
// A file path longer than this is no path the system could have given.
constexpr std::uintmax_t kMaxPathBytes = 4096;
// Numbers are taken only this far, so that one more never overflows.
constexpr std::uint64_t kMaxNumber = 1'000'000'000'000'000'000;

fs::path toPath(const QString& path) { return fs::path(QFile::encodeName(path).toStdString()); }
QString toQString(const fs::path& path) { return QFile::decodeName(path.c_str()); }

fs::path folderPath() { return toPath(stateFolder()); }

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

// The editor's one wording of file errors; a name that exists but is no folder, as mkdir
// meets it on the way, is told as such.
std::string reasonFor(int error) {
    return reasonForErrno(error == EEXIST ? ENOTDIR : error, FileAction::Save);
}

Result<QString> keepFailure(const fs::path& folder, int error) {
    return Result<QString>::failure("Не удалось сохранить рисунок в «" + folder.string() +
                                    "»: " + reasonFor(error));
}

// Makes folder and the folders above it as needed; 0 or the errno of the failure.
int makeFolders(const fs::path& folder) {
    fs::path partial;
    for (const fs::path& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

// Writes the bytes to a new hidden file in folder and flushes them to disk; 0 or the errno.
// On failure nothing is left behind.
int writeHidden(const fs::path& folder, const std::string& bytes, fs::path& written) {
    std::string name = (folder / ".unsaved-XXXXXX").string();
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    int error = 0;
    for (std::size_t done = 0; done < bytes.size() && error == 0;) {
        const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (count >= 0)
            done += static_cast<std::size_t>(count);
        else if (errno != EINTR)
            error = errno;
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(name.c_str());
        return error;
    }
    written = name;
    return 0;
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

// Gives the two hidden files their names as the pair of the next free number; 0 or the errno.
// link() never replaces an existing name, so a number another editor took meanwhile is
// skipped. The .path comes first: a .cur is never seen without its .path.
int linkAsNewPair(const fs::path& folder, const fs::path& cursor, const fs::path& path,
                  fs::path& kept) {
    std::uint64_t largest = 0;
    for (const auto& [number, rest] : keptNames(folder)) largest = std::max(largest, number);
    for (std::uint64_t number = largest + 1; number <= kMaxNumber; ++number) {
        const fs::path pathName = keptFile(folder, number, ".path");
        if (::link(path.c_str(), pathName.c_str()) != 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        const fs::path cursorName = keptFile(folder, number, ".cur");
        if (::link(cursor.c_str(), cursorName.c_str()) == 0) {
            kept = cursorName;
            return 0;
        }
        const int error = errno;
        ::unlink(pathName.c_str());
        if (error != EEXIST) return error;
    }
    return EOVERFLOW;
}

// The drawing of one pair, or why it is damaged.
Result<KeptDrawing> readPair(const fs::path& cursor, const fs::path& pathFile) {
    const auto cursorBytes = readFileBytes(cursor, kCursorFileSize);
    if (!cursorBytes) return Result<KeptDrawing>::failure(cursorBytes.message());
    Result<Document> document = decodeCursor(cursorBytes.value(), cursor.string());
    if (!document) return Result<KeptDrawing>::failure(document.message());

    const auto pathBytes = readFileBytes(pathFile, kMaxPathBytes);
    if (!pathBytes) return Result<KeptDrawing>::failure(pathBytes.message());
    const std::vector<std::uint8_t>& name = pathBytes.value();
    if (std::find(name.begin(), name.end(), 0) != name.end())
        return Result<KeptDrawing>::failure("В файле «" + pathFile.string() + "» не имя файла");
    const QByteArray encoded(reinterpret_cast<const char*>(name.data()),
                             static_cast<qsizetype>(name.size()));
    return KeptDrawing{std::move(document).value(), QFile::decodeName(encoded), toQString(cursor)};
}

// Moves a damaged file out of the way, to the same name with ".damaged" added; 0 or the errno.
int setAside(const fs::path& file) {
    fs::path damaged = file;
    damaged += ".damaged";
    return ::rename(file.c_str(), damaged.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

}  // namespace

QString stateFolder() {
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative path is to be ignored, as the base directory rules say.
    const QString base =
        QDir::isAbsolutePath(state) ? state : QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base + QStringLiteral("/curedit"));
}

Result<QString> keep(const Document& document, const QString& filePath) {
    const fs::path folder = folderPath();
    if (const int error = makeFolders(folder); error != 0) return keepFailure(folder, error);

    const CursorBytes cursor = encodeCursor(document);
    fs::path hiddenCursor;
    fs::path hiddenPath;
    if (const int error =
            writeHidden(folder, std::string(cursor.begin(), cursor.end()), hiddenCursor);
        error != 0)
        return keepFailure(folder, error);
    if (const int error =
            writeHidden(folder, QFile::encodeName(filePath).toStdString(), hiddenPath);
        error != 0) {
        ::unlink(hiddenCursor.c_str());
        return keepFailure(folder, error);
    }

    fs::path kept;
    const int error = linkAsNewPair(folder, hiddenCursor, hiddenPath, kept);
    ::unlink(hiddenCursor.c_str());
    ::unlink(hiddenPath.c_str());
    if (error != 0) return keepFailure(folder, error);
    // The new names are on disk only once the folder is.
    if (const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return toQString(kept);
}

Found newest() {
    const fs::path folder = folderPath();
    std::vector<std::uint64_t> numbers;
    for (const auto& [number, rest] : keptNames(folder))
        if (rest == "cur") numbers.push_back(number);
    std::sort(numbers.rbegin(), numbers.rend());

    Found found;
    for (const std::uint64_t number : numbers) {
        const fs::path cursor = keptFile(folder, number, ".cur");
        const fs::path path = keptFile(folder, number, ".path");
        Result<KeptDrawing> pair = readPair(cursor, path);
        if (pair) {
            found.drawing = std::move(pair).value();
            break;
        }
        // Another editor may have restored and discarded it since the folder was listed.
        struct stat info {};
        if (::lstat(cursor.c_str(), &info) != 0 && errno == ENOENT) continue;
        int error = setAside(cursor);
        if (const int pathError = setAside(path); error == 0) error = pathError;
        const std::string outcome = error == 0
                                        ? "он переименован в «" + cursor.string() + ".damaged»"
                                        : "переименовать его не удалось: " + reasonFor(error);
        found.notices.append(QString::fromStdString("Сохранённый при выходе рисунок повреждён, " +
                                                    outcome + ". " + pair.message()));
    }
    return found;
}

Status discard(const QString& keptPath) {
    const fs::path cursor = toPath(keptPath);
    std::string rest;
    if (numberOf(cursor.filename().string(), rest) == 0 || rest != "cur")
        return Status::failure("«" + cursor.string() + "» — не сохранённый при выходе рисунок");
    fs::path path = cursor;
    path.replace_extension(".path");
    // The .cur goes first: a lone .path is never taken for a drawing.
    for (const fs::path& file : {cursor, path})
        if (::unlink(file.c_str()) != 0 && errno != ENOENT)
            return Status::failure("Не удалось удалить «" + file.string() +
                                   "»: " + reasonFor(errno));
    return Status::success();
}

}  // namespace curedit::recovery
