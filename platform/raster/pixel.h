// Colour arithmetic on 8-bit channels, in two forms that give the same
// numbers: one channel at a time (the plain reference) and all four channels
// of a pixel at once, spread into the 16-bit lanes of a uint64_t
// (lane 0 blue, 1 red, 2 green, 3 alpha), for the fast span code.
#pragma once

#include <cstdint>
#include <cstring>

namespace platform::raster {

constexpr uint32_t kOpaque = 0xFF000000u;

// One channel of an A8R8G8B8 value; shift is 0, 8, 16 or 24.
constexpr uint32_t Channel(uint32_t color, int shift) {
    return (color >> shift) & 0xFFu;
}

// x / 255 rounded to nearest (x never falls exactly halfway).
constexpr uint32_t Div255(uint32_t x) {
    return (x + 127u) / 255u;
}

// a * b / 255 rounded: one channel times another.
constexpr uint32_t Modulate(uint32_t a, uint32_t b) {
    return Div255(a * b);
}

// Linear step between two channels with an 8-bit weight w of c1 (0..255).
constexpr uint32_t Lerp8(uint32_t c0, uint32_t c1, uint32_t w) {
    return (c0 * (256u - w) + c1 * w + 128u) >> 8;
}

// Spreads an A8R8G8B8 pixel into four 16-bit lanes.
constexpr uint64_t Spread(uint32_t c) {
    return uint64_t{c & 0x00FF00FFu} | (uint64_t{c & 0xFF00FF00u} << 24);
}

// Packs four 16-bit lanes (each 0..255) back into an A8R8G8B8 pixel.
constexpr uint32_t Pack(uint64_t lanes) {
    return (static_cast<uint32_t>(lanes) & 0x00FF00FFu) |
           (static_cast<uint32_t>(lanes >> 24) & 0xFF00FF00u);
}

constexpr uint64_t kLaneLow8 = 0x00FF00FF00FF00FFull;
constexpr uint64_t kLaneHalf = 0x0080008000800080ull;

// Lerp8 on all four lanes at once.
constexpr uint64_t LerpLanes(uint64_t c0, uint64_t c1, uint32_t w) {
    return ((c0 * (256u - w) + c1 * w + kLaneHalf) >> 8) & kLaneLow8;
}

// Div255 on all four lanes at once; each lane must hold at most 65025.
constexpr uint64_t Div255Lanes(uint64_t x) {
    const uint64_t y = x + kLaneHalf;
    return ((y + ((y >> 8) & kLaneLow8)) >> 8) & kLaneLow8;
}

// src * a + dst * (255 - a), each channel divided by 255: the usual
// source-alpha blend, for all channels at once.
constexpr uint32_t BlendSrcAlpha(uint32_t src, uint32_t dst, uint32_t a) {
    return Pack(Div255Lanes(Spread(src) * a + Spread(dst) * (255u - a)));
}

// The texel colour times the tint, channel by channel; alpha is kept.
constexpr uint32_t Tint(uint32_t texel, uint32_t tint) {
    uint32_t out = texel & kOpaque;
    for (int shift = 0; shift < 24; shift += 8) {
        out |= Modulate(Channel(texel, shift), Channel(tint, shift)) << shift;
    }
    return out;
}

// Fills count pixels with value, sixteen at a time through a block copy the
// compiler turns into wide stores.
inline void FillPixels(uint32_t* pixels, int64_t count, uint32_t value) {
    uint32_t block[16];
    for (uint32_t& b : block) {
        b = value;
    }
    for (; count >= 16; count -= 16, pixels += 16) {
        std::memcpy(pixels, block, sizeof block);
    }
    for (; count > 0; --count) {
        *pixels++ = value;
    }
}

} // namespace platform::raster
