/* Times whole runs of programs, start to exit, as a shell user meets them: each command is
 * started RUNS times, the commands taking turns so that neither gains from the other's warm
 * caches, output to /dev/null. Prints one line per command: the median and the minimum in
 * microseconds, the median of the largest resident memory in kilobytes, then the command.
 *
 *   spawntime RUNS COMMAND [ARGS...] [-- COMMAND [ARGS...]]...
 */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

enum { kMaxCommands = 8 };

static int compare(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const int runs = atoi(argv[1]);
    if (runs < 1) return 2;
    char** commands[kMaxCommands];
    int count = 0;
    commands[count++] = &argv[2];
    for (int i = 2; i < argc; ++i)
        if (strcmp(argv[i], "--") == 0) {
            argv[i] = NULL;
            if (count == kMaxCommands || i + 1 >= argc) return 2;
            commands[count++] = &argv[i + 1];
        }

    double* times = calloc((size_t)runs * count, sizeof *times);
    double* memory = calloc((size_t)runs * count, sizeof *memory);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    for (int run = 0; run < runs; ++run)
        for (int c = 0; c < count; ++c) {
            const double start = now();
            pid_t pid;
            int status;
            struct rusage usage;
            if (posix_spawn(&pid, commands[c][0], &quiet, NULL, commands[c], environ) != 0 ||
                wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
                WEXITSTATUS(status) != 0) {
                fprintf(stderr, "spawntime: %s failed\n", commands[c][0]);
                return 1;
            }
            times[c * runs + run] = now() - start;
            memory[c * runs + run] = (double)usage.ru_maxrss;
        }
    for (int c = 0; c < count; ++c) {
        double* t = &times[c * runs];
        qsort(t, (size_t)runs, sizeof *t, compare);
        double* m = &memory[c * runs];
        qsort(m, (size_t)runs, sizeof *m, compare);
        printf("%.0f %.0f %.0f", t[runs / 2], t[0], m[runs / 2]);
        for (char** word = commands[c]; *word; ++word) printf(" %s", *word);
        printf("\n");
    }
    return 0;
}
