/*
 * Each checker tests its fields in order and returns a fixed message for the first one that fails,
 * or nullptr when all pass. Nothing is changed or kept between calls, so a value with two faults
 * reports only the earlier one.
 */
#include "platform/raster/raster.h"

#include <bit>

namespace platform::raster {
namespace {

template <typename E> bool Within(E value, E last) {
    // One upper bound is enough because the enums are unsigned and count up from 0 without gaps.
    // Blend::InvDestColor is 9, so 9 passes and 10 fails. An enumerator added after the last one
    // is refused until the caller's bound moves too.
    return static_cast<unsigned>(value) <= static_cast<unsigned>(last);
}

bool PowerOfTwoSide(int32_t side) {
    // The lower bound must stay: INT32_MIN cast to unsigned is 0x80000000, a single bit.
    return side >= 1 && side <= kMaxTextureSide && std::has_single_bit(static_cast<uint32_t>(side));
}

} // namespace

const char* FindSurfaceProblem(const Surface& surface) {
    if (surface.pixels == nullptr) {
        return "surface has no pixels";
    }
    if (surface.width < 1 || surface.width > kMaxSurfaceSide) {
        return "surface width is not within 1 to 16384";
    }
    if (surface.height < 1 || surface.height > kMaxSurfaceSide) {
        return "surface height is not within 1 to 16384";
    }
    // Pitch counts pixels, so a smaller one would make rows overlap. As width is at least 1 here,
    // zero and negative pitches fail too.
    if (surface.pitch < surface.width) {
        return "surface pitch is smaller than its width";
    }
    return nullptr;
}

const char* FindTextureProblem(const Texture& texture) {
    if (texture.texels == nullptr) {
        return "texture has no texels";
    }
    if (!PowerOfTwoSide(texture.width)) {
        return "texture width is not a power of two within 1 to 32768";
    }
    if (!PowerOfTwoSide(texture.height)) {
        return "texture height is not a power of two within 1 to 32768";
    }
    return nullptr;
}

const char* FindStateProblem(const State& state) {
    if (!Within(state.srcBlend, Blend::InvDestColor)) {
        return "source blend factor is not a known value";
    }
    if (!Within(state.destBlend, Blend::InvDestColor)) {
        return "destination blend factor is not a known value";
    }
    if (!Within(state.cull, Cull::CounterClockwise)) {
        return "cull mode is not a known value";
    }
    if (!Within(state.minFilter, Filter::Linear) || !Within(state.magFilter, Filter::Linear)) {
        return "texture filter is not a known value";
    }
    if (!Within(state.addressU, Address::Mirror) || !Within(state.addressV, Address::Mirror)) {
        return "texture address mode is not a known value";
    }
    if (!Within(state.colorOp, TextureOp::Modulate) ||
        !Within(state.alphaOp, TextureOp::Modulate)) {
        return "texture stage operation is not a known value";
    }
    const TextureArg last = TextureArg::Current;
    if (!Within(state.colorArg1, last) || !Within(state.colorArg2, last) ||
        !Within(state.alphaArg1, last) || !Within(state.alphaArg2, last)) {
        return "texture stage argument is not a known value";
    }
    return nullptr;
}

} // namespace platform::raster
