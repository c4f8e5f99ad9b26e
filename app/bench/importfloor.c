/* The floor of a set import: a static C program that reads every source file the import took
 * and writes the same outputs into a fresh folder, each file created and written, then all of
 * them and the folder flushed in one pass at the end.
 *
 *   importfloor OUTDIR EXPECTED_DIR SOURCE...
 *
 * EXPECTED_DIR holds the files the import wrote (their bytes are what is written); SOURCE are
 * the files it read.
 */
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { kMaxFiles = 256 };

static unsigned char* readAll(const char* path, ssize_t* size) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) return NULL;
    unsigned char* bytes = malloc((size_t)info.st_size + 1);
    *size = 0;
    for (ssize_t got;
         bytes && (got = read(fd, bytes + *size, (size_t)info.st_size + 1 - *size)) > 0;)
        *size += got;
    close(fd);
    return bytes;
}

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    for (int i = 3; i < argc; ++i) {
        ssize_t size;
        unsigned char* bytes = readAll(argv[i], &size);
        if (!bytes) return 1;
        free(bytes);
    }
    if (mkdir(argv[1], 0777) != 0) return 1;
    DIR* expected = opendir(argv[2]);
    if (!expected) return 1;
    int written[kMaxFiles];
    int count = 0;
    char path[4096];
    for (struct dirent* entry; (entry = readdir(expected)) && count < kMaxFiles;) {
        if (entry->d_name[0] == '.') continue;
        snprintf(path, sizeof path, "%s/%s", argv[2], entry->d_name);
        ssize_t size;
        unsigned char* bytes = readAll(path, &size);
        if (!bytes) return 1;
        snprintf(path, sizeof path, "%s/%s", argv[1], entry->d_name);
        const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 || write(fd, bytes, (size_t)size) != size) return 1;
        free(bytes);
        written[count++] = fd;
    }
    closedir(expected);
    for (int i = 0; i < count; ++i)
        if (fsync(written[i]) != 0 || close(written[i]) != 0) return 1;
    const int dir = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || fsync(dir) != 0) return 1;
    close(dir);
    return 0;
}
