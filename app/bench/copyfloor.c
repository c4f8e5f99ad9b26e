/* The floor of a conversion's cost: a static C program that does the same durable write as the
 * converter (the whole input read, a temporary file beside the target written, flushed,
 * renamed over it, the folder flushed), so that what remains of the converter's time is its
 * own start and work. Given the converter's own output as IN, it writes the same bytes.
 *
 *   copyfloor IN OUT
 */
#include <fcntl.h>
#include <libgen.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const int in = open(argv[1], O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (in < 0 || fstat(in, &info) != 0) return 1;
    unsigned char* bytes = malloc((size_t)info.st_size + 1);
    ssize_t size = 0;
    for (ssize_t got; bytes && (got = read(in, bytes + size, (size_t)info.st_size + 1 - size)) > 0;)
        size += got;
    close(in);
    if (!bytes || size != info.st_size) return 1;
    char temporary[4096];
    if (snprintf(temporary, sizeof temporary, "%s.tmp", argv[2]) >= (int)sizeof temporary) return 1;
    const int out = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0 || write(out, bytes, (size_t)size) != size || fsync(out) != 0) return 1;
    close(out);
    if (rename(temporary, argv[2]) != 0) return 1;
    char folder[4096];
    snprintf(folder, sizeof folder, "%s", argv[2]);
    const int dir = open(dirname(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || fsync(dir) != 0) return 1;
    close(dir);
    return 0;
}
