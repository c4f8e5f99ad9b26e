#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "core/status.h"
#include "cursorfile/opencursor.h"
#include "cursorfile/pngdecode.h"

namespace curedit {

// The limits of an image's size, kMaxImportSide and kMaxImportDecodedBytes, are
// cursorfile/pngdecode.h's.
// A format's own work beyond the pixels, judged from the bytes before decoding: the scans of
// a JPEG (each one a pass over the whole image) and the coefficients libjpeg keeps for a JPEG
// of several scans.
inline constexpr int kMaxImportJpegScans = 100;
inline constexpr std::int64_t kMaxImportJpegCoefficientBytes = 48 * 1024 * 1024;
// A JPEG that would take more than this decoded is read at 1/2, 1/4 or 1/8 of its size, as
// libjpeg can, the first that fits.
inline constexpr std::int64_t kMaxImportUnscaledBytes = 16 * 1024 * 1024;

// The cursor in the bytes of a file, recognised by the bytes alone; the name is only for
// messages. What a format of cursorfile/formats.h knows (formatOfBytes: cursor containers and
// PNG) is read by its reader, anything else by Qt's image formats; every picture then by
// importPicture (cursorfile/picture.h), which converts.
// Refused with "Не удалось открыть файл «name»: reason": bytes no reader recognises, images
// whose size the header does not give, wider or higher than kMaxImportSide, or taking more than
// kMaxImportDecodedBytes once decoded, JPEGs of more than kMaxImportJpegScans scans or more
// than kMaxImportJpegCoefficientBytes of coefficients, GIFs any of whose images' codes stand
// for more than twice its pixels, and images that fail to decode.
// A GIF of several images is an animation: every image a frame with its delay, at most
// kMaxFrames of them, all of them decoded onto the screen the file declares taking at most
// kMaxFileDecodingBytes (cursorfile/directory.h) together. frames is importPictureFrames' for
// any other picture. PNGs are read by libpng
// (cursorfile/pngdecode.h), only as far as their rows. The conversion reads the decoded rows once
// each, so no copy of a large image is made.
Result<OpenedCursor> decodeDrawing(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                   PictureFrames frames = PictureFrames::One);

// The one rule of opening a file, for «Открыть», «Импорт из PNG», a drop, the set window and
// the editor's command line: readFileBytes with the cursor readers' kMaxOpenFileBytes (so
// folders, devices and larger files are refused unread), then decodeDrawing.
Result<OpenedCursor> openDrawing(const QString& path, PictureFrames frames = PictureFrames::One);

}  // namespace curedit
