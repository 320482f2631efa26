// Finding the player's stick figure in a screenshot and telling which way it
// faces.
//
// The figure is drawn from one cell of the atlas's top row, scaled to a
// 50 x 50 square, and mirrored when the player faces left (the atlas draws it
// facing right). Everything in the screenshot that is not black and not on a
// block is taken to be the figure. Each of the four walk cells, plain and
// mirrored, is then laid over it at half-pixel steps around where its
// outline fits, and scored by the mean difference per colour channel
// (0..255) from the screenshot. The best plain score and the best mirrored
// score decide the facing; a clear decision needs the winner well ahead (see
// kClearMargin), because the cap's peak and the nose are what break the
// figure's symmetry and they are only a few pixels.
//
// Pure C++: the caller loads the pictures.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace e2e {

// An RGB picture, 3 bytes a pixel, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// A square of the screen known to hold something other than the figure (a
// block), in pixels: left <= x < right, top <= y < bottom.
struct Square {
    float left;
    float top;
    float right;
    float bottom;
};

// A clear decision: the winner's score is at most this share of the loser's
// (a good fit of the true facing scores near 1.5, its mirror image near 13)...
constexpr double kClearMargin = 0.5;
// ...and at most this, so that what was fitted is the figure at all.
constexpr double kMatchScore = 6.0;

// What FitSprite found.
struct SpriteFit {
    bool found = false;       // a figure was seen at all
    int minX = 0, maxX = 0;   // the figure's pixels, inclusive
    int minY = 0, maxY = 0;   //
    float size = 0.0f;        // the square's side, as asked
    float quadLeft = 0.0f;    // the best fitting square's top-left corner
    float quadTop = 0.0f;     //
    int column = 0;           // its walk cell, 0 to 3
    bool facingRight = false; // plain (true) or mirrored (false) fitted best
    double score = 0.0;       // the winner's mean difference per channel
    double otherScore = 0.0;  // the best of the other facing
    bool clear = false;       // see kClearMargin and kMatchScore
};

// Finds the figure in `screen`, ignoring `blocks`, and fits the walk cells of
// the top row of `atlas` (4 x 4 cells) drawn at `size` pixels square.
SpriteFit FitSprite(const Picture& screen, const Picture& atlas, std::span<const Square> blocks,
                    float size);

// One line for a test log: where the figure is, its cell and facing, scores.
std::string Describe(const SpriteFit& fit);

} // namespace e2e
