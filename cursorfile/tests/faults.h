#pragma once

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cursorfile/files.h"

// Disks that fail part-way, as every writer of the editor must survive them: each row makes
// the file calls of one write fail in its own way, and says what the user is told.
namespace curedit::testing {

// write passes budget bytes on, then fails with err.
inline FileOps failingWrite(std::size_t budget, int err) {
    FileOps ops = systemFileOps();
    auto left = std::make_shared<std::size_t>(budget);
    ops.write = [left, err](int fd, const void* data, std::size_t size) -> long {
        if (*left == 0) {
            errno = err;
            return -1;
        }
        const std::size_t now = std::min(size, *left);
        *left -= now;
        return ::write(fd, data, now);
    };
    return ops;
}

inline FileOps failingSync(int err) {
    FileOps ops = systemFileOps();
    ops.fsync = [err](int) {
        errno = err;
        return -1;
    };
    return ops;
}

inline FileOps failingClose(int err) {
    FileOps ops = systemFileOps();
    ops.close = [err](int fd) {
        ::close(fd);
        errno = err;
        return -1;
    };
    return ops;
}

// The k-th rename (1 for the first) fails with err; the others go through.
inline FileOps failingRename(int k, int err) {
    FileOps ops = systemFileOps();
    auto calls = std::make_shared<int>(0);
    ops.rename = [calls, k, err](const char* from, const char* to) {
        if (++*calls == k) {
            errno = err;
            return -1;
        }
        return std::rename(from, to);
    };
    return ops;
}

// A write that takes nothing and reports no error: a writer that looped on it would hang.
inline FileOps stalledWrite() {
    FileOps ops = systemFileOps();
    ops.write = [](int, const void*, std::size_t) -> long { return 0; };
    return ops;
}

struct FileFault {
    const char* name;
    FileOps (*ops)();
    std::string reason;  // the end of the message
};

inline void PrintTo(const FileFault& fault, std::ostream* out) { *out << fault.name; }

inline const std::vector<FileFault>& fileFaults() {
    static const std::vector<FileFault> faults{
        {"disk_full_part_way", [] { return failingWrite(100, ENOSPC); }, "нет места на диске"},
        {"disk_full_at_once", [] { return failingWrite(0, ENOSPC); }, "нет места на диске"},
        {"quota_on_the_last_byte", [] { return failingWrite(325, EDQUOT); },
         "превышена дисковая квота"},
        {"write_takes_nothing", stalledWrite, "ошибка ввода-вывода"},
        {"flush_fails", [] { return failingSync(EIO); }, "ошибка ввода-вывода"},
        {"close_fails", [] { return failingClose(ENOSPC); }, "нет места на диске"},
        {"rare_error_keeps_the_systems_words", [] { return failingWrite(10, EPROTO); },
         "системная ошибка 71 (Protocol error)"},
    };
    return faults;
}

}  // namespace curedit::testing
