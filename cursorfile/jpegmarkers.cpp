/*
 * Measures a JPEG by hopping from marker to marker, decoding no pixels. readJpegShape takes size
 * and kind from the first frame header through readFrame, then counts scan headers up to the end
 * marker or the end of the bytes. readFrame also works out the coefficient memory, which is kept
 * only when more than one scan turns up. Lengths are checked before a segment's data is read, so
 * the helpers do no bounds checks themselves.
 */
#include "cursorfile/jpegmarkers.h"

#include <algorithm>

namespace curedit {

namespace {

using Shape = Result<JpegShape>;

// Markers: 0xFF, then the code. These have no length field after them.
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;
// 0xD9 has no length either, but readJpegShape stops on it before a length would be read.
bool standsAlone(std::uint8_t code) { return code == 0x01 || (code >= 0xD0 && code <= 0xD8); }
// Frame headers: 0xC0..0xCF but for the Huffman table (C4), JPG (C8) and arithmetic table (CC).
bool isFrameHeader(std::uint8_t code) {
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}
// Progressive frames: C2, C6, CA, CE.
bool isProgressive(std::uint8_t code) { return (code & 0x03) == 0x02; }

std::uint32_t readBigEndian16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) << 8 | bytes[offset + 1];
}

// Rounds up so that a partly filled block counts whole: 17 over 16 gives 2.
std::uint64_t ceilDivide(std::uint64_t value, std::uint64_t divisor) {
    return (value + divisor - 1) / divisor;
}

// The frame header's data (after its length): precision, height, width, component count,
// then three bytes a component (identifier, sampling factors, table).
bool readFrame(std::span<const std::uint8_t> data, std::uint8_t code, JpegShape& shape) {
    if (data.size() < 6) return false;
    shape.height = static_cast<int>(readBigEndian16(data, 1));
    shape.width = static_cast<int>(readBigEndian16(data, 3));
    shape.progressive = isProgressive(code);
    const std::size_t components = data[5];
    // Checked before the loops index the triples: three components need 6 + 9 = 15 bytes.
    if (components == 0 || data.size() < 6 + 3 * components) return false;
    // Starting at 1 keeps the divisors below from being zero.
    int maxH = 1, maxV = 1;
    for (std::size_t i = 0; i < components; ++i) {
        maxH = std::max(maxH, data[6 + 3 * i + 1] >> 4);
        maxV = std::max(maxV, data[6 + 3 * i + 1] & 0x0F);
    }
    std::uint64_t coefficients = 0;
    for (std::size_t i = 0; i < components; ++i) {
        const int h = std::max(1, data[6 + 3 * i + 1] >> 4);
        const int v = std::max(1, data[6 + 3 * i + 1] & 0x0F);
        // With a width of 100 and factors 2, 1, 1, the first component has 200 / 16, so 13 columns
        // of blocks, and the others 100 / 16, so 7.
        const std::uint64_t columns = ceilDivide(std::uint64_t(shape.width) * h, 8 * maxH);
        const std::uint64_t rows = ceilDivide(std::uint64_t(shape.height) * v, 8 * maxV);
        coefficients += columns * rows * 64;
    }
    shape.coefficientBytes = 2 * coefficients;
    return true;
}

}  // namespace

bool isJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == kStartOfImage;
}

Result<JpegShape> readJpegShape(std::span<const std::uint8_t> bytes) {
    if (!isJpeg(bytes)) return Shape::failure(CUREDIT_TEXT("Jpeg", "это не JPEG"));
    JpegShape shape;
    bool framed = false;
    std::size_t at = 2;
    while (at < bytes.size()) {
        // After a scan header the coded data is passed here byte by byte until the next 0xFF.
        if (bytes[at] != 0xFF) {  // entropy-coded data, or bytes between segments
            ++at;
            continue;
        }
        while (at < bytes.size() && bytes[at] == 0xFF) ++at;  // fill bytes
        if (at >= bytes.size()) break;
        const std::uint8_t code = bytes[at++];
        if (code == 0x00 || standsAlone(code)) continue;  // a stuffed byte or a restart
        if (code == kEndOfImage) break;
        if (at + 2 > bytes.size()) return Shape::failure(CUREDIT_TEXT("Jpeg", "JPEG повреждён"));
        const std::size_t length = readBigEndian16(bytes, at);
        // The length counts its own two bytes; below 2, length - 2 would wrap round.
        if (length < 2 || at + length > bytes.size())
            return Shape::failure(CUREDIT_TEXT("Jpeg", "JPEG повреждён"));
        const std::span<const std::uint8_t> data = bytes.subspan(at + 2, length - 2);
        if (isFrameHeader(code) && !framed) {
            if (!readFrame(data, code, shape))
                return Shape::failure(CUREDIT_TEXT("Jpeg", "JPEG повреждён"));
            framed = true;
        } else if (code == kStartOfScan) {
            if (!framed) return Shape::failure(CUREDIT_TEXT("Jpeg", "JPEG повреждён"));
            ++shape.scans;
        }
        at += length;
    }
    if (!framed) return Shape::failure(CUREDIT_TEXT("Jpeg", "JPEG повреждён"));
    if (shape.scans <= 1) shape.coefficientBytes = 0;
    return shape;
}

}  // namespace curedit
