#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/status.h"
#include "cursorfile/convert.h"

namespace curedit {

// How much of a directory is looked at, so that no file can make the reader work or
// allocate without bound.
inline constexpr int kMaxDirectoryEntries = 64;
inline constexpr int kMaxDirectoryImageEdge = 256;

// One entry of an icon or cursor directory as its image's own header describes it, before a
// pixel is decoded.
struct DirectoryEntry {
    ImageShape shape;
    // A cursor entry's two 16-bit fields; an icon's entries have none and get (0, 0).
    Hotspot hotspot{0, 0};
    // Where the image starts in the directory's bytes.
    std::size_t offset = 0;
};

// One image of an icon or cursor directory, decoded.
struct DirectoryImage {
    SourceImage image;
    // A one-bit bitmap whose palette is black, then white: its kinds are its (AND, XOR) bits
    // and nothing was converted.
    bool blackAndWhite = false;
};

struct Directory {
    bool icon = false;      // type 1: entries hold no hotspot, (0, 0) is taken
    int declaredCount = 0;  // images the header says the directory holds
    // The first kMaxDirectoryEntries entries in order: each one's header, or a reason
    // why it cannot be read (e.g. "растр сжат").
    std::vector<Result<DirectoryEntry>> entries;
};

// True when bytes begin with a directory header: reserved 0, type 1 (icon) or 2 (cursor).
bool isDirectoryHeader(std::span<const std::uint8_t> bytes);

// Reads the directory at the start of bytes and the header of every image its first
// kMaxDirectoryEntries entries point at, decoding nothing. An image is a bitmap (header of at
// least 40 bytes, no compression, height field twice the image's height, 1, 4, 8, 24 or 32
// bits per pixel, then its AND mask, all of it within bytes) or a PNG (its IHDR). Size and
// depth come from the image's own header; the entry's size bytes and byte count are not
// trusted, the image need only lie within bytes. Images over kMaxDirectoryImageEdge on a
// side are refused.
//
// Refused, with a reason (not a whole sentence, the caller names the file): bytes
// that do not start with a directory header, a header cut short, and a directory of no
// entries. Entries that cannot be read are returned with their failure, not refused.
Result<Directory> readDirectory(std::span<const std::uint8_t> bytes);

// Decodes the image of an entry readDirectory gave for the same bytes: a bitmap's pixels and
// AND mask (a palette index past the palette is black), or a PNG through decodePng. Only a
// PNG can fail here, with «PNG повреждён» when its image data is damaged.
Result<DirectoryImage> decodeDirectoryImage(std::span<const std::uint8_t> bytes,
                                            const DirectoryEntry& entry);

// What decoding the images of one file may cost at most, counting each image decoded as its
// pixels (4 bytes each) and, for a PNG, the rows it inflates: room for a PNG of 256 × 256
// and 8-bit samples in each of an animation's 256 frames, decided well within a second.
inline constexpr std::uint64_t kMaxFileDecodingBytes = 160 * 1024 * 1024;

// Decodes the images of one file's directories (the file's own, or every frame of an
// animated cursor), so that no file can make the work grow with how often its entries and
// frames point at one image: each image, by where it lies in memory, is decoded at most
// once, a failure then given again without decoding; and once the images decoded would take
// more than kMaxFileDecodingBytes, every further one is refused («на изображения файла ушло бы
// больше 160 МиБ») without being decoded, and exhausted() says so.
class DirectoryDecoder {
  public:
    // decodeDirectoryImage within the file's budget.
    Result<DirectoryImage> decode(std::span<const std::uint8_t> bytes, const DirectoryEntry& entry);
    bool exhausted() const { return exhausted_; }
    // The refusal once exhausted.
    Text exhaustedText() const;

  private:
    std::uint64_t left_ = kMaxFileDecodingBytes;
    bool exhausted_ = false;
    std::map<const std::uint8_t*, Text> failed_;
};

// How many directory images this process has decoded, in all: the work the tests bound.
std::uint64_t directoryImagesDecoded();

}  // namespace curedit
