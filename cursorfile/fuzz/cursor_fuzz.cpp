// libFuzzer target for the cursor reader. Every input is decoded in memory and, through a
// file, loaded into an editor state that already holds a drawing. The reader must either
// accept the input as the cursor the file holds, or refuse it with a message and leave
// everything as it was. Any other outcome stops the run with a trap, so libFuzzer keeps the
// input that caused it.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cellkind.h"
#include "cursorfile.h"
#include "editorstate.h"

namespace {

using namespace curedit;

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "cursor_fuzz: %s\n", what);
    __builtin_trap();
}

// The bit a file of the one accepted layout holds for (column, row) of the mask that starts
// at offset: 32 rows of 4 bytes, bottom row first, leftmost column in the top bit.
int fileBit(const std::vector<std::uint8_t>& bytes, std::size_t offset, int column, int row) {
    const std::size_t byte = offset + 4 * (kCursorSize - row) + (column - 1) / 8;
    return (bytes[byte] >> (7 - (column - 1) % 8)) & 1;
}

constexpr std::size_t kXorMaskOffset = 70;
constexpr std::size_t kAndMaskOffset = 198;

// A drawing that differs from anything a load could produce in every field a load must
// not touch, and uses all four cell kinds, so that a partial or stray change shows.
EditorState previousState() {
    EditorState s = startUp();
    for (int column = 0; column <= kGridMax; ++column)
        for (int row = 0; row <= kGridMax; ++row)
            setCell(s, column, row, kCellKinds[(7 * column + 3 * row) % 4].kind);
    s.hotx = 7;
    s.hoty = 29;
    s.tool = 4;
    s.csize = 9;
    s.setb = false;
    s.mdown = true;
    s.mx = 123.5;
    s.my = -7;
    s.rdcol = 3;
    s.rdrow = 30;
    s.qqq = true;
    s.flname = "прежний.cur";
    return s;
}

bool sameState(const EditorState& a, const EditorState& b) {
    return a.flopn == b.flopn && a.setb == b.setb && a.hotx == b.hotx && a.hoty == b.hoty &&
           a.mdown == b.mdown && a.tool == b.tool && a.csize == b.csize && a.cellpic == b.cellpic &&
           a.xormask == b.xormask && a.andmask == b.andmask && a.mx == b.mx && a.my == b.my &&
           a.rdcol == b.rdcol && a.rdrow == b.rdrow && a.qqq == b.qqq && a.flname == b.flname;
}

bool samePicture(const CursorPicture& a, const CursorPicture& b) {
    if (a.hotx != b.hotx || a.hoty != b.hoty) return false;
    for (int column = 1; column <= kGridMax; ++column)
        for (int row = 1; row <= kGridMax; ++row)
            if (a.andmask[column][row] != b.andmask[column][row] ||
                a.xormask[column][row] != b.xormask[column][row])
                return false;
    return true;
}

// Every visible cell shows the bitmap the cell-kind table gives for its masks.
bool cellsAgreeWithTable(const EditorState& s) {
    for (int column = 1; column <= kGridMax; ++column)
        for (int row = 1; row <= kGridMax; ++row) {
            const int a = s.andmask[column][row];
            const int x = s.xormask[column][row];
            if (a > 1 || x > 1) return false;
            if (s.cellpic[column][row] != cellKindInfo(cellKindForBits(a, x)).bitmap) return false;
        }
    return true;
}

// The picture the bytes hold if they are a cursor of the accepted layout: 326 bytes,
// hotspot low bytes at 10 and 12, XOR mask at 70, AND mask at 198.
bool pictureIsTheFiles(const CursorPicture& p, const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() != kCursorFileSize) return false;
    if (p.hotx != bytes[10] || p.hoty != bytes[12]) return false;
    for (int column = 1; column <= kGridMax; ++column)
        for (int row = 1; row <= kGridMax; ++row)
            if (p.xormask[column][row] != fileBit(bytes, kXorMaskOffset, column, row) ||
                p.andmask[column][row] != fileBit(bytes, kAndMaskOffset, column, row))
                return false;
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

std::uint32_t fnv1a(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t h = 2166136261u;
    for (std::uint8_t b : bytes) h = (h ^ b) * 16777619u;
    return h;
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
    CursorPicture untouched;
    untouched.hotx = -1;
    untouched.hoty = -2;
    for (auto& column : untouched.andmask) column.fill(7);
    for (auto& column : untouched.xormask) column.fill(9);
    CursorPicture picture = untouched;
    const Status decoded = decodeCursor(bytes, "fuzz.cur", picture);
    if (decoded) {
        require(decoded.message().empty(), "success carries a message");
        require(pictureIsTheFiles(picture, bytes), "accepted picture is not what the file holds");
    } else {
        require(!decoded.message().empty(), "refusal without a message");
        require(samePicture(picture, untouched) && picture.andmask == untouched.andmask &&
                    picture.xormask == untouched.xormask,
                "refusal changed the picture");
    }

    // Through a file into an editor state, by the editor's pending-open path for half the
    // inputs (chosen by content, so a saved crash input replays the same way).
    require(writeScratch(bytes), "cannot write the scratch file");
    static const EditorState before = previousState();
    EditorState state = before;
    Status loaded = Status::success();
    if (fnv1a(bytes) & 1) {
        state.flopn = scratchFile.string();
        const std::optional<Status> result = openPending(state);
        require(result.has_value(), "a pending open did nothing");
        require(state.flopn.empty(), "a pending open was not cleared");
        state.flopn = before.flopn;
        loaded = *result;
    } else {
        loaded = loadCursorFile(scratchFile, state);
    }
    require(loaded.ok() == decoded.ok(), "the file and its bytes were judged differently");
    if (!loaded) {
        require(!loaded.message().empty(), "refusal without a message");
        require(sameState(state, before), "a refused load changed the editor state");
        return 0;
    }

    require(cellsAgreeWithTable(state), "a loaded cell disagrees with the cell-kind table");
    require(state.hotx == bytes[10] && state.hoty == bytes[12],
            "the loaded hotspot is not the file's");
    // Only the visible cells and the hotspot change: column 0, row 0 and every setting stay.
    EditorState expected = before;
    for (int column = 1; column <= kGridMax; ++column)
        for (int row = 1; row <= kGridMax; ++row) {
            const CellKind kind = cellKindForBits(fileBit(bytes, kAndMaskOffset, column, row),
                                                  fileBit(bytes, kXorMaskOffset, column, row));
            setCell(expected, column, row, kind);
        }
    expected.hotx = bytes[10];
    expected.hoty = bytes[12];
    require(sameState(state, expected), "a load changed more than the visible cells and hotspot");

    // What was loaded saves as a cursor that reads back the same.
    const CursorBytes saved = encodeCursor(state);
    CursorPicture reread;
    require(decodeCursor(std::vector<std::uint8_t>(saved.begin(), saved.end()), "saved.cur", reread)
                .ok(),
            "the saved form of a loaded cursor is refused");
    require(samePicture(reread, picture), "the saved form of a loaded cursor reads back different");
    return 0;
}
