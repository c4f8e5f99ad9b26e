#include "cursorfile/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

namespace curedit {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryPrefix = ".curedit-";
constexpr std::string_view kTemporarySuffix = ".tmp";
// What older builds named the link they were about to rename into place.
constexpr std::string_view kOldStagingLinkPrefix = ".curedit-link-";

Text bytesText(std::uintmax_t count) {
    return Text(CUREDIT_COUNTED_TEXT("Files", "%n байт|%n байт|%n байт"),
                static_cast<std::int64_t>(count));
}

// A name no other temporary uses at the same time; O_EXCL guards against the rest.
std::string temporaryName() {
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return std::string(kTemporaryPrefix) + std::to_string(::getpid()) + "-" +
           std::to_string(ticks) + "-" + std::to_string(counter++) + std::string(kTemporarySuffix);
}

bool sameEntry(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether fd, just opened or made under path, is still what path names: a cleaner may have
// removed it in between.
bool stillNamed(int fd, const fs::path& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           sameEntry(opened, named);
}

int writeAll(const FileOps& ops, int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const long written = ops.write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A file that takes nothing would loop for ever.
        if (written == 0) return EIO;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Writes, flushes and closes fd through ops; 0 or the first errno. fd is closed either way.
int writeSyncClose(const FileOps& ops, int fd, const std::uint8_t* data, std::size_t size) {
    int error = writeAll(ops, fd, data, size);
    if (error == 0 && ops.syncEach && ops.fsync(fd) != 0) error = errno;
    if (ops.close(fd) != 0 && error == 0) error = errno;
    return error;
}

// Where a save to path lands: path itself, or the file a chain of symbolic links leads to,
// so that saving over a link replaces what it points at and keeps the link. A chain that
// does not end (a loop) stops at a link.
fs::path followLinks(fs::path path) {
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) break;
        const fs::path target = fs::read_symlink(path, error);
        if (error) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// Reads at most limit + 1 bytes of a regular file, so that a file grown past the limit is
// noticed without reading it all. The buffer starts at the size the file had when it was
// opened (expected) and one byte more, and grows only if the file turns out longer, so a small
// file never costs a buffer of the limit's size. A regular file gives less than asked only at
// its end: the file is what it held then, with no further read to find the end.
bool readUpTo(int fd, std::size_t limit, std::size_t expected, std::vector<std::uint8_t>& bytes) {
    bytes.assign(std::min(expected, limit) + 1, 0);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const std::size_t asked = bytes.size() - filled;
        const ssize_t got = ::read(fd, bytes.data() + filled, asked);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        filled += static_cast<std::size_t>(got);
        if (static_cast<std::size_t>(got) < asked) break;
        if (filled == bytes.size() && filled <= limit)
            bytes.resize(std::min(limit + 1, 2 * bytes.size()), 0);
    }
    bytes.resize(filled);
    return true;
}

// A rename that never replaces: EEXIST when to exists. Where the file system cannot say so
// in one call, it is looked at first.
int renameWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

Text errnoReason(int err, FileAction action) {
    switch (err) {
        case ENOENT:
            return action == FileAction::Open ? CUREDIT_TEXT("Files", "нет такого файла")
                                              : CUREDIT_TEXT("Files", "нет такого каталога");
        case EACCES:
        case EPERM:
            return CUREDIT_TEXT("Files", "доступ запрещён");
        case EISDIR:
            return CUREDIT_TEXT("Files", "это каталог");
        case ENOTDIR:
            return CUREDIT_TEXT("Files", "часть пути не является каталогом");
        case ENAMETOOLONG:
            return CUREDIT_TEXT("Files", "слишком длинное имя");
        case ENOSPC:
            return CUREDIT_TEXT("Files", "нет места на диске");
        case EDQUOT:
            return CUREDIT_TEXT("Files", "превышена дисковая квота");
        case EROFS:
            return CUREDIT_TEXT("Files", "диск доступен только для чтения");
        case EIO:
            return CUREDIT_TEXT("Files", "ошибка ввода-вывода");
        case ELOOP:
            return CUREDIT_TEXT("Files", "слишком много символических ссылок");
        case EMFILE:
        case ENFILE:
            return CUREDIT_TEXT("Files", "открыто слишком много файлов");
        case EFBIG:
            return CUREDIT_TEXT("Files", "файл слишком велик");
        case EINVAL:
            return CUREDIT_TEXT("Files", "недопустимое имя файла");
        case EBUSY:
        case ETXTBSY:
            return CUREDIT_TEXT("Files", "файл занят");
        default:
            // Rare causes keep the system's own wording rather than a vague one.
            return Text(CUREDIT_TEXT("Files", "системная ошибка %1 (%2)"),
                        {Text::number(err), Text::verbatim(std::generic_category().message(err))});
    }
}

Text fileFailure(FileAction action, const std::string& name, Text reason) {
    std::vector<Text> arguments{Text::verbatim(name), std::move(reason)};
    switch (action) {
        case FileAction::Save:
            return Text(CUREDIT_TEXT("Files", "Не удалось сохранить файл «%1»: %2"), arguments);
        case FileAction::Open:
            return Text(CUREDIT_TEXT("Files", "Не удалось открыть файл «%1»: %2"), arguments);
        case FileAction::MakeFolder:
            return Text(CUREDIT_TEXT("Files", "Не удалось создать папку «%1»: %2"), arguments);
        case FileAction::MakeLink:
            return Text(CUREDIT_TEXT("Files", "Не удалось создать ссылку «%1»: %2"), arguments);
        case FileAction::Remove:
            break;
    }
    return Text(CUREDIT_TEXT("Files", "Не удалось удалить «%1»: %2"), arguments);
}

bool FileError::missing() const { return code_ == ENOENT; }
bool FileError::taken() const { return code_ == EEXIST; }

FileOps systemFileOps() {
    return FileOps{
        [](int fd, const void* data, std::size_t size) -> long { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); },
        [](int fd) { return ::close(fd); },
        [](const char* from, const char* to) { return std::rename(from, to); },
    };
}

namespace {

// A regular file opened for reading, after the checks readFileBytes promises, and its size; the
// refusal's reason otherwise.
struct OpenedForReading {
    int fd = -1;
    std::uintmax_t size = 0;
};
Result<OpenedForReading> openForReading(const fs::path& path, std::uintmax_t maxBytes,
                                        Links links) {
    using Opened = Result<OpenedForReading>;
    const std::string name = path.string();
    if (name.empty() || name.find('\0') != std::string::npos)
        return Opened::failure(CUREDIT_TEXT("Files", "недопустимое имя файла"));

    // What was opened is judged, never the name: opened without blocking, a FIFO never waits
    // for a writer, and a huge file is refused before anything of it is read.
    const bool follow = links == Links::Follow;
    auto judge = [maxBytes](const struct stat& info) -> std::optional<Text> {
        if (S_ISDIR(info.st_mode)) return CUREDIT_TEXT("Files", "это каталог");
        if (!S_ISREG(info.st_mode)) return kNotARegularFile;
        if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
            return Text(CUREDIT_TEXT("Files", "файл слишком велик (%1)"),
                        {bytesText(static_cast<std::uintmax_t>(info.st_size))});
        return std::nullopt;
    };
    struct stat info {};
    const int fd = ::open(path.c_str(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        // The name says why, as it would have before any opening: a link not followed is not
        // a regular file, and what it is comes before whether it may be read.
        const int openError = errno;
        if ((follow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0)
            return Opened::failure(errnoReason(errno, FileAction::Open));
        if (std::optional<Text> refused = judge(info)) return Opened::failure(std::move(*refused));
        return Opened::failure(errnoReason(openError, FileAction::Open));
    }
    std::optional<Text> refused = ::fstat(fd, &info) == 0 ? judge(info) : kNotARegularFile;
    if (refused) {
        ::close(fd);
        return Opened::failure(std::move(*refused));
    }
    return OpenedForReading{fd, static_cast<std::uintmax_t>(info.st_size)};
}

}  // namespace

Result<std::vector<std::uint8_t>> readFileBytes(const fs::path& path, std::uintmax_t maxBytes,
                                                Links links) {
    using Bytes = std::vector<std::uint8_t>;
    auto refuse = [&](Text reason) {
        return Result<Bytes>::failure(
            fileFailure(FileAction::Open, path.string(), std::move(reason)));
    };
    const Result<OpenedForReading> opened = openForReading(path, maxBytes, links);
    if (!opened) return refuse(opened.text());
    Bytes bytes;
    const bool read = readUpTo(opened->fd, static_cast<std::size_t>(maxBytes),
                               static_cast<std::size_t>(opened->size), bytes);
    const int readError = errno;
    ::close(opened->fd);
    if (!read) return refuse(errnoReason(readError, FileAction::Open));
    if (bytes.size() > maxBytes) return refuse(CUREDIT_TEXT("Files", "файл слишком велик"));
    return bytes;
}

Result<FilePieces> FilePieces::open(const fs::path& path, Links links) {
    const Result<OpenedForReading> opened =
        openForReading(path, std::numeric_limits<std::uintmax_t>::max(), links);
    if (!opened)
        return Result<FilePieces>::failure(
            fileFailure(FileAction::Open, path.string(), opened.text()));
    return FilePieces(opened->fd, opened->size);
}

FilePieces::FilePieces(FilePieces&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

FilePieces& FilePieces::operator=(FilePieces&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
    }
    return *this;
}

FilePieces::~FilePieces() {
    if (fd_ >= 0) ::close(fd_);
}

bool FilePieces::read(std::uint64_t offset, std::span<std::uint8_t> into) const {
    std::size_t filled = 0;
    while (filled < into.size()) {
        const ssize_t got = ::pread(fd_, into.data() + filled, into.size() - filled,
                                    static_cast<off_t>(offset + filled));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

bool isTemporaryName(std::string_view name) {
    return name.size() > kTemporaryPrefix.size() + kTemporarySuffix.size() &&
           name.starts_with(kTemporaryPrefix) && name.ends_with(kTemporarySuffix) &&
           name.find('/') == std::string_view::npos;
}

void removeLeftovers(const fs::path& folder) {
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!listing) return;
    const int dir = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        const bool oldStagingLink = name.starts_with(kOldStagingLinkPrefix);
        if (!isTemporaryName(name) && !oldStagingLink) continue;
        struct stat named {};
        if (::fstatat(dir, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (oldStagingLink) {
            if (S_ISLNK(named.st_mode)) ::unlinkat(dir, entry->d_name, 0);
            continue;
        }
        // Only what the editor makes: a file or a folder, never a link or a device.
        if (!S_ISREG(named.st_mode) && !S_ISDIR(named.st_mode)) continue;
        const int fd =
            ::openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {};
        // Locked: an editor is writing it. Unlockable (no locks on this disk): left alone.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
            sameEntry(opened, named)) {
            std::error_code ignored;
            if (S_ISDIR(named.st_mode))
                fs::remove_all(folder / entry->d_name, ignored);  // never follows a link
            else
                ::unlinkat(dir, entry->d_name, 0);
        }
        ::close(fd);
    }
    ::closedir(listing);
}

Temporary::Temporary(const fs::path& folder, Kind kind, mode_t mode) : kind_(kind) {
    const fs::path base = folder.empty() ? fs::path(".") : folder;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = base / temporaryName();
        if (kind == Kind::File) {
            fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                         mode != 0 ? mode : 0666);
            if (fd_ < 0) {
                if (errno == EEXIST) continue;
                error_ = errno;
                return;
            }
            lock_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
        } else {
            if (::mkdir(path_.c_str(), mode != 0 ? mode : 0777) != 0) {
                if (errno == EEXIST) continue;
                error_ = errno;
                return;
            }
            lock_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        // A cleaner that got here first removes it: take another name.
        const bool lockedByOther =
            lock_ < 0 || (::flock(lock_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK);
        if (lockedByOther || !stillNamed(lock_, path_)) {
            if (fd_ >= 0) ::close(fd_);
            if (lock_ >= 0) ::close(lock_);
            fd_ = lock_ = -1;
            continue;
        }
        return;
    }
    error_ = EEXIST;
}

Temporary::~Temporary() {
    if (fd_ >= 0) ::close(fd_);
    if (error_ == 0 && !placed_) {
        if (kind_ == Kind::File) {
            ::unlink(path_.c_str());
        } else {
            std::error_code ignored;
            fs::remove_all(path_, ignored);
        }
    }
    if (lock_ >= 0) ::close(lock_);
}

FileError Temporary::finish(const std::uint8_t* data, std::size_t size, const FileOps& ops) {
    if (error_ != 0) return error();
    if (fd_ < 0) return FileError::fromErrno(EBADF);
    const int fd = fd_;
    fd_ = -1;
    return FileError::fromErrno(writeSyncClose(ops, fd, data, size));
}

FileError Temporary::finishFolder() {
    if (error_ != 0) return error();
    return FileError::fromErrno(::fsync(lock_) == 0 ? 0 : errno);
}

FileError Temporary::keepMode(mode_t mode) {
    if (error_ != 0) return error();
    return FileError::fromErrno(::fchmod(lock_, mode) == 0 ? 0 : errno);
}

FileError Temporary::renameOver(const fs::path& target, const FileOps& ops) {
    if (error_ != 0) return error();
    if (ops.rename(path_.c_str(), target.c_str()) != 0) return FileError::fromErrno(errno);
    placed_ = true;
    return {};
}

FileError Temporary::renameNew(const fs::path& target) {
    if (error_ != 0) return error();
    // A folder renamed over one that is not empty: the name is taken all the same.
    if (const int error = renameWithoutReplacing(path_, target); error != 0)
        return FileError::fromErrno(error == ENOTEMPTY ? EEXIST : error);
    placed_ = true;
    return {};
}

FileError Temporary::linkNew(const fs::path& target) {
    if (error_ != 0) return error();
    return FileError::fromErrno(::link(path_.c_str(), target.c_str()) == 0 ? 0 : errno);
}

FileLock Temporary::takeLock() {
    if (kind_ != Kind::File) return FileLock();
    return FileLock(std::exchange(lock_, -1));
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), state_(std::exchange(other.state_, State::Failed)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::Failed);
    }
    return *this;
}

FileLock FileLock::take(const fs::path& path) {
    const auto without = [](int fd, State state) {
        if (fd >= 0) ::close(fd);
        FileLock lock;
        lock.state_ = state;
        return lock;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return without(-1, errno == ENOENT ? State::Gone : State::Failed);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) return without(fd, State::Failed);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return without(fd, errno == EWOULDBLOCK ? State::HeldByOther : State::Failed);
    // The one who held it may have removed it just before letting go.
    if (!stillNamed(fd, path)) return without(fd, State::Gone);
    return FileLock(fd);
}

Status writeFileAtomically(const fs::path& requested, const std::uint8_t* data, std::size_t size,
                           const FileOps& ops, Links links) {
    const std::string name = requested.string();
    auto fail = [&](Text reason) {
        return Status::failure(fileFailure(FileAction::Save, name, std::move(reason)));
    };
    if (name.empty() || name.find('\0') != std::string::npos || !requested.has_filename() ||
        requested.filename() == "." || requested.filename() == "..")
        return fail(CUREDIT_TEXT("Files", "недопустимое имя файла"));
    const bool follow = links == Links::Follow;
    const fs::path path = follow ? followLinks(requested) : requested;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");

    // What is there now, as the system sees it: with Follow the kernel's own lookup, which
    // also knows the links of /proc and /dev/fd that no chain of names leads through.
    struct stat existing {};
    bool replacing = false;
    if ((follow ? ::stat(requested.c_str(), &existing) : ::lstat(path.c_str(), &existing)) == 0) {
        if (S_ISDIR(existing.st_mode)) return fail(errnoReason(EISDIR, FileAction::Save));
        if (!S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) return fail(kNotARegularFile);
        replacing = S_ISREG(existing.st_mode);
    } else if (follow && errno == ELOOP) {
        return fail(errnoReason(ELOOP, FileAction::Save));
    }
    // Replacing by rename would get past a file the user made read-only; writing over it in
    // place would not, so neither does this.
    if (replacing && ::access(path.c_str(), W_OK) != 0)
        return fail(errnoReason(errno, FileAction::Save));

    if (ops.cleanEach) removeLeftovers(folder);
    // The temporary file lives beside the target so that the rename stays on one disk.
    Temporary temporary(folder, Temporary::Kind::File);
    if (const FileError error = temporary.error()) return fail(error.reason(FileAction::Save));
    // A replaced file keeps its permissions, as it would if it were written over in place.
    if (replacing) {
        if (const FileError error = temporary.keepMode(existing.st_mode & 07777))
            return fail(error.reason(FileAction::Save));
    }
    if (const FileError error = temporary.finish(data, size, ops))
        return fail(error.reason(FileAction::Save));
    if (const FileError error = temporary.renameOver(path, ops))
        return fail(error.reason(FileAction::Save));
    if (ops.syncEach) syncFolder(folder);
    return Status::success();
}

fs::path savedPath(const fs::path& path) { return followLinks(path); }

FileError writeNewFile(const fs::path& path, const std::uint8_t* data, std::size_t size,
                       const FileOps& ops, mode_t mode) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return FileError::fromErrno(errno);
    const int error = writeSyncClose(ops, fd, data, size);
    if (error != 0) ::unlink(path.c_str());
    return FileError::fromErrno(error);
}

EntryKind entryKind(const fs::path& path, Links links, FileError* why) {
    struct stat info {};
    const bool follow = links == Links::Follow;
    const int error =
        (follow ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) == 0 ? 0 : errno;
    if (why) *why = FileError::fromErrno(error);
    if (error == ENOENT) return EntryKind::Missing;
    if (error != 0) return error == ELOOP ? EntryKind::Loop : EntryKind::Unreachable;
    if (S_ISREG(info.st_mode)) return EntryKind::File;
    if (S_ISDIR(info.st_mode)) return EntryKind::Folder;
    if (S_ISLNK(info.st_mode)) return EntryKind::Link;
    return EntryKind::Special;
}

std::optional<FileId> fileId(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

bool sameFile(const fs::path& a, const fs::path& b) {
    const std::optional<FileId> first = fileId(a);
    return first && first == fileId(b);
}

bool isExecutableFile(const fs::path& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

FileError folderWriteError(const fs::path& folder) {
    struct stat info {};
    const char* name = folder.empty() ? "." : folder.c_str();
    if (::stat(name, &info) != 0) return FileError::fromErrno(errno);
    if (!S_ISDIR(info.st_mode)) return FileError::fromErrno(ENOTDIR);
    return FileError::fromErrno(::access(name, W_OK | X_OK) == 0 ? 0 : errno);
}

std::string linkTarget(const fs::path& path) {
    std::error_code error;
    fs::path target = fs::read_symlink(path, error);
    return error ? std::string() : target.string();
}

Result<std::vector<std::string>> folderNames(const fs::path& folder) {
    using Names = std::vector<std::string>;
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!listing)
        return Result<Names>::failure(
            fileFailure(FileAction::Open, folder.string(), errnoReason(errno, FileAction::Open)));
    Names names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(listing);
    return names;
}

Status removeEntry(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return FileError::fromErrno(EISDIR).status(FileAction::Remove, path.string());
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return Status::success();
    return FileError::fromErrno(errno).status(FileAction::Remove, path.string());
}

void removeEmptyFolder(const fs::path& folder) { ::rmdir(folder.c_str()); }

FileError writeStandardOutput(const std::uint8_t* data, std::size_t size) {
    errno = 0;
    const bool written = std::fwrite(data, 1, size, stdout) == size && std::fflush(stdout) == 0;
    return FileError::fromErrno(written ? 0 : errno != 0 ? errno : EIO);
}

FileError renameThrough(const FileOps& ops, const fs::path& from, const fs::path& to) {
    return FileError::fromErrno(ops.rename(from.c_str(), to.c_str()) == 0 ? 0 : errno);
}

FileError renameEntry(const fs::path& from, const fs::path& to) {
    return FileError::fromErrno(::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno);
}

FileError linkEntry(const fs::path& from, const fs::path& to) {
    return FileError::fromErrno(::link(from.c_str(), to.c_str()) == 0 ? 0 : errno);
}

FileError makeLink(const std::string& target, const fs::path& path) {
    return FileError::fromErrno(::symlink(target.c_str(), path.c_str()) == 0 ? 0 : errno);
}

Status placeLink(const fs::path& link, const std::string& target) {
    // A link an earlier build made stays: it already says what this one would.
    if (entryKind(link) == EntryKind::Link && linkTarget(link) == target) return Status::success();
    const fs::path folder = link.has_parent_path() ? link.parent_path() : fs::path(".");
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        const fs::path staged = folder / temporaryName();
        if (::symlink(target.c_str(), staged.c_str()) != 0) {
            error = errno;
            continue;
        }
        error = ::rename(staged.c_str(), link.c_str()) == 0 ? 0 : errno;
        if (error != 0) ::unlink(staged.c_str());
        break;
    }
    return FileError::fromErrno(error).status(FileAction::MakeLink, link.string());
}

FileError makeFolders(const fs::path& folder, mode_t mode, fs::path& failed,
                      std::vector<fs::path>* made) {
    fs::path partial;
    for (const fs::path& part : folder) {
        if (part.empty()) continue;  // a trailing slash
        partial /= part;
        if (::mkdir(partial.c_str(), mode) == 0) {
            if (made) made->push_back(partial);
            continue;
        }
        int error = errno;
        if (error == EEXIST) {
            struct stat info {};
            if (::stat(partial.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
            error = ENOTDIR;
        }
        failed = partial;
        return FileError::fromErrno(error);
    }
    return {};
}

FileError syncFiles(const std::vector<fs::path>& files, const FileOps& ops, std::size_t& failed) {
    const auto flush = [&ops](const fs::path& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return errno;
        const int error = ops.fsync(fd) == 0 ? 0 : errno;
        ::close(fd);
        return error;
    };
    // Several at once; what is told is the first file, in order, that failed.
    std::vector<int> errors(files.size(), 0);
    forEachAtOnce(0, files.size(), 8, [&](std::size_t i) { errors[i] = flush(files[i]); });
    for (std::size_t i = 0; i < errors.size(); ++i) {
        if (errors[i] == 0) continue;
        failed = i;
        return FileError::fromErrno(errors[i]);
    }
    return {};
}

void forEachAtOnce(std::size_t begin, std::size_t end, std::size_t perThread,
                   const std::function<void(std::size_t)>& each) {
    if (begin >= end) return;
    std::atomic<std::size_t> next{begin};
    const auto work = [&] {
        for (std::size_t i; (i = next++) < end;) each(i);
    };
    const std::size_t wanted = (end - begin + perThread - 1) / std::max<std::size_t>(perThread, 1);
    std::vector<std::thread> helpers;
    try {
        for (std::size_t i = 1; i < std::min<std::size_t>(4, wanted); ++i)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
    }
    work();
    for (std::thread& helper : helpers) helper.join();
}

Status syncBatch(const std::vector<fs::path>& files, const std::vector<fs::path>& folders) {
    const auto failure = [](const fs::path& path, int error) {
        return Status::failure(
            fileFailure(FileAction::Save, path.string(), errnoReason(error, FileAction::Save)));
    };
    std::size_t failed = 0;
    if (const FileError error = syncFiles(files, systemFileOps(), failed))
        return error.status(FileAction::Save, files[failed].string());
    // A folder named through a link is the folder whose names changed.
    for (const fs::path& folder : folders) {
        const fs::path path = folder.empty() ? fs::path(".") : folder;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_DIRECTORY);
        int error = fd < 0 ? errno : 0;
        if (fd >= 0 && ::fsync(fd) != 0) error = errno;
        if (fd >= 0) ::close(fd);
        if (error != 0) return failure(path, error);
    }
    return Status::success();
}

void syncFolder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace curedit
