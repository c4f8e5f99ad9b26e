/* The floor of a conversion's cost: a static C program that copies a 326-byte cursor as the
 * converter writes its output (a temporary file beside the target, flushed, renamed over
 * it), so that what remains of the converter's time is its own start and work.
 *
 *   copyfloor IN OUT
 */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    unsigned char bytes[326];
    const int in = open(argv[1], O_RDONLY | O_CLOEXEC);
    if (in < 0 || read(in, bytes, sizeof bytes) != (ssize_t)sizeof bytes) return 1;
    close(in);
    char temporary[4096];
    if (snprintf(temporary, sizeof temporary, "%s.tmp", argv[2]) >= (int)sizeof temporary) return 1;
    const int out = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0 || write(out, bytes, sizeof bytes) != (ssize_t)sizeof bytes || fsync(out) != 0)
        return 1;
    close(out);
    return rename(temporary, argv[2]) == 0 ? 0 : 1;
}
