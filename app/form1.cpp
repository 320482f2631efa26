#include "app/form1.h"

#include "app/icon.h"
#include "directx/intialize.h"
#include "directx/keyboard_handler.h"
#include "directx/render_me.h"
#include "game/controls.h"
#include "game/level.h"
#include "game/physics.h"
#include "game/rest.h"

#include <iostream>
#include <utility>

using namespace game;

// The platform clock's tick count.
uint32_t SystemClock::TickCount() {
    return clock_.TickCount();
}

Form1::Form1(platform::System& system, std::unique_ptr<platform::Window> window,
             std::string programFolder, platform::PlatformOptions options)
    : system_(system), window_(std::move(window)), programFolder_(std::move(programFolder)),
      options_(options), clock_(system.Time()), world_(std::make_unique<World>()),
      passStart_(std::make_unique<World>()) {
    world_->Clock = &clock_;
    window_->SetCloseHandler([this] { Form_Unload(); });
}

Form1::~Form1() = default;

void Form1::Form_Load() {
    world_->Running = true;
    Intialize(dx_, system_, *window_, *this, programFolder_, options_);
    BuildIt(*world_);
    ShowWithIcon();
    started_ = true;
    int64_t passes = 0;
    Remember(*world_, *passStart_);
    passStartKnown_ = true;
    while (world_->Running) {
        Physics(*world_);
        Controlme(*world_);
        RenderMe(dx_, *world_);
        if (watch_ != nullptr) {
            watch_->BeforePump(dx_.D3DDevice->Passes(), *world_, dx_.D3DDevice->Picture());
        }
        window_->PumpMessages();
        if (watch_ != nullptr &&
            !watch_->AfterPump(dx_.D3DDevice->Passes(), *world_, dx_.D3DDevice->Picture())) {
            Form_Unload();
        }
        // The world as this pass left it is the next one's start: copied
        // only when it changed, and not while a key is held, when neither
        // this pass nor the next can be at rest.
        if (KeyHeld(*world_)) {
            passStartKnown_ = false;
        } else if (passStartKnown_ && AtRest(*passStart_, *world_)) {
            if (watch_ == nullptr || watch_->AllowsRests()) {
                window_->RestUntilInput();
            }
        } else {
            Remember(*world_, *passStart_);
            passStartKnown_ = true;
        }
        if (passHook_) {
            passHook_(++passes);
        }
    }
}

void Form1::Form_Unload() {
    world_->Running = false;
}

void Form1::DXCallback(int32_t eventid) {
    DirectXEvent8_DXCallback(dx_, *world_, eventid, system_, window_.get(), kAppTitle);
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
