#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/status.h"

// Every file the editor reads or writes goes through here: small files read without ever
// blocking, files replaced or created whole, the editor's temporary names, folders made and
// synced, and one wording of every failure, as texts shown in the program's language. Plain
// POSIX, no Qt.
namespace curedit {

// ---- The wording of failures ------------------------------------------------------------

enum class FileAction {
    Save,        // "Не удалось сохранить файл «name»: …"
    Open,        // "Не удалось открыть файл «name»: …"
    MakeFolder,  // "Не удалось создать папку «name»: …"
    MakeLink,    // "Не удалось создать ссылку «name»: …"
    Remove,      // "Не удалось удалить «name»: …"
};

// A short reason for errno value err, e.g. "доступ запрещён". A missing path means a
// missing file when opening and a missing folder for everything else.
Text errnoReason(int err, FileAction action);

// The whole sentence: the action, the name in «», and the reason.
Text fileFailure(FileAction action, const std::string& name, Text reason);

// The reason given for a FIFO, a device or a socket where a file was expected.
inline constexpr TextKey kNotARegularFile = CUREDIT_TEXT("Files", "это не обычный файл");

// Why a call of this module failed, as the system said it, or nothing when it did not: the
// system's error numbers stay inside this module, and leave it as this or as a sentence.
class FileError {
  public:
    FileError() = default;  // no failure
    // An error number, e.g. what a FileOps call set errno to (0: no failure).
    static FileError fromErrno(int err) {
        FileError error;
        error.code_ = err;
        return error;
    }
    explicit operator bool() const { return code_ != 0; }  // true when it failed
    bool missing() const;                                  // the entry is not there
    bool taken() const;                                    // the name is taken already
    Text reason(FileAction action) const { return errnoReason(code_, action); }
    // The sentence of fileFailure for name.
    Text sentence(FileAction action, const std::string& name) const {
        return fileFailure(action, name, reason(action));
    }
    Status status(FileAction action, const std::string& name) const {
        return *this ? Status::failure(sentence(action, name)) : Status::success();
    }
    bool operator==(const FileError&) const = default;

  private:
    int code_ = 0;
};

// ---- Fault injection ----------------------------------------------------------------------

// The system calls a writer makes on the file it writes and on the name it gives it, each
// returning what the POSIX call of that name returns and setting errno on failure. Every
// writer of the editor takes one, so that tests can make a write, flush, close or rename fail
// part-way.
struct FileOps {
    std::function<long(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char* from, const char* to)> rename;
    // False for a batch of many files made durable together at its end (syncBatch):
    // each file and its folder are then not flushed one by one, which costs a disk commit each.
    bool syncEach = true;
    // False when the batch removes the leftovers of its folders once, before it starts
    // (removeLeftovers), instead of every file's write listing the folder again.
    bool cleanEach = true;
};
FileOps systemFileOps();

// The same calls for a batch: syncEach and cleanEach false.
inline FileOps batchFileOps(FileOps ops) {
    ops.syncEach = false;
    ops.cleanEach = false;
    return ops;
}

// Ends a batch: flushes every file written, several at a time, then every folder that got a
// new name. The first flush commits the file system's journal for them all, so the rest cost
// little. Before it
// succeeds no file of the batch may be reported saved; the message names the first path that
// failed and the reason.
Status syncBatch(const std::vector<std::filesystem::path>& files,
                 const std::vector<std::filesystem::path>& folders);

// The flushing of syncBatch for files not yet given their names (a staged install): every
// file flushed, several at a time, through ops.fsync. Nothing, or the error of the first file,
// in order, whose flush failed, and failed its index.
FileError syncFiles(const std::vector<std::filesystem::path>& files, const FileOps& ops,
                    std::size_t& failed);

// Calls each(i) for every i in [begin, end), on up to four threads at once, one for every
// perThread items: a write or a flush mostly waits on the disk, and the disk merges what
// several ask at once. Each i goes to exactly one call; returns when all are done. Without
// another thread (none can be made now) the calling one does them all.
void forEachAtOnce(std::size_t begin, std::size_t end, std::size_t perThread,
                   const std::function<void(std::size_t)>& each);

// ---- Reading ------------------------------------------------------------------------------

// What a path that is a symbolic link means to a writer or reader.
enum class Links {
    Follow,  // the file the chain of links leads to is read or replaced; the links stay
    Never,   // the link itself is the entry: never read through, and replaced by a rename
};

// Reads a whole file of at most maxBytes. Refused before opening: a path that is missing,
// not a regular file (a folder, a FIFO, a device; with Links::Never also a link) or larger
// than maxBytes. The file is opened without blocking and read to its end, and the bytes
// actually read are what is returned, so a file that shrinks or grows meanwhile is judged by
// what it held. Messages read "Не удалось открыть файл «path»: reason".
Result<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path,
                                                std::uintmax_t maxBytes,
                                                Links links = Links::Follow);

// A regular file opened for reading pieces of it where a format's table says they lie, so that
// a file of any size costs only what is read of it. Opened with readFileBytes's checks, size
// aside; the size is the one the open file has.
class FilePieces {
  public:
    static Result<FilePieces> open(const std::filesystem::path& path, Links links = Links::Follow);
    FilePieces(FilePieces&& other) noexcept;
    FilePieces& operator=(FilePieces&& other) noexcept;
    FilePieces(const FilePieces&) = delete;
    FilePieces& operator=(const FilePieces&) = delete;
    ~FilePieces();

    std::uint64_t size() const { return size_; }
    // Fills into with the bytes from offset; false when the file does not hold them all (it
    // shrank) or cannot be read.
    bool read(std::uint64_t offset, std::span<std::uint8_t> into) const;

  private:
    FilePieces(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

// ---- Temporary names ----------------------------------------------------------------------

// The editor's temporary files and folders are named ".curedit-<unique>.tmp" and live beside
// what they become. While one is in use its writer holds a lock on it (flock), so a leftover
// of a killed editor is told from one being written: the next write into that folder removes
// every unlocked one (a leftover folder with all it holds), and nothing else. The staging
// links earlier versions of the editor named ".curedit-link-<name>" (never locked, since a
// link cannot be) go with them.
bool isTemporaryName(std::string_view name);
void removeLeftovers(const std::filesystem::path& folder);

// A lock (flock) on a file, held for as long as this object lives, or the process, however
// it ends. Move only.
class FileLock {
  public:
    enum class State {
        Held,
        HeldByOther,
        Gone,    // missing, or renamed or removed while it was being locked
        Failed,  // not a regular file, or a disk without locks: nothing to hold
    };
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Locks the regular file path, never through a link and never waiting (a FIFO opens at
    // once and is not locked), as long as path still names the file locked.
    static FileLock take(const std::filesystem::path& path);
    State state() const { return state_; }
    bool held() const { return state_ == State::Held; }

  private:
    friend class Temporary;
    explicit FileLock(int fd) : fd_(fd), state_(fd >= 0 ? State::Held : State::Failed) {}
    int fd_ = -1;
    State state_ = State::Failed;
};

// A locked temporary file or folder, created in a folder under a fresh temporary name, and
// removed again (a folder with its contents) unless it was given its final name.
class Temporary {
  public:
    enum class Kind { File, Folder };
    // Creates it with mode less umask (by default 0666 for a file, 0777 for a folder); error()
    // tells why not. A file is opened for writing.
    Temporary(const std::filesystem::path& folder, Kind kind, mode_t mode = 0);
    ~Temporary();
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    FileError error() const { return FileError::fromErrno(error_); }  // of the creation
    const std::filesystem::path& path() const { return path_; }

    // A file only: writes all of data (a write that takes nothing is an EIO, not a loop),
    // flushes it to disk and closes the file (the lock stays), through ops; on failure the
    // file is of no further use. A folder: its contents are flushed.
    FileError finish(const std::uint8_t* data, std::size_t size, const FileOps& ops);
    FileError finishFolder();
    // Gives it these permission bits.
    FileError keepMode(mode_t mode);

    // Gives it its final name. renameOver replaces whatever entry target is (never following
    // a link), through ops; renameNew and linkNew never replace anything (taken() if target
    // exists). linkNew keeps the temporary name too, for the next linkNew; the destructor
    // removes it.
    FileError renameOver(const std::filesystem::path& target, const FileOps& ops = systemFileOps());
    FileError renameNew(const std::filesystem::path& target);
    FileError linkNew(const std::filesystem::path& target);

    // A file only: hands the lock over to the caller. The file stays locked under every name
    // it was given, also once this object has removed its temporary name, for as long as the
    // lock returned lives.
    FileLock takeLock();

  private:
    std::filesystem::path path_;
    Kind kind_;
    int fd_ = -1;    // the file, until finish closes it
    int lock_ = -1;  // holds the lock for as long as this object lives
    int error_ = 0;
    bool placed_ = false;
};

// ---- Writing ------------------------------------------------------------------------------

// Writes bytes to path so that a failure never leaves a damaged file behind: they go to a
// temporary file in the target's folder, which is flushed to disk and then renamed over the
// target, and the folder is synced. With Links::Follow a path that is a symbolic link is
// written through: the file it leads to gets the bytes and the link stays. With Links::Never
// a link at path is itself replaced and nothing it points at is touched. An existing target
// that is not a regular file (a folder, a FIFO, a device, a link to one) is refused and left
// as it is. A replaced file keeps its permission bits; a read-only one is not replaced. On
// failure the temporary file is removed, an existing file keeps its bytes, and the message
// ("Не удалось сохранить файл «path»: reason") names path and the reason.
Status writeFileAtomically(const std::filesystem::path& path, const std::uint8_t* data,
                           std::size_t size, const FileOps& ops = systemFileOps(),
                           Links links = Links::Follow);

inline Status writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                  const FileOps& ops = systemFileOps(),
                                  Links links = Links::Follow) {
    return writeFileAtomically(path, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                               bytes.size(), ops, links);
}

// The file writeFileAtomically with Links::Follow gives the bytes to: path itself, or the one
// its chain of symbolic links leads to. What a batch syncs at its end.
std::filesystem::path savedPath(const std::filesystem::path& path);

// Writes a new file at path inside a folder that nobody else uses yet (a temporary folder
// being prepared): created exclusively, written whole and flushed; a failed file is removed.
FileError writeNewFile(const std::filesystem::path& path, const std::uint8_t* data,
                       std::size_t size, const FileOps& ops, mode_t mode = 0666);

// ---- Entries ------------------------------------------------------------------------------

// What a path names: with Links::Never the entry itself (a link is a Link), with Links::Follow
// what its chain of links leads to (a chain that never ends is a Loop).
enum class EntryKind {
    Missing,      // nothing of that name, or a folder above it is missing
    File,         // a regular file
    Folder,       //
    Link,         // a symbolic link (Links::Never only)
    Special,      // a FIFO, a device or a socket
    Loop,         // symbolic links in a circle (Links::Follow only)
    Unreachable,  // it cannot be looked at (a folder above is no folder or closed to us, …)
};
// why, when given, gets the system's reason for Missing, Loop and Unreachable.
EntryKind entryKind(const std::filesystem::path& path, Links links = Links::Never,
                    FileError* why = nullptr);

// Whether a and b, each after its links, are one file (same device and inode); false when
// either cannot be looked at.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The file path names after its links, as the system tells files apart (device and inode);
// none when it cannot be looked at. Equal identities are one file.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    auto operator<=>(const FileId&) const = default;
};
std::optional<FileId> fileId(const std::filesystem::path& path);

// Whether path is, after its links, a regular file this process may run.
bool isExecutableFile(const std::filesystem::path& path);

// Why this process may not make and remove names in folder (after links), else nothing.
FileError folderWriteError(const std::filesystem::path& folder);
inline bool isWritableFolder(const std::filesystem::path& folder) {
    return !folder.empty() && !folderWriteError(folder);
}

// The target a symbolic link names, as written in it; empty when path is no link.
std::string linkTarget(const std::filesystem::path& path);

// The names in folder (not "." and ".."), in the order the system lists them. A folder that
// cannot be listed: "Не удалось открыть файл «folder»: reason".
Result<std::vector<std::string>> folderNames(const std::filesystem::path& folder);

// Removes the entry path, never following it: a file or a link (never a folder). One already
// gone is no failure. "Не удалось удалить «path»: reason".
Status removeEntry(const std::filesystem::path& path);
// Removes the empty folder path; one already gone, or not empty, is left and no failure.
void removeEmptyFolder(const std::filesystem::path& folder);

// Writes all of data to standard output and flushes it; a short write (a closed pipe, a full
// disk) is a failure.
FileError writeStandardOutput(const std::uint8_t* data, std::size_t size);

// The rename of ops (the fault injection's or the system's), from over to.
FileError renameThrough(const FileOps& ops, const std::filesystem::path& from,
                        const std::filesystem::path& to);

// Renames the entry from to to, replacing what to names (never following either). One gone
// already is missing().
FileError renameEntry(const std::filesystem::path& from, const std::filesystem::path& to);
// A second name, to, for the file from (a hard link); never replaces (taken()).
FileError linkEntry(const std::filesystem::path& from, const std::filesystem::path& to);
// A new symbolic link at path that says target; never replaces (taken()).
FileError makeLink(const std::string& target, const std::filesystem::path& path);

// Makes link a symbolic link that says target: one that already says it stays; anything else
// of that name (never followed) is replaced in one rename from a temporary name, so that what
// the old name pointed at is never touched. "Не удалось создать ссылку «link»: reason".
Status placeLink(const std::filesystem::path& link, const std::string& target);

// ---- Folders ------------------------------------------------------------------------------

// Makes folder and the folders above it that are missing, each with mode (less umask); on
// failure, failed names the folder that could not be made, or that exists but is no folder
// ("часть пути не является каталогом"). made, when given, gets the folders made, outermost
// first.
FileError makeFolders(const std::filesystem::path& folder, mode_t mode,
                      std::filesystem::path& failed,
                      std::vector<std::filesystem::path>* made = nullptr);

// Makes the names in folder durable. Best effort: it runs after the change is visible.
void syncFolder(const std::filesystem::path& folder);

}  // namespace curedit
