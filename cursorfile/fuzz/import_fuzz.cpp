// libFuzzer target for opening any cursor container: directories with bitmap and PNG entries,
// animated cursors and Xcursor files. Every input is opened in memory, and must either give
// a drawing that keeps the promises of OpenedCursor, or be refused with a message naming the
// file. Two readers are checked against each other on every input that allows it: the
// standard layout's exact reader and the general directory reader, and a directory read
// alone and read as an animated cursor's frame. The checks an image import makes before Qt
// reads a byte (JPEG markers, GIF codes, a PNG's inflation) and the PNG decoder run on every
// input too. Any other outcome stops the run with a trap,
// so libFuzzer keeps the input that caused it.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "cursorfile/cursorfile.h"
#include "cursorfile/directory.h"
#include "cursorfile/giflzw.h"
#include "cursorfile/jpegmarkers.h"
#include "cursorfile/layout.h"
#include "cursorfile/opencursor.h"
#include "cursorfile/pngdecode.h"

namespace {

using namespace curedit;

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "import_fuzz: %s\n", what);
    __builtin_trap();
}

const std::string kName = "fuzz.cur";
const std::string kRefusal = "Не удалось открыть файл «" + kName + "»: ";

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

// The bytes as the one frame of an animated cursor: RIFF "ACON", then LIST "fram" holding
// one "icon" chunk.
std::vector<std::uint8_t> asAnimationFrame(const std::vector<std::uint8_t>& icon) {
    const std::uint32_t iconChunk = 8 + static_cast<std::uint32_t>(icon.size() + icon.size() % 2);
    std::vector<std::uint8_t> out;
    putTag(out, "RIFF");
    put32(out, 4 + 8 + 4 + iconChunk);
    putTag(out, "ACON");
    putTag(out, "LIST");
    put32(out, 4 + iconChunk);
    putTag(out, "fram");
    putTag(out, "icon");
    put32(out, static_cast<std::uint32_t>(icon.size()));
    out.insert(out.end(), icon.begin(), icon.end());
    if (icon.size() % 2) out.push_back(0);
    return out;
}

// A file the exact reader takes whose palette is black then white and whose hotspot fields
// have no high bytes: the general reader must see in it exactly what the exact reader sees.
bool plainStandardCursor(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t blackThenWhite[] = {0, 0, 0, 255, 255, 255};
    const std::size_t palette = layout::kPalette;
    return bytes[layout::kHotspotX + 1] == 0 && bytes[layout::kHotspotY + 1] == 0 &&
           std::equal(blackThenWhite, blackThenWhite + 3, bytes.begin() + palette) &&
           std::equal(blackThenWhite + 3, blackThenWhite + 6, bytes.begin() + palette + 4);
}

void checkOpened(const Result<OpenedCursor>& opened, const std::vector<std::uint8_t>& bytes) {
    if (!opened) {
        require(opened.message().rfind(kRefusal, 0) == 0, "a refusal does not name the file");
        require(opened.message().size() > kRefusal.size(), "a refusal gives no reason");
        return;
    }
    const Document& document = opened->drawing();
    const Hotspot hotspot = document.hotspot();
    require(Document::contains(hotspot.x, hotspot.y), "the hotspot lies outside the drawing");
    require(opened->converted == !opened->notice.empty(), "a notice goes with every conversion");
    require(opened.message().empty(), "success carries a message");

    const Result<Document> standard = decodeCursor(bytes, kName);
    require(standard.ok() || isCursorContainer(bytes), "opened bytes that are no container");
    if (!opened->converted)
        require(standard.ok() && standard.value() == document,
                "an exact opening is not what the exact reader gives");

    // What was opened saves as a standard cursor that opens again exactly, as itself.
    const CursorBytes saved = encodeCursor(document);
    const Result<OpenedCursor> reopened =
        decodeAnyCursor(std::vector<std::uint8_t>(saved.begin(), saved.end()), kName);
    require(reopened.ok() && !reopened->converted, "the saved form does not open exactly");
    require(reopened->drawing() == document, "the saved form opens as another drawing");
}

}  // namespace

// The checks an image import makes before Qt reads a byte, and the PNG decoder: each must
// read within the bytes, and what it reports must hold together.
void checkImageLimits(const std::vector<std::uint8_t>& bytes) {
    if (const Result<JpegShape> jpeg = readJpegShape(bytes)) {
        require(jpeg->scans >= 0, "a negative count of JPEG scans");
        require(jpeg->scans > 1 || jpeg->coefficientBytes == 0,
                "coefficients kept for a JPEG of one scan");
    }
    if (const Result<GifImage> gif = readGifFirstImage(bytes))
        require(gif->width >= 0 && gif->height >= 0, "a GIF image of negative size");
    if (readPngHeader(bytes)) {
        const Result<SourceImage> png = decodePng(bytes, 256);
        require(!png || png->pixels.size() == std::size_t(png->width) * std::size_t(png->height),
                "a decoded PNG whose pixels do not fill it");
        require(!png || (png->width <= 256 && png->height <= 256), "a PNG entry over its edge");
    }
    // The same decoder reading a whole file: within its limits, refused in the file's name.
    const Result<Picture> file = decodePngPicture(bytes, kName);
    require(file || file.message().rfind(kRefusal, 0) == 0, "a PNG refusal without the file");
    if (file) {
        const SourceImage& image = file->image;
        require(isPng(bytes), "a PNG file decoded without the signature");
        require(image.width <= kMaxImportSide && image.height <= kMaxImportSide,
                "a PNG file over the import limits");
        require(image.pixels.size() == std::size_t(image.width) * std::size_t(image.height),
                "a decoded PNG file whose pixels do not fill it");
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    checkImageLimits(bytes);
    const Result<OpenedCursor> opened = decodeAnyCursor(bytes, kName);
    checkOpened(opened, bytes);

    // A directory opens as the same drawing as an animated cursor's frame as it does alone,
    // and a plain standard cursor the same through the general reader as through the exact one.
    if (!isDirectoryHeader(bytes)) return 0;
    const std::vector<std::uint8_t> framed = asAnimationFrame(bytes);
    const Result<OpenedCursor> asFrame = decodeAnyCursor(framed, kName);
    checkOpened(asFrame, framed);
    require(!asFrame.ok() || asFrame->converted, "an animated cursor opened as an exact copy");
    if (!decodeCursor(bytes, kName).ok()) {
        require(asFrame.ok() == opened.ok(), "a directory and its frame are judged differently");
        require(!opened || asFrame->drawing() == opened->drawing(),
                "a directory and the same directory as a frame open differently");
    } else if (plainStandardCursor(bytes)) {
        require(asFrame.ok() && asFrame->drawing() == opened->drawing(),
                "the general reader disagrees with the exact reader");
    }
    return 0;
}
