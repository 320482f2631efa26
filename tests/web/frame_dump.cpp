// frame_dump FOLDER PASSES KEYS OUT: plays the game on the null backend (its
// fake clock, a frame drawn every pass) with the atlas from FOLDER for PASSES
// passes, pressing and releasing keys as KEYS says, and writes the last
// frame to OUT: 640 x 480 X8R8G8B8 words, little-endian, rows top-down.
// KEYS is a comma-separated list of KEY+PASS or KEY-PASS (press or release
// KEY, one of W A D, before that pass's pump), or "-" for none.
//
// The same program is built for the desktop and, with Emscripten, for node:
// the browser tests check the two write the same bytes, and that the page's
// canvas shows them.
#include "app/form1.h"
#include "platform/null/null_system.h"
#include "platform/system/key_codes.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

struct KeyStep {
    int64_t pass;
    uint8_t code;
    bool down;
};

// The key steps of KEYS, or false when one cannot be read.
bool ParseKeys(const std::string& text, std::vector<KeyStep>& steps) {
    if (text == "-") {
        return true;
    }
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(',', start), text.size());
        const std::string step = text.substr(start, end - start);
        if (step.size() < 3 || (step[1] != '+' && step[1] != '-')) {
            return false;
        }
        const uint8_t code = step[0] == 'W'   ? platform::DIK_W
                             : step[0] == 'A' ? platform::DIK_A
                             : step[0] == 'D' ? platform::DIK_D
                                              : 0;
        char* rest = nullptr;
        const long long pass = std::strtoll(step.c_str() + 2, &rest, 10);
        if (code == 0 || *rest != '\0' || pass < 1) {
            return false;
        }
        steps.push_back({pass, code, step[1] == '+'});
        start = end + 1;
    }
    return true;
}

// Plays the passes and writes the last frame; the exit code.
int Dump(const std::string& folder, int64_t passes, const std::vector<KeyStep>& steps,
         const std::string& out) {
    platform::NullSystem system;
    auto window = system.MakeWindow();
    window->SetWantsFrames(platform::NullWindow::WantsFrames::kEveryFrame);
    platform::NullWindow& shown = *window;
    Form1 form(system, std::move(window), folder);
    form.SetPassHook([&](int64_t pass) {
        for (const KeyStep& step : steps) {
            if (step.pass == pass + 1) {
                shown.PressKey(step.code, step.down);
            }
        }
        if (pass + 1 == passes) {
            shown.RequestClose();
        }
    });
    form.Form_Load();
    const std::vector<uint32_t>& frame = shown.LastFrame();
    if (frame.empty()) {
        std::fprintf(stderr, "frame_dump: no frame was shown\n");
        return 1;
    }
    FILE* file = std::fopen(out.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "frame_dump: cannot open %s\n", out.c_str());
        return 1;
    }
    const bool written =
        std::fwrite(frame.data(), sizeof(uint32_t), frame.size(), file) == frame.size();
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "frame_dump: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<KeyStep> steps;
    const long long passes = argc == 5 ? std::atoll(argv[2]) : 0;
    if (argc != 5 || passes < 2 || !ParseKeys(argv[3], steps)) {
        std::fprintf(stderr, "usage: frame_dump FOLDER PASSES KEYS OUT (KEYS e.g. D+1,D-400)\n");
        return 2;
    }
    try {
        return Dump(argv[1], passes, steps, argv[4]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "frame_dump: %s\n", e.what());
        return 1;
    }
}
