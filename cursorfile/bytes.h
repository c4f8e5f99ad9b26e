#pragma once

#include <cstdint>
#include <span>

namespace curedit {

// A file's bytes, or a part of them, as the readers of the containers see them. Not part of
// the layer's interface: shared by the readers only.
using ByteView = std::span<const std::uint8_t>;

// True when length bytes from offset lie within bytes; never overflows.
inline bool holds(ByteView bytes, std::uint64_t offset, std::uint64_t length) {
    return offset <= bytes.size() && length <= bytes.size() - offset;
}

// Little-endian fields; the caller has checked that they lie within bytes.
inline std::uint32_t read16(ByteView bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1])
                                                           << 8;
}
inline std::uint32_t read32(ByteView bytes, std::size_t offset) {
    return read16(bytes, offset) | read16(bytes, offset + 2) << 16;
}
inline std::int32_t readSigned32(ByteView bytes, std::size_t offset) {
    return static_cast<std::int32_t>(read32(bytes, offset));
}

// Four bytes at offset spell tag, as RIFF chunk names and magic numbers do.
inline bool hasTag(ByteView bytes, std::size_t offset, const char (&tag)[5]) {
    if (!holds(bytes, offset, 4)) return false;
    for (std::size_t i = 0; i < 4; ++i)
        if (bytes[offset + i] != static_cast<std::uint8_t>(tag[i])) return false;
    return true;
}

}  // namespace curedit
