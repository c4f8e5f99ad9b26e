/*
 * Ties each cursor format to its encoder and decoder in one constant table, and finds entries by
 * name, by path suffix or by the bytes themselves. Callers pick an entry through a lookup, then
 * call its function pointers; the small adapters give encoders of differing signatures the one
 * shape the table needs. Lookups hand out pointers and references into static storage, so they
 * stay valid for the whole run and nobody frees them. The save helpers take their extensions from
 * the same entries.
 */
#include "cursorfile/formats.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "cursorfile/ani.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/directory.h"
#include "cursorfile/pngimage.h"
#include "cursorfile/xcursorreader.h"
#include "cursorfile/xcursorwriter.h"

namespace curedit {

namespace {

using Bytes = Result<std::vector<std::uint8_t>>;

// A still format takes the first frame.
Bytes encodeCur(const Cursor& cursor, const std::string&) {
    const CursorBytes bytes = encodeCursor(cursor.frame(0).document);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}
Bytes encodeAni(const Cursor& cursor, const std::string&) { return encodeAnimation(cursor); }
Bytes encodePng(const Cursor& cursor, const std::string& name) {
    return encodePngForm(cursor.frame(0).document, {}, name);
}
Bytes encodeXcursorFile(const Cursor& cursor, const std::string& name) {
    return encodeXcursor(cursor, name);
}
Result<OpenedCursor> decodePng(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    return importPng(bytes, name);
}

// The order matters: the references below pick entries by index, and formatNamesText lists them in
// this order. Moving a row means changing those indexes too.
constexpr std::array<FileFormat, 4> kFormats{{
    {"cur", ".cur", false, encodeCur, decodeAnyCursor},
    {"ani", ".ani", true, encodeAni, decodeAnyCursor},
    {"png", ".png", false, encodePng, decodePng},
    {"xcursor", "", true, encodeXcursorFile, decodeAnyCursor},
}};
const FileFormat& kCur = kFormats[0];
const FileFormat& kAni = kFormats[1];
const FileFormat& kPng = kFormats[2];
const FileFormat& kXcursor = kFormats[3];

// Only text is lowered, so suffix must already be lower case. The size test comes first because
// the iterator subtraction would otherwise step before the start of text.
bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(),
                      [](char lower, char c) {
                          // The cast is needed because tolower is undefined for negative values,
                          // which bytes above 127 become where char is signed.
                          return std::tolower(static_cast<unsigned char>(c)) == lower;
                      });
}

}  // namespace

std::span<const FileFormat> fileFormats() { return kFormats; }

const FileFormat* formatByName(std::string_view name) {
    for (const FileFormat& format : kFormats)
        if (format.name == name) return &format;
    return nullptr;
}

const FileFormat* formatOfPath(std::string_view path) {
    // An empty extension is a suffix of every path, so without the emptiness test xcursor would
    // match any path the others did not.
    for (const FileFormat& format : kFormats)
        if (!format.extension.empty() && endsWithNoCase(path, format.extension)) return &format;
    return nullptr;
}

const FileFormat* formatOfBytes(const std::vector<std::uint8_t>& bytes) {
    if (isAnimatedCursor(bytes)) return &kAni;
    if (isXcursor(bytes)) return &kXcursor;
    if (isDirectoryHeader(bytes)) return &kCur;
    if (isPng(bytes)) return &kPng;
    return nullptr;
}

const FileFormat& curFormat() { return kCur; }
const FileFormat& aniFormat() { return kAni; }
const FileFormat& pngFormat() { return kPng; }
const FileFormat& xcursorFormat() { return kXcursor; }

const FileFormat& formatFor(bool animated) { return animated ? kAni : kCur; }

std::string roleFileName(std::string_view roleName, bool animated) {
    return std::string(roleName) + std::string(formatFor(animated).extension);
}

// The result is a view into name's characters and must not outlive them. At most one extension
// goes: "arrow.CUR" keeps 9 - 4 = 5 characters, "arrow", while "a.ani.cur" becomes "a.ani".
std::string_view withoutSavedExtension(std::string_view name) {
    for (const bool animated : {false, true}) {
        const std::string_view extension = formatFor(animated).extension;
        if (endsWithNoCase(name, extension)) return name.substr(0, name.size() - extension.size());
    }
    return name;
}

Text formatNamesText() {
    std::string first;
    // Stops before the last entry, which fills %2 on its own; first becomes "cur, ani, png".
    for (std::size_t i = 0; i + 1 < kFormats.size(); ++i)
        first += (i == 0 ? "" : ", ") + std::string(kFormats[i].name);
    return Text(CUREDIT_TEXT("Formats", "%1 или %2"),
                {Text::verbatim(first), Text::verbatim(std::string(kFormats.back().name))});
}

}  // namespace curedit
