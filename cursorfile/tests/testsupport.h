#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "cursorfile.h"
#include "editorstate.h"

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
        const std::string name = fs::relative(entry.path(), folder).string();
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

// Compares every field of two states and says which one differs first.
inline ::testing::AssertionResult sameState(const EditorState& a, const EditorState& b) {
    auto differs = [](const char* field) {
        return ::testing::AssertionFailure() << field << " differs";
    };
    if (a.flopn != b.flopn) return differs("flopn");
    if (a.setb != b.setb) return differs("setb");
    if (a.hotx != b.hotx || a.hoty != b.hoty)
        return ::testing::AssertionFailure() << "hotspot (" << a.hotx << ", " << a.hoty << ") vs ("
                                             << b.hotx << ", " << b.hoty << ")";
    if (a.mdown != b.mdown) return differs("mdown");
    if (a.tool != b.tool) return differs("tool");
    if (a.csize != b.csize) return differs("csize");
    for (int c = 0; c <= kGridMax; ++c)
        for (int r = 0; r <= kGridMax; ++r)
            if (a.cellpic[c][r] != b.cellpic[c][r] || a.andmask[c][r] != b.andmask[c][r] ||
                a.xormask[c][r] != b.xormask[c][r])
                return ::testing::AssertionFailure() << "cell (" << c << ", " << r << ") differs";
    if (a.mx != b.mx || a.my != b.my) return differs("pointer");
    if (a.rdcol != b.rdcol || a.rdrow != b.rdrow) return differs("readout");
    if (a.qqq != b.qqq) return differs("qqq");
    if (a.flname != b.flname) return differs("flname");
    return ::testing::AssertionSuccess();
}

inline CellKind kindFromIndex(unsigned index) { return kCellKinds[index % 4].kind; }

// A drawing of random cells, hotspot anywhere in 0..31, and junk in column and row 0.
inline EditorState randomDrawing(unsigned seed) {
    std::mt19937 random(seed);
    EditorState state = startUp();
    for (int c = 0; c <= kGridMax; ++c)
        for (int r = 0; r <= kGridMax; ++r) setCell(state, c, r, kindFromIndex(random()));
    state.hotx = static_cast<int>(random() % 32);
    state.hoty = static_cast<int>(random() % 32);
    return state;
}

// True when cells 1..32 and the hotspot of two states agree.
inline ::testing::AssertionResult sameCursor(const EditorState& a, const EditorState& b) {
    if (a.hotx != b.hotx || a.hoty != b.hoty)
        return ::testing::AssertionFailure() << "hotspot differs";
    for (int c = 1; c <= kGridMax; ++c)
        for (int r = 1; r <= kGridMax; ++r)
            if (a.cellpic[c][r] != b.cellpic[c][r] || a.andmask[c][r] != b.andmask[c][r] ||
                a.xormask[c][r] != b.xormask[c][r])
                return ::testing::AssertionFailure() << "cell (" << c << ", " << r << ") differs";
    return ::testing::AssertionSuccess();
}

// Puts the process in a folder for the test's lifetime; perevod saves relative to it.
class WorkingFolder {
  public:
    explicit WorkingFolder(const fs::path& folder) : saved_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~WorkingFolder() { fs::current_path(saved_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

  private:
    fs::path saved_;
};

// Runs body where file permissions apply: in a child process that has given up root when
// the tests run as root, directly otherwise. Returns what body returned, or nullopt when
// the child could not give up root.
inline std::optional<std::string> runUnprivileged(const std::function<std::string()>& body) {
    if (::geteuid() != 0) return body();
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(fds[0]);
        constexpr uid_t kNobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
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

}  // namespace curedit::testing
