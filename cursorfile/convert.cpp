#include "cursorfile/convert.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "core/shapes.h"

namespace curedit {

namespace {

constexpr std::size_t kCells = std::size_t{kCursorSize} * kCursorSize;

std::uint32_t alphaOf(std::uint32_t pixel) { return pixel >> 24; }

// 299 R + 587 G + 114 B: the luminance in thousandths, kept in integers so that the bound
// is exact.
std::int64_t weightedLuminance(std::uint32_t pixel) {
    return 299 * static_cast<std::int64_t>((pixel >> 16) & 0xFF) +
           587 * static_cast<std::int64_t>((pixel >> 8) & 0xFF) +
           114 * static_cast<std::int64_t>(pixel & 0xFF);
}

bool isDark(std::uint32_t pixel, bool premultiplied) {
    // Premultiplied colour is scaled by alpha; scaling the bound instead keeps integers.
    if (premultiplied)
        return 255 * weightedLuminance(pixel) < 128000 * std::int64_t{alphaOf(pixel)};
    return weightedLuminance(pixel) < 128000;
}

CellKind byAlpha(std::uint32_t pixel, bool premultiplied) {
    if (alphaOf(pixel) < 128) return CellKind::Transparent;
    return isDark(pixel, premultiplied) ? CellKind::Black : CellKind::White;
}

CellKind byAndMask(std::uint32_t pixel, std::uint8_t andBit) {
    if (andBit != 0) return (pixel & 0xFFFFFF) == 0 ? CellKind::Transparent : CellKind::Inverse;
    return isDark(pixel, false) ? CellKind::Black : CellKind::White;
}

bool hasAllPixels(const SourceImage& image) {
    if (image.width <= 0 || image.height <= 0) return false;
    const std::size_t count =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    return image.pixels.size() == count && (image.andMask.empty() || image.andMask.size() == count);
}

// The AND mask decides only while the alpha channel is unused, as in icons that predate
// alpha; one pixel of alpha anywhere means the alpha channel is the image's mask.
bool maskDecides(const SourceImage& image) {
    return !image.andMask.empty() &&
           std::all_of(image.pixels.begin(), image.pixels.end(),
                       [](std::uint32_t pixel) { return alphaOf(pixel) == 0; });
}

// Already a drawing: 32 x 32, and one-bit or every pixel one of the four kinds.
bool isDrawing(const SourceImage& image) {
    if (image.width != kCursorSize || image.height != kCursorSize || !hasAllPixels(image))
        return false;
    if (image.bitsPerPixel == 1) return true;
    if (maskDecides(image))
        return std::all_of(image.pixels.begin(), image.pixels.end(), [](std::uint32_t pixel) {
            return (pixel & 0xFFFFFF) == 0 || (pixel & 0xFFFFFF) == 0xFFFFFF;
        });
    return std::all_of(image.pixels.begin(), image.pixels.end(), [](std::uint32_t pixel) {
        return alphaOf(pixel) == 0 || pixel == 0xFF000000 || pixel == 0xFFFFFFFF;
    });
}

Document cellByPixel(const SourceImage& image) {
    Document document;
    document.setHotspot(clampedToDrawing(image.hotspot));
    const bool useMask = maskDecides(image);
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column) {
            const std::size_t at = static_cast<std::size_t>(row * kCursorSize + column);
            const std::uint32_t pixel = image.pixels[at];
            document.setCell(column, row,
                             useMask ? byAndMask(pixel, image.andMask[at])
                                     : byAlpha(pixel, image.premultiplied));
        }
    return document;
}

// cells / pixels cells to a source pixel: a whole factor up (pixels 1), or down to fit 32.
struct Scale {
    std::int64_t cells = 1;
    std::int64_t pixels = 1;
};

Scale scaleFor(int width, int height) {
    const int longest = std::max(width, height);
    if (longest <= kCursorSize) return {kCursorSize / longest, 1};
    return {kCursorSize, longest};
}

// The cells an extent of source pixels covers, the last one perhaps in part.
int cellsAcross(int extent, Scale scale) {
    return static_cast<int>((extent * scale.cells + scale.pixels - 1) / scale.pixels);
}

// The cell that holds the centre of source pixel at; a centre on a boundary goes to the
// earlier cell.
int cellOfCentre(int at, Scale scale) {
    return static_cast<int>(((2 * std::int64_t{at} + 1) * scale.cells - 1) / (2 * scale.pixels));
}

// The cells each source pixel of one axis overlaps, and by how much: a cell is
// scale.pixels units long, a pixel scale.cells units, so every overlap is a whole number.
class Axis {
  public:
    struct Share {
        int cell;
        std::int64_t length;
    };

    Axis(int extent, Scale scale) : first_(static_cast<std::size_t>(extent) + 1, 0) {
        for (int at = 0; at < extent; ++at) {
            const std::int64_t from = at * scale.cells;
            const std::int64_t to = from + scale.cells;
            for (std::int64_t cell = from / scale.pixels; cell * scale.pixels < to; ++cell) {
                const std::int64_t length =
                    std::min(to, (cell + 1) * scale.pixels) - std::max(from, cell * scale.pixels);
                shares_.push_back({static_cast<int>(cell), length});
            }
            first_[static_cast<std::size_t>(at) + 1] = shares_.size();
        }
    }

    std::span<const Share> of(int at) const {
        const auto index = static_cast<std::size_t>(at);
        return std::span(shares_).subspan(first_[index], first_[index + 1] - first_[index]);
    }

  private:
    std::vector<Share> shares_;
    std::vector<std::size_t> first_;  // the shares of pixel i: first_[i] .. first_[i + 1]
};

// What one cell gathers from the pixels over it, each weighted by its area of overlap.
struct CellSums {
    std::int64_t alpha = 0;      // sum of area * alpha
    std::int64_t luminance = 0;  // sum of area * alpha * (299 R + 587 G + 114 B), colour straight
    std::int64_t inverse = 0;    // sum of area over pixels that invert
    bool opaqueCentre = false;   // the centre of a pixel of alpha 128 or more lies in it
};
using CellGrid = std::array<CellSums, kCells>;  // row by row, of the cells drawn, unplaced

// One image to convert, where it lies on the extent all of them share.
struct Layer {
    int width = 0, height = 0;
    bool premultiplied = false;
    std::function<const std::uint32_t*(int)> row;  // empty: no pixels to show
    const std::uint8_t* mask = nullptr;            // width*height, where the AND mask decides
    int x = 0, y = 0;                              // its top-left corner on the extent
};

void gather(const Layer& layer, const Axis& across, const Axis& down, Scale scale, CellGrid& grid) {
    for (int y = 0; y < layer.height; ++y) {
        const std::uint32_t* line = layer.row(y);
        const std::uint8_t* maskLine =
            layer.mask ? layer.mask + static_cast<std::size_t>(y) * layer.width : nullptr;
        const int sourceY = y + layer.y;
        const int centreRow = cellOfCentre(sourceY, scale);
        for (int x = 0; x < layer.width; ++x) {
            const std::uint32_t pixel = line[x];
            std::int64_t alpha = alphaOf(pixel);
            std::int64_t luminance = (layer.premultiplied ? 255 : alpha) * weightedLuminance(pixel);
            bool inverts = false;
            if (maskLine) {
                inverts = maskLine[x] != 0 && (pixel & 0xFFFFFF) != 0;
                alpha = maskLine[x] != 0 ? 0 : 255;
                luminance = alpha * weightedLuminance(pixel);
            }
            if (alpha == 0 && !inverts) continue;
            const int sourceX = x + layer.x;
            for (const Axis::Share& vertical : down.of(sourceY))
                for (const Axis::Share& horizontal : across.of(sourceX)) {
                    CellSums& sums = grid[static_cast<std::size_t>(vertical.cell * kCursorSize +
                                                                   horizontal.cell)];
                    const std::int64_t area = vertical.length * horizontal.length;
                    sums.alpha += area * alpha;
                    sums.luminance += area * luminance;
                    if (inverts) sums.inverse += area;
                }
            if (alpha >= 128)
                grid[static_cast<std::size_t>(centreRow * kCursorSize +
                                              cellOfCentre(sourceX, scale))]
                    .opaqueCentre = true;
        }
    }
}

enum class Cover { None, Opaque, Inverse };

// Which cells show: opaque where the source covers at least half of the cell; inverse where
// inverting pixels do; and, only when shrinking, a cell that holds an opaque pixel's centre
// and covers more than its neighbours across a stroke (left and right, or above and below):
// a stroke thinner than a cell keeps a line of cells, where a shape's edge does not grow.
std::array<Cover, kCells> coverOf(const CellGrid& grid, std::int64_t cellArea, bool shrunk,
                                  int width, int height) {
    // Past the image's edge a cell counts as its neighbour's like: a stroke along the edge
    // still peaks, an even field reaching it does not.
    auto alphaAt = [&](int column, int row, std::int64_t own) -> std::int64_t {
        if (column < 0 || row < 0 || column >= width || row >= height) return own;
        return grid[static_cast<std::size_t>(row * kCursorSize + column)].alpha;
    };
    auto peaks = [](std::int64_t before, std::int64_t at, std::int64_t after) {
        return (at > before && at >= after) || (at >= before && at > after);
    };
    std::array<Cover, kCells> cover{};
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const CellSums& sums = grid[static_cast<std::size_t>(row * kCursorSize + column)];
            Cover& kind = cover[static_cast<std::size_t>(row * kCursorSize + column)];
            if (2 * sums.inverse >= cellArea && 255 * sums.inverse > sums.alpha)
                kind = Cover::Inverse;
            else if (2 * sums.alpha >= 255 * cellArea)
                kind = Cover::Opaque;
            else if (shrunk && sums.opaqueCentre &&
                     (peaks(alphaAt(column - 1, row, sums.alpha), sums.alpha,
                            alphaAt(column + 1, row, sums.alpha)) ||
                      peaks(alphaAt(column, row - 1, sums.alpha), sums.alpha,
                            alphaAt(column, row + 1, sums.alpha))))
                kind = Cover::Opaque;
        }
    return cover;
}

// An opaque cell's luminance, 0..255 (floored).
int toneOf(const CellSums& sums) {
    return static_cast<int>(std::min<std::int64_t>(255, sums.luminance / (1000 * sums.alpha)));
}

// Neighbouring opaque cells whose tones differ at least this much (of 255) are two tones of
// the source that should stay apart.
constexpr int kDistinctTones = 32;

// The tone below which an opaque cell is black. The split is chosen so that the most contrast
// between neighbouring cells of distinct tones (summed over every image) falls across it,
// nearest to the middle grey among equal choices, in the middle of the range that does so.
// Without distinct neighbours the source has one tone: nullopt, the fixed bound decides.
std::optional<int> toneSplit(const std::vector<CellGrid>& grids,
                             const std::vector<std::array<Cover, kCells>>& covers, int width,
                             int height) {
    std::array<std::int64_t, 257> change{};  // score(t) = sum of change[1..t]
    for (std::size_t image = 0; image < grids.size(); ++image) {
        auto opaqueTone = [&](int column, int row) -> std::optional<int> {
            if (column >= width || row >= height) return std::nullopt;
            const auto at = static_cast<std::size_t>(row * kCursorSize + column);
            if (covers[image][at] != Cover::Opaque) return std::nullopt;
            return toneOf(grids[image][at]);
        };
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                const std::optional<int> tone = opaqueTone(column, row);
                if (!tone) continue;
                for (const std::optional<int> next :
                     {opaqueTone(column + 1, row), opaqueTone(column, row + 1)}) {
                    if (!next || std::abs(*next - *tone) < kDistinctTones) continue;
                    const int contrast = std::abs(*next - *tone);
                    // Split when the darker is black and the lighter white: t in (lo, hi].
                    change[static_cast<std::size_t>(std::min(*tone, *next) + 1)] += contrast;
                    change[static_cast<std::size_t>(std::max(*tone, *next) + 1)] -= contrast;
                }
            }
    }
    std::array<std::int64_t, 256> score{};
    std::int64_t best = 0;
    for (int t = 1; t <= 255; ++t) {
        score[static_cast<std::size_t>(t)] =
            score[static_cast<std::size_t>(t - 1)] + change[static_cast<std::size_t>(t)];
        best = std::max(best, score[static_cast<std::size_t>(t)]);
    }
    if (best == 0) return std::nullopt;
    constexpr int kMiddle = 128;
    int chosen = kMiddle, nearest = 256;
    for (int t = 1; t <= 255;) {
        if (score[static_cast<std::size_t>(t)] != best) {
            ++t;
            continue;
        }
        int end = t;
        while (end + 1 <= 255 && score[static_cast<std::size_t>(end + 1)] == best) ++end;
        const int distance = kMiddle < t ? t - kMiddle : kMiddle > end ? kMiddle - end : 0;
        if (distance < nearest) {
            nearest = distance;
            chosen = (t + end + 1) / 2;
        }
        t = end + 1;
    }
    return chosen;
}

// Seen on any background: a drawing whose visible cells would all show one way on white
// or on black gets an outline of the kind it lacks.
Document visibleOnBoth(const Document& document) {
    bool black = false, white = false, inverse = false;
    for (int row = 0; row < kCursorSize; ++row)
        for (int column = 0; column < kCursorSize; ++column) {
            const CellKind kind = document.cell(column, row);
            black = black || kind == CellKind::Black;
            white = white || kind == CellKind::White;
            inverse = inverse || kind == CellKind::Inverse;
        }
    if (inverse || black == white) return document;  // both shown, or nothing to show
    return outlined(document, black ? CellKind::White : CellKind::Black);
}

Conversion convertLayers(const std::vector<Layer>& layers, int width, int height, Hotspot hotspot) {
    Conversion conversion;
    conversion.sourceWidth = width;
    conversion.sourceHeight = height;
    const Scale scale = scaleFor(width, height);
    conversion.width = cellsAcross(width, scale);
    conversion.height = cellsAcross(height, scale);
    const Axis across(width, scale);
    const Axis down(height, scale);
    const std::int64_t cellArea = scale.pixels * scale.pixels;

    std::vector<CellGrid> grids(layers.size());
    std::vector<std::array<Cover, kCells>> covers;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].row) gather(layers[i], across, down, scale, grids[i]);
        covers.push_back(
            coverOf(grids[i], cellArea, scale.pixels > 1, conversion.width, conversion.height));
    }
    const std::optional<int> split = toneSplit(grids, covers, conversion.width, conversion.height);

    // Centred on the drawing, the hotspot on the cell that holds its pixel's centre.
    const int left = (kCursorSize - conversion.width) / 2;
    const int top = (kCursorSize - conversion.height) / 2;
    const Hotspot placed = clampedToDrawing(
        {left + cellOfCentre(hotspot.x, scale), top + cellOfCentre(hotspot.y, scale)});
    for (std::size_t i = 0; i < layers.size(); ++i) {
        Document document;
        document.setHotspot(placed);
        for (int row = 0; row < conversion.height; ++row)
            for (int column = 0; column < conversion.width; ++column) {
                const auto at = static_cast<std::size_t>(row * kCursorSize + column);
                const CellSums& sums = grids[i][at];
                CellKind kind = CellKind::Transparent;
                if (covers[i][at] == Cover::Inverse) {
                    kind = CellKind::Inverse;
                } else if (covers[i][at] == Cover::Opaque) {
                    const bool dark =
                        split ? toneOf(sums) < *split : sums.luminance < 128000 * sums.alpha;
                    kind = dark ? CellKind::Black : CellKind::White;
                }
                document.setCell(left + column, top + row, kind);
            }
        const Document seen = visibleOnBoth(document);
        conversion.outlined = conversion.outlined || seen != document;
        conversion.documents.push_back(seen);
    }
    return conversion;
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + " × " + std::to_string(height);
}

}  // namespace

Conversion convertImages(std::span<const SourceImage> images) {
    Conversion conversion;
    if (!images.empty() && std::all_of(images.begin(), images.end(), isDrawing)) {
        conversion.exact = true;
        conversion.sourceWidth = conversion.sourceHeight = kCursorSize;
        conversion.width = conversion.height = kCursorSize;
        for (const SourceImage& image : images) conversion.documents.push_back(cellByPixel(image));
        return conversion;
    }

    // Laid on one another so that their hotspots, each moved into its image, meet.
    int before = 0, above = 0, after = 0, below = 0;
    bool any = false;
    for (const SourceImage& image : images) {
        if (image.width <= 0 || image.height <= 0) continue;
        const int x = std::clamp(image.hotspot.x, 0, image.width - 1);
        const int y = std::clamp(image.hotspot.y, 0, image.height - 1);
        before = std::max(before, x);
        above = std::max(above, y);
        after = std::max(after, image.width - x);
        below = std::max(below, image.height - y);
        any = true;
    }
    if (!any) {
        for (const SourceImage& image : images)
            conversion.documents.emplace_back().setHotspot(clampedToDrawing(image.hotspot));
        return conversion;
    }

    std::vector<Layer> layers;
    for (const SourceImage& image : images) {
        Layer& layer = layers.emplace_back();
        if (image.width <= 0 || image.height <= 0) continue;
        layer.width = image.width;
        layer.height = image.height;
        layer.premultiplied = image.premultiplied;
        layer.x = before - std::clamp(image.hotspot.x, 0, image.width - 1);
        layer.y = above - std::clamp(image.hotspot.y, 0, image.height - 1);
        if (!hasAllPixels(image)) continue;
        layer.row = [&image](int y) {
            return image.pixels.data() + static_cast<std::size_t>(y) * image.width;
        };
        if (maskDecides(image)) layer.mask = image.andMask.data();
    }
    return convertLayers(layers, before + after, above + below, {before, above});
}

Document convertImage(const SourceImage& image) {
    return convertImages(std::span(&image, 1)).documents.front();
}

Conversion convertRows(const SourceImage& shape,
                       const std::function<const std::uint32_t*(int)>& row) {
    if (shape.width <= 0 || shape.height <= 0 || !row) return convertImages(std::span(&shape, 1));
    if (shape.width == kCursorSize && shape.height == kCursorSize) {
        // Small enough to hold, and it may be a drawing already.
        SourceImage whole = shape;
        whole.pixels.clear();
        whole.andMask.clear();
        for (int y = 0; y < kCursorSize; ++y)
            whole.pixels.insert(whole.pixels.end(), row(y), row(y) + kCursorSize);
        return convertImages(std::span(&whole, 1));
    }
    Layer layer;
    layer.width = shape.width;
    layer.height = shape.height;
    layer.premultiplied = shape.premultiplied;
    layer.row = row;
    const Hotspot hotspot{std::clamp(shape.hotspot.x, 0, shape.width - 1),
                          std::clamp(shape.hotspot.y, 0, shape.height - 1)};
    return convertLayers({layer}, shape.width, shape.height, hotspot);
}

std::vector<Text> conversionClauses(const Conversion& conversion, const Text& tones) {
    std::vector<Text> clauses;
    if (!conversion.exact && (conversion.width != conversion.sourceWidth ||
                              conversion.height != conversion.sourceHeight)) {
        const std::vector<Text> sizes{
            Text::verbatim(sizeText(conversion.sourceWidth, conversion.sourceHeight)),
            Text::verbatim(sizeText(conversion.width, conversion.height))};
        clauses.push_back(conversion.width > conversion.sourceWidth
                              ? Text(CUREDIT_TEXT("Convert", "увеличено %1 → %2"), sizes)
                              : Text(CUREDIT_TEXT("Convert", "уменьшено %1 → %2"), sizes));
    }
    if (!tones.empty()) clauses.push_back(tones);
    if (conversion.outlined) clauses.push_back(CUREDIT_TEXT("Convert", "контур добавлен"));
    return clauses;
}

std::size_t chooseImage(const std::vector<ImageShape>& shapes) {
    // The rule as one key, lowest best: its four cases in order, then what decides within each.
    auto rank = [](const ImageShape& shape) -> std::pair<int, std::int64_t> {
        const std::int64_t area = static_cast<std::int64_t>(shape.width) * shape.height;
        if (shape.width == kCursorSize && shape.height == kCursorSize)
            return shape.bitsPerPixel == 1 ? std::pair{0, std::int64_t{0}}
                                           : std::pair{1, -std::int64_t{shape.bitsPerPixel}};
        if (shape.width >= kCursorSize && shape.height >= kCursorSize) return {2, area};
        return {3, -area};
    };
    std::size_t chosen = 0;
    for (std::size_t i = 1; i < shapes.size(); ++i)
        if (rank(shapes[i]) < rank(shapes[chosen])) chosen = i;  // strictly: ties keep the first
    return chosen;
}

}  // namespace curedit
