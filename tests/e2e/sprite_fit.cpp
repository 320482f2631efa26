#include "tests/e2e/sprite_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace e2e {

namespace {

// Channel sum above which a screen pixel counts as drawn (the figure's
// blended fringe included, stray near-black ignored).
constexpr int kDrawnSum = 48;
// How far around the outline fit the square is moved, in pixels each way.
constexpr float kSearch = 4.0f;

// One cell of the atlas's top row, plain or mirrored, to lay over the screen.
struct Cell {
    const Picture* atlas;
    int column;
    bool mirrored;
    int size; // texels a side
};

// The colour of `p` at (x, y); the caller keeps (x, y) inside.
const uint8_t* PixelAt(const Picture& p, int x, int y) {
    return &p.rgb[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + x) * 3];
}

// The screen pixels on or next to a block (1), where the figure is not looked
// for: a pixel's worth of margin holds the blocks' filtered edges.
struct BlockMask {
    int width;
    std::vector<uint8_t> on;
    bool At(int x, int y) const { return on[static_cast<size_t>(y) * width + x] != 0; }
};

// Marks the pixels of `screen` that lie on or next to one of the blocks.
BlockMask MaskBlocks(const Picture& screen, std::span<const Square> blocks) {
    BlockMask mask{screen.width, std::vector<uint8_t>(static_cast<size_t>(screen.width) *
                                                      static_cast<size_t>(screen.height))};
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            mask.on[static_cast<size_t>(y) * screen.width + x] =
                std::any_of(blocks.begin(), blocks.end(), [&](const Square& s) {
                    return fx >= s.left - 1.0f && fx < s.right + 1.0f && fy >= s.top - 1.0f &&
                           fy < s.bottom + 1.0f;
                });
        }
    }
    return mask;
}

// Bilinear sample of channel c of the cell at texel position (tx, ty),
// clamped to the cell.
double Sample(const Cell& cell, double tx, double ty, int c) {
    const double x = std::clamp(tx, 0.0, cell.size - 1.0);
    const double y = std::clamp(ty, 0.0, cell.size - 1.0);
    const int x0 = static_cast<int>(x);
    const int y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, cell.size - 1);
    const int y1 = std::min(y0 + 1, cell.size - 1);
    const double fx = x - x0;
    const double fy = y - y0;
    const int base = cell.column * cell.size;
    auto at = [&](int cx, int cy) { return PixelAt(*cell.atlas, base + cx, cy)[c]; };
    const double top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
    const double bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
    return top * (1 - fy) + bottom * fy;
}

// The colour channel c the cell, drawn as a `size` square at (left, top),
// gives screen pixel (x, y): black outside the square.
double Expected(const Cell& cell, float left, float top, float size, int x, int y, int c) {
    const double u = (x - left) / size;
    const double v = (y - top) / size;
    if (u < 0.0 || u >= 1.0 || v < 0.0 || v >= 1.0) {
        return 0.0;
    }
    const double across = cell.mirrored ? 1.0 - u : u;
    return Sample(cell, across * cell.size - 0.5, v * cell.size - 0.5, c);
}

// The mean difference per channel between the screen and the cell drawn at
// (left, top), over the figure's box grown to hold the square.
double Score(const Picture& screen, const BlockMask& blocks, const SpriteFit& seen,
             const Cell& cell, float left, float top, float size) {
    const int x0 = std::max(0, std::min(seen.minX, static_cast<int>(std::floor(left))));
    const int y0 = std::max(0, std::min(seen.minY, static_cast<int>(std::floor(top))));
    const int x1 = std::min(screen.width - 1, std::max(seen.maxX, static_cast<int>(left + size)));
    const int y1 = std::min(screen.height - 1, std::max(seen.maxY, static_cast<int>(top + size)));
    double total = 0.0;
    long count = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (blocks.At(x, y)) {
                continue;
            }
            const uint8_t* s = PixelAt(screen, x, y);
            for (int c = 0; c < 3; ++c) {
                total += std::abs(s[c] - Expected(cell, left, top, size, x, y, c));
            }
            count += 3;
        }
    }
    return count == 0 ? 1e9 : total / static_cast<double>(count);
}

// The drawn texels of the cell, as a fraction of its width: first and last.
void CellOutline(const Cell& cell, double& first, double& last) {
    int lo = cell.size;
    int hi = -1;
    for (int y = 0; y < cell.size; ++y) {
        for (int x = 0; x < cell.size; ++x) {
            const uint8_t* t = PixelAt(*cell.atlas, cell.column * cell.size + x, y);
            if (t[0] + t[1] + t[2] > kDrawnSum) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
    }
    first = (lo + 0.5) / cell.size;
    last = (hi + 0.5) / cell.size;
    if (cell.mirrored) {
        first = 1.0 - last;
    }
}

// The box of drawn screen pixels off the blocks; found is false if none.
SpriteFit FindFigure(const Picture& screen, const BlockMask& blocks) {
    SpriteFit fit;
    fit.minX = screen.width;
    fit.minY = screen.height;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const uint8_t* s = PixelAt(screen, x, y);
            if (s[0] + s[1] + s[2] <= kDrawnSum || blocks.At(x, y)) {
                continue;
            }
            fit.found = true;
            fit.minX = std::min(fit.minX, x);
            fit.maxX = std::max(fit.maxX, x);
            fit.minY = std::min(fit.minY, y);
            fit.maxY = std::max(fit.maxY, y);
        }
    }
    return fit;
}

// The best score of one cell around where its left outline meets the figure's;
// its square's corner comes back in left and top.
double BestPlace(const Picture& screen, const BlockMask& blocks, const SpriteFit& seen,
                 const Cell& cell, float size, float& left, float& top) {
    double first = 0.0;
    double last = 0.0;
    CellOutline(cell, first, last);
    const float guessLeft = static_cast<float>(seen.minX - first * size);
    // The figure's feet stand on the square's bottom edge, which may be off
    // screen; its top is found from the cap instead, in the same search.
    const float guessTop = static_cast<float>(seen.minY) - size * 0.1f;
    double best = 1e18;
    for (float dy = -2.0f * kSearch; dy <= 2.0f * kSearch; dy += 0.5f) {
        for (float dx = -kSearch; dx <= kSearch; dx += 0.5f) {
            const float l = std::round((guessLeft + dx) * 2.0f) / 2.0f;
            const float t = std::round((guessTop + dy) * 2.0f) / 2.0f;
            const double s = Score(screen, blocks, seen, cell, l, t, size);
            if (s < best) {
                best = s;
                left = l;
                top = t;
            }
        }
    }
    return best;
}

} // namespace

SpriteFit FitSprite(const Picture& screen, const Picture& atlas, std::span<const Square> blocks,
                    float size) {
    const BlockMask mask = MaskBlocks(screen, blocks);
    SpriteFit fit = FindFigure(screen, mask);
    fit.size = size;
    if (!fit.found) {
        return fit;
    }
    const int cellSize = atlas.width / 4;
    double bestRight = 1e18;
    double bestLeft = 1e18;
    for (int column = 0; column < 4; ++column) {
        for (bool mirrored : {false, true}) {
            const Cell cell{&atlas, column, mirrored, cellSize};
            float left = 0.0f;
            float top = 0.0f;
            const double s = BestPlace(screen, mask, fit, cell, size, left, top);
            double& facingBest = mirrored ? bestLeft : bestRight;
            if (s < std::min(bestRight, bestLeft)) {
                fit.quadLeft = left;
                fit.quadTop = top;
                fit.column = column;
                fit.facingRight = !mirrored;
            }
            facingBest = std::min(facingBest, s);
        }
    }
    fit.score = fit.facingRight ? bestRight : bestLeft;
    fit.otherScore = fit.facingRight ? bestLeft : bestRight;
    fit.clear = fit.score <= kClearMargin * fit.otherScore && fit.score <= kMatchScore;
    return fit;
}

std::string Describe(const SpriteFit& fit) {
    if (!fit.found) {
        return "found=0";
    }
    char line[320];
    std::snprintf(line, sizeof line,
                  "found=1 min_x=%d max_x=%d min_y=%d max_y=%d centre_x=%.1f centre_y=%.1f "
                  "column=%d facing=%s clear=%d score=%.2f other_score=%.2f",
                  fit.minX, fit.maxX, fit.minY, fit.maxY, fit.quadLeft + fit.size / 2,
                  fit.quadTop + fit.size / 2, fit.column, fit.facingRight ? "right" : "left",
                  fit.clear ? 1 : 0, fit.score, fit.otherScore);
    return line;
}

} // namespace e2e
