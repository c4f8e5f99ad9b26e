#include "cursorfile/ani.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/painting.h"
#include "cursorfile/bytes.h"
#include "cursorfile/cursorfile.h"

namespace curedit {

namespace {

using Parts = Result<AnimationParts>;

// "RIFF", the size of what follows (not trusted), "ACON"; then the chunks.
constexpr std::size_t kRiffHeaderSize = 12;
// A chunk: its name (4 bytes), the size of its data (4), the data, a pad byte if that is odd.
constexpr std::size_t kChunkHeaderSize = 8;
// A LIST chunk's data: its list type (4 bytes), then chunks.
constexpr std::size_t kListTypeSize = 4;
// The "anih" header: its size, frames, steps, width, height, bits, planes, rate, flags; each
// 32 bits.
constexpr std::size_t kHeaderSize = 36;
constexpr std::uint32_t kIconFlag = 1;      // the frames are icon or cursor data
constexpr std::uint32_t kSequenceFlag = 2;  // a "seq " chunk gives the order
// The editor's own chunk, which Windows skips as it skips any it does not know: each step's
// time in milliseconds, 32 bits each, where 1/60 s cannot say it.
constexpr char kExactTimesTag[] = "msec";
// How long a step shows when the file does not say: 6/60 s.
constexpr std::uint32_t kDefaultRate = 6;

// Walks the chunks of bytes from begin to end, counting each one against chunksLeft, and
// calls visit(name offset, data) for each. Stops when chunksLeft runs out, or at a chunk cut
// off by end (and sets cutOff).
template <class Visit>
void walkChunks(ByteView bytes, std::size_t begin, std::size_t end, int& chunksLeft, bool& cutOff,
                Visit visit) {
    std::size_t at = begin;
    while (chunksLeft > 0 && end - at >= kChunkHeaderSize) {
        --chunksLeft;
        const std::uint32_t size = read32(bytes, at + 4);
        const std::size_t data = at + kChunkHeaderSize;
        if (size > end - data) {
            cutOff = true;
            return;
        }
        visit(at, bytes.subspan(data, size));
        // The pad byte may be missing from the last chunk.
        at = data + size + std::min<std::size_t>(size % 2, end - data - size);
    }
}

std::vector<std::uint32_t> words(ByteView data, std::size_t count) {
    std::vector<std::uint32_t> out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = read32(data, 4 * i);
    return out;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// FNV-1a, 64 bits: frames differ in a few bytes anywhere, and every byte counts.
std::uint64_t hashOf(ByteView bytes) {
    std::uint64_t hash = 0xcbf29ce484222325;
    for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001b3;
    return hash;
}

// Writes the size of the chunk whose size field is at `at`, from there to the end of out.
void closeChunk(std::vector<std::uint8_t>& out, std::size_t at) {
    const auto size = static_cast<std::uint32_t>(out.size() - at - 4);
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
}

}  // namespace

bool isAnimatedCursor(std::span<const std::uint8_t> bytes) {
    return hasTag(bytes, 0, "RIFF") && hasTag(bytes, 8, "ACON");
}

Result<AnimationParts> readAnimation(std::span<const std::uint8_t> bytes) {
    if (!isAnimatedCursor(bytes))
        return Parts::failure(CUREDIT_TEXT("AnimatedCursor", "это не анимированный курсор"));
    int chunksLeft = kMaxRiffChunks;
    bool cutOff = false;
    AnimationParts parts;
    std::optional<ByteView> header, sequence, rates, exactTimes;
    walkChunks(bytes, kRiffHeaderSize, bytes.size(), chunksLeft, cutOff,
               [&](std::size_t at, ByteView data) {
                   if (hasTag(bytes, at, "anih") && !header) header = data;
                   if (hasTag(bytes, at, "seq ") && !sequence) sequence = data;
                   if (hasTag(bytes, at, "rate") && !rates) rates = data;
                   if (hasTag(bytes, at, kExactTimesTag) && !exactTimes) exactTimes = data;
                   if (!hasTag(bytes, at, "LIST") || !hasTag(data, 0, "fram")) return;
                   const std::size_t listBegin = at + kChunkHeaderSize + kListTypeSize;
                   walkChunks(bytes, listBegin, listBegin + data.size() - kListTypeSize, chunksLeft,
                              cutOff, [&](std::size_t inner, ByteView icon) {
                                  if (hasTag(bytes, inner, "icon")) parts.frames.push_back(icon);
                              });
               });
    if (cutOff)
        return Parts::failure(CUREDIT_TEXT("AnimatedCursor", "анимированный курсор обрезан"));
    if (parts.frames.empty()) {
        if (chunksLeft == 0)
            return Parts::failure(
                Text(CUREDIT_TEXT("AnimatedCursor",
                                  "в первых %1 блоках анимированного курсора нет ни одного кадра"),
                     {Text::number(kMaxRiffChunks)}));
        return Parts::failure(CUREDIT_TEXT("AnimatedCursor", "анимированный курсор без кадров"));
    }
    if (header && header->size() < kHeaderSize)
        return Parts::failure(
            CUREDIT_TEXT("AnimatedCursor", "заголовок анимированного курсора обрезан"));
    // Without a header: every frame once, each for the usual time.
    const auto frameCount = static_cast<std::uint32_t>(parts.frames.size());
    const std::uint32_t declaredFrames = header ? read32(*header, 4) : frameCount;
    std::uint32_t steps = header ? read32(*header, 8) : frameCount;
    const std::uint32_t rate = header ? read32(*header, 28) : kDefaultRate;
    // The order counts only where the header says a "seq " chunk gives it.
    if (!header || (read32(*header, 32) & kSequenceFlag) == 0) sequence.reset();
    if (frameCount > declaredFrames)
        return Parts::failure(
            Text(CUREDIT_TEXT("AnimatedCursor",
                              "в анимированном курсоре %1 кадров, а в заголовке сказано %2"),
                 {Text::number(frameCount), Text::number(declaredFrames)}));
    if (!sequence) steps = frameCount;  // every frame once
    if (steps == 0)
        return Parts::failure(CUREDIT_TEXT("AnimatedCursor", "анимированный курсор без шагов"));
    if (steps > kMaxFrames)
        return Parts::failure(Text(
            CUREDIT_TEXT("AnimatedCursor",
                         "в анимированном курсоре %1 шагов, а открыть можно не больше %2"),
            // Past the chunks looked at, only the header knows how many frames follow.
            {Text::number(chunksLeft == 0 && !sequence ? std::max(steps, declaredFrames) : steps),
             Text::number(kMaxFrames)}));
    if (sequence && sequence->size() < 4u * steps)
        return Parts::failure(
            Text(CUREDIT_TEXT("AnimatedCursor", "последовательность кадров короче %1 шагов"),
                 {Text::number(steps)}));
    if (rates && rates->size() < 4u * steps)
        return Parts::failure(
            Text(CUREDIT_TEXT("AnimatedCursor", "блок времён кадров короче %1 шагов"),
                 {Text::number(steps)}));

    if (sequence) {
        parts.steps = words(*sequence, steps);
        for (std::size_t i = 0; i < parts.steps.size(); ++i)
            if (parts.steps[i] >= parts.frames.size())
                return Parts::failure(
                    Text(CUREDIT_TEXT("AnimatedCursor", "шаг %1 указывает на кадр %2, а кадров %3"),
                         {Text::number(static_cast<std::int64_t>(i) + 1),
                          Text::number(static_cast<std::int64_t>(parts.steps[i]) + 1),
                          Text::number(static_cast<std::int64_t>(parts.frames.size()))}));
    } else {
        for (std::uint32_t i = 0; i < steps; ++i) parts.steps.push_back(i);
    }
    std::vector<std::uint32_t> ticks =
        rates ? words(*rates, steps) : std::vector<std::uint32_t>(steps, rate);
    constexpr std::uint32_t kLongest = ticksFromMs(kMaxFrameMs);
    for (std::uint32_t& tick : ticks)
        if (tick == 0) {
            tick = 1;
            parts.zeroRate = true;
        } else if (tick > kLongest) {
            tick = kLongest;
            parts.longRate = true;
        }
    // The exact times count only as a whole and where they agree with the times Windows
    // shows: a program that changed the rates and kept the chunk has its rates read.
    std::vector<std::uint32_t> exact;
    if (exactTimes && exactTimes->size() >= 4u * steps) exact = words(*exactTimes, steps);
    for (std::size_t i = 0; i < exact.size(); ++i)
        if (exact[i] < kMinFrameMs || exact[i] > kMaxFrameMs || ticksFromMs(exact[i]) != ticks[i])
            exact.clear();
    if (!exact.empty()) {
        parts.ms = std::move(exact);
    } else {
        for (std::uint32_t tick : ticks) parts.ms.push_back(msFromTicks(tick));
    }
    return parts;
}

std::vector<std::uint8_t> encodeAnimation(std::span<const ByteView> steps,
                                          std::span<const std::uint32_t> ms) {
    // Frames alike are stored once, in the order first shown: found by a hash of their bytes,
    // compared in full only when the hash is the same. Alike means shown for the same 1/60 s
    // too: some readers (Wine's user32) give a stored frame the time of the first step that
    // shows it, whatever the rate of the others.
    std::vector<ByteView> stored;
    std::vector<std::uint32_t> storedTicks;
    std::vector<std::uint32_t> sequence;
    std::unordered_multimap<std::uint64_t, std::uint32_t> byHash;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const ByteView step = steps[i];
        const std::uint32_t tick = ticksFromMs(ms[i]);
        const std::uint64_t hash = hashOf(step);
        const auto [from, to] = byHash.equal_range(hash);
        const auto same = std::find_if(from, to, [&](const auto& entry) {
            return storedTicks[entry.second] == tick &&
                   std::equal(step.begin(), step.end(), stored[entry.second].begin(),
                              stored[entry.second].end());
        });
        if (same != to) {
            sequence.push_back(same->second);
            continue;
        }
        sequence.push_back(static_cast<std::uint32_t>(stored.size()));
        byHash.emplace(hash, static_cast<std::uint32_t>(stored.size()));
        stored.push_back(step);
        storedTicks.push_back(tick);
    }
    const bool withSequence = stored.size() < steps.size();
    std::vector<std::uint32_t> ticks;
    bool inexact = false;  // some time is not a whole number of 1/60 s
    for (const std::uint32_t time : ms) {
        ticks.push_back(ticksFromMs(time));
        inexact = inexact || msFromTicks(ticks.back()) != time;
    }
    const std::uint32_t first = ticks.front();
    const bool sameTimes =
        std::all_of(ticks.begin(), ticks.end(), [&](std::uint32_t t) { return t == first; });
    const auto stepCount = static_cast<std::uint32_t>(steps.size());

    std::vector<std::uint8_t> out;
    out.reserve(kRiffHeaderSize + kChunkHeaderSize + kHeaderSize +
                2 * (kChunkHeaderSize + 4 * steps.size()) + kChunkHeaderSize + kListTypeSize +
                stored.size() * (kChunkHeaderSize + kCursorFileSize));
    putTag(out, "RIFF");
    put32(out, 0);  // the size, once known
    putTag(out, "ACON");

    putTag(out, "anih");
    put32(out, kHeaderSize);
    put32(out, kHeaderSize);                                     // the header's own size
    put32(out, static_cast<std::uint32_t>(stored.size()));       // frames
    put32(out, stepCount);                                       // steps
    put32(out, kCursorSize);                                     // width
    put32(out, kCursorSize);                                     // height
    put32(out, 1);                                               // bits a pixel
    put32(out, 1);                                               // planes
    put32(out, first);                                           // the rate, in 1/60 s
    put32(out, kIconFlag | (withSequence ? kSequenceFlag : 0));  // flags

    if (withSequence) {
        putTag(out, "seq ");
        put32(out, 4 * stepCount);
        for (std::uint32_t step : sequence) put32(out, step);
    }
    if (!sameTimes) {
        putTag(out, "rate");
        put32(out, 4 * stepCount);
        for (std::uint32_t t : ticks) put32(out, t);
    }
    if (inexact) {
        putTag(out, kExactTimesTag);
        put32(out, 4 * stepCount);
        for (const std::uint32_t time : ms) put32(out, time);
    }

    putTag(out, "LIST");
    const std::size_t listSize = out.size();
    put32(out, 0);
    putTag(out, "fram");
    for (const ByteView icon : stored) {
        putTag(out, "icon");
        put32(out, static_cast<std::uint32_t>(icon.size()));  // even: no pad byte
        out.insert(out.end(), icon.begin(), icon.end());
    }
    closeChunk(out, listSize);
    closeChunk(out, 4);
    return out;
}

std::vector<std::uint8_t> encodeAnimation(const Cursor& cursor) {
    // Each frame packed once; from there on a frame is its bytes.
    std::vector<CursorBytes> packed;
    packed.reserve(cursor.frameCount());
    std::vector<ByteView> steps;
    std::vector<std::uint32_t> ms;
    for (const Frame& frame : cursor.frames()) {
        packed.push_back(encodeCursor(frame.document));
        steps.push_back(packed.back());
        ms.push_back(frame.ms);
    }
    return encodeAnimation(steps, ms);
}

Status writeCursorOrAnimation(const std::filesystem::path& path, const Cursor& cursor,
                              const FileOps& ops) {
    if (cursor.frameCount() == 1) return writeCursorFile(path, cursor.frame(0).document, ops);
    for (const Frame& frame : cursor.frames()) {
        const Hotspot hotspot = frame.document.hotspot();
        if (hotspot.x < 0 || hotspot.x > 255 || hotspot.y < 0 || hotspot.y > 255)
            return Status::failure(
                fileFailure(FileAction::Save, path.string(),
                            Text(CUREDIT_TEXT("AnimatedCursor",
                                              "активная точка %1 не помещается в файл курсора"),
                                 {Text::verbatim(positionText(hotspot.x, hotspot.y))})));
    }
    const std::vector<std::uint8_t> bytes = encodeAnimation(cursor);
    return writeFileAtomically(path, bytes.data(), bytes.size(), ops);
}

}  // namespace curedit
