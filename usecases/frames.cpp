/*
 * Turns picture files into the frames of one cursor, and a cursor's frames into PNG files.
 * Gathering goes through the caller's reader, collects frames first and settles the shared hotspot
 * last, since its default comes from the first frame. Writing runs in layers: names are made, then
 * every frame is encoded in memory, and only then does the disk get touched. No state is kept
 * between calls.
 */
#include "usecases/frames.h"

#include <string>
#include <utility>

namespace curedit {

Result<GatheredFrames> gatherFrames(const std::vector<std::string>& paths, const FramesReader& read,
                                    const FrameGathering& how) {
    using Gathered = Result<GatheredFrames>;
    GatheredFrames gathered;
    for (const std::string& path : paths) {
        const Result<OpenedCursor> opened = read(path);
        if (!opened) return Gathered::failure(opened.text());
        gathered.notices.push_back(opened->notice);
        for (Frame frame : opened->cursor.frames()) {
            if (how.ms != 0) frame.ms = limitedFrameMs(how.ms);
            gathered.frames.push_back(std::move(frame));
        }
        // Refused as soon as it is known, so that no more files are read.
        if (gathered.frames.size() > how.room)
            return Gathered::failure(
                Text(CUREDIT_TEXT("Frames",
                                  "кадров больше %1: столько анимированный курсор редактора не "
                                  "держит"),
                     {Text::number(static_cast<std::int64_t>(kMaxFrames))}));
    }
    // Also covers files that opened but held no frames; front() below needs at least one.
    if (gathered.frames.empty())
        return Gathered::failure(CUREDIT_TEXT("Frames", "не указано ни одного рисунка"));
    const Hotspot hotspot = how.hotspot.value_or(gathered.frames.front().document.hotspot());
    for (Frame& frame : gathered.frames) {
        // Compared before setHotspot overwrites it. With a hotspot given by the caller, even a
        // single frame can set the flag.
        gathered.hotspotsMoved = gathered.hotspotsMoved || frame.document.hotspot() != hotspot;
        frame.document.setHotspot(hotspot);
    }
    return gathered;
}

std::vector<std::string> numberedPngNames(std::string_view base, std::size_t count) {
    // The largest number sets the width, so the subtraction below cannot wrap: for 12 files the
    // width is 2 and 1 becomes 01.
    const std::size_t width = std::to_string(count).size();
    std::vector<std::string> names;
    names.reserve(count);
    for (std::size_t number = 1; number <= count; ++number) {
        std::string digits = std::to_string(number);
        digits.insert(0, width - digits.size(), '0');
        names.push_back(std::string(base) + "-" + digits + ".png");
    }
    return names;
}

Result<std::vector<NamedBytes>> framesAsPng(const Cursor& cursor, std::string_view base,
                                            const PngForm& form) {
    // There is one name per frame in either case, so the index below serves both names and frames.
    const std::vector<std::string> names =
        cursor.frameCount() == 1 ? std::vector<std::string>{std::string(base) + ".png"}
                                 : numberedPngNames(base, cursor.frameCount());
    std::vector<NamedBytes> files;
    for (std::size_t index = 0; index < names.size(); ++index) {
        Result<std::vector<std::uint8_t>> bytes =
            encodePngForm(cursor.frame(index).document, form, names[index]);
        if (!bytes) return Result<std::vector<NamedBytes>>::failure(bytes.text());
        files.push_back({names[index], std::move(bytes.value())});
    }
    return files;
}

WrittenFrames writeFramesAsPng(const Cursor& cursor, const std::filesystem::path& folder,
                               std::string_view base, const PngForm& form, const FileOps& ops) {
    WrittenFrames outcome;
    // Encoding everything first means a frame that cannot be encoded leaves the folder without any
    // new file.
    const Result<std::vector<NamedBytes>> files = framesAsPng(cursor, base, form);
    if (!files) {
        outcome.status = files.status();
        return outcome;
    }
    for (const NamedBytes& file : files.value()) {
        const std::filesystem::path path = folder / file.name;
        outcome.status = writeFileAtomically(path, file.bytes.data(), file.bytes.size(), ops);
        // The failed status stays in outcome, and the failed path is not added to written.
        if (!outcome.status) break;
        outcome.written.push_back(path);
    }
    return outcome;
}

}  // namespace curedit
