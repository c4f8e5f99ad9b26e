/*
 * Reads the test images from the res/ folder straight from their bytes: readBmp accepts a 24-bit
 * uncompressed BMP, keeps its header fields and turns its rows into a top-down Bitmap.
 * loadBuiltinBitmaps runs it for each row of kBuiltinBitmaps and moves the image into the member
 * that row names; it stops at the first failure, with earlier members already replaced. The byte
 * readers do no bounds check, so readBmp compares sizes before it reads.
 */
#include "core/tests/bmpfile.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace curedit::testing {

namespace {

std::uint32_t le16(const std::vector<unsigned char>& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8;
}
std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}

}  // namespace

std::string resPath(const std::string& name) { return std::string(CUREDIT_RES_DIR) + "/" + name; }

bool readBmp(const std::string& path, BmpFile& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
    // 54 bytes are the 14-byte file header and the 40-byte info header, which covers every fixed
    // offset read below.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
        error = path + ": not a BMP file";
        return false;
    }
    // Clears whatever an earlier read left in out; from here on a failure leaves header fields
    // filled but no decoded pixels.
    out = BmpFile{};
    out.actualSize = b.size();
    out.fileSize = le32(b, 2);
    out.dataOffset = le32(b, 10);
    out.headerSize = le32(b, 14);
    const auto width = static_cast<std::int32_t>(le32(b, 18));
    out.rawHeight = static_cast<std::int32_t>(le32(b, 22));
    out.bitCount = static_cast<int>(le16(b, 28));
    out.compression = le32(b, 30);
    out.coloursUsed = le32(b, 46);
    if (out.bitCount != 24 || out.compression != 0) {
        error = path + ": not 24-bit uncompressed";
        return false;
    }
    const int height = out.rawHeight < 0 ? -out.rawHeight : out.rawHeight;
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        error = path + ": bad size";
        return false;
    }
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    if (out.dataOffset + stride * height > b.size()) {
        error = path + ": pixel data cut short";
        return false;
    }
    out.image = Bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        // Bottom-up files store the last row first: at height 22, row 0 of the image is stored row
        // 21.
        const int stored = out.rawHeight > 0 ? height - 1 - y : y;
        const std::size_t row = out.dataOffset + stride * stored;
        for (int x = 0; x < width; ++x) {
            const std::size_t p = row + 3 * static_cast<std::size_t>(x);
            // The file stores each pixel as blue, green, red.
            out.image.at(x, y) = rgb(b[p + 2], b[p + 1], b[p]);
        }
    }
    return true;
}

bool loadBuiltinBitmaps(BuiltinBitmaps& out, std::string& error) {
    for (const BuiltinBitmapInfo& info : kBuiltinBitmaps) {
        BmpFile file;
        if (!readBmp(resPath("bitmap" + std::to_string(info.number) + ".bmp"), file, error))
            return false;
        info.member(out) = std::move(file.image);
    }
    return true;
}

}  // namespace curedit::testing
