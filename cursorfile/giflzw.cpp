#include "cursorfile/giflzw.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace curedit {

namespace {

using Images = Result<GifImages>;

constexpr std::size_t kHeaderSize = 6;            // "GIF89a"
constexpr std::size_t kScreenDescriptorSize = 7;  // width, height, flags, background, aspect
constexpr std::size_t kImageDescriptorSize = 9;   // left, top, width, height, flags
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;

// The bytes of a colour table that flags announce (bit 7 set, 3 * 2^(size + 1) bytes).
std::size_t colourTableBytes(std::uint8_t flags) {
    return (flags & 0x80) != 0 ? 3 * (std::size_t{2} << (flags & 0x07)) : 0;
}

// The data sub-blocks from at (each a length byte, then that many bytes; a zero length ends
// them) read as one stream of little-endian bits.
class SubBlockBits {
  public:
    SubBlockBits(std::span<const std::uint8_t> bytes, std::size_t at) : bytes_(bytes), at_(at) {}

    // The next code of width bits; false at the end of the data.
    bool next(int width, int& code) {
        while (count_ < width) {
            if (left_ == 0) {
                if (at_ >= bytes_.size() || bytes_[at_] == 0) return false;
                left_ = bytes_[at_++];
            }
            if (at_ >= bytes_.size()) return false;
            buffer_ |= std::uint32_t{bytes_[at_++]} << count_;
            count_ += 8;
            --left_;
        }
        code = static_cast<int>(buffer_ & ((1u << width) - 1));
        buffer_ >>= width;
        count_ -= width;
        return true;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_;
    std::size_t left_ = 0;  // bytes left in the current sub-block
    std::uint32_t buffer_ = 0;
    int count_ = 0;
};

std::uint64_t countCodedPixels(std::span<const std::uint8_t> bytes, std::size_t at,
                               int minimumCodeSize) {
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    std::array<std::uint32_t, kTableSize> length{};  // of each code's string
    for (int code = 0; code < clear; ++code) length[static_cast<std::size_t>(code)] = 1;
    int width = minimumCodeSize + 1;
    int nextCode = clear + 2;
    int previous = -1;
    std::uint64_t pixels = 0;
    SubBlockBits bits(bytes, at);
    for (int code = 0; bits.next(width, code);) {
        if (code == clear) {
            width = minimumCodeSize + 1;
            nextCode = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) break;
        // A code not yet in the table is the previous string and its own first pixel.
        const std::uint32_t got =
            code < nextCode || previous < 0
                ? length[static_cast<std::size_t>(std::min(code, nextCode - 1))]
                : length[static_cast<std::size_t>(previous)] + 1;
        pixels += got;
        if (previous >= 0 && nextCode < kTableSize) {
            length[static_cast<std::size_t>(nextCode)] =
                length[static_cast<std::size_t>(previous)] + 1;
            ++nextCode;
            if (nextCode == (1 << width) && width < kMaxCodeBits) ++width;
        }
        previous = code < nextCode ? code : nextCode - 1;
    }
    return pixels;
}

}  // namespace

bool isGif(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kHeaderSize && (std::memcmp(bytes.data(), "GIF87a", 6) == 0 ||
                                           std::memcmp(bytes.data(), "GIF89a", 6) == 0);
}

Result<GifImages> readGifImages(std::span<const std::uint8_t> bytes) {
    if (!isGif(bytes)) return Images::failure(CUREDIT_TEXT("Gif", "это не GIF"));
    if (bytes.size() < kHeaderSize + kScreenDescriptorSize)
        return Images::failure(CUREDIT_TEXT("Gif", "GIF повреждён"));
    // The data sub-blocks from at, to the zero length that ends them.
    const auto skipSubBlocks = [&bytes](std::size_t at) {
        while (at < bytes.size() && bytes[at] != 0) at += 1 + std::size_t{bytes[at]};
        return at + 1;
    };
    GifImages gif;
    gif.screenWidth = bytes[kHeaderSize] | bytes[kHeaderSize + 1] << 8;
    gif.screenHeight = bytes[kHeaderSize + 2] | bytes[kHeaderSize + 3] << 8;
    std::vector<GifImage>& images = gif.images;
    std::size_t at = kHeaderSize + kScreenDescriptorSize + colourTableBytes(bytes[kHeaderSize + 4]);
    while (at < bytes.size()) {
        const std::uint8_t introducer = bytes[at++];
        if (introducer == kTrailer) break;
        if (introducer == kExtension) {
            at = skipSubBlocks(at + 1);  // past the label
            continue;
        }
        if (introducer != kImageSeparator || at + kImageDescriptorSize > bytes.size()) break;
        GifImage image;
        image.width = bytes[at + 4] | bytes[at + 5] << 8;
        image.height = bytes[at + 6] | bytes[at + 7] << 8;
        at += kImageDescriptorSize + colourTableBytes(bytes[at + 8]);
        if (at >= bytes.size()) break;
        const int minimumCodeSize = bytes[at++];
        if (minimumCodeSize < 2 || minimumCodeSize > kMaxCodeBits - 1) break;
        image.codedPixels = countCodedPixels(bytes, at, minimumCodeSize);
        images.push_back(image);
        at = skipSubBlocks(at);
    }
    if (images.empty()) return Images::failure(CUREDIT_TEXT("Gif", "GIF повреждён"));
    return gif;
}

Result<GifImage> readGifFirstImage(std::span<const std::uint8_t> bytes) {
    const Images gif = readGifImages(bytes);
    if (!gif) return Result<GifImage>::failure(gif.text());
    return gif->images.front();
}

}  // namespace curedit
