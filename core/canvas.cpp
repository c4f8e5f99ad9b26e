#include "core/canvas.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "core/pixels.h"

namespace curedit {

const Bitmap* BuiltinBitmaps::byNumber(int number) const {
    return const_cast<BuiltinBitmaps*>(this)->byNumber(number);
}

Bitmap* BuiltinBitmaps::byNumber(int number) {
    for (const BuiltinBitmapInfo& info : kBuiltinBitmaps)
        if (info.number == number) return &info.member(*this);
    return nullptr;
}

namespace {

constexpr int kDrawn = CanvasView::kDrawnCellSize;

// The tile, and cell bitmap less one, that shows each cell kind, indexed by the kind's value.
constexpr std::array<int, 4> kTileOfKind = [] {
    std::array<int, 4> tile{};
    for (const CellKindInfo& info : kCellKinds)
        tile[static_cast<std::size_t>(info.kind)] = info.bitmap - 1;
    return tile;
}();

int tileOf(CellKind kind) { return kTileOfKind[static_cast<std::size_t>(kind)]; }

// The faint tile's number past the first faint one for a kind beneath, -1 for transparent.
int faintOf(CellKind beneath) {
    switch (beneath) {
        case CellKind::Black:
            return 0;
        case CellKind::White:
            return 1;
        case CellKind::Inverse:
            return 2;
        case CellKind::Transparent:
            break;
    }
    return -1;
}

constexpr CellKind kFaintKinds[] = {CellKind::Black, CellKind::White, CellKind::Inverse};

// Makes the s x s block at (x, y) faint with kind beneath, as Canvas::frame says.
void makeFaint(Bitmap& out, int x, int y, int s, CellKind beneath) {
    const PixelEffect effect = pixelEffect(beneath);
    const int right = std::min(x + s, out.width), bottom = std::min(y + s, out.height);
    for (int py = std::max(y, 0); py < bottom; ++py)
        for (int px = std::max(x, 0); px < right; ++px) {
            const std::uint32_t p = out.at(px, py);
            const std::uint32_t t = (p & effect.keep) ^ effect.flip;
            std::uint32_t mixed = 0xFF000000u;
            for (int shift : {0, 8, 16}) {
                const std::uint32_t a = p >> shift & 0xFF, b = t >> shift & 0xFF;
                mixed |= ((3 * a + b) / 4) << shift;
            }
            out.at(px, py) = mixed;
        }
}

// Copies a size x size block between buffers of the given row pitches, in pixels. One
// function for each size, so that each row's copy has a constant length the compiler makes
// a few moves of, where a call of the library's memcpy costs more than the copy itself.
template <int size>
void copyBlock(std::uint32_t* to, int toPitch, const std::uint32_t* from, int fromPitch) {
    for (int y = 0; y < size; ++y)
        std::memcpy(to + static_cast<std::ptrdiff_t>(y) * toPitch,
                    from + static_cast<std::ptrdiff_t>(y) * fromPitch,
                    size * sizeof(std::uint32_t));
}
using CopyBlock = void (*)(std::uint32_t*, int, const std::uint32_t*, int);
template <std::size_t... sizes>
constexpr std::array<CopyBlock, sizeof...(sizes)> copyBlocks(std::index_sequence<sizes...>) {
    return {&copyBlock<static_cast<int>(sizes)>...};
}
// By size, 0 to the largest cell.
constexpr auto kCopyTile = copyBlocks(std::make_index_sequence<CanvasView::kMaxCellSize + 1>());

bool atLeast(const Bitmap& b, int w, int h) {
    return b.width >= w && b.height >= h &&
           b.pixels.size() == static_cast<std::size_t>(b.width) * b.height;
}

}  // namespace

int markerOffset(int cellSize) {
    // The marker's middle is its frame and cross, blue and yellow, and no pixel of it lets
    // the cell through: visible on a cell of any kind.
    return cellSize <= CanvasView::kMaxSmallMarkCellSize ? (kDrawn - 1 - cellSize) / 2 : 0;
}

Bitmap enlargedBlock(const Bitmap& bitmap, int cellSize, bool enlarge) {
    Bitmap block(cellSize, cellSize);
    if (!atLeast(bitmap, 1, 1)) return block;
    const int lastX = std::min(kDrawn, bitmap.width) - 1;
    const int lastY = std::min(kDrawn, bitmap.height) - 1;
    for (int y = 0; y < cellSize; ++y)
        for (int x = 0; x < cellSize; ++x) {
            const int sx = enlarge ? x * kDrawn / cellSize : x;
            const int sy = enlarge ? y * kDrawn / cellSize : y;
            block.at(x, y) = bitmap.at(std::min(sx, lastX), std::min(sy, lastY));
        }
    return block;
}

Canvas::Canvas(BuiltinBitmaps bitmaps, int shown) : bitmaps_(std::move(bitmaps)) {
    const BuiltinBitmaps& b = bitmaps_;
    standardSizes_ = atLeast(b.marker, kDrawn, kDrawn) && atLeast(b.markerMask, kDrawn, kDrawn) &&
                     atLeast(b.frameImage, kDrawn, kDrawn) && atLeast(b.frameMask, kDrawn, kDrawn);
    for (const Bitmap& cell : b.cell)
        standardSizes_ = standardSizes_ && atLeast(cell, kDrawn, kDrawn);
    setShown(shown);
}

void Canvas::setShown(int edge) {
    edge = std::max(edge, 1);
    backbuf_ = Bitmap(edge, edge);
    composed_ = false;
    // Only the background of the built-in size is extended: a smaller one is copied as it is.
    const Bitmap& bg = bitmaps_.background;
    backdrop_ = Bitmap();
    if (edge > kDefaultShown && atLeast(bg, kDefaultShown, kDefaultShown) &&
        (bg.width < edge || bg.height < edge)) {
        backdrop_ = Bitmap(edge, edge);
        for (int y = 0; y < edge; ++y) {
            const std::uint32_t* from =
                &bg.pixels[static_cast<std::size_t>(std::min(y, bg.height - 1)) * bg.width];
            for (int x = 0; x < edge; ++x) backdrop_.at(x, y) = from[std::min(x, bg.width - 1)];
        }
    }
    backgroundFits_ = atLeast(background(), edge, edge);
    backgroundSameAsAbove_.clear();
}

void Canvas::findRepeatedBackgroundRows() {
    const Bitmap& bg = background();
    const int edge = shown();
    backgroundSameAsAbove_.assign(static_cast<std::size_t>(edge), false);
    for (int y = 1; y < edge; ++y) {
        const std::uint32_t* row = &bg.pixels[static_cast<std::size_t>(y) * bg.width];
        backgroundSameAsAbove_[static_cast<std::size_t>(y)] =
            std::equal(row, row + edge, row - bg.width);
    }
}

Canvas::Sources Canvas::sourcesFor(int cellSize) {
    Sources src;
    if (cellSize > kDrawn && standardSizes_) {
        Enlarged& e = enlarged_;
        if (e.cellSize != cellSize) {
            for (std::size_t n = 0; n < 4; ++n)
                e.cell[n] = enlargedBlock(bitmaps_.cell[n], cellSize, false);
            e.marker = enlargedBlock(bitmaps_.marker, cellSize, true);
            e.markerMask = enlargedBlock(bitmaps_.markerMask, cellSize, true);
            e.frameImage = enlargedBlock(bitmaps_.frameImage, cellSize, false);
            e.frameMask = enlargedBlock(bitmaps_.frameMask, cellSize, false);
            e.cellSize = cellSize;
        }
        for (std::size_t n = 0; n < 4; ++n) src.cell[n] = &e.cell[n];
        src.marker = &e.marker;
        src.markerMask = &e.markerMask;
        src.frameImage = &e.frameImage;
        src.frameMask = &e.frameMask;
        return src;
    }
    for (std::size_t n = 0; n < 4; ++n) src.cell[n] = &bitmaps_.cell[n];
    src.marker = &bitmaps_.marker;
    src.markerMask = &bitmaps_.markerMask;
    src.markerOffset = markerOffset(cellSize);
    src.frameImage = &bitmaps_.frameImage;
    src.frameMask = &bitmaps_.frameMask;
    return src;
}

bool Canvas::byTiles(const CanvasView& view) const {
    return standardSizes_ && backgroundFits_ && view.cellSize >= CanvasView::kMinCellSize &&
           view.cellSize <= kMaxCellSize && kCursorSize * view.cellSize <= shown();
}

int Canvas::tileAt(const Document& document, const Document* under, int column, int row) const {
    const CellKind kind = document.cell(column, row);
    if (under && kind == CellKind::Transparent) {
        const int faint = faintOf(under->cell(column, row));
        if (faint >= 0) return kFaintTiles + faint;
    }
    return tileOf(kind);
}

PixelRect Canvas::frame(const Document& document, const CanvasView& view, const Document* under) {
    const int s = view.cellSize;
    const bool looksSame =
        composed_ && s == lastView_.cellSize && view.showsGrid() == lastView_.showsGrid();
    if (looksSame && byTiles(view)) return composeChanges(document, view, under);
    const bool sameUnder = under ? hasUnder_ && *under == lastUnder_ : !hasUnder_;
    if (looksSame && document == last_ && sameUnder) return {};
    compose(document, view, under);
    return whole();
}

PixelRect Canvas::composeChanges(const Document& document, const CanvasView& view,
                                 const Document* under) {
    // Squares of the cell lattice, within the drawing or not.
    std::array<Cell, kCursorSize * kCursorSize + 2> squares;
    std::size_t n = 0;
    const Document* beneathBefore = lastUnder();
    if (under || beneathBefore) {
        // A frame beneath, now or before: compare what each cell shows.
        for (int row = 0; row < kCursorSize; ++row)
            for (int column = 0; column < kCursorSize; ++column)
                if (tileAt(document, under, column, row) !=
                    tileAt(last_, beneathBefore, column, row))
                    squares[n++] = {column, row};
    } else {
        for (int row = 0; row < kCursorSize; ++row) {
            // Eight cells a word, so that an unchanged part of a row costs one compare: a shape
            // dragged changes cells in most rows at every move.
            const CellKind* now = document.rowCells(row);
            const CellKind* was = last_.rowCells(row);
            for (int part = 0; part < kCursorSize; part += 8) {
                std::uint64_t a, b;
                std::memcpy(&a, now + part, sizeof a);
                std::memcpy(&b, was + part, sizeof b);
                if (a == b) continue;
                for (int column = part; column < part + 8; ++column)
                    if (now[column] != was[column]) squares[n++] = {column, row};
            }
        }
    }
    const Hotspot before = last_.hotspot(), now = document.hotspot();
    if (before != now) {
        squares[n++] = {before.x, before.y};
        squares[n++] = {now.x, now.y};
    }
    if (n == 0) {
        // The same picture; what lies beneath may still be another frame of the same look.
        hasUnder_ = under != nullptr;
        if (under) lastUnder_ = *under;
        return {};
    }

    // Square by square costs more than the whole composition well before every cell changed.
    const bool many = n > kCursorSize * kCursorSize / 4;
    if (many) {
        compose(document, view, under);
    } else {
        prepareTiles(view);
        last_ = document;
        hasUnder_ = under != nullptr;
        if (under) lastUnder_ = *under;
        under_ = under;
    }
    const int s = view.cellSize;
    PixelRect changed;
    for (std::size_t i = 0; i < n; ++i) {
        const Cell sq = squares[i];
        if (!many) composeSquare(sq.column, sq.row, document, view);
        changed = changed.united(squareTouched(sq.column, sq.row, s));
    }
    under_ = nullptr;
    return changed;
}

PixelRect Canvas::squareTouched(int column, int row, int cellSize) const {
    return PixelRect{cellSize * column, cellSize * row, cellSize, cellSize}.intersected(whole());
}

void Canvas::compose(const Document& document, const CanvasView& view, const Document* under) {
    under_ = under;
    if (byTiles(view))
        composeByRows(document, view);
    else
        composeByBlits(document, view);
    under_ = nullptr;
    hasUnder_ = under != nullptr;
    if (under) lastUnder_ = *under;
    last_ = document;
    lastView_ = view;
    composed_ = true;
}

// The composition as its definition states it, one block transfer after another.
void Canvas::composeByBlits(const Document& document, const CanvasView& view) {
    const int s = view.cellSize;
    const Sources src = sourcesFor(s);
    blit(backbuf_, 0, 0, background(), 0, 0, shown(), shown(), RasterOp::Copy);
    for (int c = 0; c < kCursorSize; ++c)
        for (int r = 0; r < kCursorSize; ++r) {
            blit(backbuf_, s * c, s * r,
                 *src.cell[static_cast<std::size_t>(tileOf(document.cell(c, r)))], 0, 0, s, s,
                 RasterOp::Copy);
            const int tile = tileAt(document, under_, c, r);
            if (tile >= kFaintTiles)
                makeFaint(backbuf_, s * c, s * r, s, kFaintKinds[tile - kFaintTiles]);
        }
    const Hotspot hot = document.hotspot();
    const int o = src.markerOffset;
    blit(backbuf_, s * hot.x, s * hot.y, *src.markerMask, o, o, s, s, RasterOp::And);
    blit(backbuf_, s * hot.x, s * hot.y, *src.marker, o, o, s, s, RasterOp::Or);
    if (view.showsGrid()) {
        for (int c = 0; c < kCursorSize; ++c)
            for (int r = 0; r < kCursorSize; ++r) {
                blit(backbuf_, s * c, s * r, *src.frameMask, 0, 0, s, s, RasterOp::And);
                blit(backbuf_, s * c, s * r, *src.frameImage, 0, 0, s, s, RasterOp::Or);
            }
    }
}

void Canvas::prepareTiles(const CanvasView& view) {
    const int s = view.cellSize;
    const bool grid = view.showsGrid();
    if (tiles_.cellSize == s && tiles_.grid == grid) return;
    const Sources src = sourcesFor(s);
    for (int n = 0; n < kTileCount; ++n) {
        Bitmap tile(s, s);
        const int cell = n < kFaintTiles ? n : tileOf(CellKind::Transparent);
        blit(tile, 0, 0, *src.cell[static_cast<std::size_t>(cell)], 0, 0, s, s, RasterOp::Copy);
        if (n >= kFaintTiles) makeFaint(tile, 0, 0, s, kFaintKinds[n - kFaintTiles]);
        if (grid) {
            blit(tile, 0, 0, *src.frameMask, 0, 0, s, s, RasterOp::And);
            blit(tile, 0, 0, *src.frameImage, 0, 0, s, s, RasterOp::Or);
        }
        auto& same = tiles_.sameAsAbove[static_cast<std::size_t>(n)];
        for (int y = 0; y < s; ++y) {
            std::uint32_t* to = tiles_.row(n, y);
            std::copy_n(&tile.pixels[static_cast<std::size_t>(y) * s], s, to);
            same[static_cast<std::size_t>(y)] =
                y > 0 && std::equal(to, to + s, tiles_.row(n, y - 1));
        }
    }
    tiles_.cellSize = s;
    tiles_.grid = grid;
}

void Canvas::composeSquare(int column, int row, const Document& document, const CanvasView& view) {
    const int s = view.cellSize;
    const int x = s * column, y = s * row;
    const bool cell = Document::contains(column, row);
    const bool hot = document.hotspot() == Hotspot{column, row};
    if (cell && !hot) {
        // The common square, one tile copied: a shape dragged recomposes dozens of these at
        // every move.
        kCopyTile[static_cast<std::size_t>(s)](&backbuf_.at(x, y), backbuf_.width,
                                               tiles_.row(tileAt(document, under_, column, row), 0),
                                               kMaxCellSize);
        return;
    }
    const Sources src = sourcesFor(s);
    if (cell) {
        const int tile = tileAt(document, under_, column, row);
        const int bitmap = tile < kFaintTiles ? tile : tileOf(CellKind::Transparent);
        blit(backbuf_, x, y, *src.cell[static_cast<std::size_t>(bitmap)], 0, 0, s, s,
             RasterOp::Copy);
        if (tile >= kFaintTiles) makeFaint(backbuf_, x, y, s, kFaintKinds[tile - kFaintTiles]);
    } else {
        // Beside the cells lies the background.
        const PixelRect under = squareTouched(column, row, s);
        blit(backbuf_, under.x, under.y, background(), under.x, under.y, under.width, under.height,
             RasterOp::Copy);
    }
    if (hot) {
        const int o = src.markerOffset;
        blit(backbuf_, x, y, *src.markerMask, o, o, s, s, RasterOp::And);
        blit(backbuf_, x, y, *src.marker, o, o, s, s, RasterOp::Or);
    }
    if (cell && view.showsGrid()) {
        blit(backbuf_, x, y, *src.frameMask, 0, 0, s, s, RasterOp::And);
        blit(backbuf_, x, y, *src.frameImage, 0, 0, s, s, RasterOp::Or);
    }
}

// The same picture as composeByBlits, built row by row. The cells do not overlap, so each
// cell's pixels depend on that cell alone: a cell of kind k is tile tileOf(k), and a row of
// cells whose tiles all repeat their previous row repeats the previous canvas row. The
// hotspot's square is drawn over afterwards on its own.
void Canvas::composeByRows(const Document& document, const CanvasView& view) {
    const int s = view.cellSize;
    prepareTiles(view);

    const int width = shown();
    const int covered = kCursorSize * s;  // edge of the square the cells cover
    const std::size_t cellBytes = static_cast<std::size_t>(covered) * sizeof(std::uint32_t);
    const std::size_t restBytes = static_cast<std::size_t>(width - covered) * sizeof(std::uint32_t);
    // The square's width, but not as a constant: GCC copies a constant size inline
    // (rep movsq), which takes longer for these rows than the C library's memcpy.
    const std::size_t shownBytes = cellBytes + restBytes;
    // Cells that cover the square leave the background unread: its pages are not even touched.
    if (covered < width && backgroundSameAsAbove_.empty()) findRepeatedBackgroundRows();
    const Bitmap& bg = background();
    auto bgRow = [&bg](int y) { return &bg.pixels[static_cast<std::size_t>(y) * bg.width]; };
    // Where the background repeats its row above, so does the canvas beside the cells.
    auto bgRepeats = [this](int y) {
        return y > 0 && backgroundSameAsAbove_[static_cast<std::size_t>(y)];
    };

    for (int r = 0; r < kCursorSize; ++r) {
        std::array<int, kCursorSize> tile;
        unsigned tiles = 0;
        for (int c = 0; c < kCursorSize; ++c) {
            const int n = tileAt(document, under_, c, r);
            tile[static_cast<std::size_t>(c)] = n;
            tiles |= 1u << n;
        }
        for (int y = 0; y < s; ++y) {
            const int at = r * s + y;
            std::uint32_t* out = &backbuf_.at(0, at);
            bool repeat = y > 0;
            for (int n = 0; n < kTileCount && repeat; ++n)
                if (tiles & (1u << n))
                    repeat =
                        tiles_
                            .sameAsAbove[static_cast<std::size_t>(n)][static_cast<std::size_t>(y)];
            // Beside the cells, nothing, or the background repeating its row above.
            const bool beside = restBytes == 0 || bgRepeats(at);
            if (repeat && beside) {
                std::memcpy(out, out - width, shownBytes);
                continue;
            }
            if (repeat)
                std::memcpy(out, out - width, cellBytes);
            else
                for (int c = 0; c < kCursorSize; ++c)
                    std::memcpy(out + c * s, tiles_.row(tile[static_cast<std::size_t>(c)], y),
                                s * sizeof(std::uint32_t));
            if (restBytes > 0)
                std::memcpy(out + covered, (beside ? out - width : bgRow(at)) + covered, restBytes);
        }
    }
    // Below the cells, the background.
    for (int y = covered; y < width; ++y) {
        std::uint32_t* out = &backbuf_.at(0, y);
        std::memcpy(out, y > covered && bgRepeats(y) ? out - width : bgRow(y), shownBytes);
    }

    const Hotspot hot = document.hotspot();
    composeSquare(hot.x, hot.y, document, view);
}

}  // namespace curedit
