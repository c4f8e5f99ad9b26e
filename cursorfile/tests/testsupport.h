#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/document.h"
#include "cursorfile/cursorfile.h"

namespace curedit::testing {

namespace fs = std::filesystem;

inline fs::path fixture(const std::string& relative) {
    return fs::path(CURSORFILE_TEST_DATA) / relative;
}

inline std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> toVector(const CursorBytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

// A fresh folder per test, removed afterwards.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "curedit-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

  private:
    fs::path path_;
};

// Every entry under a folder with its kind and, for regular files, its bytes: equal
// snapshots mean nothing was created, removed or changed. FIFOs are never opened.
inline std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        const auto status = entry.symlink_status();
        if (fs::is_regular_file(status)) {
            const auto bytes = readBytes(entry.path());
            entries[name] = "file:" + std::string(bytes.begin(), bytes.end());
        } else if (fs::is_directory(status)) {
            entries[name] = "dir";
        } else {
            entries[name] = "other";
        }
    }
    return entries;
}

inline CellKind kindFromIndex(unsigned index) { return kCellKinds[index % 4].kind; }

// A drawing of random cells, hotspot anywhere in 0..31.
inline Document randomDrawing(unsigned seed) {
    std::mt19937 random(seed);
    Document d;
    for (int c = 0; c < kCursorSize; ++c)
        for (int r = 0; r < kCursorSize; ++r) d.setCell(c, r, kindFromIndex(random()));
    const int x = static_cast<int>(random() % 32);
    d.setHotspot({x, static_cast<int>(random() % 32)});
    return d;
}

// Runs body in a forked child once prepare has succeeded there, and returns what body
// returned; nullopt when prepare failed or the child did not end normally. For what must not
// touch the test process: giving up root, a file-size limit, a library's global state.
inline std::optional<std::string> runInChild(const std::function<bool()>& prepare,
                                             const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(fds[0]);
        if (!prepare()) ::_exit(2);
        const std::string out = body();
        const ssize_t written = ::write(fds[1], out.data(), out.size());
        ::_exit(written == static_cast<ssize_t>(out.size()) ? 0 : 3);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[512];
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(got));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

// The wait status of child once it ends, or nullopt when it is still running after limit and
// has been killed: a guard against a hang, not a measure of speed.
inline std::optional<int> waitOrKill(pid_t child, std::chrono::seconds limit) {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return status;
}

// Where file permissions apply: as nobody when the tests run as root.
inline bool giveUpRoot() {
    if (::geteuid() != 0) return true;
    constexpr uid_t kNobody = 65534;
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// Runs body where file permissions apply: in a child process that has given up root when
// the tests run as root, directly otherwise. Returns what body returned, or nullopt when
// the child could not give up root.
inline std::optional<std::string> runUnprivileged(const std::function<std::string()>& body) {
    if (::geteuid() != 0) return body();
    return runInChild(giveUpRoot, body);
}

// A character device to save over: as root one made in dir with the numbers of /dev/full (a
// writer that replaced it harms nothing outside dir), else /dev/full itself, which nobody but
// root could replace.
inline fs::path deviceLikeDevFull(const fs::path& dir) {
    const fs::path made = dir / "full";
    if (::geteuid() == 0 && ::mknod(made.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0)
        return made;
    return "/dev/full";
}

}  // namespace curedit::testing
