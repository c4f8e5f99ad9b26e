#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "core/cursor.h"
#include "core/document.h"
#include "core/status.h"
#include "core/text.h"
#include "cursorfile/pngimage.h"

namespace curedit {

// A drawing taken from a file, and whether it is an exact copy of what the file held.
struct Imported {
    Document document;
    bool exact = true;
    // Empty when exact; otherwise a sentence saying what the file held and what was taken,
    // shown in the language spoken when it is shown.
    Text notice;
    // Every frame of an animated cursor, the first one's drawing also in document; empty for
    // any other file.
    std::vector<Frame> frames;
};

// The limits of an image's size, kMaxImportSide and kMaxImportDecodedBytes, are
// cursorfile/pngimage.h's.
// A format's own work beyond the pixels, judged from the bytes before decoding: the scans of
// a JPEG (each one a pass over the whole image) and the coefficients libjpeg keeps for a JPEG
// of several scans.
inline constexpr int kMaxImportJpegScans = 100;
inline constexpr std::int64_t kMaxImportJpegCoefficientBytes = 48 * 1024 * 1024;
// A JPEG that would take more than this decoded is read at 1/2, 1/4 or 1/8 of its size, as
// libjpeg can, the first that fits.
inline constexpr std::int64_t kMaxImportUnscaledBytes = 16 * 1024 * 1024;

// The drawing in the bytes of a file, recognised by the bytes alone; the name is only for
// messages. Cursor containers (icon and cursor directories, animated cursors, Xcursor) are read
// by the cursor readers, PNG by libpng (importPng), anything else by Qt's image formats; all
// images then by importPicture (cursorfile/picture.h):
// - an image of 32n x 32n pixels, each n x n block one of the PNG palette's colours
// (cursorfile/picture.h; any
//   pixel of alpha 0 counts as transparent), maps back cell by cell; the drawing is exact when
//   the image also has a valid hotspot entry;
// - any other image goes through convertImage (cursorfile/convert.h), with a notice.
// The hotspot is the image's hotspot text entry, in cells; without one, or with one that
// parseHotspotEntry refuses, it is (0, 0) and the notice says so.
// Refused with "Не удалось открыть файл «name»: reason": bytes no reader recognises, images
// whose size the header does not give, wider or higher than kMaxImportSide, or taking more than
// kMaxImportDecodedBytes once decoded, JPEGs of more than kMaxImportJpegScans scans or more
// than kMaxImportJpegCoefficientBytes of coefficients, GIFs whose first image's codes stand
// for more than twice its pixels, and images that fail to decode. PNGs are read by libpng
// (cursorfile/pngimage.h), only as far as their rows. Only the pixels under the cells' centres are
// converted, so no copy of a large image is made.
Result<Imported> decodeImage(const std::vector<std::uint8_t>& bytes, const std::string& name);

// readFileBytes with the cursor readers' kMaxOpenFileBytes (so folders, devices and larger
// files are refused unread), then decodeImage.
Result<Imported> importImage(const QString& path);

}  // namespace curedit
