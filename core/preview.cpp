#include "preview.h"

#include <algorithm>
#include <utility>

namespace curedit {

PixelRect intersected(PixelRect a, PixelRect b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

Bitmap makeBackground(BackgroundKind kind, int width, int height) {
    switch (kind) {
        case BackgroundKind::White:
            return Bitmap(width, height, rgb(255, 255, 255));
        case BackgroundKind::Black:
            return Bitmap(width, height, rgb(0, 0, 0));
        case BackgroundKind::Grey:
            return Bitmap(width, height, rgb(128, 128, 128));
        case BackgroundKind::Checker: {
            Bitmap b(width, height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    b.at(x, y) = (x + y) % 2 == 0 ? rgb(0, 0, 0) : rgb(255, 255, 255);
            return b;
        }
        case BackgroundKind::Gradient: {
            Bitmap b(width, height);
            const int last = std::max(width - 1, 1);  // a one-pixel-wide gradient is its start
            for (int x = 0; x < width; ++x) {
                const int red = 255 * x / last;
                const std::uint32_t colour = rgb(red, 128, 255 - red);
                for (int y = 0; y < height; ++y) b.at(x, y) = colour;
            }
            return b;
        }
    }
    return Bitmap(width, height);  // unreachable: every kind is handled above
}

void drawCursor(Bitmap& out, const Bitmap& background, const Document& document, int scale, int x,
                int y, PixelRect clip) {
    scale = std::clamp(scale, 1, kMaxPreviewScale);
    clip = intersected(clip, {0, 0, out.width, out.height});
    clip = intersected(clip, {x, y, kCursorSize * scale, kCursorSize * scale});
    if (clip.empty()) return;

    // One row of cells gives the same masks to every pixel row it covers, so the masks of a
    // row are spread out to pixels once and each pixel is then one AND and one XOR.
    std::array<std::uint32_t, kCursorSize * kMaxPreviewScale> keep;
    std::array<std::uint32_t, kCursorSize * kMaxPreviewScale> flip;
    int maskRow = -1;
    for (int py = clip.y; py < clip.y + clip.height; ++py) {
        const int row = (py - y) / scale;
        if (row != maskRow) {
            maskRow = row;
            for (std::size_t i = 0; i < static_cast<std::size_t>(clip.width); ++i) {
                const int column = (clip.x + static_cast<int>(i) - x) / scale;
                const PixelEffect effect = pixelEffect(document.cell(column, row));
                keep[i] = effect.keep;
                flip[i] = effect.flip;
            }
        }
        const std::size_t start = static_cast<std::size_t>(py) * out.width + clip.x;
        const std::uint32_t* from = &background.pixels[start];
        std::uint32_t* to = &out.pixels[start];
        for (std::size_t i = 0; i < static_cast<std::size_t>(clip.width); ++i)
            to[i] = (from[i] & keep[i]) ^ flip[i];
    }
}

PixelRect changedCells(const Document& before, const Document& after) {
    int left = kCursorSize, top = kCursorSize, right = -1, bottom = -1;
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column)
            if (before.cell(column, row) != after.cell(column, row)) {
                left = std::min(left, column);
                right = std::max(right, column);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

namespace {

PixelRect scaled(PixelRect cells, int scale, int x = 0, int y = 0) {
    if (cells.empty()) return {};
    return {x + cells.x * scale, y + cells.y * scale, cells.width * scale, cells.height * scale};
}

}  // namespace

Preview::Preview(Bitmap background, int scale)
    : background_(std::move(background)), picture_(background_), scale_(scale) {}

PixelRect Preview::setDocument(const Document& document) {
    // The picture starts as the background, which is what the empty drawing shows.
    const PixelRect changed = scaled(changedCells(shown_, document), scale_);
    shown_ = document;
    drawCursor(picture_, background_, shown_, scale_, 0, 0, changed);
    return intersected(changed, {0, 0, picture_.width, picture_.height});
}

TryOnArea::TryOnArea(Bitmap background, int scale)
    : background_(std::move(background)),
      picture_(background_),
      scale_(std::clamp(scale, 1, kMaxPreviewScale)) {}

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
    if (!pointer_) return {};
    if (moved) return recompose(before, cursorRect());
    return recompose(scaled(cells, scale_, before.x, before.y));
}

Damage TryOnArea::recompose(PixelRect first, PixelRect second) {
    const PixelRect area{0, 0, picture_.width, picture_.height};
    Damage damage;
    damage.add(intersected(first, area));
    damage.add(intersected(second, area));
    for (const PixelRect& rect : damage) recomposeRect(rect);
    return damage;
}

void TryOnArea::recomposeRect(PixelRect rect) {
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        const std::size_t start = static_cast<std::size_t>(y) * picture_.width + rect.x;
        std::copy_n(&background_.pixels[start], rect.width, &picture_.pixels[start]);
    }
    if (pointer_) {
        const PixelRect cursor = cursorRect();
        drawCursor(picture_, background_, document_, scale_, cursor.x, cursor.y, rect);
    }
    if (mark_) {
        for (const auto& [dx, dy] : kMarkPixels) {
            const int x = mark_->x + dx, y = mark_->y + dy;
            if (x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height)
                picture_.at(x, y) = kMarkColour;
        }
    }
}

}  // namespace curedit
