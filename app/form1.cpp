#include "app/form1.h"

#include "app/icon.h"
#include "directx/intialize.h"
#include "directx/keyboard_handler.h"
#include "directx/render_me.h"
#include "game/controls.h"
#include "game/level.h"
#include "game/physics.h"
#include "platform/window/tick_count.h"

#include <iostream>
#include <utility>

uint32_t SystemClock::TickCount() {
    return platform::TickCount();
}

Form1::Form1(std::unique_ptr<platform::Window> window, std::string programFolder,
             platform::PlatformOptions options)
    : window_(std::move(window)), programFolder_(std::move(programFolder)), options_(options),
      world_(std::make_unique<World>()) {
    world_->Clock = &clock_;
    window_->SetCloseHandler([this] { Form_Unload(); });
}

Form1::~Form1() = default;

void Form1::Form_Load() {
    world_->Running = true;
    Intialize(dx_, *window_, *this, programFolder_, options_);
    BuildIt(*world_);
    ShowWithIcon();
    started_ = true;
    int64_t passes = 0;
    while (world_->Running) {
        Physics(*world_);
        Controlme(*world_);
        RenderMe(dx_, *world_);
        window_->PumpMessages();
        if (passHook_) {
            passHook_(++passes);
        }
    }
}

void Form1::Form_Unload() {
    world_->Running = false;
}

void Form1::DXCallback(int32_t eventid) {
    DirectXEvent8_DXCallback(dx_, *world_, eventid, window_.get(), kAppTitle);
}

// Shows the window with the stick figure from the atlas as its icon. A window
// without its icon still plays, so a refused icon is reported, not fatal.
void Form1::ShowWithIcon() {
    std::string problem;
    if (!SetIconFromAtlas(*window_, *dx_.Texture, problem)) {
        std::cerr << kAppTitle << ": the window icon was not set: " << problem << "\n";
    }
    window_->Show();
}
