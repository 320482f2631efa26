// Drawing one frame: the vertex array uploaded whole, the first thirty quads
// drawn from the atlas with alpha blending, the frame presented.
#pragma once

#include "directx/directx_objects.h"
#include "game/world.h"

// Quads drawn each frame: the player, the eighteen blocks and eleven empty ones.
constexpr uint32_t kDrawnTriangles = 60;

// Draws the world's vertices 0 .. 179 over a black background and presents
// them. Changes no game state. Called by the game loop once per pass, after
// Controlme.
void RenderMe(DirectXObjects& dx, const game::World& world);
