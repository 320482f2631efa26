// The window's icon: the player's first picture, cut from the loaded atlas.
#pragma once

#include "platform/d3d8/texture.h"
#include "platform/system/window.h"

#include <string>

// Sets the icon of `window` to the top-left quarter-by-quarter cell of `atlas`
// (transparent where the atlas is keyed out). False with `problem` on failure.
bool SetIconFromAtlas(platform::Window& window, const platform::Direct3DTexture8& atlas,
                      std::string& problem);
