#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

// Running another program and taking its answer: no shell, the arguments as given, stdin from
// /dev/null, what it prints bounded and a time limit, so that a program that hangs or talks
// without end never holds the editor. No Qt.
namespace curedit {

struct ProgramLimits {
    std::chrono::milliseconds timeout{10000};
    // Of stdout and of stderr each; a program that prints more is stopped.
    std::size_t maxOutput = 256 * 1024;
    // NAME=VALUE entries that replace, or add to, this process's environment for the program.
    std::vector<std::string> environment;
};

struct ProgramRun {
    enum class Ending {
        Exited,
        NotStarted,     // not found, or not executable
        TimedOut,       // still running at the limit: killed
        TooMuchOutput,  // printed more than the limit: killed
        Signalled,      // ended by a signal it did not ask for
    };
    Ending ending = Ending::NotStarted;
    int exitCode = -1;   // for Exited
    int signal = 0;      // for Signalled
    std::string output;  // what it printed on stdout
    std::string errors;  // and on stderr

    bool succeeded() const { return ending == Ending::Exited && exitCode == 0; }
    // Why it did not succeed, naming program, e.g. "программа «xrdb» завершилась с кодом 1:
    // …" with the first line it printed on stderr; empty when it succeeded.
    Text failure(std::string_view program, const ProgramLimits& limits = {}) const;
};

// Runs arguments[0] (a path, or a name looked up in PATH) with the rest of arguments as its
// own, in this process's environment (with limits.environment), and waits for it within
// limits.
ProgramRun runProgram(const std::vector<std::string>& arguments, const ProgramLimits& limits = {});

// The executable regular file name in the first folder of searchPath (folders separated by
// ':', as PATH) that has one; empty when none has, or name holds a '/'. Relative folders are
// skipped: where a program is found must not depend on where the editor was started.
std::filesystem::path findProgram(std::string_view name, std::string_view searchPath);

}  // namespace curedit
