#include "core/preview.h"

#include <algorithm>
#include <utility>

namespace curedit {

AnimationMoment animationAt(const Cursor& cursor, std::int64_t ms) {
    if (cursor.frameCount() < 2) return {};
    std::int64_t round = 0;
    for (const Frame& frame : cursor.frames()) round += frame.ms;
    if (round == 0) return {};
    std::int64_t at = std::max<std::int64_t>(ms, 0) % round;
    for (std::size_t i = 0; i < cursor.frameCount(); ++i) {
        const std::int64_t length = cursor.frame(i).ms;
        if (at < length) return {i, static_cast<int>(std::max<std::int64_t>(length - at, 1))};
        at -= length;
    }
    return {};
}

Bitmap makeBackground(BackgroundKind kind, int width, int height) {
    Bitmap b(width, height, rgb(0, 0, 0));
    switch (kind) {
        case BackgroundKind::White:
            std::fill(b.pixels.begin(), b.pixels.end(), rgb(255, 255, 255));
            break;
        case BackgroundKind::Black:
            break;
        case BackgroundKind::Grey:
            std::fill(b.pixels.begin(), b.pixels.end(), rgb(128, 128, 128));
            break;
        case BackgroundKind::Checker:
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    b.at(x, y) = (x + y) % 2 == 0 ? rgb(0, 0, 0) : rgb(255, 255, 255);
            break;
        case BackgroundKind::Gradient: {
            const int last = std::max(width - 1, 1);  // a one-pixel-wide gradient is its start
            for (int x = 0; x < width; ++x) {
                const int red = 255 * x / last;
                const std::uint32_t colour = rgb(red, 128, 255 - red);
                for (int y = 0; y < height; ++y) b.at(x, y) = colour;
            }
            break;
        }
    }
    return b;
}

PixelRect changedCells(const Document& before, const Document& after) {
    // Which columns differ in any row, and the first and last row that differs.
    std::array<std::uint8_t, kCursorSize> columns{};
    int top = -1, bottom = -1;
    for (int row = 0; row < kCursorSize; ++row) {
        std::uint8_t rowDiffers = 0;
        for (std::size_t column = 0; column < kCursorSize; ++column) {
            const int c = static_cast<int>(column);
            const std::uint8_t differs = before.cell(c, row) != after.cell(c, row);
            columns[column] |= differs;
            rowDiffers |= differs;
        }
        if (!rowDiffers) continue;
        if (top < 0) top = row;
        bottom = row;
    }
    if (top < 0) return {};
    const auto left = std::find(columns.begin(), columns.end(), 1) - columns.begin();
    const auto right = std::find(columns.rbegin(), columns.rend(), 1).base() - columns.begin();
    return {static_cast<int>(left), top, static_cast<int>(right - left), bottom - top + 1};
}

namespace {

// A cell's effect packed into its XOR mask alone: only black and white keep nothing of the
// background, and only they set the mask's top bit, so the AND mask follows from that bit.
// One mask per pixel halves what spreading cells out to pixels writes and what drawing reads.
constexpr std::uint32_t flipOf(CellKind kind) { return pixelEffect(kind).flip; }
constexpr std::uint32_t keepOf(std::uint32_t flip) { return (flip >> 31) - 1u; }
constexpr std::array<std::uint32_t, 4> kFlips{flipOf(CellKind{0}), flipOf(CellKind{1}),
                                              flipOf(CellKind{2}), flipOf(CellKind{3})};
static_assert([] {
    for (const CellKindInfo& info : kCellKinds)
        if (keepOf(flipOf(info.kind)) != pixelEffect(info.kind).keep) return false;
    return true;
}());

// The drawing's masks spread out to pixels at a scale, one row of pixels for each row of
// cells (the pixel rows of a cell row are all alike): 32 rows of 32 * scale. It is what
// drawing the cursor combines with the background. Starts as the empty drawing.
std::vector<std::uint32_t> emptySprite(int scale) {
    return std::vector<std::uint32_t>(static_cast<std::size_t>(kCursorSize * kCursorSize * scale),
                                      kFlips[static_cast<std::size_t>(CellKind::Transparent)]);
}

// Calls body.operator()<Scale>() with Scale the given scale, 1..kMaxPreviewScale: loops over
// the pixels of a cell then count to a constant, and become a few vector operations.
template <typename Body>
void withScale(int scale, Body&& body) {
    const auto call = [&]<int... Index>(std::integer_sequence<int, Index...>) {
        ((scale == Index + 1 ? body.template operator()<Index + 1>() : void()), ...);
    };
    call(std::make_integer_sequence<int, kMaxPreviewScale>{});
}

// Spreads those rows of cells of document over the sprite.
void spreadRows(std::vector<std::uint32_t>& sprite, const Document& document, int scale,
                PixelRect cells) {
    withScale(scale, [&]<int Scale>() {
        for (int row = cells.y; row < cells.y + cells.height; ++row) {
            std::uint32_t* line = &sprite[static_cast<std::size_t>(row * kCursorSize * Scale)];
            for (int column = 0; column < kCursorSize; ++column) {
                const auto kind = static_cast<std::size_t>(document.cell(column, row));
                for (int i = 0; i < Scale; ++i) line[column * Scale + i] = kFlips[kind];
            }
        }
    });
}

// Draws the pixels of rect in out, each the background's pixel combined with the sprite's,
// the sprite (at scale) lying with its top-left corner at (x, y). rect lies within out and
// within the sprite; background has out's size.
void drawSprite(Bitmap& out, const Bitmap& background, const std::vector<std::uint32_t>& sprite,
                int scale, int x, int y, PixelRect rect) {
    const std::size_t side = static_cast<std::size_t>(kCursorSize * scale);
    // Counted along rather than divided out for every row: rows are short and many.
    int cellRow = (rect.y - y) / scale, withinCell = (rect.y - y) % scale;
    for (int py = rect.y; py < rect.y + rect.height; ++py) {
        std::uint32_t* __restrict to = &out.pixels[static_cast<std::size_t>(py) * out.width];
        const std::uint32_t* __restrict from =
            &background.pixels[static_cast<std::size_t>(py) * background.width];
        const std::uint32_t* __restrict flips = &sprite[static_cast<std::size_t>(cellRow) * side +
                                                        static_cast<std::size_t>(rect.x - x)];
        for (int i = 0; i < rect.width; ++i)
            to[rect.x + i] = (from[rect.x + i] & keepOf(flips[i])) ^ flips[i];
        if (++withinCell == scale) {
            withinCell = 0;
            ++cellRow;
        }
    }
}

// How often a background's rows repeat: every row when they are all alike (a plain colour,
// the gradient), every other row when they alternate (the checker), otherwise never: then the
// period is its height.
int rowPeriod(const Bitmap& background) {
    for (int period : {1, 2}) {
        if (period >= background.height) break;
        // The rows repeat every period rows exactly when every pixel does, period rows on.
        const auto shift = static_cast<std::ptrdiff_t>(period) * background.width;
        if (std::equal(background.pixels.begin() + shift, background.pixels.end(),
                       background.pixels.begin()))
            return period;
    }
    return background.height;
}

// The row among the first period rows of such a background that its row y repeats, y % period.
// From the period on the period is 1 or 2, so a mask divides.
int repeatedRow(int y, int period) { return y < period ? y : y & (period - 1); }

// Where the C library picks a function by the processor as the program loads, those marked so
// are built a second time for 256-bit vectors: drawing previews is bound by how fast pixels
// are stored, and twice as many at a time help. GCC only: clang does not clone templates.
#if defined(__x86_64__) && defined(__GLIBC__) && defined(__GNUC__) && !defined(__clang__) && \
    __has_cpp_attribute(gnu::target_clones)
#define CUREDIT_VECTOR_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define CUREDIT_VECTOR_CLONES
#endif

// One row of cells at Scale: the Scale pixel rows from to, stride apart, width pixels each,
// the sprite's masks flips over the background at the offsets under. Pixel row k lies over
// background row under[k % Distinct], so each pixel column is combined Distinct times and
// stored Scale times. Always inlined, so that it takes its caller's vector width.
template <int Scale, int Distinct>
[[gnu::always_inline]] inline void drawCellRow(std::uint32_t* __restrict to, std::size_t stride,
                                               const std::uint32_t* __restrict background,
                                               std::array<std::size_t, Distinct> under,
                                               const std::uint32_t* __restrict flips, int width) {
    for (int i = 0; i < width; ++i) {
        const std::uint32_t flip = flips[i], keep = keepOf(flip);
        std::array<std::uint32_t, Distinct> pixels;
        for (std::size_t k = 0; k < Distinct; ++k)
            pixels[k] = (background[under[k] + static_cast<std::size_t>(i)] & keep) ^ flip;
        for (std::size_t k = 0; k < Scale; ++k)
            to[k * stride + static_cast<std::size_t>(i)] = pixels[k % Distinct];
    }
}

// Draws rect as drawSprite does, with the sprite (at Scale) at out's top-left corner; rect
// covers whole cells, and the background's rows repeat every period rows. The pixel rows of a
// row of cells lie over one row of the sprite, so those over alike background rows are alike:
// each row of cells is drawn in one pass that combines every distinct row once and stores it
// in all its places. Drawing one pixel row and copying it would read it back, and rows this
// short cost more to start than to draw.
template <int Scale>
CUREDIT_VECTOR_CLONES void drawCellRows(Bitmap& out, const Bitmap& background, int period,
                                        const std::vector<std::uint32_t>& sprite, PixelRect rect) {
    const auto draw = [&]<int Distinct>() {
        const auto stride = static_cast<std::size_t>(out.width);
        const auto side = static_cast<std::size_t>(kCursorSize * Scale);
        const auto left = static_cast<std::size_t>(rect.x);
        for (int top = rect.y; top < rect.y + rect.height; top += Scale) {
            std::array<std::size_t, Distinct> under;
            for (int k = 0; k < Distinct; ++k) {
                const auto row = static_cast<std::size_t>(repeatedRow(top + k, period));
                under[static_cast<std::size_t>(k)] = row * stride + left;
            }
            drawCellRow<Scale, Distinct>(
                &out.pixels[static_cast<std::size_t>(top) * stride + left], stride,
                background.pixels.data(), under,
                &sprite[static_cast<std::size_t>(top / Scale) * side + left], rect.width);
        }
    };
    // All rows alike: one pixel row, stored Scale times. Alternating: two, by turns (one at
    // scale 1). Otherwise each pixel row lies over a background row of its own.
    if (period == 1) return draw.template operator()<1>();
    if (period == 2) return draw.template operator()<std::min(2, Scale)>();
    return draw.template operator()<Scale>();
}

PixelRect scaled(PixelRect cells, int scale, int x = 0, int y = 0) {
    if (cells.empty()) return {};
    return {x + cells.x * scale, y + cells.y * scale, cells.width * scale, cells.height * scale};
}

}  // namespace

PreviewRow::PreviewRow(int scale, std::vector<Bitmap> backgrounds)
    : scale_(std::clamp(scale, 1, kMaxPreviewScale)),
      backgrounds_(std::move(backgrounds)),
      pictures_(backgrounds_),
      sprite_(emptySprite(scale_)) {
    for (const Bitmap& background : backgrounds_) periods_.push_back(rowPeriod(background));
}

PixelRect PreviewRow::setDocument(const Document& document) {
    const PixelRect cells = changedCells(shown_, document);
    shown_ = document;
    spreadRows(sprite_, shown_, scale_, cells);
    const PixelRect changed = scaled(cells, scale_);
    withScale(scale_, [&]<int Scale>() {
        for (std::size_t i = 0; i < pictures_.size(); ++i)
            drawCellRows<Scale>(pictures_[i], backgrounds_[i], periods_[i], sprite_, changed);
    });
    return changed;
}

void PreviewRow::setBackground(std::size_t index, Bitmap background) {
    backgrounds_[index] = std::move(background);
    periods_[index] = rowPeriod(backgrounds_[index]);
    pictures_[index] = backgrounds_[index];
    const int side = kCursorSize * scale_;
    withScale(scale_, [&]<int Scale>() {
        drawCellRows<Scale>(pictures_[index], backgrounds_[index], periods_[index], sprite_,
                            {0, 0, side, side});
    });
}

TryOnArea::TryOnArea(Bitmap background, int scale)
    : background_(std::move(background)),
      picture_(background_),
      scale_(std::clamp(scale, 1, kMaxPreviewScale)),
      sprite_(emptySprite(scale_)) {}

PixelRect TryOnArea::cursorRect() const {
    if (!pointer_) return {};
    const Hotspot hotspot = document_.hotspot();
    return {pointer_->x - scale_ * hotspot.x, pointer_->y - scale_ * hotspot.y,
            kCursorSize * scale_, kCursorSize * scale_};
}

PixelRect TryOnArea::markRect(Point mark) {
    return {mark.x - kMarkReach, mark.y - kMarkReach, 2 * kMarkReach + 1, 2 * kMarkReach + 1};
}

Damage TryOnArea::moveTo(int x, int y) {
    if (pointer_ && pointer_->x == x && pointer_->y == y) return {};
    const PixelRect before = cursorRect();
    pointer_ = Point{x, y};
    return recompose(before, cursorRect());
}

Damage TryOnArea::leave() {
    const PixelRect before = cursorRect();
    pointer_.reset();
    return recompose(before);
}

Damage TryOnArea::click(int x, int y) {
    const PixelRect before = mark_ ? markRect(*mark_) : PixelRect{};
    mark_ = Point{x, y};
    return recompose(before, markRect(*mark_));
}

Damage TryOnArea::setDocument(const Document& document) {
    const PixelRect before = cursorRect();
    const PixelRect cells = changedCells(document_, document);
    const bool moved = document.hotspot() != document_.hotspot();
    document_ = document;

    spreadRows(sprite_, document_, scale_, cells);
    if (!pointer_) return {};
    if (moved) return recompose(before, cursorRect());
    return recompose(scaled(cells, scale_, before.x, before.y));
}

void TryOnArea::setBackground(Bitmap background) {
    background_ = std::move(background);
    picture_ = background_;
    recompose(cursorRect(), mark_ ? markRect(*mark_) : PixelRect{});
}

Damage TryOnArea::recompose(PixelRect first, PixelRect second) {
    const PixelRect area{0, 0, picture_.width, picture_.height};
    Damage damage;
    damage.add(first.intersected(area));
    damage.add(second.intersected(area));
    for (const PixelRect& rect : damage) recomposeRect(rect);
    return damage;
}

void TryOnArea::recomposeRect(PixelRect rect) {
    const PixelRect cursor = cursorRect();
    const PixelRect covered = rect.intersected(cursor);
    // The cursor writes every pixel it covers from the background, so where it covers the
    // whole rectangle the background need not be copied first.
    if (covered != rect) {
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            const std::size_t start = static_cast<std::size_t>(y) * picture_.width + rect.x;
            std::copy_n(&background_.pixels[start], rect.width, &picture_.pixels[start]);
        }
    }
    if (!covered.empty())
        drawSprite(picture_, background_, sprite_, scale_, cursor.x, cursor.y, covered);
    if (mark_) {
        const PixelRect marked = rect.intersected(markRect(*mark_));
        for (int y = marked.y; y < marked.y + marked.height; ++y)
            for (int x = marked.x; x < marked.x + marked.width; ++x)
                if (isMarkPixel(x - mark_->x, y - mark_->y)) picture_.at(x, y) = kMarkColour;
    }
}

}  // namespace curedit
