#pragma once

#include <filesystem>

#include "cursorfile/cursorfile.h"

namespace curedit::testing {

// A file read as the exact reader reads it, refusing all but this program's own layout: the
// program itself opens through openCursorFile, which converts; the tests of the exact reader
// want its refusals.
inline Result<Document> loadCursorFile(const std::filesystem::path& path) {
    Result<std::vector<std::uint8_t>> bytes = readFileBytes(path, kMaxCursorFileBytes);
    if (!bytes) return Result<Document>::failure(bytes.message());
    return decodeCursor(bytes.value(), path.string());
}

}  // namespace curedit::testing
