#include "cursorfile/opencursor.h"

#include <algorithm>
#include <optional>

#include "core/painting.h"
#include "core/plural.h"
#include "cursorfile/ani.h"
#include "cursorfile/bytes.h"
#include "cursorfile/convert.h"
#include "cursorfile/cursorfile.h"
#include "cursorfile/directory.h"
#include "cursorfile/files.h"
#include "cursorfile/xcursorreader.h"

namespace curedit {

namespace {

using Opened = Result<OpenedCursor>;

// The count and the noun after it, in its form for the count.
std::string counted(std::int64_t count, const char* one, const char* few, const char* many) {
    return std::to_string(count) + " " + std::string(pluralForm(count, one, few, many));
}

std::string bitsText(int bits) { return counted(bits, "бит", "бита", "бит"); }

std::string sizeText(int width, int height) {
    return std::to_string(width) + " × " + std::to_string(height);
}

std::string hotspotMoved(Hotspot from, Hotspot to) {
    return "активная точка " + positionText(from.x, from.y) +
           " лежит вне изображения и перенесена в " + positionText(to.x, to.y);
}

// Makes the first letter of a notice upper case; every clause starts with a Cyrillic letter.
std::string capitalised(std::string text) {
    if (text.size() < 2) return text;
    const auto first = static_cast<unsigned char>(text[0]);
    const auto second = static_cast<unsigned char>(text[1]);
    if (first == 0xD0 && second >= 0xB0 && second <= 0xBF) {  // а..п
        text[1] = static_cast<char>(second - 0x20);
    } else if (first == 0xD1 && second >= 0x80 && second <= 0x8F) {  // р..я
        text[0] = static_cast<char>(0xD0);
        text[1] = static_cast<char>(second + 0x20);
    }
    return text;
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : separator) + part;
    return out;
}

// An image that could not be read, with its place in the file (1-based) and the reason.
struct PassedOver {
    std::size_t number;
    std::string reason;
};

// What a container held, for choosing and for the notice.
struct Contents {
    std::string kind;  // "анимированный курсор, открыт первый кадр", or empty
    std::size_t declared = 0;            // images the file says it holds; some may not be looked at
    std::vector<ImageShape> readable;    // as their headers give them
    std::vector<PassedOver> passedOver;  // in the file's order
    bool icon = false;                   // no hotspot in the file: (0, 0) is taken
};

// What happened to the image taken, as the clauses after its size and depth; blackAndWhite
// when its kinds are its bits and nothing was converted.
std::vector<std::string> changes(const SourceImage& image, bool blackAndWhite) {
    std::vector<std::string> out;
    if (image.width != kCursorSize || image.height != kCursorSize) {
        const bool larger = image.width >= kCursorSize && image.height >= kCursorSize;
        const bool smaller = image.width <= kCursorSize && image.height <= kCursorSize;
        out.push_back(larger    ? "уменьшено до 32 × 32"
                      : smaller ? "увеличено до 32 × 32"
                                : "приведено к 32 × 32");
    }
    if (!blackAndWhite) out.push_back("переведено в чёрно-белое");
    return out;
}

OpenedCursor convertTaken(const Contents& contents, const SourceImage& image, bool blackAndWhite) {
    OpenedCursor opened;
    opened.exact = false;
    opened.document = convertImage(image);

    std::vector<std::string> clauses;
    std::vector<std::string> description;
    if (contents.declared > 1) {
        // Sizes once each, in the order they first appear.
        std::vector<std::string> sizes;
        for (const ImageShape& shape : contents.readable) {
            const std::string size = sizeText(shape.width, shape.height);
            if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
        }
        std::string held = "в файле " +
                           counted(static_cast<std::int64_t>(contents.declared), "изображение",
                                   "изображения", "изображений") +
                           " (" + joined(sizes, ", ") + ")";
        const std::size_t looked = contents.readable.size() + contents.passedOver.size();
        if (contents.declared > looked) held += ", просмотрены первые " + std::to_string(looked);
        clauses.push_back(held);
        description.push_back("открыто " + sizeText(image.width, image.height));
        description.push_back(bitsText(image.bitsPerPixel));
    } else {
        description.push_back("изображение " + sizeText(image.width, image.height));
        description.push_back(bitsText(image.bitsPerPixel) + " на точку");
    }
    const std::vector<std::string> changed = changes(image, blackAndWhite);
    description.insert(description.end(), changed.begin(), changed.end());
    clauses.push_back(joined(description, ", "));
    for (const PassedOver& passed : contents.passedOver)
        clauses.push_back("изображение " + std::to_string(passed.number) +
                          " пропущено: " + passed.reason);

    if (contents.icon) {
        clauses.push_back("у значка нет активной точки, она поставлена в " + positionText(0, 0));
    } else if (image.hotspot.x >= image.width || image.hotspot.y >= image.height) {
        clauses.push_back(hotspotMoved(image.hotspot, opened.document.hotspot()));
    }
    // A copy of the file's one picture, only not in the layout the editor writes.
    if (clauses.size() == 1 && changed.empty() && contents.kind.empty())
        clauses.push_back("файл записан не так, как его сохраняет редактор");

    const std::string sentence = joined(clauses, "; ");
    opened.notice = capitalised(contents.kind.empty() ? sentence : contents.kind + ": " + sentence);
    return opened;
}

// Why no image of the container could be taken.
std::string noneReadable(const Contents& contents) {
    const PassedOver& first = contents.passedOver.front();
    if (contents.passedOver.size() == 1) return "изображение не читается: " + first.reason;
    // "из 21 изображения", "из 3 изображений": the genitive after "из".
    return "ни одно из " +
           counted(static_cast<std::int64_t>(contents.passedOver.size()), "изображения",
                   "изображений", "изображений") +
           " не читается (изображение " + std::to_string(first.number) + ": " + first.reason + ")";
}

// An icon or cursor directory, the whole file or an animated cursor's frame. Every entry's
// header is read; only the image the rule chooses is decoded, and should it fail, the next
// choice among the rest.
Result<OpenedCursor> openDirectory(ByteView bytes, std::string kind) {
    const Result<Directory> directory = readDirectory(bytes);
    if (!directory) return Opened::failure(directory.message());
    Contents contents;
    contents.kind = std::move(kind);
    contents.declared = static_cast<std::size_t>(directory->declaredCount);
    contents.icon = directory->icon;
    std::vector<std::size_t> open;  // the entries whose header could be read
    for (std::size_t i = 0; i < directory->entries.size(); ++i) {
        if (directory->entries[i])
            open.push_back(i);
        else
            contents.passedOver.push_back({i + 1, directory->entries[i].message()});
    }
    while (!open.empty()) {
        std::vector<ImageShape> shapes;
        for (std::size_t i : open) shapes.push_back(directory->entries[i]->shape);
        const std::size_t chosen = chooseImage(shapes);
        const std::size_t number = open[chosen];
        Result<DirectoryImage> image =
            decodeDirectoryImage(bytes, directory->entries[number].value());
        if (image) {
            contents.readable = std::move(shapes);
            return convertTaken(contents, image->image, image->blackAndWhite);
        }
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(chosen));
        const PassedOver passed{number + 1, image.message()};
        contents.passedOver.insert(
            std::upper_bound(
                contents.passedOver.begin(), contents.passedOver.end(), passed,
                [](const PassedOver& a, const PassedOver& b) { return a.number < b.number; }),
            passed);
    }
    return Opened::failure(noneReadable(contents));
}

// One frame of an animated cursor: the standard cursor exactly, else by the rule.
Result<OpenedCursor> openFrame(ByteView bytes) {
    const std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    if (Result<Document> standard = decodeCursor(copy, "")) {
        OpenedCursor opened;
        opened.document = std::move(standard).value();
        return opened;
    }
    return openDirectory(bytes, "");
}

Result<OpenedCursor> openAnimated(ByteView bytes) {
    const Result<AnimationParts> parts = readAnimation(bytes);
    if (!parts) return Opened::failure(parts.message());
    std::vector<OpenedCursor> frames;
    std::vector<std::string> converted;  // what happened to each frame that was converted
    std::size_t convertedCount = 0;
    for (std::size_t i = 0; i < parts->frames.size(); ++i) {
        Result<OpenedCursor> frame = openFrame(parts->frames[i]);
        if (!frame)
            return Opened::failure("кадр " + std::to_string(i + 1) +
                                   " анимированного курсора не читается: " + frame.message());
        if (!frame->exact && ++convertedCount <= 3) {
            std::string said = frame->notice;
            // Lower case after the frame's number: the notice begins with a capital.
            if (said.size() >= 2 && static_cast<unsigned char>(said[0]) == 0xD0) {
                const auto second = static_cast<unsigned char>(said[1]);
                if (second >= 0x90 && second <= 0x9F)
                    said[1] = static_cast<char>(second + 0x20);
                else if (second >= 0xA0 && second <= 0xAF) {
                    said[0] = static_cast<char>(0xD1);
                    said[1] = static_cast<char>(second - 0x20);
                }
            }
            converted.push_back("кадр " + std::to_string(i + 1) + ": " + said);
        }
        frames.push_back(std::move(frame).value());
    }

    OpenedCursor opened;
    const Hotspot hotspot = clampedToDrawing(frames.front().document.hotspot());
    bool hotspotsDiffer = false;
    for (std::size_t i = 0; i < parts->steps.size(); ++i) {
        Frame frame{frames[parts->steps[i]].document, parts->ticks[i]};
        hotspotsDiffer = hotspotsDiffer || frame.document.hotspot() != hotspot;
        frame.document.setHotspot(hotspot);
        opened.frames.push_back(std::move(frame));
    }
    opened.document = opened.frames.front().document;
    // Exact only where saving it again gives the very same bytes.
    const std::vector<std::uint8_t> again = encodeAnimation(opened.cursor());
    opened.exact = std::equal(again.begin(), again.end(), bytes.begin(), bytes.end());
    if (opened.exact) return opened;

    std::vector<std::string> clauses;
    clauses.push_back(
        "анимированный курсор: " +
        counted(static_cast<std::int64_t>(parts->frames.size()), "кадр", "кадра", "кадров") + ", " +
        counted(static_cast<std::int64_t>(parts->steps.size()), "шаг", "шага", "шагов"));
    clauses.insert(clauses.end(), converted.begin(), converted.end());
    if (convertedCount > converted.size())
        clauses.push_back("переведены ещё " +
                          counted(static_cast<std::int64_t>(convertedCount - converted.size()),
                                  "кадр", "кадра", "кадров"));
    if (hotspotsDiffer)
        clauses.push_back("у кадров разные активные точки, у всех взята точка первого кадра " +
                          positionText(hotspot.x, hotspot.y));
    if (parts->zeroRate) clauses.push_back("время 0 прочитано как 1/60 секунды");
    if (clauses.size() == 1) clauses.push_back("файл записан не так, как его сохраняет редактор");
    opened.notice = capitalised(joined(clauses, "; "));
    return opened;
}

// Every image's header is read; only the one taken is decoded.
Result<OpenedCursor> openXcursor(ByteView bytes) {
    const Result<std::vector<XcursorEntry>> entries = readXcursorTable(bytes);
    if (!entries) return Opened::failure(entries.message());
    Contents contents;
    contents.kind = "курсор Xcursor";
    contents.declared = entries->size();
    std::optional<std::size_t> nominal32;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        contents.readable.push_back(entries.value()[i].shape);
        if (!nominal32 && entries.value()[i].nominalSize == kCursorSize) nominal32 = i;
    }
    const std::size_t chosen = nominal32.value_or(chooseImage(contents.readable));
    const Result<SourceImage> image = decodeXcursorImage(bytes, entries.value()[chosen]);
    if (!image) return Opened::failure(image.message());
    OpenedCursor opened = convertTaken(contents, image.value(), false);

    // An animation holds its frames as several images of one nominal size, in the order shown,
    // each with its delay in milliseconds at byte 32 of its chunk header.
    const XcursorEntry& first = entries.value()[chosen];
    std::vector<const XcursorEntry*> frames;
    for (const XcursorEntry& entry : entries.value())
        if (entry.nominalSize == first.nominalSize && entry.shape.width == first.shape.width &&
            entry.shape.height == first.shape.height)
            frames.push_back(&entry);
    // More frames than an animation may hold: the still first image, as any reader of old.
    if (frames.size() < 2 || frames.size() > kMaxFrames) return opened;
    const Hotspot hotspot = opened.document.hotspot();
    for (const XcursorEntry* entry : frames) {
        const Result<SourceImage> frameImage = decodeXcursorImage(bytes, *entry);
        if (!frameImage) return Opened::failure(frameImage.message());
        Frame frame{convertImage(frameImage.value())};
        frame.document.setHotspot(hotspot);
        const std::size_t at = entry->position + 32;
        const std::uint32_t delay = at + 4 <= bytes.size() ? read32(bytes, at) : 0;
        frame.ticks = ticksFromMs(static_cast<int>(std::min<std::uint32_t>(delay, 1u << 30)));
        opened.frames.push_back(std::move(frame));
    }
    opened.exact = false;
    return opened;
}

}  // namespace

bool isCursorContainer(const std::vector<std::uint8_t>& bytes) {
    return isAnimatedCursor(bytes) || isXcursor(bytes) || isDirectoryHeader(bytes);
}

Result<OpenedCursor> decodeAnyCursor(const std::vector<std::uint8_t>& bytes,
                                     const std::string& name) {
    Result<Document> standard = decodeCursor(bytes, name);
    if (standard) {
        OpenedCursor opened;
        const Hotspot inFile = standard->hotspot();
        const Hotspot clamped = clampedToDrawing(inFile);
        opened.document = std::move(standard).value();
        if (clamped != inFile) {
            opened.document.setHotspot(clamped);
            opened.exact = false;
            opened.notice = capitalised(hotspotMoved(inFile, clamped));
        }
        return opened;
    }
    if (!isCursorContainer(bytes)) return Opened::failure(standard.message());

    const Result<OpenedCursor> opened = isAnimatedCursor(bytes) ? openAnimated(bytes)
                                        : isXcursor(bytes)      ? openXcursor(bytes)
                                                                : openDirectory(bytes, "");
    if (!opened) return Opened::failure(fileFailure(FileAction::Open, name, opened.message()));
    return opened;
}

Result<OpenedCursor> openCursorFile(const std::filesystem::path& path) {
    const Result<std::vector<std::uint8_t>> bytes = readFileBytes(path, kMaxOpenFileBytes);
    if (!bytes) return Opened::failure(bytes.message());
    return decodeAnyCursor(bytes.value(), path.string());
}

}  // namespace curedit
