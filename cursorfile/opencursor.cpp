#include "cursorfile/opencursor.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/painting.h"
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

using Taking = Result<OpenedCursor>;

std::string sizeText(int width, int height) {
    return std::to_string(width) + " × " + std::to_string(height);
}

// The clauses in order, joined by separator (a text of "%1" and "%2").
Text joined(const std::vector<Text>& parts, TextKey separator) {
    // No parts give an empty text, and front() below needs at least one.
    if (parts.empty()) return Text();
    Text out = parts.front();
    // Nests to the left, since the separator takes just two arguments: a, b, c become ((a; b); c).
    for (std::size_t i = 1; i < parts.size(); ++i) out = Text(separator, {out, parts[i]});
    return out;
}
Text clauses(const std::vector<Text>& parts) {
    return joined(parts, CUREDIT_TEXT("OpenCursor", "%1; %2"));
}
Text list(const std::vector<Text>& parts) {
    return joined(parts, CUREDIT_TEXT("OpenCursor", "%1, %2"));
}

Text hotspotMoved(Hotspot from, Hotspot to) {
    return Text(
        CUREDIT_TEXT("OpenCursor", "активная точка %1 лежит вне изображения и перенесена в %2"),
        {Text::verbatim(positionText(from.x, from.y)), Text::verbatim(positionText(to.x, to.y))});
}

// An image that could not be read, with its place in the file (1-based) and the reason.
struct PassedOver {
    std::size_t number;
    Text reason;
};

// What a container held, for choosing and for the notice.
struct Contents {
    bool xcursor = false;                // the notice begins by naming the Xcursor file
    std::size_t declared = 0;            // images the file says it holds; some may not be looked at
    std::vector<ImageShape> readable;    // as their headers give them
    std::vector<PassedOver> passedOver;  // in the file's order
    bool icon = false;                   // no hotspot in the file: (0, 0) is taken
};

// What happened to the image taken, as the clauses after its size and depth; blackAndWhite
// when its kinds are its bits and nothing was converted.
std::vector<Text> changes(const Conversion& conversion, bool blackAndWhite) {
    return conversionClauses(
        conversion,
        blackAndWhite ? Text() : Text(CUREDIT_TEXT("OpenCursor", "переведено в чёрно-белое")));
}

// What the file held, as the notice's first clause: opening, it begins with a capital.
Text heldText(const Contents& contents, const std::string& sizes, std::size_t looked,
              bool opening) {
    const auto declared = static_cast<std::int64_t>(contents.declared);
    const Text listed = Text::verbatim(sizes);
    // The file announces more images than were examined, so the notice gives both numbers; the
    // sizes listed are those of the examined images with readable headers.
    if (contents.declared > looked) {
        const Text first = Text::number(static_cast<std::int64_t>(looked));
        return opening
                   ? Text(
                         CUREDIT_COUNTED_TEXT("OpenCursor",
                                              "В файле %n изображение (%1), просмотрены первые %2|"
                                              "В файле %n изображения (%1), просмотрены первые %2|"
                                              "В файле %n изображений (%1), просмотрены первые %2"),
                         declared, {listed, first})
                   : Text(
                         CUREDIT_COUNTED_TEXT("OpenCursor",
                                              "в файле %n изображение (%1), просмотрены первые %2|"
                                              "в файле %n изображения (%1), просмотрены первые %2|"
                                              "в файле %n изображений (%1), просмотрены первые %2"),
                         declared, {listed, first});
    }
    // The two wordings differ only in the first letter, and each is a whole text of its own
    // because the plural form is picked by the declared count.
    return opening ? Text(CUREDIT_COUNTED_TEXT("OpenCursor",
                                               "В файле %n изображение (%1)|"
                                               "В файле %n изображения (%1)|"
                                               "В файле %n изображений (%1)"),
                          declared, {listed})
                   : Text(CUREDIT_COUNTED_TEXT("OpenCursor",
                                               "в файле %n изображение (%1)|"
                                               "в файле %n изображения (%1)|"
                                               "в файле %n изображений (%1)"),
                          declared, {listed});
}

// The image taken, converted; opening when its notice begins a sentence (a frame's notice
// follows the frame's number, an Xcursor's the name of the format).
OpenedCursor convertTaken(const Contents& contents, const SourceImage& image, bool blackAndWhite,
                          bool opening) {
    OpenedCursor taken;
    taken.converted = true;
    const Conversion conversion = convertImages(std::span(&image, 1));
    taken.cursor = Cursor(conversion.documents.front());
    opening = opening && !contents.xcursor;

    std::vector<Text> said;
    std::vector<Text> description;
    const Text size = Text::verbatim(sizeText(image.width, image.height));
    if (contents.declared > 1) {
        // Sizes once each, in the order they first appear.
        std::vector<std::string> sizes;
        for (const ImageShape& shape : contents.readable) {
            const std::string shown = sizeText(shape.width, shape.height);
            if (std::find(sizes.begin(), sizes.end(), shown) == sizes.end()) sizes.push_back(shown);
        }
        std::string listed;
        for (const std::string& shown : sizes) listed += (listed.empty() ? "" : ", ") + shown;
        const std::size_t looked = contents.readable.size() + contents.passedOver.size();
        said.push_back(heldText(contents, listed, looked, opening));
        description.push_back(Text(CUREDIT_TEXT("OpenCursor", "открыто %1"), {size}));
        description.push_back(
            Text(CUREDIT_COUNTED_TEXT("OpenCursor", "%n бит|%n бита|%n бит"), image.bitsPerPixel));
    } else {
        description.push_back(opening ? Text(CUREDIT_TEXT("OpenCursor", "Изображение %1"), {size})
                                      : Text(CUREDIT_TEXT("OpenCursor", "изображение %1"), {size}));
        description.push_back(Text(CUREDIT_COUNTED_TEXT("OpenCursor",
                                                        "%n бит на точку|%n бита на точку|"
                                                        "%n бит на точку"),
                                   image.bitsPerPixel));
    }
    const std::vector<Text> changed = changes(conversion, blackAndWhite);
    description.insert(description.end(), changed.begin(), changed.end());
    said.push_back(list(description));
    for (const PassedOver& passed : contents.passedOver)
        said.push_back(
            Text(CUREDIT_TEXT("OpenCursor", "изображение %1 пропущено: %2"),
                 {Text::number(static_cast<std::int64_t>(passed.number)), passed.reason}));

    if (contents.icon) {
        said.push_back(
            Text(CUREDIT_TEXT("OpenCursor", "у значка нет активной точки, она поставлена в %1"),
                 {Text::verbatim(positionText(0, 0))}));
    } else if (image.hotspot.x >= image.width || image.hotspot.y >= image.height) {
        said.push_back(hotspotMoved(image.hotspot, taken.drawing().hotspot()));
    }
    // A copy of the file's one picture, only not in the layout the editor writes.
    if (said.size() == 1 && changed.empty() && !contents.xcursor)
        said.push_back(
            CUREDIT_TEXT("OpenCursor", "файл записан не так, как его сохраняет редактор"));

    taken.notice = contents.xcursor
                       ? Text(CUREDIT_TEXT("OpenCursor", "Курсор Xcursor: %1"), {clauses(said)})
                       : clauses(said);
    return taken;
}

// Why no image of the container could be taken.
Text noneReadable(const Contents& contents) {
    // Needs at least one image passed over. The list is in file order, so the reason quoted
    // belongs to the lowest-numbered one.
    const PassedOver& first = contents.passedOver.front();
    if (contents.passedOver.size() == 1)
        return Text(CUREDIT_TEXT("OpenCursor", "изображение не читается: %1"), {first.reason});
    // "из 21 изображения", "из 3 изображений": the genitive after "из".
    return Text(CUREDIT_COUNTED_TEXT("OpenCursor",
                                     "ни одно из %n изображения не читается (изображение %1: %2)|"
                                     "ни одно из %n изображений не читается (изображение %1: %2)|"
                                     "ни одно из %n изображений не читается (изображение %1: %2)"),
                static_cast<std::int64_t>(contents.passedOver.size()),
                {Text::number(static_cast<std::int64_t>(first.number)), first.reason});
}

// An icon or cursor directory, the whole file or an animated cursor's frame (opening as
// convertTaken). Every entry's header is read; only the image the rule chooses is decoded, and
// should it fail, the next choice among the rest.
Taking openDirectory(ByteView bytes, bool opening, DirectoryDecoder& decoder) {
    const Result<Directory> directory = readDirectory(bytes);
    if (!directory) return Taking::failure(directory.text());
    Contents contents;
    contents.declared = static_cast<std::size_t>(directory->declaredCount);
    contents.icon = directory->icon;
    std::vector<std::size_t> open;  // the entries whose header could be read
    for (std::size_t i = 0; i < directory->entries.size(); ++i) {
        if (directory->entries[i])
            open.push_back(i);
        else
            contents.passedOver.push_back({i + 1, directory->entries[i].text()});
    }
    while (!open.empty()) {
        std::vector<ImageShape> shapes;
        for (std::size_t i : open) shapes.push_back(directory->entries[i]->shape);
        const std::size_t chosen = chooseImage(shapes);
        const std::size_t number = open[chosen];
        Result<DirectoryImage> image = decoder.decode(bytes, directory->entries[number].value());
        if (decoder.exhausted()) return Taking::failure(decoder.exhaustedText());
        if (image) {
            contents.readable = std::move(shapes);
            return convertTaken(contents, image->image, image->blackAndWhite, opening);
        }
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(chosen));
        const PassedOver passed{number + 1, image.text()};
        contents.passedOver.insert(
            std::upper_bound(
                contents.passedOver.begin(), contents.passedOver.end(), passed,
                [](const PassedOver& a, const PassedOver& b) { return a.number < b.number; }),
            passed);
    }
    return Taking::failure(noneReadable(contents));
}

// One frame of an animated cursor: the standard cursor exactly, else by the rule.
Taking openFrame(ByteView bytes, DirectoryDecoder& decoder) {
    const std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    if (Result<Document> standard = decodeCursor(copy, ""))
        return OpenedCursor{Cursor(standard.value()), false, {}};
    return openDirectory(bytes, false, decoder);
}

Taking openAnimated(ByteView bytes) {
    const Result<AnimationParts> parts = readAnimation(bytes);
    if (!parts) return Taking::failure(parts.text());
    std::vector<OpenedCursor> frames;
    std::vector<Text> converted;  // what happened to each frame that was converted
    std::size_t convertedCount = 0;
    // Whether every frame is its drawing's own 326 bytes, so that the file might be written
    // as it is; decided frame by frame as they are read.
    bool framesAsWritten = true;
    DirectoryDecoder decoder;  // one budget for all the frames
    for (std::size_t i = 0; i < parts->frames.size(); ++i) {
        Taking frame = openFrame(parts->frames[i], decoder);
        const Text number = Text::number(static_cast<std::int64_t>(i) + 1);
        if (!frame)
            return Taking::failure(
                Text(CUREDIT_TEXT("OpenCursor", "кадр %1 анимированного курсора не читается: %2"),
                     {number, frame.text()}));
        if (frame->converted && ++convertedCount <= 3)
            converted.push_back(
                Text(CUREDIT_TEXT("OpenCursor", "кадр %1: %2"), {number, frame->notice}));
        if (framesAsWritten) {
            const CursorBytes again = encodeCursor(frame->drawing());
            framesAsWritten =
                !frame->converted && std::equal(again.begin(), again.end(),
                                                parts->frames[i].begin(), parts->frames[i].end());
        }
        frames.push_back(std::move(frame).value());
    }

    const Hotspot first = frames.front().drawing().hotspot();
    const Hotspot hotspot = clampedToDrawing(first);
    bool hotspotsDiffer = false;
    std::vector<Frame> steps;
    for (std::size_t i = 0; i < parts->steps.size(); ++i) {
        Frame frame{frames[parts->steps[i]].drawing(), parts->ms[i]};
        hotspotsDiffer = hotspotsDiffer || frame.document.hotspot() != first;
        frame.document.setHotspot(hotspot);
        steps.push_back(std::move(frame));
    }
    OpenedCursor opened{Cursor(std::move(steps)), false, {}};
    // Exact only where saving it again gives the very same bytes: its frames as they are
    // (each one's own bytes, all with the hotspot every frame takes), in the same file.
    opened.converted = !framesAsWritten || hotspotsDiffer || hotspot != first;
    if (!opened.converted) {
        std::vector<ByteView> packed;
        for (const std::uint32_t step : parts->steps) packed.push_back(parts->frames[step]);
        const std::vector<std::uint8_t> again = encodeAnimation(packed, parts->ms);
        opened.converted = !std::equal(again.begin(), again.end(), bytes.begin(), bytes.end());
    }
    if (!opened.converted) return opened;

    std::vector<Text> said;
    said.push_back(Text(CUREDIT_TEXT("OpenCursor", "Анимированный курсор: %1, %2"),
                        {Text(CUREDIT_COUNTED_TEXT("OpenCursor", "%n кадр|%n кадра|%n кадров"),
                              static_cast<std::int64_t>(parts->frames.size())),
                         Text(CUREDIT_COUNTED_TEXT("OpenCursor", "%n шаг|%n шага|%n шагов"),
                              static_cast<std::int64_t>(parts->steps.size()))}));
    said.insert(said.end(), converted.begin(), converted.end());
    if (convertedCount > converted.size())
        said.push_back(Text(CUREDIT_COUNTED_TEXT("OpenCursor",
                                                 "переведены ещё %n кадр|переведены ещё %n кадра|"
                                                 "переведены ещё %n кадров"),
                            static_cast<std::int64_t>(convertedCount - converted.size())));
    if (hotspotsDiffer)
        said.push_back(Text(CUREDIT_TEXT("OpenCursor",
                                         "у кадров разные активные точки, у всех взята точка "
                                         "первого кадра %1"),
                            {Text::verbatim(positionText(hotspot.x, hotspot.y))}));
    if (hotspot != first) said.push_back(hotspotMoved(first, hotspot));
    if (parts->zeroRate)
        said.push_back(CUREDIT_TEXT("OpenCursor", "время 0 прочитано как 1/60 секунды"));
    if (parts->longRate)
        said.push_back(Text(CUREDIT_TEXT("OpenCursor", "время больше %1 мс прочитано как %1 мс"),
                            {Text::number(kMaxFrameMs)}));
    if (said.size() == 1)
        said.push_back(
            CUREDIT_TEXT("OpenCursor", "файл записан не так, как его сохраняет редактор"));
    opened.notice = clauses(said);
    return opened;
}

// Every image's header is read; only the ones taken are decoded, within one budget.
Taking openXcursor(const XcursorSource& source) {
    const Result<std::vector<XcursorEntry>> entries = readXcursorTable(source);
    if (!entries) return Taking::failure(entries.text());
    Contents contents;
    contents.xcursor = true;
    contents.declared = entries->size();
    std::optional<std::size_t> nominal32;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        contents.readable.push_back(entries.value()[i].shape);
        if (!nominal32 && entries.value()[i].nominalSize == kCursorSize) nominal32 = i;
    }
    const std::size_t chosen = nominal32.value_or(chooseImage(contents.readable));

    // An animation holds its frames as several images of one nominal size, in the order shown,
    // whatever their pixel sizes, each with its delay in milliseconds.
    const XcursorEntry& first = entries.value()[chosen];
    std::vector<const XcursorEntry*> frames;
    std::uint64_t pixelBytes = 0;
    for (const XcursorEntry& entry : entries.value())
        if (entry.nominalSize == first.nominalSize) {
            frames.push_back(&entry);
            pixelBytes += std::uint64_t{4} * static_cast<std::uint64_t>(entry.shape.width) *
                          static_cast<std::uint64_t>(entry.shape.height);
        }
    if (frames.size() > kMaxFrames)
        return Taking::failure(Text(
            CUREDIT_TEXT("OpenCursor", "в курсоре Xcursor %1 кадров, а открыть можно не больше %2"),
            {Text::number(static_cast<std::int64_t>(frames.size())),
             Text::number(static_cast<std::int64_t>(kMaxFrames))}));
    // The file's size is not a limit; what is decoded is, as for every other container.
    if (pixelBytes > kMaxFileDecodingBytes)
        return Taking::failure(DirectoryDecoder().exhaustedText());

    const Result<SourceImage> image = decodeXcursorImage(source, first);
    if (!image) return Taking::failure(image.text());
    OpenedCursor opened = convertTaken(contents, image.value(), false, true);
    if (frames.size() < 2) return opened;
    std::vector<SourceImage> images;
    std::vector<Frame> animation;
    for (const XcursorEntry* entry : frames) {
        Result<SourceImage> frameImage = decodeXcursorImage(source, *entry);
        if (!frameImage) return Taking::failure(frameImage.text());
        images.push_back(std::move(frameImage).value());
    }
    // Converted together, laid on one another by their hotspots.
    const Conversion conversion = convertImages(images);
    const Hotspot hotspot = conversion.documents.front().hotspot();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        Frame frame{conversion.documents[i]};
        frame.document.setHotspot(hotspot);
        frame.ms = limitedFrameMs(frames[i]->delayMs);
        animation.push_back(std::move(frame));
    }
    opened.cursor = Cursor(std::move(animation));
    return opened;
}

}  // namespace

// Tests the beginnings of the formats only; a true answer does not promise that the file can be
// opened.
bool isCursorContainer(const std::vector<std::uint8_t>& bytes) {
    return isAnimatedCursor(bytes) || isXcursor(bytes) || isDirectoryHeader(bytes);
}

Result<OpenedCursor> decodeAnyCursor(const std::vector<std::uint8_t>& bytes,
                                     const std::string& name) {
    Result<Document> standard = decodeCursor(bytes, name);
    if (standard) {
        Document drawing = std::move(standard).value();
        const Hotspot inFile = drawing.hotspot();
        const Hotspot clamped = clampedToDrawing(inFile);
        drawing.setHotspot(clamped);
        OpenedCursor opened{Cursor(drawing), false, {}};
        if (clamped != inFile) {
            opened.converted = true;
            opened.notice =
                Text(CUREDIT_TEXT("OpenCursor",
                                  "Активная точка %1 лежит вне изображения и перенесена в %2"),
                     {Text::verbatim(positionText(inFile.x, inFile.y)),
                      Text::verbatim(positionText(clamped.x, clamped.y))});
        }
        return opened;
    }
    if (!isCursorContainer(bytes)) return Opened::failure(standard.text());

    DirectoryDecoder decoder;
    Taking taken = isAnimatedCursor(bytes) ? openAnimated(bytes)
                   : isXcursor(bytes)      ? openXcursor(xcursorInMemory(bytes))
                                           : openDirectory(bytes, true, decoder);
    if (!taken) return Opened::failure(fileFailure(FileAction::Open, name, taken.text()));
    return std::move(taken).value();
}

std::optional<Result<OpenedCursor>> openXcursorFile(const std::filesystem::path& path) {
    const Result<FilePieces> file = FilePieces::open(path);
    std::array<std::uint8_t, 4> magic{};
    if (!file || !file->read(0, magic) || !isXcursor(magic)) return std::nullopt;
    const FilePieces& pieces = file.value();
    Taking taken =
        openXcursor({pieces.size(), [&pieces](std::uint64_t offset, std::span<std::uint8_t> into) {
                         return pieces.read(offset, into);
                     }});
    if (!taken) return Opened::failure(fileFailure(FileAction::Open, path.string(), taken.text()));
    return std::move(taken).value();
}

Result<OpenedCursor> openCursorFile(const std::filesystem::path& path) {
    if (std::optional<Result<OpenedCursor>> xcursor = openXcursorFile(path))
        return std::move(*xcursor);
    const Result<std::vector<std::uint8_t>> bytes = readFileBytes(path, kMaxOpenFileBytes);
    if (!bytes) return Opened::failure(bytes.text());
    return decodeAnyCursor(bytes.value(), path.string());
}

}  // namespace curedit
