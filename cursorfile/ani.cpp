#include "cursorfile/ani.h"

#include <algorithm>

#include "cursorfile/bytes.h"

namespace curedit {

namespace {

using Frame = Result<ByteView>;

// "RIFF", the size of what follows (not trusted), "ACON"; then the chunks.
constexpr std::size_t kRiffHeaderSize = 12;
// A chunk: its name (4 bytes), the size of its data (4), the data, a pad byte if that is odd.
constexpr std::size_t kChunkHeaderSize = 8;
// A LIST chunk's data: its list type (4 bytes), then chunks.
constexpr std::size_t kListTypeSize = 4;

// Walks the chunks of bytes from begin to end, counting each one against chunksLeft, and
// calls visit(name offset, data) for each. Stops when visit returns true (and returns true),
// when chunksLeft runs out, or at a chunk cut off by end (and sets cutOff).
template <class Visit>
bool walkChunks(ByteView bytes, std::size_t begin, std::size_t end, int& chunksLeft, bool& cutOff,
                Visit visit) {
    std::size_t at = begin;
    while (chunksLeft > 0 && end - at >= kChunkHeaderSize) {
        --chunksLeft;
        const std::uint32_t size = read32(bytes, at + 4);
        const std::size_t data = at + kChunkHeaderSize;
        if (size > end - data) {
            cutOff = true;
            return false;
        }
        if (visit(at, bytes.subspan(data, size))) return true;
        // The pad byte may be missing from the last chunk.
        at = data + size + std::min<std::size_t>(size % 2, end - data - size);
    }
    return false;
}

}  // namespace

bool isAnimatedCursor(std::span<const std::uint8_t> bytes) {
    return hasTag(bytes, 0, "RIFF") && hasTag(bytes, 8, "ACON");
}

Result<std::span<const std::uint8_t>> firstAnimationFrame(std::span<const std::uint8_t> bytes) {
    if (!isAnimatedCursor(bytes)) return Frame::failure("это не анимированный курсор");
    int chunksLeft = kMaxRiffChunks;
    bool cutOff = false;
    ByteView frame;
    const bool found =
        walkChunks(bytes, kRiffHeaderSize, bytes.size(), chunksLeft, cutOff,
                   [&](std::size_t at, ByteView data) {
                       if (!hasTag(bytes, at, "LIST") || !hasTag(data, 0, "fram")) return false;
                       const std::size_t listBegin = at + kChunkHeaderSize + kListTypeSize;
                       return walkChunks(bytes, listBegin, listBegin + data.size() - kListTypeSize,
                                         chunksLeft, cutOff, [&](std::size_t inner, ByteView icon) {
                                             if (!hasTag(bytes, inner, "icon")) return false;
                                             frame = icon;
                                             return true;
                                         });
                   });
    if (found) return frame;
    if (cutOff) return Frame::failure("анимированный курсор обрезан");
    if (chunksLeft == 0)
        return Frame::failure("в первых " + std::to_string(kMaxRiffChunks) +
                              " блоках анимированного курсора нет ни одного кадра");
    return Frame::failure("анимированный курсор без кадров");
}

}  // namespace curedit
