#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cursor.h"
#include "core/status.h"
#include "core/text.h"
#include "cursorfile/files.h"
#include "cursorfile/opencursor.h"
#include "cursorfile/pngimage.h"

// Frames from pictures and to them: several files put together as the frames of one cursor,
// and every frame of a cursor as numbered PNG files.

namespace curedit {

// The frames a file gives: a cursor file its frames, a GIF its images, a strip of square
// frames its squares, any other picture one frame by the conversion rule. The reader of
// images other than PNG is Qt's, so it comes from the front end.
using FramesReader = std::function<Result<OpenedCursor>(const std::string& path)>;

// Frames put together from files, in the order of the files and of each one's frames.
struct GatheredFrames {
    // Every frame with one hotspot, that of gatherFrames' call.
    std::vector<Frame> frames;
    // What the reading of each file said, in order: empty where nothing was converted.
    std::vector<Text> notices;
    // Some frame had another hotspot before it took the one of all.
    bool hotspotsMoved = false;
};

// How gatherFrames puts them together.
struct FrameGathering {
    // At most this many frames in all; more is refused, naming the limit kMaxFrames.
    std::size_t room = kMaxFrames;
    // Every frame's time in ms, where given; else each keeps its own.
    int ms = 0;
    // The one hotspot of the frames; without it, the first frame's.
    std::optional<Hotspot> hotspot;
};

// Reads every path in order and puts their frames together. Refused, with what refused it,
// when a file cannot be read or the frames would be more than room; no path at all gives no
// frames, refused too.
Result<GatheredFrames> gatherFrames(const std::vector<std::string>& paths, const FramesReader& read,
                                    const FrameGathering& how = {});

// The names of count numbered PNG files after base: base-1.png, base-2.png, …, the numbers
// padded with zeros to the width of the largest so that they sort in order (base-01.png …
// base-12.png).
std::vector<std::string> numberedPngNames(std::string_view base, std::size_t count);

// One file to write: its name and bytes.
struct NamedBytes {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Every frame of cursor as a PNG form (encodePngForm), named numberedPngNames(base); a still
// cursor is one file, base.png. Refused as encodePngForm refuses, naming the file.
Result<std::vector<NamedBytes>> framesAsPng(const Cursor& cursor, std::string_view base,
                                            const PngForm& form);

// framesAsPng into folder, every file written atomically, one after the other; the paths
// written. On a failure the files written before it stay, and the message names the file and
// the reason.
struct WrittenFrames {
    Status status = Status::success();
    std::vector<std::filesystem::path> written;
};
WrittenFrames writeFramesAsPng(const Cursor& cursor, const std::filesystem::path& folder,
                               std::string_view base, const PngForm& form,
                               const FileOps& ops = systemFileOps());

}  // namespace curedit
