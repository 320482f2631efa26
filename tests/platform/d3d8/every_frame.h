// The null backend's window for device tests: it wants every frame, so each
// Present draws and shows.
#pragma once

#include "platform/null/null_system.h"

#include <memory>

inline std::unique_ptr<platform::NullWindow> EveryFrameWindow(platform::NullSystem& system) {
    std::unique_ptr<platform::NullWindow> window = system.MakeWindow();
    window->SetWantsFrames(platform::NullWindow::WantsFrames::kEveryFrame);
    return window;
}
