// The world: every piece of game state, in one structure owned by the main
// window for the whole run. The entity table holds the player (index 0) and
// the blocks; the vertex array mirrors them as textured squares, quad n
// (vertices 6n .. 6n+5) showing entity n; the key table holds the keyboard as
// the keyboard handler last saw it. The renderer uploads vertices 0 .. 599 as
// they lie in memory, so TLVertex's layout is binding.
//
// Nothing here allocates: the tables are fixed members, zero when the world is
// constructed.
#pragma once

#include "game/table.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace game {

// The keyboard codes the game reads (the keyboard's own scan codes).
constexpr int32_t DIK_W = 17; // jump
constexpr int32_t DIK_A = 30; // walk left
constexpr int32_t DIK_D = 32; // walk right

// Every entity is a 50 x 50 square about its centre.
constexpr float kHalfSize = 25.0f;
// The colour of every vertex the game writes: white, alpha byte 0.
constexpr uint32_t kVertexColor = 0xFFFFFF;

// One entity: the player or a block.
struct Entity {
    float X;           // centre x in window pixels
    float Y;           // centre y in window pixels, growing downward
    int32_t LastTick;  // tick count when Frame last advanced
    int32_t Frame;     // walk frame, 0 to 3
    int32_t Direction; // 1 right, -1 left, 0 not yet walked
    bool Jumping;      // a jump is in progress
    float JumpSpeed;   // upward speed in pixels per pass
    bool Grounded;     // supported this pass
};

// A transformed and lit vertex in the graphics API's layout for vertex format
// 0x1C4 (position with rhw, diffuse, specular, one texture coordinate pair).
struct TLVertex {
    float x;
    float y;
    float z;
    float rhw;
    uint32_t diffuse;
    uint32_t specular;
    float tu;
    float tv;
};
static_assert(sizeof(TLVertex) == 32, "TLVertex must be 32 bytes");
static_assert(std::is_standard_layout_v<TLVertex> && std::is_trivially_copyable_v<TLVertex>);
static_assert(offsetof(TLVertex, diffuse) == 16 && offsetof(TLVertex, tv) == 28,
              "TLVertex must have no padding");

// Builds a vertex at (X, y) with colour and texture coordinates, z 0, rhw 1.
TLVertex WrapVertex(float X, float y, uint32_t Color, float tu, float tv);

// Where the walk animation reads the time: a 32-bit millisecond count. The
// program gives the world the platform's tick count; tests give their own.
class TickSource {
  public:
    virtual ~TickSource() = default;
    virtual uint32_t TickCount() = 0;
};

constexpr int32_t kEntitySlots = 101;
constexpr int32_t kVertexSlots = 601;
constexpr int32_t kKeyCodes = 256;

struct World {
    CheckedTable<Entity, kEntitySlots, "entity"> Entities;
    int32_t EntityCount = 0;
    CheckedTable<TLVertex, kVertexSlots, "vertex"> Vertices;
    int32_t VertexCursor = 0;
    CheckedTable<bool, kKeyCodes, "key"> KeyDown;
    bool Running = false;
    TickSource* Clock = nullptr;
};

} // namespace game
