/*
 * Runs another program directly, without a shell, collects what it writes to its two output
 * streams within limits of time and size, and words the reason when a run fails. runProgram goes
 * through fixed stages: make the pipes, spawn, read until both pipes end or a limit is hit, then
 * reap the child. The ending field carries the outcome between these stages, and failure turns it
 * into a message. findProgram is a separate lookup in a list of folders.
 */
#include "exchange/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <thread>

#include "cursorfile/files.h"

extern char** environ;

namespace curedit {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll would take a negative timeout as waiting without end. Less than a
// whole millisecond left is cut to 0 and so counts as the deadline passed.
std::chrono::milliseconds leftUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? left : std::chrono::milliseconds(0);
}

// The first line of what a program said on stderr, short enough for a message.
std::string firstLine(std::string_view text) {
    // Leading blank lines are skipped, so a message that starts with an empty line still gives its
    // first words.
    const auto start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return {};
    text = text.substr(start);
    text = text.substr(0, text.find('\n'));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
    constexpr std::size_t kMost = 300;
    std::string line(text.substr(0, kMost));
    // The cast matters where char is signed: bytes of UTF-8 letters would be negative there,
    // compare below 0x20 and turn into spaces.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return line.size() < text.size() ? line + "…" : line;
}

// This process's environment with overrides in place of the entries of the same names.
std::vector<std::string> environmentWith(const std::vector<std::string>& overrides) {
    // Whole names are compared, so an override of PATH leaves an entry such as PATHEXT alone.
    const auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view name = nameOf(*entry);
        bool replaced = false;
        for (const std::string& override : overrides) replaced |= nameOf(override) == name;
        if (!replaced) entries.emplace_back(*entry);
    }
    entries.insert(entries.end(), overrides.begin(), overrides.end());
    return entries;
}

// The pointers lead into the strings' own buffers, so the vector passed in must outlive the result
// and stay unchanged. The closing null is how exec finds the end of the list.
std::vector<char*> pointersTo(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (const std::string& string : strings) pointers.push_back(const_cast<char*>(string.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

// Gives an empty text for a run that exited with code 0. limits should be those the run was given,
// since the timeout message takes its seconds from them.
Text ProgramRun::failure(std::string_view program, const ProgramLimits& limits) const {
    const Text name = Text::verbatim(std::string(program));
    switch (ending) {
        case Ending::Exited: {
            if (exitCode == 0) return {};
            const std::string said = firstLine(errors);
            if (said.empty())
                return Text(CUREDIT_TEXT("Programs", "программа «%1» завершилась с кодом %2"),
                            {name, Text::number(exitCode)});
            return Text(CUREDIT_TEXT("Programs", "программа «%1» завершилась с кодом %2: %3"),
                        {name, Text::number(exitCode), Text::verbatim(said)});
        }
        case Ending::NotStarted:
            return Text(CUREDIT_TEXT("Programs", "не удалось запустить программу «%1»"), {name});
        case Ending::TimedOut: {
            // Whole seconds, cut down: a timeout of 2500 ms is reported as 2.
            const auto seconds =
                std::chrono::duration_cast<std::chrono::seconds>(limits.timeout).count();
            return Text(CUREDIT_COUNTED_TEXT("Programs",
                                             "программа «%1» не ответила за %n секунду|"
                                             "программа «%1» не ответила за %n секунды|"
                                             "программа «%1» не ответила за %n секунд"),
                        seconds, {name});
        }
        case Ending::TooMuchOutput:
            return Text(CUREDIT_TEXT("Programs", "программа «%1» вывела слишком много текста"),
                        {name});
        case Ending::Signalled:
            return Text(CUREDIT_TEXT("Programs", "программа «%1» прервана сигналом %2"),
                        {name, Text::number(signal)});
    }
    return {};
}

ProgramRun runProgram(const std::vector<std::string>& arguments, const ProgramLimits& limits) {
    ProgramRun run;
    if (arguments.empty() || arguments.front().empty()) return run;
    std::array<int, 2> out{-1, -1}, err{-1, -1};
    // O_CLOEXEC keeps the pipe ends themselves out of the started program; the copies dup2 makes
    // on its stdout and stderr lack the flag and stay open.
    if (::pipe2(out.data(), O_CLOEXEC) != 0) return run;
    if (::pipe2(err.data(), O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return run;
    }
    const std::vector<char*> argv = pointersTo(arguments);
    // Without overrides the child gets environ itself, and envp goes unused.
    const std::vector<std::string> environment = limits.environment.empty()
                                                     ? std::vector<std::string>()
                                                     : environmentWith(limits.environment);
    const std::vector<char*> envp = pointersTo(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Reading stdin gives end of file at once, so a program that asks for input does not hang
    // until the deadline.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // The child starts with the signals as a new program expects them, whatever this process
    // ignores or blocks.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    // The error comes back as the return value, not through errno. A name without a slash is
    // looked up in PATH.
    const int spawned = posix_spawnp(&child, argv.front(), &actions, &attributes, argv.data(),
                                     limits.environment.empty() ? environ : envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned != 0) {
        ::close(out[0]);
        ::close(err[0]);
        return run;
    }

    // One deadline covers both the reading and the wait for the exit after it.
    const auto deadline = Clock::now() + limits.timeout;
    // Both pipes are watched together: were one read to its end first, a program filling the other
    // would block, and neither side would go on.
    std::array<pollfd, 2> fds{pollfd{out[0], POLLIN, 0}, pollfd{err[0], POLLIN, 0}};
    std::array<std::string*, 2> into{&run.output, &run.errors};
    bool stop = false;
    while (!stop && (fds[0].fd >= 0 || fds[1].fd >= 0)) {
        const auto left = leftUntil(deadline);
        if (left.count() == 0) {
            // This can also happen after the program itself has exited, when a process it started
            // still holds a pipe open.
            run.ending = ProgramRun::Ending::TimedOut;
            break;
        }
        const int ready = ::poll(fds.data(), fds.size(), static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;  // the deadline is checked above
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // Any event counts, not just POLLIN: a closed pipe may report only POLLHUP, and the
            // read below then returns 0.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            // End of file comes only when no write end is left open, which is why this process
            // closed its own copies right after the spawn.
            if (got <= 0) {
                ::close(fds[i].fd);
                fds[i].fd = -1;  // poll skips it
                continue;
            }
            into[i]->append(buffer, static_cast<std::size_t>(got));
            // Each stream is measured by itself and after the append, so the text kept can pass
            // the limit by up to one buffer: with 10000 allowed, full reads stop at 12288.
            if (into[i]->size() > limits.maxOutput) {
                run.ending = ProgramRun::Ending::TooMuchOutput;
                stop = true;
            }
        }
    }
    for (const pollfd& fd : fds)
        if (fd.fd >= 0) ::close(fd.fd);

    // Both pipes closed: the program is ending, or it closed them and runs on.
    int status = 0;
    pid_t ended = 0;
    // NotStarted here means that neither limit was hit while reading. waitpid has no timeout of
    // its own, so it is asked every 2 ms until the deadline.
    if (run.ending == ProgramRun::Ending::NotStarted) {
        while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && leftUntil(deadline).count())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (ended != child) run.ending = ProgramRun::Ending::TimedOut;
    }
    // ended is still 0 if reading was cut short, so such a child is killed too. The blocking
    // waitpid then reaps it, leaving no zombie; ending and the output read so far are kept.
    if (ended != child) {
        ::kill(child, SIGKILL);
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        return run;
    }
    // Only a child reaped before the deadline gets here, so its status replaces NotStarted.
    if (WIFEXITED(status)) {
        run.ending = ProgramRun::Ending::Exited;
        run.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.ending = ProgramRun::Ending::Signalled;
        run.signal = WTERMSIG(status);
    }
    return run;
}

std::filesystem::path findProgram(std::string_view name, std::string_view searchPath) {
    // A name with a slash is a path already, and joining it to a folder could lead outside that
    // folder.
    if (name.empty() || name.find('/') != std::string_view::npos) return {};
    while (true) {
        const auto colon = searchPath.find(':');
        const std::string_view folder = searchPath.substr(0, colon);
        // Empty and relative entries are passed over, as they would depend on the current folder:
        // "/usr/bin::tools:/opt" tries /usr/bin, then /opt.
        if (!folder.empty() && folder.front() == '/') {
            std::filesystem::path program = std::filesystem::path(folder) / name;
            if (isExecutableFile(program)) return program;
        }
        if (colon == std::string_view::npos) return {};
        searchPath.remove_prefix(colon + 1);
    }
}

}  // namespace curedit
