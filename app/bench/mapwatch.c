/* Times programs from their start to their first window mapped on the X display of $DISPLAY
 * (no window manager: a top-level window is a child of the root), and reads their resident
 * memory then. Each command is started RUNS times, taking turns, and killed once mapped.
 * Prints one line per command: the median and the minimum in microseconds, the median
 * resident memory in kilobytes, then the command.
 *
 *   mapwatch RUNS COMMAND [ARGS...] [-- COMMAND [ARGS...]]...
 */
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

enum { kMaxCommands = 4 };

static int compare(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

static double residentKb(pid_t pid) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* status = fopen(path, "r");
    double kb = 0;
    while (status && fgets(line, sizeof line, status))
        if (strncmp(line, "VmRSS:", 6) == 0) kb = atof(line + 6);
    if (status) fclose(status);
    return kb;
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
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "mapwatch: no display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    double* times = calloc((size_t)runs * count, sizeof *times);
    double* memory = calloc((size_t)runs * count, sizeof *memory);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    for (int run = 0; run < runs; ++run)
        for (int c = 0; c < count; ++c) {
            XSync(display, True);  // no map of the run before is counted
            const double start = now();
            pid_t pid;
            if (posix_spawn(&pid, commands[c][0], &quiet, NULL, commands[c], environ) != 0) {
                fprintf(stderr, "mapwatch: %s failed\n", commands[c][0]);
                return 1;
            }
            int mapped = 0;
            while (!mapped) {
                while (!mapped && XPending(display)) {
                    XEvent event;
                    XNextEvent(display, &event);
                    mapped = event.type == MapNotify && !event.xmap.override_redirect;
                }
                if (mapped) break;
                struct pollfd ready = {ConnectionNumber(display), POLLIN, 0};
                if (poll(&ready, 1, 20000) <= 0) {
                    fprintf(stderr, "mapwatch: %s mapped no window\n", commands[c][0]);
                    kill(pid, SIGKILL);
                    return 1;
                }
            }
            times[c * runs + run] = now() - start;
            memory[c * runs + run] = residentKb(pid);
            kill(pid, SIGKILL);
            waitpid(pid, NULL, 0);
        }
    for (int c = 0; c < count; ++c) {
        double* t = &times[c * runs];
        double* m = &memory[c * runs];
        qsort(t, (size_t)runs, sizeof *t, compare);
        qsort(m, (size_t)runs, sizeof *m, compare);
        printf("%.0f %.0f %.0f", t[runs / 2], t[0], m[runs / 2]);
        for (char** word = commands[c]; *word; ++word) printf(" %s", *word);
        printf("\n");
    }
    XCloseDisplay(display);
    return 0;
}
