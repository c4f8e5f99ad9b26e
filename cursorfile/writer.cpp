#include "core/painting.h"
#include "cursorfile/cursorfile.h"

namespace curedit {

namespace {

// Little-endian field writers: the file's layout must not depend on the host.
void put16(CursorBytes& bytes, std::size_t offset, std::uint32_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void put32(CursorBytes& bytes, std::size_t offset, std::uint32_t value) {
    put16(bytes, offset, value & 0xFFFF);
    put16(bytes, offset + 2, value >> 16);
}

// One mask, 32 rows of 4 bytes, bottom row first, leftmost column in bit 7: bit `shift` of
// each cell's kind (layout.h). Eight cells at a time: their bits gathered from the eight bytes
// into the top byte by one multiplication, the leftmost cell's into bit 7.
void putMask(CursorBytes& bytes, std::size_t offset, const Document& document, int shift) {
    for (int fileRow = 0; fileRow < kCursorSize; ++fileRow) {
        const CellKind* cells = document.rowCells(kCursorSize - 1 - fileRow);
        for (int byteInRow = 0; byteInRow < 4; ++byteInRow) {
            std::uint64_t eight = 0;
            for (int i = 0; i < 8; ++i)
                eight |= std::uint64_t{static_cast<std::uint8_t>(cells[8 * byteInRow + i])}
                         << (8 * i);
            const std::uint64_t bits = (eight >> shift) & 0x0101010101010101;
            bytes[offset + layout::kMaskRowBytes * fileRow + byteInRow] =
                static_cast<std::uint8_t>((bits * 0x8040201008040201) >> 56);
        }
    }
}

// Painting keeps the hotspot in 0..31, but a loaded file may hold any low byte, and saving
// it again must keep it. Anything else would not fit the header's fields as a file holds them.
bool hotspotInRange(Hotspot hotspot) {
    return hotspot.x >= 0 && hotspot.x <= 255 && hotspot.y >= 0 && hotspot.y <= 255;
}

}  // namespace

CursorBytes encodeCursor(const Document& document) {
    using namespace layout;
    CursorBytes bytes{};
    // Cursor directory.
    put16(bytes, kReserved, 0);    // reserved
    put16(bytes, kType, 2);        // resource type: cursor
    put16(bytes, kImageCount, 1);  // number of images
    // Directory entry of the one image.
    bytes[kEntryWidth] = 32;    // image width
    bytes[kEntryHeight] = 32;   // image height
    bytes[kEntryColours] = 0;   // colour count: 0 as usual for cursors
    bytes[kEntryReserved] = 0;  // reserved
    put16(bytes, kHotspotX,
          static_cast<std::uint32_t>(document.hotspot().x));  // hotspot x, from the left
    put16(bytes, kHotspotY,
          static_cast<std::uint32_t>(document.hotspot().y));  // hotspot y, from the top
    put32(bytes, kEntryImageBytes, 304);  // size of the image data: header, palette and both masks
    put32(bytes, kEntryImageOffset, kImage);  // offset of the image data
    // Bitmap information header.
    put32(bytes, kHeaderSize, kBitmapHeaderBytes);  // header size
    put32(bytes, kWidth, 32);                       // width
    put32(bytes, kHeight, 64);           // height: the XOR mask and the AND mask together
    put16(bytes, kPlanes, 1);            // planes
    put16(bytes, kBitsPerPixel, 1);      // bits per pixel
    put32(bytes, kCompression, 0);       // compression: none
    put32(bytes, kImageSize, 256);       // image size: both masks
    put32(bytes, kResolutionX, 0);       // horizontal resolution
    put32(bytes, kResolutionY, 0);       // vertical resolution
    put32(bytes, kColoursUsed, 0);       // colours used: all two
    put32(bytes, kColoursImportant, 0);  // important colours
    // Palette: entry 0 black, entry 1 white, each blue, green, red, reserved.
    put32(bytes, kPalette, 0x00000000);
    put32(bytes, kPalette + 4, 0x00FFFFFF);
    putMask(bytes, kXorMask, document, kXorShift);
    putMask(bytes, kAndMask, document, kAndShift);
    return bytes;
}

Status writeCursorFile(const std::filesystem::path& path, const Document& document,
                       const FileOps& ops) {
    const Hotspot hotspot = document.hotspot();
    if (!hotspotInRange(hotspot)) {
        return Status::failure(fileFailure(
            FileAction::Save, path.string(),
            Text(CUREDIT_TEXT("CursorWriter", "активная точка %1 не помещается в файл курсора"),
                 {Text::verbatim(positionText(hotspot.x, hotspot.y))})));
    }
    const CursorBytes bytes = encodeCursor(document);
    return writeFileAtomically(path, bytes.data(), bytes.size(), ops);
}

}  // namespace curedit
