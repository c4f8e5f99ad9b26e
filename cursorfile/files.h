#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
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
// file flushed, several at a time, through ops.fsync. 0, or the errno of the first file, in
// order, whose flush failed, and failed its index.
int syncFiles(const std::vector<std::filesystem::path>& files, const FileOps& ops,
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

// ---- Temporary names ----------------------------------------------------------------------

// The editor's temporary files and folders are named ".curedit-<unique>.tmp" and live beside
// what they become. While one is in use its writer holds a lock on it (flock), so a leftover
// of a killed editor is told from one being written: the next write into that folder removes
// every unlocked one (a leftover folder with all it holds), and nothing else.
bool isTemporaryName(std::string_view name);
void removeLeftovers(const std::filesystem::path& folder);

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

    int error() const { return error_; }  // 0, or the errno of the failed creation
    const std::filesystem::path& path() const { return path_; }

    // A file only: writes all of data (a write that takes nothing is an EIO, not a loop),
    // flushes it to disk and closes the file (the lock stays), through ops. 0 or the errno;
    // on failure the file is of no further use. A folder: its contents are flushed.
    int finish(const std::uint8_t* data, std::size_t size, const FileOps& ops);
    int finishFolder();
    // Gives it these permission bits; 0 or the errno.
    int keepMode(mode_t mode);

    // Gives it its final name. renameOver replaces whatever entry target is (never following
    // a link), through ops; renameNew and linkNew never replace anything (EEXIST if target
    // exists). linkNew keeps the temporary name too, for the next linkNew; the destructor
    // removes it.
    int renameOver(const std::filesystem::path& target, const FileOps& ops = systemFileOps());
    int renameNew(const std::filesystem::path& target);
    int linkNew(const std::filesystem::path& target);

    // A file only: hands the lock over to the caller, who releases it by closing the
    // descriptor returned (-1 when there is none). The file stays locked under every name it
    // was given, also once this object has removed its temporary name.
    int takeLock();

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
// being prepared): created exclusively, written whole and flushed. 0 or the errno; a failed
// file is removed.
int writeNewFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size,
                 const FileOps& ops, mode_t mode = 0666);

// ---- Folders ------------------------------------------------------------------------------

// Makes folder and the folders above it that are missing, each with mode (less umask). 0 or
// the errno; failed names the folder that could not be made, or that exists but is no folder
// (ENOTDIR). made, when given, gets the folders made, outermost first.
int makeFolders(const std::filesystem::path& folder, mode_t mode, std::filesystem::path& failed,
                std::vector<std::filesystem::path>* made = nullptr);

// Makes the names in folder durable. Best effort: it runs after the change is visible.
void syncFolder(const std::filesystem::path& folder);

}  // namespace curedit
