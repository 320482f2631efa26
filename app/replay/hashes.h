// What a checkpoint compares: the world's tables byte for byte (each field
// of each entity, vertex and key, in little-endian order, so no padding and
// no host's byte order counts) and the picture's pixels.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "game/world.h"

namespace replay {

// The SHA-256 of the entity table and its count, the vertex array and its
// cursor, and the key table.
std::string WorldHash(const game::World& world);

// The SHA-256 of the picture's X8R8G8B8 pixels, each as four bytes, low first.
std::string FrameHash(std::span<const uint32_t> picture);

} // namespace replay
