/*
 * Turns a 16.16 texture position into a colour, from one texel or a blend of four. Both reads
 * shift the position down to whole indices, map each axis through AddressTexel with its own mode,
 * and only then index the row-major texels. No state is kept between calls.
 */
#include "platform/raster/sampler.h"

#include "platform/raster/pixel.h"

#include <algorithm>

namespace platform::raster {
namespace {

constexpr int64_t kHalf = 0x8000; // half a texel in 16.16

// The texel at column x, row y, both already mapped into the texture.
uint32_t Texel(const Texture& texture, int64_t x, int64_t y) {
    return texture.texels[y * texture.width + x];
}

} // namespace

int64_t AddressTexel(int64_t index, int32_t size, Address mode) {
    switch (mode) {
    case Address::Wrap:
        // The mask also folds negatives: with size 4, -1 becomes 3, where % would give -1.
        return index & (size - 1);
    case Address::Clamp:
        return std::clamp<int64_t>(index, 0, size - 1);
    case Address::Mirror: {
        // The period is two sizes, its second half reversed: with size 4, index 5 gives 7 - 5 = 2.
        const int64_t m = index & (2 * int64_t{size} - 1);
        return m < size ? m : 2 * int64_t{size} - 1 - m;
    }
    }
    return 0; // unreachable: states are checked before drawing
}

uint32_t SamplePoint(const Texture& texture, const State& state, int64_t s, int64_t t) {
    // Adding half undoes the -0.5 in s, so the shift floors u * width.
    const int64_t x = AddressTexel((s + kHalf) >> 16, texture.width, state.addressU);
    const int64_t y = AddressTexel((t + kHalf) >> 16, texture.height, state.addressV);
    return Texel(texture, x, y);
}

uint32_t SampleLinear(const Texture& texture, const State& state, int64_t s, int64_t t) {
    const int64_t x0 = AddressTexel(s >> 16, texture.width, state.addressU);
    // Mapped separately from x0, so under Wrap the last column blends with column 0.
    const int64_t x1 = AddressTexel((s >> 16) + 1, texture.width, state.addressU);
    const int64_t y0 = AddressTexel(t >> 16, texture.height, state.addressV);
    const int64_t y1 = AddressTexel((t >> 16) + 1, texture.height, state.addressV);
    const uint32_t fx = static_cast<uint32_t>(s >> 8) & 0xFFu;
    const uint32_t fy = static_cast<uint32_t>(t >> 8) & 0xFFu;
    const uint32_t c00 = Texel(texture, x0, y0), c10 = Texel(texture, x1, y0);
    const uint32_t c01 = Texel(texture, x0, y1), c11 = Texel(texture, x1, y1);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Rows blend before columns, the same order as the span code.
        const uint32_t left = Lerp8(Channel(c00, shift), Channel(c01, shift), fy);
        const uint32_t right = Lerp8(Channel(c10, shift), Channel(c11, shift), fy);
        out |= Lerp8(left, right, fx) << shift;
    }
    return out;
}

} // namespace platform::raster
