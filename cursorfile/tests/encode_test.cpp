/*
 * Checks the bytes encodeCursor produces in two ways. The first compares whole files with
 * templateImage, a plain second encoder kept here, for a set of drawings at each of the 1024
 * hotspots. The second compares chosen byte ranges with values written out by hand, which would
 * also catch a mistake shared by both encoders. The layout in both is 70 bytes of headers and
 * palette, 128 bytes of XOR bits from offset 70 and 128 bytes of AND bits from offset 198, 326 in
 * all.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cursorfile/cursorfile.h"
#include "cursorfile/tests/testsupport.h"

namespace curedit {
namespace {

using testing::randomDrawing;
using testing::toVector;

// The cursor image built a second, independent way: bit texts of "0" and "1", packed
// eight characters to a byte, and a header scanned from a template of
// decimal numbers; then the two-pass write, first 324 bytes plus CR LF, then the last two
// bytes over the CR and LF. Kept deliberately literal, as the reference for encodeCursor.
std::string signedText(int number) {
    // The sign position doubles as the separator in the template: 15 becomes " 15" and is split
    // from the number before it by its own space. A negative number would run into the previous
    // one, so the template relies on hotspots of 0 or more.
    std::string text(1, number >= 0 ? ' ' : '-');
    text += std::to_string(number >= 0 ? number : -number);
    return text;
}

// Yields 70 numbers, one per header byte. Each hotspot coordinate is a low byte followed by a zero
// high byte, which is enough for 0..31. The closing space matters, because scanHeader emits a
// number only when it sees a space after it.
std::string headerTemplate(int hotx, int hoty) {
    return "0 0 2 0 1 0 32 32 0 0" + signedText(hotx) + signedText(0) + signedText(hoty) +
           " 0 48 1 0 0 22 0 0 0 40 0 0 0 32 0 0 0 64 0 0 0 1 0 1 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 "
           "0 0 0 0 0 0 0 0 0 0 0 0 0 0 255 255 255 0 ";
}

// The number at the start of a token: leading spaces skipped, stops at a non-digit.
int tokenValue(const std::string& token) {
    // A token without digits gives 0, since neither loop then adds anything.
    std::size_t i = 0;
    while (i < token.size() && token[i] == ' ') ++i;
    int value = 0;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9')
        value = value * 10 + (token[i++] - '0');
    return value;
}

// Collects characters until the next one is a space, then turns the token into one byte. For "32 0
// " it takes '3', sees '2' and goes on, takes '2', sees the space and emits 32, then starts afresh
// at '0'.
std::string scanHeader(const std::string& tmpl) {
    std::string header;
    std::string token;
    // 1-based position, as in the description of the scan.
    auto at = [&](std::size_t i) { return tmpl[i - 1]; };
    std::size_t i = 1;
    while (i <= tmpl.size()) {
        token += at(i);
        ++i;
        if (i > tmpl.size()) break;  // never reached: the template ends with a space
        if (at(i) == ' ') {
            // Values up to 255 are kept as a char's bit pattern. templateImage turns them back
            // into unsigned bytes at the end.
            header += static_cast<char>(tokenValue(token));
            token.clear();
            // Steps over the separator, so the next token starts on its first digit. After the
            // last number this moves i past the end and finishes the loop.
            ++i;
        }
    }
    return header;
}

// The first character of each group of eight becomes the highest bit: "10000001" gives 128 + 1 =
// 129. Only whole groups are packed, which suits the 1024 bits of each bitmap here.
std::string packBits(const std::string& bits) {
    std::string bytes;
    for (std::size_t i = 8; i <= bits.size(); i += 8) {
        int value = 0;
        for (int position = 1; position <= 8; ++position)
            if (bits[i - 8 + static_cast<std::size_t>(position) - 1] == '1')
                value += 1 << (8 - position);
        bytes += static_cast<char>(value);
    }
    return bytes;
}

std::vector<std::uint8_t> templateImage(const Document& d) {
    std::string xorBits;
    std::string andBits;
    for (int k = 0; k <= 31; ++k) {
        // Bitmap rows are stored bottom up, so k = 0 writes row 31 and the top row of the drawing
        // comes last.
        const int row = 31 - k;
        for (int column = 0; column <= 31; ++column) {
            // Both bitmaps are gathered in one pass but kept apart, because the file holds the
            // whole XOR bitmap before the AND bitmap.
            xorBits += cellKindInfo(d.cell(column, row)).xorBit ? "1" : "0";
            andBits += cellKindInfo(d.cell(column, row)).andBit ? "1" : "0";
        }
    }
    const std::string image = scanHeader(headerTemplate(d.hotspot().x, d.hotspot().y)) +
                              packBits(xorBits) + packBits(andBits);

    // Pass one: 324 bytes and a line end; pass two: the last two bytes over it.
    std::string file = image.substr(0, image.size() - 2) + "\r\n";
    // The image is 70 + 128 + 128 = 326 bytes, so these two writes land on offsets 324 and 325,
    // where the line end stood, and the size stays 326.
    file[file.size() - 2] = image[image.size() - 2];
    file[file.size() - 1] = image[image.size() - 1];
    return {file.begin(), file.end()};
}

struct Drawing {
    const char* name;
    // A function rather than a finished Document, so the drawing is made inside the test that uses
    // it.
    std::function<Document()> make;
};
void PrintTo(const Drawing& d, std::ostream* os) { *os << d.name; }

Document filled(CellKind kind) {
    Document d;
    for (int c = 0; c < kCursorSize; ++c)
        for (int r = 0; r < kCursorSize; ++r) d.setCell(c, r, kind);
    return d;
}

class AgainstTemplate : public ::testing::TestWithParam<Drawing> {};

TEST_P(AgainstTemplate, EveryHotspotGivesTheTemplatesBytes) {
    // One drawing serves all the hotspots; only the hotspot changes between comparisons, so a
    // difference appearing midway comes from it.
    Document s = GetParam().make();
    for (int hotx = 0; hotx <= 31; ++hotx)
        for (int hoty = 0; hoty <= 31; ++hoty) {
            s.setHotspot({hotx, hoty});
            const auto reference = templateImage(s);
            // Checks the reference's own size first, so a slip in templateImage is not taken for
            // one in encodeCursor.
            ASSERT_EQ(reference.size(), kCursorFileSize) << hotx << "," << hoty;
            ASSERT_EQ(toVector(encodeCursor(s)), reference) << "hotspot " << hotx << "," << hoty;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Writer, AgainstTemplate,
    ::testing::Values(Drawing{"default", [] { return Document(); }},
                      Drawing{"all_black", [] { return filled(CellKind::Black); }},
                      Drawing{"all_white", [] { return filled(CellKind::White); }},
                      Drawing{"all_inverse", [] { return filled(CellKind::Inverse); }},
                      Drawing{"diagonal_stripes",
                              [] {
                                  // The division by 3 is an integer one, so the index stays the
                                  // same for up to three cells along a row: it runs from 1 at cell
                                  // (0, 0) to 32 at cell (31, 31).
                                  Document d;
                                  for (int c = 0; c < 32; ++c)
                                      for (int r = 0; r < 32; ++r)
                                          d.setCell(
                                              c, r,
                                              testing::kindFromIndex((c + 1 + 2 * (r + 1)) / 3));
                                  return d;
                              }},
                      Drawing{"random_1", [] { return randomDrawing(1); }},
                      Drawing{"random_2", [] { return randomDrawing(2); }},
                      Drawing{"random_3", [] { return randomDrawing(3); }}),
    [](const auto& info) { return std::string(info.param.name); });

// One expectation on the encoded bytes: bytes first..last equal expected, or all equal to
// its only value.
struct ByteCheck {
    const char* name;
    // Applied to a default document, so the bytes expected are those of the default drawing plus
    // this one change.
    std::function<void(Document&)> draw;
    std::size_t first;
    std::size_t last;
    // Either one value for the whole range or exactly last - first + 1 values, as both ends are
    // included: 22 to 69 takes 48.
    std::vector<std::uint8_t> expected;
};
void PrintTo(const ByteCheck& c, std::ostream* os) { *os << c.name; }

class Bytes : public ::testing::TestWithParam<ByteCheck> {};

TEST_P(Bytes, AreAsTheLayoutSays) {
    const ByteCheck& check = GetParam();
    Document s;
    check.draw(s);
    const CursorBytes bytes = encodeCursor(s);
    for (std::size_t i = check.first; i <= check.last; ++i) {
        // For a list of several values, at() throws if the list is shorter than the range, so a
        // miscounted row fails instead of reading beyond it.
        const std::uint8_t want =
            check.expected.size() == 1 ? check.expected[0] : check.expected.at(i - check.first);
        EXPECT_EQ(bytes[i], want) << "byte " << i;
    }
}

void none(Document&) {}
// Columns and rows counted from 1, as the names of the rows below count them.
auto cell(int c, int r, CellKind k) {
    // cell(1, 32, k) thus sets column 0 of row 31, the bottom left cell, which is stored first.
    return [=](Document& d) { d.setCell(c - 1, r - 1, k); };
}
auto hotspot(int x, int y) {
    // Unlike cell, this counts from 0, so the numbers given appear unchanged in bytes 10 and 12.
    return [=](Document& d) { d.setHotspot({x, y}); };
}

// With column and row from 0, a cell sits in byte 4 * (31 - row) + column / 8 of each bitmap, at
// bit 7 - column % 8. For cell(17, 31) that is column 16, row 30: byte 4 + 2 after offset 70, bit
// 7, value 128. For cell(1, 1) it is 198 + 124 = 322, where clearing bit 7 leaves 127. Black and
// White clear the AND bit; White and Inverse set the XOR bit.
INSTANTIATE_TEST_SUITE_P(
    Writer, Bytes,
    ::testing::Values(
        ByteCheck{"default_bytes_0_to_21", none, 0, 21, {0, 0,  2, 0,  1, 0, 32, 32, 0, 0, 15,
                                                         0, 15, 0, 48, 1, 0, 0,  22, 0, 0, 0}},
        ByteCheck{
            "default_bitmap_header_and_palette",
            none,
            22,
            69,
            {40, 0, 0, 0, 32, 0, 0, 0, 64, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0,   1,   0,   0,
             0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0}},
        ByteCheck{"default_xor_all_0", none, 70, 197, {0}},
        ByteCheck{"default_and_all_255", none, 198, 325, {255}},
        ByteCheck{"default_hotspot_15_15", none, 10, 13, {15, 0, 15, 0}},
        ByteCheck{"default_ends_255_255", none, 324, 325, {255, 255}},
        ByteCheck{"black_bottom_left_clears_bit_7_of_byte_198",
                  cell(1, 32, CellKind::Black),
                  198,
                  198,
                  {127}},
        ByteCheck{"black_bottom_left_leaves_other_and_bytes",
                  cell(1, 32, CellKind::Black),
                  199,
                  325,
                  {255}},
        ByteCheck{"black_bottom_left_leaves_xor", cell(1, 32, CellKind::Black), 70, 197, {0}},
        ByteCheck{
            "white_top_right_sets_last_xor_byte", cell(32, 1, CellKind::White), 197, 197, {1}},
        ByteCheck{
            "white_top_right_leaves_other_xor_bytes", cell(32, 1, CellKind::White), 70, 196, {0}},
        ByteCheck{"white_top_right_clears_bit_0_of_last_and_byte",
                  cell(32, 1, CellKind::White),
                  325,
                  325,
                  {254}},
        ByteCheck{"white_top_right_leaves_other_and_bytes",
                  cell(32, 1, CellKind::White),
                  198,
                  324,
                  {255}},
        ByteCheck{"black_top_left_is_first_byte_of_last_row",
                  cell(1, 1, CellKind::Black),
                  322,
                  322,
                  {127}},
        ByteCheck{
            "column_8_is_bit_0_of_the_first_byte", cell(8, 32, CellKind::Black), 198, 198, {254}},
        ByteCheck{
            "column_9_is_bit_7_of_the_second_byte", cell(9, 32, CellKind::White), 70, 71, {0, 128}},
        ByteCheck{"inverse_sets_xor_keeps_and",
                  cell(17, 31, CellKind::Inverse),
                  70 + 4 + 2,
                  70 + 4 + 2,
                  {128}},
        ByteCheck{"hotspot_3_31", hotspot(3, 31), 10, 13, {3, 0, 31, 0}},
        ByteCheck{"hotspot_31_0", hotspot(31, 0), 10, 13, {31, 0, 0, 0}},
        ByteCheck{"hotspot_leaves_the_rest_of_the_header",
                  hotspot(0, 31),
                  14,
                  69,
                  {48, 1, 0, 0, 22, 0, 0, 0, 40, 0, 0, 0, 32, 0, 0,   0,   64,  0, 0,
                   0,  1, 0, 1, 0,  0, 0, 0, 0,  0, 1, 0, 0,  0, 0,   0,   0,   0, 0,
                   0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0,  0, 255, 255, 255, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace curedit
