// libFuzzer target for the cursor reader. Every input is decoded in memory and loaded
// through a file. The reader must either accept the input as exactly the cursor the file
// holds, or refuse it with a message, and both ways must judge it alike. Any other outcome
// stops the run with a trap, so libFuzzer keeps the input that caused it.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/cellkind.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/layout.h"
#include "cursorfile/tests/loadcursor.h"

namespace {

using namespace curedit;
using curedit::testing::loadCursorFile;

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "cursor_fuzz: %s\n", what);
    __builtin_trap();
}

// The bit a file of the one accepted layout holds for (column, row), both 0-based with row 0
// at the top, of the mask that starts at offset: 32 rows of 4 bytes, bottom row first,
// leftmost column in the top bit.
int fileBit(const std::vector<std::uint8_t>& bytes, std::size_t offset, int column, int row) {
    const std::size_t byte =
        offset + layout::kMaskRowBytes * static_cast<std::size_t>(kCursorSize - 1 - row) +
        static_cast<std::size_t>(column / 8);
    return (bytes[byte] >> (7 - column % 8)) & 1;
}

// The accepted drawing holds, cell for cell through the cell-kind table, the file's mask bits
// at their fixed places and the low bytes of its hotspot fields.
bool documentIsTheFiles(const Document& d, const std::vector<std::uint8_t>& bytes) {
    if (d.hotspot() != Hotspot{bytes[layout::kHotspotX], bytes[layout::kHotspotY]}) return false;
    for (int column = 0; column < kCursorSize; ++column)
        for (int row = 0; row < kCursorSize; ++row) {
            const CellKindInfo& info = cellKindInfo(d.cell(column, row));
            if (info.xorBit != fileBit(bytes, layout::kXorMask, column, row) ||
                info.andBit != fileBit(bytes, layout::kAndMask, column, row))
                return false;
        }
    return true;
}

std::filesystem::path scratchDir;
std::filesystem::path scratchFile;

void removeScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(scratchDir, ignored);
}

bool writeScratch(const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(scratchFile.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One scratch file per process, so that parallel workers never share one; in memory
    // where the system offers it, as rewriting a file on disk would dominate the run. A run
    // that stops on a fault leaves its folder behind, so ./fuzz names a parent it removes.
    std::error_code error;
    const std::filesystem::path shm = "/dev/shm";
    const char* parent = std::getenv("CUREDIT_FUZZ_SCRATCH");
    const std::filesystem::path base =
        parent && *parent ? std::filesystem::path(parent)
        : std::filesystem::is_directory(shm, error) && ::access(shm.c_str(), W_OK) == 0
            ? shm
            : std::filesystem::temp_directory_path();
    std::string dir = (base / "curedit-fuzz-XXXXXX").string();
    if (!::mkdtemp(dir.data())) {
        std::perror("cursor_fuzz: mkdtemp");
        std::exit(2);
    }
    scratchDir = dir;
    scratchFile = scratchDir / "input.cur";
    std::atexit(removeScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);

    // In memory.
    const Result<Document> decoded = decodeCursor(bytes, "fuzz.cur");
    if (decoded) {
        require(decoded.message().empty(), "success carries a message");
        require(bytes.size() == kCursorFileSize, "accepted a file that is not 326 bytes");
        require(documentIsTheFiles(decoded.value(), bytes),
                "accepted drawing is not what the file holds");
    } else {
        require(!decoded.message().empty(), "refusal without a message");
    }

    // Through a file.
    require(writeScratch(bytes), "cannot write the scratch file");
    const Result<Document> loaded = loadCursorFile(scratchFile);
    require(loaded.ok() == decoded.ok(), "the file and its bytes were judged differently");
    if (!loaded) {
        require(!loaded.message().empty(), "refusal without a message");
        return 0;
    }
    require(loaded.value() == decoded.value(), "the file and its bytes gave different drawings");

    // What was loaded saves as a cursor that reads back the same.
    const CursorBytes saved = encodeCursor(loaded.value());
    const Result<Document> reread =
        decodeCursor(std::vector<std::uint8_t>(saved.begin(), saved.end()), "saved.cur");
    require(reread.ok(), "the saved form of a loaded cursor is refused");
    require(reread.value() == loaded.value(),
            "the saved form of a loaded cursor reads back different");
    return 0;
}
